/*
 * Works out meter size and connection details once a principle runs: candidate DN lists from
 * aggressivity and connection rows, flange, thread and viscosity checks for the chosen DN, and the
 * unit and gas-density conversions principle calculations use. Several methods write into Input,
 * raising the nominal pressure or replacing flange DN, sealing surface, flows and flow units, so
 * later checks see the adjusted requirement. StepLeaves names a filtering step that left nothing.
 */
#include "flow/FlowHydraulics.h"
#include "flow/FlowMeter.h"
#include "platform/core/NumberRules.h"

#include <algorithm>

namespace {

const QString kFlanged = QStringLiteral("фланцевое");
const QString kFlangeless = QStringLiteral("бесфланцевое");
const QString kThreaded = QStringLiteral("резьбовое");
const QString kMass = QStringLiteral("кг/ч");

} // namespace

float CFlowMeter::RaiseToComputedPN() {
    const float pn = ComputeNominalPressure();
    const auto computed = TruncToInt32(pn);
    const auto required = TruncToInt32(Input.PN);
    if (computed && required && *computed > *required)
        Input.PN = pn;
    return pn;
}

// Appends the DN of each row flagged for the required class; an unknown class adds none, and DNs
// repeat when rows share one.
void CFlowMeter::CollectAggressivityDNs(std::vector<std::int32_t>& dns) const {
    const QString& a = Input.Aggressivity;
    const bool neutral = a == QStringLiteral("нейтральная");
    const bool weak = a == QStringLiteral("слабоагрессивная");
    const bool aggressive = a == QStringLiteral("агрессивная");
    for (const auto& row : Rows.Aggressivities)
        if ((neutral && row.NonAggressive) || (weak && row.WeakAggressive) ||
            (aggressive && row.Aggressive))
            dns.push_back(row.MeterDN);
}

void CFlowMeter::CollectFlangeDNs(std::vector<std::int32_t>& dns) {
    // Rows are matched against the possibly raised PN cut to an integer.
    RaiseToComputedPN();
    const auto pn = TruncToInt32(Input.PN);
    if (!pn)
        return;
    for (const auto& row : Rows.Flanges)
        if (row.SurfaceName == Input.SealingSurface && row.PN == *pn)
            dns.push_back(row.MeterDN);
}

void CFlowMeter::CollectThreadDNs(std::vector<std::int32_t>& dns) const {
    for (const auto& row : Rows.Threads)
        if (row.Thread == Input.Thread)
            dns.push_back(row.MeterDN);
}

// Flanged, flangeless and threaded types keep only aggressivity DNs that the connection rows also
// offer, in aggressivity order: [25, 50, 80] against [80, 50] gives [50, 80]. Other listed types
// use aggressivity DNs alone; unlisted types get none.
std::vector<std::int32_t> CFlowMeter::CandidateDNs() {
    const QString& type = Input.ConnectionType;
    std::vector<std::int32_t> dns;
    std::vector<std::int32_t> allowed;
    if (type == kFlanged || type == kFlangeless) {
        CollectAggressivityDNs(dns);
        CollectFlangeDNs(allowed);
    } else if (type == kThreaded) {
        CollectAggressivityDNs(dns);
        CollectThreadDNs(allowed);
    } else {
        if (type == QStringLiteral("накладное") || type == QStringLiteral("приварное") ||
            type == QStringLiteral("панельное") || type == QStringLiteral("врезное"))
            CollectAggressivityDNs(dns);
        return dns;
    }
    std::sort(allowed.begin(), allowed.end());
    std::erase_if(dns, [&](std::int32_t dn) {
        return !std::binary_search(allowed.begin(), allowed.end(), dn);
    });
    return dns;
}

// Runs once ChosenDN is set; pressure is tested again, and rows are matched against that DN.
bool CFlowMeter::CheckConnectionType() {
    if (!CheckProcessPressure())
        return false;
    const QString& type = Input.ConnectionType;
    if (type == kFlanged)
        return CheckFlange(Rows.Flanges, ChosenDN);
    if (type == kThreaded)
        return TechData.Thread && CheckThread(Rows.Threads, ChosenDN);
    if (type == kFlangeless)
        return TechData.Flangeless && CheckFlange(Rows.Flanges, ChosenDN);
    if (type == QStringLiteral("врезное"))
        return TechData.CutIn;
    if (type == QStringLiteral("накладное"))
        return TechData.Overlay;
    if (type == QStringLiteral("приварное"))
        return TechData.Welded;
    return false;
}

