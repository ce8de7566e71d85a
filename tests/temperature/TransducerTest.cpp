/*
 * Tests CTemperatureTransducer over an empty catalogue. The Transducer fixture fills a model's
 * tech data and the requirement read through Input, and Range appends accuracy rows per sensing
 * element. The tests take the checks in turn: output signal, power supply, discrete contacts, Ex
 * protection and ambient temperature. Then comes the accuracy walk, in which NextAccuracyRange
 * steps through rows from coarse to fine class. It sets the scale, the base accuracy and the
 * requirement's accuracy, which GetScale, ComputeAccuracy and the code criteria then read. With
 * flexible search on, several checks adopt a value the model offers instead of failing.
 */
#include "CatalogueFixture.h"
#include "composition/TemperatureSettings.h"
#include "TemperatureTestSupport.h"
#include "platform/core/Messages.h"
#include "temperature/TemperatureTransducer.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using temperature_test::FlexibleSearch;
using temperature_test::U;

// An analog, integral 100П transducer for 0…120 °C (standard scale 0…150).
struct Transducer {
    // Declared before t so that it is constructed when t is built with it; setting On enables
    // flexible search.
    FlexibleSearch settings{false};
    CTemperatureTransducer t{temperature_test::NoCatalogue(), settings};
    // Both refer into the transducer, so the fixture and the tests edit exactly what the checks
    // read.
    TemperatureInputData& in = *t.Input;
    TemperatureTransducerTechData& data = t.Data.TechData;

    Transducer() {
        data.TemperatureTransducerModel = U("TT");
        data.Analog = true;
        data.IntegralMount = true;
        data.Pt100_385 = true;
        data._4_20_mA_passive = true;
        data.Unprotected = true;
        data.MinAmbientTemperature = -40;
        data.MaxAmbientTemperature = 70;
        in.ControlType = U("аналоговый");
        in.AnalogSignal = U("4-20 мА");
        in.SensorType = U("интегральный");
        in.Nsc = U("100П (385)");
        in.PowerSupply = U("=24В");
        in.ExProtection = U("б/в");
        in.LocalIndication = U("нет");
        in.MinTemperature = 0;
        in.MaxTemperature = 120;
        in.MinAmbientTemperature = -30;
        in.MaxAmbientTemperature = 50;
        data.PowerSupply24VDC = true;
    }
    // Adds one accuracy row: element, measurable min and max, base class, and optional errors and
    // minimum span. A base of 0 makes the class come from the errors.
    void Range(const char* nsc, std::int32_t min, std::int32_t max, float base, float errorPr = 0,
               float errorC = 0, std::int32_t minSpan = 0) {
        t.Data.TemperatureRanges.push_back({{}, U(nsc), min, max, base, errorPr, errorC, minSpan});
    }
};

// With search off, a signal the model lacks fails. With it on, the check passes and the
// requirement takes the model's 4-20 mA.
TEST(Transducer, OutputSignalIsAdoptedUnderFlexibleSearch) {
    Transducer x;
    x.in.AnalogSignal = U("RS-485");
    EXPECT_FALSE(x.t.CheckOutputSignal());
    x.settings.On = true;
    EXPECT_TRUE(x.t.CheckOutputSignal());
    EXPECT_EQ(x.in.AnalogSignal, U("4-20 мА"));
}

// Both spellings of the supplies select the flag.
TEST(Transducer, PowerSupplySpellingsAndAdoptionOrder) {
    for (const char* supply : {"=24В", "=24 В"}) {
        Transducer x;
        x.in.PowerSupply = U(supply);
        EXPECT_TRUE(x.t.CheckPowerSupply()) << supply;
    }
    for (const char* supply : {"~220В", "~220 В"}) {
        Transducer x;
        x.data.PowerSupply220VAC = true;
        x.in.PowerSupply = U(supply);
        EXPECT_TRUE(x.t.CheckPowerSupply()) << supply;
    }
    // Under search, an unsupported supply is replaced. The no-supply option is taken when the
    // model has it, even though 24 V is also offered, and otherwise ~220В is preferred over 24 V.
    // With no flag left, the check fails.
    Transducer x;
    x.settings.On = true;
    x.in.PowerSupply = U("~220В");
    x.data.NoPowerSupply = true;
    EXPECT_TRUE(x.t.CheckPowerSupply());
    EXPECT_EQ(x.in.PowerSupply, U("без доп. ИП"));
    x.data.NoPowerSupply = false;
    x.data.PowerSupply220VAC = true;
    x.in.PowerSupply = U("нет");
    EXPECT_TRUE(x.t.CheckPowerSupply());
    EXPECT_EQ(x.in.PowerSupply, U("~220В"));
    x.data.PowerSupply220VAC = x.data.PowerSupply24VDC = false;
    EXPECT_FALSE(x.t.CheckPowerSupply());
}

