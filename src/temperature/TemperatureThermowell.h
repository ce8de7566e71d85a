#pragma once

#include "catalogue/TemperatureRecords.h"
#include "temperature/Temperature.h"

#include <QString>

class CTemperatureBase;
class DravBuffer;

// One thermowell model under test: its technical data and catalogue rows.
class CTemperatureThermowell : public CTemperature {
public:
    // Empty data, no owning sensor; needs no database.
    CTemperatureThermowell();

    QString GetModelName() const { return Data.TechData.ThermowellModel; }

    // As CTemperatureTransducer's loaders.
    void LoadTechData(const QString& name);
    void LoadTechData(CTemperatureBase& base, const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);

    ThermowellModelData Data;
};
