/*
 * Builds the main window: a catalogue tree beside a multi-document area, a status bar of three
 * panels, menus, and a tool bar whose buttons trigger the menu actions. Commands and child-window
 * factories arrive later through InstallCommand and InstallChildWindow. Each of these re-runs
 * UpdateCommandStates, so a menu item stays disabled until its routine exists. Child windows of
 * kinds 0 to 4 are kept in Children and listed in the Window menu, and activating one merges its
 * own menu bar into the main one. The tree is filled from the four catalogue bases and refilled
 * when the catalogue setting changes; clicks on it are judged by TreeClickRule.
 */
#include "shell/MainForm.h"
#include "shell/BufferingDialog.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/gui/Chooser.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/StringList.h"
#include "platform/core/System.h"
#include "shell/About.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"
#include "shell/TemplateFiles.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <vector>

using namespace platform;

TForm1* Form1 = nullptr;

// Kinds 0 to 3 are the information windows of temperature, pressure, level and flow, and 4 is the
// ordering information; any other kind gives an empty title. The titles also serve as keys:
// Window-menu entries are matched to kinds by containing them.
QString WindowKindTitle(int kind) {
    static const char* const titles[] = {"Сведения о СИ температуры", "Сведения о СИ давления",
                                         "Сведения о СИ уровня", "Сведения о СИ расхода",
                                         "Информация для заказа"};
    return kind >= 0 && kind < 5 ? QString::fromUtf8(titles[kind]) : QString();
}

namespace {

// Name of the dynamic property that holds a merge group; a child's menu is placed before the first
// main menu of a larger group.
const char* const kGroupIndex = "GroupIndex";

// A child's menu may carry its group on the menu rather than on the menu's action.
int GroupOf(const QAction* item) {
    // An action without the property, and without a menu that carries it, reads as group 0, since
    // an invalid QVariant converts to 0.
    QVariant group = item->property(kGroupIndex);
    if (!group.isValid() && item->menu())
        group = item->menu()->property(kGroupIndex);
    return group.toInt();
}

// A hint holds a tooltip and a status text either side of "|"; without the bar it is both.
void ApplyHint(QWidget* widget, const QString& hint) {
    // Example: "Open|Opens a file" gives the tooltip "Open" and the status text "Opens a file";
    // "Open" alone gives "Open" for both.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Tree images: 0 a root or producer, 1 the same selected, 2 to 5 the series of the four
// quantities.
QIcon NodeIcon(QStyle* style, int series) {
    // A negative series gives the folder icon used for roots and producers, with the open folder
    // in the Selected mode. Values 0 to 3 pick one of four style images, so series must stay below
    // 4.
    if (series < 0) {
        QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
        icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
        return icon;
    }
    static const QStyle::StandardPixmap kinds[] = {
        QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogContentsView};
    return style->standardIcon(kinds[series]);
}

// A tool button's image. The style's own disabled form of its grey line images is barely
// lighter than the enabled one, so a disabled button carries a faint grey copy.
QIcon ToolIcon(QStyle* style, QStyle::StandardPixmap kind) {
    QIcon icon = style->standardIcon(kind);
    // Converted to ARGB32 so each scan line can be read and written as QRgb values.
    QImage faded = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            // Grey is lifted into 160..255 and alpha is cut to two fifths. An opaque black pixel
            // (grey 0, alpha 255) becomes grey 160 with alpha 102; a white one becomes grey 255.
            const int grey = 160 + qGray(line[x]) * 95 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    // Only the Disabled mode gets the faded copy; the other modes keep the style image.
    icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    return icon;
}

void SetNodeIcon(QTreeWidgetItem* item, const QIcon& icon) {
    item->setIcon(0, icon);
}

} // namespace

void TForm1::SetGroupIndex(QAction* item, int groupIndex) {
    // GroupOf reads this back when a child's menus are merged into the menu bar.
    item->setProperty(kGroupIndex, groupIndex);
}

void TForm1::SetGroupIndex(QMenu* menu, int groupIndex) {
    // The menu bar holds the menu's action rather than the menu, so both carry the group; GroupOf
    // reads either.
    menu->setProperty(kGroupIndex, groupIndex);
    menu->menuAction()->setProperty(kGroupIndex, groupIndex);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Сорвелан"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setMinimumSize(600, 400);
    // This geometry applies when the window leaves the maximized state it is put in next.
    setGeometry(269, 150, 696, 480);
    setWindowState(Qt::WindowMaximized);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    TreeView = new QTreeWidget(Panel1);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView->setMouseTracking(true);
    panelLayout->addWidget(TreeView);
    MdiArea = new QMdiArea(Splitter1);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(palette().brush(QPalette::Dark));
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(MdiArea);
    // Only the area takes extra width when the window grows; the tree starts at 241 pixels.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({241, 455});
    setCentralWidget(Splitter1);

    // The bar's own message line is bypassed: event() sends status tips to panel 0.
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // These are the starting widths; resizeEvent gives panel 0 all but 360 pixels once the window
    // is wider than 400.
    const int widths[] = {700, 180, 180};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar->addWidget(StatusPanels[i]);
    }

    // Slot 0 is the folder icon of roots and producers. Slots 1 onward hold one series icon per
    // quantity, in the order the catalogue bases are read.
    ImageList1[0] = NodeIcon(style(), -1);
    for (int q = 0; q < QuantityCount; ++q)
        ImageList1[std::size_t(q) + 1] = NodeIcon(style(), q);
    // The order matters. BuildToolBar finds the menu actions by name to connect its buttons, and
    // UpdateCommandStates enables both items and buttons, so all of them must exist first.
    BuildMenus();
    BuildToolBar();
    UpdateCommandStates();

