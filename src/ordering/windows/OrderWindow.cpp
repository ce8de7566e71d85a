/*
 * Builds and drives the ordering-information MDI child: a category and model chooser over two
 * grouped grids, options and technical parameters, with a read-only mark and parameter text under
 * them, menus merged into the main window, and a criteria window it owns. Choosing a category
 * reads the model names; choosing a model reads its key, options and parameters in one read
 * transaction and refills both grids. The current grid row decides which commands are enabled, and
 * accept, delete and edit change Selection and then recompose the mark or parameter text. One
 * instance is kept in the global Order, opened or brought forward by OpenOrderInformation and
 * cleared on close or destruction.
 */
#include "ordering/windows/OrderWindow.h"
#include "ordering/OrderGrids.h"
#include "ordering/windows/CriteriaWindow.h"
#include "ordering/windows/GroupedGrid.h"
#include "ordering/windows/LineEditor.h"
#include "platform/core/Messages.h"
#include "shell/Global.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

// The one open ordering window, or null. Open reuses it, and TEditor writes its result into it.
// closeEvent and the destructor null it only while it still points at the window being closed.
TOrder* Order = nullptr;

namespace {

// Used as the window's title, as the MDI frame's title and as the Window-menu entry.
const QString kTitle = QStringLiteral("Информация для заказа");

// The action is owned by owner, not by the menu it is placed in.
QAction* AddAction(QWidget* menu, QObject* owner, const char* name, const QString& caption) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    return action;
}

QMenu* NewMenu(QWidget* owner, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    return label;
}

} // namespace

// Default host behaviour: the window is wrapped through the area first, and the count is then
// raised. TOrder's closeEvent lowers it once per window.
QMdiSubWindow* OrderHost::AddChildWindow(QWidget* window) {
    QMdiSubWindow* frame = OrderMdiArea()->addSubWindow(window);
    ++OpenChildCount();
    return frame;
}

