#include "ordering/OrderGrids.h"
#include "ordering/windows/CriteriaWindow.h"
#include "ordering/windows/LineEditor.h"
#include "ordering/windows/OrderWindow.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/System.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include "catalogue/ConnectionSettings.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The sample category, model and ordering key. kSampleKey is bound into every SampleCount query,
// and the window is expected to derive that same key from the sample model.
const QString kPressure = "Датчики давления";
const QString kSampleModel = "ПДМ-11";
const QString kSampleKey = "ПДМ-10-ОК";

// Builds the connection string from the file's own folder and a DSN name formed by appending
// ".dsn" to the file, with an empty last argument. For example, "/tmp/x/rules.mdb" gives folder
// "/tmp/x" and DSN "/tmp/x/rules.mdb.dsn", which matches what RecordingHost's settings source
// returns.
QString ConnectionTo(const QString& file) {
    return ComposeConnectionString(file, QFileInfo(file).path(), file + ".dsn", QString());
}

// Runs one statement with a single placeholder, bound to kSampleKey, and returns the first column
// of its first row. It returns -1 if the query fails or yields no row, so a broken query cannot
// silently match an empty grid.
int SampleCount(const QString& statement) {
    int count = -1;
    {
        // A separately named connection keeps these checks off the default connection that the
        // window under test may use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "order-window-test");
        db.setDatabaseName(QString::fromUtf8(DRAVONEL_SAMPLE_CATALOGUE));
        db.open();
        QSqlQuery q(db);
        q.prepare(statement);
        q.addBindValue(kSampleKey);
        // Only the first row is read, so the statements must aggregate to a single count.
        if (q.exec() && q.next())
            count = q.value(0).toInt();
    }
    // Runs after the block, when db and q have been destroyed, because Qt warns when a connection
    // that is still referenced is removed.
    QSqlDatabase::removeDatabase("order-window-test");
    return count;
}

// A main window that records what the ordering window asks of it and merges the active child's
// menu at its group, between "С&ервис" and "&Окно"; its catalogue is the file named.
class RecordingHost : public OrderHost {
public:
    // Builds the three fixed menus and keeps the window menu so that Merge can insert the active
    // child's menu in front of it. Each activation of an MDI subwindow, including activation of
    // none, re-runs the merge.
    RecordingHost() {
        window.resize(1000, 700);
        window.menuBar()->addMenu("&Файл");
        window.menuBar()->addMenu("С&ервис");
        WindowMenu = window.menuBar()->addMenu("&Окно");
        area = new QMdiArea;
        window.setCentralWidget(area);
        // The connection's context is the window, a member of this object, so the captured this
        // never outlives the slot.
        QObject::connect(area, &QMdiArea::subWindowActivated, &window,
                         [this](QMdiSubWindow* active) { Merge(active); });
    }

    // The window is expected to register its subwindow in this area. The tests read subWindowList
    // from it to count open frames.
    QMdiArea* OrderMdiArea() override { return area; }
    // Returned by reference so that the window itself raises and lowers the count. The first test
    // seeds it to check the close path with and without other children open.
    int& OpenChildCount() override { return count; }
    // Panels are stored by index in the three-slot array. Tests pre-fill slots 1 and 2 to see when
    // closing empties them.
    void SetStatusPanelText(int panel, const QString& text) override { panels[panel] = text; }
    // Each menu request is logged as a short text, such as "add " plus the title, so that tests
    // can check membership and repetition in calls.
    void AddWindowMenuItem(const QString& title) override { calls << "add " + title; }
    void CheckWindowMenuItem(const int& kind) override { calls << QString("check %1").arg(kind); }
    void RemoveWindowMenuItem(const int& kind) override {
        calls << QString("remove %1").arg(kind);
    }
    void UncheckOrderInfo() override { calls << "uncheck"; }
    const catalogue::ConnectionSettingsSource& CatalogueSettings() override { return source; }
    // Forwards to record only when a test has installed one; otherwise the save is dropped.
    void RecordInSpecification(QWidget* owner, const QString& mark, const QString& parameterText,
                               const QString& producer) override {
        if (record)
            record(owner, mark, parameterText, producer);
    }

