/*
 * Tests how catalogue objects read a SQLite file when it is missing, foreign, incomplete,
 * malformed or locked by another connection. Each test first creates a CatalogueFixture, which
 * installs private settings, and only then builds objects from CatalogueSettingsSource(). One
 * parameterized suite crosses three file faults with eight reads. Another runs four reads against
 * a writer's exclusive lock, and the transaction tests check that nested loads share one outer
 * transaction. The writer is a second Qt SQLite connection with a zero busy timeout, so lock
 * contention shows at once instead of waiting.
 */
#include "catalogue/DataAccess.h"
#include "CatalogueFixture.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Exceptions.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace {

// FailingReadName indexes its name array by this enum's integer value, so the two must stay in the
// same order.
enum class Fault { MissingFile, NotSqlite, MissingTable };

// gtest calls this to print the parameter in failure messages.
void PrintTo(Fault f, std::ostream* os) {
    *os << static_cast<int>(f);
}

// name becomes the test name suffix, table is the text the error message must contain, and call
// performs the read.
struct FailingRead {
    const char* name;
    const char* table;
    std::function<void()> call;
};

void PrintTo(const FailingRead& c, std::ostream* os) {
    *os << c.name;
}

// For example, (NotSqlite, the "CountModels" read) gives "NotSqlite_CountModels". Both parts must
// stay valid identifier characters for gtest.
std::string FailingReadName(const ::testing::TestParamInfo<std::tuple<Fault, FailingRead>>& info) {
    static const char* faults[] = {"MissingFile", "NotSqlite", "MissingTable"};
    return std::string(faults[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::get<1>(info.param).name;
}

class FailingReads : public ::testing::TestWithParam<std::tuple<Fault, FailingRead>> {};

// Whatever is wrong with the catalogue, the read raises the data-access error naming the table
// (and the file, when the file itself is at fault) and never leaves a new catalogue file behind.
TEST_P(FailingReads, RaiseDatabaseErrorNamingTheTable) {
    const auto& [fault, read] = GetParam();
    // The lambdas build their catalogue objects inside call, so those objects see this fixture's
    // settings and the fault prepared below.
    CatalogueFixture fixture;
    switch (fault) {
    // Nothing is written, so the path names a file that does not exist.
    case Fault::MissingFile:
        break;
    case Fault::NotSqlite: {
        QFile f(fixture.DatabaseFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        static const char kJet[] = "Standard Jet DB\0 this is no SQLite file at all";
        // Constructing with sizeof keeps the embedded NUL and the trailing one. The resulting
        // block is repeated 100 times.
        f.write(QByteArray(kJet, sizeof kJet).repeated(100));
        break;
    }
    case Fault::MissingTable:
        // The result is a valid SQLite file without the table any of the reads needs.
        fixture.Build(QStringLiteral("CREATE TABLE \"Unrelated\" (\"A\" TEXT);"));
        break;
    }
    try {
        read.call();
        // This is reached only when call returns normally. Exceptions of any other type escape the
        // catch and gtest reports them.
        FAIL() << "no error raised";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(read.table))) << e.what();
        // With a missing table the file itself is sound, so only the table has to be named.
        if (fault != Fault::MissingTable) {
            EXPECT_TRUE(e.Message().contains(fixture.DatabaseFile())) << e.what();
        }
    }
    // For MissingFile the read must not create the file. In the other two cases the test wrote the
    // file, so it must still exist.
    EXPECT_EQ(QFile::exists(fixture.DatabaseFile()), fault != Fault::MissingFile);
}

// Combine produces 3 faults × 8 reads = 24 cases.
INSTANTIATE_TEST_SUITE_P(
    CatalogueReads, FailingReads,
    ::testing::Combine(
        ::testing::Values(Fault::MissingFile, Fault::NotSqlite, Fault::MissingTable),
        ::testing::Values(FailingRead{"TreeRecords", "TemperatureSensors",
                                      [] {
                                          CTemperatureBase b{CatalogueSettingsSource()};
                                          std::vector<TTreeRecord> l;
                                          b.GetTreeRecords(l);
                                      }},
                          FailingRead{"CountModels", "TemperatureSensors",
                                      [] {
                                          CTemperatureBase b{CatalogueSettingsSource()};
                                          b.CountModels();
                                      }},
                          FailingRead{"DifferingFields", "TemperatureSensors",
                                      [] {
                                          CTemperatureBase b{CatalogueSettingsSource()};
                                          platform::StringList models, fields;
                                          b.GetDifferingFields(models, fields);
                                      }},
                          FailingRead{"ThermowellCodes", "TemperatureThermowells__OrderingCodes",
                                      [] {
                                          CTemperatureBase b{CatalogueSettingsSource()};
                                          TemperatureOrderingCodesList l;
                                          b.LoadOrderingCodes(QStringLiteral("K"), 2, l);
                                      }},
                          FailingRead{"PressureProducers", "PressureProducers",
                                      [] {
                                          CPressureBase b{CatalogueSettingsSource()};
                                          platform::StringList l;
                                          b.GetProducers(l);
                                      }},
                          FailingRead{"SealFullName", "PermeatorProducers",
                                      [] {
                                          CPermeatorBase b{CatalogueSettingsSource()};
                                          b.GetProducerFullName(QStringLiteral("X"));
                                      }},
                          FailingRead{"LevelTemplates", "LevelModels__SpecTemplates",
                                      [] {
                                          CLevelBase b{CatalogueSettingsSource()};
                                          LevelSpecTemplatesList l;
                                          b.LoadSpecTemplates(QStringLiteral("K"), l);
                                      }},
                          FailingRead{"FlowTree", "FlowModels",
                                      [] {
                                          CFlowBase b{CatalogueSettingsSource()};
                                          std::vector<FTreeRecord> l;
                                          b.GetTreeRecords(l);
                                      }})),
    FailingReadName);

// Rows appended before a failure stay; a catalogue object recovers once the file is there.
TEST(CatalogueDataAccess, ValueThatIsNoIntegerFailsAfterEarlierRows) {
    // SQLite cannot turn 'two' into an integer, so the second row stores text in the INTEGER
    // column. That row is where the load fails.
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral(
        "CREATE TABLE \"Permeators__OrderingCodes\" (\"PermeatorModel\" TEXT, \"Position\" "
        "INTEGER, \"Value\" TEXT, \"Criterion1\" TEXT, \"Value1\" TEXT, \"Criterion2\" TEXT, "
        "\"Value2\" TEXT, \"Criterion3\" TEXT, \"Value3\" TEXT, \"Criterion4\" TEXT, \"Value4\" "
        "TEXT, \"Criterion5\" TEXT, \"Value5\" TEXT, \"Criterion6\" TEXT, \"Value6\" TEXT, "
        "\"Comment\" TEXT);"
        "INSERT INTO \"Permeators__OrderingCodes\" (\"PermeatorModel\", \"Position\") VALUES "
        "('S', 1);"
        "INSERT INTO \"Permeators__OrderingCodes\" (\"PermeatorModel\", \"Position\") VALUES "
        "('S', 'two');"
        "INSERT INTO \"Permeators__OrderingCodes\" (\"PermeatorModel\", \"Position\") VALUES "
        "('S', 3);"));
    CPermeatorBase base{CatalogueSettingsSource()};
    PermeatorOrderingCodesList list;
    EXPECT_THROW(base.LoadOrderingCodes(QStringLiteral("S"), list), platform::EDatabaseError);
    // The first row stays in the list after the throw, and the third row is never reached.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Position, 1);
}

