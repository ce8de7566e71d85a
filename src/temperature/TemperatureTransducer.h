#pragma once

#include "catalogue/TemperatureRecords.h"
#include "composition/CodeComposition.h"
#include "temperature/Temperature.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTemperatureBase;
class DravBuffer;
class ITemperatureSettings;

// One normalising-transducer model under test for a sensor. Its checks rewrite its own
// requirement copy (adopted signal, supply, protection row and accuracy); the sensor reads its
// scale and accuracy.
class CTemperatureTransducer : public CTemperature {
public:
    // Empty data; the catalogue is read only by the loaders; it and the settings must outlive
    // the object.
    CTemperatureTransducer(CTemperatureBase& catalogue, const ITemperatureSettings& settings);

    void SetInputData(const TemperatureInputData& data) { *Input = data; }

    QString GetModelName() const { return Data.TechData.TemperatureTransducerModel; }
    void GetModelName(QString& out) const { out = GetModelName(); }
    void GetProducer(QString& out) const { out = Data.TechData.Producer; }

    // Fill the data from the catalogue, from its buffered models, or from a data buffer. Lists
    // are appended to; errors of the catalogue reach the caller.
    void LoadTechData(const QString& name);
    void LoadBufferedTechData(const QString& name);
    void LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer);
    void LoadOrderingCodes(const QString& key);
    void LoadSpecTemplates(const QString& key);

    // The ten checks in order; the first failing one ends it.
    bool Check();

    // Chooses the accuracy class (the coarsest for next 0, else the next finer than the last
    // one sought), the range row, the scale and the accuracy. False when no class or no row
    // of it is left; the scale is then the standard scale again.
    bool NextAccuracyRange(std::int32_t next);
    float GetBaseAccuracy() const { return Accuracy; }
    void GetScale(std::int32_t& min, std::int32_t& max) const {
        min = ScaleMin;
        max = ScaleMax;
    }

    // Built on the first request that finds the code (the description) empty; a criterion
    // value that does not convert is reported and fails that criterion.
    bool GetOrderingCode(QString& code, QString& comment);
    bool GetSpecDescription(QString& text);
    bool CheckCodeCriterion(const QString& name, const QString& value) const;

    bool CheckControlType() const;
    bool CheckOutputSignal();
    bool AdoptOutputSignal();
    bool CheckDiscreteSettings() const;
    bool CheckMountType() const;
    bool CheckNsc() const;
    bool CheckPowerSupply();
    bool AdoptPowerSupply();
    bool CheckExProtection();
    bool CheckIndication() const;
    bool CheckAmbientTemperature() const;
    // The row's accuracy on the current scale: its errors over the span, or its base accuracy
    // when that is larger.
    float ComputeAccuracy(float baseAccuracy, float errorPr, float errorC) const;
    // The lower and upper ambient limits of the transducer as the requirements use it.
    void GetAmbientLimits(std::int32_t& min, std::int32_t& max) const;

    TransducerModelData Data;
    CTemperatureBase& Catalogue;
    // Read for the flexible-search flag.
    const ITemperatureSettings& Settings;
    TemperatureOrderingCodesList OrderingCodes;
    TemperatureSpecTemplatesList SpecTemplates;
    std::vector<TemperatureAdoptedCodes> AdoptedCodes;
    std::int32_t ScaleMin = 0;
    std::int32_t ScaleMax = 0;
    std::int32_t ExAmbientMin = 0;
    std::int32_t ExAmbientMax = 0;
    float Accuracy = 0;
    QString OrderingCode;
    QString OrderingComment;
    QString SpecDescription;
    float SoughtAccuracy = 0;

private:
    bool FlexibleSearch() const;
};
