/*
 * Tests the step that turns the temperature dialog's text inputs into a search request.
 * ValidateTemperatureRequest checks the inputs and shows at most one message, which a
 * MessageRecorder captures. FillTemperatureRequest then builds a TemperatureInputData from the
 * inputs plus stTSettings defaults. Each validation case starts from Valid() and changes one or
 * two fields, so an unexpected message points at that change or at the order of the checks. Other
 * tests cover how the control type picks setpoint contacts, how a comma decimal separator reads
 * back, and how a result line's leading number is parsed.
 */
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "temperature/DialogRequest.h"

#include <gtest/gtest.h>
#include <functional>

using platform::MessageRecorder;
using platform::MsgIcon;

namespace {

// Inputs that pass every check.
TemperatureDialogInputs Valid() {
    // Each case mutates its own copy of this baseline; fields not set here keep the struct's
    // defaults, and the cases below that pass rely on those defaults passing too.
    TemperatureDialogInputs in;
    in.Producer = QStringLiteral("*");
    in.Medium = QStringLiteral("жидкость");
    in.ControlType = QStringLiteral("аналоговый");
    in.Zones = QStringLiteral("1");
    in.SensingElements = QStringLiteral("1");
    in.Aggressiveness = 0;
    in.Geometry = QStringLiteral("простая");
    in.LocalIndication = QStringLiteral("нет");
    in.MinTemperature = QStringLiteral("0");
    in.MaxTemperature = QStringLiteral("100");
    in.MinAmbientTemperature = QStringLiteral("-40");
    in.MaxAmbientTemperature = QStringLiteral("50");
    in.MinOverpressure = QStringLiteral("0");
    in.MaxOverpressure = QStringLiteral("100");
    in.Accuracy = QStringLiteral("1");
    return in;
}

// The expected texts are compared with the shown message as whole strings, so every character,
// line break and blank must match.
const char* kMissing = "Для продолжения работы должны быть указаны\nвсе требования к средству "
                       "измерения!";
// The run of blanks before the line break is part of the expected text; trimming it would make
// every whole-number case fail.
const char* kWhole = "Значение температуры должно быть задано целым числом!                      "
                     "          \nПерепроверьте введенные данные";
const char* kOrder = "Максимальное значение параметра не может быть\nменьше минимального значения!";
const char* kBadParameter =
    "Один из параметров контроля и эксплуатации задан неверно!\nПерепроверьте введенные данные";
// The bounds in these three messages are inclusive: the Limits case passes at exactly -297, 1500,
// -65, 130, -101.3 and 1000000, while -298, 1501, -66, -101.4 and 1000000.1 each fail.
const char* kRange = "Допустимые пределы измеряемых температур [-297; 1500] гр С!";
const char* kAmbient = "Допустимые пределы температур окр. среды [-65; 130] гр С!";
const char* kPressure = "Допустимые пределы избыточного давления [-101.3; 1 000 000] кПа";

// One validation row: change edits the valid baseline, message is the exact expected text, and
// icon is Stop unless the row overrides it (the missing-field rows use None).
struct ValidationCase {
    const char* name;
    std::function<void(TemperatureDialogInputs&)> change;
    const char* message; // null: passes
    MsgIcon icon = MsgIcon::Stop;
};

// Parameterised over ValidationCase rows; each row becomes one test named after its name field.
class Validation : public ::testing::TestWithParam<ValidationCase> {};

// The recorder is created before validation so it captures what the call shows; exactly one
// message is expected even when several fields are bad, so the order of the checks is part of what
// is tested.
TEST_P(Validation, ShowsTheFirstFailure) {
    const ValidationCase& c = GetParam();
    TemperatureDialogInputs in = Valid();
    c.change(in);
    MessageRecorder messages;
    // The return value must be true exactly when the row expects no message.
    EXPECT_EQ(ValidateTemperatureRequest(in), c.message == nullptr);
    if (!c.message) {
        EXPECT_TRUE(messages.Messages().empty());
        return;
    }
    // ASSERT rather than EXPECT, so the indexing below is never reached on an empty list.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка ввода данных"));
    EXPECT_EQ(messages.Messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(messages.Messages()[0].icon, c.icon);
}

// The expected texts and field values are Cyrillic UTF-8 literals, so they go through fromUtf8
// rather than a Latin-1 conversion.
void Set(QString& field, const char* text) {
    field = QString::fromUtf8(text);
}

// The last argument names each instance after the row, so row names must be unique and usable in a
// test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validation,
    ::testing::Values(
        ValidationCase{"Limits", [](auto& in) {
                           // Every bound at its extreme value at once; the row expects success,
                           // which pins the limits as inclusive.
                           Set(in.MinTemperature, "-297");
                           Set(in.MaxTemperature, "1500");
                           Set(in.MinAmbientTemperature, "-65");
                           Set(in.MaxAmbientTemperature, "130");
                           Set(in.MinOverpressure, "-101.3");
                           Set(in.MaxOverpressure, "1000000");
                       }, nullptr},
        ValidationCase{"ExUnchosen", [](auto& in) { in.ExProtection = -1; }, nullptr},
        ValidationCase{"NoExNeedsNoGroup", [](auto& in) { in.ExProtection = 0; }, nullptr},
        ValidationCase{"NoProducer", [](auto& in) { in.Producer.clear(); }, kMissing,
                       MsgIcon::None},
        ValidationCase{"NoAggressiveness", [](auto& in) { in.Aggressiveness = -1; }, kMissing,
                       MsgIcon::None},
        ValidationCase{"NoZones", [](auto& in) { in.Zones.clear(); }, kMissing, MsgIcon::None},
        ValidationCase{"ExiWithoutClass", [](auto& in) {
                           // Exi protection with a gas group but no temperature class is reported
                           // as a missing requirement, not as a bad value.
                           in.ExProtection = 1;
                           Set(in.GasGroup, "IIA");
                       }, kMissing, MsgIcon::None},
        ValidationCase{"MissingBeforeNumbers", [](auto& in) {
                           // An empty accuracy and a non-numeric temperature together give the
                           // missing message, so completeness is checked before any number is
                           // parsed.
                           in.Accuracy.clear();
                           Set(in.MinTemperature, "x");
                       }, kMissing, MsgIcon::None},
        ValidationCase{"Fraction", [](auto& in) { Set(in.MaxTemperature, "12.5"); }, kWhole},
        ValidationCase{"EmptyAmbient", [](auto& in) { in.MaxAmbientTemperature.clear(); },
                       kWhole},
        ValidationCase{"Beyond32Bits", [](auto& in) { Set(in.MaxTemperature, "4294967296"); },
                       kWhole},
        ValidationCase{"MeasuredOrder", [](auto& in) { Set(in.MinTemperature, "200"); }, kOrder},
        ValidationCase{"LetterInPressure", [](auto& in) { Set(in.MaxOverpressure, "1a"); },
                       kBadParameter},
        ValidationCase{"OrderBeforeLetter", [](auto& in) {
                           // Minimum temperature 200 over the baseline maximum of 100, plus a
                           // letter in the pressure: the order message wins, so temperature order
                           // is checked before the pressure text is parsed.
                           Set(in.MinTemperature, "200");
                           Set(in.MinOverpressure, "a");
                       }, kOrder},
        ValidationCase{"PressureOrder", [](auto& in) { Set(in.MinOverpressure, "200"); },
                       kOrder},
        ValidationCase{"AmbientOrder", [](auto& in) { Set(in.MinAmbientTemperature, "60"); },
                       kOrder},
        ValidationCase{"BelowRange", [](auto& in) { Set(in.MinTemperature, "-298"); }, kRange},
        ValidationCase{"AboveRange", [](auto& in) { Set(in.MaxTemperature, "1501"); }, kRange},
        ValidationCase{"AmbientRange", [](auto& in) { Set(in.MinAmbientTemperature, "-66"); },
                       kAmbient},
        ValidationCase{"BelowVacuum", [](auto& in) { Set(in.MinOverpressure, "-101.4"); },
                       kPressure},
        ValidationCase{"AbovePressure", [](auto& in) { Set(in.MaxOverpressure, "1000000.1"); },
                       kPressure}),
    [](const auto& p) { return std::string(p.param.name); });

// Settings whose values FillTemperatureRequest copies into the request; "вставное" as the
// connection type is what turns into ConnectionKind 2 in the test below.
stTSettings Defaults() {
    stTSettings d;
    d.tsensor_type = QStringLiteral("термопреобразователь");
    d.tsensor_output_part = QStringLiteral("с клеммной головкой");
    d.tsensor_form = QStringLiteral("прямая");
    d.tsensor_nsc = QStringLiteral("100П");
    d.tnum_of_wires = QStringLiteral("3");
    d.tconnection_thread = QStringLiteral("M20x1,5");
    d.toutput_discrete_signal = QStringLiteral("реле");
    d.toutput_analog_signal = QStringLiteral("4-20 мА");
    d.tpower_supply = QStringLiteral("24 В");
    d.tgost_form = QStringLiteral("исп. 1");
    d.tdin_form = QStringLiteral("B1");
    d.tconnection_type = QStringLiteral("вставное");
    d.tPN = 16;
    d.tDN = 50;
    d.tcable_length = 2000;
    d.tmount_length = 120;
    d.tcomplete_pr_sleeve = true;
    return d;
}

// The control text "дискретный (2 уставки)" is split into the control type "дискретный" and
// SetpointCount 2, contact texts come out lower case, aggressiveness 1 maps to "слабоагрессивная"
// with PureMedium false, and ExProtection 2 maps to "Exd".
TEST(DialogRequestFill, ControlsAndDefaults) {
    TemperatureDialogInputs in = Valid();
    Set(in.ControlType, "дискретный (2 уставки)");
    Set(in.Contact2, "НЗ");
    in.Aggressiveness = 1;
    in.ExProtection = 2;
    Set(in.GasGroup, "IIB");
    Set(in.TemperatureClass, "T4");
    Set(in.Geometry, "сложная");
    Set(in.Zones, "3");
    Set(in.SensingElements, "2");
    Set(in.MinTemperature, "-50");
    Set(in.MaxTemperature, "300");
    Set(in.MinOverpressure, "-100");
    Set(in.MaxOverpressure, "2500");
    in.SpecialProperties = true;
    TemperatureInputData r;
    FillTemperatureRequest(in, Defaults(), r);

    EXPECT_EQ(r.Producer, QStringLiteral("*"));
    EXPECT_EQ(r.ControlType, QStringLiteral("дискретный"));
    EXPECT_EQ(r.SetpointCount, 2);
    EXPECT_EQ(r.Contact1, QStringLiteral("нр"));
    EXPECT_EQ(r.Contact2, QStringLiteral("нз"));
    EXPECT_EQ(r.ExProtection, QStringLiteral("Exd"));
    EXPECT_EQ(r.GasGroup, QStringLiteral("IIB"));
    EXPECT_EQ(r.TemperatureClass, QStringLiteral("T4"));
    EXPECT_EQ(r.Aggressiveness, QStringLiteral("слабоагрессивная"));
    EXPECT_TRUE(r.ComplexGeometry);
    EXPECT_FALSE(r.PureMedium);
    EXPECT_EQ(r.Zones, 3);
    EXPECT_EQ(r.SensingElements, 2);
    EXPECT_FLOAT_EQ(r.MinTemperature, -50);
    EXPECT_FLOAT_EQ(r.MaxTemperature, 300);
    // The upper limit in kPa, as typed; the lower is only checked.
    EXPECT_FLOAT_EQ(r.Overpressure, 2500);
    EXPECT_FLOAT_EQ(r.MinAmbientTemperature, -40);
    EXPECT_FLOAT_EQ(r.MaxAmbientTemperature, 50);
    EXPECT_FLOAT_EQ(r.Accuracy, 1);
    // From the defaults.
    const stTSettings d = Defaults();
    EXPECT_EQ(r.SensorType, d.tsensor_type);
    EXPECT_EQ(r.OutputPart, d.tsensor_output_part);
    EXPECT_EQ(r.Form, d.tsensor_form);
    EXPECT_EQ(r.Nsc, d.tsensor_nsc);
    EXPECT_EQ(r.Wiring, d.tnum_of_wires);
    EXPECT_EQ(r.Thread, d.tconnection_thread);
    EXPECT_EQ(r.DiscreteSignal, d.toutput_discrete_signal);
    EXPECT_EQ(r.AnalogSignal, d.toutput_analog_signal);
    EXPECT_EQ(r.PowerSupply, d.tpower_supply);
    EXPECT_TRUE(r.ThermowellIncluded);
    EXPECT_FLOAT_EQ(r.PN, 16);
    EXPECT_EQ(r.MountLength, 120);
    EXPECT_EQ(r.CableLength, 2000);
    EXPECT_EQ(r.DN, 50);
    // Derived from tconnection_type "вставное" in Defaults().
    EXPECT_EQ(r.ConnectionKind, 2);
    EXPECT_EQ(r.GostSurfaceForm, d.tgost_form);
    EXPECT_EQ(r.DinSurfaceForm, d.tdin_form);
}

// Each control type is paired with the setpoint count and the two contacts it should produce.
// Analog and local control report zero setpoints and keep "нр" for both contacts, whatever was
// typed. One setpoint keeps only the first contact and sets the second to "нет".
TEST(DialogRequestFill, SetpointContactsAndUnchosenLists) {
    struct Case {
        const char* control;
        const char* expectedControl;
        int setpoints;
        const char* contact1;
        const char* contact2;
    };
    const Case cases[] = {
        {"аналоговый", "аналоговый", 0, "нр", "нр"},
        {"местный", "местный", 0, "нр", "нр"},
        {"дискретный (1 уставка)", "дискретный", 1, "нз", "нет"},
        {"дискретный (2 уставки)", "дискретный", 2, "нз", "нз"},
    };
    for (const Case& c : cases) {
        TemperatureDialogInputs in = Valid();
        Set(in.ControlType, c.control);
        // The hidden groups show "НЗ": only the setpoints in use count.
        Set(in.Contact1, "НЗ");
        Set(in.Contact2, "НЗ");
        // An unchosen protection (-1) must become "б/в" with an empty gas group.
        in.ExProtection = -1;
        TemperatureInputData r;
        // Preset to a value Fill would not produce, so the last check can show that an
        // unrecognised connection type leaves the field untouched.
        r.ConnectionKind = 4;
        stTSettings defaults = Defaults();
        defaults.tconnection_type = QStringLiteral("другое");
        FillTemperatureRequest(in, defaults, r);
        EXPECT_EQ(r.ControlType, QString::fromUtf8(c.expectedControl)) << c.control;
        EXPECT_EQ(r.SetpointCount, c.setpoints) << c.control;
        EXPECT_EQ(r.Contact1, QString::fromUtf8(c.contact1)) << c.control;
        EXPECT_EQ(r.Contact2, QString::fromUtf8(c.contact2)) << c.control;
        EXPECT_EQ(r.ExProtection, QStringLiteral("б/в"));
        EXPECT_TRUE(r.GasGroup.isEmpty());
        // Aggressiveness 0 from Valid() maps to "нейтральная" and a pure medium.
        EXPECT_EQ(r.Aggressiveness, QStringLiteral("нейтральная"));
        EXPECT_TRUE(r.PureMedium);
        EXPECT_EQ(r.ConnectionKind, 4) << "an unknown connection type changes nothing";
    }
}

// Switches the program-wide decimal separator to a comma for one test. SetUp saves the previous
// separator first and TearDown restores it, so tests that run later still see the original.
class CommaSeparator : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char(','));
    }
    void TearDown() override { SetDecimalSeparator(previous_); }
    QChar previous_;
};