    // Lists only visible menu-bar actions, so a child menu hidden by the window would not appear
    // in the expected title lists.
    QStringList MenuTitles() const {
        QStringList titles;
        for (QAction* a : window.menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        return titles;
    }

    // window owns the menu bar and the MDI area, and area is its central widget.
    QMainWindow window;
    QMdiArea* area;
    QMenu* WindowMenu;
    int count = 0;
    QString panels[3];
    QStringList calls;
    // Read lazily by source's callback, so UseCatalogue assigns it before signalling Changed.
    QString file;
    // Each call rebuilds the settings from the current file, in the same folder and DSN shape as
    // ConnectionTo.
    catalogue::ConnectionSettingsSource source{[this] {
        return catalogue::ConnectionSettings{file, QFileInfo(file).path(), file + ".dsn", {}};
    }};
    // Optional hook that lets a test capture the arguments of RecordInSpecification.
    std::function<void(QWidget*, const QString&, const QString&, const QString&)> record;

private:
    // Removes the previously merged action before inserting the new one, so at most one child menu
    // sits in the bar. Activation of a non-order window, or of none when the last frame closes,
    // leaves no child menu.
    void Merge(QMdiSubWindow* active) {
        if (merged_)
            window.menuBar()->removeAction(merged_);
        merged_ = nullptr;
        // Only a TOrder contributes a menu. Its MOrder menu action is placed directly before the
        // window menu, giving the order "С&ервис", "Заказ", "&Окно".
        if (auto* order = active ? qobject_cast<TOrder*>(active->widget()) : nullptr) {
            merged_ = order->MOrder->menuAction();
            window.menuBar()->insertAction(WindowMenu->menuAction(), merged_);
        }
    }
    // A guarded pointer: if the action is deleted together with its window, it becomes null and
    // Merge skips the removal.
    QPointer<QAction> merged_;
};

class OrderWindow : public ::testing::Test {
protected:
    // Creates an empty Help/index.html in the isolated application folder; the QFile closes when
    // it goes out of scope.
    void SetUp() override {
        QDir().mkpath(env.AppFolder() + "/Help");
        QFile index(env.AppFolder() + "/Help/index.html");
        index.open(QIODevice::WriteOnly);
        // The previous global settings are saved before the new ones are installed, so TearDown
        // can restore exactly what was there.
        previousSettings = RSettings;
        settings = std::make_unique<CRSettings>();
        settings->Load();
        RSettings = settings.get();
        // Runs after the new settings are installed, so every test starts on the sample catalogue.
        UseCatalogue(QString::fromUtf8(DRAVONEL_SAMPLE_CATALOGUE));
    }
    void TearDown() override {
        // Deleting the MDI frame also deletes the TOrder inside it. Order is the window's global
        // handle, and it is already null when a test has closed the window.
        if (Order)
            delete Order->parentWidget();
        RSettings = previousSettings;
    }
    // Updates the connection string first, then the host's file, and only then signals Changed, so
    // anything rereading the settings sees the new file.
    void UseCatalogue(const QString& file) {
        SetConnectionString(ConnectionTo(file));
        host.file = file;
        host.source.Changed();
    }
    // processEvents alone does not run deleteLater requests posted from outside an event loop.
    // Sending DeferredDelete explicitly makes closed windows really disappear before a test checks
    // QPointers or globals.
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens with the sample category and model already chosen, so both grids are filled before the
    // caller inspects them.
    TOrder* OpenOnSample() {
        TOrder* order = OpenOrderInformation(host, kPressure, kSampleModel);
        Settle();
        return order;
    }
    // The first data row of a grid's n-th group.
    static QModelIndex DataRow(QTreeView* grid, int group, int row = 0) {
        // Headings are the top-level rows and data rows are their children in column 0, so row
        // indexes a child of the group-th heading.
        const QModelIndex heading = grid->model()->index(group, 0);
        return grid->model()->index(row, 0, heading);
    }
    // Only the current index is changed, without a mouse event. The criteria window is expected to
    // follow this change of focus.
    static void Focus(QTreeView* grid, const QModelIndex& index) {
        grid->setCurrentIndex(index);
    }
    // Scrolls first so that the centre of the row lies inside the viewport. A single click
    // precedes the double click, as with a real user, so the row is also current.
    static void DoubleClick(QTreeView* grid, const QModelIndex& index) {
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        // Clicks go to the viewport, which receives item-view mouse events, not to the tree
        // itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Members are destroyed in reverse order, so host and its window go before the settings and
    // the recorder. TearDown has already deleted the order frame by then.
    testing_support::IsolatedEnvironment env;
    // Collects every platform message raised during a test. Tests end by expecting it empty to
    // show that no error surfaced.
    platform::MessageRecorder messages;
    std::unique_ptr<CRSettings> settings;
    CRSettings* previousSettings = nullptr;
    RecordingHost host;
};

} // namespace

// Runs twice, first with one other child counted as open and then with none. This checks that the
// count rises and falls by one and that status panels are emptied only when the count returns to
// zero.
TEST_F(OrderWindow, OpensOnceCountsItselfAndClosesCleanly) {
    host.window.show();
    for (int othersOpen : {1, 0}) {
        host.count = othersOpen;
        // Non-empty panel texts are seeded so that the closing step can show whether they were
        // cleared.
        host.panels[1] = "Датчики давления";
        host.panels[2] = "3";
        host.calls.clear();
        // Opened with no category or model, the window must start with nothing chosen.
        TOrder* order = OpenOrderInformation(host);
        Settle();
        ASSERT_EQ(order, Order);
        EXPECT_EQ(host.count, othersOpen + 1);
        EXPECT_TRUE(host.calls.contains("add Информация для заказа"));
        EXPECT_TRUE(host.calls.contains("check 4"));
        // The window must live in a QMdiSubWindow; TearDown and later steps delete or resize that
        // frame.
        auto* frame = qobject_cast<QMdiSubWindow*>(order->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_EQ(frame->windowTitle(), "Информация для заказа");
        // Right after creation nothing is chosen and nothing can be accepted or saved.
        EXPECT_EQ(order->ComboCategory->count(), 8);
        EXPECT_EQ(order->ComboCategory->currentIndex(), -1);
        // Actions are looked up by object name, so renaming them breaks these checks.
        for (const char* name : {"MOptionAccept", "MOptionDelete", "MOptionEdit", "MSaveInSpec"})
            EXPECT_FALSE(order->findChild<QAction*>(name)->isEnabled()) << name;
        EXPECT_FALSE(order->MParam->menuAction()->isVisible());
        // The merged order menu must land between the service and window menus.
        EXPECT_EQ(host.MenuTitles(), QStringList({"&Файл", "С&ервис", "Заказ", "&Окно"}));

        // A second command only brings the one window to the front.
        frame->showNormal();
        EXPECT_EQ(OpenOrderInformation(host), order);
        Settle();
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_EQ(host.area->subWindowList().size(), 1);
        EXPECT_EQ(host.count, othersOpen + 1);
        EXPECT_EQ(host.calls.count("add Информация для заказа"), 1);

        // A QPointer shows whether the window was actually deleted after closing and settling.
        QPointer<TOrder> watched = order;
        order->findChild<QAction*>("MClose")->trigger();
        Settle();
        EXPECT_TRUE(watched.isNull());
        EXPECT_EQ(Order, nullptr);
        EXPECT_EQ(host.count, othersOpen);
        EXPECT_TRUE(host.calls.contains("uncheck"));
        EXPECT_TRUE(host.calls.contains("remove 4"));
        EXPECT_TRUE(host.area->subWindowList().isEmpty());
        EXPECT_EQ(host.MenuTitles(), QStringList({"&Файл", "С&ервис", "&Окно"}));
        // The status panels are emptied only when the last child closes.
        EXPECT_EQ(host.panels[1].isEmpty(), othersOpen == 0);
        // With othersOpen 1, the panels keep their seeded texts; with 0, both are empty.
        EXPECT_EQ(host.panels[2].isEmpty(), othersOpen == 0);
    }
}

TEST_F(OrderWindow, ListsASampleModelByPositionAndDoubleClickAccepts) {
    host.window.show();
    TOrder* order = OpenOnSample();
    EXPECT_EQ(order->ComboCategory->currentText(), kPressure);
    EXPECT_EQ(order->ComboModel->currentText(), kSampleModel);
    EXPECT_EQ(order->ModelKey, kSampleKey);
    QStringList models;
    for (int i = 0; i < order->ComboModel->count(); ++i)
        models << order->ComboModel->itemText(i);
    // The combo's model list must already be in std::sort order, which compares QStrings code unit
    // by code unit.
    QStringList sorted = models;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(models, sorted);

    QTreeView* grid = order->dxDBOrders;
    QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Позиция");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Опция");
    // One heading per distinct Position of the sample key.
    ASSERT_EQ(model->rowCount(), SampleCount("SELECT COUNT(DISTINCT Position) FROM "
                                             "PressureModels__OrderingCodes WHERE ModelName = ?"));
    int rows = 0;
    for (int g = 0; g < model->rowCount(); ++g) {
        EXPECT_TRUE(grid->isExpanded(model->index(g, 0)));
        rows += model->rowCount(model->index(g, 0));
    }
    // Data rows equal the distinct (Position, Value, Comment) triples, so codes that differ only
    // in their criteria columns collapse into one row.
    EXPECT_EQ(rows, SampleCount("SELECT COUNT(*) FROM (SELECT DISTINCT Position, Value, Comment "
                                "FROM PressureModels__OrderingCodes WHERE ModelName = ?)"));
    // One parameter group per distinct Position in the spec templates of the same key.
    EXPECT_EQ(order->dxDBSpec->model()->rowCount(),
              SampleCount("SELECT COUNT(DISTINCT Position) FROM PressureModels__SpecTemplates "
                          "WHERE PressureModelName = ?"));
    EXPECT_EQ(order->dxDBSpec->model()->headerData(1, Qt::Horizontal).toString(),
              "Технические характеристики");

    // A heading accepts nothing; a data row is accepted and the commands follow.
    DoubleClick(grid, model->index(0, 0));
    // A double click on a heading accepts nothing.
    EXPECT_TRUE(order->Selection.Options().empty());
    const QModelIndex row = DataRow(grid, 0);
    // A data row not yet accepted offers accepting only; a heading only expanding.
    Focus(grid, row);
    // The popup slot is called directly; the test reads the enabled state it leaves on the context
    // actions.
    order->dxDBOrdersContextPopup();
    EXPECT_TRUE(order->MOdPAccept->isEnabled());
    EXPECT_FALSE(order->MOdPDelete->isEnabled());
    EXPECT_FALSE(order->MOdPEdit->isEnabled());
    EXPECT_TRUE(order->MOdPCrits->isEnabled());
    EXPECT_TRUE(order->MOdPExpand->isEnabled());
    Focus(grid, model->index(0, 0));
    order->dxDBOrdersContextPopup();
    for (QAction* off : {order->MOdPAccept, order->MOdPDelete, order->MOdPEdit, order->MOdPCrits})
        EXPECT_FALSE(off->isEnabled()) << off->text().toStdString();
    EXPECT_TRUE(order->MOdPExpand->isEnabled());
    // Double-clicking a data row accepts it. The mark becomes a leading space followed by the
    // option's column-1 text.
    DoubleClick(grid, row);
    ASSERT_EQ(order->Selection.Options().size(), 1u);
    EXPECT_EQ(order->EditMark->text(), " " + ordering::CellText(row, 1));
    EXPECT_FALSE(order->MOptionAccept->isEnabled());
    EXPECT_TRUE(order->MOptionDelete->isEnabled());
    order->dxDBOrdersContextPopup();
    EXPECT_FALSE(order->MOdPAccept->isEnabled());
    EXPECT_TRUE(order->MOdPEdit->isEnabled());
    Focus(grid, model->index(0, 0));
    order->dxDBOrdersContextPopup();
    EXPECT_FALSE(order->MOdPDelete->isEnabled());
    EXPECT_TRUE(order->MOdPCollapse->isEnabled());
    // Deleting on a heading removes its group's option.
    order->MOdPDeleteClick();
    // Deleting while a heading is focused removes the option accepted in that heading's group.
    EXPECT_TRUE(order->Selection.Options().empty());
    EXPECT_TRUE(messages.Messages().empty());

    // A model that is no longer in the table gets no key: both grids stay empty.
    DoubleClick(grid, DataRow(grid, 0));
    // A model name absent from the catalogue is appended and chosen. The change slot is called
    // directly because only the current index was set.
    order->ComboModel->addItem("ПДМ-снят");
    order->ComboModel->setCurrentIndex(order->ComboModel->count() - 1);
    order->ComboModelChange();
    EXPECT_TRUE(order->ModelKey.isEmpty());
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(order->dxDBSpec->model()->rowCount(), 0);
    EXPECT_TRUE(order->EditMark->text().isEmpty());

    // A category change empties the models, the mark and the options, not the parameters.
    order->SelectCategoryAndModel(kPressure, kSampleModel);
    // The sample model is restored, then one option is accepted and, on page 1, one parameter.
    DoubleClick(grid, DataRow(grid, 0));
    order->PageControl1->setCurrentIndex(1);
    DoubleClick(order->dxDBSpec, DataRow(order->dxDBSpec, 0));
    EXPECT_FALSE(order->MemoSpec->toPlainText().isEmpty());
    const int parameterGroups = order->dxDBSpec->model()->rowCount();
    // Any other listed category works here; after the change, its models are listed but none is
    // chosen.
    order->ComboCategory->setCurrentIndex(4);
    order->ComboCategoryChange();
    EXPECT_EQ(order->ComboModel->currentIndex(), -1);
    EXPECT_GT(order->ComboModel->count(), 0);
    EXPECT_TRUE(order->EditMark->text().isEmpty());
    EXPECT_TRUE(order->MemoSpec->toPlainText().isEmpty());
    EXPECT_TRUE(order->Selection.Features().empty());
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The parameter grid keeps its groups across the category change, and saving stays enabled.
    EXPECT_EQ(order->dxDBSpec->model()->rowCount(), parameterGroups);
    EXPECT_TRUE(order->MSaveInSpec->isEnabled());
    // A category that is not listed changes nothing.
    order->SelectCategoryAndModel("Датчики", kSampleModel);
    // "Датчики" is not a listed category, so the earlier choice of index 4 is kept.
    EXPECT_EQ(order->ComboCategory->currentIndex(), 4);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OrderWindow, GridsSortOnAHeaderClickFilterByTheirRowAndCountInTheFooter) {
    host.window.show();
    TOrder* order = OpenOnSample();
    QTreeView* grid = order->dxDBOrders;
    QAbstractItemModel* model = grid->model();
    // Positions of the headings in their current order, read through ordering::PositionOf.
    const auto positions = [&] {
        QList<int> list;
        for (int group = 0; group < model->rowCount(); ++group)
            list << ordering::PositionOf(model->index(group, 0));
        return list;
    };
    // Option texts under the heading with the given position, in display order, searching every
    // group.
    const auto options = [&](int position) {
        QStringList list;
        for (int group = 0; group < model->rowCount(); ++group) {
            const QModelIndex heading = model->index(group, 0);
            if (ordering::PositionOf(heading) == position)
                for (int row = 0; row < model->rowCount(heading); ++row)
                    list << ordering::CellText(model->index(row, 0, heading), 1);
        }
        return list;
    };
    const auto clickHeader = [&](int column) {
        QHeaderView* header = grid->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 20, 6));
    };
    auto* footer = order->findChild<QLabel*>("dxDBOrdersFooter");
    ASSERT_NE(footer, nullptr);
    // Total of distinct data rows, which the footer must report while no filter is set.
    const int all = SampleCount("SELECT COUNT(*) FROM (SELECT DISTINCT Position, Value, Comment "
                                "FROM PressureModels__OrderingCodes WHERE ModelName = ?)");
    EXPECT_EQ(footer->text(), QString("Записей: %1").arg(all));
    ASSERT_NE(order->findChild<QLabel*>("dxDBSpecFooter"), nullptr);
    ASSERT_NE(order->findChild<QLineEdit*>("dxDBSpecFilter1"), nullptr);
    const QList<int> ascending = positions();
    ASSERT_GE(ascending.size(), 3);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    // Sorting as text would put "10" before "2", so a last heading of 10 or more shows numeric
    // order.
    EXPECT_GE(ascending.last(), 10); // numbers, not texts: 10 and above come last

    // The scale option: numbers as numbers, either way, within its group.
    clickHeader(1);
    // Numeric order gives 250 < 2500 < 16000 < 60000, whereas text order would place "16000"
    // before "2500". The second click reverses it, while the group order stays ascending.
    EXPECT_EQ(options(3), QStringList({"0250", "2500", "16000", "60000"}));
    clickHeader(1);
    EXPECT_EQ(options(3), QStringList({"60000", "16000", "2500", "0250"}));
    EXPECT_EQ(positions(), ascending);
    // The first click orders groups ascending, the second descending. The third returns them to
    // ascending, which the checks after clearing the filters expect.
    clickHeader(0);
    clickHeader(0);
    QList<int> descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(positions(), descending);
    clickHeader(0);

    // The filter row: a comment holding the text, a Position equal to the number.
    auto* comment = order->findChild<QLineEdit*>("dxDBOrdersFilter2");
    // Filter editors are named by column number: 0 is Position, 2 is Comment.
    auto* position = order->findChild<QLineEdit*>("dxDBOrdersFilter0");
    ASSERT_NE(comment, nullptr);
    ASSERT_NE(position, nullptr);
    EXPECT_GT(comment->geometry().top(), 6); // under the captions
    // Typed in upper case; the rows kept must contain "исполнен" in any case.
    comment->setText("ИСПОЛНЕН");
    int shown = 0;
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex heading = model->index(group, 0);
        EXPECT_TRUE(grid->isExpanded(heading));
        // Filtering must keep every heading expanded and spanning its row.
        EXPECT_TRUE(grid->isFirstColumnSpanned(group, QModelIndex()));
        for (int row = 0; row < model->rowCount(heading); ++row, ++shown)
            EXPECT_TRUE(ordering::CellText(model->index(row, 0, heading), 2)
                            .contains("исполнен", Qt::CaseInsensitive));
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, all);
    // With a filter active, the footer shows the kept rows and then the total.
    EXPECT_EQ(footer->text(), QString("Записей: %1 из %2").arg(shown).arg(all));
    // Position matches by equality, so only the group numbered 2 remains, not 12 or 20.
    position->setText("2");
    EXPECT_EQ(positions(), QList<int>({2}));
    // A row passing the filter is accepted like any other.
    DoubleClick(grid, DataRow(grid, 0));
    // Acceptance goes by the row shown, not by its place in the unfiltered model.
    EXPECT_EQ(order->EditMark->text(), " " + ordering::CellText(DataRow(grid, 0), 1));
    position->clear();
    comment->clear();
    EXPECT_EQ(positions(), ascending);
    EXPECT_TRUE(grid->isExpanded(model->index(0, 0)));
    EXPECT_EQ(footer->text(), QString("Записей: %1").arg(all));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OrderWindow, PageSwitchShowsTheMatchingMenu) {
    // The test enables MParamAccept by hand so that the page switch can be seen to recompute it.
    TOrder* order = OpenOrderInformation(host);
    Settle();
    order->MParamAccept->setEnabled(true);
    order->PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(order->MOption->menuAction()->isVisible());
    EXPECT_TRUE(order->MParam->menuAction()->isVisible());
    // After the switch to parameters, accepting is off because no parameter row has been chosen.
    EXPECT_FALSE(order->MParamAccept->isEnabled());
    order->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(order->MOption->menuAction()->isVisible());
    EXPECT_FALSE(order->MParam->menuAction()->isVisible());
}

