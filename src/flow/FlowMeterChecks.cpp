/*
 * Decides whether one catalogue meter model meets the input requirements. Check runs one of two
 * fixed step chains, picked by TechData.SensorOnly, then passes the work to a principle object
 * found by TechData.Method and takes its results back, and last tests connection and viscosity for
 * the DN that object chose. Steps read Input and the rows held in Rows, and several write derived
 * limits or complete Input fields (cable length, thread) that later steps read, so chain order
 * matters. FailedCheck names the step that failed.
 */
#include "catalogue/FlowCatalogue.h"
#include "flow/FlowMeter.h"
#include "flow/FlowPrinciples.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kDiscrete = QStringLiteral("дискретный");
const QString kLocal = QStringLiteral("местный");
const QString kYes = QStringLiteral("да");
const QString kNo = QStringLiteral("нет");
const QString kNone = QStringLiteral("без взрывозащиты");
const QString kOrdinary = QStringLiteral("обычное");
const QString kExi = QStringLiteral("Exi");
const QString kExdi = QStringLiteral("Ex di");
const QString kExd = QStringLiteral("Exd");

struct Step {
    const char* Name;
    bool (*Run)(CFlowMeter&);
};

template <std::size_t N> bool RunChain(CFlowMeter& meter, const std::array<Step, N>& chain) {
    for (const Step& step : chain) {
        if (!step.Run(meter)) {
            // Steps after the first failing one never run; the failure name is the macro's
            // stringified call cut at the first '(', so "CheckMeterType(m.Rows.Types)" becomes
            // "CheckMeterType".
            meter.FailedCheck = QString::fromLatin1(step.Name).section(QLatin1Char('('), 0, 0);
            return false;
        }
    }
    return true;
}

// A captureless lambda converts to the plain function pointer Step needs; the m inside the call
// text is that lambda's parameter.
#define FLOW_STEP(call) Step{#call, [](CFlowMeter& m) { return m.call; }}

// CheckConnection sits last, so pressure and connection are tested only after the medium, Ex and
// temperature steps have passed.
const std::array<Step, 16> kMeterChain = {{
    FLOW_STEP(CheckProducer()),
    FLOW_STEP(CheckFlowKind()),
    FLOW_STEP(CheckControlType()),
    FLOW_STEP(CheckMedium()),
    FLOW_STEP(CheckMediumProperties()),
    FLOW_STEP(CheckMeterType(m.Rows.Types)),
    FLOW_STEP(CheckOutputSignal()),
    FLOW_STEP(CheckDiscreteSettings()),
    FLOW_STEP(CheckPowerSource()),
    FLOW_STEP(CheckExplosionProtection()),
    FLOW_STEP(CheckIndicator()),
    FLOW_STEP(CheckAccuracy()),
    FLOW_STEP(CheckCableLength()),
    FLOW_STEP(CheckAmbientTemperature()),
    FLOW_STEP(CheckProcessTemperature()),
    FLOW_STEP(CheckConnection()),
}};

// Sensor-only models skip control type, output signal, discrete settings, power, indicator and
// cable steps, and must instead find a transducer that passes its own checks.
const std::array<Step, 11> kSensorChain = {{
    FLOW_STEP(CheckProducer()),
    FLOW_STEP(CheckFlowKind()),
    FLOW_STEP(CheckMeterType(m.Rows.Types)),
    FLOW_STEP(CheckMedium()),
    FLOW_STEP(CheckMediumProperties()),
    FLOW_STEP(CheckExplosionProtection()),
    FLOW_STEP(CheckAccuracy()),
    FLOW_STEP(CheckAmbientTemperature()),
    FLOW_STEP(CheckProcessTemperature()),
    FLOW_STEP(CheckConnection()),
    FLOW_STEP(FindTransducer()),
}};

#undef FLOW_STEP

// A requirement of either intrinsic-safety text accepts a row of either.
bool IsIntrinsic(const QString& text) {
    return text == kExi || text == kExdi;
}

