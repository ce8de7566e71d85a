/*
 * Checks whether a candidate's temperature range and accuracy meet the request. The scale comes
 * from a chosen transducer or the standard one. Each tolerance class's error at ScaleMax is taken
 * as a percentage of the scale span and combined with the transducer's base accuracy. Range rows
 * from Data.TemperatureRanges are then matched by class, by local indication or by plain range.
 * Results go to ScaleMin/ScaleMax, RangeMin/RangeMax, ToleranceClass and sometimes
 * Input->Accuracy. The local and row checks re-sort the range list in place.
 */
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"
#include "temperature/TemperatureSensor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

struct MaterialName {
    std::u16string_view Nsc;
    SensingMaterial Material;
};

// Matched by exact text; any NSC not listed maps to NoMaterial, which has no classes.
constexpr std::array<MaterialName, 8> MaterialNames = {{
    {u"100П (385)", PlatinumMaterial},
    {u"100П (3910)", PlatinumMaterial},
    {u"50П (385)", PlatinumMaterial},
    {u"50П (3910)", PlatinumMaterial},
    {u"100М (428)", CopperMaterial},
    {u"50М (428)", CopperMaterial},
    {u"ХА", ChromelAlumelMaterial},
    {u"ХК", ChromelCopelMaterial},
}};

// Δ = Constant + Slope·t on the interval; the lower limit is left out where the previous
// interval of the class ends.
struct ToleranceRule {
    std::uint8_t Material;
    char Class;
    int From;
    bool FromIncluded;
    int To;
    float Constant;
    float Slope;
};

// Platinum class A at 100 gives 0.15 + 0.002·100 = 0.35. Chromel-alumel class 1 gives 1.5 up to
// 375 and 0.004·t above it, so 376 gives 1.504.
constexpr std::array<ToleranceRule, 12> ToleranceTable = {{
    {PlatinumMaterial, 'A', -50, true, 650, 0.15f, 0.002f},
    {PlatinumMaterial, 'B', -50, true, 850, 0.3f, 0.005f},
    {PlatinumMaterial, 'C', -50, true, 850, 0.6f, 0.008f},
    {CopperMaterial, 'A', -50, true, 120, 0.15f, 0.0015f},
    {CopperMaterial, 'B', -50, true, 200, 0.25f, 0.0035f},
    {CopperMaterial, 'C', -50, true, 850, 0.5f, 0.0065f},
    {ChromelAlumelMaterial, '1', -40, true, 375, 1.5f, 0.0f},
    {ChromelAlumelMaterial, '1', 375, false, 1300, 0.0f, 0.004f},
    {ChromelAlumelMaterial, '2', -40, true, 333, 2.5f, 0.0f},
    {ChromelAlumelMaterial, '2', 333, false, 1300, 0.0f, 0.0075f},
    {ChromelCopelMaterial, '2', -40, true, 300, 2.5f, 0.0f},
    {ChromelCopelMaterial, '2', 300, false, 800, 0.7f, 0.005f},
}};

// Classes from the least accurate; the last is the one a finer transducer class may still save.
std::string_view ClassesOf(std::uint8_t material) {
    switch (material) {
    case PlatinumMaterial:
    case CopperMaterial:
        return "CBA";
    case ChromelAlumelMaterial:
        return "21";
    case ChromelCopelMaterial:
        return "2";
    default:
        return {};
    }
}

// Class errors are computed in single precision: class A over 0…100 gives 0.350000024, which
// must still meet a required 0.35.
bool ErrorFits(float error, float accuracy) {
    // A zero error, which comes from no span or no matching table interval, never fits.
    return error > 0 && (error <= accuracy || FloatEqual(error, accuracy, 0.0001f));
}

bool SameSign(std::int32_t a, std::int32_t b) {
    // Zero counts as positive, so 0 and 5 share a sign while −1 and 0 do not.
    return (a >= 0) == (b >= 0);
}

} // namespace

SensingMaterial MaterialOfNsc(const QString& nsc) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(nsc.utf16()),
                                   static_cast<std::size_t>(nsc.size()));
    for (const MaterialName& m : MaterialNames)
        if (m.Nsc == text)
            return m.Material;
    return NoMaterial;
}

float ToleranceOf(std::uint8_t material, int t, char toleranceClass) {
    // Rules are searched in table order for the material and class. A temperature outside every
    // interval gives 0.
    for (const ToleranceRule& rule : ToleranceTable) {
        if (rule.Material != material || rule.Class != toleranceClass)
            continue;
        const bool above = rule.FromIncluded ? t >= rule.From : t > rule.From;
        if (above && t <= rule.To)
            return rule.Constant + rule.Slope * static_cast<float>(t);
    }
    return 0.0f;
}

