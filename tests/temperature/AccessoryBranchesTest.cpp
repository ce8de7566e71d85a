// Every branch of the thermowell's and the transducer's checks is taken by a model of the
// sample catalogue: the catalogue, not only hand-made rows, exercises each of them.

#include "CatalogueFixture.h"
#include "TemperatureTestSupport.h"
#include "catalogue/TemperatureCatalogue.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

using temperature_test::FlexibleSearch;
using temperature_test::TestName;
using temperature_test::U;

// ---- Thermowell ---------------------------------------------------------------------------

// The point: neutral medium at 0…100 °C and 1000 kPa (PN 10 needed), 100 mm, a PN 16 DN 25
// process connection by thread.
void WellPoint(TemperatureInputData& in) {
    // The base point every well row starts from; each row's require function then changes only the
    // fields its branch depends on.
    in.Aggressiveness = U("нейтральная");
    in.MinTemperature = 0;
    in.MaxTemperature = 100;
    // A row raises this to 6300 together with PN 40 and expects CheckFlanges to fail. The base
    // 1000 stays under the PN 16 set below.
    in.Overpressure = 1000;
    in.MountLength = 100;
    in.PN = 16;
    in.DN = 25;
    in.GostSurfaceForm = U("исп.1 ГОСТ 12815-80");
    in.DinSurfaceForm = U("Form C DIN 2526");
    // In the rows below, 1 is the threaded kind, 0 flanged, 4 welded and 2 plug-in. Kinds 3 and 5
    // appear only in flexible rows, which are expected to end at 1 and 4.
    in.ConnectionKind = 1;
    in.Thread = U("M20x1,5 наружная");
}

// One thermowell branch: the well model and its owning sensor, how the point is altered, and the
// state expected after Check. The flanges and pn fields use -1 to skip that sub-check, 0 to expect
// false and 1 to expect true.
struct WellBranch {
    const char* branch;
    const char* model;
    const char* sensor;       // the owning sample sensor, whose threads the well may take
    const char* chosenThread; // the sensor's thread before the check
    // Runs after WellPoint, so it overrides the base point. Captureless lambdas in the rows
    // convert to this pointer.
    void (*require)(TemperatureInputData&);
    // Picks the FlexibleSearch settings the sensor is built with. Flexible rows expect the check
    // to rewrite kind or thread instead of failing.
    bool flexible;
    bool passes;
    // ConnectionKind read back from well.Input after Check. A flexible retry can leave it
    // different from what require set, e.g. 3 becomes 1 and 5 becomes 4.
    int kindAfter;
    const char* threadAfter;       // the well's requirement thread after the check
    const char* chosenThreadAfter; // the sensor's
    int flanges = -1;              // CheckFlanges, when the branch turns on it
    int pn = -1;                   // CheckPN, likewise
};

// gtest prints parameters through PrintTo, so a failing case shows its branch and model rather
// than raw bytes.
void PrintTo(const WellBranch& c, std::ostream* os) {
    *os << c.branch << " (" << c.model << ")";
}

// Rows are combined with every value of EachSeparator() in the instantiation below, so each branch
// runs once per separator. Row() yields the WellBranch half of that pair.
class SampleWellBranch : public CasesUnderEachSeparator<WellBranch> {};

