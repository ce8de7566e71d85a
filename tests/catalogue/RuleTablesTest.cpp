/*
 * Checks how each catalogue base loads ordering-code and spec-template rows for one key. A
 * parameterized suite builds one rule table per case, with rows for the key 'K' mixed among other
 * keys, and reads it through a Loader that hides which base, list type, kind number and text field
 * are involved. Further tests check that kind numbers with no table return false without creating
 * the catalogue file, that every column of a row arrives intact, and that a RunCache keeps earlier
 * reads until the outermost one is destroyed.
 */
#include "CatalogueFixture.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/TemperatureBase.h"

#include <QFile>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<int, QString>>;

// Reads a key's rows twice into one list when asked: (Position, Value or template text).
using Loader = std::function<Rows(const QString& key, int times)>;

// Each load builds a fresh base, calls the load 'times' times into one list, expecting true each
// time, then projects every record to its Position and the text member picked by the
// pointer-to-member, so tables whose text columns have different names share one check.
template <class Base, class List, class Call>
Loader MakeLoader(Call call, QString List::value_type::*text) {
    return [call, text](const QString& key, int times) {
        Base base{CatalogueSettingsSource()};
        List list;
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(call(base, key, list));
        Rows rows;
        for (const auto& r : list)
            rows.emplace_back(r.Position, r.*text);
        return rows;
    };
}

// One rule table: its name, the column holding the key, the column holding the text, and the
// loader that reads it.
struct RuleCase {
    const char* name;
    const char* table;
    const char* keyColumn;
    const char* textColumn; // empty for an ordering-code table
    Loader load;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the table with key, Position, the text column and six Criterion/Value pairs; an
// ordering-code table names its text column Value and also gets a Comment column.
QString RuleTableSql(const RuleCase& c) {
    const bool codes = QString::fromLatin1(c.textColumn).isEmpty();
    const QString text = codes ? QStringLiteral("Value") : QString::fromLatin1(c.textColumn);
    QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT, \"Position\" INTEGER, \"%3\" "
                                 "TEXT, \"Criterion1\" TEXT, \"Value1\" TEXT, \"Criterion2\" TEXT, "
                                 "\"Value2\" TEXT, \"Criterion3\" TEXT, \"Value3\" TEXT, "
                                 "\"Criterion4\" TEXT, \"Value4\" TEXT, \"Criterion5\" TEXT, "
                                 "\"Value5\" TEXT, \"Criterion6\" TEXT, \"Value6\" TEXT%4);")
                      .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.keyColumn), text,
                           codes ? QStringLiteral(", \"Comment\" TEXT") : QString());
    // Inserts only key, Position and text; every other column stays NULL.
    const auto row = [&](const char* key, int position, const char* value) {
        sql +=
            QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"Position\", \"%3\") VALUES ('%4', %5, "
                           "'%6');")
                .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.keyColumn), text,
                     QString::fromUtf8(key), QString::number(position), QString::fromUtf8(value));
    };
    // Key K gets positions 3, 1, 2 in that order, mixed with other keys, so an expected 3, 1, 2
    // shows rows arrive in table order rather than sorted by Position.
    row("K", 3, "three");
    row("other", 9, "nine");
    row("K", 1, "one");
    // Lowercase 'k' must not match a load for 'K'.
    row("k", 5, "small k");
    // Written already doubled because row() does no quoting; the stored key is O'Brien.
    row("O''Brien", 7, "quoted");
    row("K", 2, "two");
    return sql;
}

class RuleTables : public ::testing::TestWithParam<RuleCase> {};

// K's rows in insertion order; the 'other', 'k' and O'Brien rows must not appear among them.
const Rows kRowsOfK = {{3, "three"}, {1, "one"}, {2, "two"}};

TEST_P(RuleTables, AppendKeyRowsInTableOrder) {
    CatalogueFixture fixture;
    fixture.Build(RuleTableSql(GetParam()));
    const Loader& load = GetParam().load;

    EXPECT_EQ(load(QStringLiteral("K"), 1), kRowsOfK);
    // Loading twice into one list appends a second copy rather than replacing the first, giving
    // six rows.
    Rows twice = kRowsOfK;
    twice.insert(twice.end(), kRowsOfK.begin(), kRowsOfK.end());
    EXPECT_EQ(load(QStringLiteral("K"), 2), twice);
    EXPECT_EQ(load(QStringLiteral("O'Brien"), 1), (Rows{{7, "quoted"}}));
    // A key made of quotes and an OR clause is matched as one literal value and finds no row, just
    // as an absent key does.
    EXPECT_TRUE(load(QStringLiteral("K' OR '1'='1"), 1).empty());
    EXPECT_TRUE(load(QStringLiteral("missing"), 1).empty());
}

