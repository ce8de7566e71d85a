/*
 * Drives CFlowBase's meter and transducer loads against SQLite databases that CatalogueFixture
 * builds fresh for each test from the flow schema file plus the test's own SQL rows. Each test
 * makes the fixture first, then a CFlowBase from CatalogueSettingsSource(), and loads a named
 * model into a caller-owned record and set of row lists. The checks cover field-by-field mapping,
 * rows being appended on every load, how cells are converted, which flags open the guarded tables,
 * and names the catalogue lacks. They also cover which errors end a load with an EDatabaseError
 * naming the table and which are ignored, the order in which the child tables are read, and a full
 * sample catalogue. The main model name is itself SQL text, with both quote kinds, next to a decoy
 * that differs only in letter case, so a load has to match the name exactly as a value.
 */
#include "CatalogueFixture.h"
#include "catalogue/FlowBase.h"
#include "platform/core/Exceptions.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <ostream>

// Flow-meter and flow-transducer loads over the catalogue's own flow schema with small fixture
// rows.

namespace {

using platform::EDatabaseError;

// A model name that is also SQL text, and a decoy differing only in letter case.
const QString kName = QStringLiteral("M'1\" OR 1=1 --");
// The same name written as an SQL string literal: the single quote inside is doubled, and the
// double quote needs no escaping inside single quotes.
const char* const kNameSql = "'M''1\" OR 1=1 --'";
// The decoy literal differs from kNameSql only in its first letter's case, so an exact comparison
// of the name never picks up its rows.
const char* const kDecoySql = "'m''1\" OR 1=1 --'";

// The catalogue's flow schema and the test's rows, in one transaction to build quickly.
void BuildFlow(CatalogueFixture& fixture, const QString& rows) {
    // The rows come after the schema in the same script, so their INSERT, UPDATE, DROP and ALTER
    // statements act on the tables the schema has just created.
    fixture.Build(QStringLiteral("BEGIN;") +
                  testing_support::ReadTextFile(QStringLiteral(DRAVONEL_FLOW_SCHEMA)) + rows +
                  QStringLiteral("COMMIT;"));
}

// `sql` with every %N replaced by the quoted model name.
QString WithName(const char* sql) {
    // Every %N in the text becomes the quoted literal, so one row script serves the awkward name
    // throughout; kFullMeterRows and kTransducerRows are both filled this way.
    return QString::fromUtf8(sql).replace(QStringLiteral("%N"), QString::fromUtf8(kNameSql));
}

// All 29 meter child tables, each of which FullMeterRows seeds with decoy rows; the list only
// drives that seeding and says nothing about the order in which a load reads the tables.
const char* const kMeterChildTables[] = {
    "FlowModels__Aggressivities",
    "FlowModels__DiscreteSettings",
    "FlowModels__DNList",
    "FlowModels__Electroconductivities",
    "FlowModels__Flanges",
    "FlowModels__FlowRanges",
    "FlowModels__FlowSpeeds",
    "FlowModels__FlowTransducers",
    "FlowModels__ImplosionProtection",
    "FlowModels__Indicators",
    "FlowModels__KinematicViscosities",
    "FlowModels__KMinSpeedCompute",
    "FlowModels__OutputSignals",
    "FlowModels__PowerSources",
    "FlowModels__ProcessTAmbTRelations",
    "FlowModels__ProcessTPRelations",
    "FlowModels__RotametersCapacities",
    "FlowModels__SignalCables",
    "FlowModels__Threads",
    "FlowModels__Types",
    "FlowModels__SrvCalcCavitation",
    "FlowModels__SrvCalcCoriolisPressureLoss",
    "FlowModels__SrvCalcMinSpeed",
    "FlowModels__SrvCalcPressureLoss",
    "FlowModels__SrvCalcVAPressureLoss",
    "FlowModels__SrvCalcRangeLimits",
    "FlowModels__SrvCalcSpeedDensity",
    "FlowModels__SrvCalcSpeedViscosity",
    "FlowModels__SrvReynolds",
};

// Copies every row of a child table under the decoy's name, ahead of the model's own rows.
QString DecoyRows(const char* table) {
    // Doubles the table and then renames the lower half by rowid. With one model row at rowid 1,
    // the copy lands at rowid 2, COUNT(*) / 2 is 1, and rowid 1 takes the decoy's name. With the
    // two Aggressivities rows, rowids 1 and 2 become the decoy's and the copies at 3 and 4 keep
    // the model's name. The decoy rows therefore sit first, and the model's own values appear only
    // in the copies.
    return QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%1\";"
                          "UPDATE \"%1\" SET \"FlowModel\" = %2 WHERE rowid <= "
                          "(SELECT COUNT(*) / 2 FROM \"%1\");")
        .arg(QLatin1String(table), QString::fromUtf8(kDecoySql));
}

// One row in each of the 29 child tables (two in FlowModels__Aggressivities), each value
// distinct, with a model row whose flags open the three guarded tables.
const char* const kFullMeterRows = R"sql(
INSERT INTO "FlowModels" ("FlowModel","FlowSeries","FlowOCKey","Producer","Method","Volume",
 "Mass","Analog","Discrete","Local","Liquid","Gas","Vapour","Ordinary","Viscous","Sticking",
 "Crystallizable","Abrasive","SolidInclusions","Sanitary","MinProcessPressure",
 "MaxProcessPressure","IsNomPr","BaseAccuracyLiquid","BaseAccuracyGas","BaseAccuracyVapour",
 "Thread","Flange","Flangeless","CutIn","Overlay","Welded","SensorOnly","Comment","MinDensity",
 "MaxDensity","IsScale") VALUES
 (%N,'S-1','OC-1','Прод','вихревой',1,0,1,1,0,1,1,0,1,0,1,0,1,0,1,-50.5,4000,1,1.0,1.5,2.5,
  1,1,0,1,0,1,0,'Комментарий',300.25,3000,1);