// SQLite would read a quoted name that matches no column as a text literal; a read of such a
// table must fail instead of handing out the column's name as its value.
TEST(CatalogueDataAccess, MissingColumnIsAnErrorNotItsOwnName) {
    CatalogueFixture fixture;
    // The table has Producer but not ProducerFullName, which the full-name read needs.
    fixture.Build(QStringLiteral("CREATE TABLE \"PressureProducers\" (\"Producer\" TEXT);"
                                 "INSERT INTO \"PressureProducers\" VALUES ('A');"));
    CPressureBase base{CatalogueSettingsSource()};
    EXPECT_THROW(base.GetProducerFullName(QStringLiteral("A")), platform::EDatabaseError);
}

TEST(CatalogueDataAccess, ObjectReadsTheFileOnceItExists) {
    CatalogueFixture fixture;
    // Building the object needs no file. The first read fails, and the same object reads
    // successfully once Build has created the file.
    CPressureBase base{CatalogueSettingsSource()};
    platform::StringList list;
    EXPECT_THROW(base.GetProducers(list), platform::EDatabaseError);
    fixture.Build(QStringLiteral("CREATE TABLE \"PressureProducers\" (\"Producer\" TEXT, "
                                 "\"ProducerFullName\" TEXT);"
                                 "INSERT INTO \"PressureProducers\" VALUES ('A', 'A Ltd');"));
    EXPECT_TRUE(base.GetProducers(list));
    EXPECT_EQ(list.ToStringList(), QStringList({"A"}));
}

