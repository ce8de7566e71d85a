/*
 * Tests the sensor's checks one at a time on a CTemperatureSensor built over
 * temperature_test::NoCatalogue(). Each test fills Data.TechData and the row lists in Data by
 * hand, passes a TemperatureInputData to SetInputData and marks any chosen thermowell or
 * transducer. It then calls one check and compares both its result and what the check wrote back,
 * through Input or into the sensor's own fields such as ExAmbientMin, AmbientMin or ChosenThread.
 * Parameterised suites use case structs whose PrintTo gives the case's name, so gtest reports each
 * case by that name.
 */
#include "TemperatureTestSupport.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

// The links of the strict chain on a sensor built in memory: no candidate lists, so a fallback
// on a transducer or thermowell finds none unless a test marks one as chosen.

namespace {

// Turns the UTF-8 literals, many of them Cyrillic, into QString.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// Shared by the PrintTo overloads so each case is reported by its name field.
void PrintName(const char* name, std::ostream* os) {
    *os << name;
}

// ---- Mounting and cable lengths --------------------------------------------------------

struct LengthCase {
    const char* name;
    // Tech-data Method, kTc or kRt; a kRt model with natural signal reads rtRows, any other model
    // reads rows.
    const char* method;
    // Tech-data NaturalSignal; only with it does a kRt model use the four-wire rows.
    bool naturalSignal;
    bool cable; // the cable-length link instead of the mounting-length one
    // Written to CableLength when cable is set, otherwise to MountLength.
    std::int32_t required;
    // Plain length rows in catalogue order; they go to CableLengths or MountingLengths according
    // to cable.
    std::vector<std::int32_t> rows;
    std::vector<std::pair<std::int32_t, bool>> rtRows; // length, four-wire flag
    // Sets ChosenThermowell, which narrows acceptance to an exact length.
    bool thermowellChosen;
    // Sets ChosenTransducer, which lets a row lacking the four-wire flag pass without taking its
    // length.
    bool transducerChosen;
    // Expected result of the check.
    bool passes;
    // Length left in Input after the check: the accepted row's length, or the required one when
    // the check fails or passes through the transducer.
    std::int32_t lengthAfter;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    PrintName(c.name, os);
}

class SensorLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SensorLength, TakesTheFirstRowWithinTheBound) {
    const LengthCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Data.TechData.Method = U(c.method);
    s.Data.TechData.NaturalSignal = c.naturalSignal;
    TemperatureInputData in;
    // Four-wire wiring is required, so the four-wire flag of each rtRows entry decides whether
    // that row fits.
    in.Wiring = U("четырехпроводная");
    in.OutputPart = U("с удлинительным кабелем");
    (c.cable ? in.CableLength : in.MountLength) = c.required;
    s.SetInputData(in);
    for (std::int32_t l : c.rows) {
        if (c.cable)
            s.Data.CableLengths.push_back({{}, l});
        else
            s.Data.MountingLengths.push_back({{}, l});
    }
    for (const auto& [l, fourWire] : c.rtRows)
        s.Data.TRMountingLengths.push_back({{}, l, false, false, fourWire});
    if (c.thermowellChosen)
        s.ChosenThermowell = U("TW");
    if (c.transducerChosen)
        s.ChosenTransducer = U("NP");

    // Runs the link the case names; the cable and mounting checks share the expectations below.
    EXPECT_EQ(c.cable ? s.CheckCableLength() : s.CheckMountingLength(), c.passes);
    // Reads the length back through Input, where an accepted row's length replaces the
    // requirement.
    EXPECT_EQ(c.cable ? s.Input->CableLength : s.Input->MountLength, c.lengthAfter);
}

// Method texts for thermocouple and resistance models, compared with the tech-data Method.
const char* const kTc = "термоэлектрический";
const char* const kRt = "терморезистивный";

