/*
 * Tests one transducer model against the requirement copy in Input and works out its scale,
 * accuracy and ambient limits, then composes its ordering code and specification description.
 * Check runs ten checks in order and stops at the first failure. Several checks write back. With
 * flexible search on, the output signal and power supply adopt the first that the model offers.
 * The Ex check fills the gas group, temperature class and Ex ambient limits that the ambient check
 * reads later. NextAccuracyRange sets ScaleMin, ScaleMax, Accuracy and Input->Accuracy, which the
 * "<T>" placeholder and the criteria then read. So the Ex check must come before the ambient
 * check, and the range must be chosen before the texts are built.
 */
#include "temperature/TemperatureTransducer.h"
#include "catalogue/TemperatureCatalogue.h"
#include "composition/TemperatureSettings.h"
#include "platform/core/NumberRules.h"
#include "temperature/AccessoryTexts.h"
#include "temperature/SensorCriteria.h"

#include <algorithm>

namespace {

// Compares against a UTF-16 literal view without building a QString for it.
bool Is(const QString& text, const char16_t* literal) {
    return text == QStringView(literal);
}

// A contact fits when the row offers the required kind ("нр" open, "нз" closed).
bool ContactFits(const QString& contact, bool normallyOpen, bool normallyClosed) {
    // Any other contact text, empty included, fits no row.
    return (Is(contact, u"нр") && normallyOpen) || (Is(contact, u"нз") && normallyClosed);
}

std::int32_t Whole(float value) {
    // A value that fails to convert becomes 0, which Narrow treats as no limit. A value of 85.7
    // becomes 85.
    return TruncToInt32(value).value_or(0);
}

// Lower limit raised, upper lowered by a pair whose 0 means no limit.
void Narrow(std::int32_t& min, std::int32_t& max, std::int32_t pairMin, std::int32_t pairMax) {
    // With limits -40..85 and a pair (-20, 0), the limits become -20..85.
    if (pairMin != 0 && pairMin > min)
        min = pairMin;
    if (pairMax != 0 && pairMax < max)
        max = pairMax;
}

} // namespace

// A transducer has no owner and only reads the catalogue and the settings.
CTemperatureTransducer::CTemperatureTransducer(CTemperatureBase& catalogue,
                                               const ITemperatureSettings& settings)
    : Catalogue(catalogue), Settings(settings) {}

// The three loaders fill Data from the catalogue, from its buffered models, or from a given
// DravBuffer.
void CTemperatureTransducer::LoadTechData(const QString& name) {
    Catalogue.LoadTransducerModel(name, Data);
}

void CTemperatureTransducer::LoadBufferedTechData(const QString& name) {
    Catalogue.GetBufferedTransducerModel(name, Data);
}

void CTemperatureTransducer::LoadTechDataFromDataBuffer(const QString& name,
                                                        const DravBuffer& buffer) {
    Catalogue.CopyTransducerModelFromBuffer(name, Data, buffer);
}

// Codes and templates come from the transducer tables under the key.
void CTemperatureTransducer::LoadOrderingCodes(const QString& key) {
    Catalogue.LoadOrderingCodes(key, CTemperatureBase::TransducerOrderingCodes, OrderingCodes);
}

void CTemperatureTransducer::LoadSpecTemplates(const QString& key) {
    Catalogue.LoadSpecTemplates(key, CTemperatureBase::TransducerSpecTemplates, SpecTemplates);
}

bool CTemperatureTransducer::FlexibleSearch() const {
    return Settings.GetTFlexibleSearch();
}

bool CTemperatureTransducer::Check() {
    // NextAccuracyRange(0) starts from the coarsest accuracy. CheckExProtection must precede
    // CheckAmbientTemperature because it sets ExAmbientMin and ExAmbientMax.
    return CheckControlType() && CheckOutputSignal() && CheckDiscreteSettings() &&
           CheckMountType() && CheckNsc() && CheckPowerSupply() && CheckExProtection() &&
           CheckIndication() && NextAccuracyRange(0) && CheckAmbientTemperature();
}