// The sensor is built and given its thread first. The well is reached through the sensor, then
// loaded and fed the point, and only then checked.
TEST_P(SampleWellBranch, IsTakenByTheSampleModel) {
    const WellBranch& c = Row();
    CatalogueFixture fixture;
    // Both models are read from the sample catalogue, which is the point of the file: each branch
    // must be reachable by a shipped row, not by a hand-built one.
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CTemperatureBase base{CatalogueSettingsSource()};
    const FlexibleSearch settings(c.flexible);
    CTemperatureSensor sensor(base, settings);
    // The ASSERT stops the case if the catalogue lacks the model. Otherwise the checks below would
    // run against an unloaded object and fail for an unrelated reason.
    sensor.LoadTechData(U(c.sensor));
    ASSERT_EQ(sensor.GetModelName(), U(c.sensor));
    // The well's check can fall back on this choice. In the first flange row the well ends with
    // the sensor's "M20x1,5 наружная" as its thread.
    sensor.SetThread(U(c.chosenThread));
    // The well belongs to the sensor, so the reference is used only while the sensor lives within
    // this test body.
    CTemperatureThermowell& well = *sensor.Thermowell;
    well.LoadTechData(U(c.model));
    ASSERT_EQ(well.GetModelName(), U(c.model));
    TemperatureInputData in;
    WellPoint(in);
    c.require(in);
    well.SetInputData(in);

    // The sub-checks run before Check, and only for rows that name them. The final state is still
    // judged after the full Check.
    if (c.flanges >= 0) {
        EXPECT_EQ(well.CheckFlanges(), c.flanges == 1);
    }
    if (c.pn >= 0) {
        EXPECT_EQ(well.CheckPN(), c.pn == 1);
    }
    EXPECT_EQ(well.Check(), c.passes);
    // Kind, thread and the sensor's chosen thread are read after Check because the check may
    // rewrite them. With an empty thread, the second flange row expects the sensor to end on
    // "M27x2 наружная".
    EXPECT_EQ(well.Input->ConnectionKind, c.kindAfter);
    EXPECT_EQ(well.Input->Thread, U(c.threadAfter));
    EXPECT_EQ(sensor.ChosenThread, U(c.chosenThreadAfter));
}

// The no-op require for rows whose branch the base point already takes. A constexpr captureless
// lambda converts to the struct's function pointer.
constexpr auto asIs = [](TemperatureInputData&) {};

