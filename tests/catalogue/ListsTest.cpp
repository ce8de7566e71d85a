/*
 * Checks the list-reading queries of the temperature, pressure, level, flow and permeator
 * catalogue bases against small tables built from SQL text. Each test builds a catalogue through
 * CatalogueFixture, constructs a base from CatalogueSettingsSource() and compares its answer with
 * a fixed expectation. Parameterized suites run one test body over every kind that shares a query
 * shape: a small struct holds the kind's table and column names plus a std::function that makes
 * the read, so the body never names a base type. One shared script, kSensorSql, feeds the
 * model-name, series-count and field-comparison tests, and each of their expectations is traced
 * against its six sensor rows.
 */
#include "CatalogueFixture.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"

#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using platform::StringList;
using Triple = std::tuple<QString, QString, QString>; // model, series, producer

// One catalogue kind for the tree test: name labels the test instance, table and the two column
// names shape its CREATE TABLE, and read runs that kind's base.
struct TreeKind {
    const char* name;
    const char* table;
    const char* modelColumn;
    const char* seriesColumn;
    // Fills the list, which already holds the record (m0, s, P), and returns it as triples.
    std::function<std::vector<Triple>()> read;
};

// Lets googletest print a parameter by its kind name instead of its raw bytes.
void PrintTo(const TreeKind& c, std::ostream* os) {
    *os << c.name;
}

// Builds a fresh base on the fixture's catalogue and flattens whatever GetTreeRecords leaves in
// the list into triples, so the four record types share one expected vector; the record seeded
// before the call shows whether existing entries are kept and sorted in.
template <class Base, class Record> std::vector<Triple> ReadTree() {
    Base base{CatalogueSettingsSource()};
    std::vector<Record> list;
    Record before;
    before.Model = QStringLiteral("m0");
    before.Series = QStringLiteral("s");
    before.Producer = QStringLiteral("P");
    list.push_back(before);
    base.GetTreeRecords(list);
    std::vector<Triple> out;
    for (const Record& r : list)
        out.emplace_back(r.Model, r.Series, r.Producer);
    return out;
}

// Parameterized over TreeKind so one test body covers all four tree tables.
class TreeRecords : public ::testing::TestWithParam<TreeKind> {};

// Byte order of code page 1251: capitals, then small letters, then Cyrillic ("ё" before "А", as
// its byte is); an empty series first; equal model and series by producer; the record already in
// the list sorted in.
TEST_P(TreeRecords, SortByModelSeriesProducerInCp1251Order) {
    const TreeKind& kind = GetParam();
    CatalogueFixture fixture;
    // Column names come from the kind, so the same rows land in each kind's own table layout.
    QString sql =
        QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT, \"%3\" TEXT, \"Producer\" TEXT);")
            .arg(QString::fromLatin1(kind.table), QString::fromLatin1(kind.modelColumn),
                 QString::fromLatin1(kind.seriesColumn));
    // Nine rows in scrambled order, mixing Latin and Cyrillic models, empty series and two
    // 'a'/'s1' rows that only the producer tells apart.
    const char* rows[][3] = {{"b", "s1", "P2"},  {"a", "s2", "P1"},  {"a", "s1", "P3"},
                             {"Бета", "", "P"},  {"Zeta", "s", "P"}, {"a", "s1", "P0"},
                             {"Альфа", "", "P"}, {"b", "", "P9"},    {"ёлка", "", "P"}};
    // Rows are decoded as UTF-8 so the Cyrillic models reach the database intact; none of the
    // values holds a quote, so plain interpolation gives valid SQL.
    for (const auto& r : rows)
        sql += QStringLiteral("INSERT INTO \"%1\" VALUES ('%2', '%3', '%4');")
                   .arg(QString::fromLatin1(kind.table), QString::fromUtf8(r[0]),
                        QString::fromUtf8(r[1]), QString::fromUtf8(r[2]));
    // A row with only a producer leaves model and series NULL; the expectation shows them read
    // back as empty strings and sorted ahead of every named model.
    sql += QStringLiteral("INSERT INTO \"%1\" (\"Producer\") VALUES ('N');")
               .arg(QString::fromLatin1(kind.table));
    fixture.Build(sql);

    // Eleven triples: the nine rows, the NULL row and the seeded m0 record, which lands between
    // the 'b' rows and the Cyrillic models.
    const std::vector<Triple> expected = {{"", "", "N"},
                                          {"Zeta", "s", "P"},
                                          {"a", "s1", "P0"},
                                          {"a", "s1", "P3"},
                                          {"a", "s2", "P1"},
                                          {"b", "", "P9"},
                                          {"b", "s1", "P2"},
                                          {"m0", "s", "P"},
                                          {QStringLiteral("ёлка"), "", "P"},
                                          {QStringLiteral("Альфа"), "", "P"},
                                          {QStringLiteral("Бета"), "", "P"}};
    EXPECT_EQ(kind.read(), expected);
}