bool CTemperatureTransducer::CheckControlType() const {
    const QString& type = Input->ControlType;
    // Any other control type fails, including "местный".
    return (Is(type, u"аналоговый") && Data.TechData.Analog) ||
           (Is(type, u"дискретный") && Data.TechData.Discrete);
}

bool CTemperatureTransducer::CheckOutputSignal() {
    const auto& t = Data.TechData;
    const TemperatureInputData& in = *Input;
    bool fits = false;
    // Analog texts outside these three, such as the active 4-20 mA ones, never fit here and are
    // left to adoption.
    if (Is(in.ControlType, u"аналоговый"))
        fits = (Is(in.AnalogSignal, u"4-20 мА") && t._4_20_mA_passive) ||
               (Is(in.AnalogSignal, u"4-20 мА + HART") && t._4_20_mA_passive_HART) ||
               (Is(in.AnalogSignal, u"RS-485") && t.RS485);
    else if (Is(in.ControlType, u"дискретный"))
        fits = (Is(in.DiscreteSignal, u"Релейный СК") && t.DryContactRelay) ||
               (Is(in.DiscreteSignal, u"Релейный индуктивный") && t.InductiveRelay);
    // Adoption is tried only when the requested signal does not fit.
    return fits || AdoptOutputSignal();
}

bool CTemperatureTransducer::AdoptOutputSignal() {
    if (!FlexibleSearch())
        return false;
    const auto& t = Data.TechData;
    TemperatureInputData& in = *Input;
    if (Is(in.ControlType, u"аналоговый")) {
        // The preference order is passive 4-20 mA, then with HART, then RS-485. If the model
        // offers only HART and RS-485, the request becomes "4-20 мА + HART".
        const std::pair<bool, const char16_t*> outputs[] = {
            {t._4_20_mA_passive, u"4-20 мА"},
            {t._4_20_mA_passive_HART, u"4-20 мА + HART"},
            {t.RS485, u"RS-485"}};
        for (const auto& [offered, text] : outputs)
            if (offered) {
                in.AnalogSignal = QString::fromUtf16(text);
                return true;
            }
    } else if (Is(in.ControlType, u"дискретный")) {
        // Dry contact is preferred to inductive.
        const std::pair<bool, const char16_t*> outputs[] = {
            {t.DryContactRelay, u"Релейный СК"}, {t.InductiveRelay, u"Релейный индуктивный"}};
        for (const auto& [offered, text] : outputs)
            if (offered) {
                in.DiscreteSignal = QString::fromUtf16(text);
                return true;
            }
    }
    // Any other control type, or a model offering none of the signals, fails.
    return false;
}

// Contact 1 is judged for one or two setpoints and contact 2 for two: looking at contact 2 alone
// let a row without the first contact through.
bool CTemperatureTransducer::CheckDiscreteSettings() const {
    const TemperatureInputData& in = *Input;
    // Non-discrete requests have no setpoints to check.
    if (!Is(in.ControlType, u"дискретный"))
        return true;
    return std::any_of(Data.DiscreteSettings.begin(), Data.DiscreteSettings.end(),
                       [&](const auto& row) {
                           // A row with more setpoints than requested is skipped, and a setpoint
                           // count other than 1 or 2 fails. Two setpoints with "нр" then "нз" fit
                           // a row with NumOfSettings 2, NO1 and NC2 set.
                           if (row.NumOfSettings > in.SetpointCount)
                               return false;
                           const bool first = ContactFits(in.Contact1, row.NO1, row.NC1);
                           if (in.SetpointCount == 1)
                               return first;
                           if (in.SetpointCount == 2)
                               return first && ContactFits(in.Contact2, row.NO2, row.NC2);
                           return false;
                       });
}

bool CTemperatureTransducer::CheckMountType() const {
    const QString& type = Input->SensorType;
    const auto& t = Data.TechData;
    // Each mounting text selects its own flag. Any other text fails.
    return (Is(type, u"интегральный") && t.IntegralMount) ||
           (Is(type, u"удаленный полевой") && t.FieldMount) ||
           (Is(type, u"удаленный щитовой") && t.PanelMount);
}

