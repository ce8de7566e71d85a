/*
 * Tests the catalogue reads behind the ordering screens, the selection that builds a mark and
 * parameter text, and the grid models that group, sort and filter rows. A temporary database holds
 * a models, codes and spec table for each of the eight categories. A parameterised suite runs the
 * same reads over every category, with keys and values that contain apostrophes and SQL text,
 * which must match only as literal text. OrderSelection tests record message boxes to check
 * replace prompts and not-found notices. The grid tests fill QStandardItemModels and view them
 * through GridRowsModel with sorting and column filters.
 */
#include "ordering/OrderGrids.h"
#include "ordering/OrderInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "shell/ConnectionFiles.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <set>

using namespace ordering;

namespace {

catalogue::ConnectionSettings ConnectionTo(const QString& file) {
    // Settings for one database file: the file itself, its folder, the file name with ".dsn"
    // added, and an empty last field.
    return {file, QFileInfo(file).path(), file + ".dsn", QString()};
}

// The category table letter for letter.
const OrderCategory kExpected[] = {
    {"Датчики температуры", "TemperatureSensors", "TemperatureSensorModel",
     "TemperatureOrderingCodeKey", "TemperatureSensors__OrderingCodes",
     "TemperatureOrderingCodeKey", "TemperatureSensors__SpecTemplates", "TemperatureSensorKey",
     "RecordValue"},
    {"Датчики давления", "PressureModels", "ModelName", "OCKey", "PressureModels__OrderingCodes",
     "ModelName", "PressureModels__SpecTemplates", "PressureModelName", "ConstRecord"},
    {"Расходомеры", "FlowModels", "FlowModel", "FlowOCKey", "FlowModels__OrderingCodes",
     "FlowOCKey", "FlowModels__SpecTemplates", "FlowOCKey", "Record"},
    {"Преобразователи расхода", "FlowTransducers", "FlowTransducer", "FlowTransducerOC",
     "FlowTransducers__OrderingCodes", "FlowTransducerOCKey", "FlowTransducers__SpecTemplates",
     "FlowTransducerOCKey", "Record"},
    {"Уровнемеры", "LevelModels", "LevelModel", "LevelModelOCKey", "LevelModels__OrderingCodes",
     "LevelModelName", "LevelModels__SpecTemplates", "LevelModelName", "ConstRecord"},
    {"Защитные термогильзы", "TemperatureThermowells", "ThermowellModel",
     "ThermowellModelOrderingCodeKey", "TemperatureThermowells__OrderingCodes",
     "ThermowelModelOrderingCodeKey", "TemperatureThermowells__SpecTemplates", "ThermowellKey",
     "RecordValue"},
    {"Нормирующие термопреобразователи", "TemperatureTransducers", "TemperatureTransducerModel",
     "TemperatureTransducerModelOrderingCodeKey", "TemperatureTransducers__OrderingCodes",
     "TemperatureTransducerModelOrderingCodeKey", "TemperatureTransducers__SpecTemplates",
     "TemperatureTransducerKey", "RecordValue"},
    {"Разделительные мембраны", "Permeators", "PermeatorModel", "PermeatorModel",
     "Permeators__OrderingCodes", "PermeatorModel", "Permeators__SpecTemplates", "PermeatorModel",
     "ConstantValue"},
};

// Six "CriterionN"/"ValueN" column pairs. The inserts below spell out the first pairs and fill the
// rest with NULLs, eight NULLs covering four pairs.
QString Criteria() {
    QString columns;
    for (int i = 1; i <= 6; ++i)
        columns += QStringLiteral(", \"Criterion%1\" TEXT, \"Value%1\" TEXT").arg(i);
    return columns;
}

// One category's three tables: the model "Б'1" (key "K'1") with options, parameters and rule
// rows, "А2" (key "K2") with options only, "В3" (key "K3") with parameters only, and a decoy key
// that a spliced apostrophe would reach.
QString CategorySql(const OrderCategory& c) {
    QString sql;
    // Only the permeator category uses the model column as its key. Its models table then has no
    // separate key column, and the model name serves as the key.
    const QString keyColumn =
        c.ModelKeyColumn == c.ModelColumn ? QString() : QStringLiteral(", \"%1\" TEXT").arg(c.ModelKeyColumn);
    sql += QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT%3, \"Producer\" TEXT);\n")
               .arg(c.ModelsTableName, c.ModelColumn, keyColumn);
    auto model = [&](const QString& name, const QString& key, const QString& producer) {
        return c.ModelKeyColumn == c.ModelColumn
                   ? QStringLiteral("INSERT INTO \"%1\" VALUES ('%2', %3);\n")
                         .arg(c.ModelsTableName, name, producer)
                   : QStringLiteral("INSERT INTO \"%1\" VALUES ('%2', '%3', %4);\n")
                         .arg(c.ModelsTableName, name, key, producer);
    };
    const bool ownKey = c.ModelKeyColumn != c.ModelColumn;
    // Doubled apostrophes are SQL escapes, so the stored key is K'1, or Б'1 when the name is the
    // key. The reads must hand it back and match it exactly.
    const QString k1 = ownKey ? "K''1" : "Б''1", k2 = ownKey ? "K2" : "А2",
                  k3 = ownKey ? "K3" : "В3";
    // Stored producers are "Завод 'Б'" and "Завод В", plus a NULL for А2, which the read is
    // expected to return as an empty string.
    sql += model("Б''1", k1, "'Завод ''Б'''");
    sql += model("А2", k2, "NULL");
    sql += model("В3", k3, "'Завод В'");
    sql += QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT, \"Position\" INTEGER, \"Value\" "
                          "TEXT%3, \"Comment\" TEXT);\n")
               .arg(c.CodesTableName, c.CodesKeyColumn, Criteria());
    const QString codes = QStringLiteral("INSERT INTO \"%1\" VALUES ").arg(c.CodesTableName);
    const QString blank6 = ", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL";
    // K'1 has two rows at position 2 with value b2 that differ only in their criteria, one at
    // position 2 with a'2, and one at position 1. The reads fold the b2 pair into one option and
    // order by position, then value.
    sql += codes + QStringLiteral("('%1', 2, 'b2', 'Тип', 'x', 'Вид', 'y'%2, 'второй');\n").arg(k1, blank6);
    sql += codes + QStringLiteral("('%1', 2, 'b2', 'Тип', 'z', NULL, NULL%2, 'второй');\n").arg(k1, blank6);
    sql += codes + QStringLiteral("('%1', 2, 'a''2', NULL, NULL, NULL, NULL%2, 'Апостроф');\n").arg(k1, blank6);
    sql += codes + QStringLiteral("('%1', 1, 'o', NULL, NULL, NULL, NULL%2, 'o');\n").arg(k1, blank6);
    // A row with a NULL key must appear under no model.
    sql += codes + QStringLiteral("(NULL, 9, 'чужой', NULL, NULL, NULL, NULL%1, '');\n").arg(blank6);
    // А2's single row is NULL apart from its key; it is read back as position 0 with an empty
    // value.
    sql += codes + QStringLiteral("('%1', NULL, NULL, NULL, NULL, NULL, NULL%2, NULL);\n").arg(k2, blank6);
    // The key holds SQL text. If it were spliced into the query it would match every row; read
    // literally, it finds only this row.
    sql += codes + QStringLiteral("('K'' OR ''1''=''1', 5, 'decoy', NULL, NULL, NULL, NULL%1, '');\n").arg(blank6);
    sql += QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT, \"Position\" INTEGER, \"%3\" TEXT%4);\n")
               .arg(c.SpecTableName, c.SpecKeyColumn, c.SpecValueColumn, Criteria());
    const QString spec = QStringLiteral("INSERT INTO \"%1\" VALUES ").arg(c.SpecTableName);
    // The two "Вес 1 кг" rows differ only in a criterion value and read as one parameter. В3 (K3)
    // gets only the "Питание" row, so it has parameters but no options.
    sql += spec + QStringLiteral("('%1', 3, 'Вес 1 кг', 'Тип', 'x'%2, NULL, NULL);\n").arg(k1, blank6);
    sql += spec + QStringLiteral("('%1', 3, 'Вес 1 кг', 'Тип', 'y'%2, NULL, NULL);\n").arg(k1, blank6);
    sql += spec + QStringLiteral("('%1', 1, 'Корпус', NULL, NULL%2, NULL, NULL);\n").arg(k1, blank6);
    sql += spec + QStringLiteral("('%1', 4, 'Питание', NULL, NULL%2, NULL, NULL);\n").arg(k3, blank6);
    return sql;
}