// For bases whose loader takes a kind number that picks the table; the number is captured by value
// so each case keeps its own.
template <class Base, class List>
Loader KindedCodes(std::uint8_t kind, QString List::value_type::*text) {
    return MakeLoader<Base, List>(
        [kind](Base& b, const QString& k, List& l) { return b.LoadOrderingCodes(k, kind, l); },
        text);
}

template <class Base, class List>
Loader KindedTemplates(std::uint8_t kind, QString List::value_type::*text) {
    return MakeLoader<Base, List>(
        [kind](Base& b, const QString& k, List& l) { return b.LoadSpecTemplates(k, kind, l); },
        text);
}

// For bases with one code and one template table, loaded without a kind number.
template <class Base, class List> Loader Codes(QString List::value_type::*text) {
    return MakeLoader<Base, List>(
        [](Base& b, const QString& k, List& l) { return b.LoadOrderingCodes(k, l); }, text);
}

template <class Base, class List> Loader Templates(QString List::value_type::*text) {
    return MakeLoader<Base, List>(
        [](Base& b, const QString& k, List& l) { return b.LoadSpecTemplates(k, l); }, text);
}

using TOC = TemperatureOrderingCodesList;
using TST = TemperatureSpecTemplatesList;

// Temperature numbers its tables 0 to 5 and flow 0 to 3, codes on even and templates on odd
// numbers. Flow meter codes and templates share the key column FlowOCKey. Each text member matches
// the text column its table is built with.
INSTANTIATE_TEST_SUITE_P(
    CatalogueAllKinds, RuleTables,
    ::testing::Values(
        RuleCase{"SensorCodes", "TemperatureSensors__OrderingCodes", "TemperatureOrderingCodeKey",
                 "", KindedCodes<CTemperatureBase, TOC>(0, &TemperatureOrderingCodes::Value)},
        RuleCase{"SensorTemplates", "TemperatureSensors__SpecTemplates", "TemperatureSensorKey",
                 "RecordValue",
                 KindedTemplates<CTemperatureBase, TST>(1, &TemperatureSpecTemplates::RecordValue)},
        RuleCase{"ThermowellCodes", "TemperatureThermowells__OrderingCodes",
                 "ThermowelModelOrderingCodeKey", "",
                 KindedCodes<CTemperatureBase, TOC>(2, &TemperatureOrderingCodes::Value)},
        RuleCase{"ThermowellTemplates", "TemperatureThermowells__SpecTemplates", "ThermowellKey",
                 "RecordValue",
                 KindedTemplates<CTemperatureBase, TST>(3, &TemperatureSpecTemplates::RecordValue)},
        RuleCase{"TransducerCodes", "TemperatureTransducers__OrderingCodes",
                 "TemperatureTransducerModelOrderingCodeKey", "",
                 KindedCodes<CTemperatureBase, TOC>(4, &TemperatureOrderingCodes::Value)},
        RuleCase{"TransducerTemplates", "TemperatureTransducers__SpecTemplates",
                 "TemperatureTransducerKey", "RecordValue",
                 KindedTemplates<CTemperatureBase, TST>(5, &TemperatureSpecTemplates::RecordValue)},
        RuleCase{"PressureCodes", "PressureModels__OrderingCodes", "ModelName", "",
                 Codes<CPressureBase, PressureOrderingCodesList>(&PressureOrderingCodes::Value)},
        RuleCase{"PressureTemplates", "PressureModels__SpecTemplates", "PressureModelName",
                 "ConstRecord",
                 Templates<CPressureBase, PressureSpecTemplatesList>(
                     &PressureSpecTemplates::ConstRecord)},
        RuleCase{"PermeatorCodes", "Permeators__OrderingCodes", "PermeatorModel", "",
                 Codes<CPermeatorBase, PermeatorOrderingCodesList>(&PermeatorOrderingCodes::Value)},
        RuleCase{"PermeatorTemplates", "Permeators__SpecTemplates", "PermeatorModel",
                 "ConstantValue",
                 Templates<CPermeatorBase, PermeatorSpecTemplatesList>(
                     &PermeatorSpecTemplates::ConstantValue)},
        RuleCase{"LevelCodes", "LevelModels__OrderingCodes", "LevelModelName", "",
                 Codes<CLevelBase, LevelOrderingCodesList>(&LevelOrderingCodes::Value)},
        RuleCase{"LevelTemplates", "LevelModels__SpecTemplates", "LevelModelName", "ConstRecord",
                 Templates<CLevelBase, LevelSpecTemplatesList>(&LevelSpecTemplates::ConstRecord)},
        RuleCase{"FlowMeterCodes", "FlowModels__OrderingCodes", "FlowOCKey", "",
                 KindedCodes<CFlowBase, FlowOrderingCodesList>(0, &FlowOrderingCodes::Value)},
        RuleCase{"FlowMeterTemplates", "FlowModels__SpecTemplates", "FlowOCKey", "Record",
                 KindedTemplates<CFlowBase, FlowSpecTemplatesList>(1, &FlowSpecTemplates::Record)},
        RuleCase{"FlowTransducerCodes", "FlowTransducers__OrderingCodes", "FlowTransducerOCKey", "",
                 KindedCodes<CFlowBase, FlowOrderingCodesList>(2, &FlowOrderingCodes::Value)},
        RuleCase{"FlowTransducerTemplates", "FlowTransducers__SpecTemplates", "FlowTransducerOCKey",
                 "Record",
                 KindedTemplates<CFlowBase, FlowSpecTemplatesList>(3, &FlowSpecTemplates::Record)}),
    [](const auto& p) { return std::string(p.param.name); });