INSERT INTO "FlowModels__Aggressivities" VALUES (%N,'25',1,0,1), (%N,'50',0,1,0);
INSERT INTO "FlowModels__DiscreteSettings" VALUES (%N,2,1,0,0,1);
INSERT INTO "FlowModels__DNList" VALUES (%N,'80',79.5);
INSERT INTO "FlowModels__Electroconductivities" VALUES (%N,5);
INSERT INTO "FlowModels__Flanges" VALUES (%N,'100','B1','выступ',2.5,125,1);
INSERT INTO "FlowModels__FlowRanges" VALUES (%N,'25','жидкость','м3/ч',0.5,10.25,5);
INSERT INTO "FlowModels__FlowSpeeds" VALUES (%N,'газ','50',0.375,12.5);
INSERT INTO "FlowModels__FlowTransducers" VALUES (%N,'ПР-1');
INSERT INTO "FlowModels__ImplosionProtection" VALUES (%N,'Exi','4-20 мА','IIC','T6',-50,150,-40,70);
INSERT INTO "FlowModels__Indicators" VALUES (%N,1,-30,60);
INSERT INTO "FlowModels__KinematicViscosities" VALUES (%N,'40',30.5);
INSERT INTO "FlowModels__KMinSpeedCompute" VALUES (%N,0.75);
INSERT INTO "FlowModels__OutputSignals" VALUES (%N,'Релейный СК');
INSERT INTO "FlowModels__PowerSources" VALUES (%N,'24 В');
INSERT INTO "FlowModels__ProcessTAmbTRelations" VALUES (%N,-40,200,1.5,2.5,3.5,-1.5,-2.5,-3.5,1);
INSERT INTO "FlowModels__ProcessTPRelations" VALUES (%N,-20,120,100.5,-0.5,20);
INSERT INTO "FlowModels__RotametersCapacities" VALUES (%N,'15',1,100,2,200,3.5,40,7800);
INSERT INTO "FlowModels__SignalCables" VALUES (%N,10000);
INSERT INTO "FlowModels__Threads" VALUES (%N,'20','М20х1,5');
INSERT INTO "FlowModels__Types" VALUES (%N,'интегрированный');
INSERT INTO "FlowModels__SrvCalcCavitation" VALUES (%N,1.25,2.75);
INSERT INTO "FlowModels__SrvCalcCoriolisPressureLoss" VALUES (%N,'25','жидкость',1,'сСт','2',1,2,3,4,5);
INSERT INTO "FlowModels__SrvCalcMinSpeed" VALUES (%N,0.25);
INSERT INTO "FlowModels__SrvCalcPressureLoss" VALUES (%N,'все типы',1.25);
INSERT INTO "FlowModels__SrvCalcVAPressureLoss" VALUES (%N,32,0.5);
INSERT INTO "FlowModels__SrvCalcRangeLimits" VALUES (%N,'min',0.125,'линейная прямопропорциональная','квадратичная обратнопропорциональная');
INSERT INTO "FlowModels__SrvCalcSpeedDensity" VALUES (%N,50,'газ','max',2.5,1.5,'min');
INSERT INTO "FlowModels__SrvCalcSpeedViscosity" VALUES (%N,65,0.125,0.25,0.375);
INSERT INTO "FlowModels__SrvReynolds" VALUES (%N,100,4000);
)sql";

// The model's rows followed by the decoy doubling of every child table; FlowModels itself is not
// copied, so the decoy has child rows but no record of its own.
QString FullMeterRows() {
    QString sql = WithName(kFullMeterRows);
    for (const char* table : kMeterChildTables)
        sql += DecoyRows(table);
    return sql;
}