TEST(CatalogueDataAccess, QuotedIdentifiersAndReadOnlyConnection) {
    CatalogueFixture fixture;
    // The column's name is a"b, written in SQL with the quote doubled. TableRead::All gets the raw
    // name and must quote it itself.
    fixture.Build(QStringLiteral("CREATE TABLE \"T\" (\"a\"\"b\" TEXT);"
                                 "INSERT INTO \"T\" VALUES ('x');"));
    catalogue::ConnectionSettings settings;
    settings.BasePath = fixture.DatabaseFile();
    catalogue::Connection connection(settings);
    auto read = catalogue::TableRead::All(connection, QStringLiteral("T"), {"a\"b"});
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.Text(0), QStringLiteral("x"));
    // A write statement through this connection must raise the error rather than change the file.
    EXPECT_THROW(catalogue::TableRead::Statement(connection, QStringLiteral("T"),
                                                 QStringLiteral("DELETE FROM \"T\"")),
                 platform::EDatabaseError);
}

// Another connection that writes to the catalogue: while it holds its exclusive lock no reader
// gets in, and it gets the lock only while no reader holds the file.
class Writer {
public:
    explicit Writer(const QString& file) {
        // kName is fixed, so only one Writer may exist at a time. The test that needs two Writers
        // scopes the first one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        // With no busy timeout, a lock attempt against a reader fails immediately instead of
        // waiting.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        db.open();
    }
    ~Writer() {
        QSqlDatabase::database(kName).close();
        QSqlDatabase::removeDatabase(kName);
    }
    // Returns false if any reader holds the file, because the busy timeout is zero.
    bool Lock() { return QSqlQuery(QSqlDatabase::database(kName)).exec("BEGIN EXCLUSIVE"); }
    // Ends the exclusive transaction and releases the lock.
    void Unlock() { QSqlQuery(QSqlDatabase::database(kName)).exec("ROLLBACK"); }

private:
    static inline const QString kName = QStringLiteral("writer");
};

// The objects are built before the writer exists. They are reused for every read in a test, so a
// test can see whether they recover.
struct Readers {
    CFlowBase flow{CatalogueSettingsSource()};
    CPressureBase pressure{CatalogueSettingsSource()};
    CLevelBase level{CatalogueSettingsSource()};
};

struct LockedRead {
    const char* name;
    const char* table;
    std::function<void(Readers&)> read;
};

void PrintTo(const LockedRead& c, std::ostream* os) {
    *os << c.name;
}

// The sample catalogue in the fixture's file, with its first flow meter and transducer.
struct SampleCopy {
    CatalogueFixture fixture;
    SampleCopy() {
        // The copy may carry the source's permissions, and the writer needs the file writable.
        QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), fixture.DatabaseFile());
        QFile(fixture.DatabaseFile())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

using platform::EDatabaseError;

const QString kMeter = QStringLiteral("VFX 40-W");

class LockedCatalogue : public ::testing::TestWithParam<LockedRead> {};

