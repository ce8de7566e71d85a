/*
 * Runs the strict chain of criterion checks for one sensor model and searches its transducer and
 * thermowell candidates. Check walks kChain and stops at the first failing link.
 * ReportFailedChecks runs every link and names the ones that fail. Links rewrite the requirement
 * copy (lengths, thread, protection, aggressiveness) or record choices (thread, candidates, Ex and
 * ambient limits), and nothing is undone. Later links and the composed texts therefore see what
 * earlier links adopted. Many links fall back on a candidate from the model's lists.
 */
#include "catalogue/TemperatureCatalogue.h"
#include "composition/TemperatureSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberRules.h"
#include "temperature/TemperatureSensor.h"

#include <algorithm>
#include <optional>

namespace {

// Exact comparison of the whole text with a UTF-16 literal. Case and spacing must match.
bool Is(const QString& text, const char16_t* literal) {
    return text == QStringView(literal);
}

// The row's flag for the required wiring; false for any other text.
template <class Row> bool HasWiring(const Row& row, const QString& wiring) {
    return (Is(wiring, u"двухпроводная") && row._2_wire_connection) ||
           (Is(wiring, u"трехпроводная") && row._3_wire_connection) ||
           (Is(wiring, u"четырехпроводная") && row._4_wire_connection);
}

// A catalogue length L at most percent % above the required length, in whole numbers so that
// exactly the bound passes. A required length of 0 or less has no relative bound: only an
// exact row serves it.
bool WithinBound(std::int32_t length, std::int32_t required, std::int64_t percent) {
    // Example with a 20 % bound and a required 100: 120 gives 2000 <= 2000 and passes, 121 gives
    // 2100 and fails, and 90 fails as shorter.
    if (required <= 0 || length < required)
        return false;
    return (std::int64_t{length} - required) * 100 <= percent * required;
}

std::int32_t Whole(float value) {
    // A value that TruncToInt32 cannot convert becomes 0, which every caller treats the same as a
    // real 0.
    return TruncToInt32(value).value_or(0);
}

// An ingress digit read as a whole number; none for "X" or a text that is no whole number.
std::optional<std::int32_t> Digit(const QString& text) {
    try {
        // StrToInt raises platform::EConvertError for text that is not a whole number; the error
        // is caught here.
        return StrToInt(text);
    } catch (const platform::EConvertError&) {
        return std::nullopt;
    }
}

// Lower limit raised, upper lowered by a pair whose 0 means no limit.
void Narrow(std::int32_t& lo, std::int32_t& hi, std::int32_t pairMin, std::int32_t pairMax) {
    // Example: lo -40, hi 85 and the pair (-20, 0) give lo -20 and leave hi at 85, because 0 sets
    // no upper limit.
    if (pairMin != 0 && pairMin > lo)
        lo = pairMin;
    if (pairMax != 0 && pairMax < hi)
        hi = pairMax;
}

using Link = bool (CTemperatureSensor::*)();

struct ChainLink {
    Link Check;
    const char16_t* Line;
};

// The strict chain in its order with the report line of each link.
const ChainLink kChain[] = {
    {&CTemperatureSensor::CheckProducer, u"Производитель;"},
    {&CTemperatureSensor::CheckMediumType, u"Тип среды;"},
    {&CTemperatureSensor::CheckControlType, u"Тип контроля;"},
    {&CTemperatureSensor::CheckOutputSignal, u"Тип выходного сигнала;"},
    {&CTemperatureSensor::CheckMountingLength, u"Монтажная длина;"},
    {&CTemperatureSensor::CheckDiscreteSettings, u"Дискретные уставки;"},
    {&CTemperatureSensor::CheckZones, u"Кол-во зон измерения;"},
    {&CTemperatureSensor::CheckSensingElements, u"Кол-во чувствительных элементов;"},
    {&CTemperatureSensor::CheckMediumProperties, u"Свойства среды;"},
    {&CTemperatureSensor::CheckAggressiveness, u"Агрессивность среды;"},
    {&CTemperatureSensor::CheckBodyType, u"Тип корпуса монтажной части;"},
    {&CTemperatureSensor::CheckOutputPart, u"Тип выводной части;"},
    {&CTemperatureSensor::CheckForm, u"Форма термодатчика;"},
    {&CTemperatureSensor::CheckNsc, u"НСХ;"},
    {&CTemperatureSensor::CheckPowerSupply, u"Напряжение питания;"},
    {&CTemperatureSensor::CheckLocalIndication, u"Индикация по месту;"},
    {&CTemperatureSensor::CheckCableLength, u"Длина удлинительного кабеля;"},
    {static_cast<Link>(&CTemperatureSensor::CheckRangeAndAccuracy),
     u"Диапазон измеряемых температур и точность измерения;"},
    {&CTemperatureSensor::CheckConnectionCircuit, u"Схема подключения;"},
    {&CTemperatureSensor::CheckExProtection, u"Исполнение по взрывозащите;"},
    {&CTemperatureSensor::CheckAmbientTemperature, u"Температура окружающей среды;"},
    {&CTemperatureSensor::CheckProcessConnection,
     u"Присоединение к процессу (PN, резьбы, фланцы пр.);"},
    {&CTemperatureSensor::CheckThermowellSet, u"Комплектация термогильзой;"},
    {&CTemperatureSensor::CheckTransducerFit,
     u"Соответствие термодатчика и нормирующего преобразователя;"},
    {&CTemperatureSensor::CheckThermowellFit, u"Соответствие термодатчика и защитной гильзы;"},
};

// The kChain positions of the ambient and process-connection links. They must follow any change to
// kChain's order.
constexpr std::size_t kAmbientLink = 20;
constexpr std::size_t kProcessConnectionLink = 21;

// The candidate search over a list of model names: the held candidate is reused while it
// carries no model, each gets the requirement copy and is loaded; a model the catalogue lacks,
// or one failing its check, is deleted.
template <class Candidate, class Rows, class NameOf, class Make, class Load>
bool FindCandidate(std::unique_ptr<Candidate>& candidate, QString& chosen, const Rows& rows,
                   NameOf nameOf, Make make, const TemperatureInputData& input, Load load) {
    // Cleared first, so a failed search leaves no chosen name, even if one was chosen before.
    chosen.clear();
    for (const auto& row : rows) {
        const QString& name = nameOf(row);
        // An empty candidate is reused; one already carrying a model is replaced.
        if (!candidate || !candidate->GetModelName().isEmpty())
            candidate = make();
        candidate->SetInputData(input);
        load(*candidate, name);
        // An empty listed name, or a load that did not yield the listed model, fails without
        // running the candidate's own chain.
        if (!name.isEmpty() && candidate->GetModelName() == name && candidate->Check()) {
            chosen = name;
            return true;
        }
        candidate.reset();
    }
    return false;
}

} // namespace

