/*
 * Tests the main shell window with GoogleTest. Each test seeds a ShellFixture catalogue from SQL
 * or a file, builds a TForm1, drives its menu actions, tool buttons, tree clicks and child
 * windows, and checks what the window shows and what it records. Platform hooks are replaced by
 * scoped recorders: Servers answers which office servers exist, Opened captures paths sent to the
 * desktop, and MessageRecorder and ChooserRecorder capture message boxes and file choices and
 * return queued answers. Each recorder sees only the calls made while it is alive. The pure rules
 * TreeClickRule and NewFileName are checked from parameter tables without any window.
 */
#include "shell/MainForm.h"
#include "ShellFixture.h"
#include "platform/gui/Chooser.h"
#include "support/FileDialogUser.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/CatalogueTree.h"
#include "shell/TemplateFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using platform::MessageRecorder;
using platform::OfficeServer;

namespace {

// Answers the availability query for the test's lifetime.
class Servers {
public:
    // Installs a lambda that maps each OfficeServer to its flag; any server other than Workbook or
    // Document falls through to the database flag. The flags are captured by value, so the lambda
    // does not depend on the constructor's arguments after it returns.
    explicit Servers(bool workbook = true, bool document = true, bool database = true) {
        previous_ = platform::SetAvailabilityQuery([=](OfficeServer s) {
            return s == OfficeServer::Workbook   ? workbook
                   : s == OfficeServer::Document ? document
                                                 : database;
        });
    }
    // Puts back whatever query was in force at construction, so a nested Servers scope, as in the
    // damaged-template test, only changes the answers inside its own braces.
    ~Servers() { platform::SetAvailabilityQuery(std::move(previous_)); }

private:
    platform::AvailabilityQuery previous_;
};

// Records what is handed to the desktop's default application.
class Opened {
public:
    // The lambda captures this, so the object must stay where it was built while the hook is
    // installed. Returning succeeds lets a test make the desktop open fail (Opened(false)) while
    // still recording the path the command tried.
    explicit Opened(bool succeeds = true) {
        previous_ = platform::SetDesktopOpener([this, succeeds](const QString& path) {
            paths.append(path);
            return succeeds;
        });
    }
    ~Opened() { platform::SetDesktopOpener(std::move(previous_)); }
    // Every path handed to the opener, in call order, including the ones whose open was reported
    // as failed.
    QStringList paths;

private:
    platform::DesktopOpener previous_;
};

// Finds an action by object name and returns null if none has that name, which is why the table
// test asserts non-null before using the result.
QAction* Item(const TForm1& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

// Treats the first four Window-menu actions as fixed entries and collects only the ones after
// them, which are the listed child windows. A checked entry gets " *" appended, so a test can see
// from one string list both the numbering and which window is marked, e.g. {"1 …", "2 … *"}.
QStringList EntryTexts(const TForm1& form) {
    QStringList texts;
    const QList<QAction*> items = form.WindowMenu->actions();
    for (qsizetype i = 4; i < items.size(); ++i)
        texts << items[i]->text() + (items[i]->isChecked() ? QStringLiteral(" *") : QString());
    return texts;
}

// A listed child window that does what the real ones do when shown, activated and closed.
class StandInChild : public QWidget {
public:
    // The title comes from WindowKindTitle, and the same kind number is passed back to the main
    // window when the widget is shown and when it is closed.
    StandInChild(TForm1* main, int kind) : main_(main), kind_(kind) {
        setWindowTitle(WindowKindTitle(kind));
    }

protected:
    // These two calls are the bookkeeping hooks the main window needs from a child: showing marks
    // the kind's menu entry, and closing lets the main window drop the kind from its list and
    // counters.
    void showEvent(QShowEvent*) override { main_->CheckWindowMenuItem(kind_); }
    void closeEvent(QCloseEvent*) override { main_->ChildWindowClosed(kind_); }

private:
    TForm1* main_;
    int kind_;
};

// Catalogue rows built to exercise tree building. Producer names differ only by letter case
// ('альфа' and 'АЛЬФА'), one series appears under two producers and again in lower case
// ('s-общая'), a series shares a producer's name ('Гамма'), one row names a producer that has no
// node, and the flow model's producer is given as 'р1' while the producer row is 'Р1'.
const char* kTreeSql =
    "INSERT INTO \"Producers\" VALUES ('альфа', ''), ('Бета', ''), ('АЛЬФА', ''), ('Гамма', '');"
    // A series of two producers, case-variant producer and series names, a series named like a
    // producer and a record whose producer has no node.
    "INSERT INTO \"TemperatureSensors\" VALUES ('T1', 'S-общая', 'Бета'), "
    "('T2', 'S-общая', 'альфа'), ('T3', 'S-а', 'АЛЬФА'), ('T4', 'Гамма', 'альфа'), "
    "('T5', 'G-1', 'Гамма'), ('T6', 'S-x', 'Неизвестный'), ('T7', 'S-x', 'Бета'), "
    "('T8', 's-общая', 'Гамма');"
    "INSERT INTO \"PressureProducers\" VALUES ('П1', '');"
    "INSERT INTO \"PressureModels\" VALUES ('P1', 'PS', 'П1');"
    "INSERT INTO \"LevelProducers\" VALUES ('У1', '');"
    "INSERT INTO \"LevelModels\" VALUES ('L1', 'LS', 'У1');"
    "INSERT INTO \"FlowProducers\" VALUES ('Р1', '');"
    "INSERT INTO \"FlowModels\" VALUES ('F1', 'FS', 'р1');";

// Expected NodeTexts in tree order: each root, then each producer followed by its series. Roots
// sit at indices 0, 9, 12 and 15, and temperature producers at 1, 4 and 7. The case variants merge
// into the first spelling, 'S-общая' is listed once under 'Бета', 'S-x' appears only under 'Бета',
// and 'FS' finds 'Р1' even though its row names 'р1'.
const QStringList kTreeNodes = {"Температура", "альфа", "S-а", "Гамма",    "Бета", "S-общая",
                                "S-x",         "Гамма", "G-1", "Давление", "П1",   "PS",
                                "Уровень",     "У1",    "LS",  "Расход",   "Р1",   "FS"};

// Fixture for tests that need the seeded tree. Each test gets a fresh ShellFixture and a
// MessageRecorder that lives for the whole test.
class MainWindow : public ::testing::Test {
protected:
    // The catalogue has to be seeded before any TForm1 exists, because the form fills its tree
    // from the catalogue when it is created and shown.
    void SetUp() override { fixture.UseCatalogueSql(EmptyCatalogueSql() + kTreeSql); }
    std::unique_ptr<TForm1> Open() {
        auto form = std::make_unique<TForm1>();
        // Clears any maximised or minimised state so the fixed 900×600 size below is the one laid
        // out. The width checks in later tests depend on that size.
        form->setWindowState(Qt::WindowNoState);
        form->resize(900, 600);
        form->show();
        // Lets the show, resize and layout events run before the caller asserts anything about
        // geometry or the tree.
        QApplication::processEvents();
        return form;
    }
    ShellFixture fixture;
    MessageRecorder messages;
};

} // namespace

// One row per named action: caption, status tip, the GroupIndex property and the initial enabled
// state. MGroupT and MAuto start disabled here; later tests show InstallChildWindow and
// InstallCommand (with a workbook server present) enabling them.
TEST_F(MainWindow, MenuItemsCaptionsHintsAndGroups) {
    auto form = Open();
    struct Row {
        const char* name;
        const char* caption;
        const char* hint;
        int group;
        bool enabled;
    };
    const Row rows[] = {
        {"MCreateID", "Таблицу исходных данных...", "Создание новой таблицы исходных данных", 0,
         true},
        {"MCreateES", "Спецификацию...", "Создание новой спецификации", 0, true},
        {"N5", "", "", 2, true},
        {"MExit", "В&ыход", "Завершение работы с приложением", 4, true},
        {"MTreeView", "Указатель базы", "Отображение или скрытие указателя базы", 0, true},
        {"MToolBar", "Панель инструментов", "Отображение или скрытие панели инструментов", 0, true},
        {"MStatusBar", "Строка состояния", "Отображение или скрытие строки состояния", 0, true},
        {"MGroupT", "Температура", "Сведения о средствах измерения температуры", 0, false},
        {"MGroupP", "Давление", "Сведения о средствах измерения давления", 0, false},
        {"MGroupL", "Уровень", "Сведения о средствах измерения уровня", 0, false},
        {"MGroupF", "Расход", "Сведения о средствах измерения расхода", 0, false},
        {"MOrderInfo", "Информация для заказа", "Отображение информации для заказа", 0, false},
        {"MTDialog", "Температура...", "Диалоговый поиск средства измерения температуры", 0, false},
        {"MPDialog", "Давление...", "Диалоговый поиск средства измерения давления", 0, false},
        {"MLDialog", "Уровень...", "Диалоговый поиск средства измерения уровня", 0, false},
        {"MFDialog", "Расход...", "Диалоговый поиск средства измерения расхода", 0, false},
        {"MAuto", "Пакетный поиск...", "Выбор средств измерения на основе исходных данных таблицы",
         0, false},
        {"MDataBuf", "Буферизация данных...",
         "Размещение данных в ОЗУ для повышения скорости поиска", 0, true},
        {"MBaseOpen", "База данных...", "Открытие базы данных средств измерения", 0, true},
        {"MSettings", "Параметры...", "Конфигурация приложения", 0, true},
        {"MTileHorizontal", "Сверху вниз", "Упорядочивание окон по вертикали", 200, true},
        {"MTileVertical", "Слева направо", "Упорядочивание окон по горизонтали", 200, true},
        {"MTileCascade", "Каскадом", "Упорядочивание окон каскадом", 200, true},
        {"N2", "", "", 200, true},
        {"MInfoHelp", "Содержание", "Вывод содержания справочной системы", 200, true},
        {"MInfoIndex", "Указатель", "Вывод предметного указателя справочной системы", 200, true},
        {"MInfoSearch", "Поиск", "Вывод поисковой страницы справочной системы", 200, true},
        {"N7", "", "", 200, true},
        {"MAbout", "О программе...", "Вывод сведений о программе, ее версии и авторских правах",
         200, true},
    };
    // ASSERT_NE stops the test at the first missing action, before the null is dereferenced. Every
    // check streams the item name, so a failure says which row broke.
    for (const Row& r : rows) {
        QAction* a = Item(*form, r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.hint)) << r.name;
        EXPECT_EQ(a->property("GroupIndex").toInt(), r.group) << r.name;
        EXPECT_EQ(a->isEnabled(), r.enabled) << r.name;
    }
    EXPECT_EQ(Item(*form, "MInfoHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    // The File menu's "create" submenu carries group 2, matching its separator N5, while the
    // entries inside it are group 0.
    EXPECT_EQ(form->findChild<QMenu*>("MCreate")->property("GroupIndex").toInt(), 2);

    // Top-level menus paired with their group numbers: File, View and Service at 0, Window at 200
    // and Help at 210. ActiveChildMenuJoinsByGroupIndex relies on these numbers to place a child's
    // group-100 menu.
    QStringList top;
    for (QAction* a : form->menuBar()->actions())
        top << a->text() + QLatin1Char(':') + a->property("GroupIndex").toString();
    EXPECT_EQ(top, QStringList({"&Файл:0", "&Вид:0", "С&ервис:0", "&Окно:200", "Справка:210"}));
    QStringList service;
    // Separators are recorded as "-" so the Service menu's layout, not only its captions, is part
    // of the expectation.
    for (QAction* a : form->findChild<QMenu*>("MService")->actions())
        service << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(service, QStringList({"Сведения", "Информация для заказа", "-", "Диалоговый поиск",
                                    "Пакетный поиск...", "Буферизация данных...", "-",
                                    "База данных...", "-", "Параметры..."}));

    // Tool buttons, left to right, with tooltip and status text.
    QStringList buttons;
    // Only buttons named SpeedButton* are kept, which drops any other QToolButton the toolbar
    // holds. The expected list follows the order findChildren yields, not the numeric suffixes: 1,
    // 10, 4, 2, 3, 5, 6, 8, 9, 7.
    for (QToolButton* b : form->ToolBar->findChildren<QToolButton*>()) {
        if (b->objectName().startsWith("SpeedButton"))
            buttons << b->objectName() + "|" + b->toolTip() + "|" + b->statusTip();
    }
    EXPECT_EQ(
        buttons,
        QStringList(
            {"SpeedButton1|Новая таблица исходных данных|Создание новой таблицы исходных данных",
             "SpeedButton10|Новая спецификация|Создание новой спецификации",
             "SpeedButton4|Диалоговый поиск средства измерения температуры|Диалоговый поиск "
             "средства измерения температуры",
             "SpeedButton2|Диалоговый поиск средства измерения давления|Диалоговый поиск средства "
             "измерения давления",
             "SpeedButton3|Диалоговый поиск средства измерения уровня|Диалоговый поиск средства "
             "измерения уровня",
             "SpeedButton5|Диалоговый поиск средства измерения расхода|Диалоговый поиск средства "
             "измерения расхода",
             "SpeedButton6|Пакетный поиск|Выбор средств измерения на основе исходных данных "
             "таблицы",
             "SpeedButton8|Буферизация данных|Размещение данных в ОЗУ для повышения скорости "
             "поиска",
             "SpeedButton9|Дополнительные параметры поиска|Дополнительные параметры поиска",
             "SpeedButton7|База данных|Открытие базы данных средств измерения"}));
    // With both servers available and a readable catalogue, building and showing the form must
    // raise no message box.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("\n").toStdString();

    // A hint reaches status panel 0 in its long form.
    QStatusTipEvent tip(form->SpeedButton[6]->statusTip());
    // sendEvent delivers the tip synchronously, so panel 0 can be checked on the very next line
    // without processing events.
    QApplication::sendEvent(form->SpeedButton[6], &tip);
    EXPECT_EQ(form->StatusPanel(0)->text(),
              "Выбор средств измерения на основе исходных данных таблицы");
}

// The ink of an image: how dark and opaque its pixels are, summed.
long long Ink(const QImage& image) {
    // Converting to ARGB32 makes pixel() return alpha for any source format. Each pixel adds alpha
    // × (255 − gray): opaque black gives 255·255 = 65025, a half-opaque mid grey (alpha 128, gray
    // 128) gives 128·127 = 16256, and white or transparent pixels add 0.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    long long ink = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            ink += qAlpha(p) * (255 - qGray(p));
        }
    return ink;
}

// Buttons 2, 3 and 5 start disabled. Their icon's Disabled pixmap must carry less than a quarter
// of the Normal pixmap's ink. Multiplying by 4 keeps the comparison in integers.
TEST_F(MainWindow, DisabledToolButtonsAreDrawnFaint) {
    auto form = Open();
    for (int number : {2, 3, 5}) {
        const QToolButton* button = form->SpeedButton[number];
        ASSERT_FALSE(button->isEnabled()) << number;
        const QIcon icon = button->icon();
        const long long normal = Ink(icon.pixmap(16, QIcon::Normal).toImage());
        const long long disabled = Ink(icon.pixmap(16, QIcon::Disabled).toImage());
        EXPECT_LT(disabled * 4, normal) << number;
    }
}

// InstallCommand wires the same callable to the menu item and the tool button. One trigger plus
// one click giving exactly 2 shows that each path runs it once, with no double connection.
TEST_F(MainWindow, InstalledCommandsAreEnabledAndRunFromMenuAndButton) {
    auto form = Open();
    int runs = 0;
    form->InstallCommand(TForm1::Command::Buffering, [&runs] { ++runs; });
    EXPECT_TRUE(Item(*form, "MDataBuf")->isEnabled());
    EXPECT_TRUE(form->SpeedButton[8]->isEnabled());
    Item(*form, "MDataBuf")->trigger();
    form->SpeedButton[8]->click();
    EXPECT_EQ(runs, 2);
}

// NodeAt indexes the same flat order as NodeTexts, so 8 is 'G-1', 7 is the producer 'Гамма' and 0
// is the temperature root, while the series 'Гамма' is index 3.
TEST_F(MainWindow, TreeHoldsEveryProducerAndSeriesOnce) {
    auto form = Open();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(form->NodeTexts(), kTreeNodes);
    // The producer of "G-1" is the producer node, not the series named like it.
    QTreeWidgetItem* g1 = form->NodeAt(8);
    ASSERT_NE(g1->parent(), nullptr);
    EXPECT_EQ(g1->parent(), form->NodeAt(7));
    EXPECT_EQ(g1->parent()->parent(), form->NodeAt(0));

    // Initial state: roots open with their producers closed, temperature selected.
    EXPECT_EQ(form->TreeView->currentItem(), form->NodeAt(0));
    for (int root : {0, 9, 12, 15})
        EXPECT_TRUE(form->NodeAt(root)->isExpanded()) << root;
    for (int producer : {1, 4, 7, 10, 13, 16})
        EXPECT_FALSE(form->NodeAt(producer)->isExpanded()) << producer;
    // Expand-all opens producers such as 'Бета' (4). Collapse-all closes the roots too, not only
    // the producers.
    form->MExpandAllClick();
    EXPECT_TRUE(form->NodeAt(4)->isExpanded());
    form->MCollapseAllClick();
    EXPECT_FALSE(form->NodeAt(0)->isExpanded());
}

namespace {

// One TreeClickRule scenario. node is the clicked index in kTreeNodes; lastClicked, lastHandled
// and children are the incoming state; commands, search and panel are the expected actions;
// outClicked and outHandled are the state the rule must return.
struct ClickCase {
    const char* name;
    int node, lastClicked, lastHandled, children;
    QList<Quantity> commands;
    bool search;
    const char* panel;
    int outClicked, outHandled;
};

class TreeClick : public ::testing::TestWithParam<ClickCase> {};

// Prefix of the status panel 1 text that names the current catalogue.
const QString T = QStringLiteral("Текущий каталог: ");

} // namespace

// TreeClickRule is checked as a pure function of the node list and the incoming state. No window
// or catalogue is built.
TEST_P(TreeClick, FollowsTheRule) {
    const ClickCase& c = GetParam();
    const TreeClickResult r =
        TreeClickRule(kTreeNodes, c.node, c.lastClicked, c.lastHandled, c.children);
    EXPECT_EQ(r.Commands, c.commands);
    EXPECT_EQ(r.SearchTemperatureGrid, c.search);
    EXPECT_EQ(r.Panel1, QString::fromUtf8(c.panel));
    EXPECT_EQ(r.LastClickedNode, c.outClicked);
    EXPECT_EQ(r.LastHandledNode, c.outHandled);
}

// Traced examples. Clicking node 2 with both last indices at 2 does nothing. With lastHandled 5
// the result depends on the children argument: 0 gives nothing and keeps 5, while 1 runs the
// temperature command, searches the grid, sets the panel and returns 2, 2. The flow root yields
// the Flow command twice. Node 7 is a producer named like the earlier series at 3, so it is not
// handled.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeClick,
    ::testing::Values(
        ClickCase{"FirstClickOnTemperatureRoot", 0, 0, 0, 0, {}, false, "", 0, 0},
        ClickCase{"TemperatureSeries",
                  2,
                  0,
                  0,
                  0,
                  {Quantity::Temperature},
                  true,
                  "Текущий каталог: Температура",
                  2,
                  2},
        ClickCase{"SameNodeAgain", 2, 2, 2, 1, {}, false, "", 2, 2},
        ClickCase{
            "TemperatureRootAfterAnother", 0, 2, 2, 1, {Quantity::Temperature}, false, "", 0, 0},
        ClickCase{"LastClickedWithNoChild", 2, 2, 5, 0, {}, false, "", 2, 5},
        ClickCase{"LastClickedWithAChild",
                  2,
                  2,
                  5,
                  1,
                  {Quantity::Temperature},
                  true,
                  "Текущий каталог: Температура",
                  2,
                  2},
        ClickCase{"PressureRoot", 9, 2, 2, 0, {Quantity::Pressure}, false, "", 9, 9},
        ClickCase{"PressureProducer",
                  10,
                  9,
                  9,
                  0,
                  {Quantity::Pressure},
                  false,
                  "Текущий каталог: Давление",
                  10,
                  10},
        ClickCase{"LevelSeries",
                  14,
                  9,
                  9,
                  0,
                  {Quantity::Level},
                  false,
                  "Текущий каталог: Уровень",
                  14,
                  14},
        ClickCase{"FlowRootRunsFlowTwice",
                  15,
                  2,
                  2,
                  0,
                  {Quantity::Flow, Quantity::Flow},
                  false,
                  "Текущий каталог: Расход",
                  15,
                  15},
        ClickCase{
            "FlowSeries", 17, 2, 2, 0, {Quantity::Flow}, false, "Текущий каталог: Расход", 17, 17},
        // The first "Гамма" of the temperature range is the series: the producer is not handled.
        ClickCase{"ProducerNamedLikeAnEarlierSeries", 7, 2, 2, 0, {}, false, "", 7, 7}),
    [](const auto& p) { return std::string(p.param.name); });

