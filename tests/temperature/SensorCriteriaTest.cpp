/*
 * Table tests pin down how CheckSensorCriterion judges one named catalogue criterion against a
 * sensor's current fields, and they check a few text helpers for names, placeholders and required
 * temperatures. Each SensorCriterion case starts from a default SensorState and lets its prepare
 * functor set only the fields that criterion reads. It then runs the check while a MessageRecorder
 * is alive and compares both the verdict and the count of recorded messages. The accuracy and
 * nominal-pressure tests hold a SeparatorGuard, so number parsing uses a known decimal separator
 * throughout.
 */
#include "temperature/SensorCriteria.h"
#include "CatalogueFixture.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// A sensor's fields as the checks leave them, lent to the criteria.
struct SensorState {
    // Holds the required point; any field that prepare leaves alone keeps the TemperatureInputData
    // default, so each case states only what its criterion reads.
    TemperatureInputData Input;
    // A non-empty default model lets the "Модель" and "Кроме модели" cases compare against it with
    // no prepare step.
    QString Model = QStringLiteral("ТСП-101");
    // Read by "Условное давление" and compared at float precision; see NominalPressure below.
    float SensorPN = 0;
    // ScaleMin and ScaleMax feed the "Шкала min" and "Шкала max" criteria.
    std::int32_t ScaleMin = 0;
    std::int32_t ScaleMax = 0;
    QString ToleranceClass;
    // Compared by "Резьба штуцера", which the cases show holds only when Input.ConnectionKind is
    // 1.
    QString ChosenThread;
    // Read by the "НП", "Модель НП" and "Кроме модели НП" criteria; empty means no transducer is
    // chosen.
    QString ChosenTransducer;
    // Each entry pairs a position with a value; "Опция N" holds when an entry at position N has
    // exactly that value.
    std::vector<TemperatureAdoptedCodes> AdoptedCodes;

    // Rebuilt on every Check, so the criterion sees whatever prepare changed; the brace order has
    // to follow the order SensorCriterionSources expects.
    SensorCriterionSources Sources() const {
        return {Input,          Model,        SensorPN,         ScaleMin,    ScaleMax,
                ToleranceClass, ChosenThread, ChosenTransducer, AdoptedCodes};
    }
    // Returns only the verdict; conversion errors reach the message recorder, which the tests
    // count separately.
    bool Check(const QString& name, const QString& value) const {
        return CheckSensorCriterion(Sources(), name, value);
    }
};

// One table row: label names the case in gtest output, name and value are the criterion as UTF-8
// literals, holds is the expected verdict and messages the expected count of recorded messages.
struct CriterionCase {
    const char* label;
    std::function<void(SensorState&)> prepare;
    const char* name;
    const char* value;
    bool holds;
    // Defaults to zero, so rows that omit it also assert that the check recorded nothing.
    int messages = 0;
};

// gtest calls this to print a parameter, so a failing row is reported by its label rather than as
// raw bytes.
void PrintTo(const CriterionCase& c, std::ostream* os) {
    *os << c.label;
}

class SensorCriterion : public ::testing::TestWithParam<CriterionCase> {};

TEST_P(SensorCriterion, HoldsAsTheNameTableSays) {
    const CriterionCase& c = GetParam();
    // Created before the check so that any message raised inside it is captured and counted.
    platform::MessageRecorder messages;
    SensorState s;
    c.prepare(s);
    // Both strings go through fromUtf8 because the table holds Cyrillic literals as narrow
    // strings.
    EXPECT_EQ(s.Check(QString::fromUtf8(c.name), QString::fromUtf8(c.value)), c.holds);
    EXPECT_EQ(static_cast<int>(messages.Messages().size()), c.messages);
    // In these cases every recorded message must carry this caption and the conversion-error text
    // about reading order codes.
    for (const auto& m : messages.Messages()) {
        EXPECT_EQ(m.caption, QStringLiteral("Сообщение"));
        EXPECT_EQ(m.text,
                  QStringLiteral("Ошибка преобразования данных\nпри чтении заказных кодов"));
    }
}