TEST_F(OrderWindow, CatalogueErrorsEndTheCommandAndTheWindowStaysUsable) {
    // The catalogue holds only the models table; SQL's doubled quote stores M'1 and K'1, so quotes
    // in names must survive the window's queries.
    QTemporaryDir dir;
    const QString file = dir.path() + "/partial.mdb";
    testing_support::BuildDatabase(
        file, "CREATE TABLE \"PressureModels\" (\"ModelName\" TEXT, \"OCKey\" TEXT, "
              "\"Producer\" TEXT); INSERT INTO \"PressureModels\" VALUES ('M''1', 'K''1', 'P');");
    UseCatalogue(file);
    TOrder* order = OpenOrderInformation(host);
    Settle();
    order->SelectCategoryAndModel(kPressure, "M'1");
    // The missing ordering-codes table yields exactly one message naming it. The key is still read
    // and the grid stays empty.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains("PressureModels__OrderingCodes"));
    EXPECT_EQ(order->ModelKey, "K'1");
    EXPECT_EQ(order->dxDBOrders->model()->rowCount(), 0);
    messages.Clear();
    // Category 0 reads a table this file lacks, giving one message naming it and an empty model
    // list.
    order->ComboCategory->setCurrentIndex(0);
    order->ComboCategoryChange();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains("TemperatureSensors"));
    EXPECT_EQ(order->ComboModel->count(), 0);
    messages.Clear();
    // Returning to the pressure category works after both errors, and the producer is still read
    // for M'1.
    order->SelectCategoryAndModel(kPressure, "M'1");
    EXPECT_EQ(order->ComboModel->count(), 1);
    QString producer;
    order->GetModelProducer(producer);
    EXPECT_EQ(producer, "P");
}

