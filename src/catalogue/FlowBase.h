#pragma once

class CFlowBase {
public:
    CFlowBase();
    ~CFlowBase();
};

extern CFlowBase* FlowBase;