    connect(TreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewClick(); });
    connect(TreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TreeView->viewport()->mapToGlobal(at)); });
    // Every activation, including one with no window (null), redoes the menu merge.
    connect(MdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* active) { MergeChildMenus(active); });
    // Only the buffering command is installed here; the others stay disabled until InstallCommand
    // supplies them.
    InstallCommand(Command::Buffering, [this] { TForm7::Execute(this); });
    // An application-wide filter sees the key presses of every widget, which the F1 handling in
    // eventFilter relies on.
    qApp->installEventFilter(this);

    // FormCreate: a failure is shown and the window opens with what was done.
    try {
        // If the server test throws, the tree fill is skipped and the tree stays empty.
        TestOleServers();
        FillCatalogueTree();
    } catch (...) {
        ShowCurrentException();
    }
    TreeView->setCurrentItem(nullptr);
    // Once the settings' OK has done its work, the tree shows the catalogue now named.
    CatalogueWatch = CatalogueSettingsSource().Listen([this] {
        // Queued, so the refill runs from the event loop after the notifier has returned, not
        // inside it.
        QMetaObject::invokeMethod(this, [this] { RefillCatalogueTree(); }, Qt::QueuedConnection);
    });
}

// The same fill as at start-up; a failure is shown rather than passed on.
void TForm1::RefillCatalogueTree() {
    try {
        FillCatalogueTree();
    } catch (...) {
        ShowCurrentException();
    }
    // Expanded and positioned as when the window was first shown.
    FormShow();
    // The remembered nodes counted in the tree that is gone.
    LastClickedNode = 0;
    LastHandledNode = 0;
}

TForm1::~TForm1() {
    // The area reports activations while its children are deleted.
    MdiArea->disconnect(this);
}

