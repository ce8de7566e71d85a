#include "temperature/TemperatureSensor.h"
#include "catalogue/TemperatureBase.h"

CTemperatureSensor::CTemperatureSensor()
    : Transducer(std::make_unique<CTemperatureTransducer>()),
      Thermowell(std::make_unique<CTemperatureThermowell>()) {}

void CTemperatureSensor::LoadTechData(const QString& name) {
    LoadTechData(*TemperatureBase, name);
}

void CTemperatureSensor::LoadTechData(CTemperatureBase& base, const QString& name) {
    base.LoadSensorModel(name, Data);
}

void CTemperatureSensor::LoadBufferedTechData(const QString& name) {
    TemperatureBase->GetBufferedSensorModel(name, Data);
}

void CTemperatureSensor::LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer) {
    TemperatureBase->CopySensorModelFromBuffer(name, Data, buffer);
}
