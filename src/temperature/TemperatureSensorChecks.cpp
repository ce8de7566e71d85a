#include "temperature/TemperatureSensor.h"

bool CTemperatureSensor::Check() { return false; }

bool CTemperatureSensor::CheckFlexible() { return false; }

void CTemperatureSensor::ReportFailedChecks(QStringList&) {}
