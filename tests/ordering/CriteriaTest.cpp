/*
 * Parametrised tests of CheckCodeCriterion for the pressure, permeator and level models. Each case
 * gives a criterion name and its text value, and optionally a lambda that sets fields on a newly
 * made object. It expects the criterion to hold, fail or raise EConvertError. CheckCase sets the
 * case's decimal separator with SeparatorGuard, builds the object over catalogues it never reads,
 * applies the setup and then checks. Every case therefore starts from a default object. Further
 * cases pin down the numeric comparisons: thousandths cut from a float's shortest decimal, the
 * tolerance some level criteria allow, and the tank height's split into tens, units and tenths.
 */
#include "OrderingTestSupport.h"
#include "CatalogueFixture.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Holds and Fails are the bool CheckCodeCriterion returns; Raises means it throws EConvertError.
enum class Outcome { Holds, Fails, Raises };

// label names the case in test output. separator is the decimal separator set for the case, '.'
// unless given.
template <class Object> struct CriterionCase {
    const char* label;
    const char* name;
    const char* value;
    std::function<void(Object&)> setup;
    Outcome outcome;
    char separator = '.';
};

// Gives gtest the label to print for a parameter, so a failing case is named by it rather than by
// a byte dump.
template <class Object> void PrintTo(const CriterionCase<Object>& c, std::ostream* os) {
    *os << c.label;
}

// The model under test, over catalogues it never reads.
void Make(std::unique_ptr<CPressure>& made) {
    // The overloads are chosen by pointer type, so CheckCase can make any of the three models. The
    // pressure and level models also take the permeator catalogue.
    made = std::make_unique<CPressure>(UnreadCatalogues().pressure, UnreadCatalogues().permeator);
}
void Make(std::unique_ptr<CLEVEL>& made) {
    made = std::make_unique<CLEVEL>(UnreadCatalogues().level, UnreadCatalogues().permeator);
}
void Make(std::unique_ptr<CPERMEATOR>& made) {
    made = std::make_unique<CPERMEATOR>(UnreadCatalogues().permeator);
}

template <class Object> void CheckCase(const CriterionCase<Object>& c) {
    // Sets the separator for this case. With ',' set, a value written with '.' raises or fails, as
    // the cases below show.
    SeparatorGuard guard(QLatin1Char(c.separator));
    std::unique_ptr<Object> made;
    Make(made);
    Object& object = *made;
    // A null setup leaves the object as constructed.
    if (c.setup)
        c.setup(object);
    const QString name = QString::fromUtf8(c.name);
    const QString value = QString::fromUtf8(c.value);
    // A raising case must throw EConvertError whose message contains both the criterion name and
    // the value. Returning normally counts as a failure.
    if (c.outcome == Outcome::Raises) {
        try {
            object.CheckCodeCriterion(name, value);
            ADD_FAILURE() << "no conversion error";
        } catch (const platform::EConvertError& e) {
            // The message names the criterion and its value.
            EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(value)) << e.Message().toStdString();
        }
        return;
    }
    // The returned bool must be true for Holds and false for Fails.
    EXPECT_EQ(object.CheckCodeCriterion(name, value), c.outcome == Outcome::Holds);
}

// ---- Pressure -------------------------------------------------------------------------------

using PCase = CriterionCase<CPressure>;
class PressureCriterion : public ::testing::TestWithParam<PCase> {};
// Runs once for each case in every instantiation of this suite, Cases and Thousandths alike.
TEST_P(PressureCriterion, Holds) {
    CheckCase(GetParam());
}

// Each builder returns a lambda that captures its arguments by value, so a case stays valid after
// the call that built it.
auto MaxTemp(float t) {
    return [t](CPressure& p) { p.Input->MaxProcessTemperature = t; };
}
auto Accuracy(float a) {
    return [a](CPressure& p) { p.Input->Accuracy = a; };
}
// Sets the pressure type and measured range, and fixes the working pressures at 1000…4000. The
// differential-pressure criteria read those working pressures instead of the measured range.
auto Measured(const char* type, float min, float max) {
    return [=](CPressure& p) {
        p.Input->PressureType = QString::fromUtf8(type);
        p.Input->MinPressure = min;
        p.Input->MaxPressure = max;
        p.Input->MinWorkingPressure = 1000;
        p.Input->MaxWorkingPressure = 4000;
    };
}
auto Pn(float pn) {
    return [pn](CPressure& p) { p.Input->PN = pn; };
}
// With "да", modes 1 and 2 hold; with "нет", mode 0 holds. Mode 3 meets neither.
auto Remote(int mode) {
    return [mode](CPressure& p) { p.RemoteDiaphragm = mode; };
}
auto PressureModel(const char* model) {
    // ModelName is what both the model criterion and the except-model criterion compare against.
    return [model](CPressure& p) { p.TechData->ModelName = QString::fromUtf8(model); };
}
// Appends a position-value pair to AdoptedCodes; an option criterion looks it up by the number in
// its name.
auto Adopt(int position, const char* value) {
    return [=](CPressure& p) { p.AdoptedCodes.push_back({position, QString::fromUtf8(value)}); };
}