// The parameter is an index into OrderCategories(). The tables are built from kExpected while
// Category() reads the real table, so the category-table test is what ties the two together.
class Reads : public ::testing::TestWithParam<int> {
protected:
    // All categories' tables go into one file in one transaction, built once before the first test
    // of the suite.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QString file = dir_->path() + "/catalogue.mdb";
        QString sql = "BEGIN;\n";
        for (const OrderCategory& c : kExpected)
            sql += CategorySql(c);
        testing_support::BuildDatabase(file, sql + "COMMIT;\n");
        connection_ = new ordering::OrderQueries(ConnectionTo(file));
    }
    static void TearDownTestSuite() {
        // The connection is deleted before the directory that holds its file.
        delete connection_;
        delete dir_;
    }
    const OrderCategory& Category() const { return OrderCategories()[GetParam()]; }

    // Static members keep the directory and the connection for the whole suite; each parameterised
    // test shares them.
    static inline QTemporaryDir* dir_ = nullptr;
    static inline ordering::OrderQueries* connection_ = nullptr;
};

} // namespace

TEST(OrderCategoryTable, ListsTheEightCategoriesLetterForLetter) {
    ASSERT_EQ(OrderCategories().size(), std::size(kExpected));
    for (int i = 0; i < OrderCategoryCount; ++i) {
        const OrderCategory& got = OrderCategories()[i];
        const OrderCategory& want = kExpected[i];
        EXPECT_EQ(got.Item, want.Item);
        EXPECT_EQ(QStringList({got.ModelsTableName, got.ModelColumn, got.ModelKeyColumn,
                               got.CodesTableName, got.CodesKeyColumn, got.SpecTableName,
                               got.SpecKeyColumn, got.SpecValueColumn}),
                  QStringList({want.ModelsTableName, want.ModelColumn, want.ModelKeyColumn,
                               want.CodesTableName, want.CodesKeyColumn, want.SpecTableName,
                               want.SpecKeyColumn, want.SpecValueColumn}));
        // Each Item finds its own index. A partial name such as "Датчики" finds nothing (-1), so
        // the lookup needs the full text.
        EXPECT_EQ(FindOrderCategory(want.Item), i);
    }
    EXPECT_EQ(FindOrderCategory("Датчики"), -1);
}

