/*
 * Tests the vortex, ultrasonic, electromagnetic and vortex-acoustic flow principles. Each test
 * fills a principle's catalogue rows by hand and sets a point. It then runs either single steps or
 * the whole Check, and reads the candidates, chosen DN, scale, flow range, pressure loss and the
 * name of the failed step. The step tests call CollectCandidates, then ComputeReynolds,
 * ComputeSpeedLimits and ComputeFlowLimits in that order, because each step works on the candidate
 * list the earlier ones left. Later tests go through CFlowMeter, which runs the principle named by
 * TechData.Method and prefixes its failures with "CheckByMethod: ". A last test runs the sample
 * catalogue's models for water, air and steam.
 */
#include "flow/FlowPrinciples.h"
#include "CatalogueFixture.h"
#include "FlowEngineSupport.h"
#include "catalogue/FlowCatalogue.h"

#include <array>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

// The vortex, ultrasonic, electromagnetic and vortex-acoustic checks, step by step and through
// the meter that takes their results.

namespace {

// Model key put first in every hand-made row.
const QString M = QStringLiteral("V-1");
// Medium names are compared with the rows' medium fields; rows of another medium are ignored, as
// OtherDNAndMediumRowsIgnored expects.
const QString kLiquid = QStringLiteral("жидкость");
const QString kGas = QStringLiteral("газ");
const QString kSteam = QStringLiteral("пар");

// Water at 1 … 7 m³/h, welded: every aggressivity DN is a candidate.
FlowInputData Water() {
    FlowInputData in = LiquidPoint();
    // Welded, so the tests built on Prepare add no flange rows. The flanged point in
    // ArrangePrincipleMeter needs a matching flange row for each DN.
    in.ConnectionType = QStringLiteral("приварное");
    // Density 1000 and viscosity 1 keep the expected figures round: a density-speed constant of 90
    // gives a minimum speed of √(90 ÷ 1000) = 0.3 m/s.
    in.Density = 1000;
    in.Viscosity = 1;
    return in;
}

template <class Principle>
void Prepare(Principle& p, const FlowInputData& in, std::initializer_list<int> dns) {
    // Good-meter defaults go in first, then the point, then one aggressivity row per DN in the
    // order given. Tests pass the DNs out of size order to show the choice does not follow row
    // order.
    FillGoodMeter(p);
    p.SetInputData(in);
    for (int dn : dns)
        p.Rows.Aggressivities.push_back({M, dn, true, true, true});
}

// ---- Vortex ---------------------------------------------------------------------------------

struct ReynoldsCase {
    const char* name;
    QString medium;
    // minFlow is the flow the Reynolds number is taken at; density and viscosity replace Water's.
    float minFlow, density, viscosity;
    std::optional<float> innerDiameter; // DN-list row of DN 50
    std::vector<int> limits;            // Reynolds rows of DN 50
    std::optional<int> reynolds;        // none: removed
};

// gtest calls PrintTo to print a parameter; printing only the case name keeps failure messages
// short.
void PrintTo(const ReynoldsCase& c, std::ostream* os) {
    *os << c.name;
}

class VortexReynolds : public ::testing::TestWithParam<ReynoldsCase> {};

// The expected numbers equal 354·Q·ρ ÷ (D·viscosity) at the minimum flow. For water, 354·1·1000 ÷
// (50·1) = 7080. A 40 mm inner diameter gives 8850. Gas gives 354·96·1.25 ÷ (50·0.015625) ≈ 54374.
// Steam leaves out ρ: 354·500 ÷ 0.78125 = 226560.
TEST_P(VortexReynolds, KeepsTheCandidatesAtOrAboveTheirLimit) {
    const ReynoldsCase& c = GetParam();
    CFlowMeterVortex v{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.Medium = c.medium;
    in.MinFlow = c.minFlow;
    in.Density = c.density;
    in.Viscosity = c.viscosity;
    Prepare(v, in, {50, 25});
    // DN 25 has no inner diameter and is never taken.
    v.Rows.DNList = {{M, 25, 0}};
    // Two DN 50 rows: the first row's diameter is used, so 40 gives 8850 and the 1 is never seen.
    // A zero in the first row removes DN 50 even though the second row has 1.
    if (c.innerDiameter)
        v.Rows.DNList.insert(v.Rows.DNList.end(), {{M, 50, *c.innerDiameter}, {M, 50, 1}});
    // Every Reynolds row of DN 50 must be met. One higher row among several removes the DN, while
    // a number equal to the limit keeps it.
    for (int limit : c.limits)
        v.Rows.SrvReynolds.push_back({M, 50, limit});
    v.CollectCandidates(v.Candidates);
    v.ComputeReynolds();
    // With no candidate left, Check stops at ComputeReynolds and records that step's name.
    if (!c.reynolds) {
        EXPECT_TRUE(v.Candidates.empty());
        EXPECT_FALSE(v.Check());
        EXPECT_EQ(v.FailedCheck, QStringLiteral("ComputeReynolds"));
        return;
    }
    ASSERT_EQ(v.Candidates.size(), 1U);
    EXPECT_EQ(v.Candidates[0].DN, 50);
    EXPECT_EQ(v.Candidates[0].Reynolds, *c.reynolds);
}

// In ZeroViscosityIsUnbounded the unbounded number appears as INT_MAX and still passes a limit
// equal to it.
const ReynoldsCase kReynolds[] = {
    {"Re7080BelowTheLimit", kLiquid, 1, 1000, 1, std::nullopt, {10000}, std::nullopt},
    {"Re7080AboveTheLimit", kLiquid, 1, 1000, 1, std::nullopt, {5000}, 7080},
    {"Re7080AtTheLimit", kLiquid, 1, 1000, 1, std::nullopt, {7080}, 7080},
    {"AnyRowOfTheDNAskingMore",
     kLiquid,
     1,
     1000,
     1,
     std::nullopt,
     {5000, 10000, 6000},
     std::nullopt},
    {"TheFirstDNListRowGivesTheDiameter", kLiquid, 1, 1000, 1, 40.0F, {8000}, 8850},
    {"GasFlowTimesItsStandardDensity", kGas, 96, 1.25F, 0.015625F, std::nullopt, {}, 54374},
    {"SteamFlowIsAMassFlow", kSteam, 500, 4, 0.015625F, std::nullopt, {}, 226560},
    {"ZeroViscosityIsUnbounded", kLiquid, 1, 1000, 0, std::nullopt, {INT_MAX}, INT_MAX},
    {"ZeroInnerDiameterIsNotTaken", kLiquid, 1, 1000, 1, 0.0F, {}, std::nullopt},
};

// The generator names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Cases, VortexReynolds, ::testing::ValuesIn(kReynolds),
                         [](const auto& p) { return std::string(p.param.name); });

struct SpeedCase {
    const char* name;
    std::vector<FlowModels_SrvCalcSpeedDensity> rows;
    std::vector<FlowModels_FlowSpeeds> flowSpeeds;
    std::vector<FlowModels_SrvCalcSpeedViscosity> viscosityRows;
    float minSpeed, maxSpeed;
    // At D 50 the expected minimum flow is minSpeed·2500 ÷ 354; for example, 0.3·2500 ÷ 354 =
    // 2.1186 m³/h.
    float minFlow; // at D 50
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class VortexSpeeds : public ::testing::TestWithParam<SpeedCase> {};

// Builds a density-speed row from a boundary "min" or "max", a constant k, a comparison speed and
// a choose mode. The expected speeds fit √(k ÷ ρ).
FlowModels_SrvCalcSpeedDensity Speed(const char* boundary, float k, float cmp, const char* choose,
                                     int dn = 50, const QString& medium = kLiquid) {
    return {M, dn, medium, QString::fromUtf8(boundary), k, cmp, QString::fromUtf8(choose)};
}

TEST_P(VortexSpeeds, ComeFromTheDensityViscosityAndSpeedRows) {
    const SpeedCase& c = GetParam();
    CFlowMeterVortex v{UnreadFlowCatalogue()};
    Prepare(v, Water(), {50});
    v.Rows.SrvCalcSpeedDensity = c.rows;
    v.Rows.FlowSpeeds = c.flowSpeeds;
    v.Rows.SrvCalcSpeedViscosity = c.viscosityRows;
    // The steps run in this order because each one fills the candidate fields the next one reads.
    v.CollectCandidates(v.Candidates);
    v.ComputeReynolds();
    v.ComputeSpeedLimits();
    v.ComputeFlowLimits();
    ASSERT_EQ(v.Candidates.size(), 1U);
    EXPECT_NEAR(v.Candidates[0].MinSpeed, c.minSpeed, 1e-5);
    EXPECT_NEAR(v.Candidates[0].MaxSpeed, c.maxSpeed, 1e-5);
    EXPECT_NEAR(v.Candidates[0].MinFlow, c.minFlow, 1e-3);
    // The maximum flow uses the same 2500 ÷ 354 factor, so a zero maximum speed gives a zero
    // maximum flow.
    EXPECT_NEAR(v.Candidates[0].MaxFlow, c.maxSpeed * 2500 / 354, 1e-3);
}

// Traces: √(90 ÷ 1000) = 0.3. With choose "max" the speed becomes the comparison speed 0.4; with
// "min" it stays 0.3. Of several rows for one boundary the later one counts: 160 gives 0.4 and
// 81000 gives 9. Rows of DN 80 or of gas leave everything at 0. The liquid DN 50 flow-speed rows
// give a maximum of 6, not 7 or the gas row's 30, and leave the minimum at 0.3. The viscosity row
// raises the minimum to 0.4.
const SpeedCase kSpeeds[] = {
    {"DensityMin", {Speed("min", 90, 0.4F, "")}, {}, {}, 0.3F, 0, 2.1186F},
    {"ChooseMaxTakesTheConstant", {Speed("min", 90, 0.4F, "max")}, {}, {}, 0.4F, 0, 2.8249F},
    {"ChooseMinKeepsTheSpeed", {Speed("min", 90, 0.4F, "min")}, {}, {}, 0.3F, 0, 2.1186F},
    {"LaterRowOverwrites",
     {Speed("min", 90, 0, ""), Speed("min", 160, 0, ""), Speed("max", 81000, 0, "")},
     {},
     {},
     0.4F,
     9,
     2.8249F},
    {"OtherDNAndMediumRowsIgnored",
     {Speed("min", 90, 0, "", 80), Speed("min", 90, 0, "", 50, kGas)},
     {},
     {},
     0,
     0,
     0},
    {"MaxFromTheFlowSpeeds",
     {Speed("min", 90, 0, "")},
     {{M, kGas, 50, 0, 30}, {M, kLiquid, 50, 0.1F, 6}, {M, kLiquid, 50, 0.1F, 7}},
     {},
     0.3F,
     6,
     2.1186F},
    {"ViscositySpeedWhenHigher",
     {Speed("min", 90, 0, "")},
     {},
     {{M, 50, 0.2F, 100, 0.001F}},
     0.4F,
     0,
     2.8249F},
};

INSTANTIATE_TEST_SUITE_P(Cases, VortexSpeeds, ::testing::ValuesIn(kSpeeds),
                         [](const auto& p) { return std::string(p.param.name); });

// 0.3 … 9 m/s for water and for air of 1.205 kg/m³: DN 50 carries 2.12 … 63.6 m³/h.
void VortexRows(CFlowMeter& m, std::initializer_list<int> dns) {
    for (int dn : dns) {
        // Gas constants are the liquid ones scaled by 1.205 ÷ 1000, so √(k ÷ 1.205) gives the same
        // 0.3 and 9 m/s.
        m.Rows.SrvCalcSpeedDensity.push_back(Speed("min", 90, 0, "", dn));
        m.Rows.SrvCalcSpeedDensity.push_back(Speed("max", 81000, 0, "", dn));
        m.Rows.SrvCalcSpeedDensity.push_back(Speed("min", 0.09F * 1.205F, 0, "", dn, kGas));
        m.Rows.SrvCalcSpeedDensity.push_back(Speed("max", 81 * 1.205F, 0, "", dn, kGas));
    }
}

TEST(VortexChoice, PressureLossAndCavitationLimitTheSmallestFittingDN) {
    CFlowMeterVortex v{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.MinFlow = 4;  // DN 80 starts at 5.4 m³/h
    in.MaxFlow = 20; // scale 20
    // The loss limit, vapour pressure and minimum pressure feed the pressure-loss and cavitation
    // tests that narrow the choice.
    in.MaxPressureLoss = 50;
    in.VapourPressure = 10;
    in.MinPressure = 100;
    Prepare(v, in, {80, 50, 65});
    VortexRows(v, {50, 65, 80});
    // The gas row's huge B must not reach water. The "все типы" row supplies B = 200, so
    // 20²·200·1000 ÷ 50⁴ = 12.8 kPa.
    v.Rows.SrvCalcPressureLoss = {{M, kGas, 1e9F}, {M, QStringLiteral("все типы"), 200}};
    // The last cavitation row is the one used: 1.5·12.8 + 1.3·10 (vapour pressure) = 32.2 kPa.
    v.Rows.SrvCalcCavitation = {{M, 100, 100}, {M, 1.5F, 1.3F}};
    ASSERT_TRUE(v.Check());
    // S²·B·ρ ÷ D⁴: DN 50 loses 12.8 kPa and needs 1.5·12.8 + 13 = 32.2 kPa.
    EXPECT_EQ(v.ChosenDN, 50);
    EXPECT_EQ(v.OwnChosenDN, 50);
    EXPECT_NEAR(v.PressureLoss, 12.8F, 1e-3);
    EXPECT_NEAR(v.DNMinFlow, 2.1186F, 1e-3);
    // ScaleMax equals the maximum flow of 20 here.
    EXPECT_EQ(v.ScaleMax, 20.0F);
    EXPECT_EQ(v.Candidates.front().DN, 50);
    EXPECT_NEAR(v.Candidates.front().CavitationPressure, 32.2F, 1e-3);

    // With a minimum pressure of 32, below DN 50's 32.2, DN 65 is taken: it loses 12.8·(50/65)⁴ ≈
    // 4.5 kPa and needs about 19.7. A loss limit of 12, below 12.8, also gives DN 65. A zero limit
    // sets no loss test, keeps DN 50 and stores a loss of 0.
    for (const auto& [minPressure, maxLoss, dn] :
         {std::tuple{32.0F, 50.0F, 65}, std::tuple{100.0F, 12.0F, 65},
          std::tuple{100.0F, 0.0F, 50}}) {
        // A fresh principle for each pass, so no candidates from the previous Check remain.
        CFlowMeterVortex w{UnreadFlowCatalogue()};
        in.MinPressure = minPressure;
        in.MaxPressureLoss = maxLoss;
        Prepare(w, in, {80, 50, 65});
        VortexRows(w, {50, 65, 80});
        w.Rows.SrvCalcPressureLoss = v.Rows.SrvCalcPressureLoss;
        w.Rows.SrvCalcCavitation = v.Rows.SrvCalcCavitation;
        ASSERT_TRUE(w.Check()) << minPressure << " " << maxLoss;
        EXPECT_EQ(w.ChosenDN, dn) << minPressure << " " << maxLoss;
        if (maxLoss == 0) {
            EXPECT_EQ(w.PressureLoss, 0.0F);
        }
    }
}

// For gas the cavitation pressure stays 0 even though a cavitation row exists and the minimum
// pressure is 0.
TEST(VortexChoice, GasIsNotTestedAgainstCavitationButItsLossLimits) {
    CFlowMeterVortex v{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.Medium = kGas;
    in.Density = 1.205F;
    in.Compressibility = 1;
    in.MaxPressure = 101.325F;
    in.MaxProcessTemperature = 20;
    in.MinPressure = 0;
    in.MinFlow = 4;
    in.MaxFlow = 20;
    in.MaxPressureLoss = 1;
    Prepare(v, in, {50, 65});
    VortexRows(v, {50, 65});
    // The liquid row's 1e9 must not apply to gas; the gas row's B is 200.
    v.Rows.SrvCalcPressureLoss = {{M, kLiquid, 1e9F}, {M, kGas, 200}};
    v.Rows.SrvCalcCavitation = {{M, 100, 100}};
    ASSERT_TRUE(v.Check());
    // DN 50 loses S²·B·ρ² ÷ (D⁴·ρg) = 0.0154 kPa at ρg ≈ ρ.
    EXPECT_EQ(v.ChosenDN, 50);
    EXPECT_NEAR(v.PressureLoss, 0.01542F, 1e-4);
    EXPECT_EQ(v.Candidates.front().CavitationPressure, 0.0F);

    CFlowMeterVortex w{UnreadFlowCatalogue()};
    // A limit of 0.01, below DN 50's 0.0154, moves the choice to DN 65, which loses about
    // 0.0154·0.35 ≈ 0.0054.
    in.MaxPressureLoss = 0.01F;
    Prepare(w, in, {50, 65});
    VortexRows(w, {50, 65});
    w.Rows.SrvCalcPressureLoss = v.Rows.SrvCalcPressureLoss;
    ASSERT_TRUE(w.Check());
    EXPECT_EQ(w.ChosenDN, 65);
}

TEST(VortexChoice, EqualDNsKeepTheirOrderAndTheSmallestFittingIsTaken) {
    CFlowMeterVortex v{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.MinFlow = 1;
    in.MaxFlow = 10;
    v.SetInputData(in);
    // Candidates are set directly, skipping the row steps. The two DN 50 entries differ only in
    // their last field, which the test reads back as PressureLoss (1 and 2). ChooseDN is expected
    // to sort by DN and keep equal DNs in their order (50/1, 50/2, 80, 100). The first fitting
    // entry's loss becomes the principle's.
    v.Candidates = {{100, 100, 0, 0, 0, 0, 50},
                    {50, 50, 0, 0, 0, 0, 60, 1},
                    {80, 80, 0, 0, 0, 0, 50},
                    {50, 50, 0, 0, 0, 0, 60, 2}};
    v.ChooseDN();
    EXPECT_EQ(v.ChosenDN, 50);
    EXPECT_EQ(v.PressureLoss, 1.0F);
    EXPECT_EQ(v.Candidates[1].PressureLoss, 2.0F);
    EXPECT_EQ(v.Candidates[3].DN, 100);
}

TEST(VortexChoice, WithoutAMaximumSpeedNoDNReachesTheScale) {
    CFlowMeterVortex v{UnreadFlowCatalogue()};
    Prepare(v, Water(), {50});
    // Only a minimum row, so every maximum speed and maximum flow is 0 and no DN reaches the
    // scale.
    v.Rows.SrvCalcSpeedDensity = {Speed("min", 90, 0, "")};
    EXPECT_FALSE(v.Check());
    EXPECT_EQ(v.FailedCheck, QStringLiteral("ChooseDN"));
    EXPECT_EQ(v.ChosenDN, 0);
}

// ---- Ultrasonic and electromagnetic ---------------------------------------------------------

const char* const kSquare = "квадратичная прямопропорциональная";
const char* const kLinear = "линейная прямопропорциональная";

// Liquid DN 50 and DN 80 get 0.3 … 10 m/s. The gas and steam rows give the other media their own
// speeds.
void UltrasonicRows(CFlowMeter& m, const char* dnDependence = kSquare) {
    m.Rows.FlowSpeeds = {{M, kLiquid, 50, 0.3F, 10},
                         {M, kGas, 50, 1, 30},
                         {M, kSteam, 50, 1, 30},
                         {M, kLiquid, 80, 0.3F, 10}};
    // With the square dependence a range bound is the coefficient·DN²·speed; each boundary gets
    // its own row.
    for (const char* boundary : {"min", "max"})
        m.Rows.SrvCalcRangeLimits.push_back({M, QString::fromUtf8(boundary), 0.0028274F,
                                             QString::fromUtf8(dnDependence),
                                             QString::fromUtf8(kLinear)});
}

// DN 50 spans 0.0028274·50²·0.3 = 2.1206 to ·10 = 70.685. That covers a minimum of 3 and the scale
// of 63 that a maximum of 60 gets. The expected loss is 63²·0.2·1000 ÷ 50⁴.
TEST(UltrasonicChoice, TheDNsRangeFromItsSpeedsCoversTheScale) {
    CFlowMeterUltrasonic u{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.MinFlow = 3;
    in.MaxFlow = 60;
    in.MaxPressureLoss = 5;
    Prepare(u, in, {80, 50});
    UltrasonicRows(u);
    u.Rows.SrvCalcPressureLoss = {{M, kGas, 1e9F}, {M, kLiquid, 0.2F}};
    ASSERT_TRUE(u.Check());
    EXPECT_EQ(u.ChosenDN, 50);
    EXPECT_NEAR(u.DNMinFlow, 2.1206F, 1e-3);
    EXPECT_NEAR(u.DNMaxFlow, 70.685F, 1e-2);
    EXPECT_EQ(u.ScaleMax, 63.0F);
    EXPECT_NEAR(u.PressureLoss, 63.0F * 63 * 0.2F * 1000 / 6.25e6F, 1e-5);

    // DN 50 loses 127 kPa with B 200, DN 80 19.4 kPa.
    CFlowMeterUltrasonic w{UnreadFlowCatalogue()};
    // A minimum of 6 admits DN 80, whose lower end is about 0.0028274·80²·0.3 ≈ 5.43.
    in.MinFlow = 6;
    in.MaxPressureLoss = 100;
    Prepare(w, in, {80, 50});
    UltrasonicRows(w);
    w.Rows.SrvCalcPressureLoss = {{M, kLiquid, 200}};
    ASSERT_TRUE(w.Check());
    EXPECT_EQ(w.ChosenDN, 80);
}

// An unrecognised dependence leaves a maximum flow of 0, so ChooseDN finds no DN.
TEST(UltrasonicChoice, AnUnknownDNDependenceLeavesNoRange) {
    CFlowMeterUltrasonic u{UnreadFlowCatalogue()};
    Prepare(u, Water(), {50});
    UltrasonicRows(u, "кубическая");
    EXPECT_FALSE(u.Check());
    EXPECT_EQ(u.FailedCheck, QStringLiteral("ChooseDN"));
    EXPECT_EQ(u.Candidates[0].MaxFlow, 0.0F);
}

TEST(UltrasonicChoice, NoLossLimitStoresZeroAndSteamUsesTheDensity) {
    CFlowMeterUltrasonic u{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.MinFlow = 40;
    in.MaxFlow = 60;
    // A loss limit of 0 means no limit, so even B = 1e9 passes and the stored loss is 0.
    in.MaxPressureLoss = 0;
    Prepare(u, in, {50});
    UltrasonicRows(u);
    u.Rows.SrvCalcPressureLoss = {{M, kLiquid, 1e9F}};
    ASSERT_TRUE(u.Check());
    EXPECT_EQ(u.PressureLoss, 0.0F);

    CFlowMeterUltrasonic s{UnreadFlowCatalogue()};
    // For steam the scale of 200 and density 4 give 200²·100·4 ÷ 50⁴ = 2.56 kPa.
    in.Medium = kSteam;
    in.Density = 4;
    in.MinFlow = 10;
    in.MaxFlow = 200;
    in.MaxPressureLoss = 10;
    Prepare(s, in, {50});
    UltrasonicRows(s);
    s.Rows.SrvCalcPressureLoss = {{M, kSteam, 100}};
    ASSERT_TRUE(s.Check());
    EXPECT_NEAR(s.PressureLoss, 2.56F, 1e-4); // S²·B·ρ ÷ DN⁴
}

TEST(ElectromagneticChoice, NeedsTheConductivityOfSomeRow) {
    // The rows ask for 20 and 5. A conductivity of 5 meets the smaller one and passes. A
    // conductivity of 4 meets neither, fails at CheckElectroconductivity and leaves ChosenDN at 0.
    for (const auto& [conductivity, passes] : {std::pair{5.0F, true}, std::pair{4.0F, false}}) {
        CFlowMeterElectroMagnetic e{UnreadFlowCatalogue()};
        FlowInputData in = Water();
        in.MinFlow = 3;
        in.MaxFlow = 60;
        in.Conductivity = conductivity;
        Prepare(e, in, {50});
        // The electromagnetic principle takes its DN range from the same speed and range-limit
        // rows as the ultrasonic one.
        UltrasonicRows(e);
        e.Rows.Electroconductivities = {{M, 20}, {M, 5}};
        EXPECT_EQ(e.Check(), passes) << conductivity;
        EXPECT_EQ(e.ChosenDN, passes ? 50 : 0);
        if (!passes) {
            EXPECT_EQ(e.FailedCheck, QStringLiteral("CheckElectroconductivity"));
        }
    }
}

// ---- Vortex-acoustic ------------------------------------------------------------------------

TEST(VortexAcousticChoice, RangeRowsDecideTheWayAndServeOnlyTheirMedium) {
    CFlowMeterVortexAcoustic va{UnreadFlowCatalogue()};
    Prepare(va, Water(), {50});
    // A FlowRanges row sends the check down the range way even though it serves only gas. The
    // liquid FlowSpeeds row is then unused and SpeedCandidates stays empty. The range candidate's
    // maximum flow of 0 fails ChooseRangeDN.
    va.Rows.FlowRanges = {{M, 50, kGas, QStringLiteral("м3/ч"), 0, 100, 0}};
    va.Rows.FlowSpeeds = {{M, kLiquid, 50, 0.1F, 10}};
    va.Rows.DNList = {{M, 50, 50}};
    EXPECT_FALSE(va.Check());
    EXPECT_EQ(va.FailedCheck, QStringLiteral("ChooseRangeDN"));
    ASSERT_EQ(va.RangeCandidates.size(), 1U);
    EXPECT_EQ(va.RangeCandidates[0].MaxFlow, 0.0F);
    EXPECT_TRUE(va.SpeedCandidates.empty());
}

TEST(VortexAcousticChoice, RangeWayPressureLossIsBTimesTheSquaredScale) {
    // The range-way loss is the first SrvCalcVAPressureLoss row's B times the scale squared:
    // 0.002·100² = 20. A limit of 15 fails, 21 passes, and 0 sets no limit.
    for (const auto& [limit, passes] :
         {std::pair{15.0F, false}, std::pair{0.0F, true}, std::pair{21.0F, true}}) {
        CFlowMeterVortexAcoustic va{UnreadFlowCatalogue()};
        FlowInputData in = Water();
        in.MaxFlow = 100;
        in.MaxPressureLoss = limit;
        in.MinPressure = 0;  // no cavitation test on this way
        in.Viscosity = 1e6F; // nor a viscosity test
        Prepare(va, in, {50});
        // Of the two DN 50 range rows, the result holds the second row's 1 … 110.
        va.Rows.FlowRanges = {{M, 50, kLiquid, QStringLiteral("кг/ч"), 0.5F, 120, 0},
                              {M, 50, kLiquid, QStringLiteral("кг/ч"), 1, 110, 0}};
        va.Rows.SrvCalcVAPressureLoss = {{M, 50, 0.002F}, {M, 50, 1}};
        va.Rows.KinematicViscosities = {{M, 50, 1}};
        EXPECT_EQ(va.Check(), passes) << limit;
        EXPECT_NEAR(va.RangeCandidates[0].PressureLoss, 20.0F, 1e-4);
        if (passes) {
            EXPECT_EQ(va.ChosenDN, 50);
            EXPECT_EQ(va.DNMinFlow, 1.0F);
            EXPECT_EQ(va.DNMaxFlow, 110.0F);
            EXPECT_EQ(va.ScaleMax, 100.0F);
        } else {
            EXPECT_EQ(va.ScaleMax, 0.0F);
        }
    }
}

// A liquid at 1 … 7 m³/h (scale 8) on DN 50 by speeds 0.1 … 10 m/s.
struct VASpeedCase {
    const char* name;
    std::function<void(CFlowMeterVortexAcoustic&)> arrange;
    int chosenDN; // 0: none
    // failedStep is the expected FailedCheck, empty when the check passes.
    const char* failedStep;
};

void PrintTo(const VASpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class VortexAcousticSpeeds : public ::testing::TestWithParam<VASpeedCase> {};

TEST_P(VortexAcousticSpeeds, ChooseALiquidsDNByItsLimits) {
    const VASpeedCase& c = GetParam();
    CFlowMeterVortexAcoustic va{UnreadFlowCatalogue()};
    Prepare(va, Water(), {50});
    va.Rows.FlowSpeeds = {{M, kLiquid, 50, 0.1F, 10}, {M, kGas, 50, 1, 30}};
    va.Rows.DNList = {{M, 50, 49.7F}};
    for (const char* boundary : {"min", "max"})
        va.Rows.SrvCalcRangeLimits.push_back({M, QString::fromUtf8(boundary), 0.0028274F,
                                              QString::fromUtf8(kSquare),
                                              QString::fromUtf8(kLinear)});
    va.Rows.KinematicViscosities = {{M, 50, 5}};
    va.Rows.SrvCalcMinSpeed = {{M, 3}, {M, 2}};
    c.arrange(va);
    EXPECT_EQ(va.Check(), c.chosenDN > 0);
    EXPECT_EQ(va.ChosenDN, c.chosenDN);
    EXPECT_EQ(va.FailedCheck, QString::fromUtf8(c.failedStep));
    // ScaleMax stays 0 whenever the check fails.
    EXPECT_EQ(va.ScaleMax, c.chosenDN > 0 ? 8.0F : 0.0F);
}

// A maximum of 70 lifts the scale past 67.9. A viscosity of 6 exceeds the row's 5, and DN 50
// without a viscosity row fails too. A missing DN-list row and a 0.5 diameter (cut to 0) fail
// earlier, at ComputeInnerDiameters. With neither ranges nor speeds, both table names are
// reported.
const VASpeedCase kVASpeeds[] = {
    {"InnerDiameter49", [](auto&) {}, 50, ""},
    {"NoViscosityRowOfTheDN",
     [](auto& va) {
         va.Rows.KinematicViscosities = {{M, 80, 5}};
     },
     0, "ChooseSpeedDN"},
    {"TooViscous", [](auto& va) { va.Input.Viscosity = 6; }, 0, "ChooseSpeedDN"},
    {"MaximumBelowTheScale", [](auto& va) { va.Input.MaxFlow = 70; }, 0, "ChooseSpeedDN"},
    {"GasNeverPasses",
     [](auto& va) {
         va.Input.Medium = kGas;
         va.Input.Density = 1.205F;
         va.Input.Compressibility = 1;
     },
     0, "ChooseSpeedDN"},
    {"CavitationAtTheMinimumPressure",
     [](auto& va) {
         va.Input.VapourPressure = 100; // 1 × loss + 1 × 100 without a cavitation row
     },
     0, "ChooseSpeedDN"},
    {"NoDNListRowIsNotTaken",
     [](auto& va) {
         va.Rows.DNList = {{M, 80, 80}};
     },
     0, "ComputeInnerDiameters"},
    {"ZeroInnerDiameterIsNotTaken",
     [](auto& va) {
         va.Rows.DNList = {{M, 50, 0.5F}};
     },
     0, "ComputeInnerDiameters"},
    {"NeitherRangesNorSpeeds", [](auto& va) { va.Rows.FlowSpeeds.clear(); }, 0,
     "FlowRanges, FlowSpeeds"},
};

INSTANTIATE_TEST_SUITE_P(Cases, VortexAcousticSpeeds, ::testing::ValuesIn(kVASpeeds),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(VortexAcousticChoice, SpeedWayFigures) {
    CFlowMeterVortexAcoustic va{UnreadFlowCatalogue()};
    FlowInputData in = Water();
    in.Viscosity = 2; // 2 cSt
    in.VapourPressure = 10;
    Prepare(va, in, {50});
    va.Rows.FlowSpeeds = {{M, kLiquid, 50, 0.1F, 10}};
    va.Rows.DNList = {{M, 50, 49.7F}};
    va.Rows.SrvCalcRangeLimits = {{M, QStringLiteral("max"), 0.0028274F, QString::fromUtf8(kSquare),
                                   QString::fromUtf8(kLinear)}};
    va.Rows.SrvCalcVAPressureLoss = {{M, 50, 10}};
    // The last cavitation row counts: 2·loss + 1.5·10 (vapour pressure) = 2·loss + 15.
    va.Rows.SrvCalcCavitation = {{M, 9, 9}, {M, 2, 1.5F}};
    va.Rows.SrvCalcMinSpeed = {{M, 3}, {M, 2}};
    va.Rows.KinematicViscosities = {{M, 50, 5}};
    ASSERT_TRUE(va.Check());
    const SCVortexAcousticSpeed& c = va.SpeedCandidates.at(0);
    // 49.7 is cut to 49, so the maximum is 0.0028274·49²·10 ≈ 67.9.
    EXPECT_EQ(c.InnerDiameter, 49);
    EXPECT_NEAR(c.MaxFlow, 0.0028274F * 49 * 49 * 10, 1e-3);
    EXPECT_EQ(c.MinFlow, 0.0F); // no "min" row
    // B·Q·ρ ÷ D⁴ with the flow to the first power.
    EXPECT_NEAR(c.PressureLoss, 10 * c.MaxFlow * 1000 / 5764801.0F, 1e-6);
    EXPECT_NEAR(c.CavitationPressure, 2 * c.PressureLoss + 15, 1e-4);
    EXPECT_NEAR(c.ViscositySpeed, 2.0F * 2 / 49, 1e-6); // last row's B × ν ÷ D
    EXPECT_EQ(va.PressureLoss, c.PressureLoss);
}

// ---- Through the meter ----------------------------------------------------------------------

struct MeterCase {
    const char* name;
    const char* method;
    std::function<void(CFlowMeter&)> arrange;
    int chosenDN;
    const char* failedCheck; // empty: the check passes
};

void PrintTo(const MeterCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowPrincipleResults : public ::testing::TestWithParam<MeterCase> {};

// A flanged water point of 1 … 7 m³/h at PN 16 and a meter of DNs 50 and 25 with flanges for
// both.
void ArrangePrincipleMeter(CFlowMeter& m, const MeterCase& c) {
    // A flanged PN 16 point. Each DN gets an aggressivity row and a flange row of the point's
    // sealing surface. Conductivity 10 is above the single row's 1.
    FillGoodMeter(m);
    FlowInputData in = Water();
    in.ConnectionType = QStringLiteral("фланцевое");
    in.SealingSurface = QStringLiteral("выступ");
    in.PN = 16;
    in.MaxPressureLoss = 100;
    in.MinPressure = 100;
    in.Conductivity = 10;
    m.SetInputData(in);
    m.TechData.Method = QString::fromUtf8(c.method);
    for (int dn : {50, 25}) {
        m.Rows.Aggressivities.push_back({M, dn, true, false, false});
        // Candidates need a flange row of the sealing surface: VortexWithoutAFlangeRow renames
        // every surface and fails CollectCandidates.
        m.Rows.Flanges.push_back({M, dn, QStringLiteral("B"), in.SealingSurface, 16, dn, false});
    }
    m.Rows.Electroconductivities = {{M, 1}};
    c.arrange(m);
}

TEST_P(FlowPrincipleResults, ReachTheMeter) {
    const MeterCase& c = GetParam();
    CFlowMeter m{UnreadFlowCatalogue()};
    ArrangePrincipleMeter(m, c);
    // Copies are taken before Check: in supplies the sealing surface, and caller supplies the
    // flows and units to compare afterwards.
    const FlowInputData in = m.Input;
    const FlowInputData caller = m.Input;
    EXPECT_EQ(m.Check(), *c.failedCheck == 0);
    EXPECT_EQ(m.FailedCheck, QString::fromUtf8(c.failedCheck));
    EXPECT_EQ(m.ChosenDN, c.chosenDN);
    if (c.chosenDN > 0) {
        // The 1 … 7 m³/h point gets a scale of 8, or 8000 when given in kg/h, which the meter
        // keeps.
        EXPECT_EQ(m.ScaleMax, m.Input.FlowUnits == QStringLiteral("кг/ч") ? 8000.0F : 8.0F);
        EXPECT_GT(m.DNMaxFlow, 8.0F);
        // On success the meter records the chosen DN's flange: FlangeDN equals ChosenDN and the
        // surface is the point's.
        EXPECT_EQ(m.Input.TighteningSurface.SurfaceName, in.SealingSurface);
        EXPECT_EQ(m.Input.FlangeDN, float(c.chosenDN));
    }
    EXPECT_EQ(m.Input.MinFlow, caller.MinFlow); // the principle converts only its own copy
    EXPECT_EQ(m.Input.FlowUnits, caller.FlowUnits);
}

void Ultrasonic(CFlowMeter& m) {
    UltrasonicRows(m);
    m.Rows.FlowSpeeds.push_back({M, kLiquid, 25, 0.3F, 10});
}

void InKilograms(CFlowMeter& m) {
    m.Input.FlowUnits = QStringLiteral("кг/ч");
    // Converts with water's 1000 kg/m³, so 1 … 7 m³/h becomes 1000 … 7000 kg/h.
    m.Input.MinFlow *= 1000;
    m.Input.MaxFlow *= 1000;
}

// Vortex DN 25 covers 0.3·625 ÷ 354 ≈ 0.53 to 9·625 ÷ 354 ≈ 15.9 m³/h, enough for 1 … 8, so it
// beats DN 50. In the vortex-acoustic cases, DN 25's lower end of 1.5 is above the minimum of 1,
// so DN 50 (0.5 … 20) is chosen.
const MeterCase kMeterCases[] = {
    {"Vortex", "вихревой",
     [](CFlowMeter& m) {
         VortexRows(m, {25, 50});
     },
     25, ""},
    {"VortexInKilograms", "вихревой",
     [](CFlowMeter& m) {
         VortexRows(m, {25, 50});
         InKilograms(m);
     },
     25, ""},
    {"VortexAtZeroViscosity", "вихревой",
     [](CFlowMeter& m) {
         VortexRows(m, {25, 50});
         // At zero viscosity the unbounded Reynolds number meets an INT_MAX row, and the
         // kinematic-viscosity row of 0 matches the viscosity of 0.
         m.Rows.SrvReynolds = {{M, 25, INT_MAX}};
         m.Rows.KinematicViscosities = {{M, 25, 0}};
         m.Input.Viscosity = 0;
     },
     25, ""},
    {"VortexWithoutSpeeds", "вихревой", [](CFlowMeter&) {}, 0, "CheckByMethod: ChooseDN"},
    {"VortexWithoutAFlangeRow", "вихревой",
     [](CFlowMeter& m) {
         VortexRows(m, {25, 50});
         for (auto& flange : m.Rows.Flanges)
             flange.SurfaceName = QStringLiteral("паз");
     },
     0, "CheckByMethod: CollectCandidates"},
    {"VortexTooViscous", "вихревой",
     [](CFlowMeter& m) {
         VortexRows(m, {25, 50});
         // DN 25's limit of 0.5 is below the water's 1. The DN is still chosen, but the meter's
         // own CheckViscosityLimit fails, without the prefix.
         m.Rows.KinematicViscosities = {{M, 25, 0.5F}};
     },
     25, "CheckViscosityLimit"},
    {"Ultrasonic", "ультразвуковой", Ultrasonic, 25, ""},
    {"UltrasonicInKilograms", "ультразвуковой",
     [](CFlowMeter& m) {
         Ultrasonic(m);
         InKilograms(m);
     },
     25, ""},
    {"Electromagnetic", "электромагнитный", Ultrasonic, 25, ""},
    {"ElectromagneticOfAnInsulator", "электромагнитный",
     [](CFlowMeter& m) {
         Ultrasonic(m);
         m.Input.Conductivity = 0.5F;
     },
     0, "CheckByMethod: CheckElectroconductivity"},
    {"VortexAcoustic", "вихреакустический",
     [](CFlowMeter& m) {
         m.Rows.FlowRanges = {{M, 50, kLiquid, QString(), 0.5F, 20, 0},
                              {M, 25, kLiquid, QString(), 1.5F, 9, 0}};
     },
     50, ""},
    {"VortexAcousticInKilograms", "вихреакустический",
     [](CFlowMeter& m) {
         m.Rows.FlowRanges = {{M, 50, kLiquid, QString(), 0.5F, 20, 0},
                              {M, 25, kLiquid, QString(), 1.5F, 9, 0}};
         InKilograms(m);
     },
     50, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlowPrincipleResults, ::testing::ValuesIn(kMeterCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The vortex-acoustic DN 50 ranges 0.5 … 20 as the principle compares them, in m³/h of water:
// for the same point in kg/h the meter holds the scale 8000 and the range 500 … 20000 kg/h, and
// "Расход max" compares kg/h.
TEST(FlowPrincipleResults, AMassPointHoldsEveryFlowInKilograms) {
    // Takes the last case by position; the ASSERT_STREQ stops the test if the cases are reordered.
    const MeterCase& acoustic = kMeterCases[std::size(kMeterCases) - 1];
    ASSERT_STREQ(acoustic.name, "VortexAcousticInKilograms");
    CFlowMeter m{UnreadFlowCatalogue()};
    ArrangePrincipleMeter(m, acoustic);
    ASSERT_TRUE(m.Check()) << m.FailedCheck.toStdString();
    EXPECT_EQ(m.ChosenDN, 50);
    EXPECT_EQ(m.ScaleMax, 8000.0F);
    // DN 50's 0.5 … 20 m³/h, times 1000 kg/m³.
    EXPECT_FLOAT_EQ(m.DNMinFlow, 500.0F);
    EXPECT_FLOAT_EQ(m.DNMaxFlow, 20000.0F);
    // The criterion is compared in kg/h: "=20000" matches, and the m³/h figure "=20" does not.
    EXPECT_TRUE(m.CheckCodeCriterion(QStringLiteral("Расход max"), QStringLiteral("=20000")));
    EXPECT_FALSE(m.CheckCodeCriterion(QStringLiteral("Расход max"), QStringLiteral("=20")));
}

// ---- Sample catalogue -----------------------------------------------------------------------

// The sample models of these principles, loaded from the catalogue, for water at 3 … 30 m³/h,
// air at 50 … 500 нм3/ч and steam at 200 … 2000 kg/h (600 kPa): the DN each chooses, 0 for none.
TEST(FlowSamplePrinciples, ChooseTheirDNsFromTheCatalogueRows) {
    // Each model loads its TechData and Rows into a probe meter. A principle created from the
    // model's Method gets copies of them and the same point, and its Check and ChosenDN are
    // compared with the map.
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CFlowBase base{CatalogueSettingsSource()};
    // Array order is water, air, steam; 0 expects Check to fail.
    const std::map<QString, std::array<int, 3>> expected = {
        {QStringLiteral("ВХ-221Ф"), {50, 25, 80}},    {QStringLiteral("VFX 40-W"), {50, 25, 80}},
        {QStringLiteral("VTR-3050"), {50, 25, 80}},   {QStringLiteral("УЗР-112"), {50, 0, 0}},
        {QStringLiteral("SonoFlux 520"), {50, 0, 0}}, {QStringLiteral("ЭМР-020"), {50, 0, 0}},
        {QStringLiteral("MagLine 15"), {50, 0, 0}},   {QStringLiteral("ЭМР-060С"), {50, 0, 0}},
        {QStringLiteral("ВАР-32"), {50, 0, 0}},       {QStringLiteral("ВАР-50П"), {50, 0, 0}},
        {QStringLiteral("АВР-80С"), {50, 0, 0}},
    };
    for (const auto& [model, dns] : expected) {
        for (int i = 0; i < 3; ++i) {
            FlowInputData in = Water();
            in.MinFlow = 3;
            in.MaxFlow = 30;
            in.MaxPressureLoss = 100;
            in.MinPressure = 300;
            in.MaxPressure = 600;
            in.Conductivity = 50;
            if (i == 1) {
                // Air at 1.205 kg/m³, 50 … 500.
                in.Medium = kGas;
                in.Density = 1.205F;
                in.Viscosity = 0.018F;
                in.Compressibility = 1;
                in.MinFlow = 50;
                in.MaxFlow = 500;
            } else if (i == 2) {
                // Steam of density 3, given in kg/h, at 150 °C.
                in.Medium = kSteam;
                in.Density = 3;
                in.Viscosity = 0.015F;
                in.MinFlow = 200;
                in.MaxFlow = 2000;
                in.FlowUnits = QStringLiteral("кг/ч");
                in.MaxProcessTemperature = 150;
            }
            CFlowMeter probe(base);
            probe.SetInputData(in);
            probe.LoadTechData(model);
            const auto principle = CreatePrinciple(probe.TechData.Method, base);
            ASSERT_NE(principle, nullptr) << qPrintable(model);
            principle->TechData = probe.TechData;
            principle->Rows = probe.Rows;
            // The point is set again after TechData and Rows have been copied onto the principle.
            principle->SetInputData(in);
            EXPECT_EQ(principle->Check(), dns[i] > 0) << qPrintable(model) << " " << i;
            EXPECT_EQ(principle->ChosenDN, dns[i]) << qPrintable(model) << " " << i;
        }
    }
}

} // namespace