// With 100 required, 90 is skipped and 110 taken, 120 is still accepted, and 125 alone fails. A
// chosen thermowell rejects 110. With a required length of 0 only a row of exactly 0 passes, and
// -10 finds nothing. Cable lengths allow more: with 1000 required, 1200 and 1500 pass and 1600
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorLength,
    ::testing::Values(
        LengthCase{"tc_ten_percent_longer",
                   kTc,
                   true,
                   false,
                   100,
                   {90, 110, 130},
                   {},
                   false,
                   false,
                   true,
                   110},
        LengthCase{
            "tc_exactly_twenty_percent", kTc, true, false, 100, {120}, {}, false, false, true, 120},
        LengthCase{"tc_twenty_five_percent_fails",
                   kTc,
                   true,
                   false,
                   100,
                   {90, 125},
                   {},
                   false,
                   false,
                   false,
                   100},
        LengthCase{"tc_thermowell_takes_exact_only",
                   kTc,
                   true,
                   false,
                   100,
                   {110},
                   {},
                   true,
                   false,
                   false,
                   100},
        LengthCase{
            "zero_length_exact_row", kTc, true, false, 0, {10, 0}, {}, false, false, true, 0},
        LengthCase{
            "zero_length_has_no_bound", kTc, true, false, 0, {10}, {}, false, false, false, 0},
        LengthCase{"negative_length_has_no_bound",
                   kTc,
                   true,
                   false,
                   -10,
                   {10},
                   {},
                   false,
                   false,
                   false,
                   -10},
        LengthCase{"rt_first_wired_row_within_bound",
                   kRt,
                   true,
                   false,
                   100,
                   {},
                   {{110, false}, {115, true}},
                   false,
                   false,
                   true,
                   115},
        LengthCase{"rt_unwired_row_with_transducer_keeps_length",
                   kRt,
                   true,
                   false,
                   100,
                   {},
                   {{110, false}},
                   false,
                   true,
                   true,
                   100},
        LengthCase{"rt_unwired_row_fails",
                   kRt,
                   true,
                   false,
                   100,
                   {},
                   {{110, false}},
                   false,
                   false,
                   false,
                   100},
        LengthCase{"rt_thermowell_takes_exact_only",
                   kRt,
                   true,
                   false,
                   100,
                   {},
                   {{110, true}},
                   true,
                   false,
                   false,
                   100},
        LengthCase{"rt_without_natural_signal_uses_plain_rows",
                   kRt,
                   false,
                   false,
                   100,
                   {110},
                   {},
                   false,
                   false,
                   true,
                   110},
        LengthCase{"cable_twenty_percent",
                   kTc,
                   true,
                   true,
                   1000,
                   {1200, 1500},
                   {},
                   false,
                   false,
                   true,
                   1200},
        LengthCase{"cable_exactly_fifty_percent",
                   kTc,
                   true,
                   true,
                   1000,
                   {1500},
                   {},
                   false,
                   false,
                   true,
                   1500},
        LengthCase{"cable_sixty_percent_fails",
                   kTc,
                   true,
                   true,
                   1000,
                   {1600},
                   {},
                   false,
                   false,
                   false,
                   1000},
        LengthCase{"cable_zero_length_has_no_bound",
                   kTc,
                   true,
                   true,
                   0,
                   {100},
                   {},
                   false,
                   false,
                   false,
                   0}));

// ---- Zones and sensing elements ----------------------------------------------------------

struct ZonesCase {
    // Required zones and sensing elements, then the model's Zones and Sensors.
    std::int32_t zones, elements, modelZones, modelSensors;
    // Expected results of the zones check and of the elements check.
    bool zonesPass, elementsPass;
};

class SensorZones : public ::testing::TestWithParam<ZonesCase> {};

// Multi-zone points are bounded by the zones link; the elements link counts them all the same.
TEST_P(SensorZones, ElementsCountWhateverTheZones) {
    const ZonesCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    // The model's limits come from tech data; the required counts are passed in through the input.
    s.Data.TechData.Zones = c.modelZones;
    s.Data.TechData.Sensors = c.modelSensors;
    TemperatureInputData in;
    in.Zones = c.zones;
    in.SensingElements = c.elements;
    s.SetInputData(in);
    EXPECT_EQ(s.CheckZones(), c.zonesPass);
    EXPECT_EQ(s.CheckSensingElements(), c.elementsPass);
}

// {2,1,3,3} passes both; {2,1,1,1} fails zones because the model has one zone, yet one element
// still passes; {3,4,3,3} passes zones but fails because four elements exceed three sensors.
INSTANTIATE_TEST_SUITE_P(Cases, SensorZones,
                         ::testing::Values(ZonesCase{2, 1, 3, 3, true, true},
                                           ZonesCase{3, 3, 3, 3, true, true},
                                           ZonesCase{2, 1, 1, 1, false, true},
                                           ZonesCase{3, 4, 3, 3, true, false}));

