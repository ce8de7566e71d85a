/*
 * Tests the variable-area (CFlowMeterRotameter), differential-pressure (CAltFall) and Coriolis
 * (CCoriolis) principles with GoogleTest. Each principle is first driven one step at a time, in
 * the order the steps need, on rows filled by hand: capacity factor, scale rounding, equivalent
 * flows, copying of capacities, flow ranges, pressure loss and DN choice. It is then driven
 * through a CFlowMeter, whose Check runs the whole chain and, on failure, leaves the failing
 * step's name in FailedCheck. Every hand-built capacity, loss and range row carries the model name
 * M. Each parameterised suite keeps its cases in a struct whose PrintTo prints only the case name,
 * so a failing case is reported by that name.
 */
#include "FlowEngineSupport.h"
#include "flow/FlowPrinciples.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The variable-area, differential-pressure and Coriolis principles: their steps on rows set by
// hand, and their results reaching the meter through its whole check.

namespace {

// The model name shared by every capacity, loss, range and aggressivity row built in this file.
const QString M = QStringLiteral("V-1");
// Medium texts as the requirements hold them. The liquid medium is written out inline wherever it
// is used.
const QString kGas = QStringLiteral("газ");
const QString kSteam = QStringLiteral("пар");

// Builds a capacity row of model M with liquid limits in l/h and gas limits in the reference gas's
// units. It also takes the pressure drop in kPa, a viscosity ceiling and the float density. The
// defaults are a 1 kPa drop, a ceiling of 10 and a 7900 kg/m³ float. With those defaults, a
// viscosity of 12 exceeds the ceiling of every row that keeps 10.
FlowModels_RotametersCapacities Capacity(std::int32_t dn, float minLiquid, float maxLiquid,
                                         float minGas, float maxGas, float drop = 1,
                                         float ceiling = 10, std::int32_t floatDensity = 7900) {
    return {M, dn, minLiquid, maxLiquid, minGas, maxGas, drop, ceiling, floatDensity, 1, 0, 0};
}

// A meter of the principle that passes its requirement chain for LiquidPoint, welded in, so
// every aggressivity DN is a candidate.
void FillPrincipleMeter(CFlowMeter& m, const char* method, std::vector<std::int32_t> dns) {
    // FillGoodMeter comes first so that the principle's method, the welding and the connection
    // type written after it override its values.
    FillGoodMeter(m);
    m.TechData.Method = QString::fromUtf8(method);
    m.TechData.Welded = true;
    m.Input.ConnectionType = QStringLiteral("приварное");
    // Each DN gets one aggressivity row of model M with all three flags set. Clearing these rows
    // makes Check fail at CollectCandidates, as AltFallResults shows.
    for (std::int32_t dn : dns)
        m.Rows.Aggressivities.push_back({M, dn, true, true, true});
}

// ---- Variable area ----------------------------------------------------------------------------

struct FactorCase {
    // Printed by PrintTo, so a failure names the case rather than dumping its bytes.
    const char* name;
    const char* medium;
    // The medium density in kg/m³. For the gas case it is the density at the 20 °C and 101.325 kPa
    // point the test sets.
    float density;
    float expected;
    // A tolerance of 0 in the OtherMedium case demands an exact 0.
    float tolerance;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name each case.
void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << c.name;
}

class RotameterFactor : public testing::TestWithParam<FactorCase> {};

// Computes the capacity factor for a steel float of 7900 kg/m³. Equal minimum and maximum
// temperature and pressure give a single operating point.
TEST_P(RotameterFactor, FromTheRequirementsFields) {
    const FactorCase& c = GetParam();
    CFlowMeterRotameter r{UnreadFlowCatalogue()};
    r.Input.Medium = QString::fromUtf8(c.medium);
    r.Input.Density = c.density;
    r.Input.MinProcessTemperature = r.Input.MaxProcessTemperature = 20;
    r.Input.MinPressure = r.Input.MaxPressure = 101.325F;
    // Water gives 1: √(6900 × 1000 ÷ (6900 × 1000)). Oil of 800 gives √(6900 × 800 ÷ (7100 ×
    // 1000)) = √0.7775 = 0.8817. A medium that is neither liquid, gas nor steam yields a factor of
    // 0.
    EXPECT_NEAR(r.ComputeCapacityFactor(7900), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotameterFactor,
    testing::Values(FactorCase{"OilInSteelFloat", "жидкость", 800, 0.8817F, 0.0001F},
                    FactorCase{"Water", "жидкость", 1000, 1.0F, 1e-6F},
                    FactorCase{"Steam", "пар", 4, 0.42399F, 0.00001F},
                    FactorCase{"AirAtStandardConditions", "газ", 1.205F, 0.9653F, 0.0001F},
                    FactorCase{"OtherMedium", "пульпа", 1000, 0, 0}));

// Rows set in DN order 25, 15, 40 over the water point; a case changes the requirement or the
// rows and names the DN chosen (0 for none).
struct RotameterCase {
    // Rewrites the requirement or the rows after the water point has been set, and before the
    // scale is rounded.
    const char* name;
    std::function<void(CFlowMeterRotameter&)> arrange;
    // The DN that both OwnChosenDN and ChosenDN must hold afterwards; 0 means no DN was chosen.
    std::int32_t chosen;
};

void PrintTo(const RotameterCase& c, std::ostream* os) {
    *os << c.name;
}

class RotameterChoice : public testing::TestWithParam<RotameterCase> {};

// Runs the steps in their required order: RoundScale fills ScaleMin and ScaleMax from MaxFlow,
// ComputeEquivalentFlows works on that scale, and ChooseDN walks the candidates.
TEST_P(RotameterChoice, TakesTheSmallestCandidateThatPasses) {
    CFlowMeterRotameter r{UnreadFlowCatalogue()};
    // Water at 1000 kg/m³ gives a factor of 1, so the equivalent flows are the typed 1 … 10 m³/h.
    r.SetInputData(LiquidPoint());
    r.Input.Density = 1000;
    r.Input.Viscosity = 1;
    r.Input.MinFlow = 1;
    r.Input.MaxFlow = 10;
    // A loss limit of 50 kPa lies above every row's drop (3, 5 and 8), so only the cases that
    // lower it bring the loss into play.
    r.Input.MaxPressureLoss = 50;
    // DN 25 covers 1 … 20 m³/h with a 5 kPa drop, DN 15 covers 0.5 … 12 with 3 kPa, and DN 40
    // covers 2 … 40 with 8 kPa.
    r.Rows.RotametersCapacities = {Capacity(25, 1000, 20000, 1, 20, 5),
                                   Capacity(15, 500, 12000, 0.5F, 12, 3),
                                   Capacity(40, 2000, 40000, 2, 40, 8)};
    // The candidates are deliberately out of DN order. AscendingDN still chooses 15, so the
    // smallest DN that passes wins whatever the listing order.
    r.Candidates = {25, 15, 40};
    GetParam().arrange(r);
    // A maximum of 10 keeps a scale top of 10 m³/h. A row top of 9999.5 l/h passes against it, but
    // 9990 does not, so the tolerance lies between 0.5 and 10 l/h.
    r.RoundScale(r.Input.MaxFlow, r.ScaleMin, r.ScaleMax);
    r.ComputeEquivalentFlows();
    r.ChooseDN();
    EXPECT_EQ(r.OwnChosenDN, GetParam().chosen);
    EXPECT_EQ(r.ChosenDN, GetParam().chosen);
}

// The loss cases work as follows. A limit of 0 sets no limit. A limit of 3 equal to DN 15's drop
// passes. A limit of 2.5 lies below all three drops, so nothing is chosen. In
// MinimumBelowTheRange, 0.4 m³/h is below every row's minimum (0.5, 1 and 2), so no DN is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotameterChoice,
    testing::Values(
        RotameterCase{"AscendingDN", [](auto&) {}, 15},
        RotameterCase{"WithinTheToleranceOfTheTop",
                      [](auto& r) { r.Rows.RotametersCapacities[1].MaxLiquidFlow = 9999.5F; }, 15},
        RotameterCase{"JustBelowTheTop",
                      [](auto& r) { r.Rows.RotametersCapacities[1].MaxLiquidFlow = 9990; }, 25},
        RotameterCase{"ZeroAllowedLossSetsNoLimit", [](auto& r) { r.Input.MaxPressureLoss = 0; },
                      15},
        RotameterCase{"LossLimitSkipsToTheNextDN",
                      [](auto& r) {
                          // DN 15's drop of 6 exceeds the limit of 5. DN 25's drop of 5 equals the
                          // limit and passes, and DN 25 is the next DN above 15.
                          r.Input.MaxPressureLoss = 5;
                          r.Rows.RotametersCapacities[1].PressureDrop = 6;
                      },
                      25},
        RotameterCase{"LossLimitEqualToTheDrop", [](auto& r) { r.Input.MaxPressureLoss = 3; }, 15},
        RotameterCase{"LossLimitBelowEveryDrop", [](auto& r) { r.Input.MaxPressureLoss = 2.5F; },
                      0},
        RotameterCase{"ViscousLiquidSkipsToALargerDN",
                      [](auto& r) {
                          // A viscosity of 12 exceeds the default ceiling of 10 on DN 15 and DN
                          // 40. Raising DN 25's ceiling to 20 admits it.
                          r.Input.Viscosity = 12;
                          r.Rows.RotametersCapacities[0].ViscosityCeiling = 20;
                      },
                      25},
        RotameterCase{"MinimumBelowTheRange", [](auto& r) { r.Input.MinFlow = 0.4F; }, 0},
        RotameterCase{"ExcludedDNIsNotWalked", [](auto& r) { r.Candidates = {25}; }, 25},
        RotameterCase{"ExcludedDNWithLoadedWorkingValues",
                      [](auto& r) {
                          // A row the connection excluded keeps factor 1 and flows 0; as a gas
                          // row its 0 scale flow would pass with a zero minimum.
                          r.Input.Medium = kGas;
                          // With a zero minimum, DN 15's lowered gas minimum of 0.0005 would pass
                          // if DN 15 were walked. DN 40, the only candidate, starts at 2, so
                          // nothing is chosen.
                          r.Input.MinFlow = 0;
                          r.Input.Density = 1.205F;
                          r.Rows.RotametersCapacities[1].MinGasFlow = 0.0005F;
                          r.Candidates = {40};
                      },
                      0},
        RotameterCase{"ZeroCapacityFactorPassesNoRow",
                      [](auto& r) {
                          // A liquid as dense as the float has no factor (a zero divisor); its
                          // flows of 0 would otherwise meet rows of 0.5 … 1 l/h.
                          r.Input.Density = 7900;
                          // Narrowing all three rows also keeps the true 1 … 10 m³/h flows from
                          // fitting any of them, so the expected 0 depends on no row passing.
                          for (auto& row : r.Rows.RotametersCapacities) {
                              row.MinLiquidFlow = 0.5F;
                              row.MaxLiquidFlow = 1;
                          }
                      },
                      0},
        RotameterCase{"SteamHasNoViscosityTest",
                      [](auto& r) {
                          // A viscosity of 500 exceeds every ceiling, yet DN 15 is chosen, so
                          // steam is not checked against the viscosity ceiling.
                          r.Input.Medium = kSteam;
                          r.Input.Density = 4;
                          r.Input.Viscosity = 500;
                          r.Input.MinFlow = 2;
                          r.Input.MaxFlow = 20;
                      },
                      15}));

TEST(RotameterResults, ReachTheMeter) {
    // The liquid and gas runs each build a fresh meter, so nothing from the first run leaks into
    // the second.
    for (const bool gas : {false, true}) {
        CFlowMeter meter{UnreadFlowCatalogue()};
        meter.SetInputData(LiquidPoint());
        // The variable-area principle's method text. DN 15 and DN 25 are the only candidates.
        FillPrincipleMeter(meter, "постоянного перепада", {15, 25});
        meter.Input.MaxPressureLoss = 50;
        // DN 25 covers 1 … 20 at 5 kPa and DN 15 covers 0.5 … 6 at 3 kPa, in m³/h for a liquid and
        // in reference gas for a gas.
        meter.Rows.RotametersCapacities = {Capacity(25, 1000, 20000, 1, 20, 5),
                                           Capacity(15, 500, 6000, 0.5F, 6, 3)};
        if (gas) {
            // With no scale, the gas keeps the typed maximum of 7 as ScaleMax. Times the air
            // factor 0.9653 this is 6.76, which exceeds DN 15's top of 6, so DN 25 is chosen.
            meter.TechData.IsScale = false;
            meter.Input.Medium = kGas;
            // A gas minimum of 2 gives an equivalent of 2 × 0.9653 = 1.93, at or above DN 25's gas
            // minimum of 1.
            meter.Input.MinFlow = 2;
            meter.Input.Density = 1.205F;
            meter.Input.MinPressure = meter.Input.MaxPressure = 101.325F;
            meter.Input.MinProcessTemperature = meter.Input.MaxProcessTemperature = 20;
        } else {
            // For the liquid, the scale is rounded from 7 up to 8. This exceeds DN 15's top of 6,
            // so DN 25 is chosen here as well.
            meter.Input.Density = 1000;
        }
        SCOPED_TRACE(gas ? "gas" : "liquid");
        ASSERT_TRUE(meter.Check()) << meter.FailedCheck.toStdString();
        EXPECT_EQ(meter.ChosenDN, 25);
        // PressureLoss takes the chosen row's drop, and EqMaxFlow and DNMinFlow take that row's
        // limits: 20 and 1, not the point's own flows.
        EXPECT_EQ(meter.PressureLoss, 5.0F);
        EXPECT_EQ(meter.EqMaxFlow, 20.0F);
        EXPECT_EQ(meter.DNMinFlow, 1.0F);
        EXPECT_EQ(meter.ScaleMax, gas ? 7.0F : 8.0F);
    }
}

// A liquid's mass flow is compared as its volume; the meter's scale stays in kg/h.
TEST(RotameterResults, ALiquidsMassFlowCountsAsItsVolume) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    FillPrincipleMeter(meter, "постоянного перепада", {15, 25});
    // At 1000 kg/m³, 1000 … 7000 kg/h is 1 … 7 m³/h. The choice is therefore the volume case's DN
    // 25.
    meter.Input.FlowUnits = QStringLiteral("кг/ч");
    meter.Input.MinFlow = 1000;
    meter.Input.MaxFlow = 7000; // 1 … 7 m³/h of water
    meter.Input.Density = 1000;
    meter.Rows.RotametersCapacities = {Capacity(25, 1000, 20000, 1, 20, 5),
                                       Capacity(15, 500, 6000, 0.5F, 6, 3)};
    ASSERT_TRUE(meter.Check()) << meter.FailedCheck.toStdString();
    EXPECT_EQ(meter.ChosenDN, 25);
    // The scale is rounded in kg/h, 7000 up to 8000, while Input.MaxFlow keeps 7000. The
    // conversion to volume does not write back into the input.
    EXPECT_EQ(meter.ScaleMax, 8000.0F);
    EXPECT_EQ(meter.Input.MaxFlow, 7000.0F);
}

