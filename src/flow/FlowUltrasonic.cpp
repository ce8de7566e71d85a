/*
 * Checks an ultrasonic meter, and an electromagnetic one after its conductivity test. Candidate
 * DNs get permitted speeds for the medium, then flow limits from the range formula, then pressure
 * losses at the rounded scale, and the smallest candidate that covers scale and minimum flow
 * within the allowed loss is chosen. A step that leaves no candidate ends the check with its name
 * given to StepLeaves.
 */
#include "flow/FlowHydraulics.h"
#include "flow/FlowPrinciples.h"

#include <algorithm>

bool CFlowMeterUltrasonic::Check() {
    TakeVolumeFlows();
    CollectCandidates(Candidates);
    if (!StepLeaves(!Candidates.empty(), "CollectCandidates"))
        return false;
    ApplyFlowSpeeds();
    ComputeRangeLimits();
    if (!StepLeaves(!Candidates.empty(), "ComputeRangeLimits"))
        return false;
    ComputePressureLoss();
    ChooseDN();
    return StepLeaves(OwnChosenDN > 0, "ChooseDN");
}

bool CFlowMeterElectroMagnetic::Check() {
    if (!CheckElectroconductivity()) {
        FailedCheck = QStringLiteral("CheckElectroconductivity");
        return false;
    }
    return CFlowMeterUltrasonic::Check();
}

void CFlowMeterUltrasonic::ApplyFlowSpeeds() {
    const flow::RowsByDN<FlowModels_FlowSpeeds> speeds(Rows.FlowSpeeds);
    for (SCUltrasonic& c : Candidates) {
        // The last row of the DN for the medium wins; the flows are cleared so ComputeRangeLimits
        // computes them from these speeds, and a candidate without such a row keeps what it was
        // loaded with.
        for (const auto* row : speeds(c.DN)) {
            if (row->Medium != Input.Medium)
                continue;
            c.MinSpeed = row->MinFlowSpeed;
            c.MaxSpeed = row->MaxFlowSpeed;
            c.MinFlow = 0;
            c.MaxFlow = 0;
        }
    }
}

void CFlowMeterUltrasonic::ComputeRangeLimits() {
    std::erase_if(Candidates, [&](SCUltrasonic& c) {
        // The pressure loss divides by DN⁴.
        return c.DN <= 0 ||
               !ComputeCandidateRangeLimits(RangeForm::Ultrasonic, static_cast<float>(c.DN),
                                            c.MinSpeed, c.MaxSpeed, c.MinFlow, c.MaxFlow);
    });
}

void CFlowMeterUltrasonic::ComputePressureLoss() {
    float scaleMin = 0;
    float scale = ScaleMax;
    // Rounds into locals, leaving the member scale untouched until ChooseDN.
    RoundScale(Input.MaxFlow, scaleMin, scale);
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float gasDensity = GasDensityOfGas();
    ComputeRowPressureLosses(*this, Candidates, [&](const auto& row, const SCUltrasonic& c) {
        return flow::UltrasonicPressureLoss(medium, row.MediumType, scale, row.B, Input.Density,
                                            gasDensity, static_cast<float>(c.DN));
    });
}

void CFlowMeterUltrasonic::ChooseDN() {
    // The candidate must reach the rounded scale maximum, not the raw maximum flow.
    RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    if (ChooseSmallestFitting(*this, Candidates, [&](const SCUltrasonic& c) {
            return c.MaxFlow >= ScaleMax && c.MinFlow <= Input.MinFlow &&
                   (Input.MaxPressureLoss <= 0 || c.PressureLoss <= Input.MaxPressureLoss);
        }))
        OwnChosenDN = ChosenDN;
}
