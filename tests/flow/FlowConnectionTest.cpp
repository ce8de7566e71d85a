/*
 * Tests the connection, viscosity, unit, range and input-refusal stages of CFlowMeter with
 * GoogleTest. Each case builds a meter or an input from the support helpers, replaces catalogue
 * rows and input fields, and checks both the return value and the input fields the call writes
 * back. CandidateDNs and CheckConnectionType read Input.ConnectionType, PN, FlangeDN and Thread
 * together with Rows and TechData. They may raise Input.PN or rewrite FlangeDN, Thread and
 * TighteningSurface, so later expectations depend on those writes. Table-driven suites name each
 * generated test from the case's name field.
 */
#include "FlowEngineSupport.h"
#include "flow/FlowPrinciples.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// Candidate DNs, the final connection check with its flange and thread choice, the viscosity
// limit, the unit conversions, range limits and the refusal of unusable requirements.

namespace {

// Every catalogue row built in this file carries this model name.
const QString M = QStringLiteral("V-1");
// The surface the Meter fixture requests; kGroove is a different surface, so rows carrying it fail
// the surface match.
const QString kFace = QStringLiteral("соединительный выступ");
const QString kGroove = QStringLiteral("шип-паз");

// Aggressivity row for dn with the flag pattern the tests treat as suitable for the default input;
// the row {M, 100, false, true, true} is the one offered once an aggressive medium is requested.
FlowModels_Aggressivities Neutral(int dn) {
    return {M, dn, true, false, false};
}

// Arguments in row order: meter DN, PN, flange DN, surface name, flangeless flag. "B" is the value
// a passing check copies into TighteningSurface alongside the surface name.
FlowModels_Flanges Flange(int meterDN, int pn, int flangeDN, const QString& name = kFace,
                          bool flangeless = false) {
    return {M, meterDN, QStringLiteral("B"), name, pn, flangeDN, flangeless};
}

// A flanged liquid point at PN 16 (1000 kPa, 90 °C need no more) and a meter without rows of
// its own for the connection.
struct Meter {
    // The catalogue is left unread; each test fills Rows itself.
    CFlowMeter m{UnreadFlowCatalogue()};
    // SealingSurface and PN are set after SetInputData so they apply to the input it installs.
    Meter() {
        FillGoodMeter(m);
        m.SetInputData(LiquidPoint());
        m.Input.SealingSurface = kFace;
        m.Input.PN = 16;
    }
};

// Trace for the flanged default: DN 25 has only a groove flange, DN 80 only PN 40, and DN 100
// fails the default aggressivity, so only DN 50 survives.
TEST(FlowCandidateDNs, AreTheAggressivityDNsTheConnectionAlsoOffers) {
    Meter t;
    t.m.Rows.Aggressivities = {Neutral(25), Neutral(50), Neutral(80), {M, 100, false, true, true}};
    t.m.Rows.Flanges = {Flange(50, 16, 50), Flange(100, 16, 100), Flange(25, 16, 25, kGroove),
                        Flange(80, 40, 80)};
    EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{50}));

    // The flangeless connection is filtered by the same flange rows and, here, ignores their
    // flangeless flag.
    t.m.Input.ConnectionType = QStringLiteral("бесфланцевое");
    EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{50}));

    // A DN listed twice among the aggressivities is two candidates.
    t.m.Rows.Aggressivities.push_back(Neutral(50));
    EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{50, 50}));

    // Only DN 80 has a thread row whose text equals the requested thread; the DN 25 row names the
    // other kind.
    t.m.Input.ConnectionType = QStringLiteral("резьбовое");
    t.m.Input.Thread = QStringLiteral("М 20х1,5 наружная");
    t.m.Rows.Threads = {{M, 80, QStringLiteral("М 20х1,5 наружная")},
                        {M, 25, QStringLiteral("М 20х1,5 внутренняя")}};
    EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{80}));

    // For an aggressive medium, overlay, welded, panel and cut-in connections use no connection
    // rows, so only the aggressivity row for DN 100 decides.
    t.m.Input.Aggressivity = QStringLiteral("агрессивная");
    for (const char* type : {"накладное", "приварное", "панельное", "врезное"}) {
        t.m.Input.ConnectionType = QString::fromUtf8(type);
        EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{100})) << type;
    }
    // A connection type outside the known set yields no candidates at all.
    t.m.Input.ConnectionType = QStringLiteral("муфтовое");
    EXPECT_TRUE(t.m.CandidateDNs().empty());
}