// One point typed once as a volume and once as a mass over DN 15 (liquid 500 … 6000 l/h, gas
// 0.5 … 6, drop 3 kPa) and DN 25 (liquid 1000 … 20000 l/h, gas 1 … 20, drop 5 kPa): the
// equivalent flows are the reference medium's, so the DN, those flows and the criteria on them
// do not follow the unit typed; only the scale is the point's own.
struct RotameterUnitsCase {
    const char* name;
    const char* medium;
    float density;
    float minVolume;
    float maxVolume;
    std::int32_t dn;
    // The same value for volume and mass input, because it stays in the reference medium.
    float eqMaxFlow; // = DNMaxFlow
    float dnMinFlow;
    // The chosen row's drop in kPa, compared exactly.
    float loss;
};

void PrintTo(const RotameterUnitsCase& c, std::ostream* os) {
    *os << c.name;
}

class RotameterUnits : public testing::TestWithParam<RotameterUnitsCase> {};

TEST_P(RotameterUnits, AMassPointGivesTheVolumePointsEquivalentFlows) {
    const RotameterUnitsCase& p = GetParam();
    // Both runs use one case. The mass run only multiplies the typed flows by the density and sets
    // kg/h.
    for (const bool mass : {false, true}) {
        SCOPED_TRACE(mass ? "кг/ч" : "volume");
        CFlowMeter meter{UnreadFlowCatalogue()};
        meter.SetInputData(LiquidPoint());
        FillPrincipleMeter(meter, "постоянного перепада", {15, 25});
        // With no scale, ScaleMax stays at the typed maximum, so it follows the unit while the
        // equivalent flows do not.
        meter.TechData.IsScale = false;
        meter.Input.Medium = QString::fromUtf8(p.medium);
        meter.Input.Density = p.density;
        meter.Input.MaxPressureLoss = 50;
        meter.Input.MinPressure = meter.Input.MaxPressure = 101.325F;
        meter.Input.MinProcessTemperature = meter.Input.MaxProcessTemperature = 20;
        // A factor of 1 for a volume point. For a mass point it is the density, so 2 … 10 m³/h of
        // ρ 800 is typed as 1600 … 8000 kg/h.
        const float perVolume = mass ? p.density : 1;
        if (mass)
            meter.Input.FlowUnits = QStringLiteral("кг/ч");
        meter.Input.MinFlow = p.minVolume * perVolume;
        meter.Input.MaxFlow = p.maxVolume * perVolume;
        meter.Rows.RotametersCapacities = {Capacity(25, 1000, 20000, 1, 20, 5),
                                           Capacity(15, 500, 6000, 0.5F, 6, 3)};
        ASSERT_TRUE(meter.Check()) << meter.FailedCheck.toStdString();
        EXPECT_EQ(meter.ChosenDN, p.dn);
        EXPECT_FLOAT_EQ(meter.EqMaxFlow, p.eqMaxFlow);
        EXPECT_FLOAT_EQ(meter.DNMaxFlow, p.eqMaxFlow);
        EXPECT_FLOAT_EQ(meter.DNMinFlow, p.dnMinFlow);
        EXPECT_EQ(meter.PressureLoss, p.loss);
        EXPECT_FLOAT_EQ(meter.ScaleMax, p.maxVolume * perVolume);
        // The criterion value is written as "=" followed by the equivalent top, for example "=20".
        // Both the equivalent and the plain maximum criterion must accept it.
        const QString top = QStringLiteral("=%1").arg(p.eqMaxFlow);
        EXPECT_TRUE(meter.CheckCodeCriterion(QStringLiteral("Расход max эквив"), top));
        EXPECT_TRUE(meter.CheckCodeCriterion(QStringLiteral("Расход max"), top));
    }
}