// With a decoy row ahead of each model row in every table, any match that ignored case would
// double each list below.
TEST(FlowMeterLoad, FillsTheRecordAndAll29ListsFieldByField) {
    CatalogueFixture fixture;
    BuildFlow(fixture, FullMeterRows());
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // The load reports success when the model exists.
    EXPECT_TRUE(base.LoadMeterModel(kName, data, rows));

    // Designated initialisers follow declaration order, so they check it too.
    EXPECT_EQ(data, (FlowTechData{.FlowModel = kName,
                                  .FlowSeries = "S-1",
                                  .FlowOCKey = "OC-1",
                                  .Producer = "Прод",
                                  .Method = "вихревой",
                                  .Volume = true,
                                  .Mass = false,
                                  .Analog = true,
                                  .Discrete = true,
                                  .Local = false,
                                  .Liquid = true,
                                  .Gas = true,
                                  .Vapour = false,
                                  .Ordinary = true,
                                  .Viscous = false,
                                  .Sticking = true,
                                  .Crystallizable = false,
                                  .Abrasive = true,
                                  .SolidInclusions = false,
                                  .Sanitary = true,
                                  .MinProcessPressure = -50.5F,
                                  .MaxProcessPressure = 4000,
                                  .IsNomPr = true,
                                  .BaseAccuracyGas = 1.5F,
                                  .BaseAccuracyLiquid = 1.0F,
                                  .BaseAccuracyVapour = 2.5F,
                                  .Thread = true,
                                  .Flange = true,
                                  .Flangeless = false,
                                  .CutIn = true,
                                  .Overlay = false,
                                  .Welded = true,
                                  .SensorOnly = false,
                                  .Comment = "Комментарий",
                                  .MinDensity = 300.25F,
                                  .MaxDensity = 3000,
                                  .IsScale = true}));

    using std::vector;
    // Every loaded row's first member is expected empty, so the load does not copy the model-name
    // column into the rows. The text cells '25' and '50' arrive as integers, and the two rows keep
    // the table's order.
    EXPECT_EQ(rows.Aggressivities,
              (vector<FlowModels_Aggressivities>{{"", 25, true, false, true},
                                                 {"", 50, false, true, false}}));
    EXPECT_EQ(rows.DiscreteSettings,
              (vector<FlowModels_DiscreteSettings>{{"", 2, true, false, false, true}}));
    EXPECT_EQ(rows.DNList, (vector<FlowModels_DNList>{{"", 80, 79.5F}}));
    EXPECT_EQ(rows.Electroconductivities, (vector<FlowModels_Electroconductivities>{{"", 5.0F}}));
    // The real PN cell 2.5 arrives as 2; the FlangePnTruncatedTowardZero case covers negative
    // values.
    EXPECT_EQ(rows.Flanges,
              (vector<FlowModels_Flanges>{{"", 100, "B1", "выступ", 2, 125, true}}));
    EXPECT_EQ(rows.FlowRanges, (vector<FlowModels_FlowRanges>{
                                   {"", 25, "жидкость", "м3/ч", 0.5F, 10.25F, 5.0F}}));
    EXPECT_EQ(rows.FlowSpeeds, (vector<FlowModels_FlowSpeeds>{{"", "газ", 50, 0.375F, 12.5F}}));
    EXPECT_EQ(rows.FlowTransducers, (vector<FlowModels_FlowTransducers>{{"", "ПР-1"}}));
    // The meter rows are inserted by position, so this member order matches the table's column
    // order; the transducer test below shows a different order.
    EXPECT_EQ(rows.ImplosionProtection,
              (vector<FlowModels_ImplosionProtection>{
                  {"", "Exi", "4-20 мА", "IIC", "T6", -50, 150, -40, 70}}));
    EXPECT_EQ(rows.Indicators, (vector<FlowModels_Indicators>{{"", true, -30, 60}}));
    // The text MeterDN '40' is converted to the integer 40.
    EXPECT_EQ(rows.KinematicViscosities,
              (vector<FlowModels_KinematicViscosities>{{"", 40, 30.5F}}));
    EXPECT_EQ(rows.KMinSpeedCompute, (vector<FlowModels_KMinSpeedCompute>{{"", 0.75F}}));
    EXPECT_EQ(rows.OutputSignals, (vector<FlowModels_OutputSignals>{{"", "Релейный СК"}}));
    EXPECT_EQ(rows.PowerSources, (vector<FlowModels_PowerSources>{{"", "24 В"}}));
    EXPECT_EQ(rows.ProcessTAmbTRelations,
              (vector<FlowModels_ProcessTAmbTRelations>{
                  {"", -40, 200, 1.5F, 2.5F, 3.5F, -1.5F, -2.5F, -3.5F, true}}));
    EXPECT_EQ(rows.ProcessTPRelations,
              (vector<FlowModels_ProcessTPRelations>{{"", -20, 120, 100.5F, -0.5F, 20.0F}}));
    // The table row supplies nine values, yet twelve members are expected: the trailing 1.0F, 0
    // and 0 correspond to no column that was inserted.
    EXPECT_EQ(rows.RotametersCapacities,
              (vector<FlowModels_RotametersCapacities>{
                  {"", 15, 1, 100, 2, 200, 3.5F, 40, 7800, 1.0F, 0, 0}}));
    EXPECT_EQ(rows.SignalCables, (vector<FlowModels_SignalCables>{{"", 10000}}));
    EXPECT_EQ(rows.Threads, (vector<FlowModels_Threads>{{"", 20, "М20х1,5"}}));
    EXPECT_EQ(rows.Types, (vector<FlowModels_Types>{{"", "интегрированный"}}));
    EXPECT_EQ(rows.SrvCalcCavitation, (vector<FlowModels_SrvCalcCavitation>{{"", 1.25F, 2.75F}}));
    // The SrvCalcCsPressureLoss list holds the rows of FlowModels__SrvCalcCoriolisPressureLoss.
    // The text cell '2' stays the string "2" while the first cell '25' becomes an integer.
    EXPECT_EQ(rows.SrvCalcCsPressureLoss,
              (vector<FlowModels_SrvCalcCsPressureLoss>{
                  {"", 25, "жидкость", 1, "сСт", "2", 1, 2, 3, 4, 5}}));
    EXPECT_EQ(rows.SrvCalcMinSpeed, (vector<FlowModels_SrvCalcMinSpeed>{{"", 0.25F}}));
    EXPECT_EQ(rows.SrvCalcPressureLoss,
              (vector<FlowModels_SrvCalcPressureLoss>{{"", "все типы", 1.25F}}));
    EXPECT_EQ(rows.SrvCalcVAPressureLoss,
              (vector<FlowModels_SrvCalcVAPressureLoss>{{"", 32, 0.5F}}));
    // Long Cyrillic text cells come through unchanged, so the rows must be read and compared as
    // UTF-8.
    EXPECT_EQ(rows.SrvCalcRangeLimits,
              (vector<FlowModels_SrvCalcRangeLimits>{{"", "min", 0.125F,
                                                      "линейная прямопропорциональная",
                                                      "квадратичная обратнопропорциональная"}}));
    EXPECT_EQ(rows.SrvCalcSpeedDensity,
              (vector<FlowModels_SrvCalcSpeedDensity>{{"", 50, "газ", "max", 2.5F, 1.5F, "min"}}));
    EXPECT_EQ(rows.SrvCalcSpeedViscosity,
              (vector<FlowModels_SrvCalcSpeedViscosity>{{"", 65, 0.125F, 0.25F, 0.375F}}));
    EXPECT_EQ(rows.SrvReynolds, (vector<FlowModels_SrvReynolds>{{"", 100, 4000}}));
}

// LoadMeterModel appends to the lists it is given and never clears them. Loading into `twice` two
// times must give the same result as `once` extended by AppendRows with itself.
TEST(FlowMeterLoad, SecondLoadAppendsEveryTableAgain) {
    CatalogueFixture fixture;
    BuildFlow(fixture, FullMeterRows());
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows once;
    // The record is reused by all three loads; only the row lists are compared.
    base.LoadMeterModel(kName, data, once);
    FlowMeterRows twice;
    base.LoadMeterModel(kName, data, twice);
    base.LoadMeterModel(kName, data, twice);
    FlowMeterRows expected = once;
    catalogue::AppendRows(expected, once);
    EXPECT_EQ(twice, expected);
}

// One reading each: a model "R" that opens every table, the case's rows, and what they give.
struct ReadingCase {
    // Names the case; gtest uses this name both for printing and for the test name.
    const char* name;
    // Extra SQL run after the schema and the "R" record.
    const char* rows;
    // Receives the loaded record and rows and makes the case's own assertions.
    std::function<void(const FlowTechData&, const FlowMeterRows&)> check;
};

// Without this overload gtest would dump the case's raw bytes, because std::function cannot be
// printed.
void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowMeterReadings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(FlowMeterReadings, GiveTheFieldValue) {
    CatalogueFixture fixture;
    // Setting Discrete, Flange and Thread on "R" opens DiscreteSettings, Flanges and Threads, so
    // any of the cases can put rows there.
    BuildFlow(fixture,
                  QStringLiteral("INSERT INTO \"FlowModels\" (\"FlowModel\", \"Discrete\", "
                                 "\"Flange\", \"Thread\") VALUES ('R', 1, 1, 1);") +
                  QString::fromUtf8(GetParam().rows));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // None of these cases may throw; each one only checks how a cell is converted.
    ASSERT_NO_THROW(base.LoadMeterModel(QStringLiteral("R"), data, rows));
    GetParam().check(data, rows);
}