// Mount-length rows exercise every operator with a whole number. At 120, "<120" fails, while
// "<=120", ">=120", "=120" and a bare "120" hold. "!120", "120.0", "<abc", "<" and "!" each fail
// and record one message.
auto Mount(std::int32_t v) {
    return [v](SensorState& s) { s.Input.MountLength = v; };
}
// Process max is a float field, so 150.5 meets both "<151" and ">150". A fractional criterion
// number, ">=150.5", fails with one message, and a bare "150" fails without one.
auto MaxT(float v) {
    return [v](SensorState& s) { s.Input.MaxTemperature = v; };
}
auto Pn(float v) {
    return [v](SensorState& s) { s.Input.PN = v; };
}
// For cases whose criterion reads no field or reads only the SensorState defaults.
auto Nothing() {
    return [](SensorState&) {};
}

// A numeric criterion is an optional operator (<, <=, >, >=, =, !=) followed by a whole number. A
// bare number means equality for mount length, DN, cable length and sensing elements. For the max
// limits of process temperature, ambient temperature and scale, a bare number is refused without a
// message, so only operator forms can hold there.
INSTANTIATE_TEST_SUITE_P(
    Numeric, SensorCriterion,
    ::testing::Values(
        CriterionCase{"mount_less_holds", Mount(100), "Монтажная длина", "<120", true},
        CriterionCase{"mount_less_equal_fails", Mount(120), "Монтажная длина", "<120", false},
        CriterionCase{"mount_less_or_equal", Mount(120), "Монтажная длина", "<=120", true},
        CriterionCase{"mount_bare_equal", Mount(120), "Монтажная длина", "120", true},
        CriterionCase{"mount_bare_other", Mount(100), "Монтажная длина", "120", false},
        CriterionCase{"mount_not_equal", Mount(100), "Монтажная длина", "!=120", true},
        CriterionCase{"mount_not_equal_same", Mount(120), "Монтажная длина", "!=120", false},
        CriterionCase{"mount_greater", Mount(121), "Монтажная длина", ">120", true},
        CriterionCase{"mount_greater_equal", Mount(120), "Монтажная длина", ">=120", true},
        CriterionCase{"mount_equal", Mount(120), "Монтажная длина", "=120", true},
        CriterionCase{"mount_bang_is_no_operator", Mount(100), "Монтажная длина", "!120", false, 1},
        CriterionCase{"mount_bare_not_whole", Mount(120), "Монтажная длина", "120.0", false, 1},
        CriterionCase{"letters_after_less", Mount(120), "Монтажная длина", "<abc", false, 1},
        CriterionCase{"lone_less", Mount(120), "Монтажная длина", "<", false, 1},
        CriterionCase{"lone_bang", Mount(120), "Монтажная длина", "!", false, 1},
        CriterionCase{"process_max_bare_refused", MaxT(150), "Температура процессса max", "150",
                      false},
        CriterionCase{"process_max_fraction_number", MaxT(150), "Температура процессса max",
                      ">=150.5", false, 1},
        CriterionCase{"process_max_fraction_field", MaxT(150.5f), "Температура процессса max",
                      "<151", true},
        CriterionCase{"process_max_fraction_field_above", MaxT(150.5f), "Температура процессса max",
                      ">150", true},
        CriterionCase{"process_min", [](SensorState& s) { s.Input.MinTemperature = -20; },
                      "Температура процессса min", ">=-20", true},
        CriterionCase{"ambient_min", [](SensorState& s) { s.Input.MinAmbientTemperature = -50; },
                      "Температура окр среды min", "<-40", true},
        CriterionCase{"ambient_max_bare_refused",
                      [](SensorState& s) { s.Input.MaxAmbientTemperature = 40; },
                      "Температура окр среды max", "40", false},
        CriterionCase{"pn_bare_whole_part", Pn(16.9f), "PN фланца", "16", true},
        CriterionCase{"pn_operator_whole_value", Pn(16.9f), "PN фланца", "=16", false},
        CriterionCase{"pn_bare_below", Pn(15.9f), "PN фланца", "16", false},
        CriterionCase{"pn_nan_never", Pn(std::numeric_limits<float>::quiet_NaN()), "PN фланца", "0",
                      false},
        CriterionCase{"dn_bare", [](SensorState& s) { s.Input.DN = 50; }, "DN фланца", "50", true},
        CriterionCase{"cable_bare", [](SensorState& s) { s.Input.CableLength = 1000; },
                      "Длина проводов", "1000", true},
        CriterionCase{"elements_bare", [](SensorState& s) { s.Input.SensingElements = 2; },
                      "Количество ЧЭ", "2", true},
        CriterionCase{"scale_max_bare_refused", [](SensorState& s) { s.ScaleMax = 100; },
                      "Шкала max", "100", false},
        CriterionCase{"scale_max_operator", [](SensorState& s) { s.ScaleMax = 100; }, "Шкала max",
                      ">=100", true},
        CriterionCase{"scale_min_operator", [](SensorState& s) { s.ScaleMin = -50; }, "Шкала min",
                      "<0", true}));