// ---- Discrete setpoints --------------------------------------------------------------------

TEST(SensorDiscreteSettings, BothContactsMustFitOneRow) {
    // No catalogue, so any fallback to a transducer finds an empty list.
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData in;
    in.ControlType = U("дискретный");
    // Two setpoints are required, the first contact "нр" and the second "нз".
    in.SetpointCount = 2;
    in.Contact1 = U("нр");
    in.Contact2 = U("нз");
    s.SetInputData(in);
    // One row offering two setpoints; the assignment replaces the whole list on each step.
    s.Data.DiscreteSettings = {{{}, 2, true, false, false, true}};
    EXPECT_TRUE(s.CheckDiscreteSettings());
    // Lacking NC2 it falls back on a transducer, and the model lists none.
    s.Data.DiscreteSettings = {{{}, 2, true, false, false, false}};
    EXPECT_FALSE(s.CheckDiscreteSettings());
    // A row with more setpoints than required does not fit.
    s.Input->SetpointCount = 1;
    s.Data.DiscreteSettings = {{{}, 2, true, true, true, true}};
    EXPECT_FALSE(s.CheckDiscreteSettings());
}

// ---- Explosion protection ----------------------------------------------------------------

struct ExCase {
    // Reported by PrintTo.
    const char* name;
    const char* required;
    // Decides whether an Exi requirement is read as active ("4-20 мА"), passive ("естественный")
    // or neither.
    const char* analogSignal;
    std::vector<std::vector<const char*>> rows; // type, group, class
    // Dust and water digits of each IP row, used by the passive Exi case.
    std::vector<std::pair<const char*, const char*>> ip;
    bool passes;
    // Expected ExProtection in Input after the check, which may be replaced by the accepted row's
    // type.
    const char* protectionAfter;
    // Expected TemperatureClass in Input after the check, which may be raised to the accepted
    // row's class.
    const char* classAfter;
};

void PrintTo(const ExCase& c, std::ostream* os) {
    PrintName(c.name, os);
}

class SensorExProtection : public ::testing::TestWithParam<ExCase> {};

TEST_P(SensorExProtection, AcceptsTheFirstFittingRowAfterTheSort) {
    const ExCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData in;
    in.ExProtection = U(c.required);
    in.ControlType = U("аналоговый");
    in.AnalogSignal = U(c.analogSignal);
    // Every case requires gas group IIB and temperature class T4.
    in.GasGroup = U("IIB");
    in.TemperatureClass = U("T4");
    s.SetInputData(in);
    // Each protection row gets a distinct ambient maximum, 50, 51 and so on, all with a minimum of
    // -40.7.
    std::int32_t ambient = 50;
    for (const auto& r : c.rows)
        s.Data.ImplosionProtection.push_back(
            {{}, U(r[0]), U(r[1]), U(r[2]), -40.7f, static_cast<float>(ambient++)});
    for (const auto& [dust, water] : c.ip)
        s.Data.IP.push_back({{}, U(dust), U(water)});

    // The row list is sorted before rows are tried, and the first row that fits is accepted.
    EXPECT_EQ(s.CheckExProtection(), c.passes);
    EXPECT_EQ(s.Input->ExProtection, U(c.protectionAfter));
    EXPECT_EQ(s.Input->TemperatureClass, U(c.classAfter));
}

