#pragma once

class CPermeatorBase {
public:
    CPermeatorBase();
    ~CPermeatorBase();
};

extern CPermeatorBase* PermeatorBase;