QAction* TForm1::Item(const char* name) const {
    // Looks among the window's direct children only. The item and separator actions made in
    // BuildMenus have this window as parent; a name that is not found gives null.
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TForm1::BuildMenus() {
    auto menu = [this](QWidget* owner, const char* name, const QString& caption,
                       int group) -> QMenu* {
        // The menu's action is named with the suffix Item, so both the menu and the action it puts
        // into a bar can be found by name.
        auto* m = new QMenu(caption, owner);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
        SetGroupIndex(m, group);
        return m;
    };
    auto item = [this](QMenu* in, const char* name, const QString& caption, const QString& hint,
                       void (TForm1::*routine)() = nullptr, int group = 0) -> QAction* {
        // Actions belong to the window rather than the menu, which is what lets Item find them as
        // direct children.
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        SetGroupIndex(a, group);
        // Items without a routine are connected later, either to an installed command or to help.
        if (routine)
            connect(a, &QAction::triggered, this, [this, routine] { (this->*routine)(); });
        in->addAction(a);
        return a;
    };
    auto separator = [this](QMenu* in, const char* name, int group = 0) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setSeparator(true);
        SetGroupIndex(a, group);
        in->addAction(a);
    };

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menu(bar, "MFile", QStringLiteral("&Файл"), 0);
    QMenu* create = menu(file, "MCreate", QStringLiteral("Создать"), 2);
    create->menuAction()->setProperty("RadioItem", true);
    file->addMenu(create);
    item(create, "MCreateID", QStringLiteral("Таблицу исходных данных..."),
         QStringLiteral("Создание новой таблицы исходных данных"), &TForm1::MCreateIDClick);
    item(create, "MCreateES", QStringLiteral("Спецификацию..."),
         QStringLiteral("Создание новой спецификации"), &TForm1::MCreateESClick);
    separator(file, "N5", 2);
    item(file, "MExit", QStringLiteral("В&ыход"), QStringLiteral("Завершение работы с приложением"),
         &TForm1::MExitClick, 4);
    bar->addMenu(file);

    QMenu* view = menu(bar, "MView", QStringLiteral("&Вид"), 0);
    struct Toggle {
        const char* name;
        const char* caption;
        const char* hint;
        std::vector<QWidget*> widgets;
    };
    // An empty widget list marks the tool-bar toggle. The tool bar is built after the menus, so it
    // is read through this only when the item is triggered.
    const Toggle toggles[] = {
        {"MTreeView",
         "Указатель базы",
         "Отображение или скрытие указателя базы",
         {TreeView, Panel1}},
        {"MToolBar", "Панель инструментов", "Отображение или скрытие панели инструментов", {}},
        {"MStatusBar",
         "Строка состояния",
         "Отображение или скрытие строки состояния",
         {StatusBar}}};
    for (const Toggle& t : toggles) {
        QAction* a = item(view, t.name, QString::fromUtf8(t.caption), QString::fromUtf8(t.hint));
        a->setCheckable(true);
        a->setChecked(true);
        // Copied into the lambda because the table is local to this function.
        const std::vector<QWidget*> widgets = t.widgets;
        const bool toolBar = widgets.empty();
        // Shows or hides the listed widgets by the item's checked state; the first toggle acts on
        // both the tree and its panel.
        connect(a, &QAction::triggered, this, [this, widgets, toolBar](bool shown) {
            if (toolBar)
                ToolBar->setVisible(shown);
            for (QWidget* w : widgets)
                w->setVisible(shown);
        });
    }
    bar->addMenu(view);

    QMenu* service = menu(bar, "MService", QStringLiteral("С&ервис"), 0);
    QMenu* group = menu(service, "MGroup", QStringLiteral("Сведения"), 0);
    service->addMenu(group);
    item(group, "MGroupT", QStringLiteral("Температура"),
         QStringLiteral("Сведения о средствах измерения температуры"), &TForm1::MGroupTClick);
    // The pressure, level and flow items get no routine, and UpdateCommandStates keeps them
    // disabled.
    item(group, "MGroupP", QStringLiteral("Давление"),
         QStringLiteral("Сведения о средствах измерения давления"));
    item(group, "MGroupL", QStringLiteral("Уровень"),
         QStringLiteral("Сведения о средствах измерения уровня"));
    item(group, "MGroupF", QStringLiteral("Расход"),
         QStringLiteral("Сведения о средствах измерения расхода"));
    // Checkable; the check follows whether the ordering-information window is open.
    item(service, "MOrderInfo", QStringLiteral("Информация для заказа"),
         QStringLiteral("Отображение информации для заказа"), &TForm1::MOrderInfoClick)
        ->setCheckable(true);
    separator(service, "N9");
    QMenu* dialog = menu(service, "MDialog", QStringLiteral("Диалоговый поиск"), 0);
    service->addMenu(dialog);
    item(dialog, "MTDialog", QStringLiteral("Температура..."),
         QStringLiteral("Диалоговый поиск средства измерения температуры"));
    item(dialog, "MPDialog", QStringLiteral("Давление..."),
         QStringLiteral("Диалоговый поиск средства измерения давления"));
    item(dialog, "MLDialog", QStringLiteral("Уровень..."),
         QStringLiteral("Диалоговый поиск средства измерения уровня"));
    item(dialog, "MFDialog", QStringLiteral("Расход..."),
         QStringLiteral("Диалоговый поиск средства измерения расхода"));
    item(service, "MAuto", QStringLiteral("Пакетный поиск..."),
         QStringLiteral("Выбор средств измерения на основе исходных данных таблицы"));
    item(service, "MDataBuf", QStringLiteral("Буферизация данных..."),
         QStringLiteral("Размещение данных в ОЗУ для повышения скорости поиска"));
    // These items run whatever is in Commands at the time of the click, so a command installed
    // after the menus are built still reaches them.
    const std::pair<const char*, Command> installed[] = {{"MTDialog", Command::TemperatureSearch},
                                                         {"MAuto", Command::BatchSearch},
                                                         {"MDataBuf", Command::Buffering}};
    for (const auto& [name, command] : installed) {
        // The slot index is captured rather than the function, which may still be empty at this
        // point.
        const int slot = int(command);
        connect(Item(name), &QAction::triggered, this, [this, slot] {
            if (Commands[slot])
                Commands[slot]();
        });
    }
    separator(service, "N17");
    item(service, "MBaseOpen", QStringLiteral("База данных..."),
         QStringLiteral("Открытие базы данных средств измерения"), &TForm1::MBaseOpenClick);
    separator(service, "N19");
    item(service, "MSettings", QStringLiteral("Параметры..."),
         QStringLiteral("Конфигурация приложения"), &TForm1::MSettingsClick);
    bar->addMenu(service);

    // Group 200 keeps Window and its items after any child menu of a lower group when menus are
    // merged.
    WindowMenu = menu(bar, "MWindow", QStringLiteral("&Окно"), 200);
    item(WindowMenu, "MTileHorizontal", QStringLiteral("Сверху вниз"),
         QStringLiteral("Упорядочивание окон по вертикали"), &TForm1::MTileHorizontalClick, 200);
    item(WindowMenu, "MTileVertical", QStringLiteral("Слева направо"),
         QStringLiteral("Упорядочивание окон по горизонтали"), &TForm1::MTileVerticalClick, 200);
    item(WindowMenu, "MTileCascade", QStringLiteral("Каскадом"),
         QStringLiteral("Упорядочивание окон каскадом"), &TForm1::MTileCascadeClick, 200);
    separator(WindowMenu, "N2", 200);
    // Window entries join this exclusive group, so checking one unchecks the others.
    WindowEntries = new QActionGroup(this);
    WindowEntries->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    bar->addMenu(WindowMenu);

    QMenu* help = menu(bar, "MHelp", QStringLiteral("Справка"), 210);
    QAction* contents = item(help, "MInfoHelp", QStringLiteral("Содержание"),
                             QStringLiteral("Вывод содержания справочной системы"), nullptr, 200);
    // The key is shown in the menu but served by eventFilter: a shortcut of its own would
    // collide with the F1 of a child window, and Qt answers a collision with neither.
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    contents->setShortcutContext(Qt::WidgetShortcut);
    connect(contents, &QAction::triggered, this, [this] { RunHelp(HelpTopic::Contents); });
    connect(item(help, "MInfoIndex", QStringLiteral("Указатель"),
                 QStringLiteral("Вывод предметного указателя справочной системы"), nullptr, 200),
            &QAction::triggered, this, [this] { RunHelp(HelpTopic::Index); });
    connect(item(help, "MInfoSearch", QStringLiteral("Поиск"),
                 QStringLiteral("Вывод поисковой страницы справочной системы"), nullptr, 200),
            &QAction::triggered, this, [this] { RunHelp(HelpTopic::Search); });
    separator(help, "N7", 200);
    connect(item(help, "MAbout", QStringLiteral("О программе..."),
                 QStringLiteral("Вывод сведений о программе, ее версии и авторских правах"),
                 nullptr, 200),
            &QAction::triggered, this, [this] {
                auto* about = new TAboutFrm(this);
                about->exec();
            });
    bar->addMenu(help);

    // Shown on the tree's context-menu request, at the clicked point.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    item(PopupMenu1, "MExpandAll", QStringLiteral("Раскрыть все"), QString(),
         &TForm1::MExpandAllClick);
    item(PopupMenu1, "MCollapseAll", QStringLiteral("Свернуть все"), QString(),
         &TForm1::MCollapseAllClick);
}