// Each case names the conversion it pins down; the generator lambda turns that name into the test
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowMeterReadings,
    ::testing::Values(
        ReadingCase{"FlangePnTruncatedTowardZero",
                    R"(INSERT INTO "FlowModels__Flanges" VALUES ('R','50','','',2.5,50,0),
                       ('R','50','','',-2.5,50,0), ('R','50','','',16,50,0);)",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // Three rows in, three out, in insertion order.
                        ASSERT_EQ(r.Flanges.size(), 3u);
                        // 2.5 gives 2 and -2.5 gives -2, not -3, so PN is truncated toward zero
                        // rather than floored or rounded.
                        EXPECT_EQ(r.Flanges[0].PN, 2);
                        EXPECT_EQ(r.Flanges[1].PN, -2);
                        EXPECT_EQ(r.Flanges[2].PN, 16);
                    }},
        ReadingCase{"ConductivityWholeToReal",
                    R"(INSERT INTO "FlowModels__Electroconductivities" VALUES ('R',5), ('R',5.6);)",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        ASSERT_EQ(r.Electroconductivities.size(), 2u);
                        // The whole cell 5 gives 5.0.
                        EXPECT_EQ(r.Electroconductivities[0].MinElectroconductivity, 5.0F);
                        // The cell 5.6 gives 6.0, not 5.6: the value is rounded to a whole number
                        // before it is stored in the float member.
                        EXPECT_EQ(r.Electroconductivities[1].MinElectroconductivity, 6.0F);
                    }},
        ReadingCase{"RealCellOfWholeFieldRounded",
                    R"(INSERT INTO "FlowModels__SrvReynolds" VALUES ('R',50.2,2300.6);
                       INSERT INTO "FlowModels__ProcessTPRelations" VALUES ('R',-20.4,119.7,0,0,0);)",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // Unlike PN, these whole fields round to nearest: 50.2 gives 50 and 2300.6
                        // gives 2301.
                        EXPECT_EQ(r.SrvReynolds,
                                  (std::vector<FlowModels_SrvReynolds>{{"", 50, 2301}}));
                        ASSERT_EQ(r.ProcessTPRelations.size(), 1u);
                        // Rounding applies to negative values too: -20.4 gives -20 and 119.7 gives
                        // 120.
                        EXPECT_EQ(r.ProcessTPRelations[0].Tmin, -20);
                        EXPECT_EQ(r.ProcessTPRelations[0].Tmax, 120);
                    }},
        ReadingCase{"TextToWhole",
                    R"(INSERT INTO "FlowModels__DNList" VALUES ('R','80',0), ('R','-5',0);)",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        ASSERT_EQ(r.DNList.size(), 2u);
                        // A text MeterDN is parsed as a signed integer: '80' gives 80 and '-5'
                        // gives -5.
                        EXPECT_EQ(r.DNList[0].MeterDN, 80);
                        EXPECT_EQ(r.DNList[1].MeterDN, -5);
                    }},
        ReadingCase{"EmptyCellsGiveEmptyZeroFalse",
                    R"(INSERT INTO "FlowModels__ImplosionProtection" ("FlowModel") VALUES ('R');
                       INSERT INTO "FlowModels__Indicators" ("FlowModel") VALUES ('R');
                       INSERT INTO "FlowModels__SrvCalcSpeedDensity" ("FlowModel") VALUES ('R');
                       INSERT INTO "FlowModels__Flanges" ("FlowModel","MeterDN") VALUES ('R','1');)",
                    [](const FlowTechData& d, const FlowMeterRows& r) {
                        // The record columns left unset read as empty text and false or zero; only
                        // the three flags inserted for "R" are set.
                        EXPECT_EQ(d, (FlowTechData{.FlowModel = "R",
                                                   .Discrete = true,
                                                   .Thread = true,
                                                   .Flange = true}));
                        // A row with only its model name gives a fully default-constructed entry,
                        // so NULL cells become empty strings, zeros and false rather than failing.
                        EXPECT_EQ(r.ImplosionProtection,
                                  (std::vector<FlowModels_ImplosionProtection>{{}}));
                        EXPECT_EQ(r.Indicators, (std::vector<FlowModels_Indicators>{{}}));
                        EXPECT_EQ(r.SrvCalcSpeedDensity,
                                  (std::vector<FlowModels_SrvCalcSpeedDensity>{{}}));
                        // The Flanges row sets only MeterDN '1', which arrives as 1 with every
                        // other member at its default.
                        EXPECT_EQ(r.Flanges, (std::vector<FlowModels_Flanges>{{"", 1}}));
                    }},
        ReadingCase{"WholeMeterDNOfServiceTableEmptyGivesZero",
                    R"(INSERT INTO "FlowModels__SrvReynolds" VALUES ('R',NULL,10);
                       INSERT INTO "FlowModels__SrvCalcVAPressureLoss" VALUES ('R',40.0,1);)",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // A NULL MeterDN in SrvReynolds gives 0 without an error, unlike the NULL
                        // MeterDN in Aggressivities, which ends the load in FlowMeterFailures.
                        EXPECT_EQ(r.SrvReynolds,
                                  (std::vector<FlowModels_SrvReynolds>{{"", 0, 10}}));
                        // A real cell of 40.0 in a whole MeterDN gives 40.
                        EXPECT_EQ(r.SrvCalcVAPressureLoss,
                                  (std::vector<FlowModels_SrvCalcVAPressureLoss>{{"", 40, 1}}));
                    }},
        ReadingCase{"KinematicViscosityMeterDNThatDoesNotConvertGivesZero",
                    R"(INSERT INTO "FlowModels__KinematicViscosities" VALUES ('R',NULL,1),
                       ('R','',2), ('R','DN25',3), ('R','12.5',4), ('R','32',5);)",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // NULL, '', 'DN25' and '12.5' all give 0 and only '32' gives 32: here a
                        // MeterDN that is not a whole-number text becomes 0 instead of raising the
                        // error it raises in SrvCalcCoriolisPressureLoss.
                        EXPECT_EQ(r.KinematicViscosities,
                                  (std::vector<FlowModels_KinematicViscosities>{{"", 0, 1},
                                                                                {"", 0, 2},
                                                                                {"", 0, 3},
                                                                                {"", 0, 4},
                                                                                {"", 32, 5}}));
                    }}),
    [](const auto& p) { return std::string(p.param.name); });