// The window is laid out as Panel2 (category and model) at a fixed height on top, with a vertical
// splitter under it holding the tabs and Panel1 (mark and parameter text).
TOrder::TOrder(OrderHost& host, QWidget* owner) : QWidget(owner), Host(host) {
    setObjectName(QStringLiteral("Order"));
    setWindowTitle(kTitle);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    resize(697, 480);

    OptionsSource = new QStandardItemModel(this);
    ParamsSource = new QStandardItemModel(this);
    ordering::SetOptionsHeader(*OptionsSource);
    ordering::SetParametersHeader(*ParamsSource);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(66);
    NewLabel(Panel2, "LabelCategory", QStringLiteral("Категория:"), 8, 12);
    ComboCategory = new QComboBox(Panel2);
    ComboCategory->setObjectName(QStringLiteral("ComboCategory"));
    ComboCategory->setGeometry(88, 8, 249, 21);
    for (const ordering::OrderCategory& category : ordering::OrderCategories())
        ComboCategory->addItem(category.Item);
    // Index -1 leaves no category chosen, so no model names are read until one is picked.
    ComboCategory->setCurrentIndex(-1);
    NewLabel(Panel2, "LabelModel", QStringLiteral("Модель:"), 8, 40);
    ComboModel = new QComboBox(Panel2);
    ComboModel->setObjectName(QStringLiteral("ComboModel"));
    ComboModel->setGeometry(88, 36, 249, 21);

    // The tab widget and Panel1 start without a parent; the splitter takes them over when they are
    // added to it.
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    // Each grid starts sorted by its text column ("Комментарий", "Технические характеристики").
    dxDBOrders = MakeGroupedGrid(TabSheet1, "dxDBOrders", OptionsSource, {100, 100, 300}, 2);
    dxDBSpec = MakeGroupedGrid(TabSheet2, "dxDBSpec", ParamsSource, {100, 300}, 1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Карта заказа"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Техпараметры"));

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(104);
    NewLabel(Panel1, "Label1", QStringLiteral("Марка:"), 8, 12);
    EditMark = new QLineEdit(Panel1);
    EditMark->setObjectName(QStringLiteral("EditMark"));
    EditMark->setReadOnly(true);
    EditMark->setGeometry(88, 8, 249, 21);
    NewLabel(Panel1, "Label2", QStringLiteral("Техпараметр:"), 8, 36);
    MemoSpec = new QPlainTextEdit(Panel1);
    MemoSpec->setObjectName(QStringLiteral("MemoSpec"));
    MemoSpec->setReadOnly(true);
    MemoSpec->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoSpec->setGeometry(88, 36, 249, 62);

    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(Panel1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // Tab height = 480 window height - 66 for Panel2 - 104 for Panel1 = 310; Panel1 starts at its
    // minimum height of 104.
    Splitter1->setSizes({480 - 66 - 104, 104});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(Splitter1, 1);
    // The panels' fields are placed at fixed geometries rather than in layouts, so the window
    // watches the panels' resizes to stretch those fields.
    Panel2->installEventFilter(this);
    Panel1->installEventFilter(this);

    BuildMenus();

    // activated fires only on a choice made by the user, not on setCurrentIndex.
    // SelectCategoryAndModel therefore calls the change handlers itself.
    connect(ComboCategory, &QComboBox::activated, this, [this] { ComboCategoryChange(); });
    connect(ComboModel, &QComboBox::activated, this, [this] { ComboModelChange(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // The selection models exist only after MakeGroupedGrid has set the grids' models, so these
    // connections come after the grids are built.
    connect(dxDBOrders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { dxDBOrdersChangeNode(current); });
    connect(dxDBSpec->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { dxDBSpecChangeNode(current); });
    connect(dxDBOrders, &QTreeView::doubleClicked, this, [this] { MOdPAcceptClick(); });
    connect(dxDBSpec, &QTreeView::doubleClicked, this, [this] { MSpPAcceptClick(); });
    // The popup's enabled states are worked out from the current row just before the menu is
    // shown.
    connect(dxDBOrders, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        dxDBOrdersContextPopup();
        dxDBOrdersPopup->popup(dxDBOrders->viewport()->mapToGlobal(at));
    });
    connect(dxDBSpec, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        dxDBSpecContextPopup();
        dxDBSpecPopup->popup(dxDBSpec->viewport()->mapToGlobal(at));
    });

    // Runs after BuildMenus, because it disables actions that BuildMenus creates.
    CreateDataObjects();
}

void TOrder::BuildMenus() {
    // The main window merges the menus of its active child's own menu bar by their group.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->hide();
    MOrder = NewMenu(this, "MOrder", QStringLiteral("Заказ"));
    MOrder->setProperty("GroupIndex", MenuGroupIndex);
    MainMenu1->addMenu(MOrder);
    MSaveInSpec = AddAction(MOrder, this, "MSaveInSpec", QStringLiteral("Сохранить в СО..."));
    MOrder->addSeparator();
    MOption = NewMenu(this, "MOption", QStringLiteral("Опция"));
    MOrder->addMenu(MOption);
    MOptionAccept = AddAction(MOption, this, "MOptionAccept", QStringLiteral("Принять"));
    MOptionDelete = AddAction(MOption, this, "MOptionDelete", QStringLiteral("Удалить"));
    MOptionEdit = AddAction(MOption, this, "MOptionEdit", QStringLiteral("Редактировать..."));
    MParam = NewMenu(this, "MParam", QStringLiteral("Параметр"));
    MOrder->addMenu(MParam);
    // The options tab is shown first, so only the Option submenu is visible at the start;
    // PageControl1Change swaps the two.
    MParam->menuAction()->setVisible(false);
    MParamAccept = AddAction(MParam, this, "MParamAccept", QStringLiteral("Принять"));
    MParamDelete = AddAction(MParam, this, "MParamDelete", QStringLiteral("Удалить"));
    MParamEdit = AddAction(MParam, this, "MParamEdit", QStringLiteral("Редактировать..."));
    MOrder->addSeparator();
    MCriterions = AddAction(MOrder, this, "MCriterions", QStringLiteral("Критерии выбора..."));
    MOrder->addSeparator();
    MClose = AddAction(MOrder, this, "MClose", QStringLiteral("Закрыть "));

    dxDBOrdersPopup = NewMenu(this, "dxDBOrdersPopup", QString());
    MOdPAccept = AddAction(dxDBOrdersPopup, this, "MOdPAccept", QStringLiteral("Принять опцию"));
    MOdPDelete = AddAction(dxDBOrdersPopup, this, "MOdPDelete", QStringLiteral("Удалить опцию"));
    MOdPEdit = AddAction(dxDBOrdersPopup, this, "MOdPEdit", QStringLiteral("Редактировать..."));
    dxDBOrdersPopup->addSeparator();
    MOdPCrits = AddAction(dxDBOrdersPopup, this, "MOdPCrits", QStringLiteral("Критерии выбора..."));
    dxDBOrdersPopup->addSeparator();
    MOdPExpand = AddAction(dxDBOrdersPopup, this, "MOdPExpand", QStringLiteral("Развернуть все"));
    MOdPCollapse = AddAction(dxDBOrdersPopup, this, "MOdPCollapse", QStringLiteral("Свернуть все"));

    dxDBSpecPopup = NewMenu(this, "dxDBSpecPopup", QString());
    MSpPAccept = AddAction(dxDBSpecPopup, this, "MSpPAccept", QStringLiteral("Принять параметр"));
    MSpPDelete = AddAction(dxDBSpecPopup, this, "MSpPDelete", QStringLiteral("Удалить параметр"));
    MSpPEdit = AddAction(dxDBSpecPopup, this, "MSpPEdit", QStringLiteral("Редактировать..."));
    dxDBSpecPopup->addSeparator();
    MSpPCrits = AddAction(dxDBSpecPopup, this, "MSpPCrits", QStringLiteral("Критерии выбора..."));
    dxDBSpecPopup->addSeparator();
    MSpPExpand = AddAction(dxDBSpecPopup, this, "MSpPExpand", QStringLiteral("Развернуть все"));
    MSpPCollapse = AddAction(dxDBSpecPopup, this, "MSpPCollapse", QStringLiteral("Свернуть все"));

    AHelp = new QAction(this);
    AHelp->setObjectName(QStringLiteral("AHelp"));
    AHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works while the focus is anywhere inside this window.
    AHelp->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AHelp);

    // Each command can be reached from the main menu and from a grid popup, and both actions run
    // the same handler.
    auto bind = [this](QAction* action, void (TOrder::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    bind(MSaveInSpec, &TOrder::MSaveInSpecClick);
    bind(MOptionAccept, &TOrder::MOdPAcceptClick);
    bind(MOdPAccept, &TOrder::MOdPAcceptClick);
    bind(MParamAccept, &TOrder::MSpPAcceptClick);
    bind(MSpPAccept, &TOrder::MSpPAcceptClick);
    bind(MOptionDelete, &TOrder::MOdPDeleteClick);
    bind(MOdPDelete, &TOrder::MOdPDeleteClick);
    bind(MParamDelete, &TOrder::MSpPDeleteClick);
    bind(MSpPDelete, &TOrder::MSpPDeleteClick);
    bind(MOptionEdit, &TOrder::MOdPEditClick);
    bind(MOdPEdit, &TOrder::MOdPEditClick);
    bind(MParamEdit, &TOrder::MSpPEditClick);
    bind(MSpPEdit, &TOrder::MSpPEditClick);
    bind(MOdPCrits, &TOrder::MOdPCritsClick);
    bind(MSpPCrits, &TOrder::MSpPCritsClick);
    bind(MCriterions, &TOrder::MCriterionsClick);
    bind(MClose, &TOrder::MCloseClick);
    bind(AHelp, &TOrder::AHelpExecute);
    // Expand and collapse act on the view directly and leave Selection unchanged.
    connect(MOdPExpand, &QAction::triggered, dxDBOrders, &QTreeView::expandAll);
    connect(MOdPCollapse, &QAction::triggered, dxDBOrders, &QTreeView::collapseAll);
    connect(MSpPExpand, &QAction::triggered, dxDBSpec, &QTreeView::expandAll);
    connect(MSpPCollapse, &QAction::triggered, dxDBSpec, &QTreeView::collapseAll);
}

void TOrder::CreateDataObjects() {
    // The connection string is kept only to hand to the criteria window.
    ConnString = GetConnectionString();
    // The connection opens on its first read, on the file the settings name then.
    DbConnection = std::make_unique<ordering::OrderQueries>(Host.CatalogueSettings());
    // Option and save commands stay off until a category is chosen (ComboCategoryChange turns save
    // on) and a row is focused (ChangeNode).
    for (QAction* action : {MOptionAccept, MOptionDelete, MOptionEdit, MSaveInSpec})
        action->setEnabled(false);
}

TOrder::~TOrder() {
    // The criteria window goes with this window, its geometry not stored.
    delete CriteriaWindow.data();
    DbConnection.reset();
    if (Order == this)
        Order = nullptr;
}

// Any exception ends the command at the throw, so the steps after it inside the command are
// skipped. Locals such as a ReadTransaction are destroyed before the catch runs, and the message
// is shown afterwards.
template <class Command> void TOrder::Guarded(Command command) {
    try {
        command();
    } catch (...) {
        platform::ShowCurrentException();
    }
}

// The MDI sub-window that holds the window, or the window itself when it stands alone. Closing and
// freeing go by this.
QWidget* TOrder::Frame() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return frame;
    return this;
}

void TOrder::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Sized after the base show so that Panel2's width is current.
    Panel2Resize();
    Host.CheckWindowMenuItem(OrderWindowKind);
}