// Whether a thread row (of the DN, when one is given) fits the required thread: a requirement
// naming the kind ("наружная", "внутренняя") equals the row; one naming none equals the row's
// text before its kind word, blank included, and is completed to the row's whole text.
bool FirstThreadFits(const std::vector<FlowModels_Threads>& rows, std::optional<std::int32_t> dn,
                     QString& required) {
    const QString outer = QStringLiteral("наружная");
    const QString inner = QStringLiteral("внутренняя");
    const bool namesKind = TextContains(required, outer) || TextContains(required, inner);
    for (const auto& row : rows) {
        if (dn && row.MeterDN != *dn)
            continue;
        if (namesKind) {
            if (row.Thread == required)
                return true;
            continue;
        }
        // With no kind named, the row's kind word and what follows it are dropped before
        // comparing; a row with neither kind word is compared whole.
        const QString base = TextContains(row.Thread, outer)   ? TextBefore(row.Thread, outer)
                             : TextContains(row.Thread, inner) ? TextBefore(row.Thread, inner)
                                                               : row.Thread;
        if (base == required) {
            // The requirement is Input.Thread at both call sites, so writing the full row text
            // back lets later exact comparisons, such as collecting thread DNs, match this row.
            required = row.Thread;
            return true;
        }
    }
    return false;
}

} // namespace

// The row must offer at least the requested number of setpoints, and each of the first one or two
// contacts must be supported: "НР" needs the NO flag, "НЗ" the NC flag. Any other count fails; two
// setpoints "НР", "НЗ" against a row with NC2 false fail.
bool DiscreteRowFits(std::int32_t numOfSettings, bool no1, bool nc1, bool no2, bool nc2,
                     const FlowInputData& input) {
    const auto fits = [](const QString& contact, bool no, bool nc) {
        return (contact == QStringLiteral("НР") && no) || (contact == QStringLiteral("НЗ") && nc);
    };
    if (numOfSettings < input.SetpointCount)
        return false;
    if (input.SetpointCount == 1)
        return fits(input.Contact1, no1, nc1);
    if (input.SetpointCount == 2)
        return fits(input.Contact1, no1, nc1) && fits(input.Contact2, no2, nc2);
    return false;
}

bool CFlowMeter::Check() {
    FailedCheck.clear();
    const bool chain =
        TechData.SensorOnly ? CheckSensorRequirements() : CheckMeterRequirements();
    if (!chain)
        return false;
    if (!CheckByMethod())
        return false;
    // Both run even when the first fails, since both need the ChosenDN that the principle's
    // results set; when both fail, the connection check is the one named.
    const bool connection = CheckConnectionType();
    const bool viscosity = CheckViscosityLimit();
    if (!connection)
        FailedCheck = QStringLiteral("CheckConnectionType");
    else if (!viscosity)
        FailedCheck = QStringLiteral("CheckViscosityLimit");
    return connection && viscosity;
}

bool CFlowMeter::CheckMeterRequirements() {
    return RunChain(*this, kMeterChain);
}

bool CFlowMeter::CheckSensorRequirements() {
    return RunChain(*this, kSensorChain);
}

bool CFlowMeter::CheckByMethod() {
    FailedCheck = QStringLiteral("CheckByMethod");
    const FlowPrinciple* principle = FindPrinciple(TechData.Method);
    if (!principle)
        return false;
    // The principle works on the rows this meter already holds instead of reading them again.
    std::unique_ptr<CFlowMeter> object = principle->Create(catalogue_);
    object->TechData = TechData;
    object->Rows = Rows;
    object->BaseAccuracy = BaseAccuracy;
    object->SetInputData(Input);
    if (!object->Check()) {
        if (!object->FailedCheck.isEmpty())
            FailedCheck += QStringLiteral(": ") + object->FailedCheck;
        return false;
    }
    FailedCheck.clear();
    principle->TakeResults(*object, *this);
    // The principle's flows are in the volume units it computed in; the meter keeps the units of
    // its requirement, so that "Шкала" and "Расход max/min (эквив)" compare one unit. Flows of a
    // reference medium are that medium's whatever the point's units.
    if (object->VolumeFlowsTaken)
        RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
    // Multiplying by the density returns per-volume flows to mass units: density 800 and EqMaxFlow
    // 2 give 1600. The DN flows are also divided by the object's DNFlowsPerVolumeUnit.
    if (object->VolumeFlowsTaken && !object->ReferenceMediumFlows) {
        const float perVolume = Input.Density;
        EqMinFlow *= perVolume;
        EqMaxFlow *= perVolume;
        DNMinFlow *= perVolume / object->DNFlowsPerVolumeUnit;
        DNMaxFlow *= perVolume / object->DNFlowsPerVolumeUnit;
    }
    return true;
}

