#pragma once

#include "catalogue/TemperatureRecords.h"
#include "temperature/Temperature.h"

#include <QString>

class CTemperatureBase;
class DravBuffer;

// One normalising-transducer model under test: its technical data and catalogue rows.
class CTemperatureTransducer : public CTemperature {
public:
    // Empty data; needs no database.
    CTemperatureTransducer();

    QString GetModelName() const { return Data.TechData.TemperatureTransducerModel; }

    // Fill the data from the catalogue (through TemperatureBase unless a catalogue is given),
    // from its buffered models, or from a data buffer. Lists are appended to; errors of the
    // catalogue reach the caller.
    void LoadTechData(const QString& name);
    void LoadTechData(CTemperatureBase& base, const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);

    TransducerModelData Data;
};