// Called from the subWindowActivated connection made in Open, each time this window's frame
// becomes active.
void TOrder::FormActivate() {
    Host.CheckWindowMenuItem(OrderWindowKind);
}

void TOrder::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The frame and the window may both be closed; the bookkeeping is done once.
    if (std::exchange(Closed, true))
        return;
    int& count = Host.OpenChildCount();
    // The last child closing clears the status panels for the current catalogue and the series
    // count.
    if (--count == 0) {
        Host.SetStatusPanelText(1, QString());
        Host.SetStatusPanelText(2, QString());
    }
    delete CriteriaWindow.data();
    DbConnection.reset();
    Host.UncheckOrderInfo();
    Host.RemoveWindowMenuItem(OrderWindowKind);
    if (Order == this)
        Order = nullptr;
    // Inside an MDI frame the frame frees the window; on its own it frees itself.
    if (Frame() == this)
        deleteLater();
}

// The base result is returned, so the resize still reaches the panel.
bool TOrder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == Panel2)
            Panel2Resize();
        else if (watched == Panel1)
            Panel1Resize();
    }
    return QWidget::eventFilter(watched, event);
}

// Each field is 94 pixels narrower than Panel2, since the fields start at 88. A Panel2 of 343
// gives 249, the constructor's width. EditMark and MemoSpec lie in Panel1 and take Panel2's width
// because both panels span the window's width.
void TOrder::Panel2Resize() {
    const int width = Panel2->width() - 94;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboCategory, ComboModel, EditMark, MemoSpec})
        w->resize(width, w->height());
}

