#include "catalogue/WholeTables.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Whole tables as the information window reads them, over a small file of two tables.

namespace {

class WholeTables : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings.BasePath = folder.filePath("t.mdb");
        testing_support::BuildDatabase(
            settings.BasePath,
            "CREATE TABLE Models (Name TEXT, Fitted BOOLEAN, Weight DOUBLE, Count INTEGER);"
            "INSERT INTO Models VALUES ('ТСП-1', 'True', 0.5, 3), (NULL, 0, NULL, '7'),"
            " ('x', '1', 'abc', 2.5);"
            "CREATE TABLE Details (Model TEXT, Length INTEGER);"
            "INSERT INTO Details VALUES ('ТСП-1', 100), ('ТСП-1', 200);");
    }

    QTemporaryDir folder;
    catalogue::ConnectionSettings settings;
};

using Kind = catalogue::CatalogueTable::Kind;

// Cells keep the form the file holds them in; a BOOLEAN column reads as 0 or 1 whatever it holds.
TEST_F(WholeTables, CellsKeepTheirStoredKindsAndFlagsReadAsZeroOrOne) {
    catalogue::Connection connection(settings);
    const catalogue::CatalogueTable table = catalogue::ReadWholeTable(connection, "Models");
    EXPECT_EQ(table.Name, "Models");
    EXPECT_EQ(table.Columns, QStringList({"Name", "Fitted", "Weight", "Count"}));
    EXPECT_EQ(table.IsFlag, std::vector<bool>({false, true, false, false}));
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Value(0, 0).toString(), QStringLiteral("ТСП-1"));
    EXPECT_EQ(table.Value(0, 1).toLongLong(), 1);
    EXPECT_DOUBLE_EQ(table.Value(0, 2).toDouble(), 0.5);
    EXPECT_EQ(table.At(1, 0).kind, Kind::Null);
    EXPECT_FALSE(table.Value(1, 0).isValid());
    EXPECT_EQ(table.Value(1, 1).toLongLong(), 0);
    EXPECT_EQ(table.At(1, 3).kind, Kind::Integer); // '7' in an INTEGER column
    EXPECT_EQ(table.Value(2, 1).toLongLong(), 1);
    EXPECT_EQ(table.At(2, 2).kind, Kind::Text);
    EXPECT_EQ(table.Value(2, 2).toString(), "abc");
    EXPECT_EQ(table.At(2, 3).kind, Kind::Real);
    EXPECT_EQ(table.ColumnOf("count"), 3);
    EXPECT_EQ(table.ColumnOf("Missing"), -1);
}

// Several tables come back in the order asked for; a missing one is an error naming it.
TEST_F(WholeTables, SeveralTablesInOrderAndAMissingOneNamed) {
    catalogue::Connection connection(settings);
    const auto tables = catalogue::ReadWholeTables(connection, {"Details", "Models"});
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].Name, "Details");
    EXPECT_EQ(tables[0].RowCount(), 2);
    EXPECT_EQ(tables[0].Value(1, 1).toLongLong(), 200);
    EXPECT_EQ(tables[1].RowCount(), 3);
    try {
        catalogue::ReadWholeTables(connection, {"Models", "Missing"});
        FAIL() << "no error";
    } catch (const platform::EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains("\"Missing\"")) << error.Message().toStdString();
    }
}

} // namespace