// A kind number without a table touches no table: it answers false even without a catalogue.
TEST(CatalogueRuleTableKinds, WrongKindNumbersAppendNothing) {
    CatalogueFixture fixture;
    CTemperatureBase temperature{CatalogueSettingsSource()};
    CFlowBase flow{CatalogueSettingsSource()};
    // Each list starts with one default entry, so a size of 1 afterwards shows the failed calls
    // neither appended nor cleared anything.
    TemperatureOrderingCodesList codes(1);
    TemperatureSpecTemplatesList templates(1);
    FlowOrderingCodesList flowCodes(1);
    FlowSpecTemplatesList flowTemplates(1);
    // Numbers 1, 3 and 5 name template tables and 6 and 255 name none, so an ordering-code load
    // with them answers false; the next three loops mirror this for templates and for flow.
    for (std::uint8_t kind : {1, 3, 5, 6, 255})
        EXPECT_FALSE(temperature.LoadOrderingCodes(QStringLiteral("K"), kind, codes)) << kind;
    for (std::uint8_t kind : {0, 2, 4, 6, 7})
        EXPECT_FALSE(temperature.LoadSpecTemplates(QStringLiteral("K"), kind, templates)) << kind;
    for (std::uint8_t kind : {1, 3, 4})
        EXPECT_FALSE(flow.LoadOrderingCodes(QStringLiteral("K"), kind, flowCodes)) << kind;
    for (std::uint8_t kind : {0, 2, 5})
        EXPECT_FALSE(flow.LoadSpecTemplates(QStringLiteral("K"), kind, flowTemplates)) << kind;
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_EQ(templates.size(), 1u);
    EXPECT_EQ(flowCodes.size(), 1u);
    EXPECT_EQ(flowTemplates.size(), 1u);
    // The catalogue was never built, and none of the calls created its file.
    EXPECT_FALSE(QFile::exists(fixture.DatabaseFile()));
}

// One fully filled row and one row with only the key: positions and texts pass through unchanged,
// Cyrillic included, and the sparse row comes back with Position 0 and empty texts rather than
// being skipped.
TEST(CatalogueRuleTableRows, EveryTextArrivesUnchangedAndEmptyCellsAreEmpty) {
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral(
        "CREATE TABLE \"PressureModels__OrderingCodes\" (\"ModelName\" TEXT, \"Position\" "
        "INTEGER, \"Value\" TEXT, \"Criterion1\" TEXT, \"Value1\" TEXT, \"Criterion2\" TEXT, "
        "\"Value2\" TEXT, \"Criterion3\" TEXT, \"Value3\" TEXT, \"Criterion4\" TEXT, \"Value4\" "
        "TEXT, \"Criterion5\" TEXT, \"Value5\" TEXT, \"Criterion6\" TEXT, \"Value6\" TEXT, "
        "\"Comment\" TEXT);"
        "INSERT INTO \"PressureModels__OrderingCodes\" VALUES ('K', 4, 'v', 'c1', 'v1', 'c2', "
        "'v2', 'c3', 'v3', 'c4', 'v4', 'c5', 'v5', 'c6', 'Давление', 'комментарий');"
        "INSERT INTO \"PressureModels__OrderingCodes\" (\"ModelName\") VALUES ('K');"));
    CPressureBase base{CatalogueSettingsSource()};
    PressureOrderingCodesList list;
    ASSERT_TRUE(base.LoadOrderingCodes(QStringLiteral("K"), list));
    ASSERT_EQ(list.size(), 2u);
    // The full row is first because rows arrive in table order.
    const PressureOrderingCodes& r = list[0];
    const QStringList full = {r.Value,      r.Criterion1, r.Value1,     r.Criterion2, r.Value2,
                              r.Criterion3, r.Value3,     r.Criterion4, r.Value4,     r.Criterion5,
                              r.Value5,     r.Criterion6, r.Value6,     r.Comment};
    EXPECT_EQ(r.Position, 4);
    EXPECT_EQ(full, QStringList({"v", "c1", "v1", "c2", "v2", "c3", "v3", "c4", "v4", "c5", "v5",
                                 "c6", QStringLiteral("Давление"), QStringLiteral("комментарий")}));
    const PressureOrderingCodes& empty = list[1];
    EXPECT_EQ(empty.Position, 0);
    EXPECT_TRUE(empty.Value.isEmpty() && empty.Criterion6.isEmpty() && empty.Comment.isEmpty());
}