// The rows are combined with every separator, so each branch is checked under each separator the
// catalogue can use.
INSTANTIATE_TEST_SUITE_P(
    Sample, SampleWellBranch,
    ::testing::Combine(
        ::testing::Values(
            WellBranch{"flange then the sensor's chosen thread", "TW 101", "ТСП-101",
                       "M20x1,5 наружная",
                       [](TemperatureInputData& in) {
                           // DN 20 in place of the base DN 25. Both flange rows that pass use it
                           // on TW 101, while the flange row left at DN 25 on TW 111 fails.
                           in.ConnectionKind = 0;
                           in.DN = 20;
                       },
                       false, true, 0, "M20x1,5 наружная", "M20x1,5 наружная", 1},
            WellBranch{"flange then the last matching sensor thread", "TW 101", "ТСП-101", "",
                       [](TemperatureInputData& in) {
                           in.ConnectionKind = 0;
                           in.DN = 20;
                           // With no thread asked for, the sensor's empty choice is replaced: the
                           // row expects ChosenThread "M27x2 наружная" while the well's own thread
                           // stays empty.
                           in.Thread = U("");
                       },
                       false, true, 0, "", "M27x2 наружная", 1},
            WellBranch{"flange below the required PN", "TW 101", "ТСП-101", "M20x1,5 наружная",
                       [](TemperatureInputData& in) {
                           in.ConnectionKind = 0;
                           in.PN = 40;
                           in.Overpressure = 6300; // PN 63
                       },
                       false, false, 0, "M20x1,5 наружная", "M20x1,5 наружная", 0},
            WellBranch{"flange without thread rows", "TW 111", "ТСП-101", "M20x1,5 наружная",
                       [](TemperatureInputData& in) { in.ConnectionKind = 0; }, false, false, 0,
                       "M20x1,5 наружная", "M20x1,5 наружная", 1},
            WellBranch{"thread with the kind word", "TW 102", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Thread = U("M27x2 наружная"); }, false,
                       true, 1, "M27x2 наружная", ""},
            WellBranch{"thread with the other kind word", "TW 102", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Thread = U("M27x2 внутренняя"); }, false,
                       false, 1, "M27x2 внутренняя", ""},
            WellBranch{"thread without the word, blank kept", "TW 102", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Thread = U("M20x1,5 "); }, false, true, 1,
                       "M20x1,5 наружная", ""},
            WellBranch{"thread without the word, bare base", "TW 102", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Thread = U("M20x1,5"); }, false, false, 1,
                       "M20x1,5", ""},
            WellBranch{"thread row without a word", "TW 108", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Thread = U("M24x1,5"); }, false, true, 1,
                       "M24x1,5", ""},
            WellBranch{"thread below the required PN", "TW 110", "ТСП-101", "", asIs, false, false,
                       1, "M20x1,5 наружная", "", -1, 0},
            WellBranch{"welded then the sensor's chosen thread", "TW 103", "ТХА-301",
                       "M20x1,5 наружная", [](TemperatureInputData& in) { in.ConnectionKind = 4; },
                       false, true, 4, "M20x1,5 наружная", "M20x1,5 наружная", -1, 1},
            WellBranch{"welded with PN 0", "TW 111", "ТСП-101", "M20x1,5 наружная",
                       [](TemperatureInputData& in) { in.ConnectionKind = 4; }, false, false, 4,
                       "M20x1,5 наружная", "M20x1,5 наружная", -1, 0},
            WellBranch{"plug-in fails", "TW 102", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.ConnectionKind = 2; }, false, false, 2,
                       "M20x1,5 наружная", ""},
            WellBranch{"flexible retry ends threaded", "TW 102", "ТСП-101", "",
                       [](TemperatureInputData& in) {
                           // Kind 3 with a G1 thread fails as asked. Under flexible search the row
                           // expects the well to end threaded (kind 1) on the base "M20x1,5
                           // наружная".
                           in.ConnectionKind = 3;
                           in.Thread = U("G1 наружная");
                       },
                       true, true, 1, "M20x1,5 наружная", ""},
            WellBranch{"flexible retry ends welded", "TW 103", "ТХА-301", "M20x1,5 наружная",
                       [](TemperatureInputData& in) { in.ConnectionKind = 5; }, true, true, 4,
                       "M20x1,5 наружная", "M20x1,5 наружная"},
            WellBranch{"flexible retry fails as welded", "TW 101", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.ConnectionKind = 2; }, true, false, 4,
                       "M20x1,5 наружная", ""},
            WellBranch{"flexible adopts the first thread", "TW 105", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Thread = U("G1/2 наружная"); }, true, true,
                       1, "M20x1,5 наружная", ""},
            WellBranch{"aggressiveness not resisted", "TW 106", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.Aggressiveness = U("слабоагрессивная"); },
                       false, false, 1, "M20x1,5 наружная", ""},
            WellBranch{"no row of the mounting length", "TW 105", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.MountLength = 120; }, false, false, 1,
                       "M20x1,5 наружная", ""},
            WellBranch{"process temperatures truncated", "TW 105", "ТСП-101", "",
                       [](TemperatureInputData& in) {
                           // Fractional limits: the row expects TW 105 to accept -40.7 and 400.9.
                           // By the branch name, their fractional parts are truncated before the
                           // range check.
                           in.MinTemperature = -40.7f;
                           in.MaxTemperature = 400.9f;
                       },
                       false, true, 1, "M20x1,5 наружная", ""},
            WellBranch{"process temperature below the well's", "TW 106", "ТСП-101", "",
                       [](TemperatureInputData& in) { in.MinTemperature = -41; }, false, false, 1,
                       "M20x1,5 наружная", ""}),
        EachSeparator()),
    [](const auto& p) {
        // gtest accepts only letters, digits and underscores in parameter names. TestName turns
        // the branch text into one, and the separator suffix keeps the names of a branch's runs
        // distinct.
        return TestName(std::get<0>(p.param).branch) + SeparatorSuffix(std::get<1>(p.param));
    });

// ---- Transducer ---------------------------------------------------------------------------

// The point: an analog 4-20 mA head transducer for a 100П (385) sensor at 0…120 °C, 24 V,
// no protection, no display, ambient −30…50 °C.
void TransducerPoint(TemperatureInputData& in) {
    // The base point every transducer row starts from. It already carries a discrete signal, so
    // the discrete rows only need to switch ControlType through Discrete.
    in.ControlType = U("аналоговый");
    in.AnalogSignal = U("4-20 мА");
    in.DiscreteSignal = U("Релейный СК");
    in.SensorType = U("интегральный");
    in.Nsc = U("100П (385)");
    in.PowerSupply = U("=24В");
    // The point's unprotected value. The Ex rows replace it with "Exd" or "Exi", and "protected
    // only" expects TT 205 to reject it.
    in.ExProtection = U("б/в");
    in.GasGroup = U("IIB");
    in.TemperatureClass = U("T4");
    in.LocalIndication = U("нет");
    // Process range 0…120 °C. Rows change it only indirectly, through the NSC or the accuracy
    // walk.
    in.MinTemperature = 0;
    in.MaxTemperature = 120;
    // The ambient range −30…50 °C. The ambient rows widen it to −60…90 or 75 to reach the panel
    // and the Ex di limits.
    in.MinAmbientTemperature = -30;
    in.MaxAmbientTemperature = 50;
}

