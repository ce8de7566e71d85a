/*
 * Tests CTemperatureThermowell as the Thermowell member of a CTemperatureSensor. The Well fixture
 * rates it PN 40 for -40…400 °C with one 100 mm length, and fills the shared requirement through
 * the thermowell's Input pointer. Each test changes a datum or a requirement, then calls one check
 * or the code and spec-text builders. The checks cover thread, connection, process temperature,
 * mount length, PN, flanges and code criteria. Flexible search is off unless a test sets On, and
 * then the checks may rewrite the requirement to what the model offers.
 */
#include "CatalogueFixture.h"
#include "composition/TemperatureSettings.h"
#include "TemperatureTestSupport.h"
#include "platform/core/Exceptions.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using temperature_test::FlexibleSearch;
using temperature_test::U;

// A neutral, threaded thermowell whose requirement needs PN 10 (1000 kPa at 100 °C).
struct Well {
    // Declared before sensor so that it is already constructed when the sensor is built with it.
    FlexibleSearch settings{false};
    CTemperatureSensor sensor{temperature_test::NoCatalogue(), settings};
    // Refers to the thermowell inside the sensor, so its checks see the sensor's chosen thread and
    // threads.
    CTemperatureThermowell& well = *sensor.Thermowell;

    Well() {
        auto& t = well.Data.TechData;
        t.ThermowellModel = U("TW");
        t.NonAggressive = true;
        t.ThreadConnection = true;
        t.ThermowellPN = 40;
        t.MinProcessTemperature = -40;
        t.MaxProcessTemperature = 400;
        TemperatureInputData& in = *well.Input;
        in.Aggressiveness = U("нейтральная");
        in.ConnectionKind = 1;
        in.Overpressure = 1000;
        in.MaxTemperature = 100;
        in.MountLength = 100;
        // This is the requirement's own PN, which the "Условное давление" criterion compares
        // against; it is separate from the PN the overpressure needs.
        in.PN = 16;
        // A single allowed length equal to the requirement's 100, so the mount-length check passes
        // by default.
        well.Data.Lengths = {{{}, 100}};
    }
    // Each pair becomes one row: a thread on the sensor side, and the connection thread that the
    // requirement is matched against.
    void Threads(std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (const auto& [sensorThread, connectionThread] : rows)
            well.Data.Threads.push_back({{}, U(sensorThread), U(connectionThread)});
    }
};

// Holds the required thread, the connection threads of the rows (each paired with sensor thread
// M10), whether CheckThread passes, and the requirement thread it should leave.
struct ThreadCase {
    const char* name;
    const char* required;
    std::vector<const char*> rows;
    bool passes;
    const char* threadAfter;
};

void PrintTo(const ThreadCase& c, std::ostream* os) {
    *os << c.name;
}

class ThermowellThread : public ::testing::TestWithParam<ThreadCase> {};