// While a run holds the catalogue, rule rows and producer full names come back as first read,
// each kind apart; once the last run ends, the catalogue is read again.
TEST(CatalogueRunCache, KeepsRowsAndFullNamesUntilTheLastRunEnds) {
    CatalogueFixture fixture;
    // Builds an ordering-code table with the full column set under the given table and key column
    // names.
    const auto codeTable = [](const char* table, const char* keyColumn) {
        return QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT, \"Position\" INTEGER, \"Value\" "
                              "TEXT, \"Criterion1\" TEXT, \"Value1\" TEXT, \"Criterion2\" TEXT, "
                              "\"Value2\" TEXT, \"Criterion3\" TEXT, \"Value3\" TEXT, "
                              "\"Criterion4\" TEXT, \"Value4\" TEXT, \"Criterion5\" TEXT, "
                              "\"Value5\" TEXT, \"Criterion6\" TEXT, \"Value6\" TEXT, "
                              "\"Comment\" TEXT);")
            .arg(QString::fromLatin1(table), QString::fromLatin1(keyColumn));
    };
    // Sensor codes hold two K rows, thermowell codes one and the producer table one row, so each
    // cached kind can be checked on its own.
    QString sql = codeTable("TemperatureSensors__OrderingCodes", "TemperatureOrderingCodeKey") +
                  codeTable("TemperatureThermowells__OrderingCodes",
                            "ThermowelModelOrderingCodeKey");
    sql += QStringLiteral(
        "INSERT INTO \"TemperatureSensors__OrderingCodes\" (\"TemperatureOrderingCodeKey\", "
        "\"Position\", \"Value\") VALUES ('K', 1, 'a'), ('K', 2, 'b');"
        "INSERT INTO \"TemperatureThermowells__OrderingCodes\" (\"ThermowelModelOrderingCodeKey\", "
        "\"Position\", \"Value\") VALUES ('K', 7, 'g');"
        "CREATE TABLE \"Producers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);"
        "INSERT INTO \"Producers\" VALUES ('P', 'Full P');");
    fixture.Build(sql);
    CTemperatureBase base{CatalogueSettingsSource()};
    // The list is taken by value and defaults to empty, so each call starts fresh unless one is
    // given; returns the positions in list order.
    const auto codes = [&](std::uint8_t kind, TemperatureOrderingCodesList list = {}) {
        EXPECT_TRUE(base.LoadOrderingCodes(QStringLiteral("K"), kind, list));
        std::vector<int> positions;
        for (const auto& r : list)
            positions.push_back(r.Position);
        return positions;
    };
    const auto sensor = CTemperatureBase::SensorOrderingCodes;
    const auto thermowell = CTemperatureBase::ThermowellOrderingCodes;
    {
        // The first reads inside the run take positions 1, 2 and 7 and the full name 'Full P' from
        // the catalogue.
        CTemperatureBase::RunCache run(base);
        EXPECT_EQ(codes(sensor), (std::vector<int>{1, 2}));
        EXPECT_EQ(codes(thermowell), (std::vector<int>{7}));
        EXPECT_EQ(base.GetProducerFullName(QStringLiteral("P")), QStringLiteral("Full P"));
        // Changes the file behind the base: the sensor code rows are deleted and the full name is
        // rewritten.
        testing_support::ExecuteSql(fixture.DatabaseFile(),
                                    QStringLiteral("DELETE FROM \"TemperatureSensors__OrderingCodes\";"
                                                   "UPDATE \"Producers\" SET \"ProducerFullName\" = "
                                                   "'Changed';"));
        {
            // A nested run that begins and ends leaves the outer run's cache in force.
            CTemperatureBase::RunCache inner(base);
        }
        // A list already holding Position 9 shows the cached rows are appended after it, not in
        // its place.
        TemperatureOrderingCodesList held(1);
        held[0].Position = 9;
        EXPECT_EQ(codes(sensor, held), (std::vector<int>{9, 1, 2}));
        EXPECT_EQ(codes(thermowell), (std::vector<int>{7}));
        EXPECT_EQ(base.GetProducerFullName(QStringLiteral("P")), QStringLiteral("Full P"));
    }
    // Once the outer run is gone the catalogue is read again: the sensor codes find no rows and
    // the full name is the rewritten one.
    EXPECT_TRUE(codes(sensor).empty());
    EXPECT_EQ(base.GetProducerFullName(QStringLiteral("P")), QStringLiteral("Changed"));
}

} // namespace
