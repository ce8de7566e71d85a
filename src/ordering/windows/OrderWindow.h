#pragma once

#include "ordering/OrderInfo.h"
#include "ordering/windows/OrderHost.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QModelIndex;
class QPlainTextEdit;
class QSplitter;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class TOptionUse;

// The ordering-information window: the user picks a category and a model, browses its
// ordering-code options and technical parameters by Position, accepts at most one of each per
// Position and hands the composed mark and parameter text on to the specification record. An MDI
// child of the main window, never more than one (the global Order).
class TOrder : public QWidget {
    Q_OBJECT
public:
    // The menu group of "Заказ" in the main window's menu bar (between "С&ервис" and "&Окно").
    static constexpr int MenuGroupIndex = 11;

    explicit TOrder(OrderHost& host, QWidget* owner = nullptr);
    ~TOrder() override;

    // Opens the window on one model; a category that is not listed changes nothing.
    void SelectCategoryAndModel(const QString& category, const QString& model);
    void ComposeMark();
    void ComposeParameterText();
    void ClearSelection();
    void GetModelProducer(QString& producer);
    void ForgetCriteriaWindow();

    // Handlers. Each command group has one body, reached from the main menu, the pop-up menu
    // and, for accepting, the double-click. Catalogue errors end the command in the standard
    // exception display.
    void Panel2Resize();
    void Panel1Resize();
    void ComboCategoryChange();
    void ComboModelChange();
    void PageControl1Change();
    void dxDBOrdersChangeNode(const QModelIndex& node);
    void dxDBSpecChangeNode(const QModelIndex& node);
    void dxDBOrdersContextPopup();
    void dxDBSpecContextPopup();
    void MOdPAcceptClick();
    void MSpPAcceptClick();
    void MOdPDeleteClick();
    void MSpPDeleteClick();
    void MOdPEditClick();
    void MSpPEditClick();
    void MOdPCritsClick();
    void MSpPCritsClick();
    void MCriterionsClick();
    void MSaveInSpecClick();
    void MCloseClick();
    void AHelpExecute();
    void FormActivate();

    // The window's own menu bar, never shown: the main window merges its menu "Заказ" (property
    // "GroupIndex" 11) while this window is its active child.
    QMenuBar* MainMenu1;
    QMenu* MOrder;
    QAction* MSaveInSpec;
    QMenu* MOption;
    QAction* MOptionAccept;
    QAction* MOptionDelete;
    QAction* MOptionEdit;
    QMenu* MParam;
    QAction* MParamAccept;
    QAction* MParamDelete;
    QAction* MParamEdit;
    QAction* MCriterions;
    QAction* MClose;
    QMenu* dxDBOrdersPopup;
    QAction* MOdPAccept;
    QAction* MOdPDelete;
    QAction* MOdPEdit;
    QAction* MOdPCrits;
    QAction* MOdPExpand;
    QAction* MOdPCollapse;
    QMenu* dxDBSpecPopup;
    QAction* MSpPAccept;
    QAction* MSpPDelete;
    QAction* MSpPEdit;
    QAction* MSpPCrits;
    QAction* MSpPExpand;
    QAction* MSpPCollapse;
    QAction* AHelp;

    QWidget* Panel2;
    QComboBox* ComboCategory;
    QComboBox* ComboModel;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QTreeView* dxDBOrders;
    QTreeView* dxDBSpec;
    QSplitter* Splitter1;
    QWidget* Panel1;
    QLineEdit* EditMark;
    QPlainTextEdit* MemoSpec;

    QString ConnString;
    QString CurrentModel;
    // The eight names of the chosen category; empty before the first choice.
    ordering::OrderCategory Names;
    QString ModelKey;
    ordering::OrderSelection Selection;
    QString Mark;
    QPointer<TOptionUse> CriteriaWindow;
    QString EditedValue;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateDataObjects();
    void BuildMenus();
    // The window inside its MDI frame, or the window itself when it has none.
    QWidget* Frame();
    // Runs one command; a catalogue error ends it in the standard exception display.
    template <class Command> void Guarded(Command command);
    void ShowCriteriaFor(bool options, const QModelIndex& row);
    // The criteria of the focused row of the page shown, or none when no data row is focused.
    void FollowFocusInCriteria();
    void OpenCriteria(bool options);
    // The commands of one grid (options: true for "Карта заказа"), in the main menu and in
    // the grid's pop-up menu; each command group has one body for both grids.
    struct GridCommands {
        QTreeView* Grid;
        QAction* Accept;
        QAction* Delete;
        QAction* Edit;
        QAction* PopupAccept;
        QAction* PopupDelete;
        QAction* PopupEdit;
        QAction* PopupCriteria;
        QAction* PopupExpand;
        QAction* PopupCollapse;
    };
    GridCommands Commands(bool options);
    bool Accepted(bool options, const QModelIndex& row) const;
    void Compose(bool options);
    void ChangeNode(bool options, const QModelIndex& node);
    void ContextPopup(bool options);
    void AcceptRow(bool options);
    void DeleteRow(bool options);
    void EditRow(bool options);
    std::optional<QString> RunEditor(const QString& value, const QString& caption);

    OrderHost& Host;
    std::unique_ptr<ordering::OrderQueries> DbConnection;
    QStandardItemModel* OptionsSource;
    QStandardItemModel* ParamsSource;
    bool Closed = false;
};

// The one ordering-information window, null while none exists.
extern TOrder* Order;

// The main window's command "Информация для заказа": makes the window (an MDI child, maximised)
// when there is none, or brings the one there is to the front.
TOrder* OpenOrderInformation(OrderHost& host);
// The same, opened on one model, as the catalogue information window opens it.
TOrder* OpenOrderInformation(OrderHost& host, const QString& category, const QString& model);
