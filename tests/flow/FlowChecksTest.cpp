/*
 * Exercises the flow meter's requirement predicates, its full check chains, nominal pressure
 * selection, scale rounding and the principle factory, all over an unread catalogue. Most cases
 * share one setup: a CFlowMeter gets LiquidPoint() as input and FillGoodMeter() so every step
 * passes. Then each case changes only what it tests, runs one predicate or chain, and checks the
 * result and any values the predicate wrote back into the meter. The chain tests expect Check() to
 * stop at the first failing step and put that step's name in FailedCheck.
 */
#include "FlowEngineSupport.h"
#include "flow/FlowPrinciples.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <typeinfo>

// The requirement predicates, the two chains, the nominal pressure, the scale and the
// principle factory.

namespace {

// One row of the predicate table. arrange changes a good meter, predicate calls a single Check*
// method, expected is its result, and verify then reads fields the predicate wrote back. verify
// defaults to a no-op, so cases with nothing to inspect afterwards can leave it out.
struct PredicateCase {
    const char* name;
    std::function<void(CFlowMeter&)> arrange;
    std::function<bool(CFlowMeter&)> predicate;
    bool expected;
    std::function<void(const CFlowMeter&)> verify = [](const CFlowMeter&) {};
};

// GoogleTest prints parameters through this overload, so failure messages and listings show the
// case name instead of the raw bytes of the std::function members.
void PrintTo(const PredicateCase& c, std::ostream* os) {
    *os << c.name;
}

// Model key written into every catalogue row that the helpers below build.
const QString M = QStringLiteral("V-1");

// The fixed limits -50, 200, -40 and 70 come back in the first Ex case, which expects ExProcessMax
// 200 and ExAmbientMin -40 to be copied from the matched row. The signal defaults to "4-20 мА",
// and only the case that passes "HART" changes it.
FlowModels_ImplosionProtection ExRow(const char* kind, const char* group, const char* cls,
                                     const char* signal = "4-20 мА") {
    return {M, QString::fromUtf8(kind), QString::fromUtf8(signal), QString::fromUtf8(group),
            QString::fromUtf8(cls), -50, 200, -40, 70};
}

// Sets the three parts of the explosion-protection requirement together, because every Ex case
// needs the kind, gas group and temperature class to be consistent.
void Require(CFlowMeter& m, const char* ex, const char* group, const char* cls) {
    m.Input.ExProtection = QString::fromUtf8(ex);
    m.Input.BlendCategory = QString::fromUtf8(group);
    m.Input.TemperatureClass = QString::fromUtf8(cls);
}

// Replaces the rows instead of appending to them, so no row that FillGoodMeter supplied can
// satisfy the check in place of the rows the case lists.
void OnlyExRows(CFlowMeter& m, std::vector<FlowModels_ImplosionProtection> rows) {
    m.Rows.ImplosionProtection = std::move(rows);
}

// These lambdas adapt each member check to the table's predicate signature, so a case names its
// check in one word.
const auto Ex = [](CFlowMeter& m) { return m.CheckExplosionProtection(); };
const auto Discrete = [](CFlowMeter& m) { return m.CheckDiscreteSettings(); };
const auto Cable = [](CFlowMeter& m) { return m.CheckCableLength(); };
const auto Ambient = [](CFlowMeter& m) { return m.CheckAmbientTemperature(); };
const auto Pressure = [](CFlowMeter& m) { return m.CheckProcessPressure(); };
const auto Connection = [](CFlowMeter& m) { return m.CheckConnection(); };

// Switches the requirement to discrete control and leaves exactly one discrete-settings row. The
// cases then show how the row's setpoint count and its four contact flags are matched.
void Setpoints(CFlowMeter& m, int count, const char* c1, const char* c2,
               FlowModels_DiscreteSettings row) {
    m.Input.ControlType = QStringLiteral("дискретный");
    m.Input.SetpointCount = count;
    m.Input.Contact1 = QString::fromUtf8(c1);
    m.Input.Contact2 = QString::fromUtf8(c2);
    m.Rows.DiscreteSettings = {row};
}

// Clears the rows first, so the lengths given are the only candidates. The cases show the check
// raises the required length to the smallest row not below it and writes that length back, for
// example 7000 against 5000 and 10000 becomes 10000.
void Cables(CFlowMeter& m, std::vector<int> lengths, int required) {
    m.Rows.SignalCables.clear();
    for (int l : lengths)
        m.Rows.SignalCables.push_back({M, l});
    m.Input.CableLength = required;
}

// Two catalogue threads of different kinds. The cases show that a requirement ending in a blank is
// completed from the row it starts, while the same text without the blank matches nothing.
void Threads(CFlowMeter& m, const char* required) {
    m.Input.ConnectionType = QStringLiteral("резьбовое");
    m.TechData.Thread = true;
    m.Input.Thread = QString::fromUtf8(required);
    m.Rows.Threads = {{M, 15, QStringLiteral("М 20х1,5 внутренняя")},
                      {M, 25, QStringLiteral("М 25х1,5 наружная")}};
}

// Each entry is run by HoldAsTheRequirementAndRowsSay below; the name doubles as the generated
// test name, so names must stay unique and valid as identifiers.
const PredicateCase kPredicates[] = {
    {"ExiAcceptsExdiRow",
     [](CFlowMeter& m) {
         // Exi demanded in group IIB at T4 is met by an "Ex di" row of the stricter IIC and T6, so
         // the higher group and class satisfy the lower requirement.
         Require(m, "Exi", "IIB", "T4");
         OnlyExRows(m, {ExRow("Ex di", "IIC", "T6")});
     },
     Ex, true,
     [](const CFlowMeter& m) {
         // The designation, class and row limits of the matched row are expected to be copied into
         // the meter's Ex fields.
         EXPECT_EQ(m.ExDesignation, QStringLiteral("Ex di"));
         EXPECT_EQ(m.ExTemperatureClass, QStringLiteral("T6"));
         EXPECT_EQ(m.ExAmbientMin, -40);
         EXPECT_EQ(m.ExProcessMax, 200);
     }},
    {"ExdiAcceptsExiRow",
     [](CFlowMeter& m) {
         // The acceptance also runs the other way: an "Ex di" requirement takes a plain Exi row.
         Require(m, "Ex di", "IIA", "T1");
         OnlyExRows(m, {ExRow("Exi", "IIA", "T1")});
     },
     Ex, true},
    {"ExdNotExi",
     [](CFlowMeter& m) {
         // Exd is not satisfied by an Exi row, even one with the highest group and class.
         Require(m, "Exd", "IIA", "T1");
         OnlyExRows(m, {ExRow("Exi", "IIC", "T6")});
     },
     Ex, false},
    {"NoneNeedsOrdinaryRow",
     [](CFlowMeter& m) {
         // Without a protection requirement the check expects an ordinary row, so an Exi row alone
         // does not pass. Group and class are left empty here.
         Require(m, "без взрывозащиты", "", "");
         OnlyExRows(m, {ExRow("Exi", "IIC", "T6")});
     },
     Ex, false},
    {"GroupIIBNotMetByIIA",
     [](CFlowMeter& m) {
         // A better temperature class (T6) does not make up for a lower gas group (IIA against
         // IIB).
         Require(m, "Exi", "IIB", "T1");
         OnlyExRows(m, {ExRow("Exi", "IIA", "T6")});
     },
     Ex, false},
    {"GroupIIBMetByIIB",
     [](CFlowMeter& m) {
         Require(m, "Exi", "IIB", "T1");
         OnlyExRows(m, {ExRow("Exi", "IIB", "T1")});
     },
     Ex, true},
    {"RowsSortedByClassFirst",
     [](CFlowMeter& m) {
         // Both rows qualify. The verify expects T3 to be chosen and the row vector itself
         // reordered with T3 first, so the check sorts the rows it searches.
         Require(m, "Exi", "IIA", "T3");
         OnlyExRows(m, {ExRow("Exi", "IIA", "T4"), ExRow("Exi", "IIA", "T3")});
     },
     Ex, true,
     [](const CFlowMeter& m) {
         EXPECT_EQ(m.ExTemperatureClass, QStringLiteral("T3"));
         EXPECT_EQ(m.Rows.ImplosionProtection[0].TemperatureClass, QStringLiteral("T3"));
     }},
    {"OtherOutputSignalPassedOver",
     [](CFlowMeter& m) {
         // The row's output signal "HART" differs from the one the requirement names, so the row
         // is passed over.
         Require(m, "Exi", "IIA", "T1");
         OnlyExRows(m, {ExRow("Exi", "IIA", "T1", "HART")});
     },
     Ex, false},
    {"SensorOnlyTakesAnyOutputSignal",
     [](CFlowMeter& m) {
         Require(m, "Exi", "IIA", "T1");
         // Marked sensor-only, the meter accepts the same HART row, so the output-signal match
         // applies only to meters with a transducer part.
         m.TechData.SensorOnly = true;
         OnlyExRows(m, {ExRow("Exi", "IIA", "T1", "HART")});
     },
     Ex, true},
    {"CapitalisedRequirementAcceptsNothing",
     [](CFlowMeter& m) {
         // Lower-case "exi" matches no row, so the kind is compared exactly, case included.
         Require(m, "exi", "IIA", "T1");
         OnlyExRows(m, {ExRow("Exi", "IIA", "T1")});
     },
     Ex, false},
    {"NoSetpointsFails",
     [](CFlowMeter& m) { Setpoints(m, 0, "НР", "НР", {M, 2, true, true, true, true}); },
     Discrete, false},
    {"ThreeSetpointsFail",
     [](CFlowMeter& m) { Setpoints(m, 3, "НР", "НР", {M, 3, true, true, true, true}); },
     Discrete, false},
    {"TwoSetpointsBothContactsOfOneRow",
     [](CFlowMeter& m) { Setpoints(m, 2, "НР", "НЗ", {M, 2, true, false, false, true}); },
     Discrete, true},
    {"TwoSetpointsSecondContactMissing",
     [](CFlowMeter& m) { Setpoints(m, 2, "НР", "НЗ", {M, 2, true, false, true, false}); },
     Discrete, false},
    {"TwoSetpointsOnOneSettingRow",
     [](CFlowMeter& m) { Setpoints(m, 2, "НР", "НР", {M, 1, true, true, true, true}); },
     Discrete, false},
    {"AnalogueSkipsSetpoints", [](CFlowMeter& m) { m.Rows.DiscreteSettings.clear(); },
     Discrete, true},
    {"CableRoundsUp", [](CFlowMeter& m) { Cables(m, {5000, 10000}, 7000); }, Cable, true,
     [](const CFlowMeter& m) { EXPECT_EQ(m.Input.CableLength, 10000); }},
    {"CableSingleRow", [](CFlowMeter& m) { Cables(m, {3000}, 2000); }, Cable, true,
     [](const CFlowMeter& m) { EXPECT_EQ(m.Input.CableLength, 3000); }},
    {"CableTooLong", [](CFlowMeter& m) { Cables(m, {5000, 10000}, 12000); }, Cable, false},
    {"CableNoRows", [](CFlowMeter& m) { Cables(m, {}, 12000); }, Cable, true,
     [](const CFlowMeter& m) { EXPECT_EQ(m.Input.CableLength, 12000); }},
    {"AmbientNarrowedByIndicator",
     [](CFlowMeter& m) {
         // The indicator narrows the allowed ambient range. The verify expects the lower bound
         // -20, and the next case's -30 lies below it.
         m.Input.LocalIndication = QStringLiteral("да");
         m.Input.MinAmbientTemperature = -20;
         m.Input.MaxAmbientTemperature = 60;
     },
     Ambient, true,
     [](const CFlowMeter& m) { EXPECT_EQ(m.IndicatorAmbientMin, -20); }},
    {"AmbientBelowIndicatorRange",
     [](CFlowMeter& m) {
         m.Input.LocalIndication = QStringLiteral("да");
         m.Input.MinAmbientTemperature = -30;
     },
     Ambient, false},
    {"AmbientNarrowedByProcessLine",
     [](CFlowMeter& m) {
         // At 90 °C: lower (90 + 0) × 0 + (-10) = -10, upper (90 + 10) × 0.5 + 0 = 50.
         m.Rows.ProcessTAmbTRelations.push_back({M, 0, 100, 0, 0.5F, 10, -10, 0, 0, false});
         // 51 is one degree above the 50 that the process-temperature relation allows, so the
         // check fails. The verify shows both computed bounds are stored anyway.
         m.Input.MaxAmbientTemperature = 51;
     },
     Ambient, false,
     [](const CFlowMeter& m) {
         EXPECT_EQ(m.ProcessAmbientMin, -10);
         EXPECT_EQ(m.ProcessAmbientMax, 50);
     }},
    {"ProcessPressureOpenModel",
     [](CFlowMeter& m) {
         // A MaxProcessPressure of zero acts as no limit: even 1e6 kPa passes.
         m.TechData.MaxProcessPressure = 0;
         m.Input.MaxPressure = 1e6F;
     },
     Pressure, true},
    {"ProcessPressureAboveLimit", [](CFlowMeter& m) { m.Input.MaxPressure = 1700; }, Pressure,
     false},
    {"ProcessPressureThroughNominal",
     [](CFlowMeter& m) {
         // With IsNomPr the requirement is judged through its nominal pressure, and 1500 kPa
         // rounds up to PN 16.
         m.TechData.IsNomPr = true;
         m.Input.MaxPressure = 1500; // PN 16: 1600 kPa, within the model's 1600
     },
     Pressure, true},
    {"ProcessPressureCurveOverridesLimit",
     [](CFlowMeter& m) {
         // The temperature relation gives 990 kPa at the point's 90 °C, below the demanded 1000,
         // so it overrides the model's 1600 limit.
         m.Rows.ProcessTPRelations.push_back({M, 0, 100, 900, 1, 0}); // 90 × 1 + 900 = 990
         m.Input.MaxPressure = 1000;
     },
     Pressure, false},
    {"ProcessPressureNaNFails",
     [](CFlowMeter& m) {
         // NaN makes every comparison false, and the case pins that this yields failure, not a
         // pass.
         m.TechData.IsNomPr = true;
         m.Input.MaxPressure = std::numeric_limits<float>::quiet_NaN();
     },
     Pressure, false},
    {"ThreadWithBlankCompleted", [](CFlowMeter& m) { Threads(m, "М 25х1,5 "); }, Connection,
     true,
     [](const CFlowMeter& m) { EXPECT_EQ(m.Input.Thread, QStringLiteral("М 25х1,5 наружная")); }},
    {"ThreadWithoutBlankFails", [](CFlowMeter& m) { Threads(m, "М 25х1,5"); }, Connection,
     false},
    {"ThreadNamingItsKind", [](CFlowMeter& m) { Threads(m, "М 20х1,5 внутренняя"); },
     Connection, true},
    {"PanelNever", [](CFlowMeter& m) { m.Input.ConnectionType = QStringLiteral("панельное"); },
     Connection, false},
    {"CutInWithinDNs",
     [](CFlowMeter& m) {
         // The DN list is unsorted, and 300.9 still passes against the largest listed DN, 300.
         m.Input.ConnectionType = QStringLiteral("врезное");
         m.TechData.CutIn = true;
         m.Rows.DNList = {{M, 100, 0}, {M, 50, 0}, {M, 300, 0}};
         m.Input.PipeDN = 300.9F;
     },
     Connection, true},
    {"CutInEmptyDNList",
     [](CFlowMeter& m) {
         // With no DN rows at all, the cut-in connection cannot be met.
         m.Input.ConnectionType = QStringLiteral("врезное");
         m.TechData.CutIn = true;
         m.Input.PipeDN = 1;
     },
     Connection, false},
    {"AccuracyUnknownMedium", [](CFlowMeter& m) { m.Input.Medium = QStringLiteral("Газ"); },
     [](CFlowMeter& m) { return m.CheckAccuracy(); }, false},
    {"AccuracyEqualToBase", [](CFlowMeter& m) { m.Input.Accuracy = 1.0F; },
     [](CFlowMeter& m) { return m.CheckAccuracy(); }, true},
};

// Empty fixture; TestWithParam supplies GetParam() for the table rows.
class FlowPredicates : public ::testing::TestWithParam<PredicateCase> {};

// The order matters. SetInputData comes first, then FillGoodMeter builds on that input, then
// arrange overrides last, so the case's change wins. verify runs after the predicate, so it sees
// values the predicate wrote back.
TEST_P(FlowPredicates, HoldAsTheRequirementAndRowsSay) {
    const PredicateCase& c = GetParam();
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    FillGoodMeter(meter);
    c.arrange(meter);
    EXPECT_EQ(c.predicate(meter), c.expected);
    c.verify(meter);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowPredicates, ::testing::ValuesIn(kPredicates),
                         [](const auto& p) { return std::string(p.param.name); });

// Aggressivity text, maximum process temperature in °C, maximum pressure in kPa and the PN
// expected from ComputeNominalPressure.
struct PressureCase {
    const char* name;
    const char* aggressivity;
    int temperature;
    float pressure;
    float pn;
};

void PrintTo(const PressureCase& c, std::ostream* os) {
    *os << c.name;
}

// The same 1400 kPa at 300 °C needs PN 25 when neutral but only PN 16 when aggressive. Below the
// series the result is PN 1, and 150000 kPa gives 1500. A capitalised aggressivity matches none of
// the known texts. The interval rows that follow place one point inside each segment of the
// derating lines.
const PressureCase kPressures[] = {
    {"Neutral300", "нейтральная", 300, 1400, 25},
    {"Aggressive300", "агрессивная", 300, 1400, 16},
    {"Cold6350", "нейтральная", 200, 6350, 64},
    {"Cold6250", "нейтральная", 200, 6250, 63},
    {"Exactly6300", "нейтральная", 20, 6300, 63},
    {"BelowSeries", "нейтральная", 20, 50, 1},
    {"AboveSeries", "нейтральная", 20, 150000, 1500},
    {"UnknownAggressivity", "Нейтральная", 600, 900, 10},
    {"NeutralHotUsesCurve2", "нейтральная", 800, 79, 10}, // k 0.079: p = 1000
    // One point inside each remaining interval, at k × 1002 kPa: the derated 1002 kPa needs
    // PN 16, where a factor 0.2 % too high (a neighbouring interval's line) would leave PN 10.
    {"Curve1From350To425", "нейтральная", 400, 641.28F, 16},      // 0.7 − 0.0012 × 50 = 0.64
    {"Curve2From350To400", "агрессивная", 380, 845.688F, 16},     // 0.88 − 0.0012 × 30 = 0.844
    {"Curve2From400To435", "агрессивная", 420, 793.584F, 16},     // 0.82 − 0.0014 × 20 = 0.792
    {"Curve2From435To500", "нейтральная", 470, 718.935F, 16},     // 0.77 − 0.0015 × 35 = 0.7175
    {"Curve2From500To540", "слабоагрессивная", 520, 636.27F, 16}, // 0.67 − 0.00175 × 20 = 0.635
    {"Curve2From540To600", "агрессивная", 570, 535.068F, 16},     // 0.6 − 0.0022 × 30 = 0.534
    {"Curve2From600To650", "агрессивная", 625, 405.81F, 16},      // 0.47 − 0.0026 × 25 = 0.405
    {"Curve2From650To700", "агрессивная", 680, 268.536F, 16},     // 0.34 − 0.0024 × 30 = 0.268
    {"Curve2From700To750", "агрессивная", 720, 163.927F, 16},     // 0.22 − 0.00282 × 20 = 0.1636
};

class NominalPressure : public ::testing::TestWithParam<PressureCase> {};

// ComputeNominalPressure returns PN, not kPa, and EXPECT_FLOAT_EQ tolerates the rounding of the k
// × pressure products in the table.
TEST_P(NominalPressure, IsTheSeriesValueAboveTheDeratedPressure) {
    const PressureCase& c = GetParam();
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.Input.Aggressivity = QString::fromUtf8(c.aggressivity);
    meter.Input.MaxProcessTemperature = c.temperature;
    meter.Input.MaxPressure = c.pressure;
    EXPECT_FLOAT_EQ(meter.ComputeNominalPressure(), c.pn);
}

INSTANTIATE_TEST_SUITE_P(Cases, NominalPressure, ::testing::ValuesIn(kPressures),
                         [](const auto& p) { return std::string(p.param.name); });

// Each series value in kPa must come back as exactly p / 100. The second expectation also needs PN
// × 100 to truncate back to p, which a result a hair below, such as 6299.99 for 6300, would not.
TEST(NominalPressure, EverySeriesValueIsItsOwnPN) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.Input.Aggressivity = QStringLiteral("нейтральная");
    for (float p : NominalPressureSeries()) {
        meter.Input.MaxPressure = p;
        EXPECT_EQ(meter.ComputeNominalPressure(), p / 100.0F) << p;
        EXPECT_EQ(static_cast<int>(meter.ComputeNominalPressure() * 100.0F), static_cast<int>(p));
    }
}