// The three guarded tables, each holding a row of the model; each list starts with one record
// of its own that a table not opened leaves alone.
struct GuardCase {
    // Labels the case for printing and for the test name.
    const char* name;
    // The four FlowModels flags written for model "G".
    bool discrete, flange, flangeless, thread;
    // Expected list sizes after the load: 1 means only the preset entry, so the table was not
    // read; 2 means the table's single "G" row was appended.
    std::size_t discreteRows, flangeRows, threadRows;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowMeterGuards : public ::testing::TestWithParam<GuardCase> {};

// Every guarded table holds a row for "G", so a list growing from 1 to 2 can only mean that its
// table was opened.
TEST_P(FlowMeterGuards, OpenOnlyTheTablesTheFlagsAskFor) {
    const GuardCase& c = GetParam();
    CatalogueFixture fixture;
    // The flags go into the VALUES list as 0 or 1 through %1 to %4, in the order of the column
    // list.
    BuildFlow(fixture, QStringLiteral(R"(
        INSERT INTO "FlowModels" ("FlowModel","Discrete","Flange","Flangeless","Thread")
            VALUES ('G', %1, %2, %3, %4);
        INSERT INTO "FlowModels__DiscreteSettings" VALUES ('G',1,1,0,0,0);
        INSERT INTO "FlowModels__Flanges" VALUES ('G','50','','',16,50,0);
        INSERT INTO "FlowModels__Threads" VALUES ('G','20','М20');)")
                                     .arg(int(c.discrete))
                                     .arg(int(c.flange))
                                     .arg(int(c.flangeless))
                                     .arg(int(c.thread)));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // One default entry is preset in each guarded list, so the test can show that the load appends
    // after what is already there.
    rows.DiscreteSettings.resize(1);
    rows.Flanges.resize(1);
    rows.Threads.resize(1);
    EXPECT_TRUE(base.LoadMeterModel(QStringLiteral("G"), data, rows));
    EXPECT_EQ(rows.DiscreteSettings.size(), c.discreteRows);
    EXPECT_EQ(rows.Flanges.size(), c.flangeRows);
    EXPECT_EQ(rows.Threads.size(), c.threadRows);
    // The preset entries remain default-valued at index 0, so an opened table adds after them and
    // never overwrites them.
    EXPECT_EQ(rows.DiscreteSettings[0], FlowModels_DiscreteSettings{});
    EXPECT_EQ(rows.Flanges[0], FlowModels_Flanges{});
    EXPECT_EQ(rows.Threads[0], FlowModels_Threads{});
}

// FlangelessAlone expects two Flanges entries: the Flanges table is opened when either Flange or
// Flangeless is set.
INSTANTIATE_TEST_SUITE_P(Cases, FlowMeterGuards,
                         ::testing::Values(GuardCase{"None", false, false, false, false, 1, 1, 1},
                                           GuardCase{"Discrete", true, false, false, false, 2, 1, 1},
                                           GuardCase{"Flange", false, true, false, false, 1, 2, 1},
                                           GuardCase{"FlangelessAlone", false, false, true, false,
                                                     1, 2, 1},
                                           GuardCase{"Thread", false, false, false, true, 1, 1, 2},
                                           GuardCase{"All", true, true, true, true, 2, 2, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// A table whose flag is off is never opened: its absence is no error.
TEST(FlowMeterLoad, GuardedTablesAreNotOpenedWhenTheirFlagsAreOff) {
    // The three guarded tables are dropped, so opening any of them would fail. "G" sets no flag,
    // while "F" sets only Flangeless.
    CatalogueFixture fixture;
    BuildFlow(fixture, QStringLiteral(R"(
        DROP TABLE "FlowModels__DiscreteSettings"; DROP TABLE "FlowModels__Flanges";
        DROP TABLE "FlowModels__Threads";
        INSERT INTO "FlowModels" ("FlowModel") VALUES ('G'), ('F');
        UPDATE "FlowModels" SET "Flangeless" = 1 WHERE "FlowModel" = 'F';
        INSERT INTO "FlowModels__Types" VALUES ('G','t');)"));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // "G" loads even though its guarded tables do not exist.
    EXPECT_TRUE(base.LoadMeterModel(QStringLiteral("G"), data, rows));
    // The unguarded Types table is still read for "G".
    EXPECT_EQ(rows.Types.size(), 1u);
    try {
        // Flangeless on "F" opens Flanges, which is missing; the error has to name that table.
        base.LoadMeterModel(QStringLiteral("F"), data, rows);
        ADD_FAILURE() << "a missing table that the flags open must fail";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("FlowModels__Flanges"))) << e.what();
    }
}

// The record keeps what it held; the child tables are read under the name all the same, the
// guarded ones by the flags the record already holds.
TEST(FlowMeterLoad, NameTheCatalogueLacksLeavesTheRecordAndReadsChildTables) {
    // "ghost" has child rows but no FlowModels record. Flanges is dropped, so opening it would
    // throw.
    CatalogueFixture fixture;
    BuildFlow(fixture, QStringLiteral(R"(
        DROP TABLE "FlowModels__Flanges";
        INSERT INTO "FlowModels" ("FlowModel","Discrete") VALUES ('other', 0);
        INSERT INTO "FlowModels__Aggressivities" VALUES ('ghost','25',1,0,0);
        INSERT INTO "FlowModels__DiscreteSettings" VALUES ('ghost',1,1,0,0,0);
        INSERT INTO "FlowModels__SrvReynolds" VALUES ('ghost',25,2000);)"));
    CFlowBase base{CatalogueSettingsSource()};
    // The preset record carries Discrete, which decides whether DiscreteSettings is read for a
    // name that has no record of its own.
    FlowTechData data{.FlowModel = "kept", .Discrete = true, .MaxDensity = 7};
    const FlowTechData before = data;
    FlowMeterRows rows;
    // A name with no record still counts as a successful load.
    EXPECT_TRUE(base.LoadMeterModel(QStringLiteral("ghost"), data, rows));
    // The record is left exactly as it was passed in.
    EXPECT_EQ(data, before);
    EXPECT_EQ(rows.Aggressivities.size(), 1u);
    // DiscreteSettings is read because the preset record has Discrete set. Flange is unset, so the
    // dropped Flanges table is never opened.
    EXPECT_EQ(rows.DiscreteSettings.size(), 1u);
    // Unguarded tables are read by the name alone.
    EXPECT_EQ(rows.SrvReynolds.size(), 1u);
}

// A conversion error ends the load: the record and the rows before the failing row stay, the
// later tables are not read.
struct FailureCase {
    // Labels the case.
    const char* name;
    // SQL that plants the bad cell, plus any rows needed around it.
    const char* rows;
    // The table the error message has to name.
    const char* table;
    // The column the error message has to name.
    const char* column;
    // Checks which lists were filled before the failure and which stayed empty.
    std::function<void(const FlowTechData&, const FlowMeterRows&)> check;
};

// Prints just the name, because the case holds a std::function.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowMeterFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FlowMeterFailures, EndTheLoadKeepingWhatWasRead) {
    const FailureCase& c = GetParam();
    CatalogueFixture fixture;
    // These "F" rows are spread over tables read at different points in the load, so whichever of
    // them come back show where the load stopped.
    BuildFlow(fixture, QStringLiteral(R"(
        INSERT INTO "FlowModels" ("FlowModel","FlowSeries") VALUES ('F','S');
        INSERT INTO "FlowModels__DNList" VALUES ('F','80',79.5);
        INSERT INTO "FlowModels__Types" VALUES ('F','t');
        INSERT INTO "FlowModels__SrvCalcCavitation" VALUES ('F',1,2);
        INSERT INTO "FlowModels__SrvCalcMinSpeed" VALUES ('F',0.5);
        INSERT INTO "FlowModels__SrvReynolds" VALUES ('F',25,2000);)") +
                  QString::fromUtf8(c.rows));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    try {
        // The exception must leave LoadMeterModel; if the load returns, the test fails.
        base.LoadMeterModel(QStringLiteral("F"), data, rows);
        ADD_FAILURE() << "the load must fail";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.table))) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.column))) << e.what();
    }
    // FlowSeries 'S' survives every failure, so the record is read and kept before any child table
    // is opened.
    EXPECT_EQ(data.FlowSeries, QStringLiteral("S"));
    c.check(data, rows);
}