// The fourth argument names each instance after its case, so a failure reads
// Cases/RotameterUnits.AMassPointGivesTheVolumePointsEquivalentFlows/Liquid.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotameterUnits,
    testing::Values(
        // ρ 800, float 7900: k = √(6900 × 800 ÷ (7100 × 1000)) = 0.88174. 2 … 10 m³/h
        // (1600 … 8000 kg/h) is 1.763 … 8.817 m³/h of water: DN 15 carries 6 < 8.817; DN 25
        // 20 ≥ 8.817 from 1 ≤ 1.763. EqMaxFlow = DNMaxFlow = 20 m³/h of water, not 20 × 800.
        RotameterUnitsCase{"Liquid", "жидкость", 800, 2, 10, 25, 20, 1, 5},
        // ρ 1.25 at 20 °C and 101.325 kPa: k = √(1.25 × 1.013 × 293.15 ÷ (101.325 × 3.789783))
        // = 0.98319. 1 … 5 нм3/ч (1.25 … 6.25 kg/h) is 0.983 … 4.916 of the reference gas:
        // DN 15 carries 6 ≥ 4.916 from 0.5 ≤ 0.983. EqMaxFlow = DNMaxFlow = 6, not 6 × 1.25.
        RotameterUnitsCase{"Gas", "газ", 1.25F, 1, 5, 15, 6, 0.5F, 3}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Differential pressure --------------------------------------------------------------------

struct AltFallCase {
    const char* name;
    const char* medium;
    float minFlow;
    float maxFlow; // the scale: the model rounds no scale
    float maxLoss;
    // Every row becomes a candidate in the listed order, so the rows alone decide which DNs are
    // walked.
    std::vector<FlowModels_RotametersCapacities> rows;
    // Each case expects the first record's equivalent maximum to be the smallest record top that
    // reaches MaxFlow, or 0 when none does, whatever that record's minimum, drop or ceiling. For
    // example, tops of 10, 25 and 16 against 12 give 16.
    float eqMax;
    std::int32_t chosen;
};

void PrintTo(const AltFallCase& c, std::ostream* os) {
    *os << c.name;
}

class AltFallChoice : public testing::TestWithParam<AltFallCase> {};

// Density 800 and viscosity 1 are fixed, and the liquid flows are compared in m³/h against record
// limits in l/h.
TEST_P(AltFallChoice, EquivalentFlowsAndTheRecordTaken) {
    const AltFallCase& c = GetParam();
    CAltFall a{UnreadFlowCatalogue()};
    a.SetInputData(LiquidPoint());
    a.Input.Medium = QString::fromUtf8(c.medium);
    a.Input.Density = 800;
    a.Input.Viscosity = 1;
    a.Input.MinFlow = c.minFlow;
    a.Input.MaxFlow = c.maxFlow;
    a.Input.MaxPressureLoss = c.maxLoss;
    a.Rows.RotametersCapacities = c.rows;
    for (const auto& row : c.rows)
        a.Candidates.push_back(row.MeterDN);
    // CopyCapacities must run before ComputeEquivalentFlows, since the equivalent flows are
    // written into the copied Capacities.
    a.CopyCapacities();
    a.ComputeEquivalentFlows();
    ASSERT_FALSE(a.Capacities.empty());
    EXPECT_FLOAT_EQ(a.Capacities.front().EqMaxFlow, c.eqMax);
    // The equivalent minimum is the typed minimum as it stands, even for a liquid of 800 kg/m³.
    EXPECT_FLOAT_EQ(a.Capacities.front().EqMinFlow, c.minFlow);
    a.ChooseDN();
    EXPECT_EQ(a.OwnChosenDN, c.chosen);
}

// In the liquid cases, a record minimum of 2000 l/h meets 2 m³/h but 2500 does not. A ceiling of 1
// rejects a viscosity of 1. A gas loss limit of 10 rejects DN 50's drop of 12 and takes DN 80's
// drop of 8. Steam is chosen on its gas limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AltFallChoice,
    testing::Values(
        AltFallCase{"LiquidTakesTheSmallestCovering",
                    "жидкость",
                    2,
                    12,
                    0,
                    {Capacity(50, 1000, 10000, 0, 0, 25, 100),
                     Capacity(80, 1500, 25000, 0, 0, 25, 100),
                     Capacity(65, 1200, 16000, 0, 0, 25, 100)},
                    16,
                    65},
        AltFallCase{"LiquidSingleRecord",
                    "жидкость",
                    2,
                    12,
                    0,
                    {Capacity(50, 1000, 16000, 0, 0, 25, 100)},
                    16,
                    50},
        AltFallCase{"LiquidAboveEveryCapacity",
                    "жидкость",
                    2,
                    30,
                    0,
                    {Capacity(50, 1000, 10000, 0, 0), Capacity(80, 1500, 25000, 0, 0)},
                    0,
                    0},
        // Qmin 2 m³/h of a liquid of 800 kg/m³ is 1.6 t/h: compared as 2 it meets 2.
        AltFallCase{"LiquidMinimumComparedAsItStands",
                    "жидкость",
                    2,
                    12,
                    0,
                    {Capacity(50, 2000, 16000, 0, 0, 25, 100)},
                    16,
                    50},
        AltFallCase{"LiquidMinimumBelowTheRecord",
                    "жидкость",
                    2,
                    12,
                    0,
                    {Capacity(50, 2500, 16000, 0, 0, 25, 100)},
                    16,
                    0},
        AltFallCase{"LiquidTooViscousForTheRecord",
                    "жидкость",
                    2,
                    12,
                    0,
                    {Capacity(50, 1000, 16000, 0, 0, 25, 1)},
                    16,
                    0},
        AltFallCase{
            "GasCapacityCoversTheScale",
            "газ",
            3,
            16,
            0,
            {Capacity(50, 0, 0, 1, 10), Capacity(80, 0, 0, 3, 25), Capacity(65, 0, 0, 2, 16)},
            16,
            65},
        AltFallCase{"GasAboveEveryCapacity",
                    "газ",
                    3,
                    30,
                    0,
                    {Capacity(50, 0, 0, 1, 10), Capacity(80, 0, 0, 3, 25)},
                    0,
                    0},
        AltFallCase{
            "GasMinimumBelowTheRecord", "газ", 2.9F, 16, 0, {Capacity(80, 0, 0, 3, 25)}, 25, 0},
        AltFallCase{"GasLossLimitRejectsTheLargerDrop",
                    "газ",
                    3,
                    16,
                    10,
                    {Capacity(50, 0, 0, 3, 20, 12), Capacity(80, 0, 0, 3, 25, 8)},
                    20,
                    80},
        AltFallCase{"GasZeroAllowedLossSetsNoLimit",
                    "газ",
                    3,
                    16,
                    0,
                    {Capacity(50, 0, 0, 3, 20, 12)},
                    20,
                    50},
        AltFallCase{"SteamLikeGas",
                    "пар",
                    100,
                    500,
                    0,
                    {Capacity(50, 0, 0, 50, 800), Capacity(80, 0, 0, 125, 2000)},
                    800,
                    50}));