// All three TechData flags are set to show that none of them admits the panel connection in the
// final check.
TEST(FlowCandidateDNs, ThePanelConnectionHasCandidatesButFailsTheConnectionCheck) {
    Meter t;
    t.m.Input.ConnectionType = QStringLiteral("панельное");
    t.m.Rows.Aggressivities = {Neutral(50)};
    t.m.TechData.Overlay = t.m.TechData.Welded = t.m.TechData.CutIn = true;
    // A vortex meter is used to inspect the collected Candidate records; it receives copies of the
    // fixture's Input and Rows so both meters see the same state.
    CFlowMeterVortex vortex{UnreadFlowCatalogue()};
    vortex.Input = t.m.Input;
    vortex.Rows = t.m.Rows;
    vortex.CollectCandidates(vortex.Candidates);
    ASSERT_EQ(vortex.Candidates.size(), 1U);
    EXPECT_EQ(vortex.Candidates[0].DN, 50);
    EXPECT_EQ(vortex.Candidates[0].MaxFlow, 0.0F);
    t.m.ChosenDN = 50;
    EXPECT_FALSE(t.m.CheckConnectionType());
}

// The comment's figures give the minimum: 1400 kPa at 90 °C needs PN 16. PN 10 is raised to 16, so
// the PN 10 flange of DN 25 no longer matches.
TEST(FlowCandidateDNs, TheFlangeCollectionRaisesPNToTheComputedMinimum) {
    Meter t;
    t.m.Input.MaxPressure = 1400; // PN 16 at 90 °C
    t.m.Input.PN = 10;
    t.m.Rows.Aggressivities = {Neutral(25), Neutral(50)};
    t.m.Rows.Flanges = {Flange(25, 10, 25), Flange(50, 16, 50)};
    EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{50}));
    EXPECT_EQ(t.m.Input.PN, 16.0F);

    // A PN above the minimum is kept, never lowered, so only the new PN 25 flange of DN 25 matches
    // and DN 50's PN 16 row drops out.
    t.m.Input.PN = 25;
    t.m.Rows.Flanges.push_back(Flange(25, 25, 25));
    EXPECT_EQ(t.m.CandidateDNs(), (std::vector<std::int32_t>{25}));
    EXPECT_EQ(t.m.Input.PN, 25.0F);
}

// ---- Flange choice ------------------------------------------------------------------------

struct FlangeCase {
    const char* name;
    std::vector<FlowModels_Flanges> rows;
    // Written into Input.FlangeDN before the check; flangeDNAfter is its expected value
    // afterwards.
    float flangeDN; // required
    const char* connection;
    bool passes;
    float flangeDNAfter;
    QString surfaceName; // adopted
};