bool CFlowMeter::CheckMeterType(const std::vector<FlowModels_Types>& rows) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const FlowModels_Types& r) { return r.Type == Input.MeterType; });
}

bool CFlowMeter::CheckOutputSignal() const {
    return Input.ControlType == kLocal ||
           std::any_of(Rows.OutputSignals.begin(), Rows.OutputSignals.end(),
                       [&](const auto& r) { return r.OutputSignal == Input.OutputSignal; });
}

bool CFlowMeter::CheckDiscreteSettings() const {
    if (Input.ControlType != kDiscrete)
        return true;
    return std::any_of(Rows.DiscreteSettings.begin(), Rows.DiscreteSettings.end(),
                       [&](const auto& r) {
                           return DiscreteRowFits(r.NumOfSettings, r.NO1, r.NC1, r.NO2, r.NC2,
                                                  Input);
                       });
}

bool CFlowMeter::CheckPowerSource() const {
    return std::any_of(Rows.PowerSources.begin(), Rows.PowerSources.end(),
                       [&](const auto& r) { return r.PowerSource == Input.PowerSource; });
}

bool CFlowMeter::CheckElectroconductivity() const {
    return std::any_of(
        Rows.Electroconductivities.begin(), Rows.Electroconductivities.end(),
        [&](const auto& r) { return r.MinElectroconductivity <= Input.Conductivity; });
}

bool CFlowMeter::CheckExplosionProtection() {
    auto& rows = Rows.ImplosionProtection;
    // The held rows are reordered in place by temperature class, equal classes keeping their
    // order, so the first accepted row has the lowest class; later calls see this order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.TemperatureClass < b.TemperatureClass;
    });
    const QString& required = Input.ExProtection;
    for (const auto& row : rows) {
        if (row.OutputSignal != Input.OutputSignal && !TechData.SensorOnly)
            continue;
        bool accepted = false;
        // With no protection required only an "обычное" row is accepted, the designation is the
        // requirement text itself, and blend category and temperature class are neither checked
        // nor stored.
        if (required == kNone) {
            if (row.ImplosionProtection != kOrdinary)
                continue;
            ExDesignation = required;
            accepted = true;
        } else if ((IsIntrinsic(required) && IsIntrinsic(row.ImplosionProtection)) ||
                   (required == kExd && row.ImplosionProtection == kExd)) {
            // Protected rows must also pass the blend-category and temperature-class checks before
            // their values are stored.
            if (!CheckBlendCategory(row.BlendCategory) ||
                !CheckTemperatureClass(row.TemperatureClass))
                continue;
            ExDesignation = row.ImplosionProtection;
            ExBlendCategory = row.BlendCategory;
            ExTemperatureClass = row.TemperatureClass;
            accepted = true;
        }
        if (accepted) {
            ExAmbientMin = row.MinAmbientTemperature;
            ExAmbientMax = row.MaxAmbientTemperature;
            ExProcessMin = row.MinProcessTemperature;
            ExProcessMax = row.MaxProcessTemperature;
            return true;
        }
    }
    return false;
}

