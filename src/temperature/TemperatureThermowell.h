#pragma once

#include "catalogue/TemperatureRecords.h"
#include "composition/CodeComposition.h"
#include "temperature/Temperature.h"

#include <QString>
#include <vector>

class CTemperatureBase;
class CTemperatureSensor;
class DravBuffer;
class ITemperatureSettings;

// One thermowell model under test for the sensor that owns it. Its checks rewrite its own
// requirement copy (connection kind and thread); the one value handed back to the sensor is the
// sensor's chosen thread.
class CTemperatureThermowell : public CTemperature {
public:
    // Empty data; owned by a sensor, or owner-less when buffered. The catalogue is read only by
    // the loaders; it and the settings must outlive the object.
    CTemperatureThermowell(CTemperatureBase& catalogue, const ITemperatureSettings& settings,
                           CTemperatureSensor* owner = nullptr);

    void SetInputData(const TemperatureInputData& data) { *Input = data; }

    QString GetModelName() const { return Data.TechData.ThermowellModel; }
    void GetModelName(QString& out) const { out = GetModelName(); }
    void GetProducer(QString& out) const { out = Data.TechData.Producer; }

    // As CTemperatureTransducer's loaders.
    void LoadTechData(const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);
    void LoadOrderingCodes(const QString& key);
    void LoadSpecTemplates(const QString& key);

    // Aggressiveness, connection, mounting length and process temperature, in this order.
    bool Check();

    // Built on the first request that finds the code (the description) empty. A criterion value
    // that does not convert raises platform::EConvertError out of the getter; the texts stay
    // empty then.
    bool GetOrderingCode(QString& code, QString& comment);
    bool GetSpecDescription(QString& text);

    // One criterion of a rule row; raises platform::EConvertError for a bad number.
    bool CheckCodeCriterion(const QString& name, QString value) const;

    bool CheckAggressiveness() const;
    bool CheckConnection();
    bool CheckFlanges() const;
    bool CheckPN() const;
    bool CheckThread();
    void AdoptFirstThread();
    bool MatchSensorThread();
    bool AcceptsChosenThread() const;
    bool CheckMountLength() const;
    bool CheckProcessTemperature() const;

    ThermowellModelData Data;
    CTemperatureBase& Catalogue;
    // Read for the flexible-search flag.
    const ITemperatureSettings& Settings;
    CTemperatureSensor* Owner = nullptr;
    TemperatureOrderingCodesList OrderingCodes;
    TemperatureSpecTemplatesList SpecTemplates;
    std::vector<TemperatureAdoptedCodes> AdoptedCodes;
    QString OrderingCode;
    QString OrderingComment;
    QString SpecDescription;

private:
    bool FlexibleSearch() const;
    float RequiredPN() const;
    bool ConnectionBranch();
};