// GoogleTest prints the case by name only, keeping failure output short.
void PrintTo(const FlangeCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowFlangeChoice : public ::testing::TestWithParam<FlangeCase> {};

// Flangeless is set so the flangeless case fails or passes on its rows alone, and ChosenDN 50 is
// the DN every table row is matched against.
TEST_P(FlowFlangeChoice, TakesTheFirstPassThatFinds) {
    const FlangeCase& c = GetParam();
    Meter t;
    t.m.Input.FlangeDN = c.flangeDN;
    t.m.Input.ConnectionType = QString::fromUtf8(c.connection);
    t.m.TechData.Flangeless = true;
    t.m.Rows.Flanges = c.rows;
    t.m.ChosenDN = 50;
    EXPECT_EQ(t.m.CheckConnectionType(), c.passes);
    EXPECT_EQ(t.m.Input.FlangeDN, c.flangeDNAfter);
    // A failing check is expected to leave TighteningSurface at its default.
    if (c.passes)
        EXPECT_EQ(t.m.Input.TighteningSurface,
                  (FlowTighteningSurface{QStringLiteral("B"), c.surfaceName}));
    else
        EXPECT_EQ(t.m.Input.TighteningSurface, FlowTighteningSurface{});
}

// Traces: the required 65 exists for DN 50; for 100, a DN 40 row offering flange 50 makes the
// chosen DN the flange; otherwise the smallest PN 16 face flange of DN 50 (65) wins. The failing
// cases still end with FlangeDN 50.
const FlangeCase kFlanges[] = {
    {"RequiredFlangeOfTheDN",
     {Flange(50, 16, 65), Flange(50, 16, 80, kGroove)},
     65,
     "фланцевое",
     true,
     65,
     kFace},
    {"AnotherSizeWithTheDNAsFlange",
     {Flange(40, 16, 50, kFace), Flange(50, 16, 65)},
     100,
     "фланцевое",
     true,
     50,
     kFace},
    {"SmallestFlangeOfTheDN",
     {Flange(50, 16, 80), Flange(50, 16, 65), Flange(50, 10, 40)},
     100,
     "фланцевое",
     true,
     65,
     kFace},
    {"FlangelessRowsServeTheFlangelessConnection",
     {Flange(50, 16, 50, kFace, false), Flange(50, 16, 65, kFace, true)},
     0,
     "бесфланцевое",
     true,
     65,
     kFace},
    {"AFlangelessRowDoesNotServeAFlange",
     {Flange(50, 16, 50, kFace, true)},
     50,
     "фланцевое",
     false,
     50,
     {}},
    {"NoRowOfTheSurfaceFailsWithTheDNAsFlange",
     {Flange(50, 16, 50, kGroove)},
     100,
     "фланцевое",
     false,
     50,
     {}},
    {"AnotherPNFails", {Flange(50, 25, 50)}, 50, "фланцевое", false, 50, {}},
};

// The name field becomes the test name, so it must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Cases, FlowFlangeChoice, ::testing::ValuesIn(kFlanges),
                         [](const auto& p) { return std::string(p.param.name); });

// With PN raised from 10 to 16, only the flangeless PN 16 row can serve the flangeless connection,
// and it does so only once the model's Flangeless flag is set.
TEST(FlowFlangeChoice, PNIsRaisedAndAFlangelessMeterNeedsItsFlag) {
    Meter t;
    t.m.Input.MaxPressure = 1400;
    t.m.Input.PN = 10;
    t.m.Rows.Flanges = {Flange(50, 10, 50), Flange(50, 16, 50, kFace, true)};
    t.m.ChosenDN = 50;
    t.m.Input.ConnectionType = QStringLiteral("бесфланцевое");
    EXPECT_FALSE(t.m.CheckConnectionType()); // the model lacks Flangeless
    t.m.TechData.Flangeless = true;
    EXPECT_TRUE(t.m.CheckConnectionType());
    EXPECT_EQ(t.m.Input.PN, 16.0F);

    // The process pressure comes first.
    t.m.Input.MaxPressure = 5000;
    // 5000 kPa needs a PN that no row offers.
    EXPECT_FALSE(t.m.CheckConnectionType());
}

// ---- Thread and the other connections -------------------------------------------------------