// Appends one adopted code. "Доп. Опция 12" still finds position 12, so text may come before
// "Опция", while "Опция два" has no numeric position and records one message.
auto Adopt(std::int32_t position, const char* value) {
    return [=](SensorState& s) {
        TemperatureAdoptedCodes a;
        a.Position = position;
        a.Value = QString::fromUtf8(value);
        s.AdoptedCodes.push_back(a);
    };
}
// A pointer to member lets one helper set whichever QString field of the input a text criterion
// compares; matching is exact and case-sensitive, so "EXD" does not meet "Exd".
auto Require(QString TemperatureInputData::*field, const char* value) {
    return [=](SensorState& s) { s.Input.*field = QString::fromUtf8(value); };
}
// "НП" with "нет" holds only when no transducer is chosen, whatever SensorType says.
// "интегрированный" needs both SensorType "интегральный" and a chosen transducer. Other values,
// such as "удаленный полевой", must match SensorType. "Кроме модели НП" holds when no transducer
// is chosen or a different one is.
auto Transducer(const char* sensorType, const char* chosen) {
    return [=](SensorState& s) {
        s.Input.SensorType = QString::fromUtf8(sensorType);
        s.ChosenTransducer = QString::fromUtf8(chosen);
    };
}
// Kind 4 meets "приварное", kind 1 does not meet "резьба" and kind 6 meets no word. "Резьба
// штуцера" compares the chosen thread only under kind 1, so the same thread fails under kind 0.
auto Connection(std::uint8_t kind, const char* thread) {
    return [=](SensorState& s) {
        s.Input.ConnectionKind = kind;
        s.ChosenThread = QString::fromUtf8(thread);
    };
}
// "Тип выходного сигнала" reads AnalogSignal under "аналоговый" and DiscreteSignal under
// "дискретный". A discrete point with an empty DiscreteSignal therefore fails even though
// AnalogSignal matches, and under "местный" the criterion never holds.
auto Control(const char* type, const char* analog, const char* discrete) {
    return [=](SensorState& s) {
        s.Input.ControlType = QString::fromUtf8(type);
        s.Input.AnalogSignal = QString::fromUtf8(analog);
        s.Input.DiscreteSignal = QString::fromUtf8(discrete);
    };
}

using In = TemperatureInputData;

