/*
 * Tests the flexible steps of CTemperatureSensor. When a model misses a required value, each Relax
 * or Choose step looks for a value the model offers, writes it into the sensor's Input and reports
 * whether it found one. Most tests build a sensor with no catalogue and factory settings, fill its
 * Data rows and TechData flags by hand and set the required point through Input. They then call a
 * single step and check both its result and the fields it left. The last suite loads a model from
 * the sample catalogue, runs the whole chain strictly and flexibly on the same point, and compares
 * what each run leaves in four fields.
 */
#include "CatalogueFixture.h"
#include "TemperatureTestSupport.h"
#include "catalogue/TemperatureCatalogue.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using temperature_test::FlexibleSearch;
using temperature_test::TestName;
using temperature_test::U;

// A neutral point at 100 °C and 1000 kPa, so PN 10 is required of a model for neutral media.
void NeutralPoint(CTemperatureSensor& s) {
    // NoPressureRatingFails clears this flag to remove the derating, which makes the flange choice
    // fail.
    s.Data.TechData.NonAggressive = true;
    // Input is the sensor's own required point, and the steps write the values they adopt back
    // into it.
    TemperatureInputData& in = *s.Input;
    in.Aggressiveness = U("нейтральная");
    in.MaxTemperature = 100;
    in.Overpressure = 1000;
    in.Zones = 1;
    in.SensingElements = 1;
}

// ---- Mounting length under the 200 mm rule ------------------------------------------------

struct LengthRow {
    // Wiring flags matter only for resistance rows; the TR table alone carries them.
    std::int32_t length;
    bool twoWire = false, threeWire = false, fourWire = false;
};

