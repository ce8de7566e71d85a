// The Coriolis principle. Flow-range rows carry their own units; a candidate's flows are also
// held in the requirement's units, which the load, the pressure loss and the choice compare.
#include "flow/FlowHydraulics.h"
#include "flow/FlowPrinciples.h"
#include "platform/NumberRules.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace {

// The first row of each DN among those that pass, in ascending DN, for lookups by binary search
// in place of a walk of the rows per candidate.
template <class Row, class Pred>
std::vector<const Row*> FirstRowPerDN(const std::vector<Row>& rows, Pred pred) {
    std::vector<const Row*> firsts;
    for (const Row& row : rows)
        if (pred(row))
            firsts.push_back(&row);
    std::stable_sort(firsts.begin(), firsts.end(),
                     [](const Row* a, const Row* b) { return a->MeterDN < b->MeterDN; });
    firsts.erase(std::unique(firsts.begin(), firsts.end(),
                             [](const Row* a, const Row* b) { return a->MeterDN == b->MeterDN; }),
                 firsts.end());
    return firsts;
}

template <class Row>
const Row* FindDN(const std::vector<const Row*>& firsts, std::int32_t dn) {
    const auto it = std::lower_bound(firsts.begin(), firsts.end(), dn,
                                     [](const Row* r, std::int32_t d) { return r->MeterDN < d; });
    return it != firsts.end() && (*it)->MeterDN == dn ? *it : nullptr;
}

} // namespace

bool CCoriolis::Check() {
    if (!CheckDensityLimits()) {
        FailedCheck = QStringLiteral("CheckDensityLimits");
        return false;
    }
    CollectCandidates(Candidates);
    if (Candidates.empty()) {
        FailedCheck = QStringLiteral("CollectCandidates");
        return false;
    }
    ApplyFlowRanges();
    ComputePressureLoss();
    ChooseDN();
    if (OwnChosenDN > 0)
        return true;
    FailedCheck = QStringLiteral("ChooseDN");
    return false;
}

bool CCoriolis::CheckDensityLimits() const {
    if (flow::MediumOf(Input.Medium) != flow::FlowMedium::Liquid)
        return true;
    return TechData.MinDensity <= Input.Density && Input.Density <= TechData.MaxDensity;
}

void CCoriolis::ApplyFlowRanges() {
    const auto ranges = FirstRowPerDN(Rows.FlowRanges, [](const auto&) { return true; });
    const auto convert = [this](const SCCoriolis& c, float value) {
        return c.Units == Input.FlowUnits
                   ? value
                   : flow::ConvertFlowUnits(Input.FlowUnits, c.Units, value, Input.Density);
    };
    for (auto& c : Candidates) {
        if (const auto* row = FindDN(ranges, c.DN)) {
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
        if (row.VUnits == QStringLiteral("сСт"))
            row.Viscosity *= density * 0.001F; // cSt to cP
        viscosities.push_back(row.Viscosity);
    }
    const float tabulated = flow::FirstValueReaching(viscosities, Input.Viscosity);
    const auto coefficients = FirstRowPerDN(rows, [&](const auto& row) {
        return row.Medium == Input.Medium && IsClose(row.Viscosity, tabulated, 0.01F);
    });
    float scaleMin = 0;
    float scale = 0;
    RoundScale(Input.MaxFlow, scaleMin, scale);
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    for (auto& c : Candidates) {
        const auto load = flow::CoriolisLoad(medium, scale, density, c.ConvertedMaxFlow);
        const auto* row = FindDN(coefficients, c.DN);
        if (!load || !row)
            continue;
        if (const auto loss =
                flow::CoriolisPressureLoss(row->Exponent, *load, row->A, row->B, row->C, row->D,
                                           row->E))
            c.PressureLoss = *loss;
    }
}

void CCoriolis::ChooseDN() {
    RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    const float scale = ScaleMax;
    const float minFlow = Input.MinFlow;
    const float maxLoss = Input.MaxPressureLoss;
    const std::int32_t whole = TruncToInt32(scale).value_or(0);
    switch (flow::MediumOf(Input.Medium)) {
    case flow::FlowMedium::Gas: {
        const float minGas = minFlow * Input.Density / 1.2F;
        const float scaleGas = scale * Input.Density / 1.2F;
        // Every fitting candidate overrides the one before: the last one stays.
        for (const auto& c : Candidates) {
            if (c.ConvertedMaxFlow >= scaleGas && c.ConvertedMinFlow <= minGas &&
                (maxLoss <= 0 ||
                 (!FloatEqual(c.PressureLoss, 0, 0.0001F) && c.PressureLoss <= maxLoss))) {
                OwnChosenDN = ChosenDN = c.DN;
                ScaleWhole = whole;
                PressureLoss = c.PressureLoss;
            }
        }
        break;
    }
    case flow::FlowMedium::Liquid:
        for (const auto& c : Candidates) {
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
    default: // steam and any other medium
        break;
    }
}