bool CTemperatureSensor::FlexibleSearch() const {
    return Settings.GetTFlexibleSearch();
}

bool CTemperatureSensor::Check() {
    bool result = false;
    for (const ChainLink& link : kChain) {
        // When a later link fails, the changes made by earlier links stay.
        result = (this->*link.Check)();
        if (!result)
            return false;
    }
    return result;
}

void CTemperatureSensor::ReportFailedChecks(QStringList& out) {
    out.append(QStringLiteral("Модель: ") + Data.TechData.TemperatureSensorModel);
    out.append(QStringLiteral("Отрицательный результат дали проверки критериев:"));
    const auto run = [&](const ChainLink& link) {
        if (!(this->*link.Check)())
            out.append(QString::fromUtf16(link.Line));
    };
    // Every link runs, even after failures, on the state the failed chain left, so candidate
    // searches may run again. The two swapped positions report the process connection before the
    // ambient temperature.
    for (std::size_t i = 0; i < std::size(kChain); ++i) {
        if (i == kAmbientLink)
            run(kChain[kProcessConnectionLink]);
        else if (i == kProcessConnectionLink)
            run(kChain[kAmbientLink]);
        else
            run(kChain[i]);
    }
    out.append(QString());
}

bool CTemperatureSensor::FindTransducer() {
    return FindCandidate(
        Transducer, ChosenTransducer, Data.Transducers,
        [](const auto& row) -> const QString& { return row.TransducerModel; },
        [this] { return std::make_unique<CTemperatureTransducer>(Catalogue, Settings); }, *Input,
        [this](CTemperatureTransducer& t, const QString& name) {
            // Each candidate is loaded from the catalogue's current source: the buffered models or
            // the database.
            if (Catalogue.IsBuffered())
                t.LoadBufferedTechData(name);
            else
                t.LoadTechData(name);
        });
}