void TForm1::BuildToolBar() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolTip(QStringLiteral("Выбор СИ на основе таблицы исходных данных"));
    ToolBar->setMovable(false);
    ToolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, ToolBar);
    struct Button {
        // number names the button (SpeedButtonN) and is its index in SpeedButton. The order of the
        // table is the order on the bar.
        int number;
        const char* item; // the menu item whose routine it runs
        const char* hint;
        QStyle::StandardPixmap icon;
        bool dividerBefore;
    };
    const Button buttons[] = {
        {1, "MCreateID", "Новая таблица исходных данных|Создание новой таблицы исходных данных",
         QStyle::SP_FileIcon, false},
        {10, "MCreateES", "Новая спецификация|Создание новой спецификации",
         QStyle::SP_FileDialogNewFolder, false},
        {4, "MTDialog", "Диалоговый поиск средства измерения температуры",
         QStyle::SP_FileDialogContentsView, true},
        {2, "MPDialog", "Диалоговый поиск средства измерения давления",
         QStyle::SP_FileDialogDetailedView, false},
        {3, "MLDialog", "Диалоговый поиск средства измерения уровня", QStyle::SP_FileDialogListView,
         false},
        {5, "MFDialog", "Диалоговый поиск средства измерения расхода",
         QStyle::SP_FileDialogInfoView, false},
        {6, "MAuto", "Пакетный поиск|Выбор средств измерения на основе исходных данных таблицы",
         QStyle::SP_MediaPlay, false},
        {8, "MDataBuf", "Буферизация данных|Размещение данных в ОЗУ для повышения скорости поиска",
         QStyle::SP_DriveHDIcon, true},
        {9, "MSettings", "Дополнительные параметры поиска", QStyle::SP_FileDialogToParent, false},
        {7, "MBaseOpen", "База данных|Открытие базы данных средств измерения",
         QStyle::SP_DirOpenIcon, false},
    };
    for (const Button& b : buttons) {
        if (b.dividerBefore)
            ToolBar->addSeparator();
        auto* button = new QToolButton(ToolBar);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(b.number));
        button->setAutoRaise(true);
        button->setFixedSize(24, 24);
        button->setIcon(ToolIcon(style(), b.icon));
        ApplyHint(button, QString::fromUtf8(b.hint));
        QAction* menuItem = Item(b.item);
        // The button triggers the menu action, so it runs the same routine or installed command
        // and is bound by the same enabling.
        connect(button, &QToolButton::clicked, menuItem, &QAction::trigger);
        ToolBar->addWidget(button);
        // UpdateCommandStates enables buttons through this table, using the same numbers.
        SpeedButton[b.number] = button;
    }
}

void TForm1::UpdateCommandStates() {
    // A button number of 0 means the item has no button.
    auto enable = [this](const char* item, int button, bool on) {
        Item(item)->setEnabled(on);
        if (button && SpeedButton[button])
            SpeedButton[button]->setEnabled(on);
    };
    // The office flags come from TestOleServers; each creation item needs its matching program.
    enable("MCreateID", 1, !ExcelMissing);
    enable("MCreateES", 10, !WordMissing);
    // Batch search needs both Excel and an installed command.
    enable("MAuto", 6, !ExcelMissing && bool(Commands[int(Command::BatchSearch)]));
    enable("MTDialog", 4, bool(Commands[int(Command::TemperatureSearch)]));
    enable("MDataBuf", 8, bool(Commands[int(Command::Buffering)]));
    enable("MGroupT", 0, bool(ChildFactories[0]));
    // Either an ordering-information factory or a command that opens the window enables the item.
    enable("MOrderInfo", 0,
           ChildFactories[4] || Commands[int(Command::OrderInformation)]);
    // Windows of the pressure, level and flow kinds are not built.
    for (const char* item : {"MGroupP", "MGroupL", "MGroupF"})
        enable(item, 0, false);
    enable("MPDialog", 2, false);
    enable("MLDialog", 3, false);
    enable("MFDialog", 5, false);
}

void TForm1::InstallCommand(Command command, std::function<void()> run) {
    Commands[int(command)] = std::move(run);
    UpdateCommandStates();
}