void TOrder::Panel1Resize() {
    // Leaves MemoSpec 42 pixels less than the panel's height, since it starts at 36. A Panel1 of
    // 104 gives 62, its constructor height.
    MemoSpec->resize(MemoSpec->width(), Panel1->height() - 42);
}

void TOrder::ComboCategoryChange() {
    Guarded([this] {
        // An index of -1 leaves Names as it was.
        const int row = ComboCategory->currentIndex();
        if (row >= 0)
            Names = ordering::OrderCategories()[static_cast<std::size_t>(row)];
        // The model list and the option rows are emptied before the read, so a failed read shows
        // neither.
        ComboModel->clear();
        ComboModel->setCurrentIndex(-1);
        ordering::FillOptionsModel(*OptionsSource, {});
        // With no connection, the model list stays empty and saving stays off.
        if (!DbConnection)
            return;
        catalogue::ReadTransaction reads(DbConnection->DatabaseConnection());
        ComboModel->addItems(ordering::ReadModelNames(*DbConnection, Names));
        ComboModel->setCurrentIndex(-1);
        ClearSelection();
        // Saving is turned on only after the model names have been read without an error.
        MSaveInSpec->setEnabled(true);
    });
    // Called outside Guarded, so the criteria window follows the grid even after a failed read.
    FollowFocusInCriteria();
}

