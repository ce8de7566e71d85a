// The variable-area and differential-pressure principles: both choose a DN from the model's
// capacity rows. Liquid capacities are listed in l/h; gas and steam capacities in the
// requirement's units.
#include "flow/FlowHydraulics.h"
#include "flow/FlowPrinciples.h"
#include "platform/core/Numbers.h"

#include <algorithm>

namespace {

constexpr float kLitre = 0.001F;

// An allowed pressure loss not above 0 sets no limit, as the other principles read it.
bool LossAllowed(float maxPressureLoss, float pressureDrop) {
    return maxPressureLoss <= 0 || maxPressureLoss >= pressureDrop;
}

// The candidate DNs in ascending order, for membership tests by binary search.
std::vector<std::int32_t> SortedDNs(std::vector<std::int32_t> dns) {
    std::sort(dns.begin(), dns.end());
    return dns;
}

bool IsCandidate(const std::vector<std::int32_t>& sortedDNs, std::int32_t dn) {
    return std::binary_search(sortedDNs.begin(), sortedDNs.end(), dn);
}

} // namespace

// ---- Variable area ----------------------------------------------------------------------------

bool CFlowMeterRotameter::Check() {
    // A mass point becomes the medium's volume, which the capacity factor turns into the
    // reference medium's: the results are that medium's capacities.
    TakeVolumeFlows();
    ReferenceMediumFlows = true;
    RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    CollectCandidates(Candidates);
    if (!StepLeaves(!Candidates.empty(), "CollectCandidates"))
        return false;
    ComputeEquivalentFlows();
    ChooseDN();
    return StepLeaves(OwnChosenDN > 0, "ChooseDN");
}

float CFlowMeterRotameter::ComputeCapacityFactor(float floatDensity) const {
    return flow::CapacityFactor(flow::MediumOf(Input.Medium), floatDensity, Input.Density,
                                Input.MinProcessTemperature, Input.MaxProcessTemperature,
                                Input.MinPressure, Input.MaxPressure);
}

void CFlowMeterRotameter::ComputeEquivalentFlows() {
    const auto dns = SortedDNs(Candidates);
    for (auto& row : Rows.RotametersCapacities) {
        if (!IsCandidate(dns, row.MeterDN))
            continue;
        row.CorrectionFactor = ComputeCapacityFactor(static_cast<float>(row.FloatDensity));
        row.CorrectedFlow = row.CorrectionFactor * Input.MinFlow;
        row.CorrectedScale = row.CorrectionFactor * ScaleMax;
    }
}

void CFlowMeterRotameter::ChooseDN() {
    auto& rows = Rows.RotametersCapacities;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.MeterDN < b.MeterDN; });
    const auto dns = SortedDNs(Candidates);
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float viscosity = flow::KinematicViscosity(Input.Viscosity, Input.Density);
    const float maxLoss = Input.MaxPressureLoss;
    const auto reaches = [](float a, float b) { return a >= b || FloatEqual(a, b, 0.001F); };
    for (const auto& row : rows) {
        // Rows of DNs the connection excluded were never given equivalent flows.
        if (!IsCandidate(dns, row.MeterDN))
            continue;
        // A factor of 0 is a formula without a value: its equivalent flows of 0 would meet any
        // row of up to 1 l/h within the tolerance.
        if (row.CorrectionFactor <= 0)
            continue;
        bool passes = false;
        if (medium == flow::FlowMedium::Liquid)
            passes = reaches(kLitre * row.MaxLiquidFlow, row.CorrectedScale) &&
                     reaches(row.CorrectedFlow, kLitre * row.MinLiquidFlow) &&
                     row.MinLiquidFlow > 0 && row.MaxLiquidFlow > 0 &&
                     LossAllowed(maxLoss, row.PressureDrop) && viscosity <= row.ViscosityCeiling;
        else if (medium == flow::FlowMedium::Gas || medium == flow::FlowMedium::Steam)
            passes = reaches(row.MaxGasFlow, row.CorrectedScale) &&
                     reaches(row.CorrectedFlow, row.MinGasFlow) && row.MinGasFlow > 0 &&
                     row.MaxGasFlow > 0 && LossAllowed(maxLoss, row.PressureDrop);
        if (!passes)
            continue;
        OwnChosenDN = ChosenDN = row.MeterDN;
        PressureLoss = row.PressureDrop;
        if (medium == flow::FlowMedium::Liquid) {
            OwnEqMaxFlow = DNMaxFlow = kLitre * row.MaxLiquidFlow;
            DNMinFlow = kLitre * row.MinLiquidFlow;
        } else {
            OwnEqMaxFlow = DNMaxFlow = row.MaxGasFlow;
            DNMinFlow = row.MinGasFlow;
        }
        return;
    }
}

