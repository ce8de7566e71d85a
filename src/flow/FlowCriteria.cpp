/*
 * Decides the rule-row criteria that the flow meter and its transducer both understand. Numeric
 * criteria are found by name in a fixed table that pairs each with a quantity and a comparison
 * kind; NumericHolds cuts the operator from the value and compares under that kind. Text criteria
 * are matched against requirement fields by name, and the leading step covers the names the
 * composition answers itself. An empty optional tells the calling class that the name is not
 * handled here, so it can test its own names.
 */
#include "flow/FlowCriteria.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>
#include <utility>

namespace flowcriteria {

namespace {

using composition::CompareOp;

bool HoldsFor(CompareOp op, double field, double number) {
    return composition::Compare(field, op, number);
}

// Thousandths of the decimal a single-precision field holds, so 0.35 is 350 and not 349.
std::optional<std::int64_t> FieldThousandths(const Quantity& quantity) {
    if (const auto* whole = std::get_if<std::int32_t>(&quantity))
        return static_cast<std::int64_t>(*whole) * 1000;
    return DecimalUnits(std::get<float>(quantity), 1000);
}

// Only valid for int or float quantities: std::get throws on the empty alternative, which
// NumericHolds rules out first.
double AsDouble(const Quantity& quantity) {
    if (const auto* whole = std::get_if<std::int32_t>(&quantity))
        return *whole;
    return std::get<float>(quantity);
}

// The number rounded to single precision; beyond the float range it keeps its side.
float AsSingle(double number) {
    if (std::fabs(number) > std::numeric_limits<float>::max())
        return number > 0 ? std::numeric_limits<float>::infinity()
                          : -std::numeric_limits<float>::infinity();
    return static_cast<float>(number);
}

// The equality and the strict tests can hold at once: a field of 10.004 against 10 satisfies "=",
// "<=" and ">", but not "<".
bool TolerantHolds(CompareOp op, float field, float number) {
    const bool equal = FloatEqual(field, number, 0.01F);
    switch (op) {
    case CompareOp::Equal: return equal;
    case CompareOp::NotEqual: return !equal;
    case CompareOp::LessEqual: return field < number || equal;
    case CompareOp::GreaterEqual: return field > number || equal;
    case CompareOp::Less: return field < number;
    case CompareOp::Greater: return field > number;
    case CompareOp::None: return false;
    }
    return false;
}

const std::vector<std::pair<const char16_t*, QString FlowInputData::*>>& EqualityNames() {
    static const std::vector<std::pair<const char16_t*, QString FlowInputData::*>> names = {
        {u"Тип расхода", &FlowInputData::FlowKind},
        {u"Тип среды", &FlowInputData::Medium},
        {u"Агрессивность", &FlowInputData::Aggressivity},
        {u"Тип контроля", &FlowInputData::ControlType},
        {u"Индикация по месту", &FlowInputData::LocalIndication},
        {u"Тип контакта 1", &FlowInputData::Contact1},
        {u"Тип контакта 2", &FlowInputData::Contact2},
        {u"Тип расходомера", &FlowInputData::MeterType},
        {u"Тип присоединения", &FlowInputData::ConnectionType},
        {u"Присоединительная резьба", &FlowInputData::Thread},
        {u"Выходной сигнал", &FlowInputData::OutputSignal},
        {u"Напряжение питания", &FlowInputData::PowerSource},
    };
    return names;
}

const std::vector<std::pair<const char16_t*, bool FlowInputData::*>>& PropertyWords() {
    static const std::vector<std::pair<const char16_t*, bool FlowInputData::*>> words = {
        {u"б/о", &FlowInputData::Ordinary},
        {u"абразивная", &FlowInputData::Abrasive},
        {u"налипающая", &FlowInputData::Sticking},
        {u"вязкая", &FlowInputData::Viscous},
        {u"кристаллизующаяся", &FlowInputData::Crystallizable},
        {u"с твердыми включениями", &FlowInputData::SolidInclusions},
        {u"санитарно-гигиеническая", &FlowInputData::Sanitary},
    };
    return words;
}

} // namespace

// The last six names are result quantities. InputQuantity gives none for them, so each class must
// supply its own value, or their criteria fail.
const std::vector<NumericName>& NumericNames() {
    static const std::vector<NumericName> names = {
        {u"Максимальная температура окр среды, С", Numeric::MaxAmbientTemperature,
         Comparison::Whole},
        {u"Минимальная температура окр среды, С", Numeric::MinAmbientTemperature,
         Comparison::Whole},
        {u"Максимальная температура процесса, С", Numeric::MaxProcessTemperature,
         Comparison::Whole},
        {u"Минимальная температура процесса, С", Numeric::MinProcessTemperature,
         Comparison::DecimalWhole},
        {u"Максимальное давление процесса, кПа", Numeric::MaxPressure, Comparison::Exact},
        {u"Минимальное давление процесса, кПа", Numeric::MinPressure, Comparison::Exact},
        {u"Точность измерения, %", Numeric::Accuracy, Comparison::Thousandths},
        {u"Длина проводов, мм", Numeric::CableLength, Comparison::Whole},
        {u"Шкала", Numeric::Scale, Comparison::Thousandths},
        {u"Расход max эквив", Numeric::EqMaxFlow, Comparison::Thousandths},
        {u"Расход min эквив", Numeric::EqMinFlow, Comparison::Thousandths},
        {u"Потеря давления, кПа", Numeric::PressureLoss, Comparison::Tolerant},
        {u"Расход max", Numeric::DNMaxFlow, Comparison::Tolerant},
        {u"Расход min", Numeric::DNMinFlow, Comparison::Tolerant},
    };
    return names;
}

// Linear search over the fourteen names; returns null when the name is unknown.
const NumericName* FindNumeric(const QString& name) {
    for (const auto& n : NumericNames())
        if (name == QStringView(n.Name))
            return &n;
    return nullptr;
}

// The variant alternative held follows each requirement field's own type.
Quantity InputQuantity(const FlowInputData& input, Numeric quantity) {
    switch (quantity) {
    case Numeric::MaxAmbientTemperature: return input.MaxAmbientTemperature;
    case Numeric::MinAmbientTemperature: return input.MinAmbientTemperature;
    case Numeric::MaxProcessTemperature: return input.MaxProcessTemperature;
    case Numeric::MinProcessTemperature: return input.MinProcessTemperature;
    case Numeric::MaxPressure: return input.MaxPressure;
    case Numeric::MinPressure: return input.MinPressure;
    case Numeric::Accuracy: return input.Accuracy;
    case Numeric::CableLength: return input.CableLength;
    default: return std::monostate{};
    }
}

bool NumericHolds(const NumericName& name, const Quantity& quantity, QString value) {
    if (std::holds_alternative<std::monostate>(quantity))
        return false;
    // value is a copy, so whatever CutOperator does to it stays here. A value without a recognised
    // operator fails.
    const CompareOp op = composition::CutOperator(value);
    if (op == CompareOp::None)
        return false;
    switch (name.Kind) {
    case Comparison::Whole:
        return HoldsFor(op, AsDouble(quantity), StrToInt(value));
    case Comparison::DecimalWhole:
        return HoldsFor(op, AsDouble(quantity), StrToFloat(value));
    case Comparison::Exact:
        // Rounding the typed number to single precision lets "=0.1" equal a float field of 0.1,
        // which, widened to double, differs from the double 0.1.
        return HoldsFor(op, AsDouble(quantity), AsSingle(StrToFloat(value)));
    case Comparison::Thousandths: {
        // Both sides become whole thousandths, so a field of 0.35 and "<=0.35" compare as 350
        // against 350. A side that gives no value fails the test.
        const auto number = DecimalUnitsAtSinglePrecision(StrToFloat(value), 1000);
        const auto field = FieldThousandths(quantity);
        return number && field &&
               HoldsFor(op, static_cast<double>(*field), static_cast<double>(*number));
    }
    case Comparison::Tolerant:
        // The field is narrowed to float to match the single-precision tolerance test.
        return TolerantHolds(op, static_cast<float>(AsDouble(quantity)),
                             AsSingle(StrToFloat(value)));
    }
    return false;
}

std::optional<bool> InputTextHolds(const FlowInputData& input, const QString& name,
                                   const QString& value) {
    for (const auto& [text, field] : EqualityNames())
        if (name == QStringView(text))
            return value == input.*field;
    // Once the name is "Свойства среды", the answer is decided: an unknown word gives false, not
    // an empty result.
    if (name == QStringView(u"Свойства среды")) {
        for (const auto& [word, flag] : PropertyWords())
            if (value == QStringView(word))
                return input.*flag;
        return false;
    }
    if (name == QStringView(u"DN фланца"))
        return static_cast<float>(StrToInt(value)) == input.FlangeDN;
    if (name == QStringView(u"PN")) {
        // Both sides pass through TruncToInt32 and match only when both give a value and the
        // results are equal.
        const auto number = TruncToInt32(StrToFloat(value));
        const auto pn = TruncToInt32(input.PN);
        return number && pn && *number == *pn;
    }
    return std::nullopt;
}

std::optional<bool> LeadingStepHolds(const QString& name, const QString& value,
                                     const std::vector<FlowAdoptedCodes>& adopted) {
    if (composition::IsAlwaysHolding(name))
        return true;
    // An option criterion is judged against the rows this object has already adopted, so its
    // answer depends on the positions composed before it.
    if (composition::IsOptionName(name))
        return composition::OptionHolds(name, value, adopted);
    return std::nullopt;
}

} // namespace flowcriteria