bool CFlowMeter::CheckFlange(std::vector<FlowModels_Flanges>& rows, std::int32_t dn) {
    if (RaiseToComputedPN() == 0.0F)
        return false;
    const auto pn = TruncToInt32(Input.PN);
    const bool flanged = Input.ConnectionType == kFlanged;
    const bool flangeless = Input.ConnectionType == kFlangeless;
    // A row fits on sealing surface name, integer PN, and a flangeless flag matching the
    // connection type; without an integer PN nothing fits.
    const auto fits = [&](const FlowModels_Flanges& r) {
        return r.SurfaceName == Input.SealingSurface && pn && r.PN == *pn &&
               (r.Flangeless ? flangeless : flanged);
    };
    const auto first = [&](auto&& also) -> const FlowModels_Flanges* {
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&](const auto& r) { return fits(r) && also(r); });
        return at == rows.end() ? nullptr : &*at;
    };
    const FlowModels_Flanges* row = first([&](const FlowModels_Flanges& r) {
        return r.MeterDN == dn && static_cast<float>(r.DN) == Input.FlangeDN;
    });
    if (!row) {
        // A flange of another meter size whose own DN is the chosen one.
        Input.FlangeDN = static_cast<float>(dn);
        row = first([&](const FlowModels_Flanges& r) { return r.DN == dn; });
    }
    if (!row) {
        // The smallest flange the DN offers.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.DN < b.DN; });
        // The sort reorders Rows.Flanges in place by flange DN, so the first fitting row of the
        // chosen DN is its smallest flange.
        row = first([&](const FlowModels_Flanges& r) { return r.MeterDN == dn; });
        if (row)
            Input.FlangeDN = static_cast<float>(row->DN);
    }
    if (!row)
        return false;
    // Both texts from the row: the criterion "Тип уплотнительной поверхности" tests either.
    Input.TighteningSurface = {row->SurfaceType, row->SurfaceName};
    return true;
}

// An empty table passes; otherwise the kinematic viscosity must not exceed the limit of a row for
// ChosenDN, and a DN with no row fails.
bool CFlowMeter::CheckViscosityLimit() {
    const auto& rows = Rows.KinematicViscosities;
    if (rows.empty())
        return true;
    const float nu = flow::KinematicViscosity(Input.Viscosity, Input.Density);
    return std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
        return r.MeterDN == ChosenDN && nu <= r.MaxKinematicViscosity;
    });
}

float CFlowMeter::ConvertFlowUnits(const QString& target, const QString& source, float value,
                                   float density) const {
    return flow::ConvertFlowUnits(target, source, value, density);
}

float CFlowMeter::ComputeGasDensity(float pressure, float temperature, float humidity,
                                    float compressibility, float standardDensity) const {
    return flow::ComputeGasDensity(pressure, temperature, humidity, compressibility,
                                   standardDensity);
}

float CFlowMeter::ProcessGasDensity() const {
    return ComputeGasDensity(Input.MaxPressure, static_cast<float>(Input.MaxProcessTemperature),
                             Input.Humidity, Input.Compressibility, Input.Density);
}

float CFlowMeter::GasDensityOfGas() const {
    return flow::MediumOf(Input.Medium) == flow::FlowMedium::Gas ? ProcessGasDensity() : 0.0F;
}

bool CFlowMeter::TakeVolumeFlows() {
    const flow::FlowMedium medium = flow::MediumOf(Input.Medium);
    // Only mass flows of a liquid or gas are converted; otherwise nothing changes and false is
    // returned.
    if (Input.FlowUnits != kMass ||
        (medium != flow::FlowMedium::Liquid && medium != flow::FlowMedium::Gas))
        return false;
    const QString volume =
        medium == flow::FlowMedium::Gas ? QStringLiteral("нм3/ч") : QStringLiteral("м3/ч");
    Input.MinFlow = ConvertFlowUnits(volume, kMass, Input.MinFlow, Input.Density);
    Input.MaxFlow = ConvertFlowUnits(volume, kMass, Input.MaxFlow, Input.Density);
    Input.FlowUnits = volume;
    VolumeFlowsTaken = true;
    return true;
}

// "min" rows fill minFlow and "max" rows maxFlow, others are ignored; a later row of a boundary
// overwrites an earlier one.
bool CFlowMeter::ComputeCandidateRangeLimits(RangeForm form, float diameter, float minSpeed,
                                             float maxSpeed, float& minFlow, float& maxFlow) const {
    const bool gas =
        form == RangeForm::Ultrasonic && flow::MediumOf(Input.Medium) == flow::FlowMedium::Gas;
    // Ultrasonic gas limits are scaled by process over required density: limit 100, process
    // density 5, required 1.25 give 400.
    const float gasDensity = gas ? ProcessGasDensity() : 0.0F;
    for (const auto& row : Rows.SrvCalcRangeLimits) {
        const bool lower = row.FlowBoundary == QStringLiteral("min");
        if (!lower && row.FlowBoundary != QStringLiteral("max"))
            continue;
        const float speed = lower ? minSpeed : maxSpeed;
        const std::optional<float> limit =
            form == RangeForm::Ultrasonic
                ? flow::UltrasonicRangeLimit(row.K, row.DNDependence, row.SpeedDependence, diameter,
                                             speed)
                : flow::VortexAcousticRangeLimit(row.K, row.DNDependence, row.SpeedDependence,
                                                 static_cast<int>(diameter), speed);
        // A formula yielding no value fails the whole call, possibly after one output was written.
        if (!limit)
            return false;
        (lower ? minFlow : maxFlow) = gas ? *limit * gasDensity / Input.Density : *limit;
    }
    return true;
}

// Records the step name as the failure when nothing is left, and passes anyLeft through.
bool CFlowMeter::StepLeaves(bool anyLeft, const char* step) {
    if (!anyLeft)
        FailedCheck = QString::fromLatin1(step);
    return anyLeft;
}