// Switches the point to discrete control with the setpoint count and both contacts.
// Single-setpoint rows pass "" as the second.
void Discrete(TemperatureInputData& in, int setpoints, const char* first, const char* second) {
    in.ControlType = U("дискретный");
    in.SetpointCount = setpoints;
    in.Contact1 = U(first);
    in.Contact2 = U(second);
}

// One transducer branch: the model, how the point is altered, the single check to call, and
// optionally a text field to read back.
struct TransducerBranch {
    const char* branch;
    const char* model;
    void (*require)(TemperatureInputData&);
    // Lets a row call one Check* method, or a conjunction such as CheckExProtection followed by
    // CheckAmbientTemperature.
    bool (*check)(CTemperatureTransducer&);
    bool flexible;
    bool passes;
    // A pointer to a member of TemperatureInputData. When set, the field in the transducer's Input
    // must equal value after the check. nullptr skips that comparison.
    QString TemperatureInputData::*field = nullptr; // a text the branch writes or keeps
    const char* value = "";
};

void PrintTo(const TransducerBranch& c, std::ostream* os) {
    *os << c.branch << " (" << c.model << ")";
}

class SampleTransducerBranch : public CasesUnderEachSeparator<TransducerBranch> {};

// Unlike the well test, there is no owning sensor: the transducer is built directly on the shared
// base with the row's search settings.
TEST_P(SampleTransducerBranch, IsTakenByTheSampleModel) {
    const TransducerBranch& c = Row();
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CTemperatureBase base{CatalogueSettingsSource()};
    const FlexibleSearch settings(c.flexible);
    CTemperatureTransducer transducer(base, settings);
    transducer.LoadTechData(U(c.model));
    ASSERT_EQ(transducer.GetModelName(), U(c.model));
    TemperatureInputData in;
    TransducerPoint(in);
    c.require(in);
    transducer.SetInputData(in);

    // Only the row's own check runs, so each branch is isolated from the others. The one row that
    // calls Check itself is the last, "whole check".
    EXPECT_EQ(c.check(transducer), c.passes);
    if (c.field) {
        // The field is read after the check, so a value the check adopted shows here: "RS-485
        // adopted as 4-20 mA" expects "4-20 мА", while the non-flexible row keeps "RS-485".
        EXPECT_EQ((*transducer.Input).*c.field, U(c.value));
    }
}

using T = CTemperatureTransducer;
using In = TemperatureInputData;