// A requirement with a trailing word needs an exact row. A bare base thread adopts a row that
// continues straight after it, but not one with a blank before the word, and then stays as it was.
// An empty requirement matches no row.
TEST_P(ThermowellThread, MatchesByKindWordOrBaseThread) {
    const ThreadCase& c = GetParam();
    Well w;
    for (const char* row : c.rows)
        w.Threads({{"M10", row}});
    w.well.Input->Thread = U(c.required);
    EXPECT_EQ(w.well.CheckThread(), c.passes);
    EXPECT_EQ(w.well.Input->Thread, U(c.threadAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThermowellThread,
    ::testing::Values(
        ThreadCase{"exact_with_word",
                   "M20x1,5 наружная",
                   {"M20x1,5 внутренняя", "M20x1,5 наружная"},
                   true,
                   "M20x1,5 наружная"},
        ThreadCase{"other_word_never",
                   "M20x1,5 наружная",
                   {"M20x1,5 внутренняя"},
                   false,
                   "M20x1,5 наружная"},
        ThreadCase{"base_takes_full_text", "M20x1,5", {"M20x1,5наружная"}, true, "M20x1,5наружная"},
        ThreadCase{"base_keeps_the_blank", "M20x1,5", {"M20x1,5 наружная"}, false, "M20x1,5"},
        ThreadCase{"no_word_equal", "G1/2", {"M20x1,5", "G1/2"}, true, "G1/2"},
        ThreadCase{"empty_only_empty", "", {"G1/2"}, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// M10 and M12 are both offered by the sensor and sit on G1/2 rows, so the later M12 row wins.
// Afterwards M8, present in a G1/2 row, is accepted and M6, present in none, is refused.
TEST(Thermowell, TheLastMatchingRowSetsTheSensorsThread) {
    Well w;
    w.sensor.Data.Threads = {{{}, U("M10")}, {{}, U("M12")}};
    w.Threads({{"M10", "G1/2"}, {"M8", "G1/2"}, {"M12", "G1/2"}, {"M10", "G3/4"}});
    w.well.Input->Thread = U("G1/2");
    EXPECT_TRUE(w.well.MatchSensorThread());
    EXPECT_EQ(w.sensor.ChosenThread, U("M12"));
    w.sensor.SetThread(U("M8"));
    EXPECT_TRUE(w.well.AcceptsChosenThread());
    w.sensor.SetThread(U("M6"));
    EXPECT_FALSE(w.well.AcceptsChosenThread());
}

// The loop covers kinds 2, 3 and 5. With search on, a threaded model switches the requirement to
// kind 1 and takes the first row's thread, and a welded-only model switches it to kind 4; its
// sensor is given M10 so that it still fits a row. With search off, the check fails and keeps the
// kind.
TEST(Thermowell, FlexibleSearchRetriesAsThreadedThenWelded) {
    for (const std::uint8_t kind : {2, 3, 5}) {
        Well threaded;
        threaded.settings.On = true;
        threaded.Threads({{"M10", "G1/2"}});
        threaded.well.Input->ConnectionKind = kind;
        threaded.well.Input->Thread = U("K1/4");
        EXPECT_TRUE(threaded.well.CheckConnection());
        EXPECT_EQ(threaded.well.Input->ConnectionKind, 1);
        EXPECT_EQ(threaded.well.Input->Thread, U("G1/2")); // the first row adopted

        Well welded;
        welded.settings.On = true;
        welded.well.Data.TechData.ThreadConnection = false;
        welded.well.Data.TechData.WeldedConnection = true;
        welded.Threads({{"M10", "G1/2"}});
        welded.sensor.SetThread(U("M10"));
        welded.well.Input->ConnectionKind = kind;
        EXPECT_TRUE(welded.well.CheckConnection());
        EXPECT_EQ(welded.well.Input->ConnectionKind, 4);

        Well strict;
        strict.Threads({{"M10", "G1/2"}});
        strict.well.Input->ConnectionKind = kind;
        EXPECT_FALSE(strict.well.CheckConnection());
        EXPECT_EQ(strict.well.Input->ConnectionKind, kind);
    }
}

// The weak-aggressive requirement is one the non-aggressive-only model cannot serve, and a
// thermowell built with no data fails as well.
TEST(Thermowell, FailsAtTheFirstCheck) {
    Well w;
    w.Threads({{"M10", "G1/2"}});
    w.well.Input->Thread = U("G1/2");
    EXPECT_TRUE(w.well.Check());
    w.well.Input->Aggressiveness = U("слабоагрессивная");
    EXPECT_FALSE(w.well.Check());
    CTemperatureThermowell empty{temperature_test::NoCatalogue(),
                                 temperature_test::FactorySettings()};
    EXPECT_FALSE(empty.Check());
}

// -40.7 and 400.9 are compared as -40 and 400, inside the model's range. Raising the model minimum
// to 0 fails. The length must equal a listed one: 80 and 120 fail for 100, and adding 100 passes.
TEST(Thermowell, ProcessTemperatureIsTruncatedAndMountLengthExact) {
    Well w;
    w.well.Input->MinTemperature = -40.7f;
    w.well.Input->MaxTemperature = 400.9f;
    EXPECT_TRUE(w.well.CheckProcessTemperature());
    w.well.Data.TechData.MinProcessTemperature = 0;
    EXPECT_FALSE(w.well.CheckProcessTemperature());

    w.well.Data.Lengths = {{{}, 80}, {{}, 120}};
    EXPECT_FALSE(w.well.CheckMountLength());
    w.well.Data.Lengths.push_back({{}, 100});
    EXPECT_TRUE(w.well.CheckMountLength());
}

TEST(Thermowell, PNLimitsTheThreadedConnection) {
    Well w;
    EXPECT_FLOAT_EQ(w.well.GetRequiredPN(w.well.Data.TechData.NonAggressive,
                                         w.well.Data.TechData.WeakAggressive,
                                         w.well.Data.TechData.Aggressive),
                    10);
    // Passes because the needed 10 is within the model's ThermowellPN of 40.
    EXPECT_TRUE(w.well.CheckPN());
    w.well.Data.TechData.ThermowellPN = 0; // a real limit
    EXPECT_FALSE(w.well.CheckPN());
    w.well.Data.TechData.ThermowellPN = 40;
    w.well.Data.TechData.NonAggressive = false; // no derating curve: no PN at all
    EXPECT_FALSE(w.well.CheckPN());
}

// The flange must be of the requirement's PN and withstand the required PN.
TEST(Thermowell, FlangeRowsMatchFaceSizeAndPressure) {
    Well w;
    auto& in = *w.well.Input;
    in.ConnectionKind = 0;
    in.GostSurfaceForm = U("исп. B");
    in.DN = 25;
    in.PN = 40;
    in.Overpressure = 5000; // PN 63 needed
    // The row carries the requirement's face form together with 40 and 25, which match the
    // requirement's PN 40 and DN 25.
    w.well.Data.Flanges = {{{}, U("исп. B"), {}, 40, 25}};
    w.Threads({{"M10", "G1/2"}});
    // Chosen so that the sensor fits a row, since CheckConnection on a flanged requirement also
    // needs that, as clearing the rows below shows.
    w.sensor.SetThread(U("M10"));
    EXPECT_FALSE(w.well.CheckFlanges());
    in.Overpressure = 3000; // PN 40
    EXPECT_TRUE(w.well.CheckFlanges());
    EXPECT_TRUE(w.well.CheckConnection());
    in.PN = 63;
    EXPECT_FALSE(w.well.CheckFlanges());

    in.PN = 40;
    w.well.Data.Threads.clear(); // the sensor cannot be screwed in
    EXPECT_FALSE(w.well.CheckConnection());
}

struct CriterionCase {
    const char* name;
    const char* value;
    std::int32_t mountLength;
    float maxTemperature;
    bool holds;
};

class ThermowellCriterion : public ::testing::TestWithParam<CriterionCase> {};

TEST_P(ThermowellCriterion, Holds) {
    const CriterionCase& c = GetParam();
    Well w;
    w.well.Input->MountLength = c.mountLength;
    w.well.Input->MaxTemperature = c.maxTemperature;
    w.well.Input->Thread = U("G1/2 наружная");
    // A value may carry a comparison prefix such as !=, < or <=. A bare number means equality for
    // mount length but fails for the maximum-temperature criterion even at 400 against 400. "Кроме
    // модели" fails for the well's own model TW.
    EXPECT_EQ(w.well.CheckCodeCriterion(U(c.name), U(c.value)), c.holds)
        << c.name << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThermowellCriterion,
    ::testing::Values(CriterionCase{"Монтажная длина", "!=100", 100, 0, false},
                      CriterionCase{"Монтажная длина", "!=100", 80, 0, true},
                      CriterionCase{"Монтажная длина", "100", 100, 0, true},
                      CriterionCase{"Монтажная длина", "100", 120, 0, false},
                      CriterionCase{"Монтажная длина", "<100", 100, 0, false},
                      CriterionCase{"Температура процессса max", "<=400", 0, 400.0f, true},
                      CriterionCase{"Температура процессса max", "<=400", 0, 400.5f, false},
                      CriterionCase{"Температура процессса max", "400", 0, 400.0f, false},
                      CriterionCase{"Агрессивность", "нейтральные среды", 0, 0, true},
                      CriterionCase{"Модель", "TW", 0, 0, true},
                      CriterionCase{"Кроме модели", "TW", 0, 0, false},
                      CriterionCase{"Резьба штуцера", "G1/2 наружная", 0, 0, true},
                      CriterionCase{"Условное давление", "16", 0, 0, true},
                      CriterionCase{"НП", "нет", 0, 0, false}));

// SeparatorGuard fixes '.' as the separator. "<1x0" makes GetOrderingCode throw EConvertError and
// leave OrderingCode empty, and "2,5" throws straight from CheckCodeCriterion. The transducer
// instead records a message and returns false.
TEST(Thermowell, ABadValueLeavesTheGetterAndTheTextsEmpty) {
    SeparatorGuard guard(QLatin1Char('.'));
    Well w;
    TemperatureOrderingCodes row;
    row.Position = 1;
    row.Value = U("TW");
    row.Criterion1 = U("Монтажная длина");
    row.Value1 = U("<1x0");
    w.well.OrderingCodes = {row};
    QString code, comment;
    EXPECT_THROW(w.well.GetOrderingCode(code, comment), platform::EConvertError);
    EXPECT_TRUE(w.well.OrderingCode.isEmpty());
    EXPECT_THROW(w.well.CheckCodeCriterion(U("Условное давление"), U("2,5")),
                 platform::EConvertError);
}

// With length 160, the first <L> becomes 160, the second stays literal, and the line ends in a
// blank and a newline.
TEST(Thermowell, TheLengthMarkerIsReplacedOnce) {
    Well w;
    w.well.Input->MountLength = 160;
    TemperatureSpecTemplates row;
    row.Position = 1;
    row.RecordValue = U("L=<L> мм, <L>");
    w.well.SpecTemplates = {row};
    QString text;
    EXPECT_TRUE(w.well.GetSpecDescription(text));
    EXPECT_EQ(text, U("L=160 мм, <L> \n"));
}

} // namespace