// Kinds 0 and 4 get StandInChild factories; MGroupT opens kind 0 and MOrderInfo opens kind 4.
// Installing the kind-0 factory is what enables MGroupT.
TEST_F(MainWindow, WindowMenuListsRenumbersAndClicksChildWindows) {
    auto form = Open();
    TForm1* main = form.get();
    form->InstallChildWindow(0, [main] { return new StandInChild(main, 0); });
    form->InstallChildWindow(4, [main] { return new StandInChild(main, 4); });
    EXPECT_TRUE(Item(*form, "MGroupT")->isEnabled());

    Item(*form, "MGroupT")->trigger();
    Item(*form, "MOrderInfo")->trigger();
    QApplication::processEvents();
    // Entries are numbered in opening order, and the last window opened is the checked one. Its
    // command item, MOrderInfo, is checked as well.
    EXPECT_EQ(form->ChildWindowCount, 2);
    EXPECT_EQ(EntryTexts(*form),
              QStringList({"1 Сведения о СИ температуры", "2 Информация для заказа *"}));
    EXPECT_TRUE(Item(*form, "MOrderInfo")->isChecked());
    // Listed window entries carry group 201, between the Window menu's own 200 and Help's 210.
    EXPECT_EQ(form->WindowMenu->actions()[4]->property("GroupIndex").toInt(), 201);

    // A second command only brings the open window forward.
    form->MGroupTClick();
    QApplication::processEvents();
    EXPECT_EQ(form->ChildWindowCount, 2);
    EXPECT_EQ(form->MdiArea->activeSubWindow()->widget(), form->ChildWindow(0));
    EXPECT_EQ(EntryTexts(*form),
              QStringList({"1 Сведения о СИ температуры *", "2 Информация для заказа"}));

    // A tree click on a temperature series with the window open positions it.
    QStringList searched;
    // Collects the series text the main window emits when a temperature branch is clicked while
    // kind 0 is open.
    QObject::connect(main, &TForm1::TemperatureBranchClicked,
                     [&searched](const QString& text) { searched << text; });
    // Panel 2 is given a text here so that the check after the last close can show the window
    // clears it.
    form->StatusPanel(2)->setText("Серий в каталоге: 5");
    // Node 5 is the series 'S-общая', so the click emits that text and names the temperature
    // catalogue in panel 1.
    form->TreeView->setCurrentItem(form->NodeAt(5));
    form->TreeViewClick();
    EXPECT_EQ(searched, QStringList({"S-общая"}));
    EXPECT_EQ(form->StatusPanel(1)->text(), T + "Температура");

    // The StandInChild sits inside an MDI sub-window. Closing that wrapper reaches the child's
    // closeEvent and so ChildWindowClosed(0).
    form->ChildWindow(0)->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(form->ChildWindowCount, 1);
    EXPECT_EQ(EntryTexts(*form), QStringList({"1 Информация для заказа *"}));
    // The remaining entry is renumbered from 2 to 1, and the remaining window becomes active and
    // checked.
    EXPECT_EQ(form->MdiArea->activeSubWindow()->widget(), form->ChildWindow(4));
    EXPECT_EQ(form->ListedWindowCount, 1);
    // Four fixed entries plus one listed window put the next insert position at 4 + 1 = 5.
    EXPECT_EQ(form->WindowMenuInsertPos, 5);
    int gone = 0;
    // Kind 0 is no longer listed, so a repeated removal for it leaves the listed count unchanged.
    form->RemoveWindowMenuItem(gone); // nothing listed for that kind any more
    EXPECT_EQ(form->ListedWindowCount, 1);

    form->ChildWindow(4)->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(form->ChildWindowCount, 0);
    // With no child left the list is empty, MOrderInfo is unchecked, and panels 1 and 2 are
    // cleared.
    EXPECT_TRUE(EntryTexts(*form).isEmpty());
    EXPECT_FALSE(Item(*form, "MOrderInfo")->isChecked());
    EXPECT_TRUE(form->StatusPanel(1)->text().isEmpty());
    EXPECT_TRUE(form->StatusPanel(2)->text().isEmpty());

    // Closing the main window closes the children, the last first.
    Item(*form, "MGroupT")->trigger();
    Item(*form, "MOrderInfo")->trigger();
    QApplication::processEvents();
    form->close();
    QApplication::processEvents();
    EXPECT_EQ(form->ChildWindowCount, 0);
    EXPECT_TRUE(EntryTexts(*form).isEmpty());
}