// Names are matched character for character, so the misspelt name in unknown_name fails rather
// than raising.
const char* const kMaxT = "Максимальная температура процесса, С";
const char* const kMinP = "Минимальное давление процесса, кПа";
const char* const kMaxP = "Максимальное давление процесса, кПа";
const char* const kAcc = "Точность измерения, %";
const char* const kScale = "Шкала, кПа (макс)";
const char* const kMinAmb = "Минимальная температура окр среды, С";

// Empty and priority names always hold, and unknown names fail. A value needs a comparison
// operator: a bare number or an empty value fails, while an operator without a number, or with an
// unparsable one, raises. For a vacuum range of 10…60, the minimum reads −60 and the maximum −10,
// so ">-50" fails and "=-10" holds. Here "!" alone is no operator, so "!50" fails. PN takes a bare
// number: "16" matches 16 and 16.4 but not 15.9. Ambient temperatures accept only whole numbers.
// "б/о" fails once Sticking is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressureCriterion,
    ::testing::Values(
        PCase{"empty_name", "", "x", nullptr, Outcome::Holds},
        PCase{"priority", "Приоритет", "anything", nullptr, Outcome::Holds},
        PCase{"unknown_name", "Максимальная темпратура", "<5", nullptr, Outcome::Fails},
        PCase{"less_holds", kMaxT, "<150", MaxTemp(120), Outcome::Holds},
        PCase{"less_fails_at_equal", kMaxT, "<150", MaxTemp(150), Outcome::Fails},
        PCase{"greater_equal", kMaxT, ">=150", MaxTemp(150), Outcome::Holds},
        PCase{"min_process_temperature", "Минимальная температура процесса, С", ">-50",
              [](CPressure& p) { p.Input->MinProcessTemperature = -40; }, Outcome::Holds},
        PCase{"vacuum_min_is_minus_upper", kMinP, ">-50", Measured("разрежение", 10, 60),
              Outcome::Fails},
        PCase{"plain_min_is_lower", kMinP, ">-50", Measured("избыточное", 10, 60), Outcome::Holds},
        PCase{"vacuum_max_is_minus_lower", kMaxP, "=-10", Measured("разрежение", 10, 60),
              Outcome::Holds},
        PCase{"differential_max_is_line", kMaxP, "=4000", Measured("разность давлений", 10, 60),
              Outcome::Holds},
        PCase{"differential_min_is_line", kMinP, "=1000", Measured("разность давлений", 10, 60),
              Outcome::Holds},
        PCase{"accuracy_tenth", kAcc, "=0.1", Accuracy(0.1f), Outcome::Holds},
        PCase{"accuracy_less", kAcc, "<0.5", Accuracy(0.25f), Outcome::Holds},
        // Mended: thousandths of the float's shortest decimal, 350 on both sides.
        PCase{"accuracy_035_mended", kAcc, "=0.35", Accuracy(0.35f), Outcome::Holds},
        PCase{"accuracy_035_comma", kAcc, "=0,35", Accuracy(0.35f), Outcome::Holds, ','},
        PCase{"scale_not_equal", kScale, "!=250", [](CPressure& p) { p.ScaleMax = 160; },
              Outcome::Holds},
        PCase{"scale_not_equal_same", kScale, "!=250", [](CPressure& p) { p.ScaleMax = 250; },
              Outcome::Fails},
        PCase{"bang_alone_is_no_operator", kScale, "!50", [](CPressure& p) { p.ScaleMax = 1; },
              Outcome::Fails},
        PCase{"ambient_whole", kMinAmb, "<-40",
              [](CPressure& p) { p.Input->MinAmbientTemperature = -50; }, Outcome::Holds},
        PCase{"ambient_fraction_raises", kMinAmb, "<-40.5", nullptr, Outcome::Raises},
        PCase{"max_ambient", "Максимальная температура окр среды, С", ">=70",
              [](CPressure& p) { p.Input->MaxAmbientTemperature = 70; }, Outcome::Holds},
        PCase{"bare_number", kMaxT, "50", MaxTemp(50), Outcome::Fails},
        PCase{"empty_value", kMaxT, "", MaxTemp(50), Outcome::Fails},
        PCase{"lone_operator_raises", kMaxT, "<", nullptr, Outcome::Raises},
        PCase{"bad_number_raises", kMaxT, "<abc", nullptr, Outcome::Raises},
        PCase{"wrong_separator_raises", kMaxT, "<1.5", nullptr, Outcome::Raises, ','},
        PCase{"pn_whole", "PN", "16", Pn(16), Outcome::Holds},
        PCase{"pn_cut", "PN", "16", Pn(16.4f), Outcome::Holds},
        PCase{"pn_below", "PN", "16", Pn(15.9f), Outcome::Fails},
        PCase{"pn_bad", "PN", "x", nullptr, Outcome::Raises},
        PCase{"dn", "DN", "50", [](CPressure& p) { p.Input->DN = 50; }, Outcome::Holds},
        PCase{"dn_bad", "DN", "5O", nullptr, Outcome::Raises},
        PCase{"properties_none", "Свойства среды", "б/о", nullptr, Outcome::Holds},
        PCase{"properties_none_with_flag", "Свойства среды", "б/о",
              [](CPressure& p) { p.Input->Sticking = true; }, Outcome::Fails},
        PCase{"properties_viscous", "Свойства среды", "вязкая",
              [](CPressure& p) {
                  // Another flag set beside Viscous does not stop the viscous criterion from
                  // holding.
                  p.Input->Viscous = true;
                  p.Input->SolidInclusions = true;
              },
              Outcome::Holds},
        PCase{"remote_yes_1", "Выносная мембрана", "да", Remote(1), Outcome::Holds},
        PCase{"remote_yes_2", "Выносная мембрана", "да", Remote(2), Outcome::Holds},
        PCase{"remote_no_0", "Выносная мембрана", "нет", Remote(0), Outcome::Holds},
        PCase{"remote_yes_3", "Выносная мембрана", "да", Remote(3), Outcome::Fails},
        PCase{"remote_no_3", "Выносная мембрана", "нет", Remote(3), Outcome::Fails},
        PCase{"except_own_model", "Кроме модели", "ПДМ-11", PressureModel("ПДМ-11"),
              Outcome::Fails},
        PCase{"except_other_model", "Кроме модели", "ПДМ-12", PressureModel("ПДМ-11"),
              Outcome::Holds},
        PCase{"model", "Модель", "ПДМ-11", PressureModel("ПДМ-11"), Outcome::Holds},
        PCase{"sealing_second", "Тип уплотнительной поверхности", "шип",
              [](CPressure& p) { p.Input->SealingSurface2 = QStringLiteral("шип"); },
              Outcome::Holds},
        PCase{"pressure_type", "Тип давления", "абсолютное",
              [](CPressure& p) { p.Input->PressureType = QStringLiteral("абсолютное"); },
              Outcome::Holds},
        PCase{"option_adopted", "Опция 3", "A", Adopt(3, "A"), Outcome::Holds},
        PCase{"option_other_value", "Опция 3", "B", Adopt(3, "A"), Outcome::Fails},
        PCase{"option_letters_raise", "Опция x", "A", nullptr, Outcome::Raises}));