// Together the three cases fix part of the read order: Aggressivities before DNList, DNList before
// Types, then SrvCalcCavitation, SrvCalcCoriolisPressureLoss, SrvCalcMinSpeed and SrvReynolds.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowMeterFailures,
    ::testing::Values(
        FailureCase{"Aggressivities",
                    R"(INSERT INTO "FlowModels__Aggressivities" VALUES ('F','25',1,0,0),
                       ('F',NULL,1,0,0), ('F','50',1,0,0);)",
                    "FlowModels__Aggressivities", "MeterDN",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // The NULL MeterDN in the second row ends the load. The first row is kept,
                        // and the third, valid row is not read.
                        ASSERT_EQ(r.Aggressivities.size(), 1u);
                        EXPECT_EQ(r.Aggressivities[0].MeterDN, 25);
                        // DNList and SrvReynolds stay empty, so both are read after
                        // Aggressivities.
                        EXPECT_TRUE(r.DNList.empty());
                        EXPECT_TRUE(r.SrvReynolds.empty());
                    }},
        FailureCase{"CoriolisPressureLoss",
                    R"(INSERT INTO "FlowModels__SrvCalcCoriolisPressureLoss" ("FlowModel",
                       "MeterDN") VALUES ('F','');)",
                    "FlowModels__SrvCalcCoriolisPressureLoss", "MeterDN",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // DNList, Types and SrvCalcCavitation come before the failing table and
                        // are filled.
                        EXPECT_EQ(r.DNList.size(), 1u);
                        EXPECT_EQ(r.Types.size(), 1u);
                        EXPECT_EQ(r.SrvCalcCavitation.size(), 1u);
                        // The failing row is not added to its own list.
                        EXPECT_TRUE(r.SrvCalcCsPressureLoss.empty());
                        // SrvCalcMinSpeed and SrvReynolds come after it and stay empty.
                        EXPECT_TRUE(r.SrvCalcMinSpeed.empty());
                        EXPECT_TRUE(r.SrvReynolds.empty());
                    }},
        // Threads is read before ImplosionProtection, both before OutputSignals.
        FailureCase{"ImplosionProtectionAfterThreads",
                    R"(UPDATE "FlowModels" SET "Thread" = 1;
                       INSERT INTO "FlowModels__Threads" VALUES ('F','20','М20');
                       INSERT INTO "FlowModels__ImplosionProtection" ("FlowModel",
                       "MinProcessTemperature") VALUES ('F','hot');
                       INSERT INTO "FlowModels__OutputSignals" VALUES ('F','4-20 мА');)",
                    "FlowModels__ImplosionProtection", "MinProcessTemperature",
                    [](const FlowTechData&, const FlowMeterRows& r) {
                        // Setting Thread for "F" opens Threads, which is filled before the
                        // failure.
                        EXPECT_EQ(r.DNList.size(), 1u);
                        EXPECT_EQ(r.Threads.size(), 1u);
                        // The text 'hot' in a temperature column cannot be converted and ends the
                        // load at ImplosionProtection.
                        EXPECT_TRUE(r.ImplosionProtection.empty());
                        EXPECT_TRUE(r.OutputSignals.empty());
                        // Types is read after ImplosionProtection, so it stays empty here even
                        // though it has a row.
                        EXPECT_TRUE(r.Types.empty());
                    }}),
    [](const auto& p) { return std::string(p.param.name); });

// FlowModels__KMinSpeedCompute as a table whose K fails to compute at a given row: the error
// comes from the database while the rows are read, on the first row or a later one.
QString FailingKTable(int failingRow) {
    // The table is rebuilt with a "fail" marker and a "kv" value. The Threads and
    // ImplosionProtection rows let the test show that the tables around it are still read.
    QString sql = QStringLiteral(R"(
        DROP TABLE "FlowModels__KMinSpeedCompute";
        CREATE TABLE "FlowModels__KMinSpeedCompute" ("FlowModel" TEXT, "fail" INTEGER, "kv" REAL);
        INSERT INTO "FlowModels" ("FlowModel","Thread") VALUES ('K', 1);
        INSERT INTO "FlowModels__Threads" VALUES ('K','20','М20');
        INSERT INTO "FlowModels__ImplosionProtection" ("FlowModel") VALUES ('K');)");
    // Three rows with kv 0.5, 1 and 1.5; only the row numbered failingRow has fail = 1.
    for (int row = 1; row <= 3; ++row)
        sql += QStringLiteral("INSERT INTO \"FlowModels__KMinSpeedCompute\" VALUES ('K', %1, %2);")
                   .arg(row == failingRow ? 1 : 0)
                   .arg(row * 0.5);
    // K is a VIRTUAL generated column, added by ALTER TABLE after the inserts, so it is computed
    // only when a row is read. For fail = 1 the subtraction gives the smallest 64-bit integer, and
    // SQLite's abs() raises an integer overflow error on that value. The error therefore appears
    // while stepping to that row, not while the table is built.
    return sql + QStringLiteral(
                     "ALTER TABLE \"FlowModels__KMinSpeedCompute\" ADD COLUMN \"K\" REAL "
                     "GENERATED ALWAYS AS (CASE \"fail\" WHEN 0 THEN \"kv\" ELSE "
                     "abs(-9223372036854775807 - \"fail\") END) VIRTUAL;");
}

// Parameterised by the number of the row whose K fails.
class FlowMeterKMinSpeed : public ::testing::TestWithParam<int> {};