// A writer's lock gives the data-access error naming the table, once; the read leaves no
// transaction behind, so the same objects read again once the lock is gone, and then leave the
// file free for the writer.
TEST_P(LockedCatalogue, FailsNamingTheTableAndReadsOnceTheLockIsGone) {
    SampleCopy sample;
    Readers readers;
    Writer writer(sample.fixture.DatabaseFile());
    GetParam().read(readers); // the connections are open
    // The lock succeeds only if the read above released the file.
    ASSERT_TRUE(writer.Lock());
    int errors = 0;
    try {
        // Only EDatabaseError is counted. Any other exception escapes and fails the test.
        GetParam().read(readers);
    } catch (const EDatabaseError& e) {
        ++errors;
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().table))) << e.what();
    }
    // The count must be 1: zero means the lock did not stop the read.
    EXPECT_EQ(errors, 1);
    writer.Unlock();
    // The same objects, with their connections already open, must read again.
    EXPECT_NO_THROW(GetParam().read(readers));
    // Proves that the successful read also left no transaction open.
    EXPECT_TRUE(writer.Lock());
    writer.Unlock();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LockedCatalogue,
    ::testing::Values(
        LockedRead{"FlowMeter", "FlowModels",
                   [](Readers& r) {
                       FlowTechData data;
                       FlowMeterRows rows;
                       r.flow.LoadMeterModel(kMeter, data, rows);
                       // A logic_error is not an EDatabaseError, so an empty result fails the test
                       // instead of counting as the expected error.
                       if (rows.DNList.empty())
                           throw std::logic_error("the sample meter has no sizes");
                   }},
        LockedRead{"FlowTransducer", "FlowTransducers",
                   [](Readers& r) {
                       FlowTransducerTechData data;
                       FlowTransducerRows rows;
                       r.flow.LoadTransducerModel(QStringLiteral("MassTrans 7"), data, rows);
                   }},
        LockedRead{"PressureAction", "PressureProducers",
                   [](Readers& r) {
                       // Both reads run in one transaction. Under the lock, the first read fails,
                       // which is why PressureProducers is the expected table.
                       catalogue::ReadTransaction reads(r.pressure.DatabaseConnection());
                       platform::StringList producers;
                       r.pressure.GetProducers(producers);
                       std::vector<PTreeRecord> tree;
                       r.pressure.GetTreeRecords(tree);
                   }},
        LockedRead{"LevelTemplates", "LevelModels__SpecTemplates", [](Readers& r) {
                       // LoadSpecTemplates runs first inside the transaction, so its table is the
                       // one the error must name.
                       catalogue::ReadTransaction reads(r.level.DatabaseConnection());
                       LevelSpecTemplatesList list;
                       r.level.LoadSpecTemplates(QStringLiteral("K"), list);
                       r.level.GetProducerFullName(QStringLiteral("P"));
                   }}),
    [](const auto& p) { return std::string(p.param.name); });

// A transaction holds the file for all its reads, nested loads included; a failed read inside
// it can be caught and the reads go on once the lock is gone; only the outermost guard lets the
// file go.
TEST(ReadTransactions, NestedLoadsShareTheOuterTransaction) {
    SampleCopy sample;
    CFlowBase base{CatalogueSettingsSource()};
    Writer writer(sample.fixture.DatabaseFile());
    {
        // Locking must still succeed after this line, so opening the guard alone must not hold the
        // file.
        catalogue::ReadTransaction outer(base.DatabaseConnection());
        FlowTechData data;
        FlowMeterRows rows;
        ASSERT_TRUE(writer.Lock());
        // The nested load fails under the lock but leaves the outer guard usable.
        EXPECT_THROW(base.LoadMeterModel(kMeter, data, rows), EDatabaseError);
        writer.Unlock();
        EXPECT_NO_THROW(base.LoadMeterModel(kMeter, data, rows));
        EXPECT_FALSE(rows.DNList.empty());
        // The load has finished, yet the outer guard still holds the file.
        EXPECT_FALSE(writer.Lock());
    }
    // Leaving the block destroyed the outermost guard, which frees the file.
    EXPECT_TRUE(writer.Lock());
    writer.Unlock();
}

// A load that fails after reading some tables rolls its transaction back: the file is free.
TEST(ReadTransactions, FailureHalfwayLeavesNoTransactionOpen) {
    SampleCopy sample;
    {
        Writer writer(sample.fixture.DatabaseFile());
        // The query goes through the writer's named connection. The writer is destroyed at the end
        // of the block, which frees the name for the second Writer.
        ASSERT_TRUE(QSqlQuery(QSqlDatabase::database(QStringLiteral("writer")))
                        .exec(QStringLiteral("DROP TABLE \"FlowModels__Types\"")));
    }
    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // The load reads other tables before it reaches the dropped one, so it fails partway.
    EXPECT_THROW(base.LoadMeterModel(kMeter, data, rows), EDatabaseError);
    // Rows from the tables read before the failure remain filled.
    EXPECT_FALSE(rows.DNList.empty());
    Writer writer(sample.fixture.DatabaseFile());
    // The lock succeeds only if the failed load rolled back its transaction.
    EXPECT_TRUE(writer.Lock());
    writer.Unlock();
}

} // namespace
