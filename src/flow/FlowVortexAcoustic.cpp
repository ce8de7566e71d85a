/*
 * Picks a DN for a vortex-acoustic meter along one of two paths: the FlowRanges table when it has
 * rows, otherwise the FlowSpeeds table. Each path collects candidates, fills their flow limits and
 * pressure loss step by step, and hands the list to ChooseSmallestFitting with its own fitness
 * test. The speed path also derives inner diameters, flow limits from speeds and a cavitation
 * pressure, and drops candidates it cannot compute. The calls must run in this order because each
 * step reads the fields the one before wrote.
 */
#include "flow/FlowHydraulics.h"
#include "flow/FlowPrinciples.h"
#include "platform/core/NumberRules.h"

#include <algorithm>
#include <unordered_map>

// The range path wins whenever FlowRanges has any row. On the speed path the list is tested again
// after each erasing step, because erasure can empty it. With neither table, FailedCheck names
// both.
bool CFlowMeterVortexAcoustic::Check() {
    TakeVolumeFlows();
    if (!Rows.FlowRanges.empty()) {
        CollectRangeCandidates(RangeCandidates);
        if (!StepLeaves(!RangeCandidates.empty(), "CollectRangeCandidates"))
            return false;
        ApplyFlowRanges();
        ComputeRangePressureLoss();
        ChooseRangeDN();
        return StepLeaves(OwnChosenDN > 0, "ChooseRangeDN");
    }
    if (!Rows.FlowSpeeds.empty()) {
        CollectSpeedCandidates(SpeedCandidates);
        if (!StepLeaves(!SpeedCandidates.empty(), "CollectSpeedCandidates"))
            return false;
        ApplyFlowSpeeds();
        ComputeInnerDiameters();
        if (!StepLeaves(!SpeedCandidates.empty(), "ComputeInnerDiameters"))
            return false;
        ComputeRangeLimits();
        if (!StepLeaves(!SpeedCandidates.empty(), "ComputeRangeLimits"))
            return false;
        ComputeSpeedPressureLoss();
        ComputeCavitation();
        ChooseSpeedDN();
        return StepLeaves(OwnChosenDN > 0, "ChooseSpeedDN");
    }
    FailedCheck = QStringLiteral("FlowRanges, FlowSpeeds");
    return false;
}

// ---- Range table ----------------------------------------------------------------------------

void CFlowMeterVortexAcoustic::ApplyFlowRanges() {
    // A row serves the first candidate of its DN only.
    std::unordered_map<std::int32_t, SCVortexAcousticRange*> first;
    // emplace keeps an existing key, so only the first candidate of each DN is mapped; later ones
    // of the same DN keep their limits.
    for (SCVortexAcousticRange& c : RangeCandidates)
        first.emplace(c.DN, &c);
    // When several rows of the input medium share a DN, the last one read sets the limits.
    for (const auto& row : Rows.FlowRanges) {
        if (row.Medium != Input.Medium)
            continue;
        const auto at = first.find(row.MeterDN);
        if (at == first.end())
            continue;
        at->second->MinFlow = row.MinFlow;
        at->second->MaxFlow = row.MaxFlow;
    }
}

void CFlowMeterVortexAcoustic::ComputeRangePressureLoss() {
    float scaleMin = 0;
    float scale = ScaleMax;
    // Rounds local copies; ScaleMax is committed only in ChooseRangeDN, so the loss here and the
    // choice there see the same scale.
    RoundScale(Input.MaxFlow, scaleMin, scale);
    const flow::RowsByDN<FlowModels_SrvCalcVAPressureLoss> losses(Rows.SrvCalcVAPressureLoss);
    for (SCVortexAcousticRange& c : RangeCandidates) {
        const auto* row = losses.First(c.DN);
        // A DN without a loss row gets B = 0 here, while the speed path falls back to 1.
        c.PressureLoss = flow::RangePressureLoss(row ? row->B : 0.0F, scale);
    }
}

void CFlowMeterVortexAcoustic::ChooseRangeDN() {
    float scaleMin = 0;
    float scale = ScaleMax;
    RoundScale(Input.MaxFlow, scaleMin, scale);
    // The loss limit applies only when MaxPressureLoss is positive. Example: scale 10,
    // Input.MinFlow 1, limit 0: a candidate with MinFlow 0.5 and MaxFlow 12 fits whatever its
    // loss.
    if (ChooseSmallestFitting(*this, RangeCandidates, [&](const SCVortexAcousticRange& c) {
            return c.MaxFlow >= scale && c.MinFlow <= Input.MinFlow &&
                   (Input.MaxPressureLoss <= 0 || c.PressureLoss <= Input.MaxPressureLoss);
        })) {
        // If nothing fits, ScaleMin and ScaleMax keep their earlier values.
        OwnChosenDN = ChosenDN;
        ScaleMin = scaleMin;
        ScaleMax = scale;
    }
}

// ---- Speeds ---------------------------------------------------------------------------------