void TOrder::ComboModelChange() {
    Guarded([this] {
        // The earlier mark and parameter text belong to the previous model and are cleared.
        ClearSelection();
        CurrentModel = ComboModel->currentText();
        ordering::FillParametersModel(*ParamsSource, {});
        ordering::FillOptionsModel(*OptionsSource, {});
        if (!DbConnection)
            return;
        // The key, options and parameters of the model read one state of the catalogue; a
        // failure ends the transaction before the message shows.
        catalogue::ReadTransaction reads(DbConnection->DatabaseConnection());
        // A model that is no longer listed gets no key, so no other model's rows are shown.
        if (ordering::ReadModelKey(*DbConnection, Names, CurrentModel, ModelKey)) {
            ordering::FillOptionsModel(*OptionsSource,
                                       ordering::ReadOptions(*DbConnection, Names, ModelKey));
            ShowGrouped(dxDBOrders);
            ordering::FillParametersModel(
                *ParamsSource, ordering::ReadParameters(*DbConnection, Names, ModelKey));
            ShowGrouped(dxDBSpec);
        }
        // The commands stay off until ChangeNode sees a row focused in the refilled grid.
        for (QAction* action : {MOptionAccept, MOptionDelete, MOptionEdit, MParamAccept,
                                MParamDelete, MParamEdit})
            action->setEnabled(false);
    });
    FollowFocusInCriteria();
}

void TOrder::FollowFocusInCriteria() {
    // The grids were refilled without a focus move: the criteria window would go on showing
    // the rules of a model no longer chosen.
    if (!CriteriaWindow)
        return;
    // Page 0 is the options tab and page 1 the parameters tab.
    const bool options = PageControl1->currentIndex() == 0;
    const QModelIndex node = (options ? dxDBOrders : dxDBSpec)->currentIndex();
    if (ordering::KindOf(node) == ordering::RowKind::Data)
        ShowCriteriaFor(options, node);
    else
        CriteriaWindow->ClearCriteria();
}