// Rows go into both length tables; passes and lengthAfter are the expected return and the
// MountLength left behind.
struct LengthCase {
    const char* name;
    const char* method;
    std::vector<LengthRow> rows;
    bool passes;
    std::int32_t lengthAfter;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class RelaxedMountingLength : public ::testing::TestWithParam<LengthCase> {};

// The required length is 100 mm. A row shorter than that, such as 80, is passed over, and a longer
// row is taken if it exceeds 100 by at most 200, so 300 passes and 320 fails. Resistance rows must
// also carry the four-wire flag, so 150 with only two-wire is skipped. A failing run, or a method
// outside the rule such as "манометрический", leaves MountLength at 100.
TEST_P(RelaxedMountingLength, TakesTheFirstRowWithin200mmOfTheRequiredLength) {
    const LengthCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Data.TechData.Method = U(c.method);
    for (const LengthRow& r : c.rows) {
        // Both tables get the same lengths, so whichever table the method reads holds the rows.
        s.Data.MountingLengths.push_back({{}, r.length});
        s.Data.TRMountingLengths.push_back({{}, r.length, r.twoWire, r.threeWire, r.fourWire});
    }
    s.Input->MountLength = 100;
    // Resistance rows are matched against this wiring, so only their fourWire flags count.
    s.Input->Wiring = U("четырехпроводная");
    EXPECT_EQ(s.RelaxMountingLength(), c.passes);
    EXPECT_EQ(s.Input->MountLength, c.lengthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RelaxedMountingLength,
    ::testing::Values(
        LengthCase{"thermocouple_250", "термоэлектрический", {{80}, {250}, {400}}, true, 250},
        LengthCase{"thermocouple_300_exactly", "биметаллический", {{300}}, true, 300},
        LengthCase{"thermocouple_320_too_long", "термоэлектрический", {{320}, {400}}, false, 100},
        // 150 lacks the wiring and 320 is 220 mm longer than the required 100 mm.
        LengthCase{"resistance_150_then_320",
                   "терморезистивный",
                   {{150, true}, {320, false, false, true}},
                   false,
                   100},
        LengthCase{"resistance_wiring_needed",
                   "терморезистивный",
                   {{150, true}, {250, false, false, true}},
                   true,
                   250},
        LengthCase{"other_method", "манометрический", {{150}}, false, 100}),
    [](const auto& p) { return TestName(p.param.name); });

// ---- Output signal, supply and wiring ------------------------------------------------------

TEST(FlexibleSubstitutes, AdoptTheModelsFirstOutputAndSupply) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    auto& t = s.Data.TechData;
    TemperatureInputData& in = *s.Input;
    in.ControlType = U("аналоговый");
    // No output flag is set yet, so there is nothing to adopt.
    EXPECT_FALSE(s.RelaxOutputSignal());
    t.RS485 = true;
    t._4_20_mA_passive_HART = true;
    // With RS485 and passive 4-20 mA with HART both offered, an analog point adopts the HART
    // current output.
    EXPECT_TRUE(s.RelaxOutputSignal());
    EXPECT_EQ(in.AnalogSignal, U("4-20 мА + HART"));
    t.NaturalSignal = true;
    // Once the natural signal is also offered, it is preferred over the HART output.
    EXPECT_TRUE(s.RelaxOutputSignal());
    EXPECT_EQ(in.AnalogSignal, U("естественный"));

    // A discrete point relaxes DiscreteSignal instead and takes the inductive relay the model
    // offers.
    in.ControlType = U("дискретный");
    t.InductiveRelay = true;
    EXPECT_TRUE(s.RelaxOutputSignal());
    EXPECT_EQ(in.DiscreteSignal, U("Релейный индуктивный"));
    in.ControlType = U("местный");
    // A local control type has no output signal to relax.
    EXPECT_FALSE(s.RelaxOutputSignal());

    // Power supply follows the same pattern: with no supply flag set, the step fails.
    EXPECT_FALSE(s.RelaxPowerSupply());
    t.PowerSupply24VDC = true;
    t.PowerSupply220VAC = true;
    // With 24 V DC and 220 V AC both offered, 220 V AC is taken.
    EXPECT_TRUE(s.RelaxPowerSupply());
    EXPECT_EQ(in.PowerSupply, U("~220В"));
    t.NoPowerSupply = true;
    // No extra supply is preferred above both.
    EXPECT_TRUE(s.RelaxPowerSupply());
    EXPECT_EQ(in.PowerSupply, U("без доп. ИП"));
    // With a transducer chosen, the step passes and keeps the required supply, so "=36В" survives
    // even though no such flag is set.
    in.PowerSupply = U("=36В");
    s.ChosenTransducer = U("TT");
    EXPECT_TRUE(s.RelaxPowerSupply());
    EXPECT_EQ(in.PowerSupply, U("=36В"));
}

// A natural-signal point adopts "4-20 мА" from a model that offers only that, and the wiring
// link then has nothing to demand.
TEST(FlexibleSubstitutes, AnAdoptedCurrentOutputNeedsNoWiring) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    NeutralPoint(s);
    s.Data.TechData.Method = U("терморезистивный");
    s.Data.TechData._4_20_mA_passive = true;
    TemperatureInputData& in = *s.Input;
    in.ControlType = U("аналоговый");
    in.AnalogSignal = U("естественный");
    in.Wiring = U("четырехпроводная");
    EXPECT_FALSE(s.CheckOutputSignal()); // no transducer to fall back on
    // The model offers only passive 4-20 mA, which replaces the natural signal.
    EXPECT_TRUE(s.RelaxOutputSignal());
    EXPECT_EQ(in.AnalogSignal, U("4-20 мА"));
    // TRConnectionCircuits is empty here, so passing shows that the circuit rule is skipped for a
    // current output rather than met by a row.
    EXPECT_TRUE(s.RelaxConnectionCircuit());
    EXPECT_EQ(in.Wiring, U("четырехпроводная"));
}

// One circuit case: zones and signal form the point, rows are the model's circuit table,
// currentOutput sets the model's passive 4-20 mA flag and wiringAfter is the Wiring expected after
// the step.
struct CircuitCase {
    const char* name;
    std::int32_t zones;
    const char* signal;
    std::vector<TemperatureSensors_TRConnectionCircuits> rows;
    bool currentOutput;
    bool passes;
    const char* wiringAfter;
};