TEST_F(OrderWindow, CriteriaWindowFollowsTheFocusAndReopensWhereItWasLeft) {
    host.window.show();
    TOrder* order = OpenOnSample();
    QTreeView* grid = order->dxDBOrders;
    Focus(grid, DataRow(grid, 0));
    order->MOdPCritsClick();
    Settle();
    // Kept as a QPointer to observe the window's deletion after the user closes it.
    QPointer<TOptionUse> criteria = order->CriteriaWindow.data();
    ASSERT_FALSE(criteria.isNull());
    EXPECT_TRUE(criteria->isVisible());
    // A tool window of the main window: the window manager keeps it above that window, and the
    // dialogs opened later above it.
    EXPECT_EQ(criteria->windowType(), Qt::Tool);
    // The window is a tool window but not a stay-on-top window; its transient parent is the main
    // window's handle.
    EXPECT_FALSE(criteria->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(criteria->windowHandle(), nullptr);
    EXPECT_EQ(criteria->windowHandle()->transientParent(), host.window.windowHandle());
    EXPECT_EQ(criteria->windowTitle(), "Критерии выбора");
    auto* use = criteria->findChild<QTableView*>("dxDBUse");
    ASSERT_NE(use, nullptr);
    // Twelve columns, six criterion and value pairs; the last caption names the sixth value.
    EXPECT_EQ(use->model()->columnCount(), 12);
    EXPECT_EQ(use->model()->headerData(11, Qt::Horizontal).toString(), "Значение 6");
    // The settings' first-use geometry.
    EXPECT_EQ(criteria->geometry().size(), QSize(300, 300));

    // Every rule row behind the focused option, then behind the next one.
    QString value = ordering::CellText(DataRow(grid, 0), 1);
    // The focused option's value, table, key column and key are what the criteria window was asked
    // to show.
    EXPECT_EQ(criteria->ShownValue, value);
    EXPECT_EQ(criteria->ShownTable, "PressureModels__OrderingCodes");
    EXPECT_GT(use->model()->rowCount(), 0);
    const QModelIndex next = DataRow(grid, 1);
    Focus(grid, next);
    EXPECT_EQ(criteria->ShownValue, ordering::CellText(next, 1));
    EXPECT_EQ(criteria->ShownKeyValue, kSampleKey);
    // Focusing a heading leaves the shown option unchanged.
    Focus(grid, grid->model()->index(2, 0));
    EXPECT_EQ(criteria->ShownValue, ordering::CellText(next, 1));
    order->PageControl1->setCurrentIndex(1);
    Focus(order->dxDBSpec, DataRow(order->dxDBSpec, 0));
    // On the parameter page, the rules come from the spec templates, keyed by PressureModelName
    // with ConstRecord as the value column.
    EXPECT_EQ(criteria->ShownTable, "PressureModels__SpecTemplates");
    EXPECT_EQ(criteria->ShownValueColumn, "ConstRecord");
    EXPECT_EQ(criteria->ShownKeyColumn, "PressureModelName");
    EXPECT_GT(use->model()->rowCount(), 0);

    // Closed by the user after a move: stored, forgotten, freed.
    criteria->setGeometry(123, 45, 410, 220);
    // Closing by the user stores the geometry and deletes the window, which also clears
    // order->CriteriaWindow.
    criteria->close();
    Settle();
    EXPECT_TRUE(criteria.isNull());
    EXPECT_TRUE(order->CriteriaWindow.isNull());

    // After the settings are read again, the next one opens where this one was.
    auto reloaded = std::make_unique<CRSettings>();
    // Freshly loaded settings prove that the geometry reached storage rather than staying cached
    // in memory.
    reloaded->Load();
    RSettings = reloaded.get();
    order->MCriterionsClick();
    Settle();
    ASSERT_FALSE(order->CriteriaWindow.isNull());
    EXPECT_EQ(order->CriteriaWindow->geometry(), QRect(123, 45, 410, 220));
    // Going with its window, it stores nothing.
    order->CriteriaWindow->move(5, 5);
    // Deleting the order frame takes the criteria window with it. The later reload shows that the
    // move to (5, 5) was not stored.
    delete order->parentWidget();
    Settle();
    CRSettings again;
    again.Load();
    // The getter returns top, left, height and width, so they are reordered into QRect's (left,
    // top, width, height).
    std::int32_t top = 0, left = 0, height = 0, width = 0;
    again.GetOptionUseGeometry(top, left, height, width);
    EXPECT_EQ(QRect(left, top, width, height), QRect(123, 45, 410, 220));
    // Restored before reloaded goes out of scope, so the global never points at a freed object.
    RSettings = settings.get();
}

TEST_F(OrderWindow, CriteriaGridSortsOnAHeaderClickFiltersAndCountsAcrossRefreshes) {
    // Two options, the first with four rule rows; the second criterion tags each row.
    QTemporaryDir dir;
    // The rule table has six criterion and value pairs, filled only for the first two. Value2
    // holds tags a to f that identify each row.
    const QString file = dir.path() + "/rules.mdb";
    QString columns;
    for (int i = 1; i <= 6; ++i)
        columns += QString(", \"Criterion%1\" TEXT, \"Value%1\" TEXT").arg(i);
    testing_support::BuildDatabase(
        file,
        "CREATE TABLE \"PressureModels\" (\"ModelName\" TEXT, \"OCKey\" TEXT, \"Producer\" TEXT);"
        "INSERT INTO \"PressureModels\" VALUES ('M', 'K', 'P');"
        "CREATE TABLE \"PressureModels__SpecTemplates\" (\"PressureModelName\" TEXT, "
        "\"Position\" INTEGER, \"ConstRecord\" TEXT);"
        "INSERT INTO \"PressureModels__SpecTemplates\" VALUES ('K', 1, 'Текст');"
        "CREATE TABLE \"PressureModels__OrderingCodes\" (\"ModelName\" TEXT, \"Position\" INTEGER, "
        "\"Value\" TEXT, \"Comment\" TEXT" +
            columns +
            ");"
            "INSERT INTO \"PressureModels__OrderingCodes\" (ModelName, Position, Value, Comment, "
            "Criterion1, Value1, Criterion2, Value2) VALUES "
            "('K', 3, 'S', 'шкала', 'Шкала, кПа (макс)', '1000', 'Метка', 'a'),"
            "('K', 3, 'S', 'шкала', 'Шкала, кПа (макс)', '120', 'Метка', 'b'),"
            "('K', 3, 'S', 'шкала', 'Взрывозащита', 'Exd', 'Метка', 'c'),"
            "('K', 3, 'S', 'шкала', 'Шкала, кПа (макс)', '100', 'Метка', 'd'),"
            "('K', 4, 'T', 'тип', 'Шкала, кПа (макс)', '7', 'Метка', 'e'),"
            "('K', 4, 'T', 'тип', 'Тип', '7', 'Метка', 'f');");
    UseCatalogue(file);
    host.window.show();
    TOrder* order = OpenOrderInformation(host, kPressure, "M");
    Settle();
    QTreeView* options = order->dxDBOrders;
    Focus(options, DataRow(options, 0));
    order->MOdPCritsClick();
    Settle();
    ASSERT_FALSE(order->CriteriaWindow.isNull());
    TOptionUse* criteria = order->CriteriaWindow.data();
    auto* use = criteria->findChild<QTableView*>("dxDBUse");
    auto* footer = criteria->findChild<QLabel*>("dxDBUseFooter");
    auto* filter = criteria->findChild<QLineEdit*>("dxDBUseFilter0");
    ASSERT_NE(use, nullptr);
    ASSERT_NE(footer, nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(criteria->findChild<QLineEdit*>("dxDBUseFilter11"), nullptr);
    const auto tags = [&] {
        QStringList list;
        for (int row = 0; row < use->model()->rowCount(); ++row)
            list << ordering::CellText(use->model()->index(row, 0), 3);
        return list;
    };
    const auto clickHeader = [&](int column) {
        QHeaderView* header = use->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 20, 6));
    };
    // As read until a header is clicked; then "Значение 1" by value, numbers before texts.
    EXPECT_EQ(tags(), QStringList({"a", "b", "c", "d"}));
    // Column 3 is Value2, the tag. Rows come as inserted until a header is clicked.
    EXPECT_EQ(footer->text(), "Записей: 4");
    clickHeader(1);
    // Value1 numbers sort first and text after: 100 (d), 120 (b), 1000 (a), then Exd (c). The
    // second click reverses this to c, a, b, d.
    EXPECT_EQ(tags(), QStringList({"d", "b", "a", "c"}));
    clickHeader(1);
    EXPECT_EQ(tags(), QStringList({"c", "a", "b", "d"}));
    EXPECT_GT(filter->geometry().top(), 6); // under the captions
    // Filter 0 matches Criterion1 ignoring case, dropping c's "Взрывозащита" and keeping a, b and
    // d in their descending order.
    filter->setText("шкал");
    EXPECT_EQ(tags(), QStringList({"a", "b", "d"}));
    EXPECT_EQ(footer->text(), "Записей: 3 из 4");

    // The next option's rule rows come sorted and filtered the same way.
    Focus(options, DataRow(options, 1));
    // The second option T has rows e and f. The kept filter leaves only e, so the footer reads one
    // of two.
    EXPECT_EQ(criteria->ShownValue, "T");
    EXPECT_EQ(tags(), QStringList({"e"}));
    EXPECT_EQ(footer->text(), "Записей: 1 из 2");
    filter->clear();
    // Both rows have Value1 7, so the tie keeps them in read order, e before f.
    EXPECT_EQ(tags(), QStringList({"e", "f"}));
    EXPECT_EQ(footer->text(), "Записей: 2");
    // An option without rule rows empties the grid and its count.
    filter->setText("шкал");
    // A value that matches no rule row yields an empty grid. The footer then shows a bare zero
    // even though the filter text is still set.
    order->CriteriaWindow->ShowCriteria("PressureModels__OrderingCodes", "ModelName", "K", "Value",
                                        "нет", 3);
    EXPECT_EQ(use->model()->rowCount(), 0);
    EXPECT_EQ(footer->text(), "Записей: 0");
    EXPECT_TRUE(messages.Messages().empty());
}