// Holds the required setpoint count, the single settings row's setpoint count, and that row's
// contact flags no1, nc1, no2 and nc2.
struct DiscreteCase {
    const char* name;
    std::int32_t setpoints;
    std::int32_t rowSettings;
    bool no1, nc1, no2, nc2;
    bool passes;
};

class TransducerDiscrete : public ::testing::TestWithParam<DiscreteCase> {};

// The requirement asks "нр" for contact 1 and "нз" for contact 2, which the table answers through
// no1 and nc2. Two setpoints need both flags. A row with more setpoints than required fails, while
// a one-setpoint row serves two.
TEST_P(TransducerDiscrete, BothContactsOfTwoSetpoints) {
    const DiscreteCase& c = GetParam();
    Transducer x;
    x.in.ControlType = U("дискретный");
    x.in.SetpointCount = c.setpoints;
    x.in.Contact1 = U("нр");
    x.in.Contact2 = U("нз");
    x.t.Data.DiscreteSettings = {{{}, c.rowSettings, c.no1, c.nc1, c.no2, c.nc2}};
    EXPECT_EQ(x.t.CheckDiscreteSettings(), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransducerDiscrete,
    ::testing::Values(DiscreteCase{"both", 2, 2, true, false, false, true, true},
                      DiscreteCase{"second_only", 2, 2, false, false, false, true, false},
                      DiscreteCase{"first_only", 2, 2, true, false, false, false, false},
                      DiscreteCase{"one_setpoint", 1, 1, true, false, false, false, true},
                      DiscreteCase{"too_many_settings", 1, 2, true, false, false, true, false},
                      DiscreteCase{"one_of_two", 2, 1, true, false, false, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The Exi row's IIA cannot cover the required IIB, so the Ex di row is adopted without search. Its
// group, class and ambient limits replace the requirement's, with -20.5 and 60.9 truncated to -20
// and 60, which GetAmbientLimits then reports.
TEST(Transducer, ExProtection) {
    Transducer integral;
    integral.in.ExProtection = U("Exd");
    EXPECT_TRUE(integral.t.CheckExProtection());
    EXPECT_EQ(integral.in.ExProtection, U("Exd"));

    Transducer field;
    field.in.SensorType = U("удаленный полевой");
    field.in.ExProtection = U("Exd");
    EXPECT_FALSE(field.t.CheckExProtection());

    Transducer x;
    x.in.ExProtection = U("Exi");
    x.in.GasGroup = U("IIB");
    x.in.TemperatureClass = U("T4");
    x.t.Data.ImplosionProtection = {{{}, U("Exi"), U("IIA"), U("T6"), -60, 80},
                                    {{}, U("Ex di"), U("IIC"), U("T6"), -20.5f, 60.9f}};
    EXPECT_TRUE(x.t.CheckExProtection());
    EXPECT_EQ(x.in.ExProtection, U("Ex di"));
    EXPECT_EQ(x.in.GasGroup, U("IIC"));
    EXPECT_EQ(x.in.TemperatureClass, U("T6"));
    EXPECT_EQ(x.t.ExAmbientMin, -20);
    EXPECT_EQ(x.t.ExAmbientMax, 60);
    std::int32_t min = 0, max = 0;
    x.t.GetAmbientLimits(min, max);
    EXPECT_EQ(min, -20);
    EXPECT_EQ(max, 60);
}

TEST(Transducer, TheClassWalkGoesFromCoarseToFine) {
    SeparatorGuard guard(QLatin1Char('.'));
    platform::MessageRecorder messages;
    Transducer x;
    x.Range("100П (385)", -50, 400, 0.1f);
    x.Range("100П (385)", -50, 400, 0.5f);
    x.Range("100П (385)", -50, 400, 0.25f);
    EXPECT_TRUE(x.t.NextAccuracyRange(0));
    EXPECT_FLOAT_EQ(x.t.GetBaseAccuracy(), 0.5f);
    EXPECT_TRUE(x.t.NextAccuracyRange(1));
    EXPECT_FLOAT_EQ(x.in.Accuracy, 0.25f);
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Класс точности"), U("0.25")));
    EXPECT_TRUE(x.t.NextAccuracyRange(1));
    EXPECT_FLOAT_EQ(x.t.GetBaseAccuracy(), 0.1f);
    x.t.ScaleMin = 7;
    EXPECT_FALSE(x.t.NextAccuracyRange(1));
    EXPECT_FLOAT_EQ(x.t.GetBaseAccuracy(), 0.1f);
    std::int32_t min = 1, max = 1;
    x.t.GetScale(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 150);
}

// The next class sought, 0.25, comes from the 50П row although its element differs. The 100П
// base-0 row serves it with 0.2, computed from its errors on 0…150. Without such a row (y), the
// step fails.
TEST(Transducer, BaseZeroFitsAnyClassAndClassesComeFromEveryNsc) {
    Transducer x;
    x.Range("100П (385)", -50, 400, 0.5f);
    x.Range("50П (385)", -50, 400, 0.25f);
    x.Range("100П (385)", -50, 400, 0, 0.1f, 0.15f);
    EXPECT_TRUE(x.t.NextAccuracyRange(0));
    EXPECT_FLOAT_EQ(x.t.GetBaseAccuracy(), 0.5f);
    EXPECT_TRUE(x.t.NextAccuracyRange(1)); // 0.25 sought: the base-0 row serves
    EXPECT_FLOAT_EQ(x.t.GetBaseAccuracy(), 0.2f);

    Transducer y;
    y.Range("100П (385)", -50, 400, 0.5f);
    y.Range("50П (385)", -50, 400, 0.25f);
    EXPECT_TRUE(y.t.NextAccuracyRange(0));
    EXPECT_FALSE(y.t.NextAccuracyRange(1));
}

// Both rows cover 0…120 at the same class. With a non-negative requirement, the scale comes out as
// the 0…300 row rather than the first row's -50…200.
TEST(Transducer, AmbiguousRowsGiveTheScaleByTheSignRule) {
    Transducer x;
    x.Range("100П (385)", -50, 200, 0.5f);
    x.Range("100П (385)", 0, 300, 0.5f);
    EXPECT_TRUE(x.t.NextAccuracyRange(0));
    EXPECT_EQ(x.t.ScaleMin, 0);
    EXPECT_EQ(x.t.ScaleMax, 300);
}

// The expectations fit errorPr plus errorC as a percentage of the 150-degree span, kept no finer
// than the class passed. 0.1 + 0.3·100/150 = 0.3 beats 0.25, so 0.3 is returned, while 0.5 stays
// 0.5.
TEST(Transducer, AccuracyFromTheErrorsOverTheSpan) {
    Transducer x;
    x.t.ScaleMin = 0;
    x.t.ScaleMax = 150;
    EXPECT_NEAR(x.t.ComputeAccuracy(0.25f, 0.1f, 0.3f), 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(x.t.ComputeAccuracy(0.5f, 0.1f, 0.3f), 0.5f);
}

// No standard scale covers 0…5000: the scale stays 0…0 and a row that would divide by that
// span is passed over.
TEST(Transducer, ARowLeavingNoSpanIsPassedOver) {
    Transducer x;
    x.in.MaxTemperature = 5000;
    x.Range("100П (385)", -100, 6000, 0.5f, 0.1f, 0.3f);
    // After the failed walk, GetBaseAccuracy reports 0. The reversed row below, minimum 400 over
    // maximum -50, is passed over too.
    EXPECT_FALSE(x.t.NextAccuracyRange(0));
    EXPECT_EQ(x.t.GetBaseAccuracy(), 0);
    Transducer reversed;
    reversed.Range("100П (385)", 400, -50, 0.5f);
    EXPECT_FALSE(reversed.t.NextAccuracyRange(0));
}

TEST(Transducer, AmbientLimits) {
    Transducer panel;
    panel.in.SensorType = U("удаленный щитовой");
    panel.in.MinAmbientTemperature = -100;
    // A remote panel mount skips the ambient check, so -100 passes.
    EXPECT_TRUE(panel.t.CheckAmbientTemperature());

    Transducer x;
    x.data.Indicator = true;
    x.data.MinAmbientTemperatureLCD = -20;
    x.data.MaxAmbientTemperatureLCD = 70;
    x.in.LocalIndication = U("да");
    // The LCD limit applies only when local indication is asked, and -30 is below its -20.
    EXPECT_FALSE(x.t.CheckAmbientTemperature());
    x.in.LocalIndication = U("нет");
    EXPECT_TRUE(x.t.CheckAmbientTemperature());

    Transducer own; // an own limit of 0 is real
    own.data.MinAmbientTemperature = 0;
    EXPECT_FALSE(own.t.CheckAmbientTemperature());
}

// A model with cleared data fails. A 100П (3910) requirement fails until the model's Pt100_3916
// flag is set.
TEST(Transducer, ChecksInOrder) {
    Transducer x;
    x.Range("100П (385)", -50, 400, 0.5f);
    EXPECT_TRUE(x.t.Check());
    Transducer empty;
    empty.data = {};
    EXPECT_FALSE(empty.t.Check());
    Transducer nsc;
    nsc.Range("100П (3910)", -50, 400, 0.5f);
    nsc.in.Nsc = U("100П (3910)");
    EXPECT_FALSE(nsc.t.Check());
    nsc.data.Pt100_3916 = true;
    EXPECT_TRUE(nsc.t.Check());
}

TEST(Transducer, CriteriaDifferFromTheSensorsAndReportBadValues) {
    SeparatorGuard guard(QLatin1Char('.'));
    platform::MessageRecorder messages;
    Transducer x;
    x.in.ConnectionKind = 1;
    x.in.Thread = U("G1/2");
    x.in.PN = 2.5f;
    x.t.ScaleMax = 150;
    // "Модель НП" matches the transducer's model, "Кроме модели" passes for another model, and an
    // empty "Класс допуска" value fails.
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Модель НП"), U("TT")));
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Кроме модели"), U("TX")));
    EXPECT_FALSE(x.t.CheckCodeCriterion(U("НП"), U("нет")));
    EXPECT_FALSE(x.t.CheckCodeCriterion(U("Класс допуска"), U("")));
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Резьба штуцера"), U("G1/2")));
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Условное давление"), U("2.5")));
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Шкала max"), U(">=150")));
    EXPECT_TRUE(x.t.CheckCodeCriterion(U("Тип монтажа преобразователя"), U("интегральный")));
    EXPECT_TRUE(messages.Messages().empty());
    // An unreadable number here goes to the message recorder and the criterion returns false.
    // "2,5" under '.' and a bare "<" add exactly two messages.
    EXPECT_FALSE(x.t.CheckCodeCriterion(U("Условное давление"), U("2,5")));
    EXPECT_FALSE(x.t.CheckCodeCriterion(U("Монтажная длина"), U("<")));
    EXPECT_EQ(messages.Messages().size(), 2u);
}

TEST(Transducer, TheScaleMarker) {
    Transducer x;
    x.t.ScaleMin = -50;
    x.t.ScaleMax = 150;
    TemperatureSpecTemplates row;
    row.Position = 1;
    // <T> becomes ScaleMin...ScaleMax, here -50...150.
    row.RecordValue = U("шкала <T> °C");
    x.t.SpecTemplates = {row};
    QString text;
    EXPECT_TRUE(x.t.GetSpecDescription(text));
    EXPECT_EQ(text, U("шкала -50...150 °C \n"));
}

} // namespace