TEST_P(Reads, ListModelsKeysOptionsParametersProducersAndCriteria) {
    ordering::OrderQueries& db = *connection_;
    // Names come back sorted (А2, Б'1, В3), not in insert order (Б'1, А2, В3).
    EXPECT_EQ(ReadModelNames(db, Category()), QStringList({"А2", "Б'1", "В3"}));

    // The key starts non-empty to show ReadModelKey overwrites it.
    QString key = "previous";
    ASSERT_TRUE(ReadModelKey(db, Category(), "Б'1", key));
    const bool ownKey = Category().ModelKeyColumn != Category().ModelColumn;
    EXPECT_EQ(key, ownKey ? "K'1" : "Б'1");

    // Rule rows differing in their criteria give one option; NULL-keyed rows stay out.
    const std::vector<OptionRow> options = ReadOptions(db, Category(), key);
    // Four K'1 rows give three options: "o" at position 1, then a'2 and b2 at position 2, ordered
    // by value.
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].Position, 1);
    EXPECT_EQ(options[1].Value, "a'2");
    EXPECT_EQ(options[1].Comment, "Апостроф");
    EXPECT_EQ(options[2].Value, "b2");
    // Spec rows fold the same way: "Корпус" at 1, then a single "Вес 1 кг" at 3 from two rows.
    const std::vector<ParameterRow> parameters = ReadParameters(db, Category(), key);
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].Value, "Корпус");
    EXPECT_EQ(parameters[1].Position, 3);
    EXPECT_EQ(parameters[1].Value, "Вес 1 кг");

    QString producer = "given";
    // The escaped quotes come back unescaped. An unknown model returns false and leaves the
    // argument as it was.
    EXPECT_TRUE(ReadModelProducer(db, Category(), "Б'1", producer));
    EXPECT_EQ(producer, "Завод 'Б'");
    EXPECT_TRUE(ReadModelProducer(db, Category(), "А2", producer));
    EXPECT_EQ(producer, "");
    producer = "given";
    EXPECT_FALSE(ReadModelProducer(db, Category(), "Нет", producer));
    EXPECT_EQ(producer, "given");

    // The arguments name the table, key column, key, value column, value and position. The b2 pair
    // gives [Тип, x, Вид, y] and [Тип, z, "", ""], so NULL cells read as empty.
    const auto optionRules =
        ReadCriteria(db, {Category().CodesTableName, Category().CodesKeyColumn, key, "Value", "b2", 2});
    ASSERT_EQ(optionRules.size(), 2u);
    EXPECT_EQ(optionRules[0][0], "Тип");
    EXPECT_EQ(optionRules[0][3], "y");
    EXPECT_EQ(optionRules[1][1], "z");
    EXPECT_EQ(optionRules[1][2], "");
    EXPECT_EQ(ReadCriteria(db, {Category().CodesTableName, Category().CodesKeyColumn, key,
                                "Value", "a'2", 2})
                  .size(),
              1u);
    // The same value at another position matches no rows.
    EXPECT_TRUE(ReadCriteria(db, {Category().CodesTableName, Category().CodesKeyColumn, key,
                                  "Value", "b2", 1})
                    .empty());
    // On the spec table the value column is the category's SpecValueColumn, and both weight rows
    // are returned.
    EXPECT_EQ(ReadCriteria(db, {Category().SpecTableName, Category().SpecKeyColumn, key,
                                Category().SpecValueColumn, "Вес 1 кг", 3})
                  .size(),
              2u);
}