void PrintTo(const CircuitCase& c, std::ostream* os) {
    *os << c.name;
}

class RelaxedCircuit : public ::testing::TestWithParam<CircuitCase> {};

// Two sensing elements and two-wire wiring are required. With three zones, a required "4-20 мА"
// signal or a model that offers a current output, the step passes and leaves the wiring. Otherwise
// it takes the first row for two elements that has any wiring flag, preferring four-wire over
// three-wire, and fails when there is no such row.
TEST_P(RelaxedCircuit, AdoptsTheWiringOfTheFirstRowForTheElements) {
    const CircuitCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    // Rows are matched by their element count, so a row for one element never serves this
    // two-element point.
    s.Data.TRConnectionCircuits = c.rows;
    s.Data.TechData._4_20_mA_passive = c.currentOutput;
    TemperatureInputData& in = *s.Input;
    in.Zones = c.zones;
    in.SensingElements = 2;
    in.AnalogSignal = U(c.signal);
    in.Wiring = U("двухпроводная");
    EXPECT_EQ(s.RelaxConnectionCircuit(), c.passes);
    EXPECT_EQ(in.Wiring, U(c.wiringAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RelaxedCircuit,
    ::testing::Values(
        CircuitCase{"three_zones", 3, "естественный", {}, false, true, "двухпроводная"},
        CircuitCase{"current_signal", 1, "4-20 мА", {}, false, true, "двухпроводная"},
        CircuitCase{"four_wires_preferred",
                    1,
                    "естественный",
                    {{{}, 1, false, false, true}, {{}, 2, false, true, true}},
                    false,
                    true,
                    "четырехпроводная"},
        CircuitCase{"row_without_flags_skipped",
                    1,
                    "естественный",
                    {{{}, 2, false, false, false}, {{}, 2, false, true, false}},
                    false,
                    true,
                    "трехпроводная"},
        CircuitCase{"no_row_for_the_elements",
                    1,
                    "естественный",
                    {{{}, 1, true, true, true}},
                    false,
                    false,
                    "двухпроводная"},
        CircuitCase{
            "no_row_but_current_output", 1, "естественный", {}, true, true, "двухпроводная"}),
    [](const auto& p) { return TestName(p.param.name); });

// ---- Flanges --------------------------------------------------------------------------------

struct FlangeCase {
    // One flange case: overpressure sets the required PN, pn and dn are the requested flange, rows
    // are the model's flanges and the After fields are what Input must hold afterwards.
    const char* name;
    float overpressure; // kPa at 100 °C: the required PN
    float pn;
    std::int32_t dn;
    std::vector<std::pair<float, float>> rows; // PN, DN
    bool passes;
    float pnAfter;
    std::int32_t dnAfter;
    const char* faceAfter;
};

void PrintTo(const FlangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RelaxedFlange : public ::testing::TestWithParam<FlangeCase> {};

// The input PN is first raised to the required one when lower: 4000 turns 16 into 40, and 6300
// leaves 63 even though no row passes. The passes then look for the input PN with the input DN,
// the input PN with another DN, the input DN with a higher PN, and finally any DN. The first pass
// that finds a row wins, and a row below the required PN, like {10, 50} at 1600, is never taken.
TEST_P(RelaxedFlange, TakesTheFirstPassThatFindsARow) {
    const FlangeCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    NeutralPoint(s);
    int face = 0;
    for (const auto& [pn, dn] : c.rows) {
        TemperatureSensor_Flanges row;
        // Faces are numbered from 1 in row order, so the expected face shows which row was chosen.
        row.SurfaceType = U("исп.") + QString::number(++face);
        row.PN = pn;
        row.DN = dn;
        s.Data.Flanges.push_back(row);
    }
    TemperatureInputData& in = *s.Input;
    in.Overpressure = c.overpressure;
    in.PN = c.pn;
    in.DN = c.dn;
    // No row carries these faces. On success both forms take the chosen row's SurfaceType; on
    // failure both stay as set here.
    in.GostSurfaceForm = U("исп.0");
    in.DinSurfaceForm = U("Form 0");
    EXPECT_EQ(s.ChooseFlangeFlexible(), c.passes);
    EXPECT_FLOAT_EQ(in.PN, c.pnAfter);
    EXPECT_EQ(in.DN, c.dnAfter);
    EXPECT_EQ(in.GostSurfaceForm, U(c.faceAfter));
    EXPECT_EQ(in.DinSurfaceForm, c.passes ? U(c.faceAfter) : U("Form 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RelaxedFlange,
    ::testing::Values(
        FlangeCase{"pass1_pn_and_dn", 1000, 16, 25, {{16, 50}, {16, 25}}, true, 16, 25, "исп.2"},
        FlangeCase{"pass2_other_dn", 1000, 16, 25, {{40, 25}, {16, 50}}, true, 16, 50, "исп.2"},
        FlangeCase{"pass3_dn_above_required",
                   1600,
                   16,
                   50,
                   {{25, 40}, {10, 50}, {40, 50}},
                   true,
                   40,
                   50,
                   "исп.3"},
        FlangeCase{"pass3_the_stronger_row_has_the_dn",
                   1600,
                   16,
                   50,
                   {{10, 40}, {25, 50}},
                   true,
                   25,
                   50,
                   "исп.2"},
        FlangeCase{"pass4_any_dn", 1600, 16, 50, {{40, 25}, {25, 40}}, true, 25, 40, "исп.2"},
        FlangeCase{
            "required_pn_raises_pn", 4000, 16, 25, {{16, 25}, {40, 50}}, true, 40, 50, "исп.2"},
        FlangeCase{"no_row_withstands", 6300, 16, 25, {{40, 25}}, false, 63, 25, "исп.0"}),
    [](const auto& p) { return TestName(p.param.name); });

TEST(RelaxedFlange, NoPressureRatingFails) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    NeutralPoint(s);
    s.Data.TechData.NonAggressive = false; // no derating curve
    s.Data.Flanges.push_back({{}, U("исп.1"), {}, 16, 25});
    s.Input->PN = 16;
    s.Input->DN = 25;
    // A row with PN 16 and DN 25 exists, yet the step fails and leaves PN unchanged.
    EXPECT_FALSE(s.ChooseFlangeFlexible());
    EXPECT_FLOAT_EQ(s.Input->PN, 16);
}

// ---- Process connection ---------------------------------------------------------------------

struct ConnectionCase {
    // Which connection kinds the model offers, with the expected result and the ConnectionKind
    // after the choice.
    const char* name;
    bool threaded, flanged, welded, clamped;
    bool passes;
    int kindAfter;
};

void PrintTo(const ConnectionCase& c, std::ostream* os) {
    *os << c.name;
}

class ChosenConnection : public ::testing::TestWithParam<ConnectionCase> {};

// A clamping point the model cannot serve as such: the first kind it offers wins.
TEST_P(ChosenConnection, TriesThreadedFlangedWeldedThenTheOthers) {
    // The point asks for kind 3 with an M27x2 thread the model lacks. Kinds are tried in the order
    // threaded (1), flanged (0), welded (4), then the others, so clamping (3) is kept only when
    // nothing earlier is offered. A threaded choice adopts the first thread row, G1/2, not
    // M20x1,5. With nothing offered and no thermowell the step fails, and the kind stays 3.
    // ChosenThread is left empty in every case.
    const ConnectionCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    NeutralPoint(s);
    auto& t = s.Data.TechData;
    t.ThreadConnection = c.threaded;
    t.FlangeConnection = c.flanged;
    t.WeldedConnection = c.welded;
    t.ClampingConnection = c.clamped;
    s.Data.Threads = {{{}, U("G1/2 наружная")}, {{}, U("M20x1,5 наружная")}};
    s.Data.Flanges.push_back({{}, U("исп.1"), {}, 16, 25});
    TemperatureInputData& in = *s.Input;
    in.ConnectionKind = 3;
    in.Thread = U("M27x2 наружная");
    in.PN = 16;
    in.DN = 25;
    EXPECT_EQ(s.ChooseProcessConnection(), c.passes);
    EXPECT_EQ(in.ConnectionKind, c.kindAfter);
    EXPECT_EQ(in.Thread, c.threaded ? U("G1/2 наружная") : U("M27x2 наружная"));
    EXPECT_TRUE(s.ChosenThread.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenConnection,
    ::testing::Values(
        ConnectionCase{"clamping_becomes_threaded", true, true, false, false, true, 1},
        ConnectionCase{"flanged", false, true, true, false, true, 0},
        ConnectionCase{"welded", false, false, true, true, true, 4},
        ConnectionCase{"clamping", false, false, false, true, true, 3},
        ConnectionCase{"none_and_no_thermowell", false, false, false, false, false, 3}),
    [](const auto& p) { return TestName(p.param.name); });

// The model's sensor PN must reach the required one before any kind is chosen. At 6.3 the step
// fails and keeps kind 3 despite the thread rows; at 10 it takes the thread.
TEST(ChosenConnection, ASensorPNBelowTheRequiredPassesOverTheKind) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    NeutralPoint(s);
    s.Data.TechData.ThreadConnection = true;
    s.Data.TechData.WeldedConnection = true;
    s.Data.TechData.SensorPN = 6.3f; // PN 10 required
    s.Data.Threads = {{{}, U("G1/2 наружная")}};
    s.Input->ConnectionKind = 3;
    EXPECT_FALSE(s.ChooseProcessConnection());
    EXPECT_EQ(s.Input->ConnectionKind, 3);
    s.Data.TechData.SensorPN = 10;
    EXPECT_TRUE(s.ChooseProcessConnection());
    EXPECT_EQ(s.Input->ConnectionKind, 1);
}

// Kind 1 adopts the first thread row when the required thread is missing and fails when there are
// no rows. Kind 0 relaxes the flange, here moving DN 25 to the only row's 50. Kind 2 fails until a
// thermowell is chosen, after which ChooseProcessConnection passes as well.
TEST(FlexibleConnection, AdoptsTheFirstThreadOrARelaxedFlange) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    NeutralPoint(s);
    s.Data.TechData.ThreadConnection = true;
    TemperatureInputData& in = *s.Input;
    in.ConnectionKind = 1;
    in.Thread = U("M27x2 наружная");
    EXPECT_FALSE(s.CheckProcessConnectionFlexible()); // no thread rows
    s.Data.Threads = {{{}, U("G1/2 наружная")}};
    EXPECT_TRUE(s.CheckProcessConnectionFlexible());
    EXPECT_EQ(in.Thread, U("G1/2 наружная"));

    in.ConnectionKind = 0;
    in.PN = 16;
    in.DN = 25;
    s.Data.Flanges.push_back({{}, U("исп.1"), {}, 16, 50});
    EXPECT_TRUE(s.CheckProcessConnectionFlexible());
    EXPECT_EQ(in.DN, 50);

    in.ConnectionKind = 2;
    EXPECT_FALSE(s.CheckProcessConnectionFlexible());
    s.ChosenThermowell = U("TW");
    EXPECT_TRUE(s.CheckProcessConnectionFlexible());
    EXPECT_TRUE(s.ChooseProcessConnection());
}

// ---- The chain on sample models ------------------------------------------------------------

// A natural-signal thermocouple point at 0…400 °C, threaded, 120 mm: ТХА-301 meets it strictly.
TemperatureInputData ThermocouplePoint() {
    // Each chain case starts from this point and changes one part of it.
    TemperatureInputData in;
    in.Producer = U("*");
    in.Medium = U("жидкость");
    in.ControlType = U("аналоговый");
    in.AnalogSignal = U("естественный");
    in.MountLength = 120;
    in.Zones = 1;
    in.SensingElements = 1;
    in.PureMedium = true;
    in.Aggressiveness = U("нейтральная");
    in.OutputPart = U("с клеммной головкой");
    in.Form = U("прямая");
    in.Nsc = U("ХА");
    in.PowerSupply = U("без доп. ИП");
    in.LocalIndication = U("нет");
    in.Wiring = U("трехпроводная");
    in.MinTemperature = 0;
    in.MaxTemperature = 400;
    in.Accuracy = 1;
    in.ExProtection = U("б/в");
    in.MinAmbientTemperature = -40;
    in.MaxAmbientTemperature = 50;
    in.ConnectionKind = 1;
    in.Thread = U("M20x1,5 наружная");
    in.Overpressure = 1000;
    in.PN = 16;
    in.DN = 25;
    return in;
}

// require edits the point before both runs; strict and flexible are the expected results of Check
// and CheckFlexible.
struct ChainCase {
    const char* name;
    void (*require)(TemperatureInputData&);
    bool strict;
    bool flexible;
    void (*adopted)(TemperatureInputData&); // what the flexible chain writes into the copy
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleFlexibleChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(SampleFlexibleChain, AdoptsWhatTheModelOffers) {
    const ChainCase& c = GetParam();
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CTemperatureBase base{CatalogueSettingsSource()};
    TemperatureInputData in = ThermocouplePoint();
    c.require(in);
    // Each run builds a fresh sensor from the shared base, loads the model and the point, and
    // copies the sensor's input into after once the check is done.
    auto run = [&](bool flexible, TemperatureInputData& after) {
        // FlexibleSearch passes the flexible flag to the sensor as its settings.
        const FlexibleSearch settings(flexible);
        CTemperatureSensor s(base, settings);
        s.LoadTechData(U("ТХА-301"));
        s.SetInputData(in);
        const bool passes = flexible ? s.CheckFlexible() : s.Check();
        after = *s.Input;
        return passes;
    };
    TemperatureInputData strict, flexible;
    EXPECT_EQ(run(false, strict), c.strict);
    EXPECT_EQ(run(true, flexible), c.flexible);
    // The expected point is the strict run's leftover input plus the adopted edits, so in the four
    // compared fields only the changes the flexible chain is meant to make may differ between the
    // runs.
    TemperatureInputData expected = strict;
    c.adopted(expected);
    EXPECT_EQ(flexible.MountLength, expected.MountLength);
    EXPECT_EQ(flexible.Nsc, expected.Nsc);
    EXPECT_EQ(flexible.ConnectionKind, expected.ConnectionKind);
    EXPECT_EQ(flexible.Thread, expected.Thread);
}

// The strict run fails on each changed point, and the flexible run adopts the model's 120 mm
// length, its "ХА" characteristic or a threaded M20x1,5 connection. A producer with no substitute
// fails both ways and leaves the four fields as the strict run did.
INSTANTIATE_TEST_SUITE_P(
    Sample, SampleFlexibleChain,
    ::testing::Values(
        ChainCase{"met_strictly", [](TemperatureInputData&) {}, true, true,
                  [](TemperatureInputData&) {}},
        ChainCase{"shorter_length_adopted", [](TemperatureInputData& in) { in.MountLength = 80; },
                  false, true, [](TemperatureInputData& in) { in.MountLength = 120; }},
        ChainCase{"nsc_adopted", [](TemperatureInputData& in) { in.Nsc = U("100П (385)"); }, false,
                  true, [](TemperatureInputData& in) { in.Nsc = U("ХА"); }},
        ChainCase{"clamping_becomes_threaded",
                  [](TemperatureInputData& in) { in.ConnectionKind = 3; }, false, true,
                  [](TemperatureInputData& in) {
                      in.ConnectionKind = 1;
                      in.Thread = U("M20x1,5 наружная");
                  }},
        ChainCase{"producer_has_no_substitute",
                  [](TemperatureInputData& in) {
                      in.Producer = U("Тесей");
                      in.Nsc = U("100П (385)");
                  },
                  false, false, [](TemperatureInputData&) {}}),
    [](const auto& p) { return TestName(p.param.name); });

} // namespace
