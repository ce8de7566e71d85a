#include "temperature/TemperatureThermowell.h"
#include "catalogue/TemperatureBase.h"

CTemperatureThermowell::CTemperatureThermowell() = default;

void CTemperatureThermowell::LoadTechData(const QString& name) {
    LoadTechData(*TemperatureBase, name);
}

void CTemperatureThermowell::LoadTechData(CTemperatureBase& base, const QString& name) {
    base.LoadThermowellModel(name, Data);
}

void CTemperatureThermowell::LoadBufferedTechData(const QString& name) {
    TemperatureBase->GetBufferedThermowellModel(name, Data);
}

void CTemperatureThermowell::LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer) {
    TemperatureBase->CopyThermowellModelFromBuffer(name, Data, buffer);
}
