/*
 * Picks a sensor under relaxed matching. CheckFlexible runs a fixed chain of checks against the
 * candidate's Data and the request in Input. Where a check fails, a substitute may rewrite the
 * request from what the candidate offers and let the chain go on. Links run in table order, so
 * whatever a substitute writes into Input is what every later link sees. The flange choice
 * re-sorts Data.Flanges by PN in place, and that order persists for later passes.
 */
#include "temperature/TemperatureSensor.h"

#include "platform/core/NumberRules.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

bool Is(const QString& text, const char16_t* literal) {
    return text == QStringView(literal);
}

// A row within the 200 mm rule, measured from the length the link started with.
bool WithinLengthRule(std::int32_t length, std::int32_t required) {
    // The difference is taken in 64 bits so extreme lengths cannot wrap. For required 100, a 250
    // row passes (150), 320 fails (220) and 90 fails (−10).
    const std::int64_t longer = static_cast<std::int64_t>(length) - required;
    return longer >= 0 && longer <= 200;
}

// The row's flag for the required wiring scheme; false for any other text.
template <class Row> bool HasWiring(const Row& row, const QString& wiring) {
    return (Is(wiring, u"двухпроводная") && row._2_wire_connection) ||
           (Is(wiring, u"трехпроводная") && row._3_wire_connection) ||
           (Is(wiring, u"четырехпроводная") && row._4_wire_connection);
}

// The first text whose flag is set, written into target; false when none is.
bool AdoptFirst(std::initializer_list<std::pair<bool, const char16_t*>> offers, QString& target) {
    // List order is the priority: the first offered pair wins. Target is left unchanged when
    // nothing is offered.
    for (const auto& [offered, text] : offers)
        if (offered) {
            target = QString::fromUtf16(text);
            return true;
        }
    return false;
}

using Link = bool (CTemperatureSensor::*)();

// A strict check and the substitute run when it fails (none: the check alone decides).
struct FlexibleLink {
    // Run first; when it returns true, the link passes without the substitute.
    Link Check;
    // Run only when Check fails; its result becomes the link's result.
    Link Substitute = nullptr;
};

// The NSC comes before the output signal here, and the process connection has a pair of its
// own.
const FlexibleLink kFlexibleChain[] = {
    {&CTemperatureSensor::CheckProducer},
    {&CTemperatureSensor::CheckMediumType},
    {&CTemperatureSensor::CheckControlType},
    {&CTemperatureSensor::CheckNsc, &CTemperatureSensor::AdoptNsc},
    {&CTemperatureSensor::CheckOutputSignal, &CTemperatureSensor::RelaxOutputSignal},
    {&CTemperatureSensor::CheckMountingLength, &CTemperatureSensor::RelaxMountingLength},
    {&CTemperatureSensor::CheckDiscreteSettings},
    {&CTemperatureSensor::CheckZones},
    {&CTemperatureSensor::CheckSensingElements},
    {&CTemperatureSensor::CheckMediumProperties},
    {&CTemperatureSensor::CheckAggressiveness},
    {&CTemperatureSensor::CheckBodyType},
    {&CTemperatureSensor::CheckOutputPart, &CTemperatureSensor::AdoptOutputPart},
    {&CTemperatureSensor::CheckForm, &CTemperatureSensor::AdoptForm},
    {&CTemperatureSensor::CheckPowerSupply, &CTemperatureSensor::RelaxPowerSupply},
    {&CTemperatureSensor::CheckLocalIndication},
    {&CTemperatureSensor::CheckCableLength},
    {static_cast<Link>(&CTemperatureSensor::CheckRangeAndAccuracy)},
    {&CTemperatureSensor::CheckConnectionCircuit, &CTemperatureSensor::RelaxConnectionCircuit},
    {&CTemperatureSensor::CheckExProtection},
    {&CTemperatureSensor::CheckAmbientTemperature},
    {&CTemperatureSensor::CheckProcessConnectionFlexible,
     &CTemperatureSensor::ChooseProcessConnection},
    {&CTemperatureSensor::CheckThermowellSet},
    {&CTemperatureSensor::CheckTransducerFit},
    {&CTemperatureSensor::CheckThermowellFit},
};

} // namespace

