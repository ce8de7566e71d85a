/*
 * Checks the temperature catalogue's loaders and buffering against SQLite files built for each
 * test. A model is read three ways: straight from the database, copied out of a loaded DravBuffer,
 * and fetched from the models CTemperatureBase has buffered. The tests expect all three reads to
 * match and to hold only the rows the model's flags let in. Buffering needs DravBuffer::Load to
 * run first and BufferModels or BufferTemperatureModels after it. Further cases cover progress
 * numbers, failures from dropped tables, dropped columns and damaged pages, connection values
 * holding separators, WAL catalogues in a read-only folder, and every model of a sample catalogue.
 */
#include "TemperatureCatalogueFixture.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureCatalogue.h"
#include "platform/core/Exceptions.h"
#include "temperature/TemperatureSensor.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <type_traits>

namespace {

using Counts_t = std::vector<std::size_t>;

// The name carries an apostrophe, a double quote, a semicolon and a comment marker, so a loader
// only finds it if the name reaches the query as a value; the lower-case twin checks that lookups
// keep letter case apart.
const QString kQuoted = QStringLiteral("O'Neil\"; DROP TABLE x; --");
const QString kQuotedLower = QStringLiteral("o'neil\"; drop table x; --");

// Sensors of every gate (twice "S-ALL", the first one serving), wells and transducers of every
// flag, a name with quotes and SQL text beside its lower-case twin.
QString Rows() {
    // Six sensor rows, three wells and two transducers make the eleven models later counted by
    // CountModels; S-ALL appears twice, with series A and then B.
    QString sql = QStringLiteral(
        "INSERT INTO \"TemperatureSensors\" (\"TemperatureSensorModel\",\"TemperatureSensorSeries\","
        "\"Method\",\"ControlType\",\"FlangeConnection\",\"ThreadConnection\","
        "\"ProtectionSleeveConstruction\",\"SensorPN\",\"MinAmbientTemperature\") VALUES "
        "('S-ALL','A','терморезистивный','дискретный',1,1,1,0.1,-40),"
        "('S-NONE','N','термоэлектрический','аналоговый',0,0,0,16,-50),"
        "('S-CASE','C','Терморезистивный','Дискретный',1,1,1,16,-50),"
        "('O''Neil\"; DROP TABLE x; --','Q',NULL,NULL,0,0,0,1,0),"
        "('o''neil\"; drop table x; --','q',NULL,NULL,0,0,0,1,0),"
        "('S-ALL','B','терморезистивный','дискретный',1,1,1,0.1,-40);\n"
        "INSERT INTO \"TemperatureThermowells\" (\"ThermowellModel\",\"FlangeConnection\","
        "\"ThreadConnection\",\"WeldedConnection\",\"ThermowellPN\") VALUES "
        "('W-FLANGE',1,0,0,40),('W-THREAD',0,1,0,63),('W-NONE',0,0,1,100);\n"
        "INSERT INTO \"TemperatureTransducers\" (\"TemperatureTransducerModel\",\"Discrete\","
        "\"MinAmbientTemperature\") VALUES ('T-DISC',1,-40),('T-NONE',0,-20);\n");
    // Child rows are added once per name, so the doubled S-ALL still has one row per child table.
    for (const char* s : {"S-ALL", "S-NONE", "S-CASE"})
        sql += TemperatureCatalogue::SensorChildRows(QString::fromUtf8(s));
    // Only the quoted name gets child rows, not its lower-case twin, so any rows found under the
    // twin would have to come from a case-blind match.
    sql += TemperatureCatalogue::SensorChildRows(kQuoted);
    for (const char* w : {"W-FLANGE", "W-THREAD", "W-NONE"})
        sql += TemperatureCatalogue::ThermowellChildRows(QString::fromUtf8(w));
    for (const char* t : {"T-DISC", "T-NONE"})
        sql += TemperatureCatalogue::TransducerChildRows(QString::fromUtf8(t));
    return sql;
}

// Records what a buffering run shows.
class ProgressRecorder : public catalogue::BufferingProgress {
public:
    // Each call is kept in order, so tests compare the whole sequence of percentages shown.
    void ShowRows(int percent) override { rows.push_back(percent); }
    // Only the last byte count is kept; -1 means it was never shown.
    void ShowBytes(std::int32_t b) override { bytes = b; }
    void ShowObjects(int percent) override { objects.push_back(percent); }
    std::vector<int> rows;
    std::vector<int> objects;
    std::int32_t bytes = -1;
};

void LoadBuffer(DravBuffer& buffer, catalogue::BufferingProgress* progress = nullptr) {
    // The total from CountRecords is what Load measures its progress against, and done must come
    // back equal to it.
    std::int32_t total = buffer.CountRecords();
    std::int32_t done = 0;
    buffer.Load(progress, total, done);
    EXPECT_EQ(done, total);
}

// Loads a buffer whose load must fail; the error's text.
QString LoadError(DravBuffer& buffer) {
    std::int32_t total = buffer.CountRecords();
    std::int32_t done = 0;
    // If Load returns normally, a failure is recorded and an empty string comes back, so any check
    // on the message fails as well.
    try {
        buffer.Load(nullptr, total, done);
    } catch (const platform::EDatabaseError& e) {
        return e.Message();
    }
    ADD_FAILURE() << "no error";
    return {};
}

// One model read three ways: from the database, copied out of a data buffer, and looked up
// among the buffered models.
template <class M> struct Paths {
    // db comes from the database, copy from the raw data buffer, and buffered from the models
    // BufferModels placed.
    M db, copy, buffered;
};

// All three start as copies of start, so a lookup that finds nothing leaves start visible. if
// constexpr picks the matching trio of calls at compile time, and any type other than the first
// two takes the transducer branch. The buffered lookup needs BufferModels to have run.
template <class M>
Paths<M> ReadPaths(CTemperatureBase& base, const DravBuffer& buffer, const QString& name,
                   const M& start = {}) {
    Paths<M> p{start, start, start};
    if constexpr (std::is_same_v<M, SensorModelData>) {
        base.LoadSensorModel(name, p.db);
        base.CopySensorModelFromBuffer(name, p.copy, buffer);
        base.GetBufferedSensorModel(name, p.buffered, true);
    } else if constexpr (std::is_same_v<M, ThermowellModelData>) {
        base.LoadThermowellModel(name, p.db);
        base.CopyThermowellModelFromBuffer(name, p.copy, buffer);
        base.GetBufferedThermowellModel(name, p.buffered, true);
    } else {
        base.LoadTransducerModel(name, p.db);
        base.CopyTransducerModelFromBuffer(name, p.copy, buffer);
        base.GetBufferedTransducerModel(name, p.buffered, true);
    }
    return p;
}

// Relies on the records' operator== and names the model in each failure.
template <class M> void ExpectAgree(const Paths<M>& p, const QString& name) {
    EXPECT_TRUE(p.db == p.copy) << "buffer copy differs: " << name.toStdString();
    EXPECT_TRUE(p.db == p.buffered) << "buffered model differs: " << name.toStdString();
}

// Members initialise in declaration order, so the catalogue exists before base and buffer read its
// settings. The constructor loads the buffer before BufferModels reads it.
struct Buffered {
    TemperatureCatalogue catalogue{Rows()};
    CTemperatureBase base{catalogue.Settings()};
    DravBuffer buffer{catalogue.Settings()};
    Buffered() {
        LoadBuffer(buffer);
        EXPECT_TRUE(base.BufferModels(nullptr, buffer));
    }
};

enum class Kind { Sensor, Thermowell, Transducer };

// expected is what Counts gives for the database read of this model.
struct GateCase {
    const char* label;
    Kind kind;
    QString model;
    Counts_t expected; // list lengths in the loaders' order
};

// Lets gtest print a case by its label rather than its bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.label;
}

