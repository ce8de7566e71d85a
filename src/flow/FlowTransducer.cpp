#include "flow/FlowTransducer.h"
#include "catalogue/FlowBase.h"

CFlowTransducer::CFlowTransducer(CFlowBase* catalogue) : catalogue_(catalogue) {}

CFlowTransducer::~CFlowTransducer() = default;

CFlowBase& CFlowTransducer::Catalogue() const {
    return catalogue_ ? *catalogue_ : *FlowBase;
}

void CFlowTransducer::LoadTechData(QString name) {
    Catalogue().LoadTransducerModel(name, TechData, Rows);
}

void CFlowTransducer::LoadBufferedTechData(QString name, int flag) {
    Catalogue().GetBufferedTransducerModel(name, TechData, Rows, flag);
}
