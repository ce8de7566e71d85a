#pragma once

#include "flow/FlowMeter.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// The measuring principles. Each runs the hydraulic check of its kind of meter on a temporary
// object that CFlowMeter::CheckByMethod fills with the meter's data and requirements; their
// computations are not written yet, so each answers false.

// One capacity row of a differential-pressure candidate DN, with the equivalent flows of the
// requirement that its selection compares with it.
struct SCAltFall {
    std::int32_t MeterDN = 0;
    float MinLiquidFlow = 0; // l/h
    float MaxLiquidFlow = 0; // l/h
    float MinGasFlow = 0;    // requirement's units
    float MaxGasFlow = 0;
    float PressureDrop = 0;     // kPa
    float ViscosityCeiling = 0; // cSt
    std::int32_t FloatDensity = 0;
    float CorrectionFactor = 0;
    float EqMinFlow = 0;
    float EqMaxFlow = 0;
};

// Differential pressure (orifice and the like): the first capacity row of a candidate DN, in
// ascending capacity, that covers the scale and the minimum flow.
class CAltFall : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void CollectCandidates(std::vector<std::int32_t>& list);

    // One copy of each capacity row per candidate of its DN, in row order.
    void CopyCapacities();
    // Sorts the copies by capacity; the equivalent maximum flow is the smallest capacity not
    // below the scale (0 when none reaches it), the equivalent minimum flow the minimum flow.
    void ComputeEquivalentFlows();
    // The first copy, by liquid capacity then DN, whose limits suit; 0 stays chosen otherwise.
    void ChooseDN();

    std::vector<std::int32_t> Candidates;
    std::vector<SCAltFall> Capacities;
    std::int32_t OwnChosenDN = 0;
};

// Variable area (float meters): the required flows scaled by the float's capacity factor into
// the reference medium's, then the smallest candidate DN whose capacity range covers them.
class CFlowMeterRotameter : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void CollectCandidates(std::vector<std::int32_t>& list);

    float ComputeCapacityFactor(float floatDensity) const;
    // Capacity rows of candidate DNs get the factor and the equivalent minimum and scale flows;
    // the others keep what they were loaded with.
    void ComputeEquivalentFlows();
    // The smallest candidate DN's row that passes the medium's tests.
    void ChooseDN();

    std::vector<std::int32_t> Candidates;
    float OwnEqMaxFlow = 0;
    std::int32_t OwnChosenDN = 0;
};

class CFlowMeterVortex : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
};

// One Coriolis candidate DN: its flow range in the catalogue's units and converted into the
// requirement's, and its pressure loss at the top of the scale (0 when none is computed).
struct SCCoriolis {
    std::int32_t DN = 0;
    float MinFlow = 0;
    float MaxFlow = 0;
    QString Units;
    float ConvertedMinFlow = 0;
    float ConvertedMaxFlow = 0;
    float PressureLoss = 0;
    QString Medium;
};

// Coriolis mass meters: a liquid's density within the model's limits, then a candidate DN whose
// flow range covers the scale with an allowed pressure loss. Steam finds no DN.
class CCoriolis : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void CollectCandidates(std::vector<SCCoriolis>& list);

    bool CheckDensityLimits() const;
    // Each candidate takes the first flow range of its DN and its flows in the requirement's
    // units.
    void ApplyFlowRanges();
    // The loss at the scale's load from the coefficients of the DN, the medium and the smallest
    // tabulated viscosity not below the requirement's.
    void ComputePressureLoss();
    // Liquid: the first candidate that fits; gas: the last one.
    void ChooseDN();
    static bool IsClose(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

    std::vector<SCCoriolis> Candidates;
    std::int32_t OwnChosenDN = 0;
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