bool CFlowMeter::CheckIndicator() {
    if (Input.LocalIndication == kNo || TechData.SensorOnly)
        return true;
    for (const auto& row : Rows.Indicators) {
        if (row.Indicator) {
            IndicatorAmbientMin = row.MinAmbientTemperature;
            IndicatorAmbientMax = row.MaxAmbientTemperature;
            return true;
        }
    }
    return false;
}

bool CFlowMeter::CheckAccuracy() const {
    float base = 0;
    if (Input.Medium == QStringLiteral("жидкость"))
        base = TechData.BaseAccuracyLiquid;
    else if (Input.Medium == QStringLiteral("газ"))
        base = TechData.BaseAccuracyGas;
    else if (Input.Medium == QStringLiteral("пар"))
        base = TechData.BaseAccuracyVapour;
    else
        return false;
    // Passes when the required figure is at or above the model's base figure for the medium: base
    // 0.5 accepts 1.0 and rejects 0.25.
    return Input.Accuracy >= base; // false for NaN
}

bool CFlowMeter::CheckCableLength() {
    const auto& rows = Rows.SignalCables;
    // A model with no cable rows passes and keeps the required length.
    if (rows.empty())
        return true;
    const std::int32_t required = Input.CableLength;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Takes the first row where the requirement is crossed; with rows 10, 25, 50 and a
        // requirement of 20 this is 25, which replaces the requirement. A requirement above every
        // row fails.
        if (rows[i].CableLength >= required && (i == 0 || rows[i - 1].CableLength < required)) {
            Input.CableLength = rows[i].CableLength;
            return true;
        }
    }
    return false;
}

bool CFlowMeter::CheckAmbientTemperature() {
    const auto& relations = Rows.ProcessTAmbTRelations;
    if (!relations.empty()) {
        const bool allIndicate = std::all_of(relations.begin(), relations.end(),
                                             [](const auto& r) { return r.Indicator; });
        const bool yes = Input.LocalIndication == kYes;
        const bool no = Input.LocalIndication == kNo;
        const std::int32_t t = Input.MaxProcessTemperature;
        const float tf = static_cast<float>(t);
        for (const auto& r : relations) {
            // A row applies when its indicator flag matches the request, when no indication is
            // asked and only indicator rows exist, or for any sensor.
            const bool applies = (yes && r.Indicator) || (no && !r.Indicator) ||
                                 (no && allIndicate) || TechData.SensorOnly;
            // Only rows whose process range holds the maximum process temperature count; the last
            // such row wins.
            if (!applies || t < r.MinProcessT || t > r.MaxProcessT)
                continue;
            // Each bound is floor((t + C) * B + A): t = 100, C = 0, B = -0.5, A = 80 give 30. A
            // bound whose conversion yields no value becomes 0, which the narrowing below skips.
            const auto lower = TruncToInt32(std::floor((tf + r.LowerLineC) * r.LowerLineB +
                                                       r.LowerLineA));
            const auto upper = TruncToInt32(std::floor((tf + r.UpperLineC) * r.UpperLineB +
                                                       r.UpperLineA));
            ProcessAmbientMin = lower.value_or(0);
            ProcessAmbientMax = upper.value_or(0);
        }
    }
    // Rerun so the Ex and indicator ranges come from the current rows and requirement.
    if (!CheckExplosionProtection() || !CheckIndicator())
        return false;
    // The allowed range starts as the Ex range and is narrowed by the indicator and process
    // ranges, skipping bounds of 0: Ex -40..60, indicator -20..0, process 0..50 give -20..50.
    std::int32_t low = ExAmbientMin;
    std::int32_t high = ExAmbientMax;
    for (const auto& [min, max] : {std::pair{IndicatorAmbientMin, IndicatorAmbientMax},
                                   std::pair{ProcessAmbientMin, ProcessAmbientMax}}) {
        if (min != 0 && min > low)
            low = min;
        if (max != 0 && max < high)
            high = max;
    }
    return low <= Input.MinAmbientTemperature && high >= Input.MaxAmbientTemperature;
}

bool CFlowMeter::CheckProcessTemperature() {
    return CheckExplosionProtection() && Input.MinProcessTemperature >= ExProcessMin &&
           Input.MaxProcessTemperature <= ExProcessMax;
}

