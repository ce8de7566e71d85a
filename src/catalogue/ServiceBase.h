#pragma once

class CServiceBase {
public:
    CServiceBase();
    ~CServiceBase();
};

extern CServiceBase* ServiceBase;