TEST_P(FlowMeterKMinSpeed, DatabaseErrorWhileReadingIsIgnored) {
    const int failingRow = GetParam();
    CatalogueFixture fixture;
    BuildFlow(fixture, FailingKTable(failingRow));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // The load still succeeds.
    EXPECT_TRUE(base.LoadMeterModel(QStringLiteral("K"), data, rows));
    std::vector<FlowModels_KMinSpeedCompute> kept;
    // Row 1 failing leaves nothing kept; row 3 failing keeps rows 1 and 2 as 0.5 and 1.0. The rows
    // before the failing one stay, and reading that table stops there.
    for (int row = 1; row < failingRow; ++row)
        kept.push_back({"", row * 0.5F});
    EXPECT_EQ(rows.KMinSpeedCompute, kept);
    // Threads and ImplosionProtection are still filled, so the loads of the other tables carry on.
    EXPECT_EQ(rows.Threads.size(), 1u);
    EXPECT_EQ(rows.ImplosionProtection.size(), 1u);
}

// Row 1 makes the error arrive on the first step; row 3 makes it arrive after two good rows.
INSTANTIATE_TEST_SUITE_P(Rows, FlowMeterKMinSpeed, ::testing::Values(1, 3));

// Only errors of a table that is open are ignored there.
TEST(FlowMeterLoad, KMinSpeedComputeMissingColumnOrUnconvertibleValueEndsTheLoad) {
    // A table without a K column, and a K cell 'fast' that cannot be converted: unlike an error
    // raised while stepping, both of these end the load.
    for (const char* sql :
         {"DROP TABLE \"FlowModels__KMinSpeedCompute\";"
          "CREATE TABLE \"FlowModels__KMinSpeedCompute\" (\"FlowModel\" TEXT);",
          "INSERT INTO \"FlowModels__KMinSpeedCompute\" VALUES ('K', 'fast');"}) {
        CatalogueFixture fixture;
        BuildFlow(fixture, QString::fromUtf8(sql) +
                      QStringLiteral("INSERT INTO \"FlowModels__ImplosionProtection\" "
                                     "(\"FlowModel\") VALUES ('K');"));
        CFlowBase base{CatalogueSettingsSource()};
        FlowTechData data;
        FlowMeterRows rows;
        EXPECT_THROW(base.LoadMeterModel(QStringLiteral("K"), data, rows), EDatabaseError) << sql;
        // ImplosionProtection stays empty, so the load stopped before reading it.
        EXPECT_TRUE(rows.ImplosionProtection.empty());
    }
}

// What the catalogue cannot give ends the load with the table's name; nothing crashes.
TEST(FlowMeterLoad, MissingTableColumnOrFileFailsNamingTheTable) {
    // Pairs the SQL that breaks the catalogue with the table the error must name.
    struct Bad {
        const char* sql;
        const char* table;
    };
    // A missing child table, a child table missing a column the load reads, and a missing
    // FlowModels table.
    const Bad cases[] = {
        {"DROP TABLE \"FlowModels__Types\";", "FlowModels__Types"},
        {"ALTER TABLE \"FlowModels__DNList\" DROP COLUMN \"MeterInnerDN\";",
         "FlowModels__DNList"},
        {"DROP TABLE \"FlowModels\";", "FlowModels"},
    };
    for (const Bad& bad : cases) {
        CatalogueFixture fixture;
        // "B" has an Aggressivities row but no record, so a load that gets past FlowModels reads
        // Aggressivities before reaching a failing table.
        BuildFlow(fixture,
                      QStringLiteral("INSERT INTO \"FlowModels__Aggressivities\" VALUES "
                                     "('B','25',1,0,0);") +
                      QString::fromUtf8(bad.sql));
        CFlowBase base{CatalogueSettingsSource()};
        FlowTechData data;
        FlowMeterRows rows;
        try {
            base.LoadMeterModel(QStringLiteral("B"), data, rows);
            ADD_FAILURE() << bad.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(bad.table))) << e.what();
        }
        // With FlowModels dropped the load fails before any child table, so the Aggressivities
        // check applies only to the other two cases.
        if (QString::fromLatin1(bad.table) != QStringLiteral("FlowModels")) {
            EXPECT_EQ(rows.Aggressivities.size(), 1u) << bad.sql;
        }
    }

    // A fresh fixture whose database file is overwritten with 4096 bytes of 'x', which is not an
    // SQLite database.
    CatalogueFixture fixture;
    QFile junk(fixture.DatabaseFile());
    // WriteOnly truncates the file, so only the junk bytes remain.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    FlowTransducerTechData transducer;
    FlowTransducerRows transducerRows;
    // Both loads have to report the unreadable file as an EDatabaseError rather than crash.
    EXPECT_THROW(base.LoadMeterModel(QStringLiteral("B"), data, rows), EDatabaseError);
    EXPECT_THROW(base.LoadTransducerModel(QStringLiteral("B"), transducer, transducerRows),
                 EDatabaseError);
}

// The 'other' OutputSignals row must not reach the loaded lists. ImplosionProtection names its
// columns, so the values go to those columns whatever the table's column order.
const char* const kTransducerRows = R"sql(
INSERT INTO "FlowTransducers" VALUES (%N,'ТС','ТОС','Прод',1,1,0,1,0,1,0,0.25);
INSERT INTO "FlowTransducers__DiscreteSettings" VALUES (%N,2,0,1,1,0);
INSERT INTO "FlowTransducers__ImplosionProtection" ("FlowTransducer","ImplosionProtection",
 "OutputSignal","BlendCategory","TemperatureClass","MinAmbientTemperature",
 "MaxAmbientTemperature","MinProcessTemperature","MaxProcessTemperature")
 VALUES (%N,'Exd','Импульсный','IIB','T4',-40,60,-20,180);
INSERT INTO "FlowTransducers__Indicators" VALUES (%N,1,-25,55);
INSERT INTO "FlowTransducers__OutputSignals" VALUES (%N,'4-20 мА'), (%N,'HART');
INSERT INTO "FlowTransducers__PowerSources" VALUES (%N,'220 В');
INSERT INTO "FlowTransducers__SignalCables" VALUES (%N,5000), (%N,10000);
INSERT INTO "FlowTransducers__OutputSignals" VALUES ('other','RS-485');
)sql";

