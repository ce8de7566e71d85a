#pragma once

#include "composition/TemperatureSettings.h"
#include "temperature/TemperatureInputData.h"
#include "temperature/TemperatureSensor.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CTemperatureBase;

// Tests every temperature sensor model of the catalogue against one measuring point. Built once
// per run (one dialog search, one whole batch): the model names are read once, here.
class TemperatureModelSearch {
public:
    using SensorList = std::vector<std::unique_ptr<CTemperatureSensor>>;
    // Called after every model with the models tested and selected so far.
    using Progress = std::function<void(std::int32_t tested, std::int32_t selected)>;

    // Reads the names: the buffered sensors' when the catalogue is buffered, otherwise one read
    // of the sensor table in its order. Data-access errors reach the caller.
    TemperatureModelSearch(CTemperatureBase& catalogue, const ITemperatureSettings& settings);
    ~TemperatureModelSearch();
    TemperatureModelSearch(const TemperatureModelSearch&) = delete;
    TemperatureModelSearch& operator=(const TemperatureModelSearch&) = delete;

    const QStringList& ModelNames() const { return Names; }

    // The passing models in catalogue order. A rejected model's report is appended to *reports
    // when given. The flexible-search flag is asked per model. Errors pass through; nothing built
    // is kept then.
    SensorList Run(const TemperatureInputData& requirements, QStringList* reports = nullptr,
                   const Progress& progress = {});

private:
    CTemperatureBase& Catalogue;
    const ITemperatureSettings& Settings;
    QStringList Names;
};