// min starts at 5 to show that RoundScale always resets it to 0. max becomes the smallest
// scale-series value not below the flow, for example 1200 → 1250 and 0.0005 → 0.001, while a
// series value maps to itself.
TEST(RoundScale, TakesTheSeriesValueNotBelowTheFlow) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.TechData.IsScale = true;
    float min = 5, max = 0;
    const std::pair<float, float> cases[] = {{7, 8},       {8, 8},         {1.6F, 1.6F},
                                             {3.2F, 3.2F}, {6.3F, 6.3F},   {1200, 1250},
                                             {0.0005F, 0.001F}, {1e7F, 1e7F}};
    for (const auto& [flow, expected] : cases) {
        meter.RoundScale(flow, min, max);
        EXPECT_EQ(min, 0.0F);
        EXPECT_EQ(max, expected) << flow;
    }
    for (float value : ScaleSeries()) {
        meter.RoundScale(value, min, max);
        EXPECT_EQ(max, value);
    }
    // A flow of 2e7 lies beyond the series, so max keeps its prior 42.
    max = 42;
    meter.RoundScale(2e7F, min, max);
    EXPECT_EQ(max, 42.0F);
    // Without IsScale the flow argument is ignored and max takes Input.MaxFlow, here 7.
    meter.TechData.IsScale = false;
    meter.Input.MaxFlow = 7;
    meter.RoundScale(1200, min, max);
    EXPECT_EQ(max, 7.0F);
}