// An empty name and "Приоритет" hold whatever the value, while an unknown name, here one with a
// doubled space, fails silently. Aggressiveness criteria are plural phrases, e.g. "нейтральные
// среды" for the field's "нейтральная", and the field's own word does not match. "Кроме модели"
// holds only for a model other than the sensor's.
INSTANTIATE_TEST_SUITE_P(
    Texts, SensorCriterion,
    ::testing::Values(
        CriterionCase{"empty_name", Nothing(), "", "anything", true},
        CriterionCase{"priority", Nothing(), "Приоритет", "not a number", true},
        CriterionCase{"unknown_name", Nothing(), "Монтажная  длина", "120", false},
        CriterionCase{"option_adopted", Adopt(2, "Exd"), "Опция 2", "Exd", true},
        CriterionCase{"option_other_value", Adopt(2, "Exd"), "Опция 2", "Exia", false},
        CriterionCase{"option_other_position", Adopt(3, "Exd"), "Опция 2", "Exd", false},
        CriterionCase{"option_in_a_longer_name", Adopt(12, "К"), "Доп. Опция 12", "К", true},
        CriterionCase{"option_bad_position", Adopt(2, "Exd"), "Опция два", "Exd", false, 1},
        CriterionCase{"aggressiveness_neutral", Require(&In::Aggressiveness, "нейтральная"),
                      "Агрессивность", "нейтральные среды", true},
        CriterionCase{"aggressiveness_weak", Require(&In::Aggressiveness, "слабоагрессивная"),
                      "Агрессивность", "слабоагрессивные среды", true},
        CriterionCase{"aggressiveness_mismatch", Require(&In::Aggressiveness, "агрессивная"),
                      "Агрессивность", "слабоагрессивные среды", false},
        CriterionCase{"aggressiveness_raw_word", Require(&In::Aggressiveness, "агрессивная"),
                      "Агрессивность", "агрессивная", false},
        CriterionCase{"ex_protection", Require(&In::ExProtection, "Exd"), "Взрывозащита", "Exd",
                      true},
        CriterionCase{"ex_protection_case", Require(&In::ExProtection, "Exd"), "Взрывозащита",
                      "EXD", false},
        CriterionCase{"temperature_class", Require(&In::TemperatureClass, "T6"),
                      "Температурный класс", "T6", true},
        CriterionCase{"indication", Require(&In::LocalIndication, "да"), "Индикация", "да", true},
        CriterionCase{"contact_2", Require(&In::Contact2, "нз"), "Тип контакта 2", "нз", true},
        CriterionCase{"form", Require(&In::Form, "угловая"), "Форма корпуса", "прямая", false},
        CriterionCase{"wiring", Require(&In::Wiring, "трехпроводная"), "Схема подключения",
                      "трехпроводная", true},
        CriterionCase{"control_type", Require(&In::ControlType, "местный"), "Тип контроля",
                      "местный", true},
        CriterionCase{"nsc", Require(&In::Nsc, "100П (385)"), "Тип НСХ", "100П (385)", true},
        CriterionCase{"tp_none_whatever_type", Transducer("интегральный", ""), "НП", "нет", true},
        CriterionCase{"tp_none_but_chosen", Transducer("интегральный", "НП-1"), "НП", "нет", false},
        CriterionCase{"tp_integrated", Transducer("интегральный", "НП-1"), "НП", "интегрированный",
                      true},
        CriterionCase{"tp_integrated_none_chosen", Transducer("интегральный", ""), "НП",
                      "интегрированный", false},
        CriterionCase{"tp_field", Transducer("удаленный полевой", "НП-1"), "НП",
                      "удаленный полевой", true},
        CriterionCase{"tp_panel_type_mismatch", Transducer("удаленный полевой", "НП-1"), "НП",
                      "удаленный щитовой", false},
        CriterionCase{"tp_model", Transducer("", "НП-1"), "Модель НП", "НП-1", true},
        CriterionCase{"tp_except_none_chosen", Transducer("", ""), "Кроме модели НП", "НП-1", true},
        CriterionCase{"tp_except_same", Transducer("", "НП-1"), "Кроме модели НП", "НП-1", false},
        CriterionCase{"tolerance", [](SensorState& s) { s.ToleranceClass = QStringLiteral("A"); },
                      "Класс допуска", "A", true},
        CriterionCase{"model", Nothing(), "Модель", "ТСП-101", true},
        CriterionCase{"except_model_own", Nothing(), "Кроме модели", "ТСП-101", false},
        CriterionCase{"except_model_other", Nothing(), "Кроме модели", "ТСП-102", true},
        CriterionCase{"connection_welded", Connection(4, ""), "Присоединение к процессу",
                      "приварное", true},
        CriterionCase{"connection_other_word", Connection(1, ""), "Присоединение к процессу",
                      "резьба", false},
        CriterionCase{"connection_kind_out_of_list", Connection(6, ""), "Присоединение к процессу",
                      "панельное", false},
        CriterionCase{"thread_on_thread", Connection(1, "M20x1,5 наружная"), "Резьба штуцера",
                      "M20x1,5 наружная", true},
        CriterionCase{"thread_on_flange", Connection(0, "M20x1,5 наружная"), "Резьба штуцера",
                      "M20x1,5 наружная", false},
        CriterionCase{"signal_analog", Control("аналоговый", "4-20 мА", "Релейный СК"),
                      "Тип выходного сигнала", "4-20 мА", true},
        CriterionCase{"signal_discrete", Control("дискретный", "4-20 мА", "Релейный СК"),
                      "Тип выходного сигнала", "Релейный СК", true},
        CriterionCase{"signal_discrete_reads_its_own", Control("дискретный", "4-20 мА", ""),
                      "Тип выходного сигнала", "4-20 мА", false},
        CriterionCase{"signal_local_never", Control("местный", "4-20 мА", "4-20 мА"),
                      "Тип выходного сигнала", "4-20 мА", false}));