// Rows are copied in row order, each once per time its DN is listed. DN 50's two rows become 1, 1,
// 3, 3, DN 80 is dropped and DN 25 has no row, giving a size of 4.
TEST(AltFallCopies, ADNListedTwiceCopiesEachOfItsRowsTwice) {
    CAltFall a{UnreadFlowCatalogue()};
    a.Rows.RotametersCapacities = {Capacity(50, 1, 2, 0, 0), Capacity(80, 1, 2, 0, 0),
                                   Capacity(50, 3, 4, 0, 0)};
    a.Candidates = {50, 25, 50};
    a.CopyCapacities();
    ASSERT_EQ(a.Capacities.size(), 4u);
    EXPECT_EQ(a.Capacities[1].MinLiquidFlow, 1.0F);
    EXPECT_EQ(a.Capacities[2].MinLiquidFlow, 3.0F);
}

// Water at 1 … 7 m³/h and a differential-pressure meter of DN 50 (1000 … 10000 l/h) and DN 80.
void FillAltFallWater(CFlowMeter& meter) {
    meter.SetInputData(LiquidPoint());
    FillPrincipleMeter(meter, "переменного перепада", {50, 80});
    // With no scale and a loss limit of 30, the meter ends with ScaleMax and PressureLoss at 0 for
    // this principle.
    meter.TechData.IsScale = false;
    meter.Input.Density = 1000;
    meter.Input.Viscosity = 1;
    meter.Input.MaxPressureLoss = 30;
    // DN 80 is listed first. For 1 … 7 m³/h, DN 50's 1 … 10 fits, while DN 80 starts at 4 > 1.
    meter.Rows.RotametersCapacities = {Capacity(80, 4000, 25000, 0, 0, 25, 100),
                                       Capacity(50, 1000, 10000, 0, 0, 25, 100)};
}