// The child here is a QMainWindow whose single menu carries GroupIndex 100 through SetGroupIndex.
TEST_F(MainWindow, ActiveChildMenuJoinsByGroupIndex) {
    auto form = Open();
    TForm1* main = form.get();
    form->InstallChildWindow(0, [main] {
        auto* child = new QMainWindow;
        auto* menu = new QMenu(QStringLiteral("Каталог"), child);
        TForm1::SetGroupIndex(menu, 100);
        child->menuBar()->addMenu(menu);
        return child;
    });
    form->MGroupTClick();
    QApplication::processEvents();
    QStringList top;
    // Only visible actions count. While the child is active its menu must sit between Service (0)
    // and Window (200).
    for (QAction* a : form->menuBar()->actions()) {
        if (a->isVisible())
            top << a->text();
    }
    EXPECT_EQ(top, QStringList({"&Файл", "&Вид", "С&ервис", "Каталог", "&Окно", "Справка"}));
    form->ChildWindow(0)->parentWidget()->close();
    QApplication::processEvents();
    // After the child closes the bar is back to its five actions, so the merged menu is removed
    // rather than only hidden.
    EXPECT_EQ(form->menuBar()->actions().size(), 5);
}

TEST_F(MainWindow, ViewTogglesResizeAndHelp) {
    auto form = Open();
    // Hiding the index hides both the tree and Panel1, and unchecks the action.
    Item(*form, "MTreeView")->trigger();
    EXPECT_FALSE(form->TreeView->isVisible());
    EXPECT_FALSE(form->Panel1->isVisible());
    // The child windows' area takes the room the index gave up.
    QApplication::processEvents();
    // The width comparison needs the processed layout: the MDI area must then take the whole
    // splitter width.
    EXPECT_EQ(form->MdiArea->width(), form->Splitter1->width());
    EXPECT_FALSE(Item(*form, "MTreeView")->isChecked());
    Item(*form, "MTreeView")->trigger();
    EXPECT_TRUE(form->TreeView->isVisible());
    Item(*form, "MToolBar")->trigger();
    EXPECT_FALSE(form->ToolBar->isVisible());
    Item(*form, "MStatusBar")->trigger();
    EXPECT_FALSE(form->StatusBar->isVisible());
    Item(*form, "MStatusBar")->trigger();

    // At a width of 600 the form keeps that width and the first two status panels are 240 and 180
    // wide.
    form->resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(form->width(), 600);
    EXPECT_EQ(form->StatusPanel(0)->width(), 240);
    EXPECT_EQ(form->StatusPanel(1)->width(), 180);

    // HelpTopicsAskedBy runs the callable and returns the help topic numbers requested during it,
    // in order. The three help items ask for 25, 26 and 27.
    EXPECT_EQ(HelpTopicsAskedBy([&form] {
                  for (const char* item : {"MInfoHelp", "MInfoIndex", "MInfoSearch"})
                      Item(*form, item)->trigger();
              }),
              QList<int>({25, 26, 27}));
}

