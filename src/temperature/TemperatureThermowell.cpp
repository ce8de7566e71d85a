/*
 * Tests one thermowell model loaded from the catalogue against the requirement copy in Input, then
 * composes its ordering code and specification description. Check runs aggressiveness, connection,
 * mounting length and process temperature in order and stops at the first failure. The connection
 * checks may rewrite Input's ConnectionKind and Thread, and through MatchSensorThread they may set
 * the owning sensor's thread. When flexible search is on in the settings, a failing connection
 * kind is retried as kind 1 and then kind 4. The texts come from the accessory helpers keyed by
 * the model's ordering code key, and CheckCodeCriterion judges each rule row's criteria.
 */
#include "temperature/TemperatureThermowell.h"
#include "catalogue/TemperatureCatalogue.h"
#include "composition/TemperatureSettings.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"
#include "temperature/AccessoryTexts.h"
#include "temperature/SensorCriteria.h"
#include "temperature/TemperatureSensor.h"

#include <algorithm>

// Owner may be null. The thread checks that consult the sensor then fail.
CTemperatureThermowell::CTemperatureThermowell(CTemperatureBase& catalogue,
                                               const ITemperatureSettings& settings,
                                               CTemperatureSensor* owner)
    : Catalogue(catalogue), Settings(settings), Owner(owner) {}

// The three loaders fill Data from the catalogue, from its buffered models, or from a given
// DravBuffer.
void CTemperatureThermowell::LoadTechData(const QString& name) {
    Catalogue.LoadThermowellModel(name, Data);
}

void CTemperatureThermowell::LoadBufferedTechData(const QString& name) {
    Catalogue.GetBufferedThermowellModel(name, Data);
}

void CTemperatureThermowell::LoadTechDataFromDataBuffer(const QString& name,
                                                        const DravBuffer& buffer) {
    Catalogue.CopyThermowellModelFromBuffer(name, Data, buffer);
}

// Codes and templates come from the thermowell tables under the key.
void CTemperatureThermowell::LoadOrderingCodes(const QString& key) {
    Catalogue.LoadOrderingCodes(key, CTemperatureBase::ThermowellOrderingCodes, OrderingCodes);
}

void CTemperatureThermowell::LoadSpecTemplates(const QString& key) {
    Catalogue.LoadSpecTemplates(key, CTemperatureBase::ThermowellSpecTemplates, SpecTemplates);
}

bool CTemperatureThermowell::FlexibleSearch() const {
    return Settings.GetTFlexibleSearch();
}

// The requirement is derived from the model's own aggressiveness flags, not from the requested
// aggressiveness.
float CTemperatureThermowell::RequiredPN() const {
    bool neutral = Data.TechData.NonAggressive;
    bool weak = Data.TechData.WeakAggressive;
    bool aggressive = Data.TechData.Aggressive;
    return GetRequiredPN(neutral, weak, aggressive);
}

bool CTemperatureThermowell::Check() {
    // The checks short-circuit, so a failing connection check leaves Input with the last
    // connection kind it tried.
    return CheckAggressiveness() && CheckConnection() && CheckMountLength() &&
           CheckProcessTemperature();
}

bool CTemperatureThermowell::CheckAggressiveness() const {
    const QString& a = Input->Aggressiveness;
    const auto& t = Data.TechData;
    // Only these three exact texts match. Any other aggressiveness text fails.
    return (a == QStringLiteral("нейтральная") && t.NonAggressive) ||
           (a == QStringLiteral("слабоагрессивная") && t.WeakAggressive) ||
           (a == QStringLiteral("агрессивная") && t.Aggressive);
}

bool CTemperatureThermowell::ConnectionBranch() {
    const auto& t = Data.TechData;
    // Kind 0 is judged by flanges, kind 1 by thread and kind 4 by welding. Any other kind fails.
    // Because || short-circuits, MatchSensorThread, which changes the sensor's thread, runs only
    // when the sensor's current thread is not accepted.
    switch (Input->ConnectionKind) {
    case 0:
        return CheckFlanges() && (AcceptsChosenThread() || MatchSensorThread());
    case 1:
        return t.ThreadConnection && CheckThread() && CheckPN();
    case 4:
        return t.WeldedConnection && CheckPN() && (AcceptsChosenThread() || MatchSensorThread());
    default:
        return false;
    }
}

// With flexible search on, a failed kind 0 is retried as 1, then as 4. Input keeps the kind that
// succeeded, or 4 when none did.
bool CTemperatureThermowell::CheckConnection() {
    if (ConnectionBranch())
        return true;
    if (!FlexibleSearch())
        return false;
    Input->ConnectionKind = 1;
    if (ConnectionBranch())
        return true;
    Input->ConnectionKind = 4;
    return ConnectionBranch();
}

bool CTemperatureThermowell::CheckPN() const {
    // A PN that does not convert, or a required PN of zero, fails. A required 63 against a model
    // PN of 40 fails.
    const auto required = TruncToInt32(RequiredPN());
    const auto own = TruncToInt32(Data.TechData.ThermowellPN);
    return required && *required != 0 && own && *required <= *own;
}