// Stops at the first link whose check fails with no substitute, or with a substitute that also
// fails. Later links never run, and Input keeps the substitutions made so far. Returns true only
// when every link passes.
bool CTemperatureSensor::CheckFlexible() {
    for (const FlexibleLink& link : kFlexibleChain)
        if (!(this->*link.Check)() && !(link.Substitute && (this->*link.Substitute)()))
            return false;
    return true;
}

// Replaces the requested NSC with the candidate's own, so this link cannot fail.
bool CTemperatureSensor::AdoptNsc() {
    Input->Nsc = Data.TechData.NSC;
    return true;
}

// Fills the signal field of the requested control type with the first signal the candidate offers,
// in the listed order. Any other control type fails.
bool CTemperatureSensor::RelaxOutputSignal() {
    const auto& t = Data.TechData;
    TemperatureInputData& in = *Input;
    if (Is(in.ControlType, u"аналоговый"))
        return AdoptFirst({{t.NaturalSignal, u"естественный"},
                           {t._4_20_mA_passive, u"4-20 мА"},
                           {t._4_20_mA_passive_HART, u"4-20 мА + HART"},
                           {t.RS485, u"RS-485"}},
                          in.AnalogSignal);
    if (Is(in.ControlType, u"дискретный"))
        return AdoptFirst(
            {{t.DryContactRelay, u"Релейный СК"}, {t.InductiveRelay, u"Релейный индуктивный"}},
            in.DiscreteSignal);
    return false;
}

// Each row is measured from the length the link started with and only the accepted row's
// length is written: measuring from the last written length let 100 mm creep to 320 mm.
bool CTemperatureSensor::RelaxMountingLength() {
    const QString& method = Data.TechData.Method;
    TemperatureInputData& in = *Input;
    const std::int32_t required = in.MountLength;
    // Thermoelectric and bimetallic methods use the plain mounting-length rows. The resistive
    // method uses its own rows, which must also offer the requested wiring. Any other method
    // fails.
    if (Is(method, u"термоэлектрический") || Is(method, u"биметаллический")) {
        const auto& rows = Data.MountingLengths;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return WithinLengthRule(r.MountLength, required);
        });
        if (row == rows.end())
            return false;
        // The request's length is overwritten only when a row is found; on failure it is kept.
        in.MountLength = row->MountLength;
        return true;
    }
    if (!Is(method, u"терморезистивный"))
        return false;
    const auto& rows = Data.TRMountingLengths;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        return WithinLengthRule(r.MountLength, required) && HasWiring(r, in.Wiring);
    });
    if (row == rows.end())
        return false;
    in.MountLength = row->MountLength;
    return true;
}

bool CTemperatureSensor::AdoptOutputPart() {
    Input->OutputPart = Data.TechData.OuputPart;
    return true;
}

bool CTemperatureSensor::AdoptForm() {
    Input->Form = Data.TechData.Form;
    return true;
}

// A chosen transducer settles the power question, so the link passes without touching PowerSupply.
// Otherwise the first offered supply is written.
bool CTemperatureSensor::RelaxPowerSupply() {
    if (TransducerChosen())
        return true;
    const auto& t = Data.TechData;
    return AdoptFirst({{t.NoPowerSupply, u"без доп. ИП"},
                       {t.PowerSupply220VAC, u"~220В"},
                       {t.PowerSupply24VDC, u"=24В"}},
                      Input->PowerSupply);
}

bool CTemperatureSensor::RelaxConnectionCircuit() {
    TemperatureInputData& in = *Input;
    // Only a single-zone request with the natural signal is rewritten; every other request passes
    // unchanged.
    if (in.Zones != 1 || !Is(in.AnalogSignal, u"естественный"))
        return true;
    // The first row with the requested number of sensing elements that offers any wiring sets it,
    // with four-wire preferred over three- and two-wire.
    for (const auto& row : Data.TRConnectionCircuits) {
        if (row.NumOfElements != in.SensingElements)
            continue;
        if (AdoptFirst({{row._4_wire_connection, u"четырехпроводная"},
                        {row._3_wire_connection, u"трехпроводная"},
                        {row._2_wire_connection, u"двухпроводная"}},
                       in.Wiring))
            return true;
    }
    // With no fitting row, the link still passes when the candidate offers a passive 4–20 mA
    // output, with or without HART.
    return Data.TechData._4_20_mA_passive || Data.TechData._4_20_mA_passive_HART;
}