namespace {

// Which office servers answer as present, and the caption and text of the single message expected.
// An empty caption marks the case where no message is expected.
struct ServerCase {
    const char* name;
    bool workbook, document;
    const char* caption;
    const char* text;
};

// Uses a bare fixture rather than MainWindow, because each case must install Servers before the
// TForm1 is built and seed an empty catalogue itself.
class ServerTest : public ::testing::TestWithParam<ServerCase> {
protected:
    ShellFixture fixture;
};

} // namespace

TEST_P(ServerTest, MissingServersDisableTheirCommandsWithOneMessage) {
    const ServerCase& c = GetParam();
    fixture.UseCatalogueSql(EmptyCatalogueSql());
    MessageRecorder messages;
    // Only workbook and document vary; the database server keeps its default answer of true.
    Servers servers(c.workbook, c.document);
    TForm1 form;
    // BatchSearch is installed so that MAuto's enabled state depends only on the workbook server;
    // without a command it starts disabled regardless.
    form.InstallCommand(TForm1::Command::BatchSearch, [] {});
    // The availability check runs while the form is built, so any message is already recorded by
    // this point.
    if (*c.caption) {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(messages.Messages()[0].text, QString::fromUtf8(c.text));
    } else {
        EXPECT_TRUE(messages.Messages().empty());
    }
    // The workbook server gates the input-table and batch commands together with buttons 1 and 6.
    // The document server gates the specification command and button 10. Settings and database
    // stay enabled in every case.
    for (const char* name : {"MCreateID", "MAuto"})
        EXPECT_EQ(Item(form, name)->isEnabled(), c.workbook) << name;
    EXPECT_EQ(form.SpeedButton[1]->isEnabled(), c.workbook);
    EXPECT_EQ(form.SpeedButton[6]->isEnabled(), c.workbook);
    EXPECT_EQ(Item(form, "MCreateES")->isEnabled(), c.document);
    EXPECT_EQ(form.SpeedButton[10]->isEnabled(), c.document);
    EXPECT_TRUE(Item(form, "MSettings")->isEnabled());
    EXPECT_TRUE(Item(form, "MBaseOpen")->isEnabled());
}