// Thousandths: the value and the field are each read as their shortest decimal and cut, so a
// field equal to the value always meets it and a field just past a thousandth does not.
auto Scale(float s) {
    return [s](CPressure& p) { p.ScaleMax = s; };
}
INSTANTIATE_TEST_SUITE_P(
    Thousandths, PressureCriterion,
    ::testing::Values(
        PCase{"sixteenth_equal", kScale, "=0.0625", Scale(0.0625f), Outcome::Holds},
        PCase{"sixteenth_same_thousandth", kScale, "=0.0625", Scale(0.0629f), Outcome::Holds},
        PCase{"sixteenth_next_thousandth", kScale, "=0.0625", Scale(0.063f), Outcome::Fails},
        PCase{"sixteenth_not_below_itself", kScale, "<0.0625", Scale(0.0625f), Outcome::Fails},
        PCase{"sixteenth_below", kScale, "<0.0625", Scale(0.061f), Outcome::Holds},
        PCase{"half_thousandth_equal", kScale, "=0.3335", Scale(0.3335f), Outcome::Holds},
        PCase{"accuracy_035_equal", kAcc, "=0.35", Accuracy(0.35f), Outcome::Holds},
        PCase{"accuracy_035_near", kAcc, "=0.35", Accuracy(0.351f), Outcome::Fails},
        PCase{"four_decimals_equal", kScale, "=1.2345", Scale(1.2345f), Outcome::Holds},
        PCase{"four_decimals_near", kScale, "=1.2345", Scale(1.235f), Outcome::Fails},
        PCase{"below_a_thousandth_equal", kAcc, "=0.0005", Accuracy(0.0005f), Outcome::Holds},
        PCase{"below_a_thousandth_near", kAcc, "=0.0005", Accuracy(0.001f), Outcome::Fails},
        PCase{"tenth_at_least_equal", kAcc, ">=0.1", Accuracy(0.1f), Outcome::Holds},
        PCase{"tenth_at_least_near", kAcc, ">=0.1", Accuracy(0.0999f), Outcome::Fails},
        // Eight significant digits: 12345.6789f holds 12345.6787109375, whose shortest decimal
        // is 12345.679, so the field counts 12345679 thousandths. The criterion, brought to the
        // same float first, counts 12345679 too; cut straight from the double it would count
        // 12345678 and miss its own field. 12345.68f holds 12345.6796875, shortest 12345.68:
        // 12345680, one thousandth past.
        PCase{"eight_digits_equal", kScale, "=12345.6789", Scale(12345.6789f), Outcome::Holds},
        PCase{"eight_digits_not_below_itself", kScale, "<12345.6789", Scale(12345.6789f),
              Outcome::Fails},
        PCase{"eight_digits_next_thousandth", kScale, "=12345.6789", Scale(12345.68f),
              Outcome::Fails}));

