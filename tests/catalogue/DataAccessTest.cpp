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
#include <functional>
#include <ostream>

namespace {

enum class Fault { MissingFile, NotSqlite, MissingTable };

void PrintTo(Fault f, std::ostream* os) {
    *os << static_cast<int>(f);
}

struct FailingRead {
    const char* name;
    const char* table;
    std::function<void()> call;
};

void PrintTo(const FailingRead& c, std::ostream* os) {
    *os << c.name;
}

std::string FailingReadName(const ::testing::TestParamInfo<std::tuple<Fault, FailingRead>>& info) {
    static const char* faults[] = {"MissingFile", "NotSqlite", "MissingTable"};
    return std::string(faults[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::get<1>(info.param).name;
}

class FailingReads : public ::testing::TestWithParam<std::tuple<Fault, FailingRead>> {};

// Whatever is wrong with the catalogue, the read raises the data-access error naming the table
// and never leaves a new catalogue file behind.
TEST_P(FailingReads, RaiseDatabaseErrorNamingTheTable) {
    const auto& [fault, read] = GetParam();
    CatalogueFixture fixture;
    switch (fault) {
    case Fault::MissingFile:
        break;
    case Fault::NotSqlite: {
        QFile f(fixture.DatabaseFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        static const char kJet[] = "Standard Jet DB\0 this is no SQLite file at all";
        f.write(QByteArray(kJet, sizeof kJet).repeated(100));
        break;
    }
    case Fault::MissingTable:
        fixture.Build(QStringLiteral("CREATE TABLE \"Unrelated\" (\"A\" TEXT);"));
        break;
    }
    try {
        read.call();
        FAIL() << "no error raised";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(read.table))) << e.what();
    }
    EXPECT_EQ(QFile::exists(fixture.DatabaseFile()), fault != Fault::MissingFile);
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueReads, FailingReads,
    ::testing::Combine(
        ::testing::Values(Fault::MissingFile, Fault::NotSqlite, Fault::MissingTable),
        ::testing::Values(FailingRead{"TreeRecords", "TemperatureSensors",
                                      [] {
                                          CTemperatureBase b;
                                          std::vector<TTreeRecord> l;
                                          b.GetTreeRecords(l);
                                      }},
                          FailingRead{"CountModels", "TemperatureSensors",
                                      [] {
                                          CTemperatureBase b;
                                          b.CountModels();
                                      }},
                          FailingRead{"DifferingFields", "TemperatureSensors",
                                      [] {
                                          CTemperatureBase b;
                                          platform::StringList models, fields;
                                          b.GetDifferingFields(models, fields);
                                      }},
                          FailingRead{"ThermowellCodes", "TemperatureThermowells__OrderingCodes",
                                      [] {
                                          CTemperatureBase b;
                                          TemperatureOrderingCodesList l;
                                          b.LoadOrderingCodes(QStringLiteral("K"), 2, l);
                                      }},
                          FailingRead{"PressureProducers", "PressureProducers",
                                      [] {
                                          CPressureBase b;
                                          platform::StringList l;
                                          b.GetProducers(l);
                                      }},
                          FailingRead{"SealFullName", "PermeatorProducers",
                                      [] {
                                          CPermeatorBase b;
                                          b.GetProducerFullName(QStringLiteral("X"));
                                      }},
                          FailingRead{"LevelTemplates", "LevelModels__SpecTemplates",
                                      [] {
                                          CLevelBase b;
                                          LevelSpecTemplatesList l;
                                          b.LoadSpecTemplates(QStringLiteral("K"), l);
                                      }},
                          FailingRead{"FlowTree", "FlowModels",
                                      [] {
                                          CFlowBase b;
                                          std::vector<FTreeRecord> l;
                                          b.GetTreeRecords(l);
                                      }})),
    FailingReadName);

// Rows appended before a failure stay; a catalogue object recovers once the file is there.
TEST(CatalogueDataAccess, ValueThatIsNoIntegerFailsAfterEarlierRows) {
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
    CPermeatorBase base;
    PermeatorOrderingCodesList list;
    EXPECT_THROW(base.LoadOrderingCodes(QStringLiteral("S"), list), platform::EDatabaseError);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Position, 1);
}

// SQLite would read a quoted name that matches no column as a text literal; a read of such a
// table must fail instead of handing out the column's name as its value.
TEST(CatalogueDataAccess, MissingColumnIsAnErrorNotItsOwnName) {
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral("CREATE TABLE \"PressureProducers\" (\"Producer\" TEXT);"
                                 "INSERT INTO \"PressureProducers\" VALUES ('A');"));
    CPressureBase base;
    EXPECT_THROW(base.GetProducerFullName(QStringLiteral("A")), platform::EDatabaseError);
}

TEST(CatalogueDataAccess, ObjectReadsTheFileOnceItExists) {
    CatalogueFixture fixture;
    CPressureBase base;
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
    fixture.Build(QStringLiteral("CREATE TABLE \"T\" (\"a\"\"b\" TEXT);"
                                 "INSERT INTO \"T\" VALUES ('x');"));
    catalogue::ConnectionSettings settings;
    settings.BasePath = fixture.DatabaseFile();
    catalogue::Connection connection(settings);
    auto read = catalogue::TableRead::All(connection, QStringLiteral("T"), {"a\"b"});
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.Text(0), QStringLiteral("x"));
    EXPECT_THROW(catalogue::TableRead::Statement(connection, QStringLiteral("T"),
                                                 QStringLiteral("DELETE FROM \"T\"")),
                 platform::EDatabaseError);
}

} // namespace