bool CTemperatureTransducer::CheckNsc() const {
    const auto& t = Data.TechData;
    // Maps each NSC text to the model's flag. Only an exact text match counts.
    const std::pair<const char16_t*, bool> table[] = {{u"100П (385)", t.Pt100_385},
                                                      {u"100П (3910)", t.Pt100_3916},
                                                      {u"50П (385)", t.Pt50_385},
                                                      {u"50П (3910)", t.Pt50_3916},
                                                      {u"100М (428)", t.Cu100_428},
                                                      {u"50М (428)", t.Cu50_428},
                                                      {u"ХА", t.KType},
                                                      {u"ХК", t.LType}};
    return std::any_of(std::begin(table), std::end(table), [&](const auto& entry) {
        return Is(Input->Nsc, entry.first) && entry.second;
    });
}

// Both spellings of the supplies select the flag: the requirements and the adoption write them
// without the blank, so the blank-only texts never matched.
bool CTemperatureTransducer::CheckPowerSupply() {
    const QString& supply = Input->PowerSupply;
    const auto& t = Data.TechData;
    const bool fits = (Is(supply, u"без доп. ИП") && t.NoPowerSupply) ||
                      ((Is(supply, u"=24 В") || Is(supply, u"=24В")) && t.PowerSupply24VDC) ||
                      ((Is(supply, u"~220 В") || Is(supply, u"~220В")) && t.PowerSupply220VAC);
    // Supply adoption happens only under flexible search.
    return fits || (FlexibleSearch() && AdoptPowerSupply());
}

bool CTemperatureTransducer::AdoptPowerSupply() {
    const auto& t = Data.TechData;
    // The adoption order is no supply, then 220 V AC, then 24 V DC. The written texts are the
    // spellings without a blank.
    const std::pair<bool, const char16_t*> supplies[] = {{t.NoPowerSupply, u"без доп. ИП"},
                                                         {t.PowerSupply220VAC, u"~220В"},
                                                         {t.PowerSupply24VDC, u"=24В"}};
    for (const auto& [offered, text] : supplies)
        if (offered) {
            Input->PowerSupply = QString::fromUtf16(text);
            return true;
        }
    return false;
}

bool CTemperatureTransducer::CheckExProtection() {
    TemperatureInputData& in = *Input;
    // "б/в" passes only for a model marked Unprotected and writes nothing back.
    if (Is(in.ExProtection, u"б/в"))
        return Data.TechData.Unprotected;
    const bool exd = Is(in.ExProtection, u"Exd");
    // Exd on any mounting other than "удаленный полевой" passes without rows, leaving ExAmbientMin
    // and ExAmbientMax as they were.
    if (exd && !Is(in.SensorType, u"удаленный полевой"))
        return true;
    // Any protection text other than "б/в", Exd and Exi fails.
    if (!exd && !Is(in.ExProtection, u"Exi"))
        return false;
    for (const auto& row : Data.ImplosionProtection) {
        // Exd needs an "Exd" row. Exi accepts "Exi" or "Ex di" rows.
        const bool kind = exd ? Is(row.ProtectionType, u"Exd")
                              : Is(row.ProtectionType, u"Exi") || Is(row.ProtectionType, u"Ex di");
        if (!kind || !GasGroupFits(row.BlendCategory) ||
            !TemperatureClassFits(row.TemperatureClass))
            continue;
        // The first fitting row in stored order wins and rewrites the request with its own texts,
        // so "Exi" becomes "Ex di" when such a row comes first.
        in.ExProtection = row.ProtectionType;
        in.GasGroup = row.BlendCategory;
        in.TemperatureClass = row.TemperatureClass;
        ExAmbientMin = Whole(row.MinAmbientTemperature);
        ExAmbientMax = Whole(row.MaxAmbientTemperature);
        return true;
    }
    return false;
}