void TForm1::InstallChildWindow(int kind, std::function<QWidget*()> create) {
    if (kind < 0 || kind >= 5)
        return;
    ChildFactories[kind] = std::move(create);
    UpdateCommandStates();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A key press arrives only when no shortcut took it: a child window with help of its own
    // answers F1 itself, and the main window's help serves the tree, the empty frame and the
    // children without help.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier &&
            static_cast<QWidget*>(watched)->window() == this) {
            RunHelp(HelpTopic::Contents);
            // Returning true consumes the key, so no other handler sees it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::event(QEvent* event) {
    // Status panel 0 shows the current hint (its long form).
    if (event->type() == QEvent::StatusTip) {
        // Returning true keeps QMainWindow from writing the tip as a status-bar message, which
        // would hide the panels while it shows.
        StatusPanels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Example: a width of 1280 gives panel 0 a width of 920. At 400 or less, the widths stay as
    // they were.
    if (width() > 400) {
        StatusPanels[0]->setFixedWidth(width() - 360);
        StatusPanels[1]->setFixedWidth(180);
        StatusPanels[2]->setFixedWidth(180);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later show events leave the tree as the user left it.
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    CloseChildren();
    event->accept();
}

void TForm1::CloseChildren() {
    // The list is taken first and walked from the newest child back; each child is deleted on
    // close, and the close of the main window is accepted whatever the children do.
    const QList<QMdiSubWindow*> children = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        children[i]->close();
}

void TForm1::MExitClick() {
    CloseChildren();
    // Closing the children first lets each run its own close handling before the loop ends.
    QCoreApplication::quit();
}

void TForm1::SetStatusText(int panel, const QString& text) {
    // Panel numbers outside 0 to 2 are ignored.
    if (panel >= 0 && panel < 3)
        StatusPanels[panel]->setText(text);
}

void TForm1::RunHelp(int topic) {
    // ShowHelpTopic takes a non-const reference, so the topic goes through a local copy.
    int t = topic;
    ShowHelpTopic(t);
}

// --- Server test and the commands of the office programs -------------------------------------

void TForm1::TestOleServers() {
    // Both flags are kept for UpdateCommandStates and set before any message, so the items are
    // already disabled while the message is shown.
    ExcelMissing = !IsServerAvailable(OfficeServer::Workbook);
    WordMissing = !IsServerAvailable(OfficeServer::Document);
    UpdateCommandStates();
    if (ExcelMissing && WordMissing) {
        ShowMessage(QStringLiteral("Тестирование связи с OLE-серверами"),
                    QStringLiteral("Не найдены приложения MS WORD и MS EXCEL!\n"
                                   "Для работы в пакетном режиме инсталлируйте MS EXCEL!\n"
                                   "Для работы со спецификацией инсталлируйте MS WORD!"));
    } else if (ExcelMissing) {
        ShowMessage(QStringLiteral("Тестирование связи с OLE-сервером"),
                    QStringLiteral("Не найдено приложение MS EXCEL!\n"
                                   "Работа в пакетном режиме будет не доступна!\n"
                                   "Для работы в пакетном режиме инсталлируйте MS EXCEL!"));
    } else if (WordMissing) {
        ShowMessage(QStringLiteral("Тестирование связи с OLE-сервером"),
                    QStringLiteral("Не найдено приложение MS WORD!\n"
                                   "Функция создания спецификации будет не доступна!\n"
                                   "Для работы со спецификацией инсталлируйте MS WORD!"));
    }
}

void TForm1::MCreateIDClick() {
    CreateFromTemplate(true);
}
void TForm1::MCreateESClick() {
    CreateFromTemplate(false);
}

void TForm1::CreateFromTemplate(bool workbook) {
    // Template paths come from the settings and are resolved by OfficeFilePath. The check below
    // stops a missing template before the user picks a name.
    const QString templatePath = OfficeFilePath(workbook ? RSettings->GetInputTemplatePath()
                                                         : RSettings->GetSpecTemplatePath());
    if (!QFileInfo(templatePath).isFile()) {
        ShowMessage(QStringLiteral("Ошибка"),
                    (workbook ? QStringLiteral("Не найден шаблон таблицы исходных данных")
                              : QStringLiteral("Не найден шаблон спецификации")) +
                        QStringLiteral("\nв каталоге \"Templates\""));
        return;
    }
    ChooserRequest request;
    request.kind = ChooserRequest::SaveFile;
    request.title = workbook ? QStringLiteral("Создание таблицы исходных данных")
                             : QStringLiteral("Создание спецификации оборудования");
    request.filter = workbook ? QStringLiteral("Книга Microsoft Excel (*.xlsx)")
                              : QStringLiteral("Документ Word (*.docx)");
    const std::optional<QString> chosen = Choose(request);
    if (!chosen)
        return;
    const QString target =
        NewFileName(*chosen, workbook ? TemplateKind::Workbook : TemplateKind::Document);
    // The dialog asked about the name it gave, not about the one with the extension added.
    if (target != *chosen && QFileInfo::exists(target) && !ConfirmReplace(target))
        return;
    // The start-up test only set the flags; this check is made at the time of the command.
    if (!IsServerAvailable(workbook ? OfficeServer::Workbook : OfficeServer::Document)) {
        ShowMessage(QStringLiteral("Ошибка запуска OLE-сервера"),
                    (workbook ? QStringLiteral("Не найдено приложение MS EXCEL!")
                              : QStringLiteral("Не найдено приложение MS WORD!")) +
                        QString(33, QLatin1Char(' ')) +
                        QStringLiteral("Выполнение команды прервано!"));
        return;
    }
    // The leading :: calls the free CreateFromTemplate; unqualified, the name would mean this
    // member.
    try {
        ::CreateFromTemplate(templatePath, target);
    } catch (...) {
        ShowCurrentException();
        return;
    }
    // The created file stays in place when no application opens it; only a notice follows.
    if (!OpenWithDesktop(target))
        ShowMessage(QStringLiteral("Сообщение"),
                    QStringLiteral("Файл \"%1\" создан, но не найдено приложение, "
                                   "которое его открывает.")
                        .arg(target));
}

void TForm1::MBaseOpenClick() {
    QCoreApplication::processEvents();
    if (!IsServerAvailable(OfficeServer::Database)) {
        ShowMessage(QStringLiteral("Ошибка запуска OLE-сервера"),
                    QStringLiteral("Не найдено приложение MS Access!"));
        return;
    }
    // The base is opened like any user file, through the desktop; a failure is reported with its
    // path and the reason.
    const QString path = RSettings->GetBasePath();
    // The catalogue's password is never handed on.
    const QString reason = OpenFileForUser(path);
    if (reason.isEmpty())
        return;
    ShowMessage(ApplicationTitle(),
                QStringLiteral("Ошибка при открытии базы данных!\n%1\n%2").arg(path, reason));
}

void TForm1::Button1Click() {
    if (const auto& run = Commands[int(Command::SpecRecord)])
        run();
}

void TForm1::MSettingsClick() {
    TSettingsFrm::Execute(this);
}

// --- Child windows and the Window menu --------------------------------------------------------

void TForm1::MGroupTClick() {
    OpenChildWindow(0, WindowKindTitle(0));
}

void TForm1::MOrderInfoClick() {
    // The ordering-information window manages its own place in the area and the Window menu.
    if (const auto& open = Commands[int(Command::OrderInformation)]) {
        open();
        // Checked whenever the command ran, since the window it opens is not tracked in Children.
        Item("MOrderInfo")->setChecked(true);
        return;
    }
    OpenChildWindow(4, WindowKindTitle(4));
    // Checked only when a window now exists. A missing factory, or one that returns null, leaves
    // the item unchecked.
    Item("MOrderInfo")->setChecked(Children[4] != nullptr);
}

void TForm1::OpenChildWindow(int kind, const QString& title) {
    // An open window of the kind is brought back, maximized and active, instead of a second one
    // being made.
    if (QMdiSubWindow* open = Children[kind]) {
        if (!open->isMaximized())
            open->showMaximized();
        open->show();
        open->raise();
        MdiArea->setActiveSubWindow(open);
        return;
    }
    if (!ChildFactories[kind])
        return;
    // The factory may decline by returning null; then neither a window nor a menu entry is added.
    QWidget* window = ChildFactories[kind]();
    if (!window)
        return;
    AddChildWindow(window, kind);
    AddWindowMenuItem(title);
}

QMdiSubWindow* TForm1::AddChildWindow(QWidget* window, int kind) {
    QMdiSubWindow* sub = MdiArea->addSubWindow(window);
    // Deleted on close; ChildWindowClosed clears the slot, the count and the menu entry.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                        Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // Windows of other kinds are counted but not remembered, so OpenChildWindow cannot bring them
    // back.
    if (kind >= 0 && kind < 5)
        Children[kind] = sub;
    ++ChildWindowCount;
    sub->showMaximized();
    return sub;
}

QWidget* TForm1::ChildWindow(int kind) const {
    // Returns the inner widget, not the sub-window frame. Gives null when the kind is out of range
    // or not open.
    return kind >= 0 && kind < 5 && Children[kind] ? Children[kind]->widget() : nullptr;
}

void TForm1::ChildWindowClosed(int kind) {
    --ChildWindowCount;
    // Panels 1 and 2 are cleared once no child is left.
    if (ChildWindowCount == 0) {
        StatusPanels[1]->clear();
        StatusPanels[2]->clear();
    }
    if (kind >= 0 && kind < 5)
        Children[kind] = nullptr;
    if (kind == 4)
        UncheckOrderInfo();
    RemoveWindowMenuItem(kind);
}

void TForm1::AddWindowMenuItem(const QString& title) {
    auto* entry =
        new QAction(QString::number(ListedWindowCount + 1) + QLatin1Char(' ') + title, WindowMenu);
    const QList<QAction*> items = WindowMenu->actions();
    // Entries go at WindowMenuInsertPos, after the tile items and their separator; a position past
    // the end appends.
    WindowMenu->insertAction(
        WindowMenuInsertPos < items.size() ? items[WindowMenuInsertPos] : nullptr, entry);
    SetGroupIndex(entry, 201);
    entry->setStatusTip(title);
    entry->setCheckable(true);
    WindowEntries->addAction(entry);
    // Checked after joining the exclusive group, so the previously checked entry is unchecked.
    entry->setChecked(true);
    ++WindowMenuInsertPos;
    ++ListedWindowCount;
    connect(entry, &QAction::triggered, this, [this, entry] { WindowItemClick(entry); });
    for (int kind = 0; kind < 5; ++kind) {
        // The first kind whose title the caption contains owns the entry; RemoveWindowMenuItem and
        // CheckWindowMenuItem find it this way.
        if (TextContains(entry->text(), WindowKindTitle(kind))) {
            WindowMenuCommands[kind] = entry;
            break;
        }
    }
}

void TForm1::CheckWindowMenuItem(int& kind) {
    if (kind >= 0 && kind < 5 && WindowMenuCommands[kind])
        WindowMenuCommands[kind]->setChecked(true);
}

void TForm1::RemoveWindowMenuItem(int& kind) {
    if (kind < 0 || kind >= 5 || !WindowMenuCommands[kind])
        return;
    QAction* item = WindowMenuCommands[kind];
    const QString caption = item->text();
    // Finds where the number sits in the removed caption. The number of each remaining entry is
    // rewritten at that same position.
    qsizetype digit = 0;
    while (digit < caption.size() && !caption[digit].isDigit())
        ++digit;
    // Deleting the action removes it from the menu, so the list read next holds only the remaining
    // actions.
    delete item;
    const QList<QAction*> items = WindowMenu->actions();
    // Entries start at index 4, after the three tile items and the separator, and are renumbered
    // from 1. Example: removing the first of "1 A" and "2 B" leaves "1 B".
    for (qsizetype i = 0; 4 + i < items.size(); ++i) {
        QString text = items[4 + i]->text();
        if (digit < text.size())
            text[digit] = QChar(u'1' + char16_t(i % 9));
        items[4 + i]->setText(text);
    }
    // Triggering the first remaining entry activates its window through WindowItemClick.
    if (items.size() > 4)
        items[4]->trigger();
    --WindowMenuInsertPos;
    --ListedWindowCount;
}

void TForm1::UncheckOrderInfo() {
    Item("MOrderInfo")->setChecked(false);
}

void TForm1::WindowItemClick(QAction* entry) {
    const QString caption = entry->text();
    QMdiSubWindow* window = nullptr;
    // Only the temperature and ordering-information kinds are resolved from the caption; any other
    // entry is only checked.
    if (TextContains(caption, WindowKindTitle(0)) && Children[0])
        window = Children[0];
    else if (TextContains(caption, WindowKindTitle(4)) && Children[4])
        window = Children[4];
    if (window) {
        window->show();
        window->raise();
        MdiArea->setActiveSubWindow(window);
    }
    entry->setChecked(true);
}

void TForm1::MergeChildMenus(QMdiSubWindow* active) {
    QMenuBar* bar = menuBar();
    // First the previous merge is undone: added child menus are removed and hidden main menus are
    // shown again. Weak pointers are used because a child's actions may have gone with its window.
    for (const QPointer<QAction>& merged : std::as_const(MergedActions)) {
        if (merged)
            bar->removeAction(merged);
    }
    MergedActions.clear();
    for (const QPointer<QAction>& hidden : std::as_const(HiddenActions)) {
        if (hidden)
            hidden->setVisible(true);
    }
    HiddenActions.clear();
    if (!active || !active->widget())
        return;
    // Only a menu bar that is a direct child of the window's widget is merged. It is hidden so
    // that it does not show twice.
    QMenuBar* own = active->widget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!own)
        return;
    own->hide();
    for (QAction* childMenu : own->actions()) {
        const int group = GroupOf(childMenu);
        QAction* before = nullptr;
        for (QAction* mine : bar->actions()) {
            // Menus merged in this pass are skipped, so a second child menu of the same group
            // neither hides the first nor goes before it.
            if (MergedActions.contains(mine))
                continue;
            // Main menus of the same group are hidden and remembered for the next undo.
            if (GroupOf(mine) == group && mine->isVisible()) {
                mine->setVisible(false);
                HiddenActions.append(mine);
            }
            // Example: a child menu of group 0 hides File, View and Service (all group 0) and
            // takes their place before Window (group 200).
            if (!before && GroupOf(mine) > group)
                before = mine;
        }
        // A null before appends at the end, which happens when no main menu has a larger group.
        bar->insertAction(before, childMenu);
        MergedActions.append(childMenu);
    }
}

namespace {

// Children side by side or one above the other, filling the area.
void TileChildren(QMdiArea* area, bool stacked) {
    QList<QMdiSubWindow*> windows;
    // Minimized and hidden children keep their places.
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    }
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // Takes the window out of the maximized state so that the new geometry applies.
        windows[i]->showNormal();
        // Example: three children in a 900 by 600 area get y 0, 200 and 400 with height 200 when
        // stacked; side by side, each is 300 wide.
        if (stacked)
            windows[i]->setGeometry(0, space.height() * i / n, space.width(), space.height() / n);
        else
            windows[i]->setGeometry(space.width() * i / n, 0, space.width() / n, space.height());
    }
}

} // namespace