// The option row of a grid with that text, searched through every group.
QModelIndex OptionRow(QTreeView* grid, const QString& text) {
    // Returns the first data row, in group order, whose column-1 text equals text, or an invalid
    // index when none does.
    const QAbstractItemModel* model = grid->model();
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex heading = model->index(group, 0);
        for (int row = 0; row < model->rowCount(heading); ++row) {
            const QModelIndex index = model->index(row, 0, heading);
            if (ordering::CellText(index, 1) == text)
                return index;
        }
    }
    return {};
}

// A model chosen while the criteria window is open empties it at once: the rules shown belonged
// to the model before. A number among the criteria is written as every number of the grids is,
// with the run's separator.
class CriteriaOfTheChosenModel : public OrderWindow, public ::testing::WithParamInterface<char> {
protected:
    // The base setup runs first, then the current separator is saved and the parameter's separator
    // is set; TearDown undoes these steps in the reverse order.
    void SetUp() override {
        OrderWindow::SetUp();
        separator = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char(GetParam()));
    }
    void TearDown() override {
        SetDecimalSeparator(separator);
        OrderWindow::TearDown();
    }
    QChar separator;
};

TEST_P(CriteriaOfTheChosenModel, FollowTheModelAtOnce) {
    host.window.show();
    // RX-720 is expected to have an Exd option backed by exactly one rule row.
    TOrder* order = OpenOrderInformation(host, kPressure, "RX-720");
    Settle();
    QTreeView* options = order->dxDBOrders;
    const QModelIndex exd = OptionRow(options, "Exd");
    ASSERT_TRUE(exd.isValid());
    Focus(options, exd);
    order->MOdPCritsClick();
    Settle();
    ASSERT_FALSE(order->CriteriaWindow.isNull());
    auto* use = order->CriteriaWindow->findChild<QTableView*>("dxDBUse");
    ASSERT_EQ(use->model()->rowCount(), 1);
    EXPECT_EQ(use->model()->index(0, 0).data().toString(), "Взрывозащита");

    // Another category and model, chosen in the combos as the user chooses them.
    order->ComboCategory->setCurrentIndex(
        order->ComboCategory->findText("Защитные термогильзы"));
    // Emitting activated mimics a user's choice. The test expects the criteria grid to empty at
    // once, after both the category and the model change.
    emit order->ComboCategory->activated(order->ComboCategory->currentIndex());
    EXPECT_EQ(use->model()->rowCount(), 0);
    order->ComboModel->setCurrentIndex(order->ComboModel->findText("TW 101"));
    emit order->ComboModel->activated(order->ComboModel->currentIndex());
    EXPECT_EQ(use->model()->rowCount(), 0);
    EXPECT_TRUE(order->CriteriaWindow->ShownValue.isEmpty());

    // The option is found by the text "6,3" under both separators, while its criterion value is
    // expected in the run's separator: "6,3" with ',' and "6.3" with '.'.
    const QModelIndex pn = OptionRow(options, "6,3");
    ASSERT_TRUE(pn.isValid());
    Focus(options, pn);
    ASSERT_EQ(use->model()->rowCount(), 1);
    EXPECT_EQ(use->model()->index(0, 0).data().toString(), "Условное давление");
    EXPECT_EQ(use->model()->index(0, 1).data().toString(), "6" + QString(QChar(GetParam())) + "3");
    EXPECT_TRUE(messages.Messages().empty());
}