// Each kind pairs its table and column names with its base and record type; the name generator
// turns the kind name into the test suffix.
INSTANTIATE_TEST_SUITE_P(
    CatalogueAllKinds, TreeRecords,
    ::testing::Values(TreeKind{"Temperature", "TemperatureSensors", "TemperatureSensorModel",
                               "TemperatureSensorSeries", ReadTree<CTemperatureBase, TTreeRecord>},
                      TreeKind{"Pressure", "PressureModels", "ModelName", "PressureSeries",
                               ReadTree<CPressureBase, PTreeRecord>},
                      TreeKind{"Level", "LevelModels", "LevelModel", "LevelSeries",
                               ReadTree<CLevelBase, LTreeRecord>},
                      TreeKind{"Flow", "FlowModels", "FlowModel", "FlowSeries",
                               ReadTree<CFlowBase, FTreeRecord>}),
    [](const auto& p) { return std::string(p.param.name); });

// One producer table and the two calls under test for it, wrapped so the tests need not know the
// base type.
struct ProducerKind {
    const char* name;
    const char* table;
    std::function<void(StringList&)> get;
    std::function<QString(const QString&)> fullName;
};

void PrintTo(const ProducerKind& c, std::ostream* os) {
    *os << c.name;
}

// Each call builds its own base, so nothing carries over between calls in a test; EXPECT_TRUE
// records a false return but lets the test go on to compare the list.
template <class Base> std::function<void(StringList&)> ProducersOf() {
    return [](StringList& list) {
        Base base{CatalogueSettingsSource()};
        EXPECT_TRUE(base.GetProducers(list));
    };
}

// A fresh base per lookup; the tests compare the result against an empty QString for names with no
// row.
template <class Base> std::function<QString(const QString&)> FullNameOf() {
    return [](const QString& producer) {
        Base base{CatalogueSettingsSource()};
        return base.GetProducerFullName(producer);
    };
}

class Producers : public ::testing::TestWithParam<ProducerKind> {
protected:
    // Creates the kind's producer table and one row per name, its full name being 'Full ' plus the
    // name; both %2 markers take the same quoted text.
    void Build(CatalogueFixture& fixture, const QStringList& names) {
        const QString table = QString::fromLatin1(GetParam().table);
        QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"Producer\" TEXT, \"ProducerFullName\" "
                                     "TEXT);")
                          .arg(table);
        for (const QString& n : names) {
            QString quoted = n;
            // Doubling each single quote keeps a name such as O'Brien a valid SQL string literal
            // that is stored with one quote.
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            sql +=
                QStringLiteral("INSERT INTO \"%1\" VALUES ('%2', 'Full %2');").arg(table, quoted);
        }
        fixture.Build(sql);
    }
};

TEST_P(Producers, UnsortedListKeepsLastAddedAtTheEnd) {
    CatalogueFixture fixture;
    Build(fixture, {"B", "C", "A"});
    StringList unsorted;
    // A default StringList keeps the table order B, C, A.
    GetParam().get(unsorted);
    EXPECT_EQ(unsorted.ToStringList(), QStringList({"B", "C", "A"}));
    // Built with true, the list orders its entries, so the same three rows read back A, B, C.
    StringList sorted(true);
    GetParam().get(sorted);
    EXPECT_EQ(sorted.ToStringList(), QStringList({"A", "B", "C"}));
}

// Six rows hold three names in different letter cases; with 'gamma' already listed, the expected
// result has one entry per name, spelt as first met: 'acme' rather than 'Acme', 'Beta' rather than
// 'BETA' or 'beta', and the listed 'gamma' rather than the table's 'Gamma'.
TEST_P(Producers, CaseVariantsAndNamesAlreadyListedAreAddedOnce) {
    CatalogueFixture fixture;
    Build(fixture, {"Beta", "acme", "BETA", "Acme", "beta", "Gamma"});
    StringList list;
    list.Add(QStringLiteral("gamma"));
    GetParam().get(list);
    EXPECT_EQ(list.ToStringList(), QStringList({"acme", "Beta", "gamma"}));
}

