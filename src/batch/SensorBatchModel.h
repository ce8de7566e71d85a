#pragma once

#include "batch/TemperatureBatch.h"
#include "temperature/TemperatureModelSearch.h"

#include <memory>

class CTemperatureBase;
class CTemperatureSensor;

// A fitting sensor of the catalogue as the batch takes it: the row's code, explanation and
// specification rows come from the sensor with its chosen transducer and thermowell.
class SensorBatchModel final : public BatchTemperatureModel {
public:
    explicit SensorBatchModel(std::unique_ptr<CTemperatureSensor> sensor);
    ~SensorBatchModel() override;

    QString GetFullName() const override;
    QString GetModelName() const override;
    void GetOrderingCode(QString& code, QString& explanation) override;
    void GetSpecText(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;

    CTemperatureSensor& Sensor() { return *sensor_; }

private:
    std::unique_ptr<CTemperatureSensor> sensor_;
};

// The sensor's specification rows with its chosen transducer and thermowell; an accessory not
// chosen, or whose object is gone, is left out.
void GetChosenSpecRows(CTemperatureSensor& sensor, const QString& positionTag,
                       std::array<FormattedSpecRecord, 3>& rows, int& count);

// Appends every model of the catalogue that fits the requirement, in catalogue order; rejected
// models leave no report.
void SearchTemperatureModels(TemperatureModelSearch& service, const TemperatureInputData& input,
                             BatchResultList& results);

// The batch's search over the catalogue for one whole run: the model names are read here, once.
// Catalogue errors reach the caller.
BatchModelSearch MakeCatalogueBatchSearch(CTemperatureBase& catalogue,
                                          const ITemperatureSettings& settings);