bool CTemperatureSensor::FindThermowell() {
    return FindCandidate(
        Thermowell, ChosenThermowell, Data.Thermowells,
        [](const auto& row) -> const QString& { return row.ThermowellModel; },
        [this] { return std::make_unique<CTemperatureThermowell>(Catalogue, Settings, this); },
        *Input,
        [this](CTemperatureThermowell& w, const QString& name) {
            if (Catalogue.IsBuffered())
                w.LoadBufferedTechData(name);
            else
                w.LoadTechData(name);
        });
}

bool CTemperatureSensor::CheckProducer() {
    // "*" accepts any producer. Otherwise the text must equal the model's producer exactly.
    return Is(Input->Producer, u"*") || Input->Producer == Data.TechData.Producer;
}

bool CTemperatureSensor::CheckMediumType() {
    const auto& t = Data.TechData;
    const QString& medium = Input->Medium;
    return (Is(medium, u"жидкость") && t.Liquid) || (Is(medium, u"газ") && t.Gas) ||
           (Is(medium, u"пар") && t.Vapour) || (Is(medium, u"сыпучая среда") && t.Granulars) ||
           (Is(medium, u"поверхность тв. тела") && t.Solids);
}

bool CTemperatureSensor::CheckControlType() {
    // A differing control type is served only for a discrete requirement, through a transducer
    // that is already chosen or found now.
    if (Input->ControlType == Data.TechData.ControlType)
        return true;
    return Is(Input->ControlType, u"дискретный") && OrTransducer();
}

bool CTemperatureSensor::CheckOutputSignal() {
    const auto& t = Data.TechData;
    const TemperatureInputData& in = *Input;
    if (Is(in.ControlType, u"местный"))
        return true;
    bool fits = false;
    if (Is(in.ControlType, u"аналоговый"))
        fits = (Is(in.AnalogSignal, u"естественный") && t.NaturalSignal) ||
               (Is(in.AnalogSignal, u"4-20 мА") && t._4_20_mA_passive) ||
               (Is(in.AnalogSignal, u"4-20 мА + HART") && t._4_20_mA_passive_HART) ||
               (Is(in.AnalogSignal, u"RS-485") && t.RS485);
    else if (Is(in.ControlType, u"дискретный"))
        fits = (Is(in.DiscreteSignal, u"Релейный СК") && t.DryContactRelay) ||
               (Is(in.DiscreteSignal, u"Релейный индуктивный") && t.InductiveRelay);
    // Any mismatch, including a signal text outside the listed ones, falls back on a transducer.
    return fits || OrTransducer();
}