// When both servers are missing there is one combined message with a plural caption, not two
// separate ones.
INSTANTIATE_TEST_SUITE_P(
    Matrix, ServerTest,
    ::testing::Values(
        ServerCase{"Both", true, true, "", ""},
        ServerCase{"NoWorkbook", false, true, "Тестирование связи с OLE-сервером",
                   "Не найдено приложение MS EXCEL!\nРабота в пакетном режиме будет не "
                   "доступна!\nДля работы в пакетном режиме инсталлируйте MS EXCEL!"},
        ServerCase{"NoDocument", true, false, "Тестирование связи с OLE-сервером",
                   "Не найдено приложение MS WORD!\nФункция создания спецификации будет не "
                   "доступна!\nДля работы со спецификацией инсталлируйте MS WORD!"},
        ServerCase{"Neither", false, false, "Тестирование связи с OLE-серверами",
                   "Не найдены приложения MS WORD и MS EXCEL!\nДля работы в пакетном режиме "
                   "инсталлируйте MS EXCEL!\nДля работы со спецификацией инсталлируйте MS "
                   "WORD!"}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

// A chosen save name, the template kind, and the name NewFileName must return.
struct NameCase {
    const char* name;
    TemplateKind kind;
    const char* chosen;
    const char* written;
};

class NewFileNameRule : public ::testing::TestWithParam<NameCase> {};

} // namespace

TEST_P(NewFileNameRule, AddsOrCompletesTheExtension) {
    const NameCase& c = GetParam();
    EXPECT_EQ(NewFileName(QString::fromUtf8(c.chosen), c.kind), QString::fromUtf8(c.written));
}

// The old-extension match is case-sensitive. ".xls" becomes ".xlsx", but ".XLS" is kept and
// ".xlsx" is appended. A name already ending in the new extension is unchanged. A bare "abc" with
// no folder comes back as is. A workbook extension on a document name gets ".docx" appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewFileNameRule,
    ::testing::Values(
        NameCase{"UpperCaseOld", TemplateKind::Workbook, "/d/a.XLS", "/d/a.XLS.xlsx"},
        NameCase{"NoExtension", TemplateKind::Workbook, "/dir/a", "/dir/a.xlsx"},
        NameCase{"OldExtension", TemplateKind::Workbook, "/d/a.xls", "/d/a.xlsx"},
        NameCase{"NewExtension", TemplateKind::Workbook, "/d/a.xlsx", "/d/a.xlsx"},
        NameCase{"ShortName", TemplateKind::Workbook, "abc", "abc"},
        NameCase{"DocumentOld", TemplateKind::Document, "/d/s.doc", "/d/s.docx"},
        NameCase{"DocumentUpper", TemplateKind::Document, "/d/s.DOC", "/d/s.DOC.docx"},
        NameCase{"DocumentNew", TemplateKind::Document, "/d/s.docx", "/d/s.docx"},
        NameCase{"WorkbookNameForDocument", TemplateKind::Document, "/d/s.xlsx", "/d/s.xlsx.docx"}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

// Main-part content types. WritePackage writes them into test packages, and tests search
// ContentTypesOf output for them.
const QByteArray kDocumentTemplate =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const QByteArray kWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";

// Settings name the old-extension paths input.xls and spec.dot, while tests write input.xlsx and
// spec.dotx. The error message naming spec.dotx shows the commands look for the newer-extension
// file.
class TemplateCommands : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        QDir().mkpath(fixture.Folder() + "/Templates");
        QDir().mkpath(fixture.Folder() + "/out");
        fixture.Settings().SetInputTemplatePath(fixture.Folder() + "/Templates/input.xls");
        fixture.Settings().SetSpecTemplatePath(fixture.Folder() + "/Templates/spec.dot");
    }
    // Output path inside the fixture's out folder, which starts empty so tests can assert that
    // nothing was written.
    QString Out(const QString& name) const { return fixture.Folder() + "/out/" + name; }
    // Both recorders are members, so they stay installed for the whole test, after the base
    // fixture's catalogue and MessageRecorder are in place.
    platform::ChooserRecorder chooser;
    Opened opened;
};

} // namespace