// The flange's PN is the requirement's and withstands the required PN: matching the default PN
// alone let a PN 40 flange through a process that needs PN 63.
bool CTemperatureThermowell::CheckFlanges() const {
    // A required PN of zero leaves no flange acceptable.
    const auto required = TruncToInt32(RequiredPN());
    if (!required || *required == 0)
        return false;
    const auto pn = TruncToInt32(Input->PN);
    const TemperatureInputData& in = *Input;
    // A row fits when its surface form is the GOST or DIN one requested, its PN equals the
    // requested PN and is at least the required PN, and its DN matches. For example, a required 63
    // with a requested and row PN of 40 fails.
    return std::any_of(Data.Flanges.begin(), Data.Flanges.end(), [&](const auto& row) {
        const auto rowPN = TruncToInt32(row.PN);
        return (row.SurfaceType == in.GostSurfaceForm || row.SurfaceType == in.DinSurfaceForm) &&
               rowPN && rowPN == pn && *rowPN >= *required && TruncToInt32(row.DN) == in.DN;
    });
}

// Accepts when any thread row's sensor thread equals the thread the owner has already chosen.
bool CTemperatureThermowell::AcceptsChosenThread() const {
    if (!Owner)
        return false;
    QString chosen;
    Owner->GetThread(chosen);
    return std::any_of(Data.Threads.begin(), Data.Threads.end(),
                       [&](const auto& row) { return row.SensorThread == chosen; });
}

bool CTemperatureThermowell::MatchSensorThread() {
    if (!Owner)
        return false;
    bool matched = false;
    // Every row with the required connection thread is checked. Each row whose sensor thread the
    // owner offers sets the owner's thread, so the last such row in Data.Threads wins.
    for (const auto& row : Data.Threads) {
        if (row.ConnectionThread != Input->Thread)
            continue;
        const auto& sensorThreads = Owner->GetThreads();
        const bool hit = std::any_of(sensorThreads.begin(), sensorThreads.end(),
                                     [&](const auto& s) { return s.Thread == row.SensorThread; });
        if (hit) {
            matched = true;
            Owner->SetThread(row.SensorThread);
        }
    }
    return matched;
}

void CTemperatureThermowell::AdoptFirstThread() {
    // With flexible search on, the requested thread is replaced by the first row's connection
    // thread before checking.
    if (FlexibleSearch() && !Data.Threads.empty())
        Input->Thread = Data.Threads.front().ConnectionThread;
}

bool CTemperatureThermowell::CheckThread() {
    AdoptFirstThread();
    QString& thread = Input->Thread;
    // A thread that names its kind must match a row exactly. One without a kind matches the first
    // row whose thread, stripped of its kind, equals it, and Input then takes that row's full
    // text.
    if (ThreadHasKind(thread))
        return std::any_of(Data.Threads.begin(), Data.Threads.end(),
                           [&](const auto& row) { return row.ConnectionThread == thread; });
    for (const auto& row : Data.Threads) {
        const QString& full = row.ConnectionThread;
        if (ThreadWithoutKind(full) == thread) {
            thread = full;
            return true;
        }
    }
    return false;
}

bool CTemperatureThermowell::CheckMountLength() const {
    // The requested length must equal one of the listed lengths exactly.
    return std::any_of(Data.Lengths.begin(), Data.Lengths.end(),
                       [&](const auto& row) { return row.MountLength == Input->MountLength; });
}

bool CTemperatureThermowell::CheckProcessTemperature() const {
    const auto min = TruncToInt32(Input->MinTemperature);
    const auto max = TruncToInt32(Input->MaxTemperature);
    // Both bounds must convert after truncation and lie within the model's range, ends included. A
    // request of -40..200 passes for a model rated -50..250.
    return min && max && *min >= Data.TechData.MinProcessTemperature &&
           *max <= Data.TechData.MaxProcessTemperature;
}

bool CTemperatureThermowell::CheckCodeCriterion(const QString& name, QString value) const {
    using composition::BareNumber;
    const TemperatureInputData& in = *Input;
    const QString& model = Data.TechData.ThermowellModel;
    // Always-holding names and options are tested before the named criteria. An unknown name
    // fails.
    if (composition::IsAlwaysHolding(name))
        return true;
    if (composition::IsOptionName(name))
        return composition::OptionHolds(name, value, AdoptedCodes);
    if (name == QStringLiteral("Монтажная длина"))
        return composition::WholeNumberCriterionHolds(in.MountLength, std::move(value),
                                                      BareNumber::EqualsField);
    if (name == QStringLiteral("Температура процессса max"))
        return composition::WholeNumberCriterionHolds(in.MaxTemperature, std::move(value),
                                                      BareNumber::Refused);
    if (name == QStringLiteral("Агрессивность"))
        return AggressivenessHolds(in.Aggressiveness, value);
    if (name == QStringLiteral("Модель"))
        return model == value;
    if (name == QStringLiteral("Кроме модели"))
        return model != value;
    if (name == QStringLiteral("Резьба штуцера"))
        return in.Thread == value;
    // The PN is compared as floats at single precision, after converting the rule's text.
    if (name == QStringLiteral("Условное давление"))
        return EqualsAtSinglePrecision(StrToFloat(value), in.PN);
    return false;
}

bool CTemperatureThermowell::GetOrderingCode(QString& code, QString& comment) {
    // Codes are looked up under the model's ordering code key.
    return accessory::GetOrderingCode(*this, Data.TechData.ThermowellModelOrderingCodeKey, code,
                                      comment);
}

bool CTemperatureThermowell::GetSpecDescription(QString& text) {
    return accessory::GetSpecDescription(
        *this, Data.TechData.ThermowellModelOrderingCodeKey,
        [&](const QString& t) {
            // Only the first "<L>" is replaced by the requested mounting length. A template "L=<L>
            // мм" with length 160 becomes "L=160 мм".
            return composition::ReplaceFirst(t, QStringLiteral("<L>"),
                                             QString::number(Input->MountLength));
        },
        text);
}