// ---- Seal -----------------------------------------------------------------------------------

using SCase = CriterionCase<CPERMEATOR>;
class SealCriterion : public ::testing::TestWithParam<SCase> {};
TEST_P(SealCriterion, Holds) {
    CheckCase(GetParam());
}

auto SealMaxT(float t) {
    return [t](CPERMEATOR& s) { s.Input->MaxProcessTemperature = t; };
}
auto Capillary(float l) {
    // CapillaryLength is the field the capillary-length criterion compares.
    return [l](CPERMEATOR& s) { s.CapillaryLength = l; };
}
auto SealPn(float pn) {
    // NominalPressure is read by both the nominal-pressure criterion and PN.
    return [pn](CPERMEATOR& s) { s.NominalPressure = pn; };
}

// For this model, "!" alone means not equal, while "!=" raises, as does "<=" with no number. A
// process temperature of 199.5 misses ">=200". DN compares text, so "050" does not match 50. PN
// compares the field's shortest text using the run's separator, so 1.6 matches "1,6" under ',' but
// fails "1.6" there. The vacuum criterion needs lowercase "да" with the flag set, or "нет" with it
// clear; names this model does not know fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, SealCriterion,
    ::testing::Values(
        SCase{"max_t_200", "Максимальная температура процесса", ">=200", SealMaxT(200),
              Outcome::Holds},
        SCase{"max_t_250", "Максимальная температура процесса", ">=200", SealMaxT(250),
              Outcome::Holds},
        SCase{"max_t_199_5", "Максимальная температура процесса", ">=200", SealMaxT(199.5f),
              Outcome::Fails},
        SCase{"min_t", "Минимальная температура процесса", ">=-20",
              [](CPERMEATOR& s) { s.Input->MinProcessTemperature = -20; }, Outcome::Holds},
        SCase{"bang_not_equal", "Длина капилляра", "!2", Capillary(1.5f), Outcome::Holds},
        SCase{"bang_equal_value", "Длина капилляра", "!2", Capillary(2), Outcome::Fails},
        SCase{"bang_equals_raises", "Длина капилляра", "!=2", Capillary(2), Outcome::Raises},
        SCase{"nominal_le", "Условное давление", "<=40", SealPn(40), Outcome::Holds},
        SCase{"lone_le_raises", "Условное давление", "<=", SealPn(40), Outcome::Raises},
        SCase{"dn_text", "DN", "50", [](CPERMEATOR& s) { s.DN = 50; }, Outcome::Holds},
        SCase{"dn_leading_zero", "DN", "050", [](CPERMEATOR& s) { s.DN = 50; }, Outcome::Fails},
        SCase{"pn_whole", "PN", "16", SealPn(16), Outcome::Holds},
        // Mended: the shortest text of the 32-bit value, with the run's separator.
        SCase{"pn_fraction_mended", "PN", "1.6", SealPn(1.6f), Outcome::Holds},
        SCase{"pn_fraction_comma", "PN", "1,6", SealPn(1.6f), Outcome::Holds, ','},
        SCase{"pn_fraction_other_separator", "PN", "1.6", SealPn(1.6f), Outcome::Fails, ','},
        SCase{"vacuum_yes", "Вакуум", "да", [](CPERMEATOR& s) { s.Input->Vacuum = true; },
              Outcome::Holds},
        SCase{"vacuum_yes_clear", "Вакуум", "да", nullptr, Outcome::Fails},
        SCase{"vacuum_no", "Вакуум", "нет", nullptr, Outcome::Holds},
        SCase{"vacuum_other", "Вакуум", "Да", [](CPERMEATOR& s) { s.Input->Vacuum = true; },
              Outcome::Fails},
        SCase{"configuration", "Конфигурация", "2",
              [](CPERMEATOR& s) { s.Input->Configuration = 2; }, Outcome::Holds},
        SCase{"configuration_bad", "Конфигурация", "two", nullptr, Outcome::Raises},
        SCase{"sealing", "Тип уплотнительной поверхности", "шип",
              [](CPERMEATOR& s) { s.SealingSurface = QStringLiteral("шип"); }, Outcome::Holds},
        SCase{"instrument", "Модель датчика", "YL-110",
              [](CPERMEATOR& s) { s.Input->InstrumentModel = QStringLiteral("YL-110"); },
              Outcome::Holds},
        SCase{"except_model", "Кроме модели", "WD-200",
              [](CPERMEATOR& s) { s.TechData->PermeatorModel = QStringLiteral("WD-200"); },
              Outcome::Fails},
        SCase{"unknown", "Длина", "<5", nullptr, Outcome::Fails}));