TEST_P(Reads, ModelsWithOnlyOptionsOrOnlyParametersAndNullCells) {
    ordering::OrderQueries& db = *connection_;
    QString key;
    ASSERT_TRUE(ReadModelKey(db, Category(), "А2", key));
    const std::vector<OptionRow> options = ReadOptions(db, Category(), key);
    ASSERT_EQ(options.size(), 1u);
    // The all-NULL row still counts as one option, at position 0 with an empty value.
    EXPECT_EQ(options[0].Position, 0);
    EXPECT_EQ(options[0].Value, "");
    EXPECT_TRUE(ReadParameters(db, Category(), key).empty());

    ASSERT_TRUE(ReadModelKey(db, Category(), "В3", key));
    EXPECT_TRUE(ReadOptions(db, Category(), key).empty());
    EXPECT_EQ(ReadParameters(db, Category(), key).size(), 1u);

    // A model no longer listed gets no key at all.
    key = "K2";
    // The preset key shows that a failed lookup clears it. A name with SQL text appended matches
    // no model.
    EXPECT_FALSE(ReadModelKey(db, Category(), "Б'1' OR '1'='1", key));
    EXPECT_TRUE(key.isEmpty());
    // SQL text in a key finds only its own rows.
    const auto decoy = ReadOptions(db, Category(), "K' OR '1'='1");
    // Exactly one row, the decoy, rather than every row of the table.
    ASSERT_EQ(decoy.size(), 1u);
    EXPECT_EQ(decoy[0].Value, "decoy");
}

// Runs both Reads tests once for each category index, from 0 up to OrderCategoryCount - 1.
INSTANTIATE_TEST_SUITE_P(AllCategories, Reads, ::testing::Range(0, OrderCategoryCount));

TEST(OrderReads, MissingTableOrColumnOrCatalogueNamesTheTable) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/catalogue.mdb";
    // Only the models table exists. Reading names works, but the key read fails because the OCKey
    // column is missing, and the option and parameter reads fail because their tables are missing.
    testing_support::BuildDatabase(
        file, "CREATE TABLE \"PressureModels\" (\"ModelName\" TEXT, \"Producer\" TEXT);"
              "INSERT INTO \"PressureModels\" VALUES ('M', 'P');");
    ordering::OrderQueries db(ConnectionTo(file));
    const OrderCategory& pressure = OrderCategories()[1];
    EXPECT_EQ(ReadModelNames(db, pressure), QStringList{"M"});
    QString key;
    // Each read must throw EDatabaseError with a message that names the table; returning normally
    // is reported as a failure.
    auto expectNamed = [](const auto& read, const QString& table) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const platform::EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(table)) << e.what();
        }
    };
    expectNamed([&] { ReadModelKey(db, pressure, "M", key); }, "PressureModels");
    expectNamed([&] { ReadOptions(db, pressure, "K"); }, "PressureModels__OrderingCodes");
    expectNamed([&] { ReadParameters(db, pressure, "K"); }, "PressureModels__SpecTemplates");
    // A connection to a file that does not exist fails at its first read, and the error still
    // names the models table.
    ordering::OrderQueries missing(ConnectionTo(dir.path() + "/none.mdb"));
    expectNamed([&] { ReadModelNames(missing, pressure); }, "PressureModels");
}

TEST(OrderReads, EveryCategoryReadsOnTheSampleCatalogue) {
    ordering::OrderQueries db(ConnectionTo(QString::fromUtf8(DRAVONEL_SAMPLE_CATALOGUE)));
    for (const OrderCategory& category : OrderCategories()) {
        SCOPED_TRACE(category.Item.toStdString());
        const QStringList models = ReadModelNames(db, category);
        ASSERT_FALSE(models.isEmpty());
        QStringList sorted = models;
        std::sort(sorted.begin(), sorted.end());
        // Names must already be in QString order on this catalogue, since std::sort here compares
        // with QString's operator<.
        EXPECT_EQ(models, sorted);
        std::size_t options = 0, parameters = 0;
        for (const QString& model : models) {
            QString key, producer;
            ASSERT_TRUE(ReadModelKey(db, category, model, key));
            options += ReadOptions(db, category, key).size();
            parameters += ReadParameters(db, category, key).size();
            EXPECT_TRUE(ReadModelProducer(db, category, model, producer));
        }
        EXPECT_GT(options, 0u);
        EXPECT_GT(parameters, 0u);
    }
}