bool CTemperatureSensor::CheckMountingLength() {
    const auto& t = Data.TechData;
    std::int32_t& length = Input->MountLength;
    const bool thermocoupleLike =
        Is(t.Method, u"термоэлектрический") || Is(t.Method, u"биметаллический");
    bool partA = false;
    // Thermoelectric and bimetallic models, and any model without a natural signal, use
    // MountingLengths. An exact row is tried first. Then, with no thermowell chosen, the first row
    // at most 20 % longer replaces the requirement: a required 100 with rows 80, 115, 120 takes
    // 115.
    if (thermocoupleLike || !t.NaturalSignal) {
        const auto& rows = Data.MountingLengths;
        partA = std::any_of(rows.begin(), rows.end(),
                            [&](const auto& r) { return r.MountLength == length; });
        if (!partA && !ThermowellChosen()) {
            const auto longer = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                return WithinBound(r.MountLength, length, 20);
            });
            if (longer != rows.end()) {
                length = longer->MountLength;
                partA = true;
            }
        }
    }
    // A non-resistive model returns the first part's result. A resistive model returns true when
    // that part passed; otherwise it tries its TR rows.
    if (!Is(t.Method, u"терморезистивный") || partA)
        return partA;

    const auto& rows = Data.TRMountingLengths;
    // An exact length needs the required wiring, or any wiring once a transducer is chosen.
    for (const auto& r : rows)
        if (r.MountLength == length && (HasWiring(r, Input->Wiring) || TransducerChosen()))
            return true;
    // With a thermowell chosen, only an exact length serves.
    if (ThermowellChosen())
        return false;
    // Rows at most 20 % longer are tried in list order. A row with the required wiring has its
    // length adopted into MountLength. With a transducer chosen, any such row passes.
    for (const auto& r : rows) {
        if (!WithinBound(r.MountLength, length, 20))
            continue;
        if (HasWiring(r, Input->Wiring)) {
            length = r.MountLength;
            return true;
        }
        if (TransducerChosen())
            return true;
    }
    return false;
}

bool CTemperatureSensor::CheckDiscreteSettings() {
    const TemperatureInputData& in = *Input;
    if (!Is(in.ControlType, u"дискретный"))
        return true;
    const auto contactFits = [](const QString& contact, bool no, bool nc) {
        return (Is(contact, u"нр") && no) || (Is(contact, u"нз") && nc);
    };
    for (const auto& r : Data.DiscreteSettings) {
        // A row offering more setpoints than required is skipped; a row with fewer or as many is
        // allowed.
        if (r.NumOfSettings > in.SetpointCount)
            continue;
        // For one setpoint only the first contact is matched, and for two setpoints both are
        // matched. Any other count compares only the number of setpoints.
        if (in.SetpointCount == 1 && !contactFits(in.Contact1, r.NO1, r.NC1))
            continue;
        if (in.SetpointCount == 2 &&
            !(contactFits(in.Contact1, r.NO1, r.NC1) && contactFits(in.Contact2, r.NO2, r.NC2)))
            continue;
        return true;
    }
    return OrTransducer();
}

bool CTemperatureSensor::CheckZones() {
    return Input->Zones <= Data.TechData.Zones;
}

// A multi-zone point is bounded by CheckZones; its elements are counted like a single zone's.
bool CTemperatureSensor::CheckSensingElements() {
    return Input->SensingElements <= Data.TechData.Sensors;
}

bool CTemperatureSensor::CheckMediumProperties() {
    // A pure medium, or a model rated for impure media, passes without a thermowell.
    return Input->PureMedium || Data.TechData.NonPureMedium || OrThermowell();
}

bool CTemperatureSensor::CheckAggressiveness() {
    const auto& t = Data.TechData;
    const QString& a = Input->Aggressiveness;
    const bool fits = (Is(a, u"нейтральная") && t.NonAggressive) ||
                      (Is(a, u"слабоагрессивная") && t.WeakAggressive) ||
                      (Is(a, u"агрессивная") && t.Aggressive);
    // An aggressiveness text outside the three fails on the model itself and falls back on a
    // thermowell.
    return fits || OrThermowell();
}

bool CTemperatureSensor::CheckBodyType() {
    return !(Input->ComplexGeometry && Is(Data.TechData.BodyType, u"жёсткий"));
}

bool CTemperatureSensor::CheckOutputPart() {
    return Is(Input->ControlType, u"местный") || Input->OutputPart == Data.TechData.OuputPart;
}

bool CTemperatureSensor::CheckForm() {
    const QString& form = Data.TechData.Form;
    return Input->Form == form || Is(form, u"прямая или угловая");
}

