/*
 * Decides whether one criterion of a temperature sensor's rule row holds for the current
 * requirement. SensorCriterionHolds tries the criterion name against several groups in turn:
 * always-holding and option names, the numeric table, the plain text-equality table, and finally
 * the individual names. Each group reads from SensorCriterionSources, and an unknown name fails.
 * CheckSensorCriterion wraps this under the Report conversion policy. The remaining functions
 * build the placeholder and name texts used in specifications.
 */
#include "temperature/SensorCriteria.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <algorithm>

using composition::BareNumber;

// SensorCriterionHolds finds a row by exact name, then passes the field's value and the row's Bare
// policy to WholeNumberCriterionHolds.
const std::array<SensorNumericName, 11> SensorNumericNames = {{
    {u"Длина проводов", SensorField::CableLength, false, BareNumber::EqualsField},
    {u"Количество ЧЭ", SensorField::SensingElements, false, BareNumber::EqualsField},
    {u"Монтажная длина", SensorField::MountLength, false, BareNumber::EqualsField},
    {u"Температура окр среды max", SensorField::MaxAmbientTemperature, true, BareNumber::Refused},
    {u"Температура окр среды min", SensorField::MinAmbientTemperature, true, BareNumber::Refused},
    {u"Температура процессса max", SensorField::MaxTemperature, true, BareNumber::Refused},
    {u"Температура процессса min", SensorField::MinTemperature, true, BareNumber::Refused},
    {u"Шкала max", SensorField::ScaleMax, false, BareNumber::Refused},
    {u"Шкала min", SensorField::ScaleMin, false, BareNumber::Refused},
    {u"DN фланца", SensorField::DN, false, BareNumber::EqualsField},
    {u"PN фланца", SensorField::PN, true, BareNumber::EqualsWholePart},
}};

namespace {

// Names that hold when one requirement text equals the value.
struct RequirementText {
    const char16_t* Name;
    QString TemperatureInputData::*Field;
};

// Each entry holds when the requirement field, reached through its member pointer, equals the
// value exactly.
constexpr RequirementText kRequirementTexts[] = {
    {u"Взрывозащита", &TemperatureInputData::ExProtection},
    {u"Температурный класс", &TemperatureInputData::TemperatureClass},
    {u"Индикация", &TemperatureInputData::LocalIndication},
    {u"Тип контакта 1", &TemperatureInputData::Contact1},
    {u"Тип контакта 2", &TemperatureInputData::Contact2},
    {u"Форма корпуса", &TemperatureInputData::Form},
    {u"Схема подключения", &TemperatureInputData::Wiring},
    {u"Тип контроля", &TemperatureInputData::ControlType},
    {u"Тип НСХ", &TemperatureInputData::Nsc},
};

// Connection words by ConnectionKind.
constexpr const char16_t* kConnectionKinds[] = {u"фланцевое", u"резьбовое", u"вставное",
                                                u"прижимное", u"приварное", u"панельное"};

bool Is(const QString& text, const char16_t* literal) {
    return text == QStringView(literal);
}

// The catalogue word "интегрированный" matches the requirement's "интегральный". Each named kind
// also needs a chosen transducer, and "нет" holds only when none is chosen, whatever the sensor
// type.
bool TransducerHolds(const SensorCriterionSources& s, const QString& value) {
    const bool chosen = !s.ChosenTransducer.isEmpty();
    const QString& type = s.Input.SensorType;
    return (Is(value, u"интегрированный") && Is(type, u"интегральный") && chosen) ||
           (Is(value, u"удаленный щитовой") && Is(type, u"удаленный щитовой") && chosen) ||
           (Is(value, u"удаленный полевой") && Is(type, u"удаленный полевой") && chosen) ||
           (Is(value, u"нет") && !chosen);
}

// Any control type other than "аналоговый" or "дискретный" never holds.
bool OutputSignalHolds(const TemperatureInputData& in, const QString& value) {
    return (Is(in.ControlType, u"аналоговый") && in.AnalogSignal == value) ||
           (Is(in.ControlType, u"дискретный") && in.DiscreteSignal == value);
}

// An index beyond the word list fails rather than reading past it.
bool ConnectionHolds(std::uint8_t kind, const QString& value) {
    return kind < std::size(kConnectionKinds) && Is(value, kConnectionKinds[kind]);
}

// Hundredths on both sides: widened to double, 0.35f times 100 cuts to 34.
bool AccuracyHolds(float accuracy, const QString& value) {
    const auto number = ExactDecimalUnits(StrToFloat(value), 100);
    const auto field = DecimalUnits(accuracy, 100);
    // If either side yields no whole number of hundredths, the criterion fails.
    return number && field && *number == *field;
}

} // namespace

// Only these three exact pairs hold; any other wording fails.
bool AggressivenessHolds(const QString& required, const QString& value) {
    return (Is(value, u"нейтральные среды") && Is(required, u"нейтральная")) ||
           (Is(value, u"слабоагрессивные среды") && Is(required, u"слабоагрессивная")) ||
           (Is(value, u"агрессивные среды") && Is(required, u"агрессивная"));
}

