/*
 * Parameterised checks of the rule methods on CTemperature: the PN a requirement needs, whether a
 * device's gas group or temperature class covers the required one, and which standard scale covers
 * a temperature range. Each test builds a fresh CTemperature and writes only the fields the rule
 * reads through its Input pointer. It then calls one method and compares the result with a case
 * table. The tables therefore carry the edge cases, among them NaN, infinity, and empty and
 * unknown text.
 */
#include "shell/Settings.h"
#include "temperature/Temperature.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <type_traits>

// Fails the build unless CRSettings derives from ITemperatureSettings, so a store can be passed
// wherever the engines take the settings interface.
static_assert(std::is_base_of_v<ITemperatureSettings, CRSettings>,
              "the engines read the temperature settings through the store");

namespace {

// One required-PN case: the aggressiveness text, the model's three suitability flags passed to
// GetRequiredPN, the maximum temperature, the overpressure, and the PN expected back, which is 0
// where none results.
struct PnCase {
    const char* name;
    const char* aggressiveness;
    bool nonAggressive, weakAggressive, aggressive;
    float maxTemperature;
    float overpressure;
    float pn;
};

// Found by gtest through argument-dependent lookup, so a failing case is reported by its name.
void PrintTo(const PnCase& c, std::ostream* os) {
    *os << c.name;
}

class RequiredPN : public ::testing::TestWithParam<PnCase> {};

// The table reads as overpressure in kPa over 100, derated by temperature and raised to the next
// series value. 1000 gives 10 at 200 °C but 25 at 450 °C. 6350 gives 64 while 6300 stays 63, and
// 150000, beyond the series, gives 1500.
TEST_P(RequiredPN, DeratesRaisesToTheSeriesAndGivesPNUnits) {
    const PnCase& c = GetParam();
    CTemperature t;
    t.Input->Aggressiveness = QString::fromUtf8(c.aggressiveness);
    t.Input->MaxTemperature = c.maxTemperature;
    t.Input->Overpressure = c.overpressure;
    bool non = c.nonAggressive, weak = c.weakAggressive, aggr = c.aggressive;
    EXPECT_EQ(t.GetRequiredPN(non, weak, aggr), c.pn);
}

// Non-finite overpressure, NaN or infinity, expects 0 rather than the top of the series.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The flags choose the curve. For a neutral requirement, the non-aggressive flag gives a PN up to
// 450 °C but 0 at 451, and the weak-aggressive flag gives 0 at 300 °C but 16 at 500 °C. A
// weak-aggressive requirement on a non-aggressive model gives 0, as do unknown or empty
// aggressiveness even with all three flags set. Zero or negative overpressure still needs 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequiredPN,
    ::testing::Values(
        PnCase{"neutral_200", "нейтральная", true, false, false, 200, 1000, 10},
        PnCase{"neutral_450_factor_058", "нейтральная", true, false, false, 450, 1000, 25},
        PnCase{"neutral_451_no_curve", "нейтральная", true, false, false, 451, 1000, 0},
        PnCase{"neutral_only_weak_model", "нейтральная", false, true, false, 300, 1000, 0},
        PnCase{"neutral_hot_on_curve_2", "нейтральная", false, true, false, 500, 1000, 16},
        PnCase{"neutral_above_1500", "нейтральная", false, false, true, 1501, 1000, 0},
        PnCase{"aggressive_800_factor_0079", "агрессивная", false, false, true, 800, 100, 16},
        PnCase{"weak_unsuited_model", "слабоагрессивная", true, false, false, 100, 1000, 0},
        PnCase{"zero_overpressure", "нейтральная", true, false, false, 20, 0, 1},
        PnCase{"negative_overpressure", "агрессивная", false, true, false, 20, -50, 1},
        PnCase{"6350_to_6400", "нейтральная", true, false, false, 100, 6350, 64},
        PnCase{"6300_exactly", "нейтральная", true, false, false, 100, 6300, 63},
        PnCase{"above_the_series", "нейтральная", true, false, false, 100, 150000, 1500},
        // Single precision keeps these on 1600 kPa; in double they pass it and need PN 25.
        PnCase{"1440_at_250", "нейтральная", true, false, false, 250, 1440, 16},
        PnCase{"1120_at_350", "нейтральная", true, false, false, 350, 1120, 16},
        PnCase{"nan_overpressure", "нейтральная", true, false, false, 100, kNaN, 0},
        PnCase{"infinite_overpressure", "агрессивная", false, false, true, 100, kInf, 0},
        PnCase{"unknown_aggressiveness", "кислая", true, true, true, 100, 1000, 0},
        PnCase{"empty_aggressiveness", "", true, true, true, 100, 1000, 0}));

