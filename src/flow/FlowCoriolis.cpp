// The Coriolis principle. Flow-range rows carry their own units; a candidate's flows are also
// held in the requirement's units, which the load, the pressure loss and the choice compare. A
// gas's range in kg/h meets the point's mass; a gas's range in a volume unit is of air, which the
// point meets as its air equivalent.
#include "flow/FlowHydraulics.h"
#include "flow/FlowPrinciples.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <algorithm>

// The order of steps matters: ComputePressureLoss reads the converted maxima that ApplyFlowRanges
// writes, and ChooseDN reads both the converted flows and the losses.
bool CCoriolis::Check() {
    if (!StepLeaves(CheckDensityLimits(), "CheckDensityLimits"))
        return false;
    CollectCandidates(Candidates);
    if (!StepLeaves(!Candidates.empty(), "CollectCandidates"))
        return false;
    ApplyFlowRanges();
    ComputePressureLoss();
    ChooseDN();
    return StepLeaves(OwnChosenDN > 0, "ChooseDN");
}

// Only liquids are bounded, inclusively at both ends; gas and steam always pass.
bool CCoriolis::CheckDensityLimits() const {
    if (flow::MediumOf(Input.Medium) != flow::FlowMedium::Liquid)
        return true;
    return TechData.MinDensity <= Input.Density && Input.Density <= TechData.MaxDensity;
}

void CCoriolis::ApplyFlowRanges() {
    const flow::RowsByDN<FlowModels_FlowRanges> ranges(Rows.FlowRanges);
    const bool gas = flow::MediumOf(Input.Medium) == flow::FlowMedium::Gas;
    // Gas goes through the air-equivalent conversion even when the units already match; other
    // media are converted only when the units differ.
    const auto convert = [this, gas](const SCCoriolis& c, float value) {
        if (gas)
            return flow::CoriolisGasRangeFlow(Input.FlowUnits, c.Units, value, Input.Density);
        return c.Units == Input.FlowUnits
                   ? value
                   : ConvertFlowUnits(Input.FlowUnits, c.Units, value, Input.Density);
    };
    for (auto& c : Candidates) {
        // Only the first range row of a DN is used. A DN without one keeps zero flows and empty
        // units, and these are still converted.
        if (const auto* row = ranges.First(c.DN)) {
            c.MinFlow = row->MinFlow;
            c.MaxFlow = row->MaxFlow;
            c.Units = row->Units;
        }
        c.ConvertedMinFlow = convert(c, c.MinFlow);
        c.ConvertedMaxFlow = convert(c, c.MaxFlow);
    }
}

void CCoriolis::ComputePressureLoss() {
    const float density = Input.Density;
    auto& rows = Rows.SrvCalcCsPressureLoss;
    std::vector<float> viscosities;
    viscosities.reserve(rows.size());
    for (auto& row : rows) {
        // The conversion is done in place on the model's rows, so running this step twice would
        // scale them twice. For example, 10 cSt at density 900 becomes 9 cP.
        if (row.VUnits == QStringLiteral("сСт"))
            row.Viscosity *= density * 0.001F; // cSt to cP
        viscosities.push_back(row.Viscosity);
    }
    const float tabulated = flow::FirstValueReaching(viscosities, Input.Viscosity);
    const flow::RowsByDN<FlowModels_SrvCalcCsPressureLoss> byDN(rows);
    float scaleMin = 0;
    float scale = 0;
    RoundScale(Input.MaxFlow, scaleMin, scale);
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    for (auto& c : Candidates) {
        const auto load = flow::CoriolisLoad(medium, scale, c.ConvertedMaxFlow);
        const auto ofDN = byDN(c.DN);
        // The first row of the DN whose medium text equals the requirement's, and whose viscosity
        // lies within 0.01 of the tabulated value, gives the coefficients.
        const auto row = std::find_if(ofDN.begin(), ofDN.end(), [&](const auto* r) {
            return r->Medium == Input.Medium && IsClose(r->Viscosity, tabulated, 0.01F);
        });
        // Without a load or a matching row, the candidate keeps a pressure loss of 0.
        if (!load || row == ofDN.end())
            continue;
        const auto& k = **row;
        if (const auto loss =
                flow::CoriolisPressureLoss(k.Exponent, *load, k.A, k.B, k.C, k.D, k.E))
            c.PressureLoss = *loss;
    }
}

void CCoriolis::ChooseDN() {
    RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    const float scale = ScaleMax;
    const float minFlow = Input.MinFlow;
    const float maxLoss = Input.MaxPressureLoss;
    // ScaleWhole is 0 when TruncToInt32 gives no value for the scale.
    const std::int32_t whole = TruncToInt32(scale).value_or(0);
    switch (flow::MediumOf(Input.Medium)) {
    case flow::FlowMedium::Gas:
        // Every fitting candidate overrides the one before: the last one stays.
        for (const auto& c : Candidates) {
            // A gas candidate needs a nonzero loss when a limit is set, so one whose loss was
            // never computed fails.
            if (c.ConvertedMaxFlow >= scale && c.ConvertedMinFlow <= minFlow &&
                (maxLoss <= 0 ||
                 (!FloatEqual(c.PressureLoss, 0, 0.0001F) && c.PressureLoss <= maxLoss))) {
                OwnChosenDN = ChosenDN = c.DN;
                ScaleWhole = whole;
                PressureLoss = c.PressureLoss;
            }
        }
        break;
    case flow::FlowMedium::Liquid:
        for (const auto& c : Candidates) {
            // For a liquid, a loss left at 0 meets any limit. The first fitting candidate wins,
            // and its range is kept in the catalogue's units, not the converted ones.
            if (c.ConvertedMaxFlow >= scale && c.ConvertedMinFlow <= minFlow &&
                (maxLoss <= 0 || c.PressureLoss <= maxLoss)) {
                OwnChosenDN = ChosenDN = c.DN;
                ScaleWhole = whole;
                DNMinFlow = c.MinFlow;
                DNMaxFlow = c.MaxFlow;
                PressureLoss = c.PressureLoss;
                break;
            }
        }
        break;
    // Steam chooses nothing here, so Check fails at the ChooseDN step.
    default: // steam and any other medium
        break;
    }
}
