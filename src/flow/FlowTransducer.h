#pragma once

#include "catalogue/FlowBufferedModels.h"
#include "catalogue/FlowRecords.h"
#include "flow/Flow.h"
#include "flow/FlowCodes.h"

#include <QString>
#include <cstdint>

class CFlowBase;

// The secondary transducer of a sensor-only flow meter: its requirements, its catalogue row and
// its six row lists, all its own, its check against the measuring point and its texts.
class CFlowTransducer : public CFlowCodes, public catalogue::BufferedFlowTransducer {
public:
    // The catalogue the loaders read; it must outlive the object.
    explicit CFlowTransducer(CFlowBase& catalogue);
    ~CFlowTransducer() override;

    void SetInputData(const FlowInputData& input) { Input = input; }
    void SetMeterAccuracy(const float& accuracy) { MeterAccuracy = accuracy; }
    // Append to the lists; catalogue errors pass to the caller.
    void LoadTechData(QString name);
    void LoadBufferedTechData(QString name, int flag);

    // Every check in order, stopping at the first that fails.
    bool Check();
    // Built once, then held. A criterion number that does not convert raises
    // platform::EConvertError to the caller and leaves the texts empty.
    bool GetOrderingCode(QString& code, QString& explanation);
    bool GetSpecDescription(QString& description);
    QString GetProducer() const { return TechData.Producer; }
    QString GetTransducerName() const override { return TechData.FlowTransducer; }
    bool CheckCodeCriterion(QString name, QString value) override;

    const FlowTransducerTechData& BufferedTechData() const override { return TechData; }
    const FlowTransducerRows& BufferedRows() const override { return Rows; }

    bool CheckFlowKind() const;
    bool CheckSignalKind() const;
    bool CheckOutputSignal() const;
    bool CheckMeterType() const;
    bool CheckPowerSource() const;
    bool CheckCableLength();
    bool CheckExplosionProtection();
    bool CheckBlendCategory(const QString& rowCategory) const;
    bool CheckTemperatureClass(const QString& rowClass) const;
    bool CheckIndicator();
    bool CheckAmbientTemperature();
    bool CheckAccuracy() const;
    bool CheckDiscreteSettings() const;

    FlowTransducerRows Rows;
    FlowInputData Input;
    FlowTransducerTechData TechData;
    QString OrderingCode;
    QString CodeText;
    QString SpecDescription;
    std::int32_t IndicatorAmbientMin = 0;
    std::int32_t IndicatorAmbientMax = 0;
    std::int32_t ExAmbientMin = 0;
    std::int32_t ExAmbientMax = 0;
    float MeterAccuracy = 0;
    QString ExBlendCategory;
    QString ExTemperatureClass;
    QString ExDesignation;
};