// DN 50 chosen with its equivalent minimum and maximum, then the DN's minimum and maximum.
void ExpectDN50Flows(const CFlowMeter& meter, std::array<float, 4> flows) {
    EXPECT_EQ(meter.ChosenDN, 50);
    EXPECT_FLOAT_EQ(meter.EqMinFlow, flows[0]);
    EXPECT_FLOAT_EQ(meter.EqMaxFlow, flows[1]);
    EXPECT_FLOAT_EQ(meter.DNMinFlow, flows[2]);
    EXPECT_FLOAT_EQ(meter.DNMaxFlow, flows[3]);
}

TEST(AltFallResults, ReachTheMeterAndNoCapacityNamesItsStep) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    FillAltFallWater(meter);
    // Equivalent flows come in m³/h (1 and 10), and the DN's own limits in the row's l/h (1000 and
    // 10000).
    ASSERT_TRUE(meter.Check()) << meter.FailedCheck.toStdString();
    ExpectDN50Flows(meter, {1, 10, 1000, 10000});
    EXPECT_EQ(meter.ScaleMax, 0.0F);
    EXPECT_EQ(meter.PressureLoss, 0.0F);

    // Only a DN 100 row remains, and DN 100 is not a candidate, so nothing is copied.
    meter.Rows.RotametersCapacities = {Capacity(100, 4000, 25000, 0, 0, 25, 100)};
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod: CopyCapacities"));
    meter.Rows.RotametersCapacities = {Capacity(80, 4000, 25000, 0, 0, 25, 100)};
    // A maximum of 30 exceeds DN 80's top of 25. Check therefore fails one step later, at the
    // choice.
    meter.Input.MinFlow = 10;
    meter.Input.MaxFlow = 30;
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod: ChooseDN"));
    // With no aggressivity rows, there are no candidates, and Check fails before copying.
    meter.Rows.Aggressivities.clear();
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod: CollectCandidates"));
}

// A liquid of 800 kg/m³ at 800 … 5600 kg/h is the same 1 … 7 m³/h; the meter states the DN's
// 1000 … 10000 l/h and its capacities in kg/h: 800 … 8000.
TEST(AltFallResults, AMassPointHoldsItsFlowsInKilograms) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    FillAltFallWater(meter);
    meter.Input.Density = 800;
    meter.Input.FlowUnits = QStringLiteral("кг/ч");
    meter.Input.MinFlow = 800;
    meter.Input.MaxFlow = 5600;
    ASSERT_TRUE(meter.Check()) << meter.FailedCheck.toStdString();
    // Every value is the volume result times 800. The equivalent 1 and 10 m³/h become 800 and
    // 8000, and the DN's 1000 l/h becomes 800 kg/h.
    ExpectDN50Flows(meter, {800, 8000, 800, 8000});
}

// ---- Coriolis ---------------------------------------------------------------------------------

FlowModels_SrvCalcCsPressureLoss LossRow(std::int32_t dn, const char* medium, float viscosity,
                                         const char* exponent, float a = 1, float b = 0.1F,
                                         float c = 0.01F, const char* units = "сП") {
    // Builds a loss-coefficient row of model M for one DN, medium and viscosity. The viscosity
    // units default to сП, the exponent is given as text, and a, b and c are the coefficients.
    return {M,
            dn,
            QString::fromUtf8(medium),
            viscosity,
            QString::fromUtf8(units),
            QString::fromUtf8(exponent),
            a,
            b,
            c,
            0,
            0};
}

