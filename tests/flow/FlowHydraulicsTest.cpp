/*
 * Checks the flow namespace's hydraulic formulas one by one: medium texts, gas density with
 * humidity, unit and viscosity conversion and the Reynolds number. It also covers flows and speeds
 * derived from the pipe diameter, the ultrasonic and vortex-acoustic range limits, pressure
 * losses, the capacity factor, the first-value search and the Coriolis load and loss. Table cases
 * run as parameterised suites named by each case's name field. Reference suites read rows through
 * ReferenceRows and compare each within a relative tolerance. Optional results are checked for
 * presence before they are dereferenced.
 */
#include "HydraulicsReference.h"
#include "flow/FlowHydraulics.h"

#include <gtest/gtest.h>
#include <climits>
#include <vector>

using namespace flow;

namespace {

const QString kLiquidText = QStringLiteral("жидкость");
const QString kGasText = QStringLiteral("газ");
const QString kSteamText = QStringLiteral("пар");
// The row medium that the pressure-loss functions below accept for liquid and gas alike.
const QString kAll = QStringLiteral("все типы");
// Dependence texts for the range limits, as the cases show: direct multiplies by the value,
// inverse divides by it, square multiplies by its square and inverse square divides by its square.
const QString kDirect = QStringLiteral("линейная прямопропорциональная");
const QString kInverse = QStringLiteral("линейная обратнопропорциональная");
const QString kSquare = QStringLiteral("квадратичная прямопропорциональная");
const QString kInverseSquare = QStringLiteral("квадратичная обратнопропорциональная");

// Only the exact texts map to a medium: a trailing space or a capital letter yields Other.
TEST(FlowHydraulicsTest, MediumTextsAreComparedExactly) {
    EXPECT_EQ(MediumOf(kLiquidText), FlowMedium::Liquid);
    EXPECT_EQ(MediumOf(kGasText), FlowMedium::Gas);
    EXPECT_EQ(MediumOf(kSteamText), FlowMedium::Steam);
    EXPECT_EQ(MediumOf(QStringLiteral("пар ")), FlowMedium::Other);
    EXPECT_EQ(MediumOf(QStringLiteral("Газ")), FlowMedium::Other);
}

struct GasDensityCase {
    const char* name;
    float pressure, temperature, humidity, z, standardDensity;
    float expected, tolerance;
};

class GasDensityTest : public testing::TestWithParam<GasDensityCase> {};

TEST_P(GasDensityTest, Computes) {
    const auto& c = GetParam();
    EXPECT_NEAR(ComputeGasDensity(c.pressure, c.temperature, c.humidity, c.z, c.standardDensity),
                c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GasDensityTest,
    testing::Values(
        GasDensityCase{"DryAir", 101.325f, 20, 0, 1, 1.205f, 1.2054f, 0.0001f},
        // tₛ ≈ 100 °C ≥ 20 °C: the saturated branch with row 20 of the tables.
        GasDensityCase{"SaturatedAir", 101.325f, 20, 100, 1, 1.205f, 1.1949f, 0.0001f},
        GasDensityCase{"HalfSaturatedAir", 101.325f, 20, 50, 1, 1.205f, 1.2001f, 0.0001f},
        // 99.6 °C reads row 100 of the tables: nearly pure saturated steam.
        GasDensityCase{"NearBoiling", 101.325f, 99.6f, 100, 1, 1.205f, 0.59799f, 0.0001f},
        // The rest are dry, by the ideal gas from 20 °C and 101.325 kPa: ρn · P ÷ 101.325 ·
        // 293.15 ÷ (T + 273.15) ÷ Z, within 0.05 % (the code's rounded constants differ by 0.03 %).
        // Water no longer boils above the gas temperature: dry.
        GasDensityCase{"AboveSaturation", 101.325f, 150, 100, 1, 1.205f, 0.8348f, 0.0005f},
        GasDensityCase{"BeyondTheTables", 1000, 400, 100, 1, 1.205f, 5.179f, 0.003f},
        // p ≤ 1 and p > 220 kgf/cm²: no saturation temperature, so dry.
        GasDensityCase{"BelowThePolynomials", 90, 20, 100, 1, 1.205f, 1.0703f, 0.0006f},
        GasDensityCase{"AboveThePolynomials", 25000, 20, 100, 0.9f, 0.68f, 186.42f, 0.1f},
        GasDensityCase{"BelowZeroCelsius", 101.325f, -10, 100, 1, 1.205f, 1.3424f, 0.0007f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FlowHydraulicsTest, DryGasDensityFollowsTheIdealGas) {
    // Each reference row gives pressure, temperature, Z and standard density in x. Humidity is
    // held at 0, so only the dry branch is compared, within 0.1 % of the value; the streamed
    // pressure and temperature name a failing row.
    const auto rows = ReferenceRows(QStringLiteral("dry_gas_density"));
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows)
        EXPECT_NEAR(ComputeGasDensity(float(r.x[0]), float(r.x[1]), 0, float(r.x[2]),
                                      float(r.x[3])),
                    r.value, 0.001 * r.value)
            << r.x[0] << " kPa " << r.x[1] << " °C";
}

TEST(FlowHydraulicsTest, ConvertsBetweenVolumeAndMass) {
    const QString m3 = QStringLiteral("м3/ч"), nm3 = QStringLiteral("нм3/ч"),
                  kg = QStringLiteral("кг/ч");
    // The first unit is the one converted to and the second the one converted from. So 1000 kg/h
    // at 800 kg/m³ is 1000 ÷ 800 = 1.25 m³/h, and 10 m³/h as kg/h is 10 × 800 = 8000.
    EXPECT_FLOAT_EQ(ConvertFlowUnits(m3, kg, 1000, 800), 1.25f);
    EXPECT_FLOAT_EQ(ConvertFlowUnits(nm3, kg, 12, 1.2f), 10.0f);
    EXPECT_FLOAT_EQ(ConvertFlowUnits(kg, nm3, 10, 1.2f), 12.0f);
    EXPECT_FLOAT_EQ(ConvertFlowUnits(kg, m3, 10, 800), 8000.0f);
    // Pairs it does not convert, equal units included, answer 0.
    EXPECT_EQ(ConvertFlowUnits(m3, m3, 5, 1), 0.0f);
    EXPECT_EQ(ConvertFlowUnits(nm3, m3, 5, 1), 0.0f);
    EXPECT_EQ(ConvertFlowUnits(m3, QStringLiteral("л/ч"), 5, 1), 0.0f);
    // 5 cP at 800 kg/m³: 5 ÷ 800 × 1000 = 6.25 cSt.
    EXPECT_FLOAT_EQ(KinematicViscosity(5, 800), 6.25f);
}

TEST(FlowHydraulicsTest, ReynoldsNumberFollowsTheReference) {
    const auto rows = ReferenceRows(QStringLiteral("reynolds"));
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        // The first argument is a mass flow, the product of the row's first two inputs; x[2] is
        // the viscosity and x[3] the diameter in mm.
        const auto re = ReynoldsNumber(float(r.x[0] * r.x[1]), float(r.x[2]), float(r.x[3]));
        // ASSERT stops the row loop on an empty result, so the dereference below never reads an
        // empty optional.
        ASSERT_TRUE(re);
        // 354 stands for 353.68.
        EXPECT_NEAR(*re, r.value, 0.002 * r.value) << r.x[0] << " " << r.x[3] << " mm";
    }
}

TEST(FlowHydraulicsTest, ReynoldsNumberAtItsLimits) {
    // 1 m³/h of water (1000 kg/h) at 1 cP through 50 mm.
    EXPECT_EQ(ReynoldsNumber(1000, 1, 50), 7080);
    EXPECT_EQ(ReynoldsNumber(1000, 3, 50), 2360);
    // A zero viscosity is allowed and gives an unbounded number; a zero diameter gives none.
    EXPECT_EQ(ReynoldsNumber(1000, 0, 50), INT_MAX);
    EXPECT_EQ(ReynoldsNumber(0, 0, 50), INT_MAX);
    EXPECT_FALSE(ReynoldsNumber(1000, 1, 0));
    EXPECT_FALSE(ReynoldsNumber(1000, 0, 0));
    EXPECT_FALSE(ReynoldsNumber(1000, 1, -5));
    // Beyond the whole numbers it saturates instead of overflowing.
    EXPECT_EQ(ReynoldsNumber(1e12f, 1e-6f, 1), INT_MAX);
    // A negative flow saturates at the other end, INT_MIN.
    EXPECT_EQ(ReynoldsNumber(-1e12f, 1e-6f, 1), INT_MIN);
}

TEST(FlowHydraulicsTest, FlowFromSpeedFollowsTheReference) {
    const auto rows = ReferenceRows(QStringLiteral("flow_from_speed"));
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows)
        EXPECT_NEAR(VolumeFlowFromSpeed(float(r.x[0]), float(r.x[1])), r.value, 0.002 * r.value)
            << r.x[0] << " m/s " << r.x[1] << " mm";
}

TEST(FlowHydraulicsTest, VortexFlowFromSpeedByMedium) {
    const float q = VolumeFlowFromSpeed(0.3f, 50);
    EXPECT_NEAR(q, 2.119f, 0.001f);
    // For a liquid the densities do not scale the volume flow.
    EXPECT_FLOAT_EQ(VortexFlowFromSpeed(FlowMedium::Liquid, 0.3f, 50, 800, 0), q);
    // A gas at standard conditions: × ρg ÷ ρn; steam in kg/h: × ρ.
    EXPECT_FLOAT_EQ(VortexFlowFromSpeed(FlowMedium::Gas, 0.3f, 50, 1.2f, 6.0f), q * 5);
    // Here 6.0 ÷ 1.2 = 5, and the steam density is 4; Other gives 0.
    EXPECT_FLOAT_EQ(VortexFlowFromSpeed(FlowMedium::Steam, 0.3f, 50, 4, 0), q * 4);
    EXPECT_EQ(VortexFlowFromSpeed(FlowMedium::Other, 0.3f, 50, 4, 0), 0.0f);
}

TEST(FlowHydraulicsTest, SpeedLimits) {
    // √(90 ÷ 1000) = 0.3.
    EXPECT_FLOAT_EQ(SpeedFromDensity(90, 1000), 0.3f);
    EXPECT_FLOAT_EQ(ChooseSpeed(QStringLiteral("max"), 0.3f, 0.4f), 0.4f);
    EXPECT_FLOAT_EQ(ChooseSpeed(QStringLiteral("min"), 0.3f, 0.4f), 0.3f);
    EXPECT_FLOAT_EQ(ChooseSpeed(QStringLiteral("max"), 0.5f, 0.4f), 0.5f);
    // Only "max" picks the larger speed; an empty text picks 0.3 here, as "min" does.
    EXPECT_FLOAT_EQ(ChooseSpeed(QString(), 0.3f, 0.4f), 0.3f);
    // μ ÷ ρ in cP per kg/m³: 5 cP at 1000 kg/m³ is 0.005.
    EXPECT_FLOAT_EQ(ViscositySpeed(5, 1000, 0.1f, 20, 0.01f), (0.005f + 0.01f) * 20 + 0.1f);
    EXPECT_FLOAT_EQ(ViscositySpeed(0, 1000, 0.1f, 20, 0), 0.1f);
    // 1 cP at 1000 kg/m³ is 1 cSt.
    EXPECT_FLOAT_EQ(VortexAcousticViscositySpeed(2, 1, 1000, 50), 0.04f);
    // A zero diameter returns 0 rather than a quotient.
    EXPECT_EQ(VortexAcousticViscositySpeed(2, 1, 1000, 0), 0.0f);
}

struct RangeLimitCase {
    const char* name;
    bool vortexAcoustic;
    QString dnDependence, speedDependence;
    float diameter, speed;
    std::optional<float> expected;
};

class RangeLimitTest : public testing::TestWithParam<RangeLimitCase> {};

// π ÷ 4 × 3600 ÷ 10⁶. Multiplied by a diameter in mm squared and a speed in m/s it gives m³/h:
// 0.0028274 × 2500 × 0.3 ≈ 2.1206 for DN 50.
constexpr float kK = 0.0028274f;

TEST_P(RangeLimitTest, Computes) {
    const auto& c = GetParam();
    const std::optional<float> limit =
        c.vortexAcoustic ? VortexAcousticRangeLimit(kK, c.dnDependence, c.speedDependence,
                                                    int(c.diameter), c.speed)
                         : UltrasonicRangeLimit(kK, c.dnDependence, c.speedDependence, c.diameter,
                                                c.speed);
    // Presence must agree first; only then is the value compared, within 1e-4 absolute below 1 and
    // within 1e-4 relative above 1.
    ASSERT_EQ(limit.has_value(), c.expected.has_value());
    if (limit) {
        EXPECT_NEAR(*limit, *c.expected, 1e-4f * std::max(1.0f, *c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeLimitTest,
    testing::Values(
        // DN 50 at 0.3 … 10 m/s: about 2.12 … 70.7 m³/h.
        RangeLimitCase{"Minimum", false, kSquare, kDirect, 50, 0.3f, 2.1206f},
        RangeLimitCase{"Maximum", false, kSquare, kDirect, 50, 10, 70.685f},
        RangeLimitCase{"InverseDN", false, kInverse, kDirect, 50, 10, kK / 50 * 10},
        RangeLimitCase{"InverseSquareSpeed", false, kDirect, kInverseSquare, 50, 2,
                       kK * 50 / 4},
        RangeLimitCase{"UnknownDNIsZero", false, QStringLiteral("линейная"), kDirect, 50, 10, 0},
        RangeLimitCase{"UnknownSpeedIsOne", false, kSquare, QString(), 50, 10, kK * 2500},
        RangeLimitCase{"InverseOfZeroSpeed", false, kSquare, kInverse, 50, 0, std::nullopt},
        RangeLimitCase{"InverseOfZeroDN", false, kInverse, kDirect, 0, 10, std::nullopt},
        RangeLimitCase{"ZeroDNDirect", false, kSquare, kDirect, 0, 10, 0},
        // The vortex-acoustic meters: the whole inner diameter, unknown texts linear.
        RangeLimitCase{"InnerDiameterTruncated", true, kSquare, kDirect, 49.7f, 1, kK * 49 * 49},
        RangeLimitCase{"UnknownIsLinear", true, QStringLiteral("?"), QStringLiteral("?"), 50, 2,
                       kK * 50 * 2},
        RangeLimitCase{"ZeroInnerDiameter", true, kSquare, kDirect, 0, 10, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FlowHydraulicsTest, PressureLossRowsServeTheirMedia) {
    // S 10, B 2, ρ 800 (liquid) or 1.2 standard and 6 at process conditions (gas), D 50.
    const double d4 = 50.0 * 50 * 50 * 50;
    // S² × B × ρ ÷ D⁴ for a liquid. A gas takes ρn² ÷ ρg in place of ρ, and steam takes 1 ÷ ρ with
    // ρ = 4.
    const float liquid = float(100 * 2 * 800 / d4);
    const float gas = float(100 * 2 * 1.2 * 1.2 / (d4 * 6));
    const float steam = float(100 * 2 / (d4 * 4));
    // The arguments are the medium, the row's medium text, S, B, density, process gas density and
    // D; a row for another medium gives no value.
    EXPECT_FLOAT_EQ(*VortexPressureLoss(FlowMedium::Liquid, kLiquidText, 10, 2, 800, 0, 50), liquid);
    EXPECT_FLOAT_EQ(*VortexPressureLoss(FlowMedium::Liquid, kAll, 10, 2, 800, 0, 50), liquid);
    EXPECT_FLOAT_EQ(*VortexPressureLoss(FlowMedium::Gas, kGasText, 10, 2, 1.2f, 6, 50), gas);
    EXPECT_FLOAT_EQ(*VortexPressureLoss(FlowMedium::Steam, kSteamText, 10, 2, 4, 0, 50), steam);
    EXPECT_FALSE(VortexPressureLoss(FlowMedium::Liquid, kGasText, 10, 2, 800, 0, 50));
    EXPECT_FALSE(VortexPressureLoss(FlowMedium::Steam, kLiquidText, 10, 2, 4, 0, 50));

    EXPECT_FLOAT_EQ(*UltrasonicPressureLoss(FlowMedium::Gas, kAll, 10, 2, 1.2f, 6, 50), gas);
    // Steam with a "пар" row is multiplied by its density, as a liquid is; so is a gas on a
    // liquid row.
    EXPECT_FLOAT_EQ(*UltrasonicPressureLoss(FlowMedium::Steam, kSteamText, 10, 2, 800, 0, 50),
                    liquid);
    EXPECT_FLOAT_EQ(*UltrasonicPressureLoss(FlowMedium::Gas, kLiquidText, 10, 2, 800, 6, 50),
                    liquid);
    EXPECT_FALSE(UltrasonicPressureLoss(FlowMedium::Liquid, kGasText, 10, 2, 800, 0, 50));

    // 0.002 × 100² = 20.
    EXPECT_FLOAT_EQ(RangePressureLoss(0.002f, 100), 20.0f);
    // From speeds: a gas's flow squared, a liquid's to the first power.
    EXPECT_FLOAT_EQ(SpeedPressureLoss(FlowMedium::Gas, 10, 2, 1.2f, 6, 50), float(100 * 2 * 6 / d4));
    EXPECT_FLOAT_EQ(SpeedPressureLoss(FlowMedium::Liquid, 10, 2, 800, 0, 50),
                    float(10 * 2 * 800 / d4));
    EXPECT_FLOAT_EQ(CavitationPressure(2.6f, 10, 1.3f, 20), 52.0f);
}

struct CapacityCase {
    const char* name;
    FlowMedium medium;
    float floatDensity, density;
    int minT, maxT;
    float minP, maxP;
    float expected;
};

class CapacityFactorTest : public testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityFactorTest, Computes) {
    const auto& c = GetParam();
    EXPECT_NEAR(CapacityFactor(c.medium, c.floatDensity, c.density, c.minT, c.maxT, c.minP, c.maxP),
                c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapacityFactorTest,
    testing::Values(
        CapacityCase{"Liquid", FlowMedium::Liquid, 7900, 800, 0, 0, 0, 0, 0.8817f},
        CapacityCase{"Water", FlowMedium::Liquid, 7900, 1000, 0, 0, 0, 0, 1.0f},
        CapacityCase{"Steam", FlowMedium::Steam, 0, 4, 0, 0, 0, 0, 0.42399f},
        CapacityCase{"Gas", FlowMedium::Gas, 0, 1.205f, 20, 20, 101.325f, 101.325f, 0.9653f},
        // The mean of −5 and 0 °C is truncated toward zero: −2, not −3.
        CapacityCase{"GasMeanTruncated", FlowMedium::Gas, 0, 1.205f, -5, 0, 101.325f, 101.325f,
                     0.92841f},
        CapacityCase{"OtherMedium", FlowMedium::Other, 7900, 800, 0, 0, 0, 0, 0},
        // Values for which the formula has no value fail the row instead of dividing by 0.
        CapacityCase{"FloatOfTheLiquidsDensity", FlowMedium::Liquid, 800, 800, 0, 0, 0, 0, 0},
        CapacityCase{"LightFloatInWater", FlowMedium::Liquid, 900, 800, 0, 0, 0, 0, 0},
        CapacityCase{"GasAtZeroPressure", FlowMedium::Gas, 0, 1.205f, 20, 20, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Returns the first value in list order that is at least the bound, or 0 when none is; equality
// counts, as 16 for a bound of 16 shows.
TEST(FlowHydraulicsTest, FirstValueReachingTheBound) {
    using V = std::vector<float>;
    // The differential-pressure equivalent maximum flow: capacities 10, 16, 25 and S 12.
    EXPECT_EQ(FirstValueReaching(V{10, 16, 25}, 12), 16.0f);
    EXPECT_EQ(FirstValueReaching(V{16}, 12), 16.0f);
    EXPECT_EQ(FirstValueReaching(V{10, 16, 25}, 16), 16.0f);
    EXPECT_EQ(FirstValueReaching(V{10, 16, 25}, 30), 0.0f);
    EXPECT_EQ(FirstValueReaching(V{}, 1), 0.0f);
    // The tabulated Coriolis viscosity: rows 1, 10, 100 cP.
    EXPECT_EQ(FirstValueReaching(V{1, 10, 100}, 5), 10.0f);
    EXPECT_EQ(FirstValueReaching(V{1, 10, 100}, 0.5f), 1.0f);
    EXPECT_EQ(FirstValueReaching(V{1, 10, 100}, 200), 0.0f);
    // Out of order, a value must follow one below the bound.
    EXPECT_EQ(FirstValueReaching(V{20, 30, 5, 25}, 12), 20.0f);
    EXPECT_EQ(FirstValueReaching(V{5, 30, 20}, 25), 30.0f);
}

TEST(FlowHydraulicsTest, CoriolisPressureLoss) {
    // The load is the first value as a percentage of the second: 10 ÷ 20 × 100 = 50. Steam gives a
    // present 0, and a zero second value gives none.
    EXPECT_FLOAT_EQ(*CoriolisLoad(FlowMedium::Liquid, 10, 20), 50.0f);
    EXPECT_FLOAT_EQ(*CoriolisLoad(FlowMedium::Gas, 10, 20), 50.0f);
    EXPECT_EQ(CoriolisLoad(FlowMedium::Steam, 10, 20), 0.0f);
    EXPECT_FALSE(CoriolisLoad(FlowMedium::Liquid, 10, 0));
    EXPECT_FALSE(CoriolisLoad(FlowMedium::Gas, 10, 0));

    const auto loss = [](const char* exponent) {
        return CoriolisPressureLoss(QString::fromLatin1(exponent), 50, 1, 0.1f, 0.01f, 0, 0);
    };
    // Only the exponent texts "1", "2" and "4" give a loss; "3" and the empty text give none, and
    // "4" matches "2" for these inputs.
    EXPECT_NEAR(*loss("1"), 6.001f, 1e-5f);
    EXPECT_NEAR(*loss("2"), 31.0f, 1e-4f);
    EXPECT_NEAR(*loss("4"), 31.0f, 1e-4f);
    EXPECT_FALSE(loss("3"));
    EXPECT_FALSE(loss(""));
    EXPECT_NEAR(*CoriolisPressureLoss(QStringLiteral("4"), 2, 1, 1, 1, 1, 1), 31.0f, 1e-5f);
}

} // namespace