// The accuracy list is built with the current separator, so every entry shows a comma. Entry 2,
// "0,25", must pass validation and fill as 0.25. "-101,3" is the lower pressure bound written with
// a comma, so it must still pass.
TEST_F(CommaSeparator, AccuracyListReadsBackAsItsNumber) {
    const QStringList texts = AccuracyListTexts();
    EXPECT_EQ(texts, QStringList({"0,1", "0,2", "0,25", "0,3", "0,35", "0,4", "0,45", "0,5", "1",
                                  "1,5", "2", "2,5", "5"}));
    TemperatureDialogInputs in = Valid();
    in.Accuracy = texts[2];
    Set(in.MinOverpressure, "-101,3");
    Set(in.MaxOverpressure, "2,5");
    MessageRecorder messages;
    ASSERT_TRUE(ValidateTemperatureRequest(in));
    TemperatureInputData r;
    FillTemperatureRequest(in, Defaults(), r);
    EXPECT_FLOAT_EQ(r.Accuracy, 0.25f);
    EXPECT_FLOAT_EQ(r.Overpressure, 2.5f);
}

// The number is the text before the first blank: "12    ТСП-1 (ИП-2)" gives 12. A lone "7" has no
// blank and gives 0, as do an empty string and a non-numeric first word.
TEST(ResultLines, NumberBeforeTheFirstBlank) {
    EXPECT_EQ(ParseResultNumber(QStringLiteral("12    ТСП-1 (ИП-2)")), 12);
    EXPECT_EQ(ParseResultNumber(QStringLiteral("7")), 0);
    EXPECT_EQ(ParseResultNumber(QString()), 0);
    EXPECT_EQ(ParseResultNumber(QStringLiteral("x y")), 0);
}

} // namespace