// With T4 required, the Exd rows are tried T3 then T5, so T5 is taken. An active Exi takes the "Ex
// di" row and writes that type back. A passive Exi passes on IP 6X but fails on 4, on an 'X' dust
// digit or on a non-numeric digit. "RS-485" counts as neither active nor passive, and "Exe" fails.
INSTANTIATE_TEST_SUITE_P(Cases, SensorExProtection,
                         ::testing::Values(ExCase{"exd_sorted_t3_first_fails_t5_taken",
                                                  "Exd",
                                                  "естественный",
                                                  {{"Exd", "IIC", "T3"}, {"Exd", "IIB", "T5"}},
                                                  {},
                                                  true,
                                                  "Exd",
                                                  "T5"},
                                           ExCase{"exi_active_takes_ex_di",
                                                  "Exi",
                                                  "4-20 мА",
                                                  {{"Exd", "IIC", "T6"}, {"Ex di", "IIC", "T5"}},
                                                  {},
                                                  true,
                                                  "Ex di",
                                                  "T5"},
                                           ExCase{"exi_passive_dust_6_water_x",
                                                  "Exi",
                                                  "естественный",
                                                  {},
                                                  {{"6", "X"}},
                                                  true,
                                                  "Exi",
                                                  "T4"},
                                           ExCase{"exi_passive_dust_4_fails",
                                                  "Exi",
                                                  "естественный",
                                                  {},
                                                  {{"4", "7"}},
                                                  false,
                                                  "Exi",
                                                  "T4"},
                                           ExCase{"exi_passive_dust_x_fails",
                                                  "Exi",
                                                  "естественный",
                                                  {},
                                                  {{"X", "5"}},
                                                  false,
                                                  "Exi",
                                                  "T4"},
                                           ExCase{"ip_digit_not_a_number_does_not_count",
                                                  "Exi",
                                                  "естественный",
                                                  {},
                                                  {{"6", "a"}, {"5x", "5"}},
                                                  false,
                                                  "Exi",
                                                  "T4"},
                                           ExCase{"exi_neither_active_nor_passive",
                                                  "Exi",
                                                  "RS-485",
                                                  {},
                                                  {{"6", "X"}},
                                                  false,
                                                  "Exi",
                                                  "T4"},
                                           ExCase{"unknown_protection_fails",
                                                  "Exe",
                                                  "естественный",
                                                  {{"Exd", "IIC", "T6"}},
                                                  {{"6", "6"}},
                                                  false,
                                                  "Exe",
                                                  "T4"}));

// IIA and T1 are required and the only row is Exd IIB T3.
TEST(SensorExProtection, AcceptedRowGivesTheAmbientLimitsInWholeDegrees) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData in;
    in.ExProtection = U("Exd");
    in.GasGroup = U("IIA");
    in.TemperatureClass = U("T1");
    s.SetInputData(in);
    s.Data.ImplosionProtection = {{{}, U("Exd"), U("IIB"), U("T3"), -40.7f, 60.9f}};
    ASSERT_TRUE(s.CheckExProtection());
    // The accepted row's gas group replaces the required one.
    EXPECT_EQ(s.Input->GasGroup, U("IIB"));
    // -40.7 becomes -40 and 60.9 becomes 60, so the fraction is dropped toward zero.
    EXPECT_EQ(s.ExAmbientMin, -40);
    EXPECT_EQ(s.ExAmbientMax, 60);
}

// ---- Ambient temperature -----------------------------------------------------------------

struct AmbientCase {
    // Reported by PrintTo.
    const char* name;
    // "б/в" makes the check skip the protection row's limits.
    const char* exProtection;
    // Required ambient range, written to the input's Min and MaxAmbientTemperature.
    float requiredMin, requiredMax;
    // Expected result; lo and hi are the AmbientMin and AmbientMax the check leaves on the sensor.
    bool passes;
    std::int32_t lo, hi;
};

void PrintTo(const AmbientCase& c, std::ostream* os) {
    PrintName(c.name, os);
}

class SensorAmbient : public ::testing::TestWithParam<AmbientCase> {};

// Model (−40, 85), indicator (−20, 70), protection row (0, 60): a 0 sets no limit.
TEST_P(SensorAmbient, NarrowsByIndicatorAndProtection) {
    const AmbientCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    auto& t = s.Data.TechData;
    t.MinAmbientTemperature = -40;
    t.MaxAmbientTemperature = 85;
    // With the indicator on, the LCD limits narrow the model's range to (-20, 70).
    t.Indicator = true;
    t.MinAmbientTemperatureLCD = -20;
    t.MaxAmbientTemperatureLCD = 70;
    // Protection-row limits set directly, as CheckExProtection would leave them.
    s.ExAmbientMin = 0;
    s.ExAmbientMax = 60;
    TemperatureInputData in;
    in.ExProtection = U(c.exProtection);
    in.MinAmbientTemperature = c.requiredMin;
    in.MaxAmbientTemperature = c.requiredMax;
    s.SetInputData(in);
    EXPECT_EQ(s.CheckAmbientTemperature(), c.passes);
    EXPECT_EQ(s.AmbientMin, c.lo);
    EXPECT_EQ(s.AmbientMax, c.hi);
}

