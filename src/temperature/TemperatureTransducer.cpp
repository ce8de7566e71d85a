#include "temperature/TemperatureTransducer.h"
#include "catalogue/TemperatureBase.h"

CTemperatureTransducer::CTemperatureTransducer() = default;

void CTemperatureTransducer::LoadTechData(const QString& name) {
    LoadTechData(*TemperatureBase, name);
}

void CTemperatureTransducer::LoadTechData(CTemperatureBase& base, const QString& name) {
    base.LoadTransducerModel(name, Data);
}

void CTemperatureTransducer::LoadBufferedTechData(const QString& name) {
    TemperatureBase->GetBufferedTransducerModel(name, Data);
}

void CTemperatureTransducer::LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer) {
    TemperatureBase->CopyTransducerModelFromBuffer(name, Data, buffer);
}