void TForm1::MTileHorizontalClick() {
    TileChildren(MdiArea, true);
}
void TForm1::MTileVerticalClick() {
    TileChildren(MdiArea, false);
}
void TForm1::MTileCascadeClick() {
    MdiArea->cascadeSubWindows();
}

// --- The catalogue tree -----------------------------------------------------------------------

namespace {

// Producer and series names are matched as the producer list tells names apart: letter case
// aside. One folded key per name makes every lookup a hash lookup.
QString NameKey(const QString& name) {
    return name.toCaseFolded();
}
using ProducerNodes = QHash<QString, QTreeWidgetItem*>;

template <class Record, class Base>
void PlaceSeries(Base* base, const ProducerNodes& producers, const QIcon& icon) {
    // A missing base leaves its producers without series.
    if (!base)
        return;
    std::vector<Record> records;
    base->GetTreeRecords(records);
    QSet<QString> placed;
    for (const Record& r : records) {
        QString series = NameKey(r.Series);
        // Each series is placed once per quantity; later records of the same series are skipped
        // whatever their producer.
        if (placed.contains(series))
            continue;
        // A record whose producer has no node has nowhere to go.
        QTreeWidgetItem* producer = producers.value(NameKey(r.Producer));
        if (!producer)
            continue;
        // A series is marked placed only once a producer node is found, so a later record with a
        // known producer can still place it.
        placed.insert(std::move(series));
        // The node shows the record's own spelling, even though the match ignored case.
        auto* node = new QTreeWidgetItem(producer, {r.Series});
        SetNodeIcon(node, icon);
    }
}

} // namespace