void TOrder::SelectCategoryAndModel(const QString& category, const QString& model) {
    // The match is exact and case-sensitive. An unknown category leaves the window as it was.
    const int row = ComboCategory->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        return;
    ComboCategory->setCurrentIndex(row);
    ComboCategoryChange();
    // A model that is not found gives index -1, and ComboModelChange then runs with an empty model
    // text.
    ComboModel->setCurrentIndex(
        ComboModel->findText(model, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboModelChange();
}

void TOrder::ComposeMark() {
    // Mark is kept as well as shown.
    Mark = Selection.ComposeMark();
    EditMark->clear();
    EditMark->setText(Mark);
}

void TOrder::ComposeParameterText() {
    MemoSpec->clear();
    // One line of text for each composed parameter.
    MemoSpec->setPlainText(Selection.ComposeParameterText().join(QLatin1Char('\n')));
}

void TOrder::ClearSelection() {
    EditMark->clear();
    MemoSpec->clear();
    Mark.clear();
    Selection.ClearSelection();
}

void TOrder::GetModelProducer(QString& producer) {
    // The producer is left unchanged when there is no connection or no category has been chosen.
    if (DbConnection && !Names.ModelsTableName.isEmpty())
        ordering::ReadModelProducer(*DbConnection, Names, CurrentModel, producer);
}

// Called from the criteria window's closeEvent, so that a later request makes a new window.
void TOrder::ForgetCriteriaWindow() {
    CriteriaWindow = nullptr;
}

// One set of commands per tab lets the row handlers serve both grids through the options flag:
// true for the options grid and its actions, false for the parameters grid and its actions.
TOrder::GridCommands TOrder::Commands(bool options) {
    if (options)
        return {dxDBOrders,  MOptionAccept, MOptionDelete, MOptionEdit, MOdPAccept,
                MOdPDelete,  MOdPEdit,      MOdPCrits,     MOdPExpand,  MOdPCollapse};
    return {dxDBSpec,   MParamAccept, MParamDelete, MParamEdit, MSpPAccept,
            MSpPDelete, MSpPEdit,     MSpPCrits,    MSpPExpand, MSpPCollapse};
}

bool TOrder::Accepted(bool options, const QModelIndex& row) const {
    // Accepted is judged by the row's Position, so it works out the same for any row that carries
    // that Position.
    const std::int32_t position = ordering::PositionOf(row);
    return options ? Selection.HasOption(position) : Selection.HasFeature(position);
}

void TOrder::Compose(bool options) {
    if (options)
        ComposeMark();
    else
        ComposeParameterText();
}

// A focus move onto a group heading leaves the command states as they were.
void TOrder::ChangeNode(bool options, const QModelIndex& node) {
    const ordering::RowKind kind = ordering::KindOf(node);
    if (kind == ordering::RowKind::Heading)
        return;
    // The criteria window is refreshed only when it is open and only for data rows.
    if (kind == ordering::RowKind::Data && CriteriaWindow)
        ShowCriteriaFor(options, node);
    const GridCommands c = Commands(options);
    const auto states = ordering::CommandStatesFor(kind, Accepted(options, node));
    c.Accept->setEnabled(states.Accept);
    c.Delete->setEnabled(states.Delete);
    c.Edit->setEnabled(states.Edit);
    // MCriterions is shared by both tabs and follows whichever grid last changed its row.
    MCriterions->setEnabled(states.Criteria);
}

// The popup acts on the grid's current row, not on the row under the click point.
void TOrder::ContextPopup(bool options) {
    const GridCommands c = Commands(options);
    const QModelIndex node = c.Grid->currentIndex();
    const auto states = ordering::CommandStatesFor(ordering::KindOf(node), Accepted(options, node));
    c.PopupAccept->setEnabled(states.Accept);
    c.PopupDelete->setEnabled(states.Delete);
    c.PopupEdit->setEnabled(states.Edit);
    c.PopupCriteria->setEnabled(states.Criteria);
    c.PopupExpand->setEnabled(states.ExpandCollapse);
    c.PopupCollapse->setEnabled(states.ExpandCollapse);
}

void TOrder::AcceptRow(bool options) {
    const GridCommands c = Commands(options);
    const QModelIndex node = c.Grid->currentIndex();
    // Only a data row can be accepted.
    if (ordering::KindOf(node) != ordering::RowKind::Data)
        return;
    const std::int32_t position = ordering::PositionOf(node);
    // An option keeps its Position and the texts of columns 1 and 2; a parameter keeps its
    // Position and the text of column 1.
    if (options)
        Selection.AcceptOption(
            {position, ordering::CellText(node, 1), ordering::CellText(node, 2)});
    else
        Selection.AcceptFeature({position, ordering::CellText(node, 1)});
    Compose(options);
    // Once accepted, the row can be deleted or edited but not accepted again.
    c.Accept->setEnabled(false);
    c.Delete->setEnabled(true);
    c.Edit->setEnabled(true);
}

void TOrder::DeleteRow(bool options) {
    // A heading row stands for its group's Position.
    const GridCommands c = Commands(options);
    const QModelIndex node = c.Grid->currentIndex();
    if (!node.isValid())
        return;
    if (options)
        Selection.DeleteOption(ordering::PositionOf(node));
    else
        Selection.DeleteFeature(ordering::PositionOf(node));
    Compose(options);
    c.Accept->setEnabled(true);
    c.Delete->setEnabled(false);
    c.Edit->setEnabled(false);
}

// Selection decides which value to edit and with what caption, and calls the editor to get it. A
// cancelled editor returns nullopt. The text is recomposed either way.
void TOrder::EditRow(bool options) {
    const QModelIndex node = Commands(options).Grid->currentIndex();
    if (!node.isValid())
        return;
    const auto editor = [this](const QString& value, const QString& caption) {
        return RunEditor(value, caption);
    };
    if (options)
        Selection.EditOption(ordering::PositionOf(node), editor);
    else
        Selection.EditFeature(ordering::PositionOf(node), editor);
    Compose(options);
}

void TOrder::dxDBOrdersChangeNode(const QModelIndex& node) {
    ChangeNode(true, node);
}

void TOrder::dxDBSpecChangeNode(const QModelIndex& node) {
    ChangeNode(false, node);
}

void TOrder::dxDBOrdersContextPopup() {
    ContextPopup(true);
}

void TOrder::dxDBSpecContextPopup() {
    ContextPopup(false);
}

void TOrder::PageControl1Change() {
    // Page 0 shows the Option submenu and hides the Parameter one; any other page does the
    // reverse.
    const bool orders = PageControl1->currentIndex() == 0;
    MOption->menuAction()->setVisible(orders);
    MParam->menuAction()->setVisible(!orders);
    // With neither a category nor a model text, no parameter rows exist and the parameter commands
    // are turned off.
    if (!orders && ComboCategory->currentText().isEmpty() && ComboModel->currentText().isEmpty())
        for (QAction* action : {MParamAccept, MParamDelete, MParamEdit})
            action->setEnabled(false);
}

void TOrder::MOdPAcceptClick() {
    AcceptRow(true);
}

void TOrder::MSpPAcceptClick() {
    AcceptRow(false);
}

void TOrder::MOdPDeleteClick() {
    DeleteRow(true);
}

void TOrder::MSpPDeleteClick() {
    DeleteRow(false);
}

void TOrder::MOdPEditClick() {
    EditRow(true);
}

void TOrder::MSpPEditClick() {
    EditRow(false);
}

// The editor is a parentless modal dialog on the stack. Its result comes back through EditedValue,
// which ButtonOkClick fills through the global Order. The value is cleared after it is read, so a
// later cancelled run finds nothing left over.
std::optional<QString> TOrder::RunEditor(const QString& value, const QString& caption) {
    TEditor editor;
    editor.EditorText = value;
    editor.setWindowTitle(caption);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString edited = EditedValue;
    EditedValue.clear();
    return edited;
}

// Needs an open criteria window; each caller checks for one first. Options read the codes table
// with its value column "Value", parameters the spec table with its own value column, and both
// look up the current ModelKey and the row's column-1 text and Position. A read error is shown as
// a message.
void TOrder::ShowCriteriaFor(bool options, const QModelIndex& row) {
    Guarded([&] {
        if (options)
            CriteriaWindow->ShowCriteria(Names.CodesTableName, Names.CodesKeyColumn, ModelKey,
                                         QStringLiteral("Value"), ordering::CellText(row, 1),
                                         ordering::PositionOf(row));
        else
            CriteriaWindow->ShowCriteria(Names.SpecTableName, Names.SpecKeyColumn, ModelKey,
                                         Names.SpecValueColumn, ordering::CellText(row, 1),
                                         ordering::PositionOf(row));
    });
}

void TOrder::OpenCriteria(bool options) {
    const QModelIndex node = (options ? dxDBOrders : dxDBSpec)->currentIndex();
    // Without a current row no criteria window is made.
    if (!node.isValid())
        return;
    if (!CriteriaWindow) {
        // The criteria window is a child of this window and reads through its own connection made
        // from the same settings; it is shown before its first fill.
        CriteriaWindow = new TOptionUse(this, ConnString, Host.CatalogueSettings());
        CriteriaWindow->show();
    }
    // A heading row opens the window but leaves it empty.
    if (ordering::KindOf(node) == ordering::RowKind::Data)
        ShowCriteriaFor(options, node);
}

void TOrder::MOdPCritsClick() {
    OpenCriteria(true);
}

void TOrder::MSpPCritsClick() {
    OpenCriteria(false);
}

void TOrder::MCriterionsClick() {
    const int page = PageControl1->currentIndex();
    // Any page other than the two tabs does nothing.
    if (page == 0 || page == 1)
        OpenCriteria(page == 0);
}

void TOrder::MSaveInSpecClick() {
    Guarded([this] {
        // The mark, parameter text and producer are collected before the record dialog opens, and
        // the criteria window is closed before it.
        const QString mark = Selection.SaveMark();
        const QString parameters = Selection.SaveParameterText();
        QString producer;
        GetModelProducer(producer);
        delete CriteriaWindow.data();
        CriteriaWindow = nullptr;
        Host.RecordInSpecification(this, mark, parameters, producer);
    });
}

void TOrder::MCloseClick() {
    // The frame is closed rather than this widget, so an MDI frame closes along with the window
    // and closeEvent runs once.
    Frame()->close();
}

void TOrder::AHelpExecute() {
    int topic = HelpTopic::OrderInfo;
    ShowHelpTopic(topic);
}

namespace {

// Makes the window when there is none, or brings the one there is to the front; either way it
// is opened on the model first, when one is given.
TOrder* Open(OrderHost& host, const std::function<void(TOrder&)>& openOnModel) {
    if (Order) {
        // When the window is wrapped, its parent is the MDI frame, and the frame is what gets
        // shown and activated.
        QWidget* frame = Order->parentWidget() ? Order->parentWidget() : Order;
        if (!frame->isMaximized())
            frame->showMaximized();
        // The window is reopened on the model before it is raised.
        if (openOnModel)
            openOnModel(*Order);
        frame->show();
        frame->raise();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            host.OrderMdiArea()->setActiveSubWindow(sub);
        return Order;
    }
    // The window has no owner of its own; the host's MDI frame holds it.
    Order = new TOrder(host);
    QMdiSubWindow* frame = host.AddChildWindow(Order);
    frame->setWindowTitle(kTitle);
    // Order is the context of this connection, so it is dropped when the window is destroyed.
    QObject::connect(host.OrderMdiArea(), &QMdiArea::subWindowActivated, Order,
                     [order = Order, frame](QMdiSubWindow* active) {
                         if (active == frame)
                             order->FormActivate();
                     });
    // The catalogue reads happen before the first maximized show.
    if (openOnModel)
        openOnModel(*Order);
    frame->showMaximized();
    host.AddWindowMenuItem(kTitle);
    return Order;
}

} // namespace

// Opens the window or brings it forward without changing the chosen category and model.
TOrder* OpenOrderInformation(OrderHost& host) {
    return Open(host, nullptr);
}

// The lambda holds category and model by reference; Open calls it before returning, so both
// references are still valid when it runs.
TOrder* OpenOrderInformation(OrderHost& host, const QString& category, const QString& model) {
    return Open(host, [&](TOrder& order) { order.SelectCategoryAndModel(category, model); });
}