bool CTemperatureSensor::CheckProcessConnectionFlexible() {
    // A chosen thermowell skips this check; otherwise the step runs in its flexible mode.
    return ThermowellChosen() || ProcessConnectionStep(true);
}

bool CTemperatureSensor::ChooseProcessConnection() {
    if (ThermowellChosen())
        return true;
    const auto& t = Data.TechData;
    // Threaded first, then flanged, welded, plug-in, clamping and panel.
    const std::pair<std::uint8_t, bool> kinds[] = {
        {1, t.ThreadConnection}, {0, t.FlangeConnection},   {4, t.WeldedConnection},
        {2, t.PlugInConnection}, {3, t.ClampingConnection}, {5, t.PanelConnection}};
    // Each number is the code stored in ConnectionKind. Thread (1) needs the first listed thread
    // and a PN check, flange (0) needs a flange row, and the rest need only the PN check. If no
    // offered kind passes, the thermowell search decides.
    for (const auto& [kind, offered] : kinds) {
        if (!offered)
            continue;
        const bool passes = kind == 1   ? AdoptFirstThread() && CheckSensorPN()
                            : kind == 0 ? ChooseFlangeFlexible()
                                        : CheckSensorPN();
        if (passes) {
            Input->ConnectionKind = kind;
            return true;
        }
    }
    return FindThermowell();
}

bool CTemperatureSensor::AdoptFirstThread() {
    // An empty thread list fails; otherwise the first listed thread is taken without further
    // choice.
    if (Data.Threads.empty())
        return false;
    Input->Thread = Data.Threads.front().Thread;
    return true;
}

bool CTemperatureSensor::ChooseFlangeFlexible() {
    const auto& t = Data.TechData;
    bool neutral = t.NonAggressive;
    bool weak = t.WeakAggressive;
    bool aggressive = t.Aggressive;
    const float requiredPN = GetRequiredPN(neutral, weak, aggressive);
    // The required PN comes from the aggressiveness flags, truncated to an integer. A requirement
    // that does not fit an integer, or is zero, fails.
    const std::optional<std::int32_t> required = TruncToInt32(requiredPN);
    if (!required || *required == 0)
        return false;
    TemperatureInputData& in = *Input;
    // The request's PN is raised to the requirement when it is lower, equal or unrepresentable,
    // and kept when higher. With a requirement of 25, a request of 16 becomes 25 and 40 stays 40.
    if (const auto pn = TruncToInt32(in.PN); !pn || *required >= *pn)
        in.PN = requiredPN;
    const std::optional<std::int32_t> pn = TruncToInt32(in.PN);

    auto& rows = Data.Flanges;
    auto rowPN = [](const TemperatureSensor_Flanges& r) { return TruncToInt32(r.PN); };
    auto ofDN = [&](const TemperatureSensor_Flanges& r) { return TruncToInt32(r.DN) == in.DN; };
    auto first = [&](auto&& fits) { return std::find_if(rows.begin(), rows.end(), fits); };
    // Copies the row's surface type into both surface-form fields and its truncated DN into the
    // request (0 if it does not fit).
    auto accept = [&](const TemperatureSensor_Flanges& r) {
        in.GostSurfaceForm = r.SurfaceType;
        in.DinSurfaceForm = r.SurfaceType;
        in.DN = TruncToInt32(r.DN).value_or(0);
        return true;
    };

    // Prefers an exact-PN row with the requested DN, then an exact-PN row of any DN.
    auto row = first([&](const auto& r) { return rowPN(r) == pn && ofDN(r); });
    if (row == rows.end())
        row = first([&](const auto& r) { return rowPN(r) == pn; });
    if (row != rows.end())
        return accept(*row);

    // The list stays ordered by PN, as the exchange passes leave it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.PN < b.PN; });
    auto strongEnough = [&](const auto& r) {
        const auto p = rowPN(r);
        return p && *p >= *required;
    };
    // Otherwise takes the first row, in ascending PN, at or above the requirement, preferring the
    // requested DN, and writes that row's PN into the request. With a requirement of 25 and rows
    // of 16, 40 and 63, the 40 row wins.
    row = first([&](const auto& r) { return ofDN(r) && strongEnough(r); });
    if (row == rows.end())
        row = first(strongEnough);
    if (row == rows.end())
        return false;
    in.PN = row->PN;
    return accept(*row);
}