bool CTemperatureTransducer::CheckIndication() const {
    const QString& indication = Input->LocalIndication;
    // Any other indication text fails.
    return Is(indication, u"нет") || (Is(indication, u"да") && Data.TechData.Indicator);
}

float CTemperatureTransducer::ComputeAccuracy(float baseAccuracy, float errorPr,
                                              float errorC) const {
    // The span comes from the current scale. Base 0.25, ErrorPr 0.1 and ErrorC 0.5 over a 0..100
    // scale give 0.1 + 0.5/100*100 = 0.6, which exceeds 0.25, so the result is 0.6.
    const float span = static_cast<float>(ScaleMax - ScaleMin);
    const float value = errorPr + errorC / span * 100;
    return baseAccuracy > value ? baseAccuracy : value;
}

bool CTemperatureTransducer::NextAccuracyRange(std::int32_t next) {
    // Each call starts from the standard scale, discarding a scale that an earlier ambiguous row
    // set.
    GetStandardScale(ScaleMin, ScaleMax);
    auto& rows = Data.TemperatureRanges;
    // The order of the bubble passes: coarse to fine, then by maximum and minimum.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.BaseAccuracy > b.BaseAccuracy; });
    // Call 0 takes the coarsest base accuracy. A later call moves to the first finer one after
    // sorting, or fails when none is left. With 1.0, 0.5 and 0.25, successive calls seek 1.0, then
    // 0.5, then 0.25.
    if (next == 0) {
        if (!rows.empty())
            SoughtAccuracy = rows.front().BaseAccuracy;
    } else {
        const auto finer = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return r.BaseAccuracy < SoughtAccuracy;
        });
        if (finer == rows.end())
            return false;
        SoughtAccuracy = finer->BaseAccuracy;
    }
    // After this sort, the first candidate found is the row with the lowest upper temperature that
    // still covers the scale.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.MaxTemperature != b.MaxTemperature ? a.MaxTemperature < b.MaxTemperature
                                                    : a.MinTemperature < b.MinTemperature;
    });

    // Rows of one NSC whose ranges differ at both ends: the scale follows the row.
    bool ambiguous = false;
    {
        // A copy is sorted so that rows keep their maximum-and-minimum order for the search below.
        auto byNsc = rows;
        std::stable_sort(byNsc.begin(), byNsc.end(),
                         [](const auto& a, const auto& b) { return a.NSC < b.NSC; });
        // Walks groups of equal NSC. Rows -40..400 and 0..600 of one NSC make the table ambiguous,
        // while -40..400 and -40..600 do not.
        for (std::size_t begin = 0; begin < byNsc.size() && !ambiguous;) {
            std::size_t end = begin + 1;
            while (end < byNsc.size() && byNsc[end].NSC == byNsc[begin].NSC)
                ++end;
            for (std::size_t i = begin; i < end && !ambiguous; ++i)
                for (std::size_t j = i + 1; j < end && !ambiguous; ++j)
                    ambiguous = byNsc[i].MinTemperature != byNsc[j].MinTemperature &&
                                byNsc[i].MaxTemperature != byNsc[j].MaxTemperature;
            begin = end;
        }
    }

    for (const auto& row : rows) {
        // The row must cover the scale and allow its span, computed in 64 bits. When the table is
        // ambiguous, the row's lower bound must also have the same sign as the scale's.
        const bool candidate = row.NSC == Input->Nsc && row.MinTemperature <= row.MaxTemperature &&
                               row.MinTemperature <= ScaleMin && row.MaxTemperature >= ScaleMax &&
                               static_cast<std::int64_t>(ScaleMax) - ScaleMin >= row.MinSpan &&
                               (!ambiguous || (row.MinTemperature < 0) == (ScaleMin < 0));
        // Rows with base accuracy 0 are accepted at any sought accuracy.
        if (!candidate || (row.BaseAccuracy != 0 && row.BaseAccuracy != SoughtAccuracy))
            continue;
        // The accuracy divides by the span: a row that leaves none is passed over.
        const std::int64_t span =
            ambiguous ? static_cast<std::int64_t>(row.MaxTemperature) - row.MinTemperature
                      : static_cast<std::int64_t>(ScaleMax) - ScaleMin;
        // With an ambiguous table the span is the row's own range. Otherwise it is the scale's.
        if (span <= 0)
            continue;
        if (ambiguous) {
            ScaleMin = row.MinTemperature;
            ScaleMax = row.MaxTemperature;
        }
        Accuracy = ComputeAccuracy(row.BaseAccuracy, row.ErrorPr, row.ErrorC);
        // Input records the row's base accuracy, while Accuracy holds the accuracy computed from
        // the errors.
        Input->Accuracy = row.BaseAccuracy;
        return true;
    }
    return false;
}