// The dialog's thirteen accuracies, as its list writes them, under either separator.
class AccuracyClass : public ::testing::TestWithParam<char> {};

// Each text is parsed into the field and must then hold for its own text and fail for each of the
// twelve others, including close pairs such as 0.2 and 0.25; none of this may record a message.
TEST_P(AccuracyClass, HoldsForEveryAccuracyOfTheDialog) {
    const QChar separator = QLatin1Char(GetParam());
    // Sets the separator the parser expects until the guard leaves scope; texts written with '.'
    // are rewritten to it first.
    SeparatorGuard guard(separator);
    platform::MessageRecorder messages;
    const char* texts[] = {"0.1", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45",
                           "0.5", "1",   "1.5",  "2",   "2.5",  "5"};
    for (const char* t : texts) {
        QString text = QString::fromUtf8(t);
        text.replace(QLatin1Char('.'), separator);
        SensorState s;
        // The cast narrows to float as the field stores it, so the match has to survive
        // single-precision rounding; 0.1f is not exactly 0.1.
        s.Input.Accuracy = static_cast<float>(StrToFloat(text));
        EXPECT_TRUE(s.Check(QStringLiteral("Класс точности"), text)) << t;
        for (const char* other : texts) {
            // Pointer comparison is enough because both loops walk the same array, so only the
            // entry under test is skipped.
            if (other == t)
                continue;
            QString otherText = QString::fromUtf8(other);
            otherText.replace(QLatin1Char('.'), separator);
            EXPECT_FALSE(s.Check(QStringLiteral("Класс точности"), otherText)) << t << " " << other;
        }
    }
    EXPECT_TRUE(messages.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Separators, AccuracyClass, ::testing::Values('.', ','));

// Against 0.35, both "0.351" and "0.349" fail without a message, so a third decimal is never
// rounded into a match. A NaN field fails as well, and the two NaN checks together add exactly one
// message.
TEST(AccuracyClass, AThirdDecimalOrABadNumberNeverHolds) {
    SeparatorGuard guard(QLatin1Char('.'));
    platform::MessageRecorder messages;
    SensorState s;
    s.Input.Accuracy = 0.35f;
    EXPECT_FALSE(s.Check(QStringLiteral("Класс точности"), QStringLiteral("0.351")));
    EXPECT_FALSE(s.Check(QStringLiteral("Класс точности"), QStringLiteral("0.349")));
    EXPECT_TRUE(messages.Messages().empty());
    s.Input.Accuracy = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(s.Check(QStringLiteral("Класс точности"), QStringLiteral("0.351")));
    EXPECT_FALSE(s.Check(QStringLiteral("Класс точности"), QStringLiteral("abc")));
    EXPECT_EQ(messages.Messages().size(), 1u);
}

// 1.6f and 6.3f are not exactly the decimal values, yet they must meet "1.6" and "6.3", so the
// comparison works at the field's float precision; "16" still fails against 1.6.
TEST(NominalPressure, ComparesAtTheFieldsSinglePrecision) {
    platform::MessageRecorder messages;
    SensorState s;
    {
        // Scoped so that this guard is gone before the ',' guard below is built.
        SeparatorGuard guard(QLatin1Char('.'));
        s.SensorPN = 1.6f;
        EXPECT_TRUE(s.Check(QStringLiteral("Условное давление"), QStringLiteral("1.6")));
        EXPECT_FALSE(s.Check(QStringLiteral("Условное давление"), QStringLiteral("16")));
        s.SensorPN = 6.3f;
        EXPECT_TRUE(s.Check(QStringLiteral("Условное давление"), QStringLiteral("6.3")));
        s.SensorPN = 25;
        EXPECT_TRUE(s.Check(QStringLiteral("Условное давление"), QStringLiteral("25")));
        EXPECT_TRUE(messages.Messages().empty());
    }
    // Under ',' the text "1,6" holds and "1.6" fails, and this part adds the single message the
    // test expects.
    SeparatorGuard guard(QLatin1Char(','));
    s.SensorPN = 1.6f;
    EXPECT_TRUE(s.Check(QStringLiteral("Условное давление"), QStringLiteral("1,6")));
    EXPECT_FALSE(s.Check(QStringLiteral("Условное давление"), QStringLiteral("1.6")));
    EXPECT_EQ(messages.Messages().size(), 1u);
}

// <R> becomes RangeMin...RangeMax, <T> becomes ScaleMin...ScaleMax, <l> the cable length and <L>
// the mount length. Each mark is replaced only at its first occurrence, so a second <L> stays, and
// text without marks comes back unchanged.
TEST(SensorPlaceholders, EachIsReplacedOnceInItsOrder) {
    SensorPlaceholderValues v;
    v.MountLength = 120;
    v.CableLength = 2000;
    v.ScaleMin = -50;
    v.ScaleMax = 150;
    v.RangeMin = -200;
    v.RangeMax = 600;
    EXPECT_EQ(ReplaceSensorPlaceholders(QStringLiteral("длина <L> мм"), v),
              QStringLiteral("длина 120 мм"));
    EXPECT_EQ(ReplaceSensorPlaceholders(QStringLiteral("<R>; <T>; <l>; <L>; <L>"), v),
              QStringLiteral("-200...600; -50...150; 2000; 120; <L>"));
    EXPECT_EQ(ReplaceSensorPlaceholders(QStringLiteral("без меток"), v),
              QStringLiteral("без меток"));
}

// Parts follow the model in a fixed order, transducer then thermowell, each with its own lead
// words. An empty part is left out together with its comma, and with neither part the result is
// the model alone.
TEST(SensorNames, FullNameNamesTheChosenParts) {
    const QString model = QStringLiteral("ТСП-101");
    EXPECT_EQ(SensorFullName(model, QStringLiteral("НП-1"), QStringLiteral("ЗГ-2")),
              QStringLiteral("ТСП-101, нормирующий преобразователь НП-1, защитная гильза ЗГ-2"));
    EXPECT_EQ(SensorFullName(model, {}, QStringLiteral("ЗГ-2")),
              QStringLiteral("ТСП-101, защитная гильза ЗГ-2"));
    EXPECT_EQ(SensorFullName(model, {}, {}), model);
}

// Whole degrees are produced by cutting toward zero, so -0.5 gives "0" with no minus sign; a NaN
// gives a null QString.
TEST(SensorNames, RequiredRangeIsCutToWholeNumbers) {
    EXPECT_EQ(RequiredTemperatureText(-20.0f), QStringLiteral("-20"));
    EXPECT_EQ(RequiredTemperatureText(150.0f), QStringLiteral("150"));
    EXPECT_EQ(RequiredTemperatureText(-0.5f), QStringLiteral("0"));
    EXPECT_EQ(RequiredTemperatureText(std::numeric_limits<float>::quiet_NaN()), QString());
}

} // namespace