// ---- Chains ---------------------------------------------------------------------------------

TEST(FlowChains, TheGoodMeterPassesAndEachBreakEndsAtItsStep) {
    // Each entry pairs the step that FailedCheck must name with a change that breaks that step
    // alone. Every step before it must still pass, so a change that broke an earlier step would
    // show up as a wrong name.
    const std::pair<const char*, std::function<void(CFlowMeter&)>> breaks[] = {
        {"CheckProducer", [](CFlowMeter& m) { m.Input.Producer = QStringLiteral("Другой"); }},
        {"CheckFlowKind", [](CFlowMeter& m) { m.Input.FlowKind = QStringLiteral("массовый"); }},
        {"CheckControlType",
         [](CFlowMeter& m) { m.Input.ControlType = QStringLiteral("аналоговый "); }},
        {"CheckMedium", [](CFlowMeter& m) { m.Input.Medium = QStringLiteral("пар"); }},
        {"CheckMediumProperties", [](CFlowMeter& m) { m.Input.Abrasive = true; }},
        {"CheckMeterType", [](CFlowMeter& m) { m.Rows.Types.clear(); }},
        {"CheckOutputSignal", [](CFlowMeter& m) { m.Rows.OutputSignals.clear(); }},
        {"CheckDiscreteSettings",
         [](CFlowMeter& m) {
             m.Input.ControlType = QStringLiteral("дискретный");
             m.Input.SetpointCount = 3;
         }},
        {"CheckPowerSource", [](CFlowMeter& m) { m.Rows.PowerSources.clear(); }},
        {"CheckExplosionProtection",
         [](CFlowMeter& m) { m.Input.ExProtection = QStringLiteral("Exd"); }},
        {"CheckIndicator",
         [](CFlowMeter& m) {
             m.Input.LocalIndication = QStringLiteral("да");
             m.Rows.Indicators.clear();
         }},
        {"CheckAccuracy", [](CFlowMeter& m) { m.Input.Accuracy = 0.5F; }},
        {"CheckCableLength",
         [](CFlowMeter& m) {
             m.Rows.SignalCables.push_back({M, 1000});
             m.Input.CableLength = 2000;
         }},
        {"CheckAmbientTemperature", [](CFlowMeter& m) { m.Input.MaxAmbientTemperature = 80; }},
        {"CheckProcessTemperature", [](CFlowMeter& m) { m.Input.MaxProcessTemperature = 260; }},
        {"CheckConnection", [](CFlowMeter& m) { m.Input.MaxPressure = 2000; }},
    };
    // The unbroken meter has to pass first; otherwise every break below would end early for the
    // wrong reason.
    CFlowMeter good{UnreadFlowCatalogue()};
    good.SetInputData(LiquidPoint());
    FillGoodMeter(good);
    EXPECT_TRUE(good.CheckMeterRequirements());
    for (const auto& [step, brk] : breaks) {
        // A fresh meter for each break, so changes never accumulate across steps.
        CFlowMeter meter{UnreadFlowCatalogue()};
        // The point is kept in a const local and compared afterwards: changing meter.Input must
        // never reach the caller's value.
        const FlowInputData caller = LiquidPoint();
        meter.SetInputData(caller);
        FillGoodMeter(meter);
        brk(meter);
        EXPECT_FALSE(meter.Check()) << step;
        EXPECT_EQ(meter.FailedCheck, QString::fromLatin1(step));
        EXPECT_EQ(caller, LiquidPoint());
    }
}