void TForm1::FillCatalogueTree() {
    TreeView->clear();
    // The nodes are made apart from the view and handed to it at the end, also when a read
    // fails: what was added until then stays.
    std::array<QTreeWidgetItem*, QuantityCount> roots{};
    struct Attach {
        QTreeWidget* tree;
        std::array<QTreeWidgetItem*, QuantityCount>& roots;
        // Runs on leaving the function, also during exception unwinding, so the roots and every
        // node hung under them reach the view.
        ~Attach() { tree->addTopLevelItems(QList<QTreeWidgetItem*>(roots.begin(), roots.end())); }
    } attach{TreeView, roots};
    const QIcon& nodeIcon = ImageList1[0];
    for (int q = 0; q < QuantityCount; ++q) {
        // Roots have no parent until the destructor of attach adds them.
        roots[q] = new QTreeWidgetItem({QuantityRootText(Quantity(q))});
        SetNodeIcon(roots[q], nodeIcon);
    }

    // Producers, each quantity from its own catalogue, sorted and each name once.
    std::array<ProducerNodes, QuantityCount> producers;
    StringList list(true);
    auto addProducers = [&](int q, auto* base) {
        // One list is shared by the four bases and cleared before each.
        list.Clear();
        if (!base)
            return;
        base->GetProducers(list);
        for (const QString& name : list) {
            auto* node = new QTreeWidgetItem(roots[q], {name});
            SetNodeIcon(node, nodeIcon);
            // Keys are case-folded. When two names fold to the same key, the later node stays in
            // the hash and the series go under it.
            producers[q].insert(NameKey(name), node);
        }
    };
    // Index q ties each base to roots[q] and producers[q]; the series calls below keep the same
    // order.
    addProducers(0, TemperatureBase);
    addProducers(1, PressureBase);
    addProducers(2, LevelBase);
    addProducers(3, FlowBase);

    // Series, once per quantity, under the producer of the first record naming them.
    PlaceSeries<TTreeRecord>(TemperatureBase, producers[0], ImageList1[1]);
    // As for temperature, the series of quantity q take ImageList1[q + 1].
    PlaceSeries<PTreeRecord>(PressureBase, producers[1], ImageList1[2]);
    PlaceSeries<LTreeRecord>(LevelBase, producers[2], ImageList1[3]);
    PlaceSeries<FTreeRecord>(FlowBase, producers[3], ImageList1[4]);
}