TEST(FlowConnectionType, AThreadIsComparedWholeOrCompletedFromTheRowsOfTheDN) {
    // DN 25 has both thread kinds and DN 15 only the internal one, so the full external thread
    // matches at DN 25 only.
    Meter t;
    t.m.Input.ConnectionType = QStringLiteral("резьбовое");
    t.m.TechData.Thread = true;
    t.m.ChosenDN = 25;
    const std::vector<FlowModels_Threads> rows = {{M, 15, QStringLiteral("M20x1,5 внутренняя")},
                                                  {M, 25, QStringLiteral("M20x1,5 внутренняя")},
                                                  {M, 25, QStringLiteral("M20x1,5 наружная")}};
    t.m.Rows.Threads = rows;

    // A whole thread text that matches a row is kept unchanged.
    t.m.Input.Thread = QStringLiteral("M20x1,5 наружная");
    EXPECT_TRUE(t.m.CheckConnectionType());
    EXPECT_EQ(t.m.Input.Thread, QStringLiteral("M20x1,5 наружная"));

    t.m.Input.Thread = QStringLiteral("M20x1,5 "); // names no kind: the first row of DN 25
    EXPECT_TRUE(t.m.CheckConnectionType());
    EXPECT_EQ(t.m.Input.Thread, QStringLiteral("M20x1,5 внутренняя"));

    t.m.Input.Thread = QStringLiteral("M20x1,5"); // the cut text keeps its blank
    EXPECT_FALSE(t.m.CheckConnectionType());
    EXPECT_EQ(t.m.Input.Thread, QStringLiteral("M20x1,5"));

    t.m.Input.Thread = QStringLiteral("M20x1,5 наружная");
    // DN 15 has no external-thread row.
    t.m.ChosenDN = 15;
    EXPECT_FALSE(t.m.CheckConnectionType());
    // A matching row does not help when the model lacks the Thread flag.
    t.m.TechData.Thread = false;
    t.m.ChosenDN = 25;
    EXPECT_FALSE(t.m.CheckConnectionType());
}

TEST(FlowConnectionType, OtherConnectionsNeedTheModelsFlag) {
    Meter t;
    t.m.ChosenDN = 50;
    // Each pair couples a connection type with a pointer to the TechData flag it needs; each flag
    // is cleared and then set for its own type.
    for (const auto& [type, flag] : {std::pair{"врезное", &FlowTechData::CutIn},
                                     std::pair{"накладное", &FlowTechData::Overlay},
                                     std::pair{"приварное", &FlowTechData::Welded}}) {
        t.m.Input.ConnectionType = QString::fromUtf8(type);
        t.m.TechData.*flag = false;
        EXPECT_FALSE(t.m.CheckConnectionType()) << type;
        t.m.TechData.*flag = true;
        EXPECT_TRUE(t.m.CheckConnectionType()) << type;
    }
}

// The kinematic viscosity follows the comment's figures: 4 and 800 give 5 cSt. With no rows at all
// the check passes; rows that exist only for another DN fail it.
TEST(FlowViscosityLimit, NeedsARowOfTheChosenDNAboveTheKinematicViscosity) {
    Meter t;
    t.m.Input.Viscosity = 4; // 5 cSt at 800 kg/m³
    t.m.Input.Density = 800;
    t.m.ChosenDN = 80;
    EXPECT_TRUE(t.m.CheckViscosityLimit());
    t.m.Rows.KinematicViscosities = {{M, 50, 10}};
    EXPECT_FALSE(t.m.CheckViscosityLimit());
    t.m.ChosenDN = 50;
    EXPECT_TRUE(t.m.CheckViscosityLimit());
    // A row equal to the viscosity is enough, and one adequate row among several suffices; 4.9
    // alone is below 5 and fails.
    t.m.Rows.KinematicViscosities = {{M, 50, 4.9F}, {M, 50, 5}};
    EXPECT_TRUE(t.m.CheckViscosityLimit());
    t.m.Rows.KinematicViscosities = {{M, 50, 4.9F}};
    EXPECT_FALSE(t.m.CheckViscosityLimit());
}

// ---- Units --------------------------------------------------------------------------------

