#pragma once

class CTemperatureBase {
public:
    CTemperatureBase();
    ~CTemperatureBase();
    int CountModels();
};

extern CTemperatureBase* TemperatureBase;