// With all requirements met, Check goes on to the principle. The good meter's principle finds no
// candidate, and an unknown method name fails in CheckByMethod itself, before any candidates are
// collected.
TEST(FlowChains, APassingChainMeetsThePrincipleAndAnUnknownMethodFails) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    FillGoodMeter(meter);
    EXPECT_FALSE(meter.Check()); // no aggressivity rows: the vortex check has no candidate
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod: CollectCandidates"));
    meter.TechData.Method = QStringLiteral("тепловой");
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckByMethod"));
}

TEST(FlowChains, ASensorSkipsTheTransducersPredicatesAndNeedsATransducer) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    FillGoodMeter(meter);
    // The output-signal, power and indicator rows are emptied, yet the chain gets past them and
    // fails only at FindTransducer, so a sensor skips those predicates.
    meter.TechData.SensorOnly = true;
    meter.TechData.Analog = false;
    meter.Rows.OutputSignals.clear();
    meter.Rows.PowerSources.clear();
    meter.Input.LocalIndication = QStringLiteral("да");
    meter.Rows.Indicators.clear();
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("FindTransducer"));
    // With no transducers listed, the object made by the constructor stays in place.
    // FindTransducerSearch in the other file shows that a listed but unfit transducer leaves
    // nullptr.
    ASSERT_NE(meter.Transducer, nullptr); // none listed: the constructor's object stays
    EXPECT_TRUE(meter.TransducerName.isEmpty());
}

