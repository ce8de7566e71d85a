/*
 * Tests the catalogue information window TTAnalysisFrm and the small windows around it. It covers
 * how stored catalogue cells become grid text, the bold lines of the check log and the
 * ordering-code details window. In choice mode it covers row and column filtering, choosing a
 * model, detail tabs that follow the current model, opening picture files and grouping by dragged
 * headers. It also checks the band headers over the detail grids, and the catalogue mode opened
 * from the main window. The helpers find grids and actions by object name, so renaming a widget
 * breaks these tests. Recorded and the fixture's MessageRecorder stand in for the desktop opener
 * and for message boxes.
 */
#include "ShellFixture.h"
#include "WindowCatalogue.h"
#include "app/AppWindows.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/System.h"
#include "shell/MainForm.h"
#include "temperature/windows/AnalysisTables.h"
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/SearchLog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

using platform::MessageRecorder;
using platform::MsgIcon;

namespace {

// Finds the grid named "dxDBGrid" followed by n, or returns null when the window has no such grid.
QTableView* Grid(const QWidget& w, int n) {
    return w.findChild<QTableView*>(QStringLiteral("dxDBGrid%1").arg(n));
}
QAction* Item(const QWidget& w, const char* name) {
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

// Reads top-level rows only. Rows nested under group rows are not visited.
QStringList ColumnTexts(QAbstractItemView* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

// The captions of the visible columns of the model grid.
QStringList VisibleCaptions(const TTAnalysisFrm& w) {
    QStringList captions;
    QTreeView* grid = w.dxDBGrid1;
    // A column counts as shown unless the view hides it, so every caption the view shows is
    // returned in model order.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (!grid->isColumnHidden(c))
            captions << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return captions;
}

void Focus(const TTAnalysisFrm& w, const QString& model) {
    QTreeView* grid = w.dxDBGrid1;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        // The model name is in column 2. Only top-level rows are searched, and the first match
        // becomes current.
        if (grid->model()->index(row, 2).data().toString() == model) {
            grid->setCurrentIndex(grid->model()->index(row, 2));
            return;
        }
    }
    // FAIL also ends this function, so a test goes on without a current row.
    FAIL() << "no row of " << model.toStdString();
}

// Whether a paragraph's text is bold (an empty paragraph: its character style).
bool Bold(const QTextBlock& block) {
    // An empty paragraph has no fragment to read, so its own character format decides.
    if (block.begin() != block.end())
        return block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
    return block.charFormat().fontWeight() == QFont::Bold;
}

// Swaps in a desktop opener for its lifetime and puts the previous one back afterwards. Each path
// asked for is recorded, and the call returns `opens`, so a failed open can be simulated.
class Recorded {
public:
    Recorded() {
        previous_ = platform::SetDesktopOpener([this](const QString& path) {
            paths.append(path);
            return opens;
        });
    }
    ~Recorded() { platform::SetDesktopOpener(std::move(previous_)); }
    QStringList paths;
    bool opens = true;

private:
    platform::DesktopOpener previous_;
};

class InformationWindow : public WindowCatalogueTest {
protected:
    // A choice-mode window over the search models, shown as its creator shows it.
    std::unique_ptr<TTAnalysisFrm> Choose(const QStringList& models) {
        // The window keeps a pointer to this member, which outlives any window a test body holds.
        // Calling Choose again replaces the list for earlier windows too.
        search = models;
        auto w = std::make_unique<TTAnalysisFrm>(services);
        w->SearchModels = &search;
        w->show();
        QApplication::processEvents();
        return w;
    }

    MessageRecorder messages;
    QStringList search;
    const TemperatureWindowServices services = CatalogueOnlyServices();
};

} // namespace

// Cells as the grids show them, whatever form the file holds them in; a missing table is the
// catalogue's error, naming it.
TEST(CatalogueTableRead, CellsInEveryStoredFormAndAMissingTable) {
    QTemporaryDir folder;
    const QString file = folder.filePath("t.mdb");
    // The rows mix the stored forms: flags as 1, ' True ', 'нет', NULL, 2.5, '1' and 0, and
    // numbers stored as text or in the wrong kind of column.
    testing_support::BuildDatabase(
        file, "CREATE TABLE T (Name TEXT, Flag BOOLEAN, Amount DOUBLE, Whole INTEGER);"
              "INSERT INTO T VALUES ('ТС''П', 1, 0.25, 7), (NULL, ' True ', NULL, NULL),"
              " ('', 'нет', 12, '3'), ('x', NULL, 'abc', 2.5), ('y', 2.5, -3.5, -1),"
              " ('z', '1', 0, 0), ('w', 0, 0, 0);");
    catalogue::ConnectionSettings settings;
    settings.BasePath = file;
    catalogue::Connection connection(settings);
    const catalogue::CatalogueTable table = catalogue::ReadWholeTable(connection, "T");
    EXPECT_EQ(table.Columns, QStringList({"Name", "Flag", "Amount", "Whole"}));
    temperature::GridLayout layout;
    for (const QString& field : table.Columns)
        layout.Columns.push_back({field, field});
    const temperature::CatalogueTableModel model(table, layout);
    const QChar separator = DecimalSeparator();
    // A comma separator makes the decimals show as "0,25". The old separator is restored before
    // any expectation, so a failure does not leave the comma in place.
    SetDecimalSeparator(QLatin1Char(','));
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.Text(row, column);
        rows << cells.join('|');
    }
    SetDecimalSeparator(separator);
    // Text shows as stored. ' True ', 2.5 and '1' read as True; 'нет', NULL and 0 read as False. A
    // NULL number is blank, 'abc' stays as it is, and 2.5 in an integer column shows as "2,5".
    EXPECT_EQ(rows, QStringList({"ТС'П|True|0,25|7", "|True||", "|False|12|3", "x|False|abc|2,5",
                                 "y|True|-3,5|-1", "z|True|0|0", "w|False|0|0"}));
    // The check role follows the shown value, so ' True ' counts as checked.
    EXPECT_EQ(model.index(1, 1).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(model.index(1, 0).data(Qt::EditRole).isValid()); // NULL

    try {
        catalogue::ReadWholeTable(connection, "Missing");
        FAIL() << "no error";
    } catch (const platform::EDatabaseError& error) {
        // The error message names the table in double quotes.
        EXPECT_TRUE(error.Message().contains("\"Missing\"")) << error.Message().toStdString();
    }
}

TEST(CheckLog, ModelLinesAreBoldWhereverTheTextStands) {
    // The third line has "Модель:" in the middle of a line, which shows that bold does not depend
    // on the line starting with it.
    const QStringList log = {"Модель: ТСП-1", "диапазон не подходит", "Ещё Модель: ТХА-2 в строке",
                             ""};
    TLogForm form;
    form.CheckLog = &log;
    form.FormShow();
    QTextBlock block = form.RichEdit1->document()->begin();
    QStringList seen;
    for (; block.isValid(); block = block.next())
        seen << block.text() +
                    (block.charFormat().fontWeight() == QFont::Bold ||
                             (block.begin() != block.end() &&
                              block.begin().fragment().charFormat().fontWeight() == QFont::Bold)
                         ? "*"
                         : "");
    EXPECT_EQ(seen, QStringList({"Модель: ТСП-1*", "диапазон не подходит",
                                 "Ещё Модель: ТХА-2 в строке*", ""}));
    EXPECT_EQ(form.RichEdit1->textCursor().position(), 0);
    EXPECT_EQ(form.windowTitle(), "Результаты проверки моделей по данным запроса");

    // An empty log leaves the editor empty, with no heading or blank paragraph.
    const QStringList empty;
    TLogForm emptyForm;
    emptyForm.CheckLog = &empty;
    emptyForm.FormShow();
    EXPECT_TRUE(emptyForm.RichEdit1->toPlainText().isEmpty());
}

TEST(CodeDetails, HeadingsTextsBoldAndCopy) {
    // The window has no parent. QPointer turns null once the window is deleted, which is how the
    // end of the test sees that closing freed it.
    auto* form = new TLCSFrm;
    QPointer<TLCSFrm> alive(form);
    // An empty ordering comment still leaves an empty bold line under the first heading.
    form->OrderingComment = QString();
    form->SpecDescription = QStringLiteral("Термопреобразователь ТСП-1");
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), "Код заказа. Техническая характеристика");
    QStringList lines;
    for (QTextBlock b = form->RichEdit1->document()->begin(); b.isValid(); b = b.next())
        lines << QString::number(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask)) +
                     QLatin1Char(' ') + b.text() + (Bold(b) ? "*" : "");
    const int c = int(Qt::AlignHCenter), l = int(Qt::AlignLeft);
    EXPECT_EQ(lines, QStringList({QString::number(c) + " Комментарий к коду заказа*",
                                  QString::number(l) + " *",
                                  QString::number(c) + " Запись для спецификации оборудования*",
                                  QString::number(l) + " Термопреобразователь ТСП-1*"}));
    EXPECT_EQ(form->findChild<QAction*>("Copy1")->text(), "Копировать");

    // The clipboard is seeded so the test can tell whether copying with no selection writes
    // anything.
    QApplication::clipboard()->setText(QStringLiteral("до"));
    form->Copy1Click(); // nothing selected
    EXPECT_EQ(QApplication::clipboard()->text(), "до");
    // The selection runs from the end of the text back to the start of the last paragraph, which
    // covers exactly the description line.
    QTextCursor cursor = form->RichEdit1->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    form->RichEdit1->setTextCursor(cursor);
    form->Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Термопреобразователь ТСП-1");

    EXPECT_EQ(form->findChild<QPushButton*>("Button1")->text(), "Закрыть");
    QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    // Deferred deletions are processed so that a deleteLater from closing takes effect before the
    // check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // closing frees it
}