// Matching is exact and case-sensitive: 'acme' finds nothing although 'Acme' exists, while a name
// holding a quote finds its own row. A string made of quotes and an OR clause is matched as one
// literal name and finds none; every miss gives an empty QString.
TEST_P(Producers, FullNameByExactName) {
    CatalogueFixture fixture;
    Build(fixture, {"Acme", "O'Brien"});
    EXPECT_EQ(GetParam().fullName(QStringLiteral("Acme")), QStringLiteral("Full Acme"));
    EXPECT_EQ(GetParam().fullName(QStringLiteral("O'Brien")), QStringLiteral("Full O'Brien"));
    EXPECT_EQ(GetParam().fullName(QStringLiteral("acme")), QString());
    EXPECT_EQ(GetParam().fullName(QStringLiteral("Nobody")), QString());
    EXPECT_EQ(GetParam().fullName(QStringLiteral("x' OR '1'='1")), QString());
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueAllKinds, Producers,
    ::testing::Values(ProducerKind{"Temperature", "Producers", ProducersOf<CTemperatureBase>(),
                                   FullNameOf<CTemperatureBase>()},
                      ProducerKind{"Pressure", "PressureProducers", ProducersOf<CPressureBase>(),
                                   FullNameOf<CPressureBase>()},
                      ProducerKind{"Level", "LevelProducers", ProducersOf<CLevelBase>(),
                                   FullNameOf<CLevelBase>()},
                      ProducerKind{"Flow", "FlowProducers", ProducersOf<CFlowBase>(),
                                   FullNameOf<CFlowBase>()}),
    [](const auto& p) { return std::string(p.param.name); });

// Two rows share the producer 'Seal'; the expected answer is the first row's full name.
TEST(CataloguePermeatorProducers, FullNameByExactName) {
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral(
        "CREATE TABLE \"PermeatorProducers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);"
        "INSERT INTO \"PermeatorProducers\" VALUES ('Seal', 'Seal Works');"
        "INSERT INTO \"PermeatorProducers\" VALUES ('Seal', 'Second row');"));
    CPermeatorBase base{CatalogueSettingsSource()};
    EXPECT_EQ(base.GetProducerFullName(QStringLiteral("Seal")), QStringLiteral("Seal Works"));
    EXPECT_EQ(base.GetProducerFullName(QStringLiteral("Other")), QString());
}

// Without a built catalogue the query fails, yet GetProducers still returns true; it shows exactly
// one message whose caption is the application title set just before, with only an OK button, and
// leaves the list's earlier entry in place.
TEST(CatalogueFlowProducers, FailureIsShownOnceAndListKept) {
    CatalogueFixture fixture; // no catalogue file
    platform::SetApplicationTitle(QStringLiteral("Dravonel"));
    // Created before the call so the message raised by the failing query is recorded and can be
    // checked.
    platform::MessageRecorder recorder;
    StringList list;
    list.Add(QStringLiteral("kept"));
    CFlowBase base{CatalogueSettingsSource()};
    EXPECT_TRUE(base.GetProducers(list));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].text,
              QStringLiteral("Возникла ошибка! Не удается выполнить запрос к БД"));
    EXPECT_EQ(recorder.Messages()[0].caption, QStringLiteral("Dravonel"));
    EXPECT_EQ(recorder.Messages()[0].buttons, platform::MbOk);
    EXPECT_EQ(list.ToStringList(), QStringList({"kept"}));
}

