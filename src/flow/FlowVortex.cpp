/*
 * Checks a vortex meter. Candidates are collected and given inner diameters and Reynolds numbers
 * at the minimum flow, dropping those under their DN's Reynolds limit; then each gets speed limits
 * from density, viscosity and flow-speed rows, flow limits from those speeds, pressure loss at the
 * rounded scale and, for liquids, the pressure needed against cavitation. ChooseDN takes the
 * smallest candidate that passes every test. The order matters: flows need the diameters from
 * ComputeReynolds, and cavitation needs the pressure losses.
 */
#include "flow/FlowHydraulics.h"
#include "flow/FlowPrinciples.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Speed rows whose boundary is neither text are ignored.
const QString kMin = QStringLiteral("min");
const QString kMax = QStringLiteral("max");

} // namespace

bool CFlowMeterVortex::Check() {
    TakeVolumeFlows();
    CollectCandidates(Candidates);
    if (!StepLeaves(!Candidates.empty(), "CollectCandidates"))
        return false;
    ComputeReynolds();
    if (!StepLeaves(!Candidates.empty(), "ComputeReynolds"))
        return false;
    ComputeSpeedLimits();
    ComputeFlowLimits();
    ComputePressureLoss();
    ComputeCavitation();
    ChooseDN();
    return StepLeaves(OwnChosenDN > 0, "ChooseDN");
}

void CFlowMeterVortex::ComputeReynolds() {
    const flow::RowsByDN<FlowModels_DNList> diameters(Rows.DNList);
    // A candidate is removed when any Reynolds row of its DN asks for more: the highest one
    // decides, so one pass removes what walking again after each removal would.
    std::unordered_map<std::int32_t, std::int32_t> limits;
    // Example: rows of DN 50 with 4000 and 10000 give a limit of 10000, so a DN 50 candidate at
    // 8000 is removed; a DN with no row keeps its candidates.
    for (const auto& row : Rows.SrvReynolds) {
        const auto [at, added] = limits.emplace(row.MeterDN, row.Reynolds);
        if (!added)
            at->second = std::max(at->second, row.Reynolds);
    }
    // Steam's minimum flow is a mass flow already.
    const bool steam = flow::MediumOf(Input.Medium) == flow::FlowMedium::Steam;
    // A liquid's volume flow times its density gives the mass flow.
    const float massFlow = steam ? Input.MinFlow : Input.MinFlow * Input.Density;
    std::erase_if(Candidates, [&](SCVortex& c) {
        const FlowModels_DNList* row = diameters.First(c.DN);
        // Without a DN-list row the nominal DN serves as the diameter.
        c.InnerDiameter = row ? row->MeterInnerDN : static_cast<float>(c.DN);
        const std::optional<int> re =
            flow::ReynoldsNumber(massFlow, Input.Viscosity, c.InnerDiameter);
        if (!re)
            return true;
        c.Reynolds = *re;
        const auto limit = limits.find(c.DN);
        return limit != limits.end() && limit->second > c.Reynolds;
    });
}