// ---- Level ----------------------------------------------------------------------------------

using LCase = CriterionCase<CLEVEL>;
class LevelCriterion : public ::testing::TestWithParam<LCase> {};
TEST_P(LevelCriterion, Holds) {
    CheckCase(GetParam());
}

auto Height(float h) {
    return [h](CLEVEL& l) { l.Input->TankHeight = h; };
}
// The D-H criterion reads the tank height minus the maximum level: 11.005 − 10 gives about 1.005,
// and 10.995 − 10 about 0.995.
auto HeightAndMax(float h, float max) {
    return [=](CLEVEL& l) {
        l.Input->TankHeight = h;
        l.Input->MaxLevel = max;
    };
}
// The no-special-properties criterion holds when NoSpecialProperties is set, even with Viscous
// also set, and fails when both are clear.
auto Flags(bool none, bool viscous) {
    return [=](CLEVEL& l) {
        l.Input->NoSpecialProperties = none;
        l.Input->Viscous = viscous;
    };
}
auto LevelPn(float pn) {
    return [pn](CLEVEL& l) { l.Input->PN = pn; };
}

const char* const kTens = "Составная высоты ёмкости (дес. м)";
const char* const kUnits = "Составная высоты ёмкости (ед. м)";
const char* const kTenths = "Составная высоты ёмкости (дес. см)";
const char* const kDH = "Разность D-H, м";