namespace {

TOption Opt(int position, const QString& value) {
    // Gives each option a comment made from its value, so an edit that keeps the comment can be
    // checked.
    return {position, value, "комментарий " + value};
}

const QString kReplaceOption = "Опция для этой позиции уже выбрана, заменить ее?";

} // namespace

TEST(OrderSelectionTest, MarkAndSaveTextsFollowThePositions) {
    platform::MessageRecorder messages;
    OrderSelection s;
    // Options accepted out of order are kept by position.
    s.AcceptOption(Opt(3, "c"));
    s.AcceptOption(Opt(1, "a"));
    s.AcceptOption(Opt(2, "b"));
    // ComposeMark puts a blank before each value, and SaveMark puts one after each. Saved
    // parameters take one line each, ending in a newline.
    EXPECT_EQ(s.ComposeMark(), " a b c");
    EXPECT_EQ(s.SaveMark(), "a b c ");
    s.AcceptFeature({2, "второй"});
    s.AcceptFeature({1, "первый"});
    EXPECT_EQ(s.ComposeParameterText(), QStringList({"первый", "второй"}));
    EXPECT_EQ(s.SaveParameterText(), "первый\nвторой\n");
    // No prompt, since each accepted position was new.
    EXPECT_TRUE(messages.Messages().empty());

    // ClearSelection empties both the options and the parameters.
    s.ClearSelection();
    EXPECT_EQ(s.ComposeMark(), "");
    EXPECT_EQ(s.SaveMark(), "");
    EXPECT_EQ(s.SaveParameterText(), "");
    EXPECT_TRUE(s.ComposeParameterText().isEmpty());
}

TEST(OrderSelectionTest, ReplacingAnAcceptedPositionAsksAndObeys) {
    struct Case {
        platform::MsgResult answer;
        const char* mark;
    };
    // Ok replaces x1 with x2, and Cancel keeps x1. Either way exactly one prompt appears and one
    // option remains.
    for (const Case& c : {Case{platform::MsgResult::Ok, " x2"}, Case{platform::MsgResult::Cancel, " x1"}}) {
        platform::MessageRecorder messages;
        messages.QueueAnswer(c.answer);
        OrderSelection s;
        s.AcceptOption(Opt(1, "x1"));
        s.AcceptOption(Opt(1, "x2"));
        EXPECT_EQ(s.ComposeMark(), c.mark);
        ASSERT_EQ(messages.Messages().size(), 1u);
        const platform::Message& m = messages.Messages()[0];
        EXPECT_EQ(m.caption, "Dravonel");
        EXPECT_EQ(m.text, kReplaceOption);
        EXPECT_EQ(m.buttons, platform::MbOk | platform::MbCancel);
        EXPECT_EQ(m.icon, platform::MsgIcon::Question);
        EXPECT_EQ(s.Options().size(), 1u);
    }
    // With Cancel as the answer, the parameter prompt keeps "p".
    platform::MessageRecorder messages(platform::MsgResult::Cancel);
    OrderSelection s;
    s.AcceptFeature({4, "p"});
    s.AcceptFeature({4, "q"});
    EXPECT_EQ(messages.Texts(), QStringList{"Параметр для этой позиции уже выбран, заменить его?"});
    EXPECT_EQ(s.SaveParameterText(), "p\n");
}