// Exi gives the range (-20, 60). -30 lies under it and fails, -20.9 to 60.9 passes, and 61 fails.
// For "б/в" the range stays (-20, 70).
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorAmbient,
    ::testing::Values(AmbientCase{"indicator_raises_the_minimum", "Exi", -30, 50, false, -20, 60},
                      AmbientCase{"within_all_pairs", "Exi", -20.9f, 60.9f, true, -20, 60},
                      AmbientCase{"unprotected_ignores_the_row", "б/в", -20, 70, true, -20, 70},
                      AmbientCase{"above_the_row", "Exd", -20, 61, false, -20, 60}));

// ---- Thread ------------------------------------------------------------------------------

struct ThreadCase {
    // Reported by PrintTo.
    const char* name;
    // Required thread, written to input.Thread.
    const char* required;
    std::vector<const char*> rows;
    bool passes;
    // Expected thread in Input after the check, replaced by the full row on a base match.
    const char* threadAfter;
    // Expected ChosenThread; it stays empty when no row matches.
    const char* chosenAfter;
};

void PrintTo(const ThreadCase& c, std::ostream* os) {
    PrintName(c.name, os);
}

class SensorThread : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(SensorThread, MatchesExactlyOrByBase) {
    const ThreadCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData in;
    in.Thread = U(c.required);
    s.SetInputData(in);
    for (const char* row : c.rows)
        s.Data.Threads.push_back({{}, U(row)});
    EXPECT_EQ(s.CheckThread(), c.passes);
    EXPECT_EQ(s.Input->Thread, U(c.threadAfter));
    EXPECT_EQ(s.ChosenThread, U(c.chosenAfter));
}

// "M20x1,5" without a trailing space does not match "M20x1,5 наружная". "M20x1,5 " skips "G1/2"
// and takes the full row into both Input and ChosenThread. A kind word must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorThread,
    ::testing::Values(
        ThreadCase{"base_keeps_the_space", "M20x1,5", {"M20x1,5 наружная"}, false, "M20x1,5", ""},
        ThreadCase{"base_with_space_takes_full_row",
                   "M20x1,5 ",
                   {"G1/2", "M20x1,5 наружная"},
                   true,
                   "M20x1,5 наружная",
                   "M20x1,5 наружная"},
        ThreadCase{"exact_with_kind_word",
                   "M20x1,5 наружная",
                   {"M20x1,5 внутренняя", "M20x1,5 наружная"},
                   true,
                   "M20x1,5 наружная",
                   "M20x1,5 наружная"},
        ThreadCase{"kind_word_compared_exactly",
                   "M20x1,5 внутренняя",
                   {"M20x1,5 наружная"},
                   false,
                   "M20x1,5 внутренняя",
                   ""}));

// ---- Flanges -----------------------------------------------------------------------------

struct FlangeCase {
    const char* name;
    float overpressure; // kPa at 100 °C, neutral medium
    // Required PN, written to input.PN.
    float requiredPN;
    // Face text of the single flange row, matched against the input's GOST or DIN surface form.
    const char* surface;
    // PN of the single flange row; it must equal the requirement.
    float rowPN;
    bool passes;
};

void PrintTo(const FlangeCase& c, std::ostream* os) {
    PrintName(c.name, os);
}

class SensorFlanges : public ::testing::TestWithParam<FlangeCase> {};

TEST_P(SensorFlanges, RowPnIsTheRequirementsAndWithstandsTheProcess) {
    const FlangeCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    // The model resists a neutral medium, so aggressiveness does not block the flange.
    s.Data.TechData.NonAggressive = true;
    TemperatureInputData in;
    in.Aggressiveness = U("нейтральная");
    in.MaxTemperature = 100;
    in.Overpressure = c.overpressure;
    in.PN = c.requiredPN;
    in.DN = 50;
    in.GostSurfaceForm = U("исп.1 ГОСТ 12815-80");
    in.DinSurfaceForm = U("Form C DIN 2526");
    s.SetInputData(in);
    // One row with the case's face and PN and DN 50, the same DN the input requires.
    s.Data.Flanges.push_back({{}, U(c.surface), U("соединительный выступ"), c.rowPN, 50.0f});
    EXPECT_EQ(s.CheckFlanges(), c.passes);
}