// Every test of this suite runs once with each separator.
INSTANTIATE_TEST_SUITE_P(Separators, CriteriaOfTheChosenModel, ::testing::Values(',', '.'));

// Opened and closed again and again without a move, the criteria window stays where it was
// left: what closing stores is what opening restores, frame or no frame (run with
// "-platform xcb" under a window manager to have a frame that is known only once shown).
TEST_F(OrderWindow, CriteriaWindowKeepsItsPlaceOverOpenings) {
    // Waiting for exposure lets a window manager add its frame before the geometry is read.
    host.window.show();
    TOrder* order = OpenOnSample();
    Focus(order->dxDBOrders, DataRow(order->dxDBOrders, 0));
    order->MCriterionsClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(order->CriteriaWindow));
    order->CriteriaWindow->move(200, 150);
    Settle();
    // The geometry is read back after the move instead of assuming (200, 150), since a frame can
    // shift it.
    const QRect left = order->CriteriaWindow->geometry();
    for (int opening = 1; opening <= 5; ++opening) {
        order->CriteriaWindow->close();
        Settle();
        order->MCriterionsClick();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(order->CriteriaWindow));
        Settle();
        EXPECT_EQ(order->CriteriaWindow->geometry(), left) << "opening " << opening;
    }
}

TEST_F(OrderWindow, EditorKeepsItsLayoutOnResizeAndHandsBackOnOk) {
    TEditor editor;
    EXPECT_EQ(editor.windowTitle(), "Однострочный редактор");
    EXPECT_EQ(editor.ButtonOk->text(), QString::fromUtf8("\xD0\x9Ek"));
    EXPECT_EQ(editor.ButtonCancel->text(), "Отмена");
    editor.show();
    struct Case {
        int width;
        int expectedWidth;
    };
    // Requested widths of 474 and 600 stand, 1000 is clamped to 900 and 300 is raised to 450. The
    // height is always 96, whatever is requested.
    for (Case c : {Case{474, 474}, Case{600, 600}, Case{1000, 900}, Case{300, 450}}) {
        editor.resize(c.width, 200);
        QApplication::processEvents();
        // The layout follows the width: with 474, the edit is 457 wide, OK sits at 300 and Cancel
        // at 380, as the fixed checks below repeat.
        EXPECT_EQ(editor.size(), QSize(c.expectedWidth, 96));
        EXPECT_EQ(editor.Edit->width(), c.expectedWidth - 17);
        EXPECT_EQ(editor.ButtonOk->x(), c.expectedWidth - 174);
        EXPECT_EQ(editor.ButtonCancel->x(), c.expectedWidth - 94);
    }
    editor.resize(474, 96);
    QApplication::processEvents();
    EXPECT_EQ(editor.Edit->geometry().left(), 4);
    EXPECT_EQ(editor.Edit->width(), 457);
    EXPECT_EQ(editor.ButtonOk->x(), 300);
    EXPECT_EQ(editor.ButtonCancel->x(), 380);

    // Through the window's edit command: OK writes the value, Cancel leaves it.
    TOrder* order = OpenOnSample();
    // The first option is accepted through the menu command and then edited.
    QTreeView* grid = order->dxDBOrders;
    const QModelIndex row = DataRow(grid, 0);
    Focus(grid, row);
    order->MOdPAcceptClick();
    const QString original = ordering::CellText(row, 1);
    struct Step {
        bool ok;
        QString typed;
        QString mark;
    };
    // Cancel keeps the original text, OK with the same text keeps it, OK with new text replaces
    // it, and OK with empty text leaves a lone space.
    for (const Step& s : {Step{false, "не то", " " + original}, Step{true, original, " " + original},
                          Step{true, "новое", " новое"}, Step{true, "", " "}}) {
        QString caption, shown;
        // The timer fires inside the modal loop that MOdPEditClick starts. It reads the caption
        // and shown text, types, then presses the chosen button; a failed ASSERT returns only from
        // the lambda.
        QTimer::singleShot(0, [&] {
            auto* active = qobject_cast<TEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(active, nullptr);
            caption = active->windowTitle();
            shown = active->Edit->text();
            active->Edit->setText(s.typed);
            (s.ok ? active->ButtonOk : active->ButtonCancel)->click();
        });
        order->MOdPEditClick();
        EXPECT_EQ(caption, "Редактирование опции");
        EXPECT_EQ(order->EditMark->text(), s.mark);
        // After every step, the edited value is cleared, a single option is kept, and that
        // option's comment is unchanged.
        EXPECT_TRUE(order->EditedValue.isEmpty());
        EXPECT_EQ(order->Selection.Options().size(), 1u);
        EXPECT_EQ(order->Selection.Options()[0].Comment, ordering::CellText(row, 2));
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OrderWindow, SavesThroughTheHostAfterDroppingTheCriteriaWindow) {
    TOrder* order = OpenOrderInformation(host);
    Settle();
    order->ComboCategory->setCurrentIndex(1);

    struct Call {
        QWidget* owner;
        QString mark, parameters, producer;
        bool criteriaOpen;
    };
    std::vector<Call> calls;
    host.record = [&](QWidget* owner, const QString& mark, const QString& parameters,
                      const QString& producer) {
        // Records whether the criteria window was still open when the host was called.
        calls.push_back({owner, mark, parameters, producer, !Order->CriteriaWindow.isNull()});
    };
    order->ComboCategoryChange();
    EXPECT_TRUE(order->MSaveInSpec->isEnabled());
    // No model chosen: empty texts and no producer.
    order->MSaveInSpec->trigger();
    // With no model chosen, the save still reaches the host, with an empty mark and producer.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mark, "");
    EXPECT_EQ(calls[0].producer, "");

    order->SelectCategoryAndModel(kPressure, kSampleModel);
    QTreeView* grid = order->dxDBOrders;
    const QModelIndex second = DataRow(grid, 1), first = DataRow(grid, 0);
    // Options are accepted second-group first. The expected mark follows position order instead:
    // first, second, then a trailing space.
    for (const QModelIndex& row : {second, first}) {
        Focus(grid, row);
        order->MOdPAcceptClick();
    }
    Focus(order->dxDBSpec, DataRow(order->dxDBSpec, 0));
    order->MSpPAcceptClick();
    order->MOdPCritsClick();
    QPointer<TOptionUse> criteria = order->CriteriaWindow.data();
    ASSERT_FALSE(criteria.isNull());
    const QString mark = order->EditMark->text();
    order->MSaveInSpec->trigger();
    ASSERT_EQ(calls.size(), 2u);
    const Call& call = calls[1];
    EXPECT_EQ(call.owner, order);
    EXPECT_EQ(call.mark,
              ordering::CellText(first, 1) + " " + ordering::CellText(second, 1) + " ");
    // Each accepted parameter contributes its column-1 text followed by a newline.
    EXPECT_EQ(call.parameters, ordering::CellText(DataRow(order->dxDBSpec, 0), 1) + "\n");
    EXPECT_EQ(call.producer, "Метран");
    // The criteria window is closed before the host is called, and saving leaves the mark and both
    // options in place.
    EXPECT_FALSE(call.criteriaOpen);
    EXPECT_TRUE(criteria.isNull());
    EXPECT_EQ(order->EditMark->text(), mark);
    EXPECT_EQ(order->Selection.Options().size(), 2u);
}

TEST_F(OrderWindow, F1OpensTheHelpTopicOfTheWindow) {
    std::vector<int> topics;
    // The viewer captures topics by reference, so it is reset to null at the end, before the
    // vector goes out of scope.
    platform::SetHelpViewer([&](const QString&, int topic) { topics.push_back(topic); });
    host.window.show();
    TOrder* order = OpenOnSample();
    // Activating the main window and focusing the grid lets the F1 key press reach the window as
    // it would in use.
    QApplication::setActiveWindow(&host.window);
    order->dxDBOrders->setFocus();
    Settle();
    QTest::keyClick(order->dxDBOrders, Qt::Key_F1);
    Settle();
    // Both the order window and its criteria window open topic 20.
    EXPECT_EQ(topics, std::vector<int>{20});
    order->MOdPCritsClick();
    order->CriteriaWindow->AHelpExecute();
    EXPECT_EQ(topics, std::vector<int>({20, 20}));
    platform::SetHelpViewer(nullptr);
}

TEST_F(OrderWindow, Screenshot) {
    host.window.resize(1000, 640);
    // The window is filled like a working session: options from three groups accepted, one
    // parameter accepted, and group 1 focused.
    host.window.show();
    TOrder* order = OpenOnSample();
    QTreeView* grid = order->dxDBOrders;
    for (int group : {0, 1, 2}) {
        Focus(grid, DataRow(grid, group));
        order->MOdPAcceptClick();
    }
    order->PageControl1->setCurrentIndex(1);
    Focus(order->dxDBSpec, DataRow(order->dxDBSpec, 0));
    order->MSpPAcceptClick();
    order->PageControl1->setCurrentIndex(0);
    Focus(grid, DataRow(grid, 1));
    Settle();
    // Screenshots go to a build-defined folder, created if absent.
    const QString folder = QStringLiteral(DRAVONEL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(host.window.grab().save(folder + "/ordering-information.png"));
    // Sorted on the option, descending, and filtered by the comment.
    grid->sortByColumn(1, Qt::DescendingOrder);
    // The second image shows the options sorted descending and filtered by comment.
    order->findChild<QLineEdit*>("dxDBOrdersFilter2")->setText("кПа");
    Settle();
    ASSERT_TRUE(host.window.grab().save(folder + "/ordering-information-filtered.png"));
}
