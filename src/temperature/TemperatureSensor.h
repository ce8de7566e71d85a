#pragma once

#include "catalogue/TemperatureRecords.h"
#include "temperature/Temperature.h"
#include "temperature/TemperatureThermowell.h"
#include "temperature/TemperatureTransducer.h"

#include <QString>
#include <memory>

class CTemperatureBase;
class DravBuffer;

// One temperature sensor model under test: its technical data, its twelve lists of catalogue
// rows, and the transducer and thermowell candidates it owns.
class CTemperatureSensor : public CTemperature {
public:
    // Empty data and empty candidates; needs no database.
    CTemperatureSensor();

    QString GetModelName() const { return Data.TechData.TemperatureSensorModel; }

    // As CTemperatureTransducer's loaders.
    void LoadTechData(const QString& name);
    void LoadTechData(CTemperatureBase& base, const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);

    SensorModelData Data;
    std::unique_ptr<CTemperatureTransducer> Transducer;
    std::unique_ptr<CTemperatureThermowell> Thermowell;
};