// Lengths and a few properties tolerate a small overshoot on "<=" and "=": 2.005 meets "<=2",
// 3.008 meets "=3", and 0.5009 meets "=0.5". D-H tolerates it only on "<=". Process pressure and
// temperature get no tolerance, so 100.005 misses "<=100". As with the permeator, "!" alone means
// not equal and "!=" raises. The remote-diaphragm criterion compares lowercase words, so "Да"
// fails. The insulator criterion holds for any value once its flag is set. For the tank-height
// parts, 29.5 splits into 20, 10 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCriterion,
    ::testing::Values(
        LCase{"empty_name", "", "", nullptr, Outcome::Holds},
        LCase{"priority", "Приоритет", "x", nullptr, Outcome::Holds},
        LCase{"unknown", "Тип уровня2", "x", nullptr, Outcome::Fails},
        LCase{"option", "Опция 3", "A",
              [](CLEVEL& l) { l.AdoptedCodes.push_back({3, QStringLiteral("A")}); },
              Outcome::Holds},
        LCase{"option_letters_raise", "Опция abc", "A", nullptr, Outcome::Raises},
        LCase{"bare_number", "Высота ёмкости, м", "5", Height(5), Outcome::Fails},
        LCase{"empty_value", "Высота ёмкости, м", "", Height(5), Outcome::Fails},
        LCase{"bang", "Высота ёмкости, м", "!5", Height(6), Outcome::Holds},
        LCase{"bang_equals_raises", "Высота ёмкости, м", "!=5", Height(6), Outcome::Raises},
        LCase{"min_level_tolerance", "Минимальный измеряемый уровень, м", "<=2",
              [](CLEVEL& l) { l.Input->MinLevel = 2.005f; }, Outcome::Holds},
        LCase{"max_level_equal_tolerance", "Максимальный измеряемый уровень, м", "=3",
              [](CLEVEL& l) { l.Input->MaxLevel = 3.008f; }, Outcome::Holds},
        LCase{"pressure_no_tolerance", "Максимальное давление процесса, кПа", "<=100",
              [](CLEVEL& l) { l.Input->MaxProcessPressure = 100.005f; }, Outcome::Fails},
        LCase{"scale", "Шкала, кПа (макс)", ">=250", [](CLEVEL& l) { l.ScaleMax = 250; },
              Outcome::Holds},
        LCase{"min_process_t", "Минимальная температура процесса, С", ">=-40",
              [](CLEVEL& l) { l.Input->MinProcessTemperature = -40; }, Outcome::Holds},
        LCase{"max_process_t", "Максимальная температура процесса, С", "<=150",
              [](CLEVEL& l) { l.Input->MaxProcessTemperature = 150.5f; }, Outcome::Fails},
        LCase{"dh_le_tolerance", kDH, "<=1", HeightAndMax(11.005f, 10), Outcome::Holds},
        LCase{"dh_eq_no_tolerance", kDH, "=1", HeightAndMax(11.005f, 10), Outcome::Fails},
        LCase{"dh_ge_no_tolerance", kDH, ">=1", HeightAndMax(10.995f, 10), Outcome::Fails},
        LCase{"tens_23_5", kTens, "=20", Height(23.5f), Outcome::Holds},
        LCase{"units_23_5", kUnits, "=4", Height(23.5f), Outcome::Holds},
        LCase{"tenths_23_5", kTenths, "=5", Height(23.5f), Outcome::Holds},
        LCase{"tens_23_0", kTens, "=20", Height(23.0f), Outcome::Holds},
        LCase{"units_23_0", kUnits, "=3", Height(23.0f), Outcome::Holds},
        LCase{"tenths_23_0", kTenths, "=0", Height(23.0f), Outcome::Holds},
        LCase{"units_29_5", kUnits, "=10", Height(29.5f), Outcome::Holds},
        // Mended: the tenths of the height as written, not of the float below it.
        LCase{"tenths_23_4_mended", kTenths, "=4", Height(23.4f), Outcome::Holds},
        LCase{"tenths_12_7_mended", kTenths, "=7", Height(12.7f), Outcome::Holds},
        LCase{"units_12_7", kUnits, "=3", Height(12.7f), Outcome::Holds},
        // Mended: an equality at the field's single precision.
        LCase{"height_12_3_mended", "Высота ёмкости, м", "=12.3", Height(12.3f), Outcome::Holds},
        LCase{"height_12_3_comma", "Высота ёмкости, м", "=12,3", Height(12.3f), Outcome::Holds,
              ','},
        LCase{"height_12", "Высота ёмкости, м", "=12", Height(12), Outcome::Holds},
        LCase{"pn_16", "PN", "16", LevelPn(16), Outcome::Holds},
        LCase{"pn_1_6_mended", "PN", "1.6", LevelPn(1.6f), Outcome::Holds},
        LCase{"pn_1_6_comma", "PN", "1,6", LevelPn(1.6f), Outcome::Holds, ','},
        LCase{"ambient_whole", "Минимальная температура окр среды, С", "<-40",
              [](CLEVEL& l) { l.Input->MinAmbientTemperature = -45; }, Outcome::Holds},
        LCase{"ambient_fraction_raises", "Минимальная температура окр среды, С", "<-40,5",
              nullptr, Outcome::Raises, ','},
        LCase{"accuracy_tolerance", "Точность измерения, %", "=0.5",
              [](CLEVEL& l) { l.Input->Accuracy = 0.5009f; }, Outcome::Holds},
        LCase{"sensor_length", "Длина сенсора, мм", ">=1500", [](CLEVEL& l) { l.SensorLength = 1500; },
              Outcome::Holds},
        LCase{"range", "Максимальный диапазон измерения уровня, м", "=9.995",
              [](CLEVEL& l) {
                  // The range criterion reads the maximum minus the minimum level: 10.5 − 0.5 =
                  // 10, close enough to 9.995 to hold.
                  l.Input->MinLevel = 0.5f;
                  l.Input->MaxLevel = 10.5f;
              },
              Outcome::Holds},
        LCase{"dielectric", "Диэлектрическая проницаемость", ">=2",
              [](CLEVEL& l) { l.Input->DielectricConstant = 1.995f; }, Outcome::Holds},
        LCase{"fill_fluid", "Давление гидрост. столба заполн. жидкости, кПа", "<10",
              [](CLEVEL& l) { l.FillFluidPressure = 5; }, Outcome::Holds},
        LCase{"pf_pmax", "Разность Pf-Pmax, кПа", ">0", [](CLEVEL& l) { l.DifferencePfPmax = 1; },
              Outcome::Holds},
        LCase{"p2_pf", "Разность P2-Pf, кПа", ">0", [](CLEVEL& l) { l.DifferenceP2Pf = -1; },
              Outcome::Fails},
        LCase{"pf_p1", "Разность Pf-P1, кПа", "<0", [](CLEVEL& l) { l.DifferencePfP1 = -1; },
              Outcome::Holds},
        LCase{"remote_da_capital", "Выносная мембрана", "Да",
              [](CLEVEL& l) { l.RemoteDiaphragm = QStringLiteral("1"); }, Outcome::Fails},
        LCase{"remote_da", "Выносная мембрана", "да",
              [](CLEVEL& l) { l.RemoteDiaphragm = QStringLiteral("1"); }, Outcome::Holds},
        LCase{"remote_net", "Выносная мембрана", "нет", nullptr, Outcome::Holds},
        LCase{"properties_bo", "Свойства среды", "б/о", Flags(true, true), Outcome::Holds},
        LCase{"properties_bo_clear", "Свойства среды", "б/о", Flags(false, false),
              Outcome::Fails},
        LCase{"properties_viscous", "Свойства среды", "вязкая", Flags(false, true),
              Outcome::Holds},
        LCase{"insulator", "Термоизолятор", "anything",
              [](CLEVEL& l) { l.ThermalInsulator = true; }, Outcome::Holds},
        LCase{"insulator_clear", "Термоизолятор", "да", nullptr, Outcome::Fails},
        LCase{"symbols", "Количество символов", "x", nullptr, Outcome::Holds},
        LCase{"dn", "DN", "80", [](CLEVEL& l) { l.Input->DN = 80; }, Outcome::Holds},
        LCase{"sealing", "Тип уплотнительной поверхности", "выступ",
              [](CLEVEL& l) { l.Input->SealingSurface1 = QStringLiteral("выступ"); },
              Outcome::Holds},
        LCase{"supply", "Напряжение питания", "=24 В",
              [](CLEVEL& l) { l.Input->SupplyVoltage = QStringLiteral("=24 В"); },
              Outcome::Holds}));

TEST(TankHeight, SplitsIntoTheOrderedComponents) {
    struct Case {
        float height;
        std::int64_t tens, units, tenths;
    };
    for (const Case& c : {Case{23.5f, 20, 4, 5}, Case{23.0f, 20, 3, 0}, Case{29.5f, 20, 10, 5},
                          Case{23.4f, 20, 4, 4}, Case{12.7f, 10, 3, 7}, Case{0.3f, 0, 1, 3},
                          Case{23.01f, 20, 4, 0}}) {
        const TankHeightParts parts = SplitTankHeight(c.height);
        EXPECT_EQ(parts.Tens, c.tens) << c.height;
        EXPECT_EQ(parts.Units, c.units) << c.height;
        EXPECT_EQ(parts.Tenths, c.tenths) << c.height;
    }
    // A NaN height must give parts that sum to zero.
    const TankHeightParts none = SplitTankHeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(none.Tens + none.Units + none.Tenths, 0);
}

} // namespace