double SensorFieldValue(const SensorCriterionSources& s, SensorField field) {
    const TemperatureInputData& in = s.Input;
    switch (field) {
    case SensorField::CableLength:
        return in.CableLength;
    case SensorField::SensingElements:
        return in.SensingElements;
    case SensorField::MountLength:
        return in.MountLength;
    case SensorField::MaxAmbientTemperature:
        return in.MaxAmbientTemperature;
    case SensorField::MinAmbientTemperature:
        return in.MinAmbientTemperature;
    case SensorField::MaxTemperature:
        return in.MaxTemperature;
    case SensorField::MinTemperature:
        return in.MinTemperature;
    case SensorField::ScaleMax:
        return s.ScaleMax;
    case SensorField::ScaleMin:
        return s.ScaleMin;
    case SensorField::DN:
        return in.DN;
    case SensorField::PN:
        return in.PN;
    }
    // Reached only for a value outside the enumeration, since every enumerator returns above.
    return 0;
}

// value is taken by copy so that it can be moved into the numeric check.
bool SensorCriterionHolds(const SensorCriterionSources& s, const QString& name, QString value) {
    if (composition::IsAlwaysHolding(name))
        return true;
    if (composition::IsOptionName(name))
        return composition::OptionHolds(name, value, s.AdoptedCodes);
    const auto numeric = std::find_if(SensorNumericNames.begin(), SensorNumericNames.end(),
                                      [&](const SensorNumericName& n) { return Is(name, n.Name); });
    if (numeric != SensorNumericNames.end())
        return composition::WholeNumberCriterionHolds(SensorFieldValue(s, numeric->Field),
                                                      std::move(value), numeric->Bare);
    // The text table is searched only after the numeric table, so a name in both would be read as
    // numeric.
    for (const RequirementText& t : kRequirementTexts)
        if (Is(name, t.Name))
            return s.Input.*t.Field == value;

    const TemperatureInputData& in = s.Input;
    if (Is(name, u"Агрессивность"))
        return AggressivenessHolds(in.Aggressiveness, value);
    if (Is(name, u"НП"))
        return TransducerHolds(s, value);
    if (Is(name, u"Класс допуска"))
        return s.ToleranceClass == value;
    if (Is(name, u"Класс точности"))
        return AccuracyHolds(in.Accuracy, value);
    if (Is(name, u"Модель"))
        return s.Model == value;
    if (Is(name, u"Кроме модели"))
        return s.Model != value;
    if (Is(name, u"Присоединение к процессу"))
        return ConnectionHolds(in.ConnectionKind, value);
    // The thread counts only for a threaded connection (ConnectionKind 1); with any other kind the
    // criterion fails.
    if (Is(name, u"Резьба штуцера"))
        return in.ConnectionKind == 1 && s.ChosenThread == value;
    if (Is(name, u"Тип выходного сигнала"))
        return OutputSignalHolds(in, value);
    // StrToFloat raises on a non-number value, and CheckSensorCriterion's policy reports it.
    if (Is(name, u"Условное давление"))
        return EqualsAtSinglePrecision(StrToFloat(value), s.SensorPN);
    if (Is(name, u"Модель НП"))
        return s.ChosenTransducer == value;
    if (Is(name, u"Кроме модели НП"))
        return s.ChosenTransducer != value;
    return false;
}

bool CheckSensorCriterion(const SensorCriterionSources& sources, const QString& name,
                          const QString& value) {
    return composition::UnderPolicy(composition::ConversionPolicy::Report,
                                    [&] { return SensorCriterionHolds(sources, name, value); });
}

// Only the first occurrence of each placeholder is replaced; later copies stay. With ScaleMin -50
// and ScaleMax 150, "<T>" becomes "-50...150".
QString ReplaceSensorPlaceholders(const QString& text, const SensorPlaceholderValues& v) {
    const auto range = [](std::int32_t min, std::int32_t max) {
        return QString::number(min) + QStringLiteral("...") + QString::number(max);
    };
    QString result =
        composition::ReplaceFirst(text, QStringLiteral("<L>"), QString::number(v.MountLength));
    result =
        composition::ReplaceFirst(result, QStringLiteral("<l>"), QString::number(v.CableLength));
    result =
        composition::ReplaceFirst(result, QStringLiteral("<T>"), range(v.ScaleMin, v.ScaleMax));
    return composition::ReplaceFirst(result, QStringLiteral("<R>"), range(v.RangeMin, v.RangeMax));
}

// A model with a transducer and no thermowell gives "model, нормирующий преобразователь
// transducer".
QString SensorFullName(const QString& model, const QString& chosenTransducer,
                       const QString& chosenThermowell) {
    QString name = model;
    if (!chosenTransducer.isEmpty())
        name += QStringLiteral(", нормирующий преобразователь ") + chosenTransducer;
    if (!chosenThermowell.isEmpty())
        name += QStringLiteral(", защитная гильза ") + chosenThermowell;
    return name;
}

// Cut toward zero: 12.7 gives "12" and -3.9 gives "-3"; when TruncToInt32 yields nothing, the text
// is empty.
QString RequiredTemperatureText(float temperature) {
    const auto whole = TruncToInt32(temperature);
    return whole ? QString::number(*whole) : QString();
}