// Six sensor rows, one thermowell and two transducers. Besides the model, M1 and M2 differ only in
// series letter case, in Ratio by 1e-12 and in Added; M1 and M3 differ in model, producer case,
// Liquid, Wires and Ratio. M4 is all NULL, M5 empty or zero with no date, and a second M1 row
// comes last so a first-row lookup can be told from a last-row one.
const char* kSensorSql =
    "CREATE TABLE \"TemperatureSensors\" (\"TemperatureSensorModel\" TEXT, "
    "\"TemperatureSensorSeries\" TEXT, \"Producer\" TEXT, \"Liquid\" BOOLEAN, \"Wires\" INTEGER, "
    "\"Ratio\" REAL, \"Added\" DATETIME);"
    "CREATE TABLE \"TemperatureThermowells\" (\"ThermowellModel\" TEXT);"
    "CREATE TABLE \"TemperatureTransducers\" (\"TemperatureTransducerModel\" TEXT);"
    "INSERT INTO \"TemperatureThermowells\" VALUES ('W1');"
    "INSERT INTO \"TemperatureTransducers\" VALUES ('T1');"
    "INSERT INTO \"TemperatureTransducers\" VALUES ('T2');"
    "INSERT INTO \"TemperatureSensors\" VALUES ('M1', 'S1', 'A', 1, 3, 0.1, '2001-01-01');"
    "INSERT INTO \"TemperatureSensors\" VALUES ('M2', 's1', 'A', 1, 3, 0.100000000001, "
    "'2002-02-02');"
    "INSERT INTO \"TemperatureSensors\" VALUES ('M3', 'S1', 'a', 0, 4, 0.2, '2001-01-01');"
    "INSERT INTO \"TemperatureSensors\" VALUES ('M4', NULL, NULL, NULL, NULL, NULL, NULL);"
    "INSERT INTO \"TemperatureSensors\" VALUES ('M5', '', '', 0, 0, 0, NULL);"
    "INSERT INTO \"TemperatureSensors\" VALUES ('M1', 'later row', 'B', 0, 9, 9, NULL);";

TEST(CatalogueTemperatureLists, ModelNamesSeriesCountAndModelCount) {
    CatalogueFixture fixture;
    fixture.Build(QString::fromUtf8(kSensorSql));
    CTemperatureBase base{CatalogueSettingsSource()};
    StringList names;
    names.Add(QStringLiteral("kept"));
    // Names are appended after 'kept' in table order, duplicates included, so M1 appears twice.
    EXPECT_TRUE(base.GetSensorModelNames(names));
    EXPECT_EQ(names.ToStringList(), QStringList({"kept", "M1", "M2", "M3", "M4", "M5", "M1"}));
    // "S1" and "s1" are one series, the empty series another.
    EXPECT_EQ(base.GetSeriesCount(), 3);
    // Six sensor rows plus one thermowell plus two transducers: the count spans all three tables.
    EXPECT_EQ(base.CountModels(), 6 + 1 + 2);

    QString name = QStringLiteral("unchanged");
    // The index is a zero-based row position in table order, and the call returns the index it was
    // given: 0 and 5 both give M1, 5 being the later M1 row, and 4 gives M5.
    EXPECT_EQ(base.GetSensorModelName(0, name), 0);
    EXPECT_EQ(name, QStringLiteral("M1"));
    EXPECT_EQ(base.GetSensorModelName(5, name), 5);
    EXPECT_EQ(name, QStringLiteral("M1"));
    EXPECT_EQ(base.GetSensorModelName(4, name), 4);
    EXPECT_EQ(name, QStringLiteral("M5"));
    // Past the last row (6) or below zero the call returns -1.
    EXPECT_EQ(base.GetSensorModelName(6, name), -1);
    EXPECT_EQ(base.GetSensorModelName(-1, name), -1);
}

// With a sensor table but no rows, every read comes back empty and the lookup at index 0 returns
// -1.
TEST(CatalogueTemperatureLists, EmptySensorTable) {
    CatalogueFixture fixture;
    fixture.Build(
        QStringLiteral("CREATE TABLE \"TemperatureSensors\" (\"TemperatureSensorModel\" TEXT, "
                       "\"TemperatureSensorSeries\" TEXT, \"Producer\" TEXT);"));
    CTemperatureBase base{CatalogueSettingsSource()};
    std::vector<TTreeRecord> tree;
    base.GetTreeRecords(tree);
    StringList names;
    base.GetSensorModelNames(names);
    QString name;
    EXPECT_TRUE(tree.empty());
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(base.GetSeriesCount(), 0);
    EXPECT_EQ(base.GetSensorModelName(0, name), -1);
}

// One IsFieldDifferent check over kSensorSql: the models to compare, the column, how to compare
// it, and whether a difference is expected.
struct FieldCase {
    const char* name;
    QStringList models;
    const char* column;
    FieldKind kind;
    bool different;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldDifference : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldDifference, ComparesByKind) {
    CatalogueFixture fixture;
    fixture.Build(QString::fromUtf8(kSensorSql));
    CTemperatureBase base{CatalogueSettingsSource()};
    StringList models;
    // Order matters: the first model gives the reference value that the rest are compared with.
    for (const QString& m : GetParam().models)
        models.Add(m);
    EXPECT_EQ(
        base.IsFieldDifferent(models, QString::fromLatin1(GetParam().column), GetParam().kind),
        GetParam().different);
}