TEST_F(InformationWindow, TwoSearchModelsShowTheirRowsAndTheColumnsTheyDifferIn) {
    auto w = Choose({"ТСП-1", "ТСП-10"});
    EXPECT_EQ(ColumnTexts(w->dxDBGrid1, 2), QStringList({"ТСП-1", "ТСП-10"}));
    // With two models, only the model column and the columns whose values differ between them are
    // shown.
    EXPECT_EQ(VisibleCaptions(*w), QStringList({"Модель", "Газ", "Зон измерения"}));
    EXPECT_TRUE(Item(*w, "MChosenModels")->isChecked());
    EXPECT_TRUE(Item(*w, "MChosenModels")->isEnabled());
    EXPECT_TRUE(Item(*w, "MDifferentFields")->isChecked());
    EXPECT_TRUE(w->BandVisible(0) && w->BandVisible(1) && w->BandVisible(3));
    EXPECT_FALSE(w->BandVisible(2) || w->BandVisible(4) || w->BandVisible(11));
    // Menus of the choice mode.
    EXPECT_TRUE(Item(*w, "MChooseModel")->isVisible());
    EXPECT_TRUE(Item(*w, "PChooseModel")->isVisible());
    EXPECT_FALSE(Item(*w, "MOrderInfo")->isVisible());

    // "Все модели": the whole catalogue, columns unchanged; a model outside the search is refused.
    Item(*w, "MAllModels")->trigger();
    // "Все модели" shows all four catalogue models.
    EXPECT_EQ(w->dxDBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(VisibleCaptions(*w), QStringList({"Модель", "Газ", "Зон измерения"}));
    // ТХА-2 is in the catalogue but not among the search models, so choosing it is refused with a
    // stop message and no choice is recorded.
    Focus(*w, "ТХА-2");
    Item(*w, "MChooseModel")->trigger();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Сорвелан");
    EXPECT_EQ(messages.Messages()[0].text, "Указанная модель отсутствует в списке моделей,\n"
                                           "выбранных в текущем поисковом сеансе");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(w->ChosenModel.isEmpty());
    EXPECT_TRUE(w->isVisible());

    // A search model is handed back and the window closes.
    Focus(*w, "ТСП-10");
    // A double-click on a search model works like the choose command: it records the model and
    // hides the window.
    emit w->dxDBGrid1->doubleClicked(w->dxDBGrid1->currentIndex());
    EXPECT_EQ(w->ChosenModel, "ТСП-10");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(InformationWindow, OneModelLeavesOnlyTheModelColumnAndIdenticalShowsEverything) {
    auto w = Choose({"ТСП-1"});
    // A single model has no differing columns, so only the model column is left. The identical and
    // all-fields views then show every column.
    EXPECT_EQ(VisibleCaptions(*w), QStringList({"Модель"}));
    Item(*w, "MIdenticalFields")->trigger();
    EXPECT_EQ(VisibleCaptions(*w).size(), w->dxDBGrid1->model()->columnCount());
    Item(*w, "MAllFields")->trigger();
    EXPECT_EQ(VisibleCaptions(*w).size(), w->dxDBGrid1->model()->columnCount());
}

TEST_F(InformationWindow, NamesMatchWholeAndLetterForLetter) {
    // A name that is part of another, and a name with an apostrophe.
    auto w = Choose({"ТСП-10"});
    // Only the exact name is listed: "ТСП-10" does not also bring in "ТСП-1".
    EXPECT_EQ(ColumnTexts(w->dxDBGrid1, 2), QStringList({"ТСП-10"}));
    auto quoted = Choose({"ТС'П"});
    // An apostrophe in the name is matched as an ordinary letter, both when listing and when
    // choosing.
    EXPECT_EQ(ColumnTexts(quoted->dxDBGrid1, 2), QStringList({"ТС'П"}));
    Focus(*quoted, "ТС'П");
    Item(*quoted, "MChooseModel")->trigger();
    EXPECT_EQ(quoted->ChosenModel, "ТС'П");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(InformationWindow, NoFocusedRowAsksForAModel) {
    auto w = Choose({"ТСП-1"});
    // An invalid index leaves no current row. The popup command then asks for a model and keeps
    // the window open.
    w->dxDBGrid1->setCurrentIndex(QModelIndex());
    Item(*w, "PChooseModel")->trigger();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Выберите модель в главной таблице");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::None);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(InformationWindow, ColumnFilterWorksWithinTheModelFilter) {
    auto w = Choose({"ТСП-1", "ТХА-2"});
    const QString alpha = QStringLiteral("Альфа");
    // A filter on column 0 for "Альфа" works inside the search-model filter and leaves only ТСП-1,
    // and the choice-mode check stays on. Null removes the filter.
    w->SetColumnFilter(0, &alpha);
    EXPECT_EQ(ColumnTexts(w->dxDBGrid1, 2), QStringList({"ТСП-1"}));
    EXPECT_TRUE(Item(*w, "MChosenModels")->isChecked());
    w->SetColumnFilter(0, nullptr);
    EXPECT_EQ(w->dxDBGrid1->model()->rowCount(), 2);
    Item(*w, "MAllModels")->trigger();
    w->SetColumnFilter(0, &alpha);
    // Over the whole catalogue the same filter keeps three rows, shown here by their series in
    // column 1.
    EXPECT_EQ(ColumnTexts(w->dxDBGrid1, 1), QStringList({"ТС'П", "ТСП", "ТСП"}));
    // A check column filters on its shown value.
    const QString unchecked = QStringLiteral("False");
    // Column 7 is a check column, so the filter text "False" is compared with its shown value.
    w->SetColumnFilter(7, &unchecked); // Gas
    EXPECT_EQ(ColumnTexts(w->dxDBGrid1, 2), QStringList({"ТСП-1"}));
}

TEST_F(InformationWindow, SynchronisationFollowsTheCurrentModelOrShowsWholeTables) {
    auto w = Choose({"ТСП-1", "ТСП-10", "ТХА-2"});
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    ASSERT_EQ(tabs->count(), 10);
    EXPECT_EQ(tabs->tabText(0), "Диапазоны измерения");
    EXPECT_EQ(tabs->tabText(9), "Рисунки");
    Focus(*w, "ТСП-10");
    // With synchronisation on, the ranges grid shows only the rows of the current model. ТСП-10
    // has two of them.
    EXPECT_EQ(ColumnTexts(Grid(*w, 2), 0), QStringList({"ТСП-10", "ТСП-10"}));
    Item(*w, "MSynchro")->trigger();
    EXPECT_FALSE(Item(*w, "MSynchro")->isChecked());
    // With synchronisation off, each detail grid shows its whole table: 4 range rows and 3 picture
    // rows.
    EXPECT_EQ(Grid(*w, 2)->model()->rowCount(), 4);
    EXPECT_EQ(Grid(*w, 11)->model()->rowCount(), 3);
    Item(*w, "MSynchro")->trigger();
    EXPECT_TRUE(Item(*w, "MSynchro")->isChecked());
    Focus(*w, "ТХА-2");
    EXPECT_EQ(ColumnTexts(Grid(*w, 2), 0), QStringList({"ТХА-2"}));
    // ТХА-2's picture row names missing.png, a file that is never created, which is used below for
    // the not-found case.
    EXPECT_EQ(ColumnTexts(Grid(*w, 11), 1), QStringList({"missing.png"}));
}

TEST_F(InformationWindow, FilesAreFoundBelowTheFolderOrReported) {
    const QString pictures = fixture.Folder() + "/pictures";
    ASSERT_TRUE(QDir().mkpath(pictures + "/a/b"));
    ASSERT_TRUE(QDir().mkpath(pictures + "/docs"));
    ASSERT_TRUE(QDir().mkpath(pictures + "/z"));
    // The same name in a later folder is not opened as well.
    for (const QString& name : {pictures + "/a/b/TSP1.PNG", pictures + "/docs/scheme.pdf",
                                pictures + "/z/tsp1.png"}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    fixture.Settings().SetPicturesPath(pictures);
    Recorded opened;
    auto w = Choose({"ТСП-1", "ТХА-2"});
    Item(*w, "MSynchro")->trigger();
    QTableView* grid = Grid(*w, 11); // sorted by model: ТСП-1, ТСП-10, ТХА-2
    grid->selectRow(2);
    // Row 0 is selected after row 2, yet ТСП-1's file opens. "First" here means the topmost
    // selected row.
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Item(*w, "N2")->trigger(); // the first selected row: ТСП-1
    // A drawing opens like a picture.
    grid->clearSelection();
    grid->selectRow(1);
    Item(*w, "N2")->trigger();
    // The search finds TSP1.PNG under a/b and ignores tsp1.png under z. The drawing scheme.pdf
    // goes to the same opener.
    EXPECT_EQ(opened.paths,
              QStringList({QFileInfo(pictures + "/a/b/TSP1.PNG").absoluteFilePath(),
                           QFileInfo(pictures + "/docs/scheme.pdf").absoluteFilePath()}));
    EXPECT_TRUE(messages.Messages().empty());

    grid->clearSelection();
    grid->selectRow(2);
    Item(*w, "N2")->trigger();
    // The row naming missing.png finds no file. The message names the pictures folder, and no open
    // is attempted, so two paths stay recorded.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Рисунок не найден!");
    EXPECT_EQ(messages.Messages()[0].text,
              "Убедитесь в том, что файл с указанным именем\nсуществует и расположен в одном из "
              "подкаталогов\n" +
                  pictures);
    EXPECT_EQ(opened.paths.size(), 2);

    grid->clearSelection();
    Item(*w, "N2")->trigger(); // nothing selected: nothing happens
    EXPECT_EQ(messages.Messages().size(), 1u);

    // There, but nothing opens it: one message naming the file and why, none saying it is
    // missing.
    opened.opens = false;
    grid->selectRow(0);
    Item(*w, "N2")->trigger();
    EXPECT_EQ(opened.paths.size(), 3);
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text,
              "Ошибка при открытии файла!\n" + QFileInfo(pictures + "/a/b/TSP1.PNG").absoluteFilePath() +
                  "\nНе найдено приложение, которое открывает этот файл.");
}

// Drops a column drag of one kind on a widget; whether the drop was taken.
bool DropColumn(QWidget* target, const char* format, int column) {
    // The column number goes in the payload. When the drag-enter is refused, no drop is sent at
    // all.
    QMimeData data;
    data.setData(QString::fromLatin1(format), QByteArray::number(column));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
// Header drags and group-button drags use different formats, and each target accepts only its own.
constexpr const char* kColumnDrag = "application/x-dravonel-grid-column";
constexpr const char* kGroupDrag = "application/x-dravonel-grid-group";

// The rows of the model grid as a tree: group texts, and model names under them.
QStringList Tree(const QAbstractItemModel& model, const QModelIndex& parent = {},
                 const QString& indent = {}) {
    // Reads column 2 at every level and descends through the column-0 index of each row. Each
    // level adds two spaces of indent.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 2, parent);
        lines << indent + index.data().toString();
        lines += Tree(model, model.index(row, 0, parent), indent + "  ");
    }
    return lines;
}

TEST_F(InformationWindow, HeadersDroppedOnThePanelGroupTheRows) {
    auto w = Choose({"ТСП-1"});
    Item(*w, "MAllModels")->trigger();
    Item(*w, "MAllFields")->trigger();
    Focus(*w, "ТХА-2");
    QWidget* panel = w->findChild<QWidget*>("GroupPanel");
    QWidget* header = w->dxDBGrid1->header()->viewport();
    auto* prompt = w->findChild<QLabel*>("GroupPanelPrompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), "Для фильтрации перетащите на эту панель заголовки полей");

    // Columns of the first band are not dragged: the model, the producer.
    EXPECT_FALSE(DropColumn(panel, kColumnDrag, 2));
    EXPECT_FALSE(DropColumn(panel, kColumnDrag, 0));
    EXPECT_TRUE(DropColumn(panel, kColumnDrag, 7));  // Газ
    EXPECT_FALSE(DropColumn(panel, kColumnDrag, 7)); // already grouped
    // Dropping a second column nests its groups inside the first one.
    EXPECT_TRUE(DropColumn(panel, kColumnDrag, 14)); // Зон измерения, within
    QAbstractItemModel& rows = *w->dxDBGrid1->model();
    // Group rows read "caption : value". Models sit one level deeper than their innermost group.
    EXPECT_EQ(Tree(rows), QStringList({"Газ : False", "  Зон измерения : 1", "    ТСП-1",
                                       "Газ : True", "  Зон измерения : 1", "    ТХА-2",
                                       "  Зон измерения : 2", "    ТС'П", "    ТСП-10"}));
    EXPECT_EQ(w->findChild<QLabel*>("GroupColumn7")->text(), "Газ");
    EXPECT_FALSE(prompt->isVisibleTo(panel));
    // New groups open expanded, so their models can be seen without a click.
    EXPECT_TRUE(w->dxDBGrid1->isExpanded(rows.index(1, 0)));
    // The current model stays current and the details follow it.
    QString model;
    EXPECT_TRUE(w->FocusedModel(model));
    EXPECT_EQ(model, "ТХА-2");
    EXPECT_EQ(ColumnTexts(Grid(*w, 2), 0), QStringList({"ТХА-2"}));

    // Sorting and the column filter work within the groups.
    w->dxDBGrid1->sortByColumn(2, Qt::DescendingOrder);
    const QString alpha = QStringLiteral("Альфа");
    w->SetColumnFilter(0, &alpha);
    // The descending sort applies inside each group. The filter removes ТХА-2, and with it the
    // group that held only ТХА-2.
    EXPECT_EQ(Tree(rows),
              QStringList({"Газ : False", "  Зон измерения : 1", "    ТСП-1", "Газ : True",
                           "  Зон измерения : 2", "    ТСП-10", "    ТС'П"}));
    EXPECT_FALSE(w->FocusedModel(model)); // ТХА-2 is filtered out

    // A group row is no model: a double-click opens or closes it and chooses nothing.
    w->dxDBGrid1->setCurrentIndex(rows.index(0, 0));
    emit w->dxDBGrid1->doubleClicked(rows.index(0, 0));
    EXPECT_TRUE(messages.Messages().empty());
    Item(*w, "MChooseModel")->trigger();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Выберите модель в главной таблице");

    // A group button dropped back on the header ends its grouping.
    EXPECT_TRUE(DropColumn(header, kGroupDrag, 7));
    EXPECT_EQ(Tree(rows), QStringList({"Зон измерения : 1", "  ТСП-1", "Зон измерения : 2",
                                       "  ТСП-10", "  ТС'П"}));
    // The header takes only group buttons. A plain column drag dropped there is refused.
    EXPECT_FALSE(DropColumn(header, kColumnDrag, 14)); // a header is not a group button
    EXPECT_TRUE(DropColumn(header, kGroupDrag, 14));
    // With no groups left the rows are flat again and still in descending order. The prompt shows
    // again and the group's label is gone.
    EXPECT_EQ(Tree(rows), QStringList({"ТСП-10", "ТСП-1", "ТС'П"}));
    EXPECT_TRUE(prompt->isVisibleTo(panel));
    EXPECT_EQ(w->findChild<QLabel*>("GroupColumn14"), nullptr);
}

TEST_F(InformationWindow, DetailGridsShowTheirBandsOverTheirColumns) {
    auto w = Choose({"ТСП-1"});
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    // Ranges: the first three columns under an empty band, then Min and Max, then the accuracy.
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    auto* ranges = w->findChild<temperature::BandHeader*>("Bands2");
    ASSERT_NE(ranges, nullptr);
    QHeaderView* header = Grid(*w, 2)->horizontalHeader();
    // The first band spans sections 0–2, the next band starts one pixel after it, and each band is
    // as wide as the columns under it.
    EXPECT_EQ(ranges->BandRect(0).width(),
              header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2));
    EXPECT_EQ(ranges->BandRect(1).left(), ranges->BandRect(0).right() + 1);
    EXPECT_EQ(ranges->BandRect(1).width(), header->sectionSize(3) + header->sectionSize(4));
    EXPECT_EQ(ranges->BandRect(2).width(), header->sectionSize(5));
    // Threads: one band over both columns; mounting lengths: no band row.
    tabs->setCurrentIndex(7);
    QApplication::processEvents();
    auto* threads = w->findChild<temperature::BandHeader*>("Bands9");
    ASSERT_NE(threads, nullptr);
    // The threads band spans the whole header. The mounting-length grid has no band header at all.
    EXPECT_EQ(threads->BandRect(0).width(), Grid(*w, 9)->horizontalHeader()->length());
    EXPECT_EQ(w->findChild<temperature::BandHeader*>("Bands4"), nullptr);
}

TEST_F(InformationWindow, CatalogueModeFromTheMainWindow) {
    TForm1 form;
    InstallApplicationWindows(form, services);
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    // The first call creates the catalogue window and stores it in the TAnalysisFrm global. The
    // second call only raises it, so there is still one subwindow.
    form.MGroupTClick();
    QApplication::processEvents();
    ASSERT_NE(TAnalysisFrm, nullptr);
    TTAnalysisFrm* w = TAnalysisFrm;
    form.MGroupTClick(); // only raises it
    EXPECT_EQ(TAnalysisFrm, w);
    EXPECT_EQ(form.MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(form.ChildWindowCount, 1);
    EXPECT_EQ(form.StatusPanel(1)->text(), "Текущий каталог: Температура");
    EXPECT_EQ(form.StatusPanel(2)->text(), "Серий в каталоге: 3");
    // Catalogue mode shows the order-information command and hides choosing. Restricting to chosen
    // models is disabled, and all models are on.
    EXPECT_TRUE(Item(*w, "MOrderInfo")->isVisible());
    EXPECT_FALSE(Item(*w, "MChooseModel")->isVisible());
    EXPECT_FALSE(Item(*w, "MChosenModels")->isEnabled());
    EXPECT_TRUE(Item(*w, "MAllModels")->isChecked());
    EXPECT_EQ(w->dxDBGrid1->model()->rowCount(), 4);
    // Sorted by series on show.
    EXPECT_EQ(ColumnTexts(w->dxDBGrid1, 1), QStringList({"ТС'П", "ТСП", "ТСП", "ТХА"}));
    QStringList entries;
    for (QAction* a : form.WindowMenu->actions())
        if (a->isCheckable() && a->isChecked())
            entries << a->text();
    EXPECT_EQ(entries, QStringList({"1 Сведения о СИ температуры"}));

    // A double-click on a model does nothing here.
    Focus(*w, "ТСП-1");
    emit w->dxDBGrid1->doubleClicked(w->dxDBGrid1->currentIndex());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(w->ChosenModel.isEmpty());

    // The tree's search: producer first, then series.
    emit form.TemperatureBranchClicked("Бета");
    QString model;
    w->FocusedModel(model);
    EXPECT_EQ(model, "ТХА-2");
    emit form.TemperatureBranchClicked("ТС'П");
    w->FocusedModel(model);
    EXPECT_EQ(model, "ТС'П");

    // Closing the subwindow resets the global, the child count and both status panels.
    form.MdiArea->subWindowList().first()->close();
    QApplication::processEvents();
    EXPECT_EQ(TAnalysisFrm, nullptr);
    EXPECT_EQ(form.ChildWindowCount, 0);
    EXPECT_TRUE(form.StatusPanel(1)->text().isEmpty());
    EXPECT_TRUE(form.StatusPanel(2)->text().isEmpty());
    EXPECT_TRUE(form.MdiArea->subWindowList().isEmpty());
}

TEST(InformationWindowSample, Screenshot) {
    ShellFixture fixture;
    fixture.UseSampleCatalogue();
    const TemperatureWindowServices services = CatalogueOnlyServices();
    TForm1 form;
    InstallApplicationWindows(form, services);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 800);
    form.show();
    form.MGroupTClick();
    QApplication::processEvents();
    ASSERT_NE(TAnalysisFrm, nullptr);
    // The sample catalogue must fill more than five rows, so the screenshot shows a real list.
    EXPECT_GT(TAnalysisFrm->dxDBGrid1->model()->rowCount(), 5);
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(DRAVONEL_SCREENSHOT_DIR));
    EXPECT_TRUE(
        form.grab().save(QStringLiteral(DRAVONEL_SCREENSHOT_DIR) + "/catalogue-information.png"));
    // Closing the children at the end leaves no catalogue window behind for the next test.
    form.CloseChildren();
}