TEST(OrderSelectionTest, DeleteAndEditSayWhenThePositionHasNothing) {
    platform::MessageRecorder messages;
    OrderSelection s;
    s.AcceptOption(Opt(1, "a"));
    s.AcceptOption(Opt(2, "b"));
    s.AcceptFeature({1, "f"});
    int editorRuns = 0;
    // The editor stub returns nullopt (Cancel) for "b" and an empty string otherwise. It checks
    // that the caption tells a parameter edit from an option edit.
    auto editor = [&](const QString& value, const QString& caption) -> std::optional<QString> {
        ++editorRuns;
        EXPECT_EQ(caption, value == "f" ? "Редактирование параметра" : "Редактирование опции");
        if (value == "b")
            return std::nullopt; // Cancel
        return QString();
    };

    // Position 5 has no option and position 2 has no parameter. Each of these four calls shows a
    // not-found notice, and the editor is never run.
    s.DeleteOption(5);
    s.EditOption(5, editor);
    s.DeleteFeature(2);
    s.EditFeature(2, editor);
    EXPECT_EQ(editorRuns, 0);
    ASSERT_EQ(messages.Messages().size(), 4u);
    for (const platform::Message& m : messages.Messages()) {
        EXPECT_EQ(m.caption, "Dravonel");
        EXPECT_EQ(m.buttons, platform::MbOk);
        EXPECT_EQ(m.icon, platform::MsgIcon::Information);
    }
    EXPECT_EQ(messages.Texts(), QStringList({"Опция не найдена", "Опция не найдена",
                                              "Параметр не найден", "Параметр не найден"}));
    messages.Clear();

    s.EditOption(2, editor); // cancelled
    EXPECT_EQ(s.ComposeMark(), " a b");
    s.EditOption(1, editor); // emptied: the entry stays, the mark gets one more blank
    EXPECT_EQ(s.ComposeMark(), "  b");
    EXPECT_EQ(s.Options().front().Comment, "комментарий a");
    s.EditFeature(1, editor);
    EXPECT_EQ(s.SaveParameterText(), "\n");
    // After deleting b, only the emptied option at position 1 remains, and its mark is a single
    // blank.
    s.DeleteOption(2);
    EXPECT_EQ(s.ComposeMark(), " ");
    EXPECT_FALSE(s.HasOption(2));
    EXPECT_TRUE(s.HasOption(1));
    // Three editor runs: the cancelled b, the emptied a, and f.
    EXPECT_EQ(editorRuns, 3);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(OrderGrids, GroupByPositionAndTellHeadingsByTheirPlace) {
    QStandardItemModel model;
    // A data row whose option equals its comment is still a data row.
    FillOptionsModel(model, {{1, "x", "x"}, {2, "b", "Яблоко"}, {2, "a", "ёлка"}, {2, "c", "Арбуз"}});
    // One heading per position gives two top-level rows with three columns, and the comment column
    // comes last.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Комментарий");
    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(KindOf(first), RowKind::Heading);
    EXPECT_EQ(PositionOf(first), 1);
    // The heading is a Heading row and its child a Data row, even though the child's option equals
    // its comment.
    const QModelIndex same = model.index(0, 1, first);
    EXPECT_EQ(KindOf(same), RowKind::Data);
    EXPECT_EQ(CellText(same, 1), CellText(same, 2));
    const QModelIndex second = model.index(1, 0);
    ASSERT_EQ(model.rowCount(second), 3);
    // By comment, as the sorted column shows them.
    EXPECT_EQ(CellText(model.index(0, 0, second), 2), "Арбуз");
    EXPECT_EQ(CellText(model.index(1, 0, second), 2), "ёлка");
    EXPECT_EQ(CellText(model.index(2, 0, second), 2), "Яблоко");
    EXPECT_EQ(PositionOf(model.index(2, 2, second)), 2);
    // An invalid index is neither kind.
    EXPECT_EQ(KindOf(QModelIndex()), RowKind::None);
    // Every item is read-only; headings are bold, positions and options centred, each item
    // with its own text and position.
    const QStandardItem* heading = model.itemFromIndex(second);
    EXPECT_EQ(heading->text(), "Позиция: 2");
    EXPECT_TRUE(heading->font().bold());
    EXPECT_FALSE(heading->isEditable());
    // The third child's first cell holds the position as text and in PositionRole.
    const QStandardItem* child = heading->child(2, 0);
    EXPECT_EQ(child->text(), "2");
    EXPECT_EQ(child->data(PositionRole).toInt(), 2);
    EXPECT_EQ(child->textAlignment(), Qt::AlignCenter);
    EXPECT_FALSE(child->font().bold());
    EXPECT_EQ(heading->child(2, 1)->textAlignment(), Qt::AlignCenter);
    // Only the comment column is left uncentred.
    EXPECT_NE(heading->child(2, 2)->textAlignment(), Qt::AlignCenter);
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(heading->child(0, column)->isEditable());

    // Refilling with parameters replaces the option rows. The result has two columns, one heading,
    // and children sorted by value (А before Б).
    FillParametersModel(model, {{3, "Б"}, {3, "А"}});
    EXPECT_EQ(model.columnCount(), 2);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(CellText(model.index(0, 0, model.index(0, 0)), 1), "А");
}

struct CellOrderCase {
    const char* a;
    const char* b;
    int sign; // of CompareCells(a, b)
};

class CellOrder : public ::testing::TestWithParam<CellOrderCase> {};

TEST_P(CellOrder, NumbersByValueThenTextsInRussianOrder) {
    const CellOrderCase& c = GetParam();
    const int got = CompareCells(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    // Reduces each result to -1, 0 or 1. The reversed call must give the opposite sign, so every
    // case checks both directions.
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
    const int back = CompareCells(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
}

// Numbers compare by value under either separator (0,5 > 0.25, 2 equals 2.0, 1e3 > 2). A number
// sorts before text (12 < М20), texts follow Russian order, and numbers inside a text compare by
// value (250 before 16000). An empty cell sorts after "0".
INSTANTIATE_TEST_SUITE_P(
    Table, CellOrder,
    ::testing::Values(CellOrderCase{"100", "120", -1}, CellOrderCase{"120", "1000", -1},
                      CellOrderCase{"0250", "2500", -1}, CellOrderCase{"-50", "-40", -1},
                      CellOrderCase{"0,5", "0.25", 1}, CellOrderCase{"2", "2.0", 0},
                      CellOrderCase{"12", "М20", -1}, CellOrderCase{"Арбуз", "ёлка", -1},
                      CellOrderCase{"ёлка", "Яблоко", -1}, CellOrderCase{"1e3", "2", 1},
                      CellOrderCase{"Предел 250 кПа", "Предел 16000 кПа", -1},
                      CellOrderCase{"", "0", 1}));

struct FilterCase {
    const char* cell;
    const char* filter;
    bool passes;
};

class CellFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CellFilter, NumbersMustEqualTextsMustBeHeld) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(CellPassesFilter(QString::fromUtf8(c.cell), QString::fromUtf8(c.filter)), c.passes);
}

// An empty or blank filter passes everything. A numeric filter must equal the cell's value (100,0
// passes 100, 1 does not). A text filter must occur in the cell ignoring case, and an empty cell
// fails any non-empty filter.
INSTANTIATE_TEST_SUITE_P(
    Table, CellFilter,
    ::testing::Values(FilterCase{"100", "", true}, FilterCase{"100", "  ", true},
                      FilterCase{"100", "1", false}, FilterCase{"100", "100,0", true},
                      FilterCase{"Штуцер М20х1,5", "м20", true},
                      FilterCase{"Общепромышленное ИСПОЛНЕНИЕ", "исполнение", true},
                      FilterCase{"Штуцер G 1/2", "М20", false}, FilterCase{"", "x", false}));

TEST(OrderGrids, GroupedRowsSortWithinTheirGroupsAndFilterByEveryColumn) {
    QStandardItemModel source;
    FillOptionsModel(source, {{12, "ТО", "температура"},
                              {3, "2500", "2500 кПа"},
                              {3, "0250", "250 кПа"},
                              {3, "16000", "16000 кПа"},
                              {7, "А", "климат"},
                              {100, "Н", "общепромышленное"}});
    // Grouped shape: sorting a data column reorders the rows inside each group while the groups
    // stay in position order. Sorting column 0 reorders the groups.
    GridRowsModel rows(GridRowsModel::Shape::Grouped);
    rows.setSourceModel(&source);
    const auto positions = [&] {
        std::vector<int> list;
        for (int group = 0; group < rows.rowCount(); ++group)
            list.push_back(PositionOf(rows.index(group, 0)));
        return list;
    };
    const auto options = [&](int group) {
        QStringList list;
        const QModelIndex heading = rows.index(group, 0);
        for (int row = 0; row < rows.rowCount(heading); ++row)
            list << CellText(rows.index(row, 0, heading), 1);
        return list;
    };

    // The options order by value, 250 < 2500 < 16000, not as text.
    rows.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(positions(), (std::vector<int>{3, 7, 12, 100}));
    EXPECT_EQ(options(0), QStringList({"0250", "2500", "16000"}));
    // Descending on another column: the rows turn round, the groups keep their order.
    rows.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(positions(), (std::vector<int>{3, 7, 12, 100}));
    EXPECT_EQ(options(0), QStringList({"16000", "2500", "0250"}));
    rows.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(positions(), (std::vector<int>{100, 12, 7, 3}));

    EXPECT_EQ(rows.ShownDataRows(), 6);
    // "КПА" matches "кПа" ignoring case, so only position 3's three rows remain and their group is
    // the only one shown.
    rows.SetColumnFilter(2, "КПА");
    EXPECT_EQ(positions(), (std::vector<int>{3}));
    EXPECT_EQ(rows.ShownDataRows(), 3);
    rows.SetColumnFilter(1, "2500");
    EXPECT_EQ(options(0), QStringList({"2500"}));
    // The count reads "shown из all" while a filter hides rows and just the total otherwise.
    EXPECT_EQ(RowCountText(rows.ShownDataRows(), rows.AllDataRows()), "Записей: 1 из 6");
    // Filters combine: position 7 has no row passing the other two filters, so no group is shown.
    rows.SetColumnFilter(0, "7");
    EXPECT_EQ(rows.rowCount(), 0);
    for (int column : {0, 1, 2})
        rows.SetColumnFilter(column, "");
    EXPECT_EQ(RowCountText(rows.ShownDataRows(), rows.AllDataRows()), "Записей: 6");
    // The Position column filters by value: "10" is not "100".
    rows.SetColumnFilter(0, "10");
    EXPECT_EQ(rows.rowCount(), 0);
    rows.SetColumnFilter(0, "100");
    EXPECT_EQ(positions(), (std::vector<int>{100}));
    rows.SetColumnFilter(0, "");

    // Sorted on the Position, a group's rows stay in the filled order, also when a filter gave
    // some of them back.
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Filled order means sorted by comment by value: 250 кПа, 2500 кПа, 16000 кПа. Position 3
        // is the first group when ascending and the last (index 3) when descending.
        rows.sort(0, order);
        rows.SetColumnFilter(1, "2500");
        rows.SetColumnFilter(1, "");
        const int group = order == Qt::AscendingOrder ? 0 : 3;
        EXPECT_EQ(options(group), QStringList({"0250", "2500", "16000"})) << order;
    }
}