void CFlowMeterVortexAcoustic::ApplyFlowSpeeds() {
    const flow::RowsByDN<FlowModels_FlowSpeeds> speeds(Rows.FlowSpeeds);
    for (SCVortexAcousticSpeed& c : SpeedCandidates) {
        // Every row of the DN is visited, so the last row of the input medium sets the speeds. A
        // candidate with none keeps its prior speeds.
        for (const auto* row : speeds(c.DN)) {
            if (row->Medium != Input.Medium)
                continue;
            c.MinSpeed = row->MinFlowSpeed;
            c.MaxSpeed = row->MaxFlowSpeed;
        }
    }
}

void CFlowMeterVortexAcoustic::ComputeInnerDiameters() {
    const flow::RowsByDN<FlowModels_DNList> diameters(Rows.DNList);
    // The last SrvCalcMinSpeed row supplies the coefficient, or 1 when the table is empty.
    const float b = Rows.SrvCalcMinSpeed.empty() ? 1.0F : Rows.SrvCalcMinSpeed.back().B;
    std::erase_if(SpeedCandidates, [&](SCVortexAcousticSpeed& c) {
        // Without a DNList row the candidate keeps its earlier InnerDiameter. A value TruncToInt32
        // cannot convert becomes 0, and the candidate is dropped.
        if (const auto* row = diameters.First(c.DN))
            c.InnerDiameter = TruncToInt32(row->MeterInnerDN).value_or(0);
        c.ViscositySpeed = flow::VortexAcousticViscositySpeed(b, Input.Viscosity, Input.Density,
                                                              static_cast<float>(c.InnerDiameter));
        // The flow limits and the pressure loss divide by the inner diameter.
        return c.InnerDiameter <= 0;
    });
}

void CFlowMeterVortexAcoustic::ComputeRangeLimits() {
    std::erase_if(SpeedCandidates, [&](SCVortexAcousticSpeed& c) {
        // Candidates for which ComputeCandidateRangeLimits reports failure are removed. For the
        // rest, c.MinFlow and c.MaxFlow are handed in as its outputs.
        return !ComputeCandidateRangeLimits(RangeForm::VortexAcoustic,
                                            static_cast<float>(c.InnerDiameter), c.MinSpeed,
                                            c.MaxSpeed, c.MinFlow, c.MaxFlow);
    });
}

void CFlowMeterVortexAcoustic::ComputeSpeedPressureLoss() {
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float gasDensity = GasDensityOfGas();
    const flow::RowsByDN<FlowModels_SrvCalcVAPressureLoss> losses(Rows.SrvCalcVAPressureLoss);
    for (SCVortexAcousticSpeed& c : SpeedCandidates) {
        const auto* row = losses.First(c.DN);
        // Loss is taken at the candidate's MaxFlow.
        c.PressureLoss = flow::SpeedPressureLoss(medium, c.MaxFlow, row ? row->B : 1.0F,
                                                 Input.Density, gasDensity, c.InnerDiameter);
    }
}

void CFlowMeterVortexAcoustic::ComputeCavitation() {
    const bool liquid = flow::MediumOf(Input.Medium) == flow::FlowMedium::Liquid;
    float kdpn = 1;
    float kpo = 1;
    // Both coefficients come from the last cavitation row; with no rows both stay 1.
    if (!Rows.SrvCalcCavitation.empty()) {
        kdpn = Rows.SrvCalcCavitation.back().K_dPN;
        kpo = Rows.SrvCalcCavitation.back().K_Po;
    }
    for (SCVortexAcousticSpeed& c : SpeedCandidates)
        c.CavitationPressure =
            liquid ? flow::CavitationPressure(kdpn, c.PressureLoss, kpo, Input.VapourPressure)
                   : 0.0F;
}

void CFlowMeterVortexAcoustic::ChooseSpeedDN() {
    float scaleMin = 0;
    float scale = ScaleMax;
    RoundScale(Input.MaxFlow, scaleMin, scale);
    // Only a liquid meets the viscosity test, which needs a row of the DN.
    if (flow::MediumOf(Input.Medium) != flow::FlowMedium::Liquid)
        return;
    // Only a liquid gets here. Any other medium leaves OwnChosenDN, ScaleMin and ScaleMax
    // untouched, so Check's final test sees the DN held before.
    const float nu = flow::KinematicViscosity(Input.Viscosity, Input.Density);
    const flow::RowsByDN<FlowModels_KinematicViscosities> viscosities(Rows.KinematicViscosities);
    // A DN passes when at least one of its rows allows nu; a DN with no rows never passes.
    // Example: nu 2 with row limits 1 and 5 passes by the second row.
    const auto viscosityFits = [&](std::int32_t dn) {
        const auto rows = viscosities(dn);
        return std::any_of(rows.begin(), rows.end(),
                           [&](const auto* r) { return nu <= r->MaxKinematicViscosity; });
    };
    if (ChooseSmallestFitting(*this, SpeedCandidates, [&](const SCVortexAcousticSpeed& c) {
            return c.MinFlow <= Input.MinFlow && c.MaxFlow >= scale &&
                   (Input.MaxPressureLoss <= 0 || c.PressureLoss <= Input.MaxPressureLoss) &&
                   c.CavitationPressure < Input.MinPressure && viscosityFits(c.DN);
        })) {
        OwnChosenDN = ChosenDN;
        ScaleMin = scaleMin;
        ScaleMax = scale;
    }
}
