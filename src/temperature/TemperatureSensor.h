#pragma once

#include "catalogue/TemperatureRecords.h"
#include "temperature/CodeComposition.h"
#include "temperature/Temperature.h"
#include "temperature/TemperatureThermowell.h"
#include "temperature/TemperatureTransducer.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTemperatureBase;
class DravBuffer;

// One temperature sensor model under test: its technical data, its twelve lists of catalogue
// rows, and the transducer and thermowell candidates it owns.
class CTemperatureSensor : public CTemperature {
public:
    // Empty data and empty candidates; needs no database.
    CTemperatureSensor();
    // Safe with either candidate already reset to null.
    ~CTemperatureSensor();

    // Copies the caller's requirements into the object's own copy; called once, before any check.
    void SetInputData(const TemperatureInputData& data);

    QString GetModelName() const { return Data.TechData.TemperatureSensorModel; }
    void GetModelName(QString& out) const { out = GetModelName(); }

    // As CTemperatureTransducer's loaders.
    void LoadTechData(const QString& name);
    void LoadTechData(CTemperatureBase& base, const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);
    // Append the model's rule rows through TemperatureBase.
    void LoadOrderingCodes(const QString& key);
    void LoadSpecTemplates(const QString& key);

    // The model name followed by the chosen transducer and thermowell; rebuilt on every call.
    void BuildFullName();
    void GetFullName(QString& out);

    // The ordering code and comment, composed on the first call that finds both empty.
    bool GetOrderingCode(QString& code, QString& comment);
    void ComposeOrderingCode();
    // The sensor's own code and comment, and its own description, from its rule rows. A
    // conversion error of a criterion is reported and fails that criterion; a bad priority
    // raises platform::EConvertError and leaves the texts empty.
    void BuildOrderingCode();
    void BuildSpecDescription();

    // The required temperatures cut to whole numbers.
    void GetRequiredRangeText(QString& min, QString& max) const;

    void GetThread(QString& out) const { out = ChosenThread; }
    void SetThread(const QString& thread) { ChosenThread = thread; }
    const std::vector<TemperatureSensors_Threads>& GetThreads() const { return Data.Threads; }

    // One criterion of a rule row (name, value).
    bool CheckCodeCriterion(const QString& name, const QString& value);

    SensorModelData Data;
    TemperatureOrderingCodesList OrderingCodes;
    TemperatureSpecTemplatesList SpecTemplates;
    std::vector<TemperatureAdoptedCodes> AdoptedCodes;
    std::unique_ptr<CTemperatureTransducer> Transducer;
    std::unique_ptr<CTemperatureThermowell> Thermowell;
    QString ChosenTransducer;
    QString ChosenThermowell;
    std::int32_t ScaleMin = 0;
    std::int32_t ScaleMax = 0;
    std::int32_t RangeMin = 0;
    std::int32_t RangeMax = 0;
    std::int32_t ExAmbientMin = 0;
    std::int32_t ExAmbientMax = 0;
    std::int32_t AmbientMin = 0;
    std::int32_t AmbientMax = 0;
    QString ToleranceClass;
    QString FullName;
    QString ChosenThread;
    QString OrderingCode;
    QString OrderingComment;
    QString SpecDescription;
    QString OwnCode;
    QString OwnComment;
    QString OwnDescription;
    QString TransducerCode;
    QString TransducerComment;
    QString TransducerDescription;
    QString ThermowellCode;
    QString ThermowellComment;
    QString ThermowellDescription;
};