float CTemperatureSensor::GetClassError(std::uint8_t material, int t, char toleranceClass,
                                        float base) const {
    // A scale of no span has no relative error; 0 lets no class fit.
    const long long span = static_cast<long long>(t) - ScaleMin;
    if (span <= 0)
        return 0.0f;
    // For ScaleMin 0, t = 100, platinum class A: 0.35/100·100 = 0.35 %. With a base of 0.2 the
    // result is √(0.35² + 0.2²) ≈ 0.403.
    const float e = ToleranceOf(material, t, toleranceClass) / static_cast<float>(span) * 100.0f;
    return std::sqrt(e * e + base * base);
}

bool CTemperatureSensor::ChooseClass(std::uint8_t material, TransducerAccuracy* transducer) {
    const std::string_view classes = ClassesOf(material);
    if (classes.empty())
        return false;
    float base = transducer ? transducer->GetBaseAccuracy() : 0.0f;
    const auto accept = [&](char c) {
        if (!ErrorFits(GetClassError(material, ScaleMax, c, base), Input->Accuracy))
            return false;
        // A stored class is kept; only an empty one takes the first class that fits.
        if (ToleranceClass.isEmpty())
            ToleranceClass = QChar(c);
        return true;
    };
    for (const char c : classes)
        if (accept(c))
            return true;
    // When no class fits, the transducer (except for chromel-copel) steps through its further
    // accuracy ranges. Each new base accuracy is tried with the finest class alone.
    if (!transducer || material == ChromelCopelMaterial)
        return false;
    const int next = 1;
    while (transducer->NextAccuracyRange(next)) {
        base = transducer->GetBaseAccuracy();
        if (accept(classes.back()))
            return true;
    }
    return false;
}

namespace {

TransducerAccuracy* ChosenSource(const QString& chosen, TransducerAccuracy* transducer) {
    // With no chosen transducer, the passed one is ignored. A chosen transducer that was not
    // passed throws.
    if (chosen.isEmpty())
        return nullptr;
    if (!transducer)
        throw std::logic_error("the chosen transducer was not passed to the range check");
    return transducer;
}

} // namespace

bool CTemperatureSensor::ChooseToleranceClass(TransducerAccuracy* transducer) {
    return ChooseClass(MaterialOfNsc(Data.TechData.NSC),
                       ChosenSource(ChosenTransducer, transducer));
}

bool CTemperatureSensor::CheckRangeAndAccuracy(TransducerAccuracy* transducer) {
    TransducerAccuracy* chosen = ChosenSource(ChosenTransducer, transducer);
    if (chosen)
        chosen->GetScale(ScaleMin, ScaleMax);
    else
        GetStandardScale(ScaleMin, ScaleMax);
    // A 0…0 scale means none was found, and the check fails.
    if (ScaleMin == 0 && ScaleMax == 0)
        return false;

    const TemperatureSensorTechData& tech = Data.TechData;
    const QString& control = Input->ControlType;
    bool result = false;
    // Passes accumulate. A passive 4–20 mA candidate tries the plain rows. Analog control, or
    // discrete control with a transducer, picks a class and then a range row for the method. Local
    // control tries the local range, and discrete control without a transducer tries the rows. Any
    // success makes the result true.
    if (tech._4_20_mA_passive || tech._4_20_mA_passive_HART)
        result = CheckRangeRows();
    if (control == u"аналоговый" || (control == u"дискретный" && chosen)) {
        // If no class can be chosen, the result is only what the 4–20 mA row check found.
        if (!ChooseClass(MaterialOfNsc(tech.NSC), chosen))
            return result;
        if (tech.Method == u"терморезистивный" && CheckResistanceThermometerClass())
            result = true;
        else if (tech.Method == u"термоэлектрический" && CheckThermocoupleClass())
            result = true;
    } else if (control == u"местный") {
        if (CheckLocalRange())
            result = true;
    }
    if (control == u"дискретный" && !chosen && CheckRangeRows())
        result = true;
    return result;
}

namespace {

// A range row for the stored class or, failing that, each finer one in turn; a class not in
// the list tries the finest alone.
bool FindRangeFromStoredClass(CTemperatureSensor& s, std::string_view worstFirst) {
    // For "CBA" with stored "B", from is 1, so B then A are tried. An empty or unlisted stored
    // class starts at the last, finest entry.
    std::size_t from = worstFirst.size() - 1;
    for (std::size_t i = 0; i < worstFirst.size(); ++i)
        if (s.ToleranceClass == QString(QChar(worstFirst[i])))
            from = i;
    for (std::size_t i = from; i < worstFirst.size(); ++i)
        if (s.FindRangeForClass(QString(QChar(worstFirst[i]))))
            return true;
    return false;
}

} // namespace

bool CTemperatureSensor::CheckResistanceThermometerClass() {
    return FindRangeFromStoredClass(*this, "CBA");
}