struct FitCase {
    const char* device;
    const char* required;
    bool fits;
};

class GasGroups : public ::testing::TestWithParam<FitCase> {};

// GasGroupFits takes the device group and compares it with the requirement's. IIC covers IIA and
// IIB, IIB covers IIA, and IIA covers only itself. Each case with IID, lower case or empty text
// fails.
TEST_P(GasGroups, DeviceGroupCoversTheLowerOnes) {
    CTemperature t;
    t.Input->GasGroup = QString::fromUtf8(GetParam().required);
    EXPECT_EQ(t.GasGroupFits(QString::fromUtf8(GetParam().device)), GetParam().fits)
        << GetParam().device << " " << GetParam().required;
}

INSTANTIATE_TEST_SUITE_P(Cases, GasGroups,
                         ::testing::Values(FitCase{"IIA", "IIA", true},
                                           FitCase{"IIA", "IIB", false},
                                           FitCase{"IIB", "IIA", true}, FitCase{"IIB", "IIB", true},
                                           FitCase{"IIB", "IIC", false},
                                           FitCase{"IIC", "IIA", true}, FitCase{"IIC", "IIC", true},
                                           FitCase{"IIC", "", false}, FitCase{"IID", "IIA", false},
                                           FitCase{"iic", "IIA", false}, FitCase{"", "", false}));

class TemperatureClasses : public ::testing::TestWithParam<FitCase> {};

// The requirement sits in the input here as well. A device covers its own class and the
// lower-numbered ones, so T6 takes T1 while T4 refuses T5. The T7, T0, lower-case and empty cases
// fail.
TEST_P(TemperatureClasses, DeviceClassCoversTheLowerOnes) {
    CTemperature t;
    t.Input->TemperatureClass = QString::fromUtf8(GetParam().required);
    EXPECT_EQ(t.TemperatureClassFits(QString::fromUtf8(GetParam().device)), GetParam().fits)
        << GetParam().device << " " << GetParam().required;
}

INSTANTIATE_TEST_SUITE_P(Cases, TemperatureClasses,
                         ::testing::Values(FitCase{"T4", "T5", false}, FitCase{"T4", "T3", true},
                                           FitCase{"T4", "T4", true}, FitCase{"T6", "T1", true},
                                           FitCase{"T6", "T6", true}, FitCase{"T1", "T1", true},
                                           FitCase{"T1", "T2", false}, FitCase{"T7", "T1", false},
                                           FitCase{"t3", "T1", false}, FitCase{"T3", "", false},
                                           FitCase{"T3", "T0", false}));

struct ScaleCase {
    float min, max;
    int scaleMin, scaleMax; // 999 when the outputs stay untouched
};

class StandardScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(StandardScale, FirstCoveringRowOrOutputsUntouched) {
    CTemperature t;
    t.Input->MinTemperature = GetParam().min;
    t.Input->MaxTemperature = GetParam().max;
    // Preset to 999 so that a range with no covering scale shows the outputs were left unwritten.
    int min = 999, max = 999;
    // From the table: -20…120 gets -50…150 and 5…250 gets 0…300. 10…1500, -60…40, -10…250 and a
    // NaN minimum get no scale.
    t.GetStandardScale(min, max);
    EXPECT_EQ(min, GetParam().scaleMin) << GetParam().min << "…" << GetParam().max;
    EXPECT_EQ(max, GetParam().scaleMax);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardScale,
                         ::testing::Values(ScaleCase{-20, 120, -50, 150}, ScaleCase{0, 50, 0, 50},
                                           ScaleCase{10, 1500, 999, 999},
                                           ScaleCase{-60, 40, 999, 999},
                                           // Non-negative ranges never get a scale below zero.
                                           ScaleCase{0, 40, 0, 50}, ScaleCase{-1, 40, -50, 50},
                                           ScaleCase{0, 1300, 0, 1300}, ScaleCase{5, 250, 0, 300},
                                           ScaleCase{-50, 200, -50, 200},
                                           ScaleCase{-10, 250, 999, 999},
                                           ScaleCase{kNaN, 100, 999, 999}));

} // namespace
