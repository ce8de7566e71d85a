#include "catalogue/TemperatureBase.h"

CTemperatureBase* TemperatureBase = nullptr;

CTemperatureBase::CTemperatureBase() = default;
CTemperatureBase::~CTemperatureBase() = default;
int CTemperatureBase::CountModels() { return 0; }
