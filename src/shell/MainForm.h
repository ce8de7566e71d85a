#pragma once

#include "shell/CatalogueTree.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The main window: an MDI frame with the main menu, the tool bar, the status bar and the
// catalogue tree. Created once at start-up into `Form1`; closing it ends the program.
//
// Child windows and the Window menu ("&Окно"):
// - A listed child window has a kind: 0 temperature information, 1 pressure information,
//   2 level information, 3 flow information, 4 ordering information. Its entry is captioned
//   "N title" (N from 1), radio-marked, group index 201.
// - When a listed window is created (by a main-window command, or by another child, as the
//   temperature information window opens the ordering information), its creator adds it to the
//   MDI area with AddChildWindow (or increments ChildWindowCount itself) and calls
//   AddWindowMenuItem with the title of its kind ("Сведения о СИ температуры", …,
//   "Информация для заказа").
// - When it is shown or activated it calls CheckWindowMenuItem(kind).
// - When it closes it calls ChildWindowClosed(kind), which decrements ChildWindowCount, clears
//   status panels 1 and 2 when the count reaches 0, for kind 4 unchecks "Информация для заказа"
//   (UncheckOrderInfo), and removes its entry (RemoveWindowMenuItem: the rest are renumbered and
//   the first is clicked, which shows its window).
// - WindowItemClick is every entry's click handler; it shows the window of the entry's kind.
//
// Menu merge: a child window whose widget has its own QMenuBar (as a QMainWindow has) shows no
// menu bar of its own; while it is the active child its menus join the main menu, each placed by
// the integer property "GroupIndex" of the QMenu (set it with SetGroupIndex). The main menu's
// groups are 0 ("&Файл", "&Вид", "С&ервис"), 200 ("&Окно") and 210 ("Справка"): group 100 goes
// before "&Окно"; a main-menu group equal to a child's is hidden while the child is active.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static void SetGroupIndex(QMenu* menu, int groupIndex);
    static void SetGroupIndex(QAction* item, int groupIndex);

    // Commands whose windows come from other parts of the program. Installing one enables its
    // menu item and tool button (unless a missing server keeps them disabled).
    // SpecRecord has no control: Button1Click runs it.
    enum class Command {
        TemperatureSearch,
        BatchSearch,
        Buffering,
        OrderInformation,
        SpecRecord,
        Count
    };
    void InstallCommand(Command command, std::function<void()> run);
    // Makes the window of a listed kind (0 or 4) when none is open; the main window makes it an
    // MDI child and lists it.
    void InstallChildWindow(int kind, std::function<QWidget*()> create);

    // Window menu (see above).
    void AddWindowMenuItem(const QString& title);
    void CheckWindowMenuItem(int& kind);
    void RemoveWindowMenuItem(int& kind);
    void UncheckOrderInfo();
    void WindowItemClick(QAction* entry);
    void ChildWindowClosed(int kind);
    // Wraps a listed window as an MDI child (maximised) of this window and counts it.
    QMdiSubWindow* AddChildWindow(QWidget* window, int kind);
    QWidget* ChildWindow(int kind) const;

signals:
    // A temperature producer or series was clicked while the temperature information window is
    // open: that window positions its model grid on the text (producer column, then series).
    void TemperatureBranchClicked(const QString& text);

public:
    // Status panels 0 (hint), 1 (current catalogue), 2 (series count).
    QLabel* StatusPanel(int index) const { return StatusPanels[index]; }
    void SetStatusText(int panel, const QString& text);

    // The catalogue tree.
    void FillCatalogueTree();
    // The tree filled again from the catalogue the settings name now.
    void RefillCatalogueTree();
    QStringList NodeTexts() const;
    QTreeWidgetItem* NodeAt(int absoluteIndex) const;
    int NodeIndex(const QTreeWidgetItem* node) const;
    void TreeViewClick();
    void MExpandAllClick();
    void MCollapseAllClick();

    void TestOleServers();
    // Command routines of the menu items and tool buttons.
    void MCreateIDClick();
    void MCreateESClick();
    void MExitClick();
    void MBaseOpenClick();
    void MGroupTClick();
    void MOrderInfoClick();
    void MSettingsClick();
    void MTileHorizontalClick();
    void MTileVerticalClick();
    void MTileCascadeClick();
    // The specification-record dialog, blank, modal and owned by this window.
    void Button1Click();
    void CloseChildren();

    QMdiArea* MdiArea;
    QWidget* Panel1;
    QSplitter* Splitter1;
    QTreeWidget* TreeView;
    QToolBar* ToolBar;
    QStatusBar* StatusBar;
    QMenu* WindowMenu;
    QMenu* PopupMenu1;
    // SpeedButton[1] … SpeedButton[10]; [0] is unused.
    std::array<QToolButton*, 11> SpeedButton{};

    int ChildWindowCount = 0;
    int WindowMenuInsertPos = 4;
    int ListedWindowCount = 0;
    std::array<QPointer<QAction>, 5> WindowMenuCommands;
    int LastClickedNode = 0;
    int LastHandledNode = 0;
    std::shared_ptr<void> CatalogueWatch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* Item(const char* name) const;
    void BuildMenus();
    void BuildToolBar();
    void FormShow();
    void UpdateCommandStates();
    void MergeChildMenus(QMdiSubWindow* active);
    void CreateFromTemplate(bool workbook);
    void OpenChildWindow(int kind, const QString& title);
    void RunHelp(int topic);

    std::array<QLabel*, 3> StatusPanels{};
    // Tree images: roots and producers (selected: open), then the series of each quantity.
    std::array<QIcon, 5> ImageList1;
    QActionGroup* WindowEntries;
    std::array<std::function<void()>, int(Command::Count)> Commands;
    std::array<std::function<QWidget*()>, 5> ChildFactories;
    std::array<QPointer<QMdiSubWindow>, 5> Children;
    bool ExcelMissing = false;
    bool WordMissing = false;
    bool Shown = false;
    QPointer<QMdiSubWindow> MergedChild;
    QList<QPointer<QAction>> MergedActions;
    QList<QPointer<QAction>> HiddenActions;
};

extern TForm1* Form1;

// The titles of the listed kinds 0 to 4.
QString WindowKindTitle(int kind);