bool CTemperatureSensor::CheckNsc() {
    const QString& nsc = Data.TechData.NSC;
    // The NSC is not matched when a transducer is chosen, for local control, or for a model whose
    // NSC is "нет".
    return TransducerChosen() || Input->Nsc == nsc || Is(Input->ControlType, u"местный") ||
           Is(nsc, u"нет");
}

bool CTemperatureSensor::CheckPowerSupply() {
    if (Is(Input->ControlType, u"местный") || TransducerChosen())
        return true;
    const auto& t = Data.TechData;
    const QString& supply = Input->PowerSupply;
    return (Is(supply, u"без доп. ИП") && t.NoPowerSupply) ||
           (Is(supply, u"=24В") && t.PowerSupply24VDC) ||
           (Is(supply, u"~220В") && t.PowerSupply220VAC);
}

bool CTemperatureSensor::CheckLocalIndication() {
    // Passes with a chosen transducer, when no indication is required, or with the model's own
    // indicator. Only after these does it search for a transducer.
    return TransducerChosen() || !Is(Input->LocalIndication, u"да") || Data.TechData.Indicator ||
           FindTransducer();
}

bool CTemperatureSensor::CheckCableLength() {
    if (!Is(Input->OutputPart, u"с удлинительным кабелем"))
        return true;
    std::int32_t& length = Input->CableLength;
    const auto& rows = Data.CableLengths;
    if (std::any_of(rows.begin(), rows.end(),
                    [&](const auto& r) { return r.CableLength == length; }))
        return true;
    // Example with the 50 % bound: a required 1000 with rows 1600, 1400 takes 1400. 1600 gives
    // 60000 > 50000, while 1400 gives 40000.
    const auto longer = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        return WithinBound(r.CableLength, length, 50);
    });
    if (longer == rows.end())
        return false;
    length = longer->CableLength;
    return true;
}

bool CTemperatureSensor::CheckRangeAndAccuracy() {
    // The adapter lives on this frame for the one call. A chosen name with no held candidate runs
    // the check as if none were chosen.
    if (TransducerChosen() && Transducer) {
        TransducerAccuracyOf<CTemperatureTransducer> chosen(*Transducer);
        return CheckRangeAndAccuracy(&chosen);
    }
    return CheckRangeAndAccuracy(nullptr);
}

bool CTemperatureSensor::CheckConnectionCircuit() {
    const auto& t = Data.TechData;
    // The circuit is checked only for a single-zone resistive model without a 4-20 mA output. A
    // row must then match the element count and the wiring.
    if (!Is(t.Method, u"терморезистивный") || t._4_20_mA_passive || t._4_20_mA_passive_HART ||
        Input->Zones != 1)
        return true;
    const auto& rows = Data.TRConnectionCircuits;
    return std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
        return r.NumOfElements == Input->SensingElements && HasWiring(r, Input->Wiring);
    });
}

void CTemperatureSensor::AcceptExRow(const TemperatureSensors_ImplosionProtection& row) {
    // The accepted row rewrites the requirement copy, so later links and the code criteria read
    // its protection, group and class.
    Input->ExProtection = row.ProtectionType;
    Input->GasGroup = row.BlendCategory;
    Input->TemperatureClass = row.TemperatureClass;
    ExAmbientMin = Whole(row.MinAmbientTemperature);
    ExAmbientMax = Whole(row.MaxAmbientTemperature);
}