// Builds a flow range of model M for a liquid, in the given units.
FlowModels_FlowRanges Range(std::int32_t dn, const char* units, float min, float max) {
    return {M, dn, QStringLiteral("жидкость"), QString::fromUtf8(units), min, max, 0};
}

// Each candidate starts default-constructed with only its DN set. Ranges and losses come from
// later steps or are written by the test.
std::vector<SCCoriolis> CoriolisCandidates(std::initializer_list<std::int32_t> dns) {
    std::vector<SCCoriolis> list;
    for (std::int32_t dn : dns) {
        SCCoriolis c;
        c.DN = dn;
        list.push_back(c);
    }
    return list;
}

// One liquid candidate DN 15 with a range 1 … 20 m³/h and the scale 10: a load of 50 %.
void FillLiquidCoriolis(CCoriolis& c) {
    c.SetInputData(LiquidPoint());
    // With a scale, the maximum of 10 stays the scale, which is half of DN 15's top of 20.
    c.TechData.IsScale = true;
    c.Input.Density = 800;
    c.Input.Viscosity = 1;
    c.Input.MinFlow = 1;
    c.Input.MaxFlow = 10;
    c.Candidates = CoriolisCandidates({15});
    c.Rows.FlowRanges = {Range(15, "м3/ч", 1, 20)};
}

struct CoriolisLossCase {
    const char* name;
    std::function<void(CCoriolis&)> arrange;
    // The loss in kPa that the one candidate must hold, compared to within 1e-4.
    float loss;
};

void PrintTo(const CoriolisLossCase& c, std::ostream* os) {
    *os << c.name;
}

class CoriolisLoss : public testing::TestWithParam<CoriolisLossCase> {};

// ApplyFlowRanges must run first, because the load is taken on the converted range maximum it
// writes.
TEST_P(CoriolisLoss, AtTheLoadOfTheScale) {
    CCoriolis c{UnreadFlowCatalogue()};
    FillLiquidCoriolis(c);
    GetParam().arrange(c);
    c.ApplyFlowRanges();
    c.ComputePressureLoss();
    EXPECT_NEAR(c.Candidates[0].PressureLoss, GetParam().loss, 1e-4);
}

// With the exponent "2", the result fits a + b × 50 + c × 50² = 1 + 5 + 25 = 31. An exponent of
// "3" and a gas row for this liquid both leave the loss at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoriolisLoss,
    testing::Values(
        CoriolisLossCase{
            "Linear",
            [](auto& c) { c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "1")}; },
            6.001F},
        CoriolisLossCase{
            "Square",
            [](auto& c) { c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "2")}; }, 31},
        CoriolisLossCase{
            "FourthDegree",
            [](auto& c) { c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "4")}; }, 31},
        CoriolisLossCase{
            "UnknownExponent",
            [](auto& c) { c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "3")}; }, 0},
        CoriolisLossCase{
            "OtherMediumRow",
            [](auto& c) { c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "газ", 1, "1")}; }, 0},
        // 16000 kg/h of 800 kg/m³ is 20 m³/h: the load is taken on that, not on 16000.
        CoriolisLossCase{"LoadOnTheConvertedMaximum",
                         [](auto& c) {
                             // At 800 kg/m³, 800 … 16000 kg/h converts to 1 … 20 m³/h. The load is
                             // again 10 ÷ 20 = 50 %, which gives Linear's 6.001.
                             c.Rows.FlowRanges = {Range(15, "кг/ч", 800, 16000)};
                             c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "1")};
                         },
                         6.001F},
        CoriolisLossCase{"ViscosityBetweenRowsTakesTheNextAbove",
                         [](auto& c) {
                             // The rows at 1 and 100 carry a of 0 and 2, and only the row at 10
                             // carries 1. Linear's 6.001 therefore shows that the row at 10 is the
                             // one taken.
                             c.Input.Viscosity = 5;
                             c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "1", 0),
                                                             LossRow(15, "жидкость", 10, "1", 1),
                                                             LossRow(15, "жидкость", 100, "1", 2)};
                         },
                         6.001F},
        CoriolisLossCase{"ViscosityBelowEveryRowTakesTheFirst",
                         [](auto& c) {
                             // Below every row, the first row (a = 1) is taken, so the loss
                             // matches Linear.
                             c.Input.Viscosity = 0.5F;
                             c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "1", 1),
                                                             LossRow(15, "жидкость", 10, "1", 2)};
                         },
                         6.001F},
        CoriolisLossCase{"ViscosityAboveEveryRowHasNoCoefficients",
                         [](auto& c) {
                             // A viscosity of 200 exceeds both rows, so no coefficients are found
                             // and the loss stays at 0.
                             c.Input.Viscosity = 200;
                             c.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "1"),
                                                             LossRow(15, "жидкость", 100, "1")};
                         },
                         0},
        // 10 cSt of a liquid of 800 kg/m³ is 8 cP.
        CoriolisLossCase{"KinematicRowInCentipoise",
                         [](auto& c) {
                             c.Input.Viscosity = 8;
                             c.Rows.SrvCalcCsPressureLoss = {
                                 LossRow(15, "жидкость", 10, "1", 1, 0.1F, 0.01F, "сСт")};
                         },
                         6.001F}));