void CFlowMeterVortex::ComputeSpeedLimits() {
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float density = Input.Density;
    // For a gas the minimum speed uses the process density while the maximum uses the input
    // density.
    const float lowerDensity = medium == flow::FlowMedium::Gas ? ProcessGasDensity() : density;
    const flow::RowsByDN<FlowModels_SrvCalcSpeedDensity> speedRows(Rows.SrvCalcSpeedDensity);
    const flow::RowsByDN<FlowModels_SrvCalcSpeedViscosity> viscosityRows(
        Rows.SrvCalcSpeedViscosity);
    const flow::RowsByDN<FlowModels_FlowSpeeds> flowSpeeds(Rows.FlowSpeeds);
    for (SCVortex& c : Candidates) {
        float minByDensity = 0;
        float minByViscosity = 0;
        float maxByDensity = 0;
        for (const auto* row : speedRows(c.DN)) {
            if (row->Medium != Input.Medium)
                continue;
            // When several rows of the DN give one boundary, the last one wins.
            if (row->SpeedBoundary == kMin)
                minByDensity = flow::ChooseSpeed(
                    row->Choose, flow::SpeedFromDensity(row->K, lowerDensity), row->CmpConst);
            else if (row->SpeedBoundary == kMax)
                maxByDensity = flow::ChooseSpeed(
                    row->Choose, flow::SpeedFromDensity(row->K, density), row->CmpConst);
        }
        // The viscosity bound applies to liquids only; the higher of the two lower bounds is kept.
        if (medium == flow::FlowMedium::Liquid)
            if (const auto* row = viscosityRows.First(c.DN))
                minByViscosity =
                    flow::ViscositySpeed(Input.Viscosity, density, row->A, row->B, row->C);
        // Without a density-based maximum, the first flow-speed row of the DN for the medium
        // supplies it.
        if (maxByDensity == 0) {
            const auto rows = flowSpeeds(c.DN);
            const auto at = std::find_if(rows.begin(), rows.end(),
                                         [&](const auto* r) { return r->Medium == Input.Medium; });
            if (at != rows.end())
                maxByDensity = (*at)->MaxFlowSpeed;
        }
        c.MinSpeed = std::max(minByDensity, minByViscosity);
        // A negative or missing maximum speed is stored as 0.
        c.MaxSpeed = maxByDensity > 0 ? maxByDensity : 0;
    }
}

void CFlowMeterVortex::ComputeFlowLimits() {
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float gasDensity = GasDensityOfGas();
    for (SCVortex& c : Candidates) {
        c.MinFlow = flow::VortexFlowFromSpeed(medium, c.MinSpeed, c.InnerDiameter, Input.Density,
                                              gasDensity);
        c.MaxFlow = flow::VortexFlowFromSpeed(medium, c.MaxSpeed, c.InnerDiameter, Input.Density,
                                              gasDensity);
    }
}

void CFlowMeterVortex::ComputePressureLoss() {
    // The losses are taken at the rounded scale maximum; ChooseDN rounds the same input again and
    // gets the same scale.
    RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float gasDensity = GasDensityOfGas();
    ComputeRowPressureLosses(*this, Candidates, [&](const auto& row, const SCVortex& c) {
        return flow::VortexPressureLoss(medium, row.MediumType, ScaleMax, row.B, Input.Density,
                                        gasDensity, c.InnerDiameter);
    });
}

void CFlowMeterVortex::ComputeCavitation() {
    // Cavitation is cleared for gas and steam; ChooseDN tests it only for liquids.
    if (flow::MediumOf(Input.Medium) != flow::FlowMedium::Liquid) {
        for (SCVortex& c : Candidates)
            c.CavitationPressure = 0;
        return;
    }
    // Without cavitation rows, the candidates keep the values they were loaded with.
    if (Rows.SrvCalcCavitation.empty())
        return;
    // The last row serves every candidate whatever its DN; it uses each candidate's pressure loss,
    // so ComputePressureLoss must run first.
    const FlowModels_SrvCalcCavitation& row = Rows.SrvCalcCavitation.back();
    for (SCVortex& c : Candidates)
        c.CavitationPressure =
            flow::CavitationPressure(row.K_dPN, c.PressureLoss, row.K_Po, Input.VapourPressure);
}

void CFlowMeterVortex::ChooseDN() {
    RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    const bool liquid = flow::MediumOf(Input.Medium) == flow::FlowMedium::Liquid;
    // For a liquid the cavitation pressure must stay strictly below the point's minimum pressure.
    if (ChooseSmallestFitting(*this, Candidates, [&](const SCVortex& c) {
            return c.MaxFlow >= ScaleMax && c.MinFlow <= Input.MinFlow &&
                   (Input.MaxPressureLoss <= 0 || c.PressureLoss <= Input.MaxPressureLoss) &&
                   (!liquid || c.CavitationPressure < Input.MinPressure);
        }))
        OwnChosenDN = ChosenDN;
}