// At 6300 kPa a PN 40 row fails and a PN 63 row passes. A DIN face passes with 63.9 required
// against a row of 63. A row of PN 100 fails for PN 63 required. Face "исп.5" fails, and at 1000
// kPa PN 40 is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorFlanges,
    ::testing::Values(
        FlangeCase{"pn40_flange_fails_a_pn63_process", 6300, 40, "исп.1 ГОСТ 12815-80", 40, false},
        FlangeCase{"pn63_flange_for_a_pn63_process", 6300, 63, "исп.1 ГОСТ 12815-80", 63, true},
        FlangeCase{"din_face_counts", 6300, 63.9f, "Form C DIN 2526", 63, true},
        FlangeCase{"row_pn_must_be_the_requirements", 6300, 63, "исп.1 ГОСТ 12815-80", 100, false},
        FlangeCase{"other_face_fails", 1000, 40, "исп.5 ГОСТ 12815-80", 40, false},
        FlangeCase{"low_process_pressure", 1000, 40, "исп.1 ГОСТ 12815-80", 40, true}));

TEST(SensorFlanges, NoRequiredPnFailsWithoutSearching) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData in;
    in.Aggressiveness = U("агрессивная"); // the model resists no aggressive medium
    in.Overpressure = 1000;
    in.PN = 40;
    in.DN = 50;
    in.GostSurfaceForm = U("G");
    s.SetInputData(in);
    // Set after SetInputData, so the model resists only a non-aggressive medium while the input
    // asks for an aggressive one.
    s.Data.TechData.NonAggressive = true;
    s.Data.Flanges.push_back({{}, U("G"), {}, 40, 50});
    // A listed thermowell would need a catalogue: reaching for it would raise.
    s.Data.Thermowells.push_back({{}, U("TW")});
    // Both the flange check and the PN check must fail without reaching the thermowell list.
    EXPECT_FALSE(s.CheckFlanges());
    EXPECT_FALSE(s.CheckSensorPN());
}

// ---- Small links -------------------------------------------------------------------------

TEST(SensorLinks, ProducerStarPassesEveryModelAnEmptyOneOnlyEmpty) {
    // Required producer "*" passes any model producer. An empty requirement fails against "Метран"
    // and passes only once the model's producer is empty too.
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Data.TechData.Producer = U("Метран");
    TemperatureInputData in;
    in.Producer = U("*");
    s.SetInputData(in);
    EXPECT_TRUE(s.CheckProducer());
    s.Input->Producer.clear();
    EXPECT_FALSE(s.CheckProducer());
    s.Data.TechData.Producer.clear();
    EXPECT_TRUE(s.CheckProducer());
}

// Without a chosen thermowell the check passes and leaves the aggressive medium as it is. Once one
// is chosen, the check rewrites the medium in Input to "нейтральная".
TEST(SensorLinks, AChosenThermowellMakesTheMediumNeutral) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    TemperatureInputData in;
    in.Aggressiveness = U("агрессивная");
    s.SetInputData(in);
    EXPECT_TRUE(s.CheckThermowellFit());
    EXPECT_EQ(s.Input->Aggressiveness, U("агрессивная"));
    s.ChosenThermowell = U("TW");
    EXPECT_TRUE(s.CheckThermowellFit());
    EXPECT_EQ(s.Input->Aggressiveness, U("нейтральная"));
}

TEST(SensorLinks, TextsOutsideTheirSetsFail) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    auto& t = s.Data.TechData;
    // Every medium, supply and signal flag is set, so only the unlisted texts can make these
    // checks fail.
    t.Liquid = t.Gas = t.Vapour = t.Granulars = t.Solids = true;
    t.NoPowerSupply = t.PowerSupply24VDC = t.PowerSupply220VAC = true;
    t.NaturalSignal = t._4_20_mA_passive = true;
    TemperatureInputData in;
    in.Medium = U("плазма");
    // Analog control type with a signal the flags do not cover.
    in.ControlType = U("аналоговый");
    in.AnalogSignal = U("0-5 мА");
    in.PowerSupply = U("=12В");
    in.Aggressiveness = U("едкая");
    s.SetInputData(in);
    EXPECT_FALSE(s.CheckMediumType());
    EXPECT_FALSE(s.CheckOutputSignal());
    EXPECT_FALSE(s.CheckPowerSupply());
    EXPECT_FALSE(s.CheckAggressiveness());
}

} // namespace
