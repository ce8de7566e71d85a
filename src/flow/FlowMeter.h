#pragma once

#include "catalogue/FlowBufferedModels.h"
#include "flow/Flow.h"
#include "flow/FlowCodes.h"
#include "flow/FlowTransducer.h"

#include <QString>
#include <cstdint>
#include <memory>

class CFlowBase;
struct FormattedSpecRecord;

// One flow-meter model under test, with its 29 catalogue row lists, its transducer, the results
// its check leaves and the texts composed from them. Call order: SetInputData, a loader, Check,
// then the codes and texts; checks write only into the meter's own copy of the requirements.
class CFlowMeter : public CFlow, public CFlowCodes, public catalogue::BufferedFlowMeter {
public:
    // The catalogue the loaders read; null reads the process-wide FlowBase at load time.
    explicit CFlowMeter(CFlowBase* catalogue = nullptr);
    ~CFlowMeter() override;

    // Each loader fills TechData and the lists, then takes BaseAccuracy for the required medium
    // ("жидкость", "газ", "пар"); any other medium leaves it as it was.
    void LoadTechData(QString name) override;
    void LoadBufferedTechData(QString name, bool flag) override;
    void LoadTechDataFromDataBuffer(QString name,
                                    const catalogue::FlowDataBuffer& buffer) override;

    // The requirement chain of the model's kind, the principle's hydraulic check, then the
    // connection and the viscosity limit. FailedCheck names the step that ended a failed check.
    bool Check() override;
    bool GetOrderingCode(QString& code, QString& explanation) override;
    bool GetSpecDescription(QString& description) override;
    QString GetFullName() override;
    QString GetClassName() const override { return QStringLiteral("CFlowMeter"); }
    QString GetModelName() const override { return TechData.FlowModel; }
    QString GetMethod() const override { return TechData.Method; }
    // Row 1 the meter with its own code and description; row 2 the paired transducer. An empty
    // tag gives an empty designation.
    bool GetSpecText(const QString& tag, FormattedSpecRecord& row1, FormattedSpecRecord& row2,
                     FormattedSpecRecord& row3, int& count) override;
    // A number that does not convert makes the criterion false.
    bool CheckCodeCriterion(QString name, QString value) override;

    const FlowTechData& BufferedTechData() const override { return TechData; }
    const FlowMeterRows& BufferedRows() const override { return Rows; }

    // The two chains, in their order, stopping at the first failure.
    bool CheckMeterRequirements();
    bool CheckSensorRequirements();
    // Runs the principle of the model's Method on a temporary object holding this meter's data
    // and current requirements, and takes its results; an unknown Method fails.
    bool CheckByMethod();
    // Tries the listed transducers in order and keeps the first that fits.
    bool FindTransducer();

    bool CheckMeterType(const std::vector<FlowModels_Types>& rows) const;
    bool CheckOutputSignal() const;
    bool CheckDiscreteSettings() const;
    bool CheckPowerSource() const;
    bool CheckExplosionProtection();
    bool CheckIndicator();
    bool CheckAccuracy() const;
    bool CheckCableLength();
    bool CheckAmbientTemperature();
    bool CheckProcessTemperature();
    bool CheckConnection();
    bool CheckProcessPressure() const;
    bool CheckRequiredThread(const std::vector<FlowModels_Threads>& rows);
    bool CheckPipeDN() const;
    bool CheckElectroconductivity() const;
    // The final connection selection and the viscosity limit arrive with the principle checks;
    // until then they let every model through.
    bool CheckConnectionType();
    bool CheckViscosityLimit();

    void ComposeOrderingCode();
    void ComposeSpecDescription();
    void ComposeFullName();
    QString GetPositionDesignation(const QString& tag) const;

    FlowMeterRows Rows;
    std::unique_ptr<CFlowTransducer> Transducer;
    QString TransducerName;
    float ScaleMin = 0;
    float ScaleMax = 0;
    std::int32_t ExAmbientMin = 0;
    std::int32_t ExAmbientMax = 0;
    std::int32_t ExProcessMin = 0;
    std::int32_t ExProcessMax = 0;
    std::int32_t IndicatorAmbientMin = 0;
    std::int32_t IndicatorAmbientMax = 0;
    std::int32_t ProcessAmbientMin = 0;
    std::int32_t ProcessAmbientMax = 0;
    QString FullName;
    std::int32_t ChosenDN = 0;
    std::int32_t ScaleWhole = 0;
    float EqMaxFlow = 0;
    float EqMinFlow = 0;
    float PressureLoss = 0;
    float DNMaxFlow = 0;
    float DNMinFlow = 0;
    QString FullOrderingCode;
    QString FullCodeText;
    QString FullSpecDescription;
    QString OrderingCode;
    QString CodeText;
    QString SpecDescription;
    QString TransducerOrderingCode;
    QString TransducerCodeText;
    QString TransducerSpecDescription;
    QString TransducerProducer;
    QString ExBlendCategory;
    QString ExTemperatureClass;
    QString ExDesignation;
    // The step that ended the last failed Check, empty after a pass.
    QString FailedCheck;

protected:
    CFlowBase* CatalogueOrNull() const { return catalogue_; }

private:
    void TakeBaseAccuracy();
};

// The principle of a Method as a fresh object on the meter's catalogue; null for a Method that
// names none.
std::unique_ptr<CFlowMeter> CreatePrinciple(const QString& method, CFlowBase* catalogue);