bool CFlowMeter::CheckConnection() {
    if (!CheckProcessPressure())
        return false;
    const QString& type = Input.ConnectionType;
    // Flange fit needs the chosen DN, so it is tested in CheckConnectionType.
    if (type == QStringLiteral("фланцевое") || type == QStringLiteral("бесфланцевое"))
        return true;
    if (type == QStringLiteral("резьбовое"))
        return TechData.Thread && CheckRequiredThread(Rows.Threads);
    if (type == QStringLiteral("врезное"))
        return TechData.CutIn && CheckPipeDN();
    if (type == QStringLiteral("накладное"))
        return TechData.Overlay;
    if (type == QStringLiteral("приварное"))
        return TechData.Welded;
    return false;
}

bool CFlowMeter::CheckProcessPressure() const {
    const std::int32_t t = Input.MaxProcessTemperature;
    float limit = 0;
    // Uses the last relation whose range holds the maximum process temperature, as (t + C) * B +
    // A: t = 150, C = -20, B = 0.1, A = 10 give 23.
    for (const auto& r : Rows.ProcessTPRelations)
        if (r.Tmin <= t && t <= r.Tmax)
            limit = (static_cast<float>(t) + r.C) * r.B + r.A;
    const float minimum = TechData.MinProcessPressure;
    bool holds = false;
    // A positive relation limit wins; otherwise nominal-pressure models compare 100 times the
    // computed nominal pressure with the model maximum, and the rest compare the required maximum
    // pressure.
    if (limit > 0)
        holds = Input.MinPressure >= minimum && Input.MaxPressure <= limit;
    else if (TechData.IsNomPr)
        holds = Input.MinPressure >= minimum &&
                100 * ComputeNominalPressure() <= TechData.MaxProcessPressure;
    else
        holds = Input.MinPressure >= minimum && Input.MaxPressure <= TechData.MaxProcessPressure;
    // A model maximum equal to 0 by FloatEqual with tolerance 0.1 passes whatever the pressures.
    return holds || FloatEqual(TechData.MaxProcessPressure, 0, 0.1F);
}

bool CFlowMeter::CheckRequiredThread(const std::vector<FlowModels_Threads>& rows) {
    return FirstThreadFits(rows, std::nullopt, Input.Thread);
}

bool CFlowMeter::CheckThread(const std::vector<FlowModels_Threads>& rows, std::int32_t dn) {
    return FirstThreadFits(rows, dn, Input.Thread);
}

bool CFlowMeter::CheckPipeDN() const {
    // With no DN rows both bounds stay 0, so only a pipe DN of 0 passes.
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (!Rows.DNList.empty()) {
        const auto [min, max] = std::minmax_element(
            Rows.DNList.begin(), Rows.DNList.end(),
            [](const auto& a, const auto& b) { return a.MeterDN < b.MeterDN; });
        low = min->MeterDN;
        high = max->MeterDN;
    }
    const auto dn = TruncToInt32(Input.PipeDN);
    return dn && *dn >= low && *dn <= high;
}

bool CFlowMeter::FindTransducer() {
    bool found = false;
    // Tries transducer rows in order and stops at the first that passes; an empty list fails.
    for (std::size_t i = 0; i < Rows.FlowTransducers.size() && !found; ++i) {
        if (!Transducer)
            Transducer = std::make_unique<CFlowTransducer>(catalogue_);
        Transducer->SetInputData(Input);
        const QString& name = Rows.FlowTransducers[i].FlowTransducer;
        if (Catalogue().IsBuffered())
            Transducer->LoadBufferedTechData(name, 1);
        else
            Transducer->LoadTechData(name);
        Transducer->SetMeterAccuracy(BaseAccuracy);
        if (Transducer->Check()) {
            found = true;
            TransducerName = name;
            TransducerProducer = Transducer->GetProducer();
        } else {
            Transducer.reset();
        }
    }
    return found;
}
