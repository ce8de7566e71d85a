#include "temperature/Temperature.h"

CTemperature::CTemperature() : Input(std::make_unique<TemperatureInputData>()) {}
CTemperature::~CTemperature() = default;