// A model rated -40..85 with LCD limits -20..70 and indication requested gives -20..70. An Ex row
// of -30..60 then narrows this to -20..60.
void CTemperatureTransducer::GetAmbientLimits(std::int32_t& min, std::int32_t& max) const {
    const auto& t = Data.TechData;
    min = t.MinAmbientTemperature;
    max = t.MaxAmbientTemperature;
    if (t.Indicator && Is(Input->LocalIndication, u"да"))
        Narrow(min, max, t.MinAmbientTemperatureLCD, t.MaxAmbientTemperatureLCD);
    if (!Is(Input->ExProtection, u"б/в"))
        Narrow(min, max, ExAmbientMin, ExAmbientMax);
}

bool CTemperatureTransducer::CheckAmbientTemperature() const {
    const QString& type = Input->SensorType;
    // Panel and other mountings are not checked for ambient temperature.
    if (!Is(type, u"интегральный") && !Is(type, u"удаленный полевой"))
        return true;
    std::int32_t min = 0, max = 0;
    GetAmbientLimits(min, max);
    const auto requiredMin = TruncToInt32(Input->MinAmbientTemperature);
    const auto requiredMax = TruncToInt32(Input->MaxAmbientTemperature);
    // Both required bounds must convert and lie within the limits, ends included.
    return requiredMin && requiredMax && min <= *requiredMin && max >= *requiredMax;
}

bool CTemperatureTransducer::CheckCodeCriterion(const QString& name, const QString& value) const {
    const QString& model = Data.TechData.TemperatureTransducerModel;
    // These names never hold for a transducer.
    if (Is(name, u"НП") || Is(name, u"Класс допуска"))
        return false;
    if (Is(name, u"Модель") || Is(name, u"Модель НП"))
        return model == value;
    if (Is(name, u"Кроме модели") || Is(name, u"Кроме модели НП"))
        return model != value;
    // Only the three mounting texts count, and the value must equal the requested mounting.
    if (Is(name, u"Тип монтажа преобразователя"))
        return (Is(value, u"интегральный") || Is(value, u"удаленный щитовой") ||
                Is(value, u"удаленный полевой")) &&
               Input->SensorType == value;
    // The rest reads as the sensor's on the transducer's own values: its scale, the PN and
    // thread of its requirement copy.
    const QString noTolerance;
    // The tolerance is passed empty, and the model fills both model slots.
    return CheckSensorCriterion({*Input, model, Input->PN, ScaleMin, ScaleMax, noTolerance,
                                 Input->Thread, model, AdoptedCodes},
                                name, value);
}

bool CTemperatureTransducer::GetOrderingCode(QString& code, QString& comment) {
    return accessory::GetOrderingCode(
        *this, Data.TechData.TemperatureTransducerModelOrderingCodeKey, code, comment);
}

bool CTemperatureTransducer::GetSpecDescription(QString& text) {
    return accessory::GetSpecDescription(
        *this, Data.TechData.TemperatureTransducerModelOrderingCodeKey,
        [&](const QString& t) {
            // Only the first "<T>" is replaced by the scale, for example "-50...150".
            return composition::ReplaceFirst(t, QStringLiteral("<T>"),
                                             QString::number(ScaleMin) + QStringLiteral("...") +
                                                 QString::number(ScaleMax));
        },
        text);
}