TEST_F(TemplateCommands, MissingTemplateSaysSoAndWritesNothing) {
    TForm1 form;
    // The Templates folder exists but is empty, so each command must stop with its own error
    // before asking for a file name.
    form.MCreateIDClick();
    form.MCreateESClick();
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].caption, "Ошибка");
    EXPECT_EQ(messages.Messages()[0].text,
              "Не найден шаблон таблицы исходных данных\nв каталоге \"Templates\"");
    EXPECT_EQ(messages.Messages()[1].text,
              "Не найден шаблон спецификации\nв каталоге \"Templates\"");
    EXPECT_TRUE(chooser.Requests().empty());
    EXPECT_TRUE(QDir(fixture.Folder() + "/out").isEmpty());
}

TEST_F(TemplateCommands, NewSpecificationIsADocumentOpenedOnTheDesktop) {
    WritePackage(fixture.Folder() + "/Templates/spec.dotx", kDocumentTemplate);
    WritePackage(fixture.Folder() + "/Templates/input.xlsx", kWorkbook);
    TForm1 form;
    // Queued names are taken in order. The first, with no extension, gets ".docx"; the second,
    // "book.xls", becomes "book.xlsx".
    chooser.QueueAnswer(Out("спецификация"));
    form.MCreateESClick();
    chooser.QueueAnswer(Out("book.xls"));
    form.MCreateIDClick();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    ASSERT_EQ(chooser.Requests().size(), 2u);
    EXPECT_EQ(chooser.Requests()[0].kind, platform::ChooserRequest::SaveFile);
    EXPECT_EQ(chooser.Requests()[0].title, "Создание спецификации оборудования");
    EXPECT_TRUE(chooser.Requests()[0].filter.contains("*.docx"));
    EXPECT_EQ(chooser.Requests()[1].title, "Создание таблицы исходных данных");
    // Each written file is handed to the desktop once, in command order.
    EXPECT_EQ(opened.paths, QStringList({Out("спецификация.docx"), Out("book.xlsx")}));
    const QByteArray types = ContentTypesOf(Out("спецификация.docx"));
    // The template's content type has to be turned into the document type in the file that is
    // written.
    EXPECT_TRUE(types.contains("wordprocessingml.document.main+xml")) << types.toStdString();
    EXPECT_FALSE(types.contains("template"));
    EXPECT_TRUE(ContentTypesOf(Out("book.xlsx")).contains(kWorkbook));
}