TEST(OrderGrids, FlatRowsSortAsNumbersKeepEqualRowsInOrderAndFilter) {
    // Rule rows: criterion 1 with its value; criterion 2 tells the rows apart.
    const auto rule = [](const char* criterion, const char* value, const char* tag) {
        CriteriaRow row;
        row[0] = QString::fromUtf8(criterion);
        row[1] = QString::fromUtf8(value);
        row[2] = QString::fromUtf8(tag);
        return row;
    };
    QStandardItemModel source;
    // Flat rows, one per criteria row, which stay in the given order until a sort.
    FillCriteriaModel(source, {rule("Шкала", "1000", "a"), rule("Шкала", "120", "b"),
                               rule("Взрывозащита", "Exd", "c"), rule("Шкала", "100", "d"),
                               rule("Шкала", "120", "e")});
    GridRowsModel rows(GridRowsModel::Shape::Flat);
    rows.setSourceModel(&source);
    const auto tags = [&] {
        QStringList list;
        for (int row = 0; row < rows.rowCount(); ++row)
            list << CellText(rows.index(row, 0), 2);
        return list;
    };
    EXPECT_EQ(tags(), QStringList({"a", "b", "c", "d", "e"}));
    // Numbers sort by value and text comes after: 100 (d), 120 (b), 120 (e), 1000 (a), then Exd
    // (c). The equal 120s keep b before e.
    rows.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(tags(), QStringList({"d", "b", "e", "a", "c"}));
    // Descending reverses the numbers and puts the text first, yet the equal rows still keep b
    // before e.
    rows.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(tags(), QStringList({"c", "a", "b", "e", "d"}));
    // Equal "Шкала" rows come back in source order a, b, d, e, not in the previous sort's a, b, e,
    // d.
    rows.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(tags(), QStringList({"c", "a", "b", "d", "e"}));

    EXPECT_EQ(RowCountText(rows.ShownDataRows(), rows.AllDataRows()), "Записей: 5");
    // The text filter "шкал" matches by substring ignoring case; the numeric filter 120 keeps only
    // the rows equal to it, b and e.
    rows.SetColumnFilter(0, "шкал");
    rows.SetColumnFilter(1, "120");
    EXPECT_EQ(tags(), QStringList({"b", "e"}));
    EXPECT_EQ(RowCountText(rows.ShownDataRows(), rows.AllDataRows()), "Записей: 2 из 5");
    rows.SetColumnFilter(1, "");
    EXPECT_EQ(tags(), QStringList({"a", "b", "d", "e"}));
    // A refill keeps the sort and the filter.
    FillCriteriaModel(source, {rule("Шкала", "7", "f"), rule("Тип", "7", "g")});
    // The remaining "шкал" filter passes f but not g, and the total is now 2.
    EXPECT_EQ(tags(), QStringList({"f"}));
    EXPECT_EQ(RowCountText(rows.ShownDataRows(), rows.AllDataRows()), "Записей: 1 из 2");
}