QStringList TForm1::NodeTexts() const {
    QStringList texts;
    // Pre-order over every node, collapsed or not; the list index is the absolute index that
    // NodeAt and NodeIndex use.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        texts.append((*it)->text(0));
    return texts;
}

QTreeWidgetItem* TForm1::NodeAt(int absoluteIndex) const {
    int i = 0;
    // A linear walk; an index below 0 or past the last node gives null.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it, ++i) {
        if (i == absoluteIndex)
            return *it;
    }
    return nullptr;
}

int TForm1::NodeIndex(const QTreeWidgetItem* node) const {
    int i = 0;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it, ++i) {
        if (*it == node)
            return i;
    }
    // Gives -1 when the node is not in the tree.
    return -1;
}

void TForm1::FormShow() {
    // Updates are off while the tree is collapsed and re-expanded, so it repaints once.
    TreeView->setUpdatesEnabled(false);
    TreeView->collapseAll();
    const QStringList nodes = NodeTexts();
    // The root is found by its text. An index that matches no node gives null, and the step is
    // skipped.
    if (QTreeWidgetItem* t = NodeAt(FindNodeIndex(nodes, QuantityRootText(Quantity::Temperature))))
        TreeView->setCurrentItem(t);
    // Node 0 in pre-order is the first top-level node.
    if (QTreeWidgetItem* first = NodeAt(0))
        first->setExpanded(true);
    for (Quantity q : {Quantity::Pressure, Quantity::Level, Quantity::Flow}) {
        if (QTreeWidgetItem* root = NodeAt(FindNodeIndex(nodes, QuantityRootText(q))))
            root->setExpanded(true);
    }
    TreeView->setUpdatesEnabled(true);
}

void TForm1::MExpandAllClick() {
    TreeView->expandAll();
}
void TForm1::MCollapseAllClick() {
    TreeView->collapseAll();
}

void TForm1::TreeViewClick() {
    // With no current node, the click does nothing.
    const QTreeWidgetItem* selected = TreeView->currentItem();
    if (!selected)
        return;
    const QStringList nodes = NodeTexts();
    const int node = NodeIndex(selected);
    // TreeClickRule decides from the node texts, the clicked index, the last clicked and handled
    // indices and the number of open children; this method only applies its result.
    const TreeClickResult r =
        TreeClickRule(nodes, node, LastClickedNode, LastHandledNode, ChildWindowCount);
    LastClickedNode = r.LastClickedNode;
    for (Quantity q : r.Commands) {
        // The pressure, level and flow information windows are not built.
        if (q == Quantity::Temperature)
            MGroupTClick();
    }
    // The signal goes out only when the rule asks for a temperature grid search and the
    // temperature window is open.
    if (r.SearchTemperatureGrid && ChildWindow(0))
        emit TemperatureBranchClicked(nodes[node]);
    if (!r.Panel1.isEmpty())
        StatusPanels[1]->setText(r.Panel1);
    // Stored last, after the commands, which may open a window and so change ChildWindowCount
    // before the next click.
    LastHandledNode = r.LastHandledNode;
}