TEST_F(TemplateCommands, ReplacingAFileTheDialogNeverNamedIsAskedFirst) {
    WritePackage(fixture.Folder() + "/Templates/input.xlsx", kWorkbook);
    QFile existing(Out("report.xlsx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    TForm1 form;
    messages.QueueAnswer(platform::MsgResult::No);
    // The chooser returns "report" with no extension, so the dialog could not have warned about
    // report.xlsx; the command must ask before replacing it.
    chooser.QueueAnswer(Out("report"));
    form.MCreateIDClick();
    // Answering No leaves the file's bytes unchanged and hands nothing to the desktop.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains(Out("report.xlsx")));
    EXPECT_EQ(testing_support::ReadTextFile(Out("report.xlsx")), "mine");
    EXPECT_TRUE(opened.paths.isEmpty());

    // The same choice answered Yes replaces the file with a workbook and opens it.
    messages.QueueAnswer(platform::MsgResult::Yes);
    chooser.QueueAnswer(Out("report"));
    form.MCreateIDClick();
    EXPECT_TRUE(ContentTypesOf(Out("report.xlsx")).contains(kWorkbook));
    EXPECT_EQ(opened.paths, QStringList({Out("report.xlsx")}));
}

// Through Qt's own dialog: the name typed with its extension is asked about by the dialog, the
// name the extension is added to by the command; each once.
TEST_F(TemplateCommands, TheRealDialogAndTheCommandAskOnceAboutTheFileWritten) {
    WritePackage(fixture.Folder() + "/Templates/input.xlsx", kWorkbook);
    // Truncate makes the helper rewrite the file to exactly "mine" each time it is called.
    const auto writeMine = [&] {
        QFile existing(Out("report.xlsx"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write("mine");
    };
    writeMine();
    TForm1 form;
    {
        // The name typed with ".xlsx" makes the dialog itself ask about replacing. Its default
        // answer is No, which sends the user back to the dialog; the second turn finds no name
        // queued and cancels.
        testing_support::FileDialogUser user({Out("report.xlsx")});
        form.MCreateIDClick(); // the dialog's question, answered No: nothing written
        EXPECT_EQ(user.Turns(), 2); // asked again, cancelled
        ASSERT_EQ(user.BoxTexts().size(), 1);
        EXPECT_TRUE(user.BoxTexts()[0].contains("report.xlsx"));
    }
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(testing_support::ReadTextFile(Out("report.xlsx")), "mine");
    {
        // Without an extension the dialog asks nothing, and the command asks instead.
        testing_support::FileDialogUser user({Out("report")});
        messages.QueueAnswer(platform::MsgResult::No);
        form.MCreateIDClick(); // the command's question, answered No
        EXPECT_TRUE(user.BoxTexts().isEmpty());
    }
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "Файл \"" + Out("report.xlsx") + "\" уже существует.\nЗаменить его?");
    EXPECT_EQ(testing_support::ReadTextFile(Out("report.xlsx")), "mine");
    {
        // Answering Yes in the dialog must stop the command from asking again: the message count
        // stays at 1 and the file is written and opened once.
        testing_support::FileDialogUser user({Out("report.xlsx")});
        user.boxAnswer = QMessageBox::Yes;
        form.MCreateIDClick();
        EXPECT_EQ(user.BoxTexts().size(), 1);
    }
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(ContentTypesOf(Out("report.xlsx")).contains(kWorkbook));
    EXPECT_EQ(opened.paths, QStringList({Out("report.xlsx")}));
}

TEST_F(TemplateCommands, DamagedTemplateUnwritableTargetAndMissingServerWriteNothing) {
    QFile damaged(fixture.Folder() + "/Templates/spec.dotx");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The bytes begin with a zip signature but are not a package, so reading the template fails.
    damaged.write("PK\x03\x04 no package");
    damaged.close();
    WritePackage(fixture.Folder() + "/Templates/input.xlsx", kWorkbook);
    TForm1 form;
    chooser.QueueAnswer(Out("spec"));
    form.MCreateESClick();
    // The chosen folder does not exist. The error must name the path with ".xlsx" already added.
    chooser.QueueAnswer(fixture.Folder() + "/no-such-folder/book");
    form.MCreateIDClick();
    {
        // The workbook server is missing only for this third command, which must refuse before
        // asking the chooser anything.
        Servers servers(false, true);
        chooser.QueueAnswer(Out("book"));
        form.MCreateIDClick();
    }
    ASSERT_EQ(messages.Messages().size(), 3u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages()[0].caption, platform::ApplicationTitle());
    EXPECT_TRUE(messages.Messages()[0].text.contains(fixture.Folder() + "/Templates/spec.dotx"));
    EXPECT_TRUE(
        messages.Messages()[1].text.contains(fixture.Folder() + "/no-such-folder/book.xlsx"));
    EXPECT_EQ(messages.Messages()[2].caption, "Ошибка запуска OLE-сервера");
    // The text is exactly the two sentences joined by 33 spaces.
    EXPECT_EQ(messages.Messages()[2].text, "Не найдено приложение MS EXCEL!" + QString(33, ' ') +
                                               "Выполнение команды прервано!");
    EXPECT_TRUE(QDir(fixture.Folder() + "/out").isEmpty());
    EXPECT_TRUE(opened.paths.isEmpty());
}

TEST_F(MainWindow, DatabaseCommandOpensTheCatalogueWithoutPassword) {
    TForm1 form;
    {
        Opened opened;
        // The catalogue file is handed to the desktop as is, with no message.
        form.MBaseOpenClick();
        EXPECT_EQ(opened.paths, QStringList({fixture.CatalogueFile()}));
        EXPECT_TRUE(messages.Messages().empty());
    }
    {
        // With the database server missing, the command reports an error and hands nothing to the
        // desktop.
        Servers servers(true, true, false);
        Opened opened;
        form.MBaseOpenClick();
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].caption, "Ошибка запуска OLE-сервера");
        EXPECT_EQ(messages.Messages()[0].text, "Не найдено приложение MS Access!");
        EXPECT_TRUE(opened.paths.isEmpty());
    }
}

// A catalogue that cannot be opened: the message names the file and the reason, and only an
// existing file is handed to the desktop.
TEST_F(MainWindow, DatabaseCommandNamesTheFileAndTheReason) {
    TForm1 form;
    // Each case gives a base path, whether the path reaches the desktop opener, and the reason
    // line expected after it.
    const struct {
        QString path;
        bool handedOn;
        const char* reason;
    } cases[] = {
        {fixture.CatalogueFile(), true, "Не найдено приложение, которое открывает этот файл."},
        {fixture.Folder() + "/no-such.mdb", false, "Файл не найден."},
        {fixture.Folder(), false, "Указанный путь ведет не к файлу."},
    };
    for (const auto& c : cases) {
        // Changing the base path refills the tree. processEvents lets that happen, and Clear drops
        // any message it raised, so only the command's message is counted.
        fixture.Settings().SetBasePath(c.path);
        // The tree, filled again from the file named, may have its own message first.
        QApplication::processEvents();
        messages.Clear();
        // The desktop opener reports failure for every path. Only an existing file is handed to
        // it; a missing file or a folder is rejected before that.
        Opened failing(false);
        form.MBaseOpenClick();
        ASSERT_EQ(messages.Messages().size(), 1u) << c.reason;
        EXPECT_EQ(messages.Messages()[0].caption, platform::ApplicationTitle());
        // The message is three lines: a fixed header, the path, and the reason.
        EXPECT_EQ(messages.Messages()[0].text,
                  "Ошибка при открытии базы данных!\n" + c.path + "\n" + c.reason);
        EXPECT_EQ(failing.paths, c.handedOn ? QStringList{c.path} : QStringList()) << c.reason;
        messages.Clear();
    }
}

namespace {

// A way to break the catalogue, the table name the single error must quote, and how many nodes
// remain.
struct BadCatalogueCase {
    const char* name;
    std::function<void(ShellFixture&)> make;
    const char* table;
    int nodes;
};

class BadCatalogue : public ::testing::TestWithParam<BadCatalogueCase> {};

} // namespace

// Building and showing the form must raise exactly one message naming the table. The tree keeps
// what it read before the failure and the window stays usable.
TEST_P(BadCatalogue, TreeFillShowsTheDataAccessErrorOnceAndTheWindowWorks) {
    const BadCatalogueCase& c = GetParam();
    ShellFixture fixture;
    c.make(fixture);
    MessageRecorder messages;
    TForm1 form;
    form.show();
    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages()[0].caption, platform::ApplicationTitle());
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("\"%1\"").arg(c.table)))
        << messages.Messages()[0].text.toStdString();
    EXPECT_EQ(form.NodeTexts().size(), c.nodes);
    EXPECT_TRUE(Item(form, "MSettings")->isEnabled());
    // The last remaining node is the flow root when 4 nodes remain, or its producer when 10
    // remain, so either click names the flow catalogue.
    form.TreeView->setCurrentItem(form.NodeAt(c.nodes - 1));
    form.TreeViewClick();
    EXPECT_EQ(form.StatusPanel(1)->text(), "Текущий каталог: Расход");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogue,
    ::testing::Values(BadCatalogueCase{"Missing",
                                       [](ShellFixture& f) {
                                           // Points the catalogue at a file that does not exist,
                                           // so the very first table read fails.
                                           f.UseCatalogueFile(f.Folder() + "/none.mdb");
                                       },
                                       "Producers", 4},
                      BadCatalogueCase{"NotSqlite",
                                       [](ShellFixture& f) {
                                           QFile file(f.CatalogueFile());
                                           file.open(QIODevice::WriteOnly);
                                           // 4096 bytes of 'x' give a file that exists but is not
                                           // an SQLite database.
                                           file.write(QByteArray(4096, 'x'));
                                           file.close();
                                           f.UseCatalogueFile(f.CatalogueFile());
                                       },
                                       "Producers", 4},
                      // Every producer is placed before the series read fails.
                      BadCatalogueCase{"LackingATable",
                                       [](ShellFixture& f) {
                                           // With the series table dropped, only roots and
                                           // producers remain: 4 roots plus 3 temperature
                                           // producers and one each for pressure, level and flow,
                                           // 4 + 3 + 3 = 10.
                                           f.UseCatalogueSql(EmptyCatalogueSql() + kTreeSql +
                                                             "DROP TABLE \"TemperatureSensors\";");
                                       },
                                       "TemperatureSensors", 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MainWindowScreenshot, SampleCatalogueTree) {
    ShellFixture fixture;
    fixture.UseSampleCatalogue();
    MessageRecorder messages;
    TForm1 form;
    form.setWindowState(Qt::WindowNoState);
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    // The roots must be in the order of Quantity values 0 to 3, each with at least one child and
    // expanded.
    ASSERT_EQ(form.TreeView->topLevelItemCount(), 4);
    for (int q = 0; q < 4; ++q) {
        QTreeWidgetItem* root = form.TreeView->topLevelItem(q);
        EXPECT_EQ(root->text(0), QuantityRootText(Quantity(q)));
        EXPECT_GT(root->childCount(), 0) << q;
        EXPECT_TRUE(root->isExpanded());
    }
    // The first temperature producer is opened and the panel text set so that the saved picture
    // shows a series level and a status line.
    form.TreeView->expandItem(form.TreeView->topLevelItem(0)->child(0));
    form.StatusPanel(1)->setText("Текущий каталог: Температура");
    QApplication::processEvents();
    const QString folder = QStringLiteral(DRAVONEL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // grab renders the window into a pixmap, which is saved under the build's screenshot folder.
    EXPECT_TRUE(form.grab().save(folder + "/main-window.png"));
}

// The real templates, made by the build, read back by independent readers.
TEST(BuiltTemplates, NewWorkbookAndSpecificationOpenInTheirReaders) {
    // The templates the build put into the runtime folder. If either is absent the test is skipped
    // rather than failed.
    const QString templates = QStringLiteral(DRAVONEL_RUNTIME_FOLDER) + "/Templates";
    if (!QFile::exists(templates + "/input.xlsx") || !QFile::exists(templates + "/spec.dotx"))
        GTEST_SKIP() << "the build made no templates in " << templates.toStdString();
    ShellFixture fixture;
    fixture.UseCatalogueSql(EmptyCatalogueSql());
    // Like the fixture tests, settings name the old extensions and the commands find the newer
    // files beside them.
    fixture.Settings().SetInputTemplatePath(templates + "/input.xls");
    fixture.Settings().SetSpecTemplatePath(templates + "/spec.dot");
    MessageRecorder messages;
    platform::ChooserRecorder chooser;
    Opened opened;
    TForm1 form;
    chooser.QueueAnswer(fixture.Folder() + "/book");
    form.MCreateIDClick();
    chooser.QueueAnswer(fixture.Folder() + "/spec");
    form.MCreateESClick();
    ASSERT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();

    // Runs python3 with the script and the file as argv[1], waits up to 60 seconds, reports stderr
    // when the exit code is non-zero, and returns the trimmed stdout.
    auto python = [](const QString& script, const QString& file) {
        QProcess p;
        p.start("/usr/bin/python3", {"-c", script, file});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // The workbook must load in the Python workbook reader with a sheet count that does not start
    // with "0".
    EXPECT_FALSE(python("import sys, openpyxl; print(len(openpyxl.load_workbook(sys.argv[1])"
                        ".sheetnames))",
                        fixture.Folder() + "/book.xlsx")
                     .startsWith("0"));
    // The specification must load in the Python document reader with exactly one table of 9
    // columns.
    EXPECT_EQ(python("import sys, docx; d = docx.Document(sys.argv[1]); "
                     "print(len(d.tables), len(d.tables[0].columns))",
                     fixture.Folder() + "/spec.docx"),
              "1 9");
}