// ---- Differential pressure --------------------------------------------------------------------

bool CAltFall::Check() {
    TakeVolumeFlows();
    CollectCandidates(Candidates);
    if (!StepLeaves(!Candidates.empty(), "CollectCandidates"))
        return false;
    CopyCapacities();
    if (!StepLeaves(!Capacities.empty(), "CopyCapacities"))
        return false;
    ComputeEquivalentFlows();
    ChooseDN();
    return StepLeaves(OwnChosenDN > 0, "ChooseDN");
}

void CAltFall::CopyCapacities() {
    const auto dns = SortedDNs(Candidates);
    for (const auto& row : Rows.RotametersCapacities) {
        const auto [first, last] = std::equal_range(dns.begin(), dns.end(), row.MeterDN);
        for (auto it = first; it != last; ++it)
            Capacities.push_back({row.MeterDN, row.MinLiquidFlow, row.MaxLiquidFlow, row.MinGasFlow,
                                  row.MaxGasFlow, row.PressureDrop, row.ViscosityCeiling,
                                  row.FloatDensity, row.CorrectionFactor, 0, 0});
    }
}

void CAltFall::ComputeEquivalentFlows() {
    float scaleMin = 0;
    float scale = 0;
    RoundScale(Input.MaxFlow, scaleMin, scale);
    const bool liquid = flow::MediumOf(Input.Medium) == flow::FlowMedium::Liquid;
    const auto capacity = [liquid](const SCAltFall& r) {
        return liquid ? kLitre * r.MaxLiquidFlow : r.MaxGasFlow;
    };
    std::stable_sort(Capacities.begin(), Capacities.end(),
                     [&](const auto& a, const auto& b) { return capacity(a) < capacity(b); });
    std::vector<float> capacities;
    capacities.reserve(Capacities.size());
    for (const auto& r : Capacities)
        capacities.push_back(capacity(r));
    // Gas and steam capacities are tested like a liquid's: the smallest that covers the scale.
    const float eqMax = flow::FirstValueReaching(capacities, scale);
    // The minimum flow is compared in the capacity rows' units, as it stands.
    const float eqMin = Input.MinFlow;
    for (auto& r : Capacities) {
        r.EqMinFlow = eqMin;
        r.EqMaxFlow = eqMax;
    }
}

void CAltFall::ChooseDN() {
    // One stable sort by capacity, ties by DN: the order of the two successive sorts.
    std::stable_sort(Capacities.begin(), Capacities.end(), [](const auto& a, const auto& b) {
        if (a.MaxLiquidFlow != b.MaxLiquidFlow)
            return a.MaxLiquidFlow < b.MaxLiquidFlow;
        return a.MeterDN < b.MeterDN;
    });
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    const float viscosity = flow::KinematicViscosity(Input.Viscosity, Input.Density);
    const float maxLoss = Input.MaxPressureLoss;
    for (const auto& r : Capacities) {
        bool passes = false;
        if (medium == flow::FlowMedium::Liquid)
            passes = !FloatEqual(r.EqMaxFlow, 0, 0.1F) && kLitre * r.MaxLiquidFlow >= r.EqMaxFlow &&
                     kLitre * r.MinLiquidFlow <= r.EqMinFlow &&
                     LossAllowed(maxLoss, r.PressureDrop) && viscosity <= r.ViscosityCeiling;
        else if (medium == flow::FlowMedium::Gas || medium == flow::FlowMedium::Steam)
            // No capacity covering the scale leaves the equivalent maximum 0: nothing passes.
            passes = r.EqMaxFlow > 0 && r.EqMaxFlow <= r.MaxGasFlow &&
                     r.EqMinFlow >= r.MinGasFlow && LossAllowed(maxLoss, r.PressureDrop);
        if (!passes)
            continue;
        OwnChosenDN = ChosenDN = r.MeterDN;
        if (medium == flow::FlowMedium::Liquid) {
            EqMinFlow = kLitre * r.MinLiquidFlow;
            EqMaxFlow = kLitre * r.MaxLiquidFlow;
            DNMinFlow = r.MinLiquidFlow;
            DNMaxFlow = r.MaxLiquidFlow;
            DNFlowsPerVolumeUnit = 1 / kLitre;
        } else {
            EqMinFlow = DNMinFlow = r.MinGasFlow;
            EqMaxFlow = DNMaxFlow = r.MaxGasFlow;
        }
        return;
    }
}
