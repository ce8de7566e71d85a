#include "catalogue/FlowBase.h"

CFlowBase* FlowBase = nullptr;

CFlowBase::CFlowBase() = default;
CFlowBase::~CFlowBase() = default;