TEST(FlowUnits, ConvertBetweenVolumeAndMassOnly) {
    // Expected arithmetic: the first pair gives 1000 ÷ 800 = 1.25, the second 10 × 1.2 = 12; a
    // pair that is not volume/mass yields 0.
    const CFlowMeter m{UnreadFlowCatalogue()};
    EXPECT_FLOAT_EQ(m.ConvertFlowUnits(QStringLiteral("м3/ч"), QStringLiteral("кг/ч"), 1000, 800),
                    1.25F);
    EXPECT_FLOAT_EQ(m.ConvertFlowUnits(QStringLiteral("кг/ч"), QStringLiteral("нм3/ч"), 10, 1.2F),
                    12);
    EXPECT_EQ(m.ConvertFlowUnits(QStringLiteral("м3/ч"), QStringLiteral("м3/ч"), 5, 1), 0);
}

struct MassFlowCase {
    const char* name;
    const char* medium;
    const char* units;
    bool converts;
    float minFlow, maxFlow;
    const char* unitsAfter;
};

void PrintTo(const MassFlowCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowMassFlows : public ::testing::TestWithParam<MassFlowCase> {};

// With density 800, 400 and 8000 kg/h become 0.5 and 10. Liquids switch to м3/ч and gases to
// нм3/ч; steam and volume units stay, and VolumeFlowsTaken mirrors the return value.
TEST_P(FlowMassFlows, BecomeVolumeFlowsForTheLiquidAndGasFormulas) {
    const MassFlowCase& c = GetParam();
    CFlowMeter m{UnreadFlowCatalogue()};
    m.Input.Medium = QString::fromUtf8(c.medium);
    m.Input.FlowUnits = QString::fromUtf8(c.units);
    m.Input.Density = 800;
    m.Input.MinFlow = 400;
    m.Input.MaxFlow = 8000;
    EXPECT_EQ(m.TakeVolumeFlows(), c.converts);
    EXPECT_EQ(m.VolumeFlowsTaken, c.converts);
    EXPECT_FLOAT_EQ(m.Input.MinFlow, c.minFlow);
    EXPECT_FLOAT_EQ(m.Input.MaxFlow, c.maxFlow);
    EXPECT_EQ(m.Input.FlowUnits, QString::fromUtf8(c.unitsAfter));
}

const MassFlowCase kMassFlows[] = {
    {"Liquid", "жидкость", "кг/ч", true, 0.5F, 10, "м3/ч"},
    {"Gas", "газ", "кг/ч", true, 0.5F, 10, "нм3/ч"},
    {"SteamIsAMassFlowAlready", "пар", "кг/ч", false, 400, 8000, "кг/ч"},
    {"VolumeStays", "жидкость", "м3/ч", false, 400, 8000, "м3/ч"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlowMassFlows, ::testing::ValuesIn(kMassFlows),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Range limits -------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    // The form selects the formula; diameter is the DN for Ultrasonic and the inner diameter for
    // VortexAcoustic.
    CFlowMeter::RangeForm form;
    const char* medium;
    const char* dnDependence;
    const char* speedDependence;
    float diameter;
    // Expected return of the computation; minFlow and maxFlow are compared only when it is true.
    bool taken;
    float minFlow, maxFlow;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowRangeLimits : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FlowRangeLimits, FollowTheRowsDependences) {
    const RangeCase& c = GetParam();
    CFlowMeter m{UnreadFlowCatalogue()};
    m.Input.Medium = QString::fromUtf8(c.medium);
    m.Input.Density = 1.205F;
    m.Input.MaxPressure = 202.65F; // twice the standard pressure: ρg ÷ ρ about 2
    m.Input.MaxProcessTemperature = 20;
    m.Input.Compressibility = 1;
    // Every boundary row carries the same coefficient 0.0028274 and the case's two dependences, so
    // the speeds 0.3 and 10 alone separate the minimum from the maximum.
    const auto row = [&](const char* boundary) {
        return FlowModels_SrvCalcRangeLimits{M, QString::fromUtf8(boundary), 0.0028274F,
                                             QString::fromUtf8(c.dnDependence),
                                             QString::fromUtf8(c.speedDependence)};
    };
    m.Rows.SrvCalcRangeLimits = {row("min"), row("max"), row("средний")};
    // The -1 starting values are never checked; results are compared only when the computation is
    // taken.
    float minFlow = -1, maxFlow = -1;
    EXPECT_EQ(m.ComputeCandidateRangeLimits(c.form, c.diameter, 0.3F, 10, minFlow, maxFlow),
              c.taken);
    if (c.taken) {
        // The tolerance is 0.1 % of the expectation, so zero expectations must match exactly.
        EXPECT_NEAR(minFlow, c.minFlow, 0.001 * std::abs(c.minFlow));
        EXPECT_NEAR(maxFlow, c.maxFlow, 0.001 * std::abs(c.maxFlow));
    }
}

// Square and linear direct and linear inverse dependence names as the rows spell them.
const char* const kSquare = "квадратичная прямопропорциональная";
const char* const kLinear = "линейная прямопропорциональная";
const char* const kInverse = "линейная обратнопропорциональная";
using Form = CFlowMeter::RangeForm;

// Trace for DN 50: 0.0028274 × 50² = 7.0685, times 0.3 = 2.1206 and times 10 = 70.685. An unknown
// speed dependence multiplies by 1, an unknown DN dependence gives 0, and gas at 202.65 kPa scales
// both limits by 2.0006. VortexAcoustic uses no gas factor, treats unknown dependences as linear
// and refuses a zero diameter, as Ultrasonic does for an inverse dependence on DN 0.
const RangeCase kRanges[] = {
    {"UltrasonicDN50", Form::Ultrasonic, "жидкость", kSquare, kLinear, 50, true, 2.1206F, 70.685F},
    {"InverseOnTheDN", Form::Ultrasonic, "жидкость", kInverse, kLinear, 50, true,
     0.0028274F / 50 * 0.3F, 0.0028274F / 50 * 10},
    {"UnknownDNDependenceGivesZero", Form::Ultrasonic, "жидкость", "степенная", kLinear, 50, true,
     0, 0},
    {"UnknownSpeedDependenceIsOne", Form::Ultrasonic, "жидкость", kSquare, "нет", 50, true, 7.0685F,
     7.0685F},
    {"GasAtTwiceTheStandardPressure", Form::Ultrasonic, "газ", kSquare, kLinear, 50, true,
     2.1206F * 2.0006F, 70.685F * 2.0006F},
    {"InverseOnAZeroDNIsNotTaken", Form::Ultrasonic, "жидкость", kInverse, kLinear, 0, false, 0, 0},
    {"VortexAcousticInnerDiameter", Form::VortexAcoustic, "газ", kSquare, kLinear, 49, true,
     0.0028274F * 49 * 49 * 0.3F, 0.0028274F * 49 * 49 * 10},
    {"VortexAcousticUnknownIsLinear", Form::VortexAcoustic, "жидкость", "?", "?", 49, true,
     0.0028274F * 49 * 0.3F, 0.0028274F * 49 * 10},
    {"VortexAcousticZeroInnerDiameterIsNotTaken", Form::VortexAcoustic, "жидкость", kSquare,
     kLinear, 0, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlowRangeLimits, ::testing::ValuesIn(kRanges),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Unusable requirements ----------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Spoils the usable base input in one way, leaving everything else valid.
    std::function<void(FlowInputData&)> spoil;
    const char* field; // empty: usable
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowRefusedInput : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FlowRefusedInput, NamesTheField) {
    const RefusalCase& c = GetParam();
    // The base is a usable liquid with Compressibility 0, so only the spoil decides the outcome.
    FlowInputData in = LiquidPoint();
    in.Density = 1000;
    in.Viscosity = 1;
    in.Compressibility = 0;
    c.spoil(in);
    EXPECT_EQ(UnusableInputField(in), QString::fromUtf8(c.field));
    // An empty field string means the input must pass.
    if (*c.field == 0) {
        EXPECT_NO_THROW(RefuseUnusableInput(in));
        return;
    }
    // A refusal must carry the same field UnusableInputField reports and name it in its message.
    try {
        RefuseUnusableInput(in);
        ADD_FAILURE() << "not refused";
    } catch (const EFlowInputError& e) {
        EXPECT_EQ(e.Field(), QString::fromUtf8(c.field));
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.field))) << e.what();
    }
}