INSTANTIATE_TEST_SUITE_P(
    Sample, SampleTransducerBranch,
    ::testing::Combine(
        ::testing::Values(
            TransducerBranch{"analog control", "TT 201", [](In&) {},
                             [](T& tt) { return tt.CheckControlType(); }, false, true},
            TransducerBranch{"discrete control", "TT 208",
                             [](In& in) { Discrete(in, 1, "нр", ""); },
                             [](T& tt) { return tt.CheckControlType(); }, false, true},
            TransducerBranch{"local control", "TT 210",
                             [](In& in) { in.ControlType = U("местный"); },
                             [](T& tt) { return tt.CheckControlType(); }, false, false},
            TransducerBranch{"4-20 mA offered", "TT 201", [](In&) {},
                             [](T& tt) { return tt.CheckOutputSignal(); }, false, true,
                             &In::AnalogSignal, "4-20 мА"},
            TransducerBranch{"HART offered", "TT 202",
                             [](In& in) { in.AnalogSignal = U("4-20 мА + HART"); },
                             [](T& tt) { return tt.CheckOutputSignal(); }, false, true},
            TransducerBranch{"RS-485 offered", "TT 206",
                             [](In& in) { in.AnalogSignal = U("RS-485"); },
                             [](T& tt) { return tt.CheckOutputSignal(); }, false, true,
                             &In::AnalogSignal, "RS-485"},
            TransducerBranch{"RS-485 not offered", "TT 201",
                             [](In& in) { in.AnalogSignal = U("RS-485"); },
                             [](T& tt) { return tt.CheckOutputSignal(); }, false, false,
                             &In::AnalogSignal, "RS-485"},
            TransducerBranch{"RS-485 adopted as 4-20 mA", "TT 201",
                             [](In& in) { in.AnalogSignal = U("RS-485"); },
                             [](T& tt) { return tt.CheckOutputSignal(); }, true, true,
                             &In::AnalogSignal, "4-20 мА"},
            TransducerBranch{"inductive relay offered", "TT 209",
                             [](In& in) {
                                 // The same inductive-relay request as the next row, but on TW 209
                                 // it is offered as asked. On TT 208 only flexible search passes,
                                 // by adopting "Релейный СК".
                                 Discrete(in, 1, "нр", "");
                                 in.DiscreteSignal = U("Релейный индуктивный");
                             },
                             [](T& tt) { return tt.CheckOutputSignal(); }, false, true},
            TransducerBranch{"dry contact adopted", "TT 208",
                             [](In& in) {
                                 Discrete(in, 1, "нр", "");
                                 in.DiscreteSignal = U("Релейный индуктивный");
                             },
                             [](T& tt) { return tt.CheckOutputSignal(); }, true, true,
                             &In::DiscreteSignal, "Релейный СК"},
            TransducerBranch{"one setpoint normally closed", "TT 208",
                             [](In& in) { Discrete(in, 1, "нз", ""); },
                             [](T& tt) { return tt.CheckDiscreteSettings(); }, false, true},
            TransducerBranch{"two setpoints, both contacts offered", "TT 210",
                             [](In& in) { Discrete(in, 2, "нр", "нз"); },
                             [](T& tt) { return tt.CheckDiscreteSettings(); }, false, true},
            TransducerBranch{"two setpoints, first contact not offered", "TT 209",
                             [](In& in) { Discrete(in, 2, "нз", "нр"); },
                             [](T& tt) { return tt.CheckDiscreteSettings(); }, false, false},
            TransducerBranch{"field mounting", "TT 203",
                             [](In& in) { in.SensorType = U("удаленный полевой"); },
                             [](T& tt) { return tt.CheckMountType(); }, false, true},
            TransducerBranch{"panel mounting", "TT 206",
                             [](In& in) { in.SensorType = U("удаленный щитовой"); },
                             [](T& tt) { return tt.CheckMountType(); }, false, true},
            TransducerBranch{"mounting not offered", "TT 201",
                             [](In& in) { in.SensorType = U("удаленный полевой"); },
                             [](T& tt) { return tt.CheckMountType(); }, false, false},
            TransducerBranch{"NSC 3910 by the 3916 flag", "TT 201",
                             [](In& in) { in.Nsc = U("100П (3910)"); },
                             [](T& tt) { return tt.CheckNsc(); }, false, true},
            TransducerBranch{"NSC not accepted", "TT 201", [](In& in) { in.Nsc = U("ХА"); },
                             [](T& tt) { return tt.CheckNsc(); }, false, false},
            TransducerBranch{"24 V written without the blank", "TT 201", [](In&) {},
                             [](T& tt) { return tt.CheckPowerSupply(); }, false, true},
            TransducerBranch{"24 V written with the blank", "TT 201",
                             [](In& in) { in.PowerSupply = U("=24 В"); },
                             [](T& tt) { return tt.CheckPowerSupply(); }, false, true},
            TransducerBranch{"mains written without the blank", "TT 206",
                             [](In& in) { in.PowerSupply = U("~220В"); },
                             [](T& tt) { return tt.CheckPowerSupply(); }, false, true},
            TransducerBranch{"mains written with the blank", "TT 208",
                             [](In& in) { in.PowerSupply = U("~220 В"); },
                             [](T& tt) { return tt.CheckPowerSupply(); }, false, true},
            TransducerBranch{"supply not offered", "TT 208", [](In&) {},
                             [](T& tt) { return tt.CheckPowerSupply(); }, false, false,
                             &In::PowerSupply, "=24В"},
            TransducerBranch{"mains adopted", "TT 208", [](In&) {},
                             [](T& tt) { return tt.CheckPowerSupply(); }, true, true,
                             &In::PowerSupply, "~220В"},
            TransducerBranch{"mains adopted before 24 V", "TT 206",
                             [](In& in) { in.PowerSupply = U("без доп. ИП"); },
                             [](T& tt) { return tt.CheckPowerSupply(); }, true, true,
                             &In::PowerSupply, "~220В"},
            TransducerBranch{"no supply adopted first", "TT 211",
                             [](In& in) { in.PowerSupply = U("~220В"); },
                             [](T& tt) { return tt.CheckPowerSupply(); }, true, true,
                             &In::PowerSupply, "без доп. ИП"},
            TransducerBranch{"unprotected", "TT 201", [](In&) {},
                             [](T& tt) { return tt.CheckExProtection(); }, false, true},
            TransducerBranch{"protected only", "TT 205", [](In&) {},
                             [](T& tt) { return tt.CheckExProtection(); }, false, false},
            TransducerBranch{
                "Exd integral without rows", "TT 211", [](In& in) { in.ExProtection = U("Exd"); },
                [](T& tt) { return tt.CheckExProtection(); }, false, true, &In::ExProtection,
                "Exd"},
            TransducerBranch{"Exd field adopts its row", "TT 203",
                             [](In& in) {
                                 // Exd with field mounting on TT 203: the check passes and takes
                                 // T6 from the matching row in place of the point's T4.
                                 in.ExProtection = U("Exd");
                                 in.SensorType = U("удаленный полевой");
                             },
                             [](T& tt) { return tt.CheckExProtection(); }, false, true,
                             &In::TemperatureClass, "T6"},
            TransducerBranch{
                "Exi adopts its row", "TT 201", [](In& in) { in.ExProtection = U("Exi"); },
                [](T& tt) { return tt.CheckExProtection(); }, false, true, &In::GasGroup, "IIC"},
            TransducerBranch{"Ex di adopted for Exi", "TT 205",
                             [](In& in) {
                                 // Exi with field mounting on TT 205: the row expects the
                                 // protection text to become "Ex di".
                                 in.ExProtection = U("Exi");
                                 in.SensorType = U("удаленный полевой");
                             },
                             [](T& tt) { return tt.CheckExProtection(); }, false, true,
                             &In::ExProtection, "Ex di"},
            TransducerBranch{
                "Ex di row limits the ambient", "TT 205",
                [](In& in) {
                    // The same Ex di adoption, but with ambient up to 75. The conjunction fails at
                    // CheckAmbientTemperature, so the Ex di row's ambient limit lies below 75.
                    in.ExProtection = U("Exi");
                    in.SensorType = U("удаленный полевой");
                    in.MaxAmbientTemperature = 75;
                },
                [](T& tt) { return tt.CheckExProtection() && tt.CheckAmbientTemperature(); },
                false, false},
            TransducerBranch{"Exi without rows", "TT 206",
                             [](In& in) { in.ExProtection = U("Exi"); },
                             [](T& tt) { return tt.CheckExProtection(); }, false, false},
            TransducerBranch{"display asked, none", "TT 201",
                             [](In& in) { in.LocalIndication = U("да"); },
                             [](T& tt) { return tt.CheckIndication(); }, false, false},
            TransducerBranch{"display asked and offered", "TT 203",
                             [](In& in) { in.LocalIndication = U("да"); },
                             [](T& tt) { return tt.CheckIndication(); }, false, true},
            TransducerBranch{"base accuracy 0 fits the coarsest class", "TT 210",
                             [](In& in) { in.Nsc = U("50П (385)"); },
                             [](T& tt) {
                                 // Passing 0 asks for the first class. The row requires that class
                                 // to be 0, found with the NSC "50П (385)".
                                 return tt.NextAccuracyRange(0) && tt.Input->Accuracy == 0;
                             },
                             false, true},
            TransducerBranch{"panel ambient not judged", "TT 206",
                             [](In& in) {
                                 // Ambient −60…90 is far outside the point's −30…50, yet the row
                                 // expects TT 206 to pass with panel mounting.
                                 in.SensorType = U("удаленный щитовой");
                                 in.MinAmbientTemperature = -60;
                                 in.MaxAmbientTemperature = 90;
                             },
                             [](T& tt) { return tt.CheckAmbientTemperature(); }, false, true},
            TransducerBranch{"integral display limits the ambient", "TT 211",
                             [](In& in) { in.LocalIndication = U("да"); },
                             [](T& tt) { return tt.CheckAmbientTemperature(); }, false, false},
            TransducerBranch{"integral without display", "TT 211", [](In&) {},
                             [](T& tt) { return tt.CheckAmbientTemperature(); }, false, true},
            TransducerBranch{"whole check", "TT 211", [](In&) {}, [](T& tt) { return tt.Check(); },
                             false, true}),
        EachSeparator()),
    [](const auto& p) {
        // Same naming scheme as the well suite: the branch text made into an identifier, plus the
        // separator suffix.
        return TestName(std::get<0>(p.param).branch) + SeparatorSuffix(std::get<1>(p.param));
    });