// DN 25 has a kg/h row listed before its м3/ч row, and DN 40 has no row at all.
TEST(CoriolisRanges, TakeTheFirstRowOfTheDNInTheRequirementsUnits) {
    CCoriolis c{UnreadFlowCatalogue()};
    FillLiquidCoriolis(c);
    c.Candidates = CoriolisCandidates({15, 25, 40});
    c.Rows.FlowRanges = {Range(25, "кг/ч", 80, 8000), Range(15, "м3/ч", 1, 20),
                         Range(25, "м3/ч", 1, 99)};
    c.Input.FlowUnits = QStringLiteral("м3/ч");
    c.ApplyFlowRanges();
    EXPECT_EQ(c.Candidates[0].ConvertedMaxFlow, 20.0F);
    // DN 25 takes its first row, 80 … 8000 kg/h, and keeps it raw. Converted at 800 kg/m³, it
    // becomes 0.1 … 10 m³/h, not the 1 … 99 of its later м3/ч row.
    EXPECT_EQ(c.Candidates[1].MaxFlow, 8000.0F);
    EXPECT_FLOAT_EQ(c.Candidates[1].ConvertedMaxFlow, 10.0F);
    EXPECT_FLOAT_EQ(c.Candidates[1].ConvertedMinFlow, 0.1F);
    EXPECT_EQ(c.Candidates[2].ConvertedMaxFlow, 0.0F); // no range row

    // After a second ApplyFlowRanges with the point in нм3/ч, DN 15's м3/ч range converts to 0.
    c.Input.FlowUnits = QStringLiteral("нм3/ч");
    c.ApplyFlowRanges();
    EXPECT_EQ(c.Candidates[0].ConvertedMaxFlow, 0.0F);
}

struct CoriolisChosen {
    std::int32_t own;
    std::int32_t chosen;
    std::int32_t scaleWhole;
    float dnMaxFlow;
};

// Candidates DN 15, 25, 40 that all cover 0.5 … 100, each with a loss of 2 but the first.
CoriolisChosen ChooseCoriolis(const QString& medium, float maxLoss, float firstLoss,
                              std::size_t count = 3) {
    CCoriolis c{UnreadFlowCatalogue()};
    FillLiquidCoriolis(c);
    c.Input.Medium = medium;
    // The density of 1.2 is kept for the liquid too. It has no effect there, because the ranges
    // are written straight into both raw and converted fields.
    c.Input.Density = 1.2F; // gas flows then count as they stand
    c.Input.MaxPressureLoss = maxLoss;
    c.Candidates = CoriolisCandidates({15, 25, 40});
    // Truncates the list to its first count DNs, so a count of 1 keeps only DN 15.
    c.Candidates.resize(count);
    for (auto& k : c.Candidates) {
        k.ConvertedMinFlow = k.MinFlow = 0.5F;
        k.ConvertedMaxFlow = k.MaxFlow = 100;
        k.PressureLoss = 2;
    }
    c.Candidates[0].PressureLoss = firstLoss;
    // Ranges and losses are written directly, so only the choice runs, without ApplyFlowRanges or
    // ComputePressureLoss.
    c.ChooseDN();
    return {c.OwnChosenDN, c.ChosenDN, c.ScaleWhole, c.DNMaxFlow};
}

TEST(CoriolisChoice, LiquidTakesTheFirstGasTheLastSteamNone) {
    const QString liquid = QStringLiteral("жидкость");
    // A liquid takes the first candidate, DN 15. ScaleWhole is the whole scale, 10, and DNMaxFlow
    // is the candidate's raw top of 100.
    const CoriolisChosen first = ChooseCoriolis(liquid, 0, 2);
    EXPECT_EQ(first.own, 15);
    EXPECT_EQ(first.chosen, 15);
    EXPECT_EQ(first.scaleWhole, 10);
    EXPECT_EQ(first.dnMaxFlow, 100.0F);
    // A gas takes the last candidate that fits, DN 40, while steam gets none.
    EXPECT_EQ(ChooseCoriolis(kGas, 0, 2).chosen, 40);
    EXPECT_EQ(ChooseCoriolis(kSteam, 0, 2).chosen, 0);
    // A gas with a loss limit takes no candidate whose loss is 0; a liquid does.
    EXPECT_EQ(ChooseCoriolis(kGas, 5, 0, 1).own, 0);
    // A liquid accepts the zero loss under the limit of 5. A limit of 1 rejects every loss of 2.
    EXPECT_EQ(ChooseCoriolis(liquid, 5, 0).own, 15);
    EXPECT_EQ(ChooseCoriolis(liquid, 1, 2).own, 0);
}

// A gas point against three DNs whose ranges are either mass flows in kg/h
// (DN 15 20 … 600, DN 25 40 … 2000, DN 40 150 … 6000) or air volumes in нм3/ч
// (DN 15 15 … 500, DN 25 35 … 1700, DN 40 125 … 5000); the loss is 0.01 × x² kPa at load x %,
// the scale the maximum flow as it stands, no loss limit. The gas takes the last DN that fits.
struct CoriolisGasCase {
    const char* name;
    const char* rangeUnits;
    float density; // standard, kg/m³
    const char* pointUnits;
    float minFlow;
    float maxFlow;
    std::int32_t dn;
    float loss;
};

void PrintTo(const CoriolisGasCase& c, std::ostream* os) {
    *os << c.name;
}

class CoriolisGas : public testing::TestWithParam<CoriolisGasCase> {};

TEST_P(CoriolisGas, MeetsTheRangesInOneUnit) {
    const CoriolisGasCase& p = GetParam();
    CCoriolis c{UnreadFlowCatalogue()};
    FillLiquidCoriolis(c);
    c.TechData.IsScale = false;
    c.Input.Medium = kGas;
    c.Input.Density = p.density;
    c.Input.FlowUnits = QString::fromUtf8(p.pointUnits);
    c.Input.MinFlow = p.minFlow;
    c.Input.MaxFlow = p.maxFlow;
    c.Input.MaxPressureLoss = 0;
    c.Candidates = CoriolisCandidates({15, 25, 40});
    // The range numbers depend on the units: mass ranges in kg/h or air volumes in нм3/ч, as
    // listed in the comment above the struct.
    const bool mass = QString::fromUtf8(p.rangeUnits) == QStringLiteral("кг/ч");
    c.Rows.FlowRanges = {Range(15, p.rangeUnits, mass ? 20 : 15, mass ? 600 : 500),
                         Range(25, p.rangeUnits, mass ? 40 : 35, mass ? 2000 : 1700),
                         Range(40, p.rangeUnits, mass ? 150 : 125, mass ? 6000 : 5000)};
    // Each DN gets a gas loss row with exponent "2" and only c = 0.01, so the loss is 0.01 × x² at
    // a load of x %.
    for (std::int32_t dn : {15, 25, 40})
        c.Rows.SrvCalcCsPressureLoss.push_back(LossRow(dn, "газ", 1, "2", 0, 0, 0.01F));
    c.ApplyFlowRanges();
    c.ComputePressureLoss();
    c.ChooseDN();
    EXPECT_EQ(c.ChosenDN, p.dn);
    // Scale and loss are checked only when a DN is chosen, since for 0 there is no result to hold
    // them to.
    if (p.dn > 0) {
        EXPECT_EQ(c.ScaleWhole, static_cast<std::int32_t>(p.maxFlow));
        EXPECT_NEAR(c.PressureLoss, p.loss, 0.01F);
    }
}