// NaN fails every ordered comparison, so these cases show the checks refuse it instead of letting
// it pass a range test.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A gas with Z 1, so humidity is the only thing that can be refused; the cases place the accepted
// range at 0 to 100 inclusive.
std::function<void(FlowInputData&)> GasOfHumidity(float humidity) {
    return [humidity](FlowInputData& in) {
        in.Medium = QStringLiteral("газ");
        in.Compressibility = 1;
        in.Humidity = humidity;
    };
}

// Zero viscosity is accepted while zero density and flows are refused; Z is required only for gas,
// кг/ч counts as known units, and a liquid's humidity is never checked.
const RefusalCase kRefusals[] = {
    {"UsableLiquidWithoutZ", [](FlowInputData&) {}, ""},
    {"ZeroViscosityIsUsable", [](FlowInputData& in) { in.Viscosity = 0; }, ""},
    {"ZeroDensity", [](FlowInputData& in) { in.Density = 0; }, "Density"},
    {"NegativeDensity", [](FlowInputData& in) { in.Density = -1; }, "Density"},
    {"DensityNaN", [](FlowInputData& in) { in.Density = kNaN; }, "Density"},
    {"NegativeViscosity", [](FlowInputData& in) { in.Viscosity = -0.1F; }, "Viscosity"},
    {"GasWithoutZ", [](FlowInputData& in) { in.Medium = QStringLiteral("газ"); },
     "Compressibility"},
    {"GasWithZ",
     [](FlowInputData& in) {
         in.Medium = QStringLiteral("газ");
         in.Compressibility = 0.98F;
     },
     ""},
    {"UnknownUnits", [](FlowInputData& in) { in.FlowUnits = QStringLiteral("л/ч"); }, "FlowUnits"},
    {"NoUnits", [](FlowInputData& in) { in.FlowUnits.clear(); }, "FlowUnits"},
    {"MassUnits", [](FlowInputData& in) { in.FlowUnits = QStringLiteral("кг/ч"); }, ""},
    {"ZeroMinimum", [](FlowInputData& in) { in.MinFlow = 0; }, "MinFlow"},
    {"NegativeMinimum", [](FlowInputData& in) { in.MinFlow = -1; }, "MinFlow"},
    {"MinimumNaN", [](FlowInputData& in) { in.MinFlow = kNaN; }, "MinFlow"},
    {"ZeroMaximum", [](FlowInputData& in) { in.MaxFlow = 0; }, "MaxFlow"},
    {"NegativeMaximum", [](FlowInputData& in) { in.MaxFlow = -7; }, "MaxFlow"},
    {"MaximumNaN", [](FlowInputData& in) { in.MaxFlow = kNaN; }, "MaxFlow"},
    {"GasHumidityAbove100", GasOfHumidity(100.5F), "Humidity"},
    {"GasHumidityBelow0", GasOfHumidity(-1), "Humidity"},
    {"GasHumidityNaN", GasOfHumidity(kNaN), "Humidity"},
    {"GasSaturated", GasOfHumidity(100), ""},
    {"LiquidHumidityIsNotRead", [](FlowInputData& in) { in.Humidity = -5; }, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlowRefusedInput, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