bool CTemperatureSensor::CheckExProtection() {
    auto& rows = Data.ImplosionProtection;
    // Sorting in place reorders the model's rows for good. Classes compare as text, and rows of
    // one class keep their catalogue order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.TemperatureClass < b.TemperatureClass;
    });
    const auto acceptFirst = [&](auto protectionFits) {
        for (const auto& row : rows) {
            if (protectionFits(row.ProtectionType) && GasGroupFits(row.BlendCategory) &&
                TemperatureClassFits(row.TemperatureClass)) {
                AcceptExRow(row);
                return true;
            }
        }
        return false;
    };
    const TemperatureInputData& in = *Input;
    if (Is(in.ExProtection, u"б/в"))
        return Data.TechData.Unprotected;
    if (Is(in.ExProtection, u"Exd"))
        return acceptFirst([](const QString& type) { return Is(type, u"Exd"); });
    if (!Is(in.ExProtection, u"Exi"))
        return false;
    if (TransducerChosen())
        return true;
    const bool analog = Is(in.ControlType, u"аналоговый");
    const bool discrete = Is(in.ControlType, u"дискретный");
    // Active signals need a fitting Exi or Ex di row, and passive signals need only the ingress
    // check. Any other signal fails.
    const bool active =
        (analog && (Is(in.AnalogSignal, u"4-20 мА") || Is(in.AnalogSignal, u"4-20 мА + HART"))) ||
        (discrete && Is(in.DiscreteSignal, u"Релейный индуктивный"));
    const bool passive = (analog && Is(in.AnalogSignal, u"естественный")) ||
                         (discrete && Is(in.DiscreteSignal, u"Релейный СК"));
    if (active)
        return acceptFirst(
            [](const QString& type) { return Is(type, u"Exi") || Is(type, u"Ex di"); });
    return passive && CheckIngressProtection();
}

bool CTemperatureSensor::CheckIngressProtection() {
    // A row must give dust protection of 5 or more, and water protection of "X" or 4 or more. IP54
    // and IP6X pass; IP44 and IP53 fail.
    return std::any_of(Data.IP.begin(), Data.IP.end(), [](const auto& r) {
        const auto dust = Digit(r.DustProtection);
        const bool waterAny = Is(r.WaterProtection, u"X");
        const auto water = Digit(r.WaterProtection);
        return dust && *dust >= 5 && (waterAny || (water && *water >= 4));
    });
}

void CTemperatureSensor::GetAmbientLimits(std::array<std::int32_t, 6>& limits) const {
    const auto& t = Data.TechData;
    // Zeros in the indicator and protection pairs mean no limit to Narrow.
    limits = {Whole(t.MinAmbientTemperature), Whole(t.MaxAmbientTemperature), 0, 0, 0, 0};
    if (t.Indicator) {
        limits[2] = Whole(t.MinAmbientTemperatureLCD);
        limits[3] = Whole(t.MaxAmbientTemperatureLCD);
    }
    if (!Is(Input->ExProtection, u"б/в")) {
        limits[4] = ExAmbientMin;
        limits[5] = ExAmbientMax;
    }
}

bool CTemperatureSensor::CheckAmbientTemperature() {
    std::array<std::int32_t, 6> limits{};
    GetAmbientLimits(limits);
    std::int32_t lo = limits[0];
    std::int32_t hi = limits[1];
    // Example: model (-50, 80), indicator (-20, 70) and protection (-40, 60) narrow to -20..60. A
    // required -10..40 then passes.
    for (std::size_t pair = 0; pair < 3; ++pair)
        Narrow(lo, hi, limits[2 * pair], limits[2 * pair + 1]);
    AmbientMin = lo;
    AmbientMax = hi;
    const auto min = TruncToInt32(Input->MinAmbientTemperature);
    const auto max = TruncToInt32(Input->MaxAmbientTemperature);
    // A required ambient temperature that TruncToInt32 cannot convert fails the check.
    return min && max && lo <= *min && hi >= *max;
}

bool CTemperatureSensor::ProcessConnectionStep(bool flexible) {
    const auto& t = Data.TechData;
    switch (Input->ConnectionKind) {
    case 0:
        // Flanged: a strict flange match, or, in the flexible chain, a relaxed flange choice.
        return CheckFlanges() || (flexible && ChooseFlangeFlexible());
    case 1:
        // Threaded: the model must offer threads, match one or (flexible) adopt one, and then
        // withstand the required PN.
        return t.ThreadConnection && (CheckThread() || (flexible && AdoptFirstThread())) &&
               CheckSensorPN();
    case 2:
        return t.PlugInConnection && CheckSensorPN();
    case 3:
        return t.ClampingConnection && CheckSensorPN();
    case 4:
        return t.WeldedConnection && CheckSensorPN();
    case 5:
        return t.PanelConnection && CheckSensorPN();
    default:
        return false;
    }
}