// Without FillGoodMeter the model's data is empty; CheckProducer still passes on the raw point,
// and the chain stops at CheckFlowKind.
TEST(FlowChains, AModelTheCatalogueLacksFailsAtTheFlowKind) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    EXPECT_FALSE(meter.Check());
    EXPECT_EQ(meter.FailedCheck, QStringLiteral("CheckFlowKind"));
}

// ---- Principles -------------------------------------------------------------------------------

TEST(FlowPrinciples, EachMethodMakesItsClassAndTheMeterTakesItsResults) {
    // Each method text is paired with the dynamic type CreatePrinciple must build. Every principle
    // reports the base class name and fails Check on the unread catalogue.
    const std::pair<const char*, const std::type_info*> methods[] = {
        {"переменного перепада", &typeid(CAltFall)},
        {"постоянного перепада", &typeid(CFlowMeterRotameter)},
        {"вихревой", &typeid(CFlowMeterVortex)},
        {"кориолисовый", &typeid(CCoriolis)},
        {"вихреакустический", &typeid(CFlowMeterVortexAcoustic)},
        {"ультразвуковой", &typeid(CFlowMeterUltrasonic)},
        {"электромагнитный", &typeid(CFlowMeterElectroMagnetic)},
    };
    for (const auto& [method, type] : methods) {
        auto principle = CreatePrinciple(QString::fromUtf8(method), UnreadFlowCatalogue());
        ASSERT_NE(principle, nullptr) << method;
        EXPECT_EQ(typeid(*principle), *type) << method;
        EXPECT_EQ(principle->GetClassName(), QStringLiteral("CFlowMeter"));
        EXPECT_FALSE(principle->Check());
    }
    // Method names are matched exactly: a capitalised or empty name yields nullptr.
    EXPECT_EQ(CreatePrinciple(QStringLiteral("Вихревой"), UnreadFlowCatalogue()), nullptr);
    EXPECT_EQ(CreatePrinciple(QString(), UnreadFlowCatalogue()), nullptr);

    // ChosenDN and EqMaxFlow differ from their Own* counterparts on purpose: the expectations show
    // the rotameter hands over OwnChosenDN (25) and OwnEqMaxFlow (4), not 15 and 3.
    CFlowMeterRotameter rotameter{UnreadFlowCatalogue()};
    rotameter.ChosenDN = 15;
    rotameter.OwnChosenDN = 25;
    rotameter.OwnEqMaxFlow = 4;
    rotameter.EqMaxFlow = 3;
    rotameter.ScaleMax = 6.3F;
    rotameter.ScaleWhole = 6;
    rotameter.DNMaxFlow = 7;
    rotameter.DNMinFlow = 0.5F;
    rotameter.PressureLoss = 2;
    CFlowMeter meter{UnreadFlowCatalogue()};
    FindPrinciple(QStringLiteral("постоянного перепада"))->TakeResults(rotameter, meter);
    EXPECT_EQ(meter.ChosenDN, 25);
    EXPECT_EQ(meter.EqMaxFlow, 4.0F);
    EXPECT_EQ(meter.ScaleMax, 6.3F);
    EXPECT_EQ(meter.ScaleWhole, 6);
    EXPECT_EQ(meter.DNMaxFlow, 7.0F);
    EXPECT_EQ(meter.DNMinFlow, 0.5F);
    EXPECT_EQ(meter.PressureLoss, 2.0F);

    // The vortex principle hands over the plain ChosenDN and EqMinFlow, overwriting the
    // rotameter's 25 on the same meter.
    CFlowMeterVortex vortex{UnreadFlowCatalogue()};
    vortex.ChosenDN = 50;
    vortex.EqMinFlow = 1;
    FindPrinciple(QStringLiteral("вихревой"))->TakeResults(vortex, meter);
    EXPECT_EQ(meter.ChosenDN, 50);
    EXPECT_EQ(meter.EqMinFlow, 1.0F);
}

} // namespace