// The cases are named after their case names. The м3/ч case meets no range because, as the case
// comment says, air ranges in нм3/ч cannot be met by a point in м3/ч.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoriolisGas,
    testing::Values(
        // Natural gas, ρ 0.7: 60 … 1000 нм3/ч is 42 … 700 kg/h. DN 15 carries 600 < 700; DN 25
        // 2000 ≥ 700 from 40 ≤ 42; DN 40 starts at 150 > 42. Load 700 × 100 ÷ 2000 = 35 %:
        // 0.01 × 35² = 12.25 kPa. (The air equivalent 583 against 600 ÷ 0.7 = 857 gave DN 15.)
        CoriolisGasCase{"LighterThanAirVolumeAgainstMassRanges", "кг/ч", 0.7F, "нм3/ч", 60, 1000,
                        25, 12.25F},
        // The same point typed as 42 … 700 kg/h: the same DN and loss.
        CoriolisGasCase{"TheSamePointInKilograms", "кг/ч", 0.7F, "кг/ч", 42, 700, 25, 12.25F},
        // 50 … 1000 kg/h: DN 15 carries 600 < 1000; DN 25 2000 ≥ 1000 from 40 ≤ 50; DN 40
        // starts at 150 > 50. Load 1000 × 100 ÷ 2000 = 50 %: 0.01 × 50² = 25 kPa.
        CoriolisGasCase{"AMassPointAsItStands", "кг/ч", 0.7F, "кг/ч", 50, 1000, 25, 25},
        // ρ 1.8: 20 … 300 нм3/ч is 36 … 540 kg/h. DN 15 carries 600 ≥ 540 from 20 ≤ 36; DN 25
        // starts at 40 > 36. Load 540 × 100 ÷ 600 = 90 %: 0.01 × 90² = 81 kPa. (The air
        // equivalent 450 against 600 ÷ 1.8 = 333 refused DN 15 and took DN 25.)
        CoriolisGasCase{"HeavierThanAirVolumeAgainstMassRanges", "кг/ч", 1.8F, "нм3/ч", 20, 300,
                        15, 81},
        // Air ranges, ρ 0.7: 66 … 1000 нм3/ч is the air equivalent 38.5 … 583.3. DN 15 carries
        // 500 < 583.3; DN 25 1700 ≥ 583.3 from 35 ≤ 38.5; DN 40 starts at 125. Load
        // 583.3 × 100 ÷ 1700 = 34.31 %: 0.01 × 34.31² = 11.77 kPa.
        CoriolisGasCase{"VolumeAgainstAirRangesAsItsAirEquivalent", "нм3/ч", 0.7F, "нм3/ч", 66,
                        1000, 25, 11.77F},
        // The same point as 46.2 … 700 kg/h is 38.5 … 583.3 нм3/ч of air: the same DN and loss.
        CoriolisGasCase{"MassAgainstAirRangesAsAnAirVolume", "нм3/ч", 0.7F, "кг/ч", 46.2F, 700,
                        25, 11.77F},
        // Air ranges in нм3/ч cannot be met by a point in м3/ч.
        CoriolisGasCase{"AnotherVolumeUnitMeetsNoRange", "нм3/ч", 0.7F, "м3/ч", 66, 1000, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CoriolisResults, DensityLimitsThenTheChoiceReachTheMeter) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    // The Coriolis principle's method text, with DN 15 and DN 25 as candidates and a liquid
    // density window of 800 … 1200 kg/m³.
    FillPrincipleMeter(meter, "кориолисовый", {15, 25});
    meter.TechData.MinDensity = 800;
    meter.TechData.MaxDensity = 1200;
    meter.Input.Density = 1000;
    meter.Input.FlowUnits = QStringLiteral("м3/ч");
    // At 1000 kg/m³, DN 15's 60 … 6000 kg/h is 0.06 … 6 m³/h and DN 25's 200 … 20000 kg/h is 0.2 …
    // 20 m³/h.
    meter.Rows.FlowRanges = {Range(15, "кг/ч", 60, 6000), Range(25, "кг/ч", 200, 20000)};
    meter.Rows.SrvCalcCsPressureLoss = {LossRow(15, "жидкость", 1, "2", 0, 0, 0.01F),
                                        LossRow(25, "жидкость", 1, "2", 0, 0, 0.01F)};
    ASSERT_TRUE(meter.Check()) << meter.FailedCheck.toStdString();
    // DN 15 carries 6 m³/h, below the scale 8; DN 25 carries 20.
    EXPECT_EQ(meter.ChosenDN, 25);
    EXPECT_EQ(meter.ScaleMax, 8.0F);
    EXPECT_EQ(meter.ScaleWhole, 8);
    // The DN's limits stay in the range row's kg/h, while ScaleMax is in the point's m³/h.
    EXPECT_EQ(meter.DNMinFlow, 200.0F);
    EXPECT_EQ(meter.DNMaxFlow, 20000.0F);
    // Load 8 ÷ 20 = 40 %: 0.01 × 40² = 16 kPa.
    EXPECT_NEAR(meter.PressureLoss, 16.0F, 1e-4F);

    // A density of 700 is below MinDensity, so Check stops at the density step, before any choice.
    meter.Input.Density = 700;
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod: CheckDensityLimits"));
    // A gas of 0.7 kg/m³ is not held to the limits: 1 … 8 m³/h of it, 0.7 … 5.6 kg/h, is below
    // both ranges.
    meter.Input.Medium = kGas;
    meter.Input.Density = 0.7F;
    // With the gas flag and a base gas accuracy set, Check gets past every step before ChooseDN,
    // so only the range comparison fails.
    meter.TechData.Gas = true;
    meter.TechData.BaseAccuracyGas = 1;
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod: ChooseDN"));
}

} // namespace