bool CTemperatureSensor::CheckProcessConnection() {
    // A chosen thermowell carries the connection. Otherwise only the strict chain searches for one
    // when the model's own connection fails.
    if (ThermowellChosen() || ProcessConnectionStep(false))
        return true;
    return !FlexibleSearch() && FindThermowell();
}

bool CTemperatureSensor::CheckThread() {
    QString& thread = Input->Thread;
    // A thread that names its kind must equal a row exactly. One without a kind is compared with
    // each row cut before its kind word (the space kept), and a match takes the full row text.
    if (ThreadHasKind(thread)) {
        for (const auto& row : Data.Threads) {
            if (row.Thread == thread) {
                ChosenThread = row.Thread;
                return true;
            }
        }
        return false;
    }
    for (const auto& row : Data.Threads) {
        if (ThreadWithoutKind(row.Thread) == thread) {
            thread = row.Thread;
            ChosenThread = row.Thread;
            return true;
        }
    }
    return false;
}

bool CTemperatureSensor::CheckSensorPN() {
    bool neutral = Data.TechData.NonAggressive;
    bool weak = Data.TechData.WeakAggressive;
    bool aggressive = Data.TechData.Aggressive;
    // The model's medium flags select the derating. A required PN of 0 means no curve applies, and
    // the model fails.
    const std::int32_t required = Whole(GetRequiredPN(neutral, weak, aggressive));
    if (required == 0)
        return false;
    const std::int32_t own = Whole(Data.TechData.SensorPN);
    // A model PN of 0 passes. A lower PN falls back on a thermowell.
    return own == 0 || own >= required || OrThermowell();
}

// The flange's PN is the requirement's and withstands the required PN: matching the default PN
// alone let a PN 40 flange through a process that needs PN 63.
bool CTemperatureSensor::CheckFlanges() {
    bool neutral = Data.TechData.NonAggressive;
    bool weak = Data.TechData.WeakAggressive;
    bool aggressive = Data.TechData.Aggressive;
    const std::int32_t required = Whole(GetRequiredPN(neutral, weak, aggressive));
    if (required == 0)
        return false;
    const TemperatureInputData& in = *Input;
    // Example: a requirement PN 40 with a required PN 63 finds no row, since a row's PN must equal
    // 40 and also reach 63.
    const std::int32_t pn = Whole(in.PN);
    const bool fits = std::any_of(Data.Flanges.begin(), Data.Flanges.end(), [&](const auto& r) {
        const std::int32_t rowPN = Whole(r.PN);
        return (r.SurfaceType == in.GostSurfaceForm || r.SurfaceType == in.DinSurfaceForm) &&
               rowPN == pn && rowPN >= required && Whole(r.DN) == in.DN;
    });
    return fits || OrThermowell();
}

bool CTemperatureSensor::CheckThermowellSet() {
    stTSettings defaults;
    Settings.GetTSettings(defaults);
    // A thermowell is searched only when the settings demand one, the model has no integrated
    // sleeve and none is chosen yet.
    return !(defaults.tcomplete_pr_sleeve && !Data.TechData.ProtectionSleeveIntegration &&
             !ThermowellChosen() && !FindThermowell());
}

bool CTemperatureSensor::CheckTransducerFit() {
    // Copies the chosen transducer's scale for the code criteria and placeholders. Always passes.
    if (TransducerChosen() && Transducer)
        Transducer->GetScale(ScaleMin, ScaleMax);
    return true;
}

bool CTemperatureSensor::CheckThermowellFit() {
    // A chosen thermowell makes the requirement neutral for the code criteria that follow. Always
    // passes.
    if (ThermowellChosen())
        Input->Aggressiveness = QStringLiteral("нейтральная");
    return true;
}