// The class walk over the sample rows: coarse to fine within the required NSC, the scale of
// an ambiguous row, and a finer class that only another NSC offers.
class SampleTransducerClasses : public UnderEachSeparator {};

// Builds several transducers on one shared base and walks their accuracy classes with factory
// settings rather than FlexibleSearch.
TEST_P(SampleTransducerClasses, WalkFromCoarseToFine) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CTemperatureBase base{CatalogueSettingsSource()};
    // Each call returns a freshly loaded transducer, owned through unique_ptr, already fed the
    // base transducer point.
    auto load = [&](const char* model) {
        auto t =
            std::make_unique<CTemperatureTransducer>(base, temperature_test::FactorySettings());
        t->LoadTechData(U(model));
        TemperatureInputData in;
        TransducerPoint(in);
        t->SetInputData(in);
        return t;
    };

    auto walk = load("TT 211");
    for (const float sought : {0.5f, 0.25f, 0.1f}) {
        // The first call passes 0 and each later call passes 1. TT 211 is expected to yield 0.5,
        // then 0.25, then 0.1.
        ASSERT_TRUE(walk->NextAccuracyRange(sought == 0.5f ? 0 : 1)) << sought;
        EXPECT_FLOAT_EQ(walk->Input->Accuracy, sought);
    }
    // After 0.1 the walk has no finer class left, so the next step with 1 is expected to fail.
    EXPECT_FALSE(walk->NextAccuracyRange(1));

    auto ambiguous = load("TT 206"); // ХА's 0.5 is sought first, then 100П's 0.25
    // On TT 206 the first class sought is not accepted, yet stepping on with 1 succeeds and leaves
    // the scale at 0…300.
    EXPECT_FALSE(ambiguous->NextAccuracyRange(0));
    ASSERT_TRUE(ambiguous->NextAccuracyRange(1));
    EXPECT_EQ(ambiguous->ScaleMin, 0);
    EXPECT_EQ(ambiguous->ScaleMax, 300);

    auto otherNsc = load("TT 205"); // 0.25 only in ХА
    // TT 205 gives 0.5 for the required NSC. Its 0.25 belongs to another NSC, so the step with 1
    // fails instead of adopting it.
    ASSERT_TRUE(otherNsc->NextAccuracyRange(0));
    EXPECT_FLOAT_EQ(otherNsc->Input->Accuracy, 0.5f);
    EXPECT_FALSE(otherNsc->NextAccuracyRange(1));
}

// Only separators are parameters here, so each run is named "Run" plus the separator's suffix.
INSTANTIATE_TEST_SUITE_P(Sample, SampleTransducerClasses, EachSeparator(),
                         [](const auto& p) { return "Run" + SeparatorSuffix(p.param); });

} // namespace