// No decoy rows are planted here; the quoted name still has to be matched exactly.
TEST(FlowTransducerLoad, FillsTheRecordAndSixListsAmbientColumnsInTheirOwnFields) {
    CatalogueFixture fixture;
    BuildFlow(fixture, WithName(kTransducerRows));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTransducerTechData data;
    FlowTransducerRows rows;
    EXPECT_TRUE(base.LoadTransducerModel(kName, data, rows));
    // Positional: the name, three texts, seven flags in insertion order, then the real 0.25.
    EXPECT_EQ(data, (FlowTransducerTechData{kName, "ТС", "ТОС", "Прод", true, true, false, true,
                                            false, true, false, 0.25F}));
    // The six lists in FlowTransducerRows order. In ImplosionProtection the process temperatures
    // -20 and 180 come before the ambient -40 and 60, reversing the insert's column list, so each
    // value has to land in its own field.
    EXPECT_EQ(rows, (FlowTransducerRows{
                        {{"", 2, false, true, true, false}},
                        {{"", "Exd", "Импульсный", "IIB", "T4", -20, 180, -40, 60}},
                        {{"", true, -25, 55}},
                        {{"", "4-20 мА"}, {"", "HART"}},
                        {{"", "220 В"}},
                        {{"", 5000}, {"", 10000}},
                    }));
}

// Without Discrete the settings table is not opened (here it does not exist); a name the
// catalogue lacks leaves the record as it was and still reads the other five tables.
TEST(FlowTransducerLoad, DiscreteGuardAndNameTheCatalogueLacks) {
    // DiscreteSettings is dropped, so opening it would throw. "ghost" has child rows but no
    // record.
    CatalogueFixture fixture;
    BuildFlow(fixture, QStringLiteral(R"(
        DROP TABLE "FlowTransducers__DiscreteSettings";
        INSERT INTO "FlowTransducers" ("FlowTransducer","Discrete") VALUES ('A', 0);
        INSERT INTO "FlowTransducers__PowerSources" VALUES ('A','24 В'), ('ghost','12 В');
        INSERT INTO "FlowTransducers__SignalCables" VALUES ('ghost',100);)"));
    CFlowBase base{CatalogueSettingsSource()};
    FlowTransducerTechData data;
    FlowTransducerRows rows;
    // Discrete 0 on "A" keeps the missing table closed.
    EXPECT_TRUE(base.LoadTransducerModel(QStringLiteral("A"), data, rows));
    EXPECT_EQ(data.FlowTransducer, QStringLiteral("A"));
    // Only "A"'s power source is read, not "ghost"'s.
    EXPECT_EQ(rows.PowerSources, (std::vector<FlowTransducers_PowerSources>{{"", "24 В"}}));

    FlowTransducerTechData fresh;
    FlowTransducerRows ghost;
    // Loading the absent name succeeds and leaves a default record default.
    EXPECT_TRUE(base.LoadTransducerModel(QStringLiteral("ghost"), fresh, ghost));
    EXPECT_EQ(fresh, FlowTransducerTechData{});
    // PowerSources and SignalCables are still read for the name alone.
    EXPECT_EQ(ghost.PowerSources, (std::vector<FlowTransducers_PowerSources>{{"", "12 В"}}));
    EXPECT_EQ(ghost.SignalCables, (std::vector<FlowTransducers_SignalCables>{{"", 100}}));

    // A preset Discrete flag is enough to open the missing DiscreteSettings table for a name
    // without a record.
    FlowTransducerTechData discrete{.Discrete = true};
    EXPECT_THROW(base.LoadTransducerModel(QStringLiteral("ghost"), discrete, ghost),
                 EDatabaseError);
}

// Runs one statement on a separate read-only connection and returns column 0 of each result row as
// text. An open or exec failure is reported through EXPECT and gives a short or empty list.
QStringList Column(const QString& file, const QString& statement) {
    QStringList values;
    {
        // The fixed connection name is reused on every call; this works because the connection is
        // removed before the function returns.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("flow_keys"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(statement));
        while (q.next())
            values.append(q.value(0).toString());
    }
    // The inner block has already destroyed db and q, so no handle is still using the connection
    // when Qt removes it.
    QSqlDatabase::removeDatabase(QStringLiteral("flow_keys"));
    return values;
}

// Every meter and transducer of the sample loads; the unguarded tables give every row that
// belongs to a catalogued model.
TEST(FlowSampleCatalogue, EveryMeterAndTransducerLoads) {
    CatalogueFixture fixture;
    // Uses the sample catalogue file in place of a built database.
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    const QString file = fixture.DatabaseFile();
    CFlowBase base{CatalogueSettingsSource()};
    // The list of meter names comes straight from the file, independently of CFlowBase.
    const QStringList meters = Column(file, QStringLiteral("SELECT \"FlowModel\" FROM \"FlowModels\""));
    ASSERT_FALSE(meters.isEmpty());
    // One row set gathers every meter's rows, since each load appends; each meter gets a fresh
    // record.
    FlowMeterRows all;
    for (const QString& name : meters) {
        FlowTechData data;
        EXPECT_NO_THROW(base.LoadMeterModel(name, data, all)) << name.toStdString();
        EXPECT_EQ(data.FlowModel, name);
    }
    // Counts a table's rows whose FlowModel has a record. An empty result gives an empty string
    // through value(0), and that converts to 0.
    const auto rowsOf = [&](const char* table) {
        return Column(file, QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"FlowModel\" IN "
                                           "(SELECT \"FlowModel\" FROM \"FlowModels\")")
                                .arg(QLatin1String(table)))
            .value(0)
            .toULongLong();
    };
    // These three tables are unguarded, so loading every meter once should gather every row that
    // belongs to a catalogued model.
    EXPECT_EQ(all.FlowRanges.size(), rowsOf("FlowModels__FlowRanges"));
    EXPECT_EQ(all.ImplosionProtection.size(), rowsOf("FlowModels__ImplosionProtection"));
    EXPECT_EQ(all.SrvReynolds.size(), rowsOf("FlowModels__SrvReynolds"));
    // RotametersCapacities is only required to be non-empty.
    EXPECT_FALSE(all.RotametersCapacities.empty());

    const QStringList transducers =
        Column(file, QStringLiteral("SELECT \"FlowTransducer\" FROM \"FlowTransducers\""));
    ASSERT_FALSE(transducers.isEmpty());
    FlowTransducerRows transducerRows;
    // Transducers are loaded the same way, each with a fresh record and a shared row set.
    for (const QString& name : transducers) {
        FlowTransducerTechData data;
        EXPECT_NO_THROW(base.LoadTransducerModel(name, data, transducerRows))
            << name.toStdString();
        EXPECT_EQ(data.FlowTransducer, name);
    }
    // At least one output signal must come through across the whole sample.
    EXPECT_FALSE(transducerRows.OutputSignals.empty());
}

} // namespace