bool CTemperatureSensor::CheckThermocoupleClass() {
    return FindRangeFromStoredClass(*this, "321");
}

bool CTemperatureSensor::FindRangeForClass(const QString& toleranceClass) {
    bool found = false;
    for (const TemperatureSensors_TemperatureRanges& row : Data.TemperatureRanges) {
        if (row.NSC != Input->Nsc)
            continue;
        // A row with no class fits any class, and its empty class is then stored.
        if (!row.ToleranceClass.isEmpty() && row.ToleranceClass != toleranceClass)
            continue;
        // The row must start at or below either the scale minimum or the requested minimum, and
        // reach at least the scale maximum.
        if (!(row.MinTemperature <= ScaleMin || row.MinTemperature <= Input->MinTemperature))
            continue;
        if (row.MaxTemperature < ScaleMax)
            continue;
        // The walk goes on: the last fitting row decides.
        RangeMin = row.MinTemperature;
        RangeMax = row.MaxTemperature;
        ToleranceClass = row.ToleranceClass;
        found = true;
    }
    return found;
}

bool CTemperatureSensor::CheckLocalRange() {
    auto& rows = Data.TemperatureRanges;
    // Worst base accuracy first, equal accuracies by ascending maximum, equal keys in list order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.BaseAccuracy != b.BaseAccuracy)
            return a.BaseAccuracy > b.BaseAccuracy;
        return a.MaxTemperature < b.MaxTemperature;
    });
    std::int32_t lo = ScaleMin;
    std::int32_t hi = ScaleMax;
    // A single row is measured against the scale. Otherwise the requested limits are truncated to
    // integers, and a limit that does not fit fails.
    if (rows.size() != 1) {
        const auto min = TruncToInt32(Input->MinTemperature);
        const auto max = TruncToInt32(Input->MaxTemperature);
        if (!min || !max)
            return false;
        lo = *min;
        hi = *max;
    }
    for (const auto& row : rows) {
        // The first covering row whose base accuracy meets the request is taken, so the least
        // accurate acceptable row wins. A non-negative lower limit also needs a non-negative row
        // minimum. The request's accuracy is then set to the row's.
        if (row.MinTemperature <= lo && row.MaxTemperature >= hi &&
            (lo < 0 || row.MinTemperature >= 0) && row.BaseAccuracy <= Input->Accuracy) {
            ScaleMin = RangeMin = row.MinTemperature;
            ScaleMax = RangeMax = row.MaxTemperature;
            Input->Accuracy = row.BaseAccuracy;
            return true;
        }
    }
    return false;
}

bool CTemperatureSensor::AcceptRangeRow(bool signRule) {
    const auto candidate = [&](const TemperatureSensors_TemperatureRanges& row) {
        // A row fits when it is for the requested NSC or carries this literal, and covers the
        // requested minimum and maximum. With the sign rule, it must also start on the same side
        // of zero as ScaleMin.
        return (row.NSC == Input->Nsc || row.NSC == u"нет") &&
               row.MinTemperature <= Input->MinTemperature &&
               row.MaxTemperature >= Input->MaxTemperature &&
               (!signRule || SameSign(row.MinTemperature, ScaleMin));
    };
    const auto accept = [&](const TemperatureSensors_TemperatureRanges& row) {
        ScaleMin = RangeMin = row.MinTemperature;
        ScaleMax = RangeMax = row.MaxTemperature;
        return true;
    };
    const auto& rows = Data.TemperatureRanges;
    // A row with exactly the requested accuracy is preferred. Failing that, the first row with a
    // better accuracy is taken, and its accuracy replaces the request.
    for (const auto& row : rows)
        if (candidate(row) && row.BaseAccuracy == Input->Accuracy)
            return accept(row);
    for (const auto& row : rows) {
        if (candidate(row) && row.BaseAccuracy <= Input->Accuracy) {
            Input->Accuracy = row.BaseAccuracy;
            return accept(row);
        }
    }
    return false;
}

bool CTemperatureSensor::CheckRangeRows() {
    // Ascending maximum; among equal maxima the narrowest covering row (the finest scale) first,
    // then the worst base accuracy.
    std::stable_sort(Data.TemperatureRanges.begin(), Data.TemperatureRanges.end(),
                     [](const auto& a, const auto& b) {
                         if (a.MaxTemperature != b.MaxTemperature)
                             return a.MaxTemperature < b.MaxTemperature;
                         if (a.MinTemperature != b.MinTemperature)
                             return a.MinTemperature > b.MinTemperature;
                         return a.BaseAccuracy > b.BaseAccuracy;
                     });
    // The sign rule is tried over the whole list first and dropped only when no row passes with
    // it. Rows (min, max) of (0,100), (−50,150) and (0,150) sort as (0,100), (0,150), (−50,150).
    return AcceptRangeRow(true) || AcceptRangeRow(false);
}
