#pragma once

#include "flow/FlowCandidates.h"
#include "flow/FlowMeter.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The measuring principles. Each runs the hydraulic check of its kind of meter on a temporary
// object that CFlowMeter::CheckByMethod fills with the meter's data and requirements, and
// changes only that object's copies. Each collects its candidate DNs first (CandidateDNs).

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
    void CollectCandidates(std::vector<std::int32_t>& list) { CollectCandidateRecords(list); }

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
    void CollectCandidates(std::vector<std::int32_t>& list) { CollectCandidateRecords(list); }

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

// Takes the smallest DN whose Reynolds number at the minimum flow is high enough, whose flow
// range from the permitted speeds covers the scale and the minimum flow, and whose pressure loss
// (and, for a liquid, the pressure needed against cavitation) the point allows.
class CFlowMeterVortex : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void CollectCandidates(std::vector<SCVortex>& list) { CollectCandidateRecords(list); }
    // Inner diameters (the DN without a DN-list row) and Reynolds numbers; removes the
    // candidates below their DN's Reynolds limit and those without a diameter above 0. A zero
    // viscosity gives an unbounded Reynolds number.
    void ComputeReynolds();
    void ComputeSpeedLimits();
    void ComputeFlowLimits();
    // Sets the scale; no pressure loss without a limit on it.
    void ComputePressureLoss();
    void ComputeCavitation();
    void ChooseDN();
    std::vector<SCVortex> Candidates;
    std::int32_t OwnChosenDN = 0;
};

// Coriolis mass meters: a liquid's density within the model's limits, then a candidate DN whose
// flow range covers the scale with an allowed pressure loss. Steam finds no DN.
class CCoriolis : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void CollectCandidates(std::vector<SCCoriolis>& list) { CollectCandidateRecords(list); }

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

// Chooses by the model's flow-range rows when it has any, else by its flow-speed rows, the
// inner diameters and the range-limit formulas (liquids only: the viscosity test needs one).
class CFlowMeterVortexAcoustic : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void ApplyFlowRanges();
    void ComputeRangePressureLoss();
    void ChooseRangeDN();
    void ApplyFlowSpeeds();
    // Removes the candidates without an inner diameter above 0.
    void ComputeInnerDiameters();
    // Removes the candidates whose limit formula has no value.
    void ComputeRangeLimits();
    void ComputeSpeedPressureLoss();
    void ComputeCavitation();
    void ChooseSpeedDN();
    void CollectRangeCandidates(std::vector<SCVortexAcousticRange>& list) {
        CollectCandidateRecords(list);
    }
    void CollectSpeedCandidates(std::vector<SCVortexAcousticSpeed>& list) {
        CollectCandidateRecords(list);
    }
    std::vector<SCVortexAcousticRange> RangeCandidates;
    std::vector<SCVortexAcousticSpeed> SpeedCandidates;
    std::int32_t OwnChosenDN = 0;
};

// Takes the smallest DN whose flow range, from its permitted speeds and the range-limit
// formulas, covers the scale and the minimum flow and whose pressure loss the point allows.
// The electromagnetic meters' check too.
class CFlowMeterUltrasonic : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    bool Check() override;
    void CollectCandidates(std::vector<SCUltrasonic>& list) { CollectCandidateRecords(list); }
    void ApplyFlowSpeeds();
    // Removes the candidates whose limit formula has no value or whose DN is not above 0.
    void ComputeRangeLimits();
    void ComputePressureLoss();
    void ChooseDN();
    std::vector<SCUltrasonic> Candidates;
    std::int32_t OwnChosenDN = 0;
};

// The ultrasonic check for a medium whose conductivity the model measures.
class CFlowMeterElectroMagnetic : public CFlowMeterUltrasonic {
public:
    using CFlowMeterUltrasonic::CFlowMeterUltrasonic;
    bool Check() override;
};

// The choice most principles end with: sorts the candidates by DN (equal DNs keep their order)
// and takes the first that fits, its DN as the meter's chosen DN, its flow range as the DN's and
// its pressure loss. Answers whether one fitted; without one the meter is left as it was.
template <class Record, class Fits>
bool ChooseSmallestFitting(CFlowMeter& meter, std::vector<Record>& candidates, Fits fits) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Record& a, const Record& b) { return a.DN < b.DN; });
    const auto at = std::find_if(candidates.begin(), candidates.end(), fits);
    if (at == candidates.end())
        return false;
    meter.ChosenDN = at->DN;
    meter.DNMinFlow = at->MinFlow;
    meter.DNMaxFlow = at->MaxFlow;
    meter.PressureLoss = at->PressureLoss;
    return true;
}

// The candidates' pressure losses by the model's pressure-loss rows: each row whose formula serves
// the medium (loss(row, candidate) not empty) overwrites what an earlier one gave. All 0 when the
// point sets no limit on the loss.
template <class Record, class Loss>
void ComputeRowPressureLosses(const CFlowMeter& meter, std::vector<Record>& candidates, Loss loss) {
    const bool limited = meter.Input.MaxPressureLoss > 0;
    for (Record& c : candidates) {
        if (!limited)
            c.PressureLoss = 0;
        else
            for (const auto& row : meter.Rows.SrvCalcPressureLoss)
                if (const std::optional<float> value = loss(row, c))
                    c.PressureLoss = *value;
    }
}

// One measuring principle: the Method text naming it, its object and the results the meter
// takes from it after a pass.
struct FlowPrinciple {
    const char16_t* Method;
    std::unique_ptr<CFlowMeter> (*Create)(CFlowBase& catalogue);
    void (*TakeResults)(const CFlowMeter& principle, CFlowMeter& meter);
};

// The principle of a Method, null for a text that names none.
const FlowPrinciple* FindPrinciple(const QString& method);
