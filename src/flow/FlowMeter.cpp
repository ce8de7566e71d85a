#include "flow/FlowMeter.h"
#include "catalogue/FlowBase.h"

CFlowMeter::CFlowMeter(CFlowBase* catalogue)
    : Transducer(std::make_unique<CFlowTransducer>(catalogue)), catalogue_(catalogue) {}

CFlowMeter::~CFlowMeter() = default;

CFlowBase& CFlowMeter::Catalogue() const {
    return catalogue_ ? *catalogue_ : *FlowBase;
}

void CFlowMeter::LoadTechData(QString name) {
    Catalogue().LoadMeterModel(name, TechData, Rows);
    TakeBaseAccuracy();
}

void CFlowMeter::LoadBufferedTechData(QString name, bool flag) {
    Catalogue().GetBufferedMeterModel(name, TechData, Rows, flag);
    TakeBaseAccuracy();
}

void CFlowMeter::LoadTechDataFromDataBuffer(QString name,
                                            const catalogue::FlowDataBuffer& buffer) {
    Catalogue().CopyMeterModelFromBuffer(name, TechData, Rows, buffer);
    TakeBaseAccuracy();
}

void CFlowMeter::TakeBaseAccuracy() {
    if (Input.Medium == QStringLiteral("жидкость"))
        BaseAccuracy = TechData.BaseAccuracyLiquid;
    else if (Input.Medium == QStringLiteral("газ"))
        BaseAccuracy = TechData.BaseAccuracyGas;
    else if (Input.Medium == QStringLiteral("пар"))
        BaseAccuracy = TechData.BaseAccuracyVapour;
}
