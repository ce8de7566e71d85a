#pragma once

#include "flow/FlowMeter.h"

#include <QString>
#include <cstdint>
#include <memory>

// The measuring principles. Each runs the hydraulic check of its kind of meter on a temporary
// object that CFlowMeter::CheckByMethod fills with the meter's data and requirements; their
// computations are not written yet, so each answers false.

class CAltFall : public CFlowMeter { // differential pressure
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    std::int32_t OwnChosenDN = 0;
};

class CFlowMeterRotameter : public CFlowMeter { // variable area
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    float OwnEqMaxFlow = 0;
    std::int32_t OwnChosenDN = 0;
};

class CFlowMeterVortex : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
};

class CCoriolis : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
};

class CFlowMeterVortexAcoustic : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
};

class CFlowMeterUltrasonic : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
};

class CFlowMeterElectroMagnetic : public CFlowMeterUltrasonic {
public:
    using CFlowMeterUltrasonic::CFlowMeterUltrasonic;
    bool Check() override;
};

// One measuring principle: the Method text naming it, its object and the results the meter
// takes from it after a pass.
struct FlowPrinciple {
    const char16_t* Method;
    std::unique_ptr<CFlowMeter> (*Create)(CFlowBase* catalogue);
    void (*TakeResults)(const CFlowMeter& principle, CFlowMeter& meter);
};

// The principle of a Method, null for a text that names none.
const FlowPrinciple* FindPrinciple(const QString& method);