class LoadGates : public ::testing::TestWithParam<GateCase> {};

// The rows a model's flags let in are the same whether read from the database, copied out of
// the data buffer or looked up among the buffered models.
TEST_P(LoadGates, EveryPathTakesTheRowsTheFlagsLetIn) {
    const GateCase& c = GetParam();
    // Every case builds its own catalogue and buffers, so no state passes between cases.
    Buffered b;
    // A switch is needed because ReadPaths and Counts are picked by type at compile time.
    switch (c.kind) {
    case Kind::Sensor: {
        const auto p = ReadPaths<SensorModelData>(b.base, b.buffer, c.model);
        EXPECT_EQ(Counts(p.db), c.expected);
        ExpectAgree(p, c.model);
        break;
    }
    case Kind::Thermowell: {
        const auto p = ReadPaths<ThermowellModelData>(b.base, b.buffer, c.model);
        EXPECT_EQ(Counts(p.db), c.expected);
        ExpectAgree(p, c.model);
        break;
    }
    case Kind::Transducer: {
        const auto p = ReadPaths<TransducerModelData>(b.base, b.buffer, c.model);
        EXPECT_EQ(Counts(p.db), c.expected);
        ExpectAgree(p, c.model);
        break;
    }
    }
}

// S-ALL opens every list, giving one row each. S-NONE's flags shut six of the twelve lists, and
// the quoted name has the same flags, so it shows the same shape. The lower-case twin and an
// unknown name find nothing at all. An analog transducer loses only its first list.
INSTANTIATE_TEST_SUITE_P(
    TemperatureCatalogue, LoadGates,
    ::testing::Values(
        GateCase{"AllGatesOpen", Kind::Sensor, "S-ALL", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        GateCase{"AllGatesShut", Kind::Sensor, "S-NONE", {0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1}},
        // "Дискретный" and "Терморезистивный" are not the texts the gates ask for.
        GateCase{"TextGatesCompareCase", Kind::Sensor, "S-CASE",
                 {0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
        GateCase{"QuotesAndSqlText", Kind::Sensor, kQuoted, {0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1}},
        GateCase{"OtherLetterCaseFindsOnlyItsOwn", Kind::Sensor, kQuotedLower,
                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        GateCase{"UnknownSensor", Kind::Sensor, "S-MISSING", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        GateCase{"FlangedWell", Kind::Thermowell, "W-FLANGE", {1, 1, 1}},
        GateCase{"ThreadedWell", Kind::Thermowell, "W-THREAD", {0, 1, 1}},
        // A welded well takes the sensor by thread: its threads are read without ThreadConnection.
        GateCase{"WeldedWellKeepsThreads", Kind::Thermowell, "W-NONE", {0, 1, 1}},
        GateCase{"DiscreteTransducer", Kind::Transducer, "T-DISC", {1, 1, 1, 1}},
        GateCase{"AnalogTransducer", Kind::Transducer, "T-NONE", {0, 1, 1, 1}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(TemperatureLoaders, ReadEveryFieldAsItsColumnWithKeysEmpty) {
    Buffered b;
    // The catalogue holds two S-ALL rows; the first, series A, is the one read.
    const auto s = ReadPaths<SensorModelData>(b.base, b.buffer, QStringLiteral("S-ALL"));
    // The first of two models of one name serves.
    EXPECT_EQ(s.db.TechData.TemperatureSensorSeries, QStringLiteral("A"));
    // The float field is compared with 0.1f, the value 0.1 takes after conversion.
    EXPECT_EQ(s.db.TechData.SensorPN, 0.1f);
    EXPECT_EQ(s.db.TechData.MinAmbientTemperature, -40.0f);
    ASSERT_EQ(s.db.Flanges.size(), 1u);
    EXPECT_EQ(s.db.Flanges[0].PN, 0.1f);
    // The sensor flange row sets SurfaceType, not SurfaceName, so SurfaceName stays empty.
    EXPECT_EQ(s.db.Flanges[0].SurfaceName, QString());
    EXPECT_TRUE(s.db.Flanges[0].DN25);
    EXPECT_EQ(s.db.ImplosionProtection[0].MinAmbientTemperature, -40.0f);
    EXPECT_EQ(s.db.TemperatureRanges[0].BaseAccuracy, 0.15f);
    EXPECT_TRUE(s.db.TRConnectionCircuits[0]._4_wire_connection);
    // Loaded child records leave their model-name key empty, unlike the raw buffer rows checked
    // below.
    EXPECT_TRUE(s.db.Flanges[0].TemperatureSensorModel.isEmpty());
    EXPECT_TRUE(s.db.Transducers[0].TemperatureModel.isEmpty());
    const auto t = ReadPaths<TransducerModelData>(b.base, b.buffer, QStringLiteral("T-DISC"));
    EXPECT_EQ(t.db.TechData.MinAmbientTemperature, -40);
    // The fraction of -52.5 survives the read.
    EXPECT_EQ(t.db.ImplosionProtection[0].MinAmbientTemperature, -52.5f);
    EXPECT_EQ(t.db.TemperatureRanges[0].ErrorPr, 0.1f);
    // The raw buffer keeps each row's model name.
    EXPECT_EQ(b.buffer.List<TemperatureSensors_Threads>()[0].TemperatureModel,
              QStringLiteral("S-ALL"));
}

// s-all differs from S-ALL only in letter case. The caller's record has a ControlType of discrete,
// so the check also shows that a missing model's stale fields do not make the loaders add rows.
TEST(TemperatureLoaders, UnknownNameKeepsTheCallersRecordAndItsGates) {
    Buffered b;
    SensorModelData start;
    start.TechData.TemperatureSensorSeries = QStringLiteral("kept");
    start.TechData.ControlType = QStringLiteral("дискретный");
    // M is deduced from start here.
    const auto p = ReadPaths(b.base, b.buffer, QStringLiteral("s-all"), start);
    EXPECT_TRUE(p.db == start);
    ExpectAgree(p, QStringLiteral("s-all"));
}

// Each load appends to the lists rather than clearing them, so every list S-NONE opens holds two
// rows after two loads.
TEST(TemperatureLoaders, TwoLoadsAppendTwice) {
    TemperatureCatalogue catalogue(Rows());
    CTemperatureBase base(catalogue.Settings());
    SensorModelData m;
    base.LoadSensorModel(QStringLiteral("S-NONE"), m);
    base.LoadSensorModel(QStringLiteral("S-NONE"), m);
    EXPECT_EQ(Counts(m), (Counts_t{0, 0, 2, 2, 2, 0, 0, 2, 0, 2, 0, 2}));
    ThermowellModelData w;
    base.LoadThermowellModel(QStringLiteral("W-FLANGE"), w);
    base.LoadThermowellModel(QStringLiteral("W-FLANGE"), w);
    EXPECT_EQ(Counts(w), (Counts_t{2, 2, 2}));
}

// Dropping the transducer IP table makes the load throw with that table's name. The lists filled
// before it keep their row ({1, 1, 0, 0}), and the tech data already read stays.
TEST(TemperatureLoaders, AFailingTableEndsTheLoadKeepingEarlierRows) {
    TemperatureCatalogue catalogue(Rows() +
                                   QStringLiteral("DROP TABLE \"TemperatureTransducers__IP\";"));
    CTemperatureBase base(catalogue.Settings());
    TransducerModelData m;
    try {
        base.LoadTransducerModel(QStringLiteral("T-DISC"), m);
        FAIL() << "no error";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TemperatureTransducers__IP")));
    }
    EXPECT_EQ(Counts(m), (Counts_t{1, 1, 0, 0}));
    EXPECT_TRUE(m.TechData.Discrete);
}

// GetBufferedSensorName returns the index it was given and writes the name when that index holds a
// model, and returns -1 past the end. All six sensor rows are buffered, including both S-ALL rows,
// so index 5 exists and index 6 does not.
TEST(TemperatureBuffering, NamesLetterCaseAndReplacement) {
    Buffered b;
    QString name = QStringLiteral("untouched");
    EXPECT_EQ(b.base.GetBufferedSensorName(0, name), 0);
    EXPECT_EQ(name, QStringLiteral("S-ALL"));
    EXPECT_EQ(b.base.GetBufferedSensorName(6, name), -1);
    EXPECT_EQ(b.base.GetBufferedSensorName(5, name), 5);
    // Another letter case finds nothing, buffered or in the buffer.
    SensorModelData none;
    // Neither lookup touches the record when the case differs, so it still equals a default one.
    b.base.GetBufferedSensorModel(QStringLiteral("s-all"), none);
    b.base.CopySensorModelFromBuffer(QStringLiteral("s-all"), none, b.buffer);
    EXPECT_TRUE(none == SensorModelData{});

    // A second run replaces the models instead of adding a second object for each.
    EXPECT_TRUE(b.base.BufferModels(nullptr, b.buffer));
    // After the second run, index 6 is still absent, so six sensors remain rather than twelve.
    EXPECT_EQ(b.base.GetBufferedSensorName(6, name), -1);
    // A run that places no sensor keeps what was buffered.
    TemperatureCatalogue empty;
    DravBuffer nothing(empty.Settings());
    LoadBuffer(nothing);
    EXPECT_FALSE(b.base.BufferModels(nullptr, nothing));
    EXPECT_TRUE(b.base.IsBuffered());
    EXPECT_EQ(b.base.GetBufferedSensorName(5, name), 5);

    // After FreeBuffer, no index finds a name.
    b.base.FreeBuffer();
    EXPECT_FALSE(b.base.IsBuffered());
    EXPECT_EQ(b.base.GetBufferedSensorName(0, name), -1);
}

TEST(TemperatureBuffering, ObjectsStepTheSecondBar) {
    // Six models and no child rows, so the objects bar steps once per model and the bytes are the
    // tech records alone.
    TemperatureCatalogue catalogue(QStringLiteral(
        "INSERT INTO \"TemperatureSensors\" (\"TemperatureSensorModel\") VALUES ('a'),('b'),('c');"
        "INSERT INTO \"TemperatureThermowells\" (\"ThermowellModel\") VALUES ('w1'),('w2');"
        "INSERT INTO \"TemperatureTransducers\" (\"TemperatureTransducerModel\") VALUES ('t');"));
    CTemperatureBase base(catalogue.Settings());
    ProgressRecorder progress;
    const BufferingResult result = BufferTemperatureModels(base, catalogue.Settings(), &progress);
    // Each step is Percent(i, 6) truncated: 1/6 gives 16, 4/6 gives 66, and 6/6 gives 100.
    EXPECT_EQ(progress.objects, (std::vector<int>{16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(result.Objects, 6);
    EXPECT_EQ(progress.bytes, result.Bytes);
    EXPECT_EQ(result.Bytes, static_cast<std::int32_t>(3 * sizeof(TemperatureSensorTechData) +
                                                      2 * sizeof(TemperatureThermowellTechData) +
                                                      sizeof(TemperatureTransducerTechData)));
}

// rows is the number of IP rows inserted; shown is the sequence of row percentages expected.
struct RowsCase {
    int rows;
    std::vector<int> shown;
};

class RowProgress : public ::testing::TestWithParam<RowsCase> {};

// Only one table holds rows; the bytes are the rows times their sizes.
TEST_P(RowProgress, BarFollowsRowsAndBytesFollowRecordSizes) {
    QString sql;
    // With no column list, the values fill the IP table's columns in order: model, dust, then
    // water, where water is the row number. Every row names the same model m.
    for (int i = 0; i < GetParam().rows; ++i)
        sql += QStringLiteral("INSERT INTO \"TemperatureSensors__IP\" VALUES ('m', '6', '%1');")
                   .arg(i);
    TemperatureCatalogue holder(sql);
    DravBuffer buffer(holder.Settings());
    ProgressRecorder progress;
    std::int32_t total = buffer.CountRecords();
    std::int32_t done = 0;
    // Every other table is empty, so the record total is just these rows; with zero rows, the bar
    // is never shown.
    EXPECT_EQ(total, GetParam().rows);
    buffer.Load(&progress, total, done);
    EXPECT_EQ(progress.rows, GetParam().shown);
    EXPECT_EQ(buffer.GetMemoryUsed(),
              static_cast<std::int32_t>(GetParam().rows * sizeof(TemperatureSensors_IP)));
    for (const TemperatureSensors_IP& row : buffer.List<TemperatureSensors_IP>())
        EXPECT_EQ(row.TemperatureSensorModel, QStringLiteral("m"));
}

INSTANTIATE_TEST_SUITE_P(TemperatureBuffering, RowProgress,
                         ::testing::Values(RowsCase{1, {100}}, RowsCase{3, {33, 66, 100}},
                                           RowsCase{0, {}}));

// Results are held between 0 and 100. With no total, 0 done gives 0 and any other count gives 100.
// Half of INT32_MAX over INT32_MAX gives 49, so the division truncates and does not overflow.
TEST(TemperatureBuffering, PercentStaysWithinTheBar) {
    EXPECT_EQ(catalogue::Percent(0, 0), 0);
    EXPECT_EQ(catalogue::Percent(1, 0), 100);
    EXPECT_EQ(catalogue::Percent(7, 3), 100);
    EXPECT_EQ(catalogue::Percent(-1, 3), 0);
    EXPECT_EQ(catalogue::Percent(1, 3), 33);
    EXPECT_EQ(catalogue::Percent(INT32_MAX, INT32_MAX), 100);
    EXPECT_EQ(catalogue::Percent(INT32_MAX / 2, INT32_MAX), 49);
}

// rows fills the catalogue, dropped names the table removed afterwards, and fails says whether
// loading it must throw.
struct MissingTableCase {
    const char* name;
    QString rows;
    QString dropped;
    bool fails;
};

void PrintTo(const MissingTableCase& c, std::ostream* os) { *os << c.name; }

class MissingTable : public ::testing::TestWithParam<MissingTableCase> {};

// A table a database load would read fails the run, as the unbuffered search fails on it; one
// that no model's record lets in may be missing.
TEST_P(MissingTable, FailsTheRunWhenALoadWouldReadIt) {
    const MissingTableCase& c = GetParam();
    // Buffering first from a full catalogue lets a failed run later be checked against the models
    // it should keep.
    TemperatureCatalogue before(Rows());
    CTemperatureBase base(before.Settings());
    BufferTemperatureModels(base, before.Settings(), nullptr);
    TemperatureCatalogue catalogue(c.rows + QStringLiteral("DROP TABLE \"%1\";").arg(c.dropped));
    DravBuffer buffer(catalogue.Settings());
    // A table no model needs is absent without harm: the load reaches 100 and buffering does not
    // throw.
    if (!c.fails) {
        ProgressRecorder progress;
        LoadBuffer(buffer, &progress);
        ASSERT_FALSE(progress.rows.empty());
        EXPECT_EQ(progress.rows.back(), 100);
        EXPECT_NO_THROW(BufferTemperatureModels(base, catalogue.Settings(), nullptr));
        return;
    }
    const QString error = LoadError(buffer);
    // The error names the dropped table exactly once.
    EXPECT_EQ(error.count(c.dropped), 1) << error.toStdString();
    // The models buffered before stay, one of each name.
    EXPECT_THROW(BufferTemperatureModels(base, catalogue.Settings(), nullptr),
                 platform::EDatabaseError);
    QString name;
    EXPECT_TRUE(base.IsBuffered());
    // Six sensors were buffered before, so index 5 exists and index 6 does not; the failed run
    // neither cleared nor doubled them.
    EXPECT_EQ(base.GetBufferedSensorName(5, name), 5);
    EXPECT_EQ(base.GetBufferedSensorName(6, name), -1);
}

// One sensor whose record opens no gate: no discrete, flange, thread, resistive or sleeve rows.
const QString kPlainSensor = QStringLiteral(
    "INSERT INTO \"TemperatureSensors\" (\"TemperatureSensorModel\",\"Method\",\"ControlType\") "
    "VALUES ('S-NONE','термоэлектрический','аналоговый');");

// S-ALL reads the threads table, every model reads the cable lengths, and the transducer table
// holds models. The plain thermoelectric sensor needs no resistive mounting lengths, and a
// catalogue with no wells needs no well flanges.
INSTANTIATE_TEST_SUITE_P(
    TemperatureBuffering, MissingTable,
    ::testing::Values(
        MissingTableCase{"GatedChildOfAModel", Rows(), "TemperatureSensors__Threads", true},
        MissingTableCase{"ChildEveryModelReads", Rows(), "TemperatureSensors__CableLengths", true},
        MissingTableCase{"ModelTable", Rows(), "TemperatureTransducers", true},
        MissingTableCase{"ChildNoModelReaches", kPlainSensor,
                         "TemperatureSensors__ThermoResistorsMountingLengths", false},
        MissingTableCase{"ChildOfNoModel", kPlainSensor, "TemperatureThermowells__Flanges",
                         false}));

// A file damaged in the middle of a table fails the run, the table named once: the rows read
// before the damage never pass for the whole table, and the models buffered before stay.
TEST(TemperatureBuffering, ReadErrorMidTableFailsTheRun) {
    // Four IP rows come from Rows. The recursive query adds 400 more for S-NONE, each water value
    // zero-padded to 300 digits, so the table spans many pages and damage in its middle falls
    // after some rows are read.
    QString rows = Rows() + QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO \"TemperatureSensors__IP\" SELECT 'S-NONE', '6', printf('%.300d', i) FROM n;");
    TemperatureCatalogue catalogue(rows);
    CTemperatureBase base(catalogue.Settings());
    BufferTemperatureModels(base, catalogue.Settings(), nullptr);
    testing_support::DamageTableMidway(catalogue.File(), QStringLiteral("TemperatureSensors__IP"));

    DravBuffer buffer(catalogue.Settings());
    const QString error = LoadError(buffer);
    EXPECT_EQ(error.count(QStringLiteral("TemperatureSensors__IP")), 1) << error.toStdString();
    const std::size_t read = buffer.List<TemperatureSensors_IP>().size();
    // More than the four rows from Rows and fewer than all 404 were read before the error.
    EXPECT_GT(read, 4u);
    EXPECT_LT(read, 404u);
    // The load stopped at the damage, so the well table after it was never reached.
    EXPECT_TRUE(buffer.List<TemperatureThermowellTechData>().empty());
    EXPECT_THROW(BufferTemperatureModels(base, catalogue.Settings(), nullptr),
                 platform::EDatabaseError);
    SensorModelData model;
    base.GetBufferedSensorModel(QStringLiteral("S-NONE"), model);
    // S-NONE buffered before the damage keeps its 401 IP rows: one from Rows and 400 from the
    // query.
    EXPECT_EQ(model.IP.size(), 401u);
}

TEST(TemperatureBuffering, MissingColumnStopsTheLoadKeepingEarlierTables) {
    TemperatureCatalogue catalogue(
        Rows() + QStringLiteral("ALTER TABLE \"TemperatureThermowells\" DROP COLUMN "
                                "\"ThermowellPN\";"));
    DravBuffer buffer(catalogue.Settings());
    const QString error = LoadError(buffer);
    // The error names the table in double quotes and the missing column.
    EXPECT_TRUE(error.contains(QStringLiteral("\"TemperatureThermowells\"")));
    EXPECT_TRUE(error.contains(QStringLiteral("ThermowellPN")));
    // Sensor tables are read before the wells: six sensor records, and four rows in each child
    // table (S-ALL, S-NONE, S-CASE and the quoted name).
    EXPECT_EQ(buffer.List<TemperatureSensorTechData>().size(), 6u);
    EXPECT_EQ(buffer.List<TemperatureSensors_Transducers>().size(), 4u);
    EXPECT_TRUE(buffer.List<TemperatureThermowellTechData>().empty());
    EXPECT_TRUE(buffer.List<TemperatureTransducerTechData>().empty());
    // Memory used is the row count times the record size, summed over just the tables loaded
    // before the failure.
    EXPECT_EQ(buffer.GetMemoryUsed(),
              static_cast<std::int32_t>(6 * sizeof(TemperatureSensorTechData) +
                                        4 * (sizeof(TemperatureSensor_DiscreteSettings) +
                                             sizeof(TemperatureSensor_Flanges) +
                                             sizeof(TemperatureSensors_IP) +
                                             sizeof(TemperatureSensors_CableLengths) +
                                             sizeof(TemperatureSensors_MountingLengths) +
                                             sizeof(TemperatureSensors_TRMountingLengths) +
                                             sizeof(TemperatureSensors_TemperatureRanges) +
                                             sizeof(TemperatureSensors_TRConnectionCircuits) +
                                             sizeof(TemperatureSensors_Threads) +
                                             sizeof(TemperatureSensors_ImplosionProtection) +
                                             sizeof(TemperatureSensors_Thermowells) +
                                             sizeof(TemperatureSensors_Transducers))));
    // The same failure ends a whole run, which then buffers nothing.
    CTemperatureBase base(catalogue.Settings());
    EXPECT_THROW(BufferTemperatureModels(base, catalogue.Settings(), nullptr),
                 platform::EDatabaseError);
    // This base had buffered nothing before, and the failed run leaves it so.
    EXPECT_FALSE(base.IsBuffered());
}

// The column is looked for at the first row: an empty table without it loads as empty.
TEST(TemperatureBuffering, EmptyTableLackingAColumnLoads) {
    TemperatureCatalogue catalogue(
        kPlainSensor + QStringLiteral("ALTER TABLE \"TemperatureThermowells\" DROP COLUMN "
                                      "\"ThermowellPN\";"));
    CTemperatureBase base(catalogue.Settings());
    // One sensor is the only object, and the empty well table is read without its column being
    // looked up.
    EXPECT_EQ(BufferTemperatureModels(base, catalogue.Settings(), nullptr).Objects, 1);
    EXPECT_TRUE(base.IsBuffered());
}

// Built from values alone, following no settings: a path or password holding the connection
// string's own pieces still opens the file named.
TEST(TemperatureCatalogueConnection, OpensTheNamedFileWhateverItsPiecesHold) {
    // The file names carry the connection-string pieces DefaultDir and DBQ; the test renames the
    // catalogue to each name and points BaseDir and the password elsewhere.
    for (const QString& name : {QStringLiteral("a;DefaultDir=b.mdb"),
                                QStringLiteral("x;Extended Properties=DBQ=y.mdb")}) {
        TemperatureCatalogue catalogue(Rows());
        catalogue::ConnectionSettings settings = catalogue.Settings();
        settings.BasePath = catalogue.Folder() + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::rename(catalogue.File(), settings.BasePath));
        settings.BaseDir = QStringLiteral("/nowhere");
        settings.Password = QStringLiteral("p;DBQ=/nowhere/other.mdb;DefaultDir=/nowhere");
        CTemperatureBase base(settings);
        // Eleven models means the renamed file, not another, was opened; the record count is
        // higher because child rows count too.
        EXPECT_EQ(base.CountModels(), 11) << name.toStdString();
        DravBuffer buffer(settings);
        EXPECT_GT(buffer.CountRecords(), 11);
        EXPECT_NO_THROW(BufferTemperatureModels(base, settings, nullptr));
        CServiceBase service(settings);
        platform::StringList threads;
        service.GetThreads(threads, 0);
        EXPECT_TRUE(threads.ToStringList().contains(QStringLiteral("M20x1,5")));
        // The other kinds' objects are built from the same values.
        CPressureBase pressure(settings);
        CPermeatorBase permeator(settings);
        CLevelBase level(settings);
        CFlowBase flow(settings);
        // Nothing was created at the path hidden in the password.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/nowhere/other.mdb")));
    }
}

// What a catalogue in WAL mode holds beside it when the program that changed it stopped short of
// writing the changes into the file.
enum class Journal { None, Empty, Unapplied };

// name labels the case, and journal says what sits beside the catalogue.
struct WalCase {
    const char* name;
    Journal journal;
};

void PrintTo(const WalCase& c, std::ostream* os) {
    *os << c.name;
}

// A file that cannot be opened reads as empty, so a missing journal matches an empty one.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the SQL and closes without copying the journal into the file, leaving no -shm.
void LeaveInJournal(const QString& file, const char* sql) {
    // SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE keeps the change only in the -wal file when the connection
    // closes, and the -shm is deleted so only the file and its journal remain.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    QFile::remove(file + QStringLiteral("-shm"));
}

// A catalogue in WAL mode in a folder the user cannot write, where SQLite cannot make the files
// it keeps beside it: read as it is when the journal holds nothing, refused with a message naming
// the catalogue and its journal when the journal holds changes the file lacks (a model deleted
// there would come back).
class WalCatalogueInAReadOnlyFolder : public testing::TestWithParam<WalCase> {};

TEST_P(WalCatalogueInAReadOnlyFolder, IsReadOnlyWithEveryCommittedChange) {
    const WalCase& c = GetParam();
    TemperatureCatalogue catalogue(Rows());
    const QString wal = catalogue.File() + QStringLiteral("-wal");
    const QString shm = catalogue.File() + QStringLiteral("-shm");
    // After the switch and close, no -wal may remain, so each case starts from the journal it
    // builds itself.
    testing_support::ExecuteSql(catalogue.File(), QStringLiteral("PRAGMA journal_mode=WAL;"));
    ASSERT_FALSE(QFile::exists(wal));
    if (c.journal == Journal::Empty) {
        QFile empty(wal);
        // Opening for writing leaves an empty -wal file.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    } else if (c.journal == Journal::Unapplied) {
        LeaveInJournal(catalogue.File(), "DELETE FROM \"TemperatureSensors\" WHERE "
                                         "\"TemperatureSensorModel\" = 'S-NONE'");
        ASSERT_GT(QFileInfo(wal).size(), 0);
    }
    ASSERT_FALSE(QFile::exists(shm));
    const QByteArray journalBefore = Bytes(wal);
    // The folder's mode is saved so it can be restored for the temporary folder to be removed.
    const auto folderMode = QFile::permissions(catalogue.Folder());
    // The folder keeps only read and search rights and the file only read, so SQLite cannot create
    // its -shm or write anything.
    ASSERT_TRUE(QFile::setPermissions(catalogue.Folder(), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
    QFile::setPermissions(catalogue.File(), QFile::ReadOwner | QFile::ReadOther);
    const catalogue::ConnectionSettings settings = catalogue.Settings();
    const bool refused = c.journal == Journal::Unapplied;
    EXPECT_TRUE(testing_support::RunUnprivileged([&] {
        CTemperatureBase base(settings);
        int models = -1;
        QString message;
        try {
            models = base.CountModels();
        } catch (const platform::EDatabaseError& e) {
            message = e.Message();
        }
        int buffered = -1;
        try {
            buffered = BufferTemperatureModels(base, settings, nullptr).Objects;
        } catch (const platform::EDatabaseError&) {
        }
        std::fprintf(stderr, "%d models, %d buffered: %s\n", models, buffered,
                     message.toUtf8().constData());
        // With nothing unapplied, all eleven models are counted and buffered.
        if (!refused)
            return models == 11 && buffered == 11 && base.IsBuffered();
        // With unapplied changes, both calls must throw, and the message must name the catalogue
        // and its -wal in double quotes.
        return models < 0 && buffered < 0 && !base.IsBuffered() &&
               message.contains(QLatin1Char('"') + settings.BasePath + QLatin1Char('"')) &&
               message.contains(QLatin1Char('"') + wal + QLatin1Char('"'));
    }));
    // Permissions are restored before the checks so the temporary folder can be cleaned up
    // whatever happens.
    QFile::setPermissions(catalogue.Folder(), folderMode);
    EXPECT_FALSE(QFile::exists(shm));
    EXPECT_EQ(QFile::exists(wal), c.journal != Journal::None);
    // The read left the journal byte for byte as it was.
    EXPECT_EQ(Bytes(wal), journalBefore);
}

INSTANTIATE_TEST_SUITE_P(TemperatureCatalogueConnection, WalCatalogueInAReadOnlyFolder,
                         testing::Values(WalCase{"NoJournal", Journal::None},
                                         WalCase{"EmptyJournal", Journal::Empty},
                                         WalCase{"JournalWithADeletedModel", Journal::Unapplied}),
                         [](const testing::TestParamInfo<WalCase>& row) {
                             return std::string(row.param.name);
                         });

// Every model of the sample reads alike on every path, through the engine's objects too; the
// rows its flags exclude stay out on every path.
TEST(SampleTemperatureModels, EveryPathAgreesModelByModel) {
    catalogue::ConnectionSettings settings;
    // The sample catalogue's path is fixed when the tests are built; BaseDir is left unset.
    settings.BasePath = QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE);
    CTemperatureBase base(settings);
    DravBuffer buffer(settings);
    LoadBuffer(buffer);
    ASSERT_TRUE(base.BufferModels(nullptr, buffer));

    // Counts sensors whose sleeve flag is off but which have well rows in the buffer. Those rows
    // must stay out of the model, and the sample must hold at least five such sensors.
    int sensorsWithExcludedWells = 0;
    for (const auto& record : buffer.List<TemperatureSensorTechData>()) {
        const QString& name = record.TemperatureSensorModel;
        const auto p = ReadPaths<SensorModelData>(base, buffer, name);
        ExpectAgree(p, name);
        const ITemperatureSettings& factory = testing_support::FactoryTemperatureSettings();
        // Three sensors are loaded by the three engine methods, and each must equal the database
        // read.
        CTemperatureSensor fromDb(base, factory), fromBuffered(base, factory),
            fromBuffer(base, factory);
        fromDb.LoadTechData(name);
        fromBuffered.LoadBufferedTechData(name);
        fromBuffer.LoadTechDataFromDataBuffer(name, buffer);
        EXPECT_EQ(fromDb.GetModelName(), name);
        EXPECT_TRUE(fromDb.Data == p.db && fromBuffered.Data == p.db && fromBuffer.Data == p.db)
            << name.toStdString();
        if (!record.ProtectionSleeveConstruction && buffer.RowsOf<TemperatureSensors_Thermowells>(name)) {
            ++sensorsWithExcludedWells;
            EXPECT_TRUE(p.db.Thermowells.empty());
        }
    }
    EXPECT_GE(sensorsWithExcludedWells, 5);
    // The sample must hold more than nine wells for the loop below to mean anything.
    EXPECT_GT(buffer.List<TemperatureThermowellTechData>().size(), 9u);
    for (const auto& record : buffer.List<TemperatureThermowellTechData>()) {
        const auto p = ReadPaths<ThermowellModelData>(base, buffer, record.ThermowellModel);
        ExpectAgree(p, record.ThermowellModel);
        CTemperatureThermowell well(base, testing_support::FactoryTemperatureSettings());
        well.LoadBufferedTechData(record.ThermowellModel);
        EXPECT_TRUE(well.Data == p.db);
        // Flanged and welded wells keep the threads that take the sensor.
        if (record.ThermowellModel == QStringLiteral("TW 101")) {
            EXPECT_EQ(p.db.Threads.size(), 2u);
        }
    }
    for (const auto& record : buffer.List<TemperatureTransducerTechData>()) {
        const auto p = ReadPaths<TransducerModelData>(base, buffer, record.TemperatureTransducerModel);
        ExpectAgree(p, record.TemperatureTransducerModel);
        CTemperatureTransducer transducer(base, testing_support::FactoryTemperatureSettings());
        transducer.LoadTechDataFromDataBuffer(record.TemperatureTransducerModel, buffer);
        EXPECT_TRUE(transducer.Data == p.db);
    }
}

} // namespace