// Traced on kSensorSql: Ratio 0.1 and 0.100000000001 count as equal as floats, while series 'S1'
// against 's1' differs as text. Added differs between M1 and M2, but NotCompared yields false.
// NULL equals '' and 0. A missing first model X gives an empty reference that matches M5's 0 and
// M4's NULL yet differs from M1's 3 wires; a missing model after the first is skipped. M1's
// Producer is read from its first row, 'A', and matches M2.
INSTANTIATE_TEST_SUITE_P(
    CatalogueCases, FieldDifference,
    ::testing::Values(
        FieldCase{"FloatBeyondSinglePrecision", {"M1", "M2"}, "Ratio", FieldKind::Float, false},
        FieldCase{"FloatDiffers", {"M1", "M3"}, "Ratio", FieldKind::Float, true},
        FieldCase{"TextCaseCounts", {"M1", "M2"}, "TemperatureSensorSeries", FieldKind::Text, true},
        FieldCase{"TextEqual", {"M1", "M3"}, "TemperatureSensorSeries", FieldKind::Text, false},
        FieldCase{"Flag", {"M1", "M3"}, "Liquid", FieldKind::Flag, true},
        FieldCase{"Integer", {"M1", "M2"}, "Wires", FieldKind::Integer, false},
        FieldCase{"NotComparedType", {"M1", "M2"}, "Added", FieldKind::NotCompared, false},
        FieldCase{"OneModel", {"M1"}, "Ratio", FieldKind::Float, false},
        FieldCase{"NoModel", {}, "Ratio", FieldKind::Float, false},
        FieldCase{"NullEqualsEmpty", {"M4", "M5"}, "Producer", FieldKind::Text, false},
        FieldCase{"NullEqualsZero", {"M4", "M5"}, "Wires", FieldKind::Integer, false},
        FieldCase{
            "MissingFirstGivesEmptyReference", {"X", "M5", "M4"}, "Ratio", FieldKind::Float, false},
        FieldCase{"MissingFirstAgainstValue", {"X", "M1"}, "Wires", FieldKind::Integer, true},
        FieldCase{"MissingModelSkipped", {"M1", "X", "M2"}, "Wires", FieldKind::Integer, false},
        FieldCase{"FirstRowOfAModel", {"M1", "M2"}, "Producer", FieldKind::Text, false}),
    [](const auto& p) { return std::string(p.param.name); });

// For M1 and M3, the five columns whose values differ are listed as differing and the two equal
// ones as identical, each list in table column order; with one model nothing differs and all seven
// columns are identical.
TEST(CatalogueFieldDifference, DifferingAndIdenticalFieldsSplitTheColumns) {
    CatalogueFixture fixture;
    fixture.Build(QString::fromUtf8(kSensorSql));
    CTemperatureBase base{CatalogueSettingsSource()};
    StringList models;
    models.Add(QStringLiteral("M1"));
    models.Add(QStringLiteral("M3"));
    StringList differing;
    StringList identical;
    base.GetDifferingFields(models, differing);
    base.GetIdenticalFields(models, identical);
    EXPECT_EQ(differing.ToStringList(),
              QStringList({"TemperatureSensorModel", "Producer", "Liquid", "Wires", "Ratio"}));
    EXPECT_EQ(identical.ToStringList(), QStringList({"TemperatureSensorSeries", "Added"}));

    StringList one;
    one.Add(QStringLiteral("M1"));
    StringList none;
    StringList all;
    base.GetDifferingFields(one, none);
    base.GetIdenticalFields(one, all);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(all.Count(), 7);
}

// A name that is not a column of the table, here one carrying a quote and trailing SQL text, makes
// the call throw EDatabaseError instead of returning an answer.
TEST(CatalogueFieldDifference, UnknownColumnIsAnError) {
    CatalogueFixture fixture;
    fixture.Build(QString::fromUtf8(kSensorSql));
    CTemperatureBase base{CatalogueSettingsSource()};
    StringList models;
    models.Add(QStringLiteral("M1"));
    EXPECT_THROW(
        base.IsFieldDifferent(models, QStringLiteral("Ratio\" FROM x --"), FieldKind::Text),
        platform::EDatabaseError);
}

} // namespace
