/*
 * Shows the temperature catalogue's sensor models in a grouped tree grid, with ten detail tables
 * in tabs below it, and lets the user filter columns and values, group rows by dragging headers,
 * and pick a model. The constructor reads all eleven tables once and wraps each in a table model
 * and a filter proxy. Table 0 goes through RowGroups into the tree; the others go straight into
 * table views. Moving the tree's current row hands the focused model name to every linked detail
 * filter. BandHeader paints caption bands over header sections, while ColumnDragger and
 * ColumnDropTarget carry a column index as MIME text between the tree header and GroupingPanel.
 * The window runs either inside the main window's MDI area or as a choice dialog, where
 * MChooseModelClick sets ChosenModel and closes it.
 */
#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/Hourglass.h"

#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

// Global pointer to the open analysis window; the destructor and FormClose reset it only when it
// still points at that window.
TTAnalysisFrm* TAnalysisFrm = nullptr;

using temperature::AnalysisGridLayout;
using temperature::kAnalysisTables;

namespace temperature {

// Takes the header's own height and repaints on every resize, move or horizontal scroll, so the
// bands track their sections. Every band counts as visible until the first Refresh.
BandHeader::BandHeader(QAbstractItemView* view, QHeaderView* header, const GridLayout& layout,
                       QWidget* parent)
    : QWidget(parent), header_(header), layout_(layout),
      visible_(std::size_t(layout.Bands.size()), true) {
    setFixedHeight(header->sizeHint().height());
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

// Band visibility is recomputed only here: a band is visible when at least one non-hidden column
// belongs to it. Columns with a negative Band belong to no band. Call it after hiding or showing
// columns.
void BandHeader::Refresh() {
    std::fill(visible_.begin(), visible_.end(), false);
    for (std::size_t c = 0; c < layout_.Columns.size(); ++c) {
        const int band = layout_.Columns[c].Band;
        if (band >= 0 && !header_->isSectionHidden(int(c)))
            visible_[std::size_t(band)] = true;
    }
    update();
}

// Spans the band from its leftmost to its rightmost shown section. For example, sections at x 100
// (width 50) and x 150 (width 80) give left 100, right 230 and width 130. A band that Visible
// rejects gets an empty rect.
QRect BandHeader::BandRect(int band) const {
    if (!Visible(band))
        return {};
    // Section positions are relative to the header, so the global x difference converts them into
    // this widget's coordinates.
    const int offset = header_->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    int left = INT_MAX, right = INT_MIN;
    for (std::size_t c = 0; c < layout_.Columns.size(); ++c) {
        if (layout_.Columns[c].Band != band || header_->isSectionHidden(int(c)))
            continue;
        const int x = header_->sectionViewportPosition(int(c));
        left = std::min(left, x);
        right = std::max(right, x + header_->sectionSize(int(c)));
    }
    return QRect(offset + left, 0, right - left, height());
}

// Each visible band is drawn with the style's header look, so it matches the real header sections
// beneath it.
void BandHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int band = 0; band < int(visible_.size()); ++band) {
        if (!Visible(band))
            continue;
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = BandRect(band);
        option.text = layout_.Bands[band];
        option.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

namespace {

// A column header dragged towards the grouping panel, and a group button dragged back.
const QString kColumnMime = QStringLiteral("application/x-dravonel-grid-column");
// Two distinct formats, so each drop target accepts only its own kind of drag and ignores the
// other.
const QString kGroupMime = QStringLiteral("application/x-dravonel-grid-group");

// The column a drag carries, or -1.
int DraggedColumn(const QMimeData* data, const QString& format) {
    // Gives -1 for null data, a missing format or a payload that does not parse as an integer.
    if (!data || !data->hasFormat(format))
        return -1;
    bool ok = false;
    const int column = data->data(format).toInt(&ok);
    return ok ? column : -1;
}

// Starts a drag of a column once the mouse, pressed on it, has moved far enough; the press is
// otherwise left to the widget (a header still sorts on a click).
class ColumnDragger : public QObject {
public:
    using ColumnAt = std::function<int(const QPoint&)>;
    // Parented to the widget, so the filter is destroyed together with it.
    ColumnDragger(QWidget* widget, QString format, ColumnAt columnAt)
        : QObject(widget), widget_(widget), format_(std::move(format)),
          columnAt_(std::move(columnAt)) {
        widget->installEventFilter(this);
    }

protected:
    // Press and release are never consumed, so the widget keeps its own click handling. Only the
    // move that actually starts a drag is eaten.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseMove)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            // A non-left button, or a press outside any column, stores -1, so later moves never
            // start a drag.
            pressed_ =
                mouse->button() == Qt::LeftButton ? columnAt_(mouse->position().toPoint()) : -1;
            from_ = mouse->position().toPoint();
            break;
        case QEvent::MouseButtonRelease:
            pressed_ = -1;
            break;
        case QEvent::MouseMove:
            // The distance is Manhattan: a press at (10,5) and a move to (14,9) give 8, which
            // starts a drag only if the start distance is 8 or less.
            if (pressed_ >= 0 && (mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - from_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                auto* data = new QMimeData;
                // The column travels as decimal text, which DraggedColumn reads back with toInt.
                // std::exchange clears pressed_ before exec, so events arriving during the drag
                // cannot start a second one.
                data->setData(format_, QByteArray::number(std::exchange(pressed_, -1)));
                // The drop may remove the widget (a group button) and this filter with it.
                auto* drag = new QDrag(widget_->window());
                drag->setMimeData(data);
                // exec runs a nested event loop; the guarded pointer tells whether the widget
                // survived it.
                const QPointer<QWidget> widget(widget_);
                drag->exec(Qt::MoveAction);
                if (widget) {
                    // The widget never saw the release: one outside every column ends its press.
                    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1),
                                        QPointF(-1, -1), Qt::LeftButton, Qt::NoButton,
                                        Qt::NoModifier);
                    QCoreApplication::sendEvent(widget, &release);
                }
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* widget_;
    QString format_;
    ColumnAt columnAt_;
    int pressed_ = -1;
    QPoint from_;
};

// Accepts drops of one kind of column drag on a widget and hands the column on.
class ColumnDropTarget : public QObject {
public:
    // Switches drops on for the widget and, being its child, lives exactly as long as it does.
    ColumnDropTarget(QWidget* widget, QString format, std::function<bool(int)> dropped)
        : QObject(widget), format_(std::move(format)), dropped_(std::move(dropped)) {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }

protected:
    // Enter and move are accepted only for this target's format; anything else passes on to the
    // widget. On a drop, the callback's result picks accept or ignore, and the event is consumed
    // either way.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DraggedColumn(drag->mimeData(), format_) < 0)
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const int column = DraggedColumn(drop->mimeData(), format_);
            if (column < 0)
                return false;
            if (dropped_(column))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QString format_;
    std::function<bool(int)> dropped_;
};

} // namespace

// The model grid's grouping panel: the prompt while nothing is grouped, else a button per
// grouped column, in grouping order; a header dropped on it groups by its column.
class GroupingPanel : public QFrame {
public:
    // The layout holds the prompt at index 0 followed by a stretch. Show depends on the prompt
    // staying first. Only column drags dropped here reach the callback.
    explicit GroupingPanel(std::function<bool(int)> dropped) {
        setObjectName(QStringLiteral("GroupPanel"));
        setFrameShape(QFrame::StyledPanel);
        layout_ = new QHBoxLayout(this);
        layout_->setContentsMargins(6, 4, 6, 4);
        prompt_ =
            new QLabel(QStringLiteral("Для фильтрации перетащите на эту панель заголовки полей"));
        prompt_->setObjectName(QStringLiteral("GroupPanelPrompt"));
        prompt_->setStyleSheet(QStringLiteral("color: gray;"));
        layout_->addWidget(prompt_);
        layout_->addStretch();
        new ColumnDropTarget(this, kColumnMime, std::move(dropped));
    }

    // The grouped columns and their captions.
    void Show(const QList<int>& columns, const QStringList& captions) {
        // A button may be the source of the drag that ends here: it goes once the drag is over.
        while (layout_->count() > 1) {
            // Taking index 1 again and again removes every button and the old stretch, leaving
            // only the prompt.
            QLayoutItem* item = layout_->takeAt(1);
            if (QWidget* button = item->widget()) {
                button->hide();
                // The button is hidden and unnamed at once, so until deleteLater runs only the new
                // buttons carry a GroupColumn name.
                button->setObjectName(QString());
                button->deleteLater();
            }
            delete item;
        }
        // The prompt is shown only while no column is grouped.
        prompt_->setVisible(columns.isEmpty());
        for (int i = 0; i < columns.size(); ++i) {
            auto* button = new QLabel(captions[i]);
            button->setObjectName(QStringLiteral("GroupColumn%1").arg(columns[i]));
            button->setFrameShape(QFrame::Panel);
            button->setFrameShadow(QFrame::Raised);
            button->setContentsMargins(6, 2, 6, 2);
            const int column = columns[i];
            // Wherever a button is pressed, its drag carries that button's own column.
            new ColumnDragger(button, kGroupMime, [column](const QPoint&) { return column; });
            layout_->addWidget(button);
        }
        // A fresh trailing stretch keeps the buttons packed to the left.
        layout_->addStretch();
    }

private:
    QHBoxLayout* layout_;
    QLabel* prompt_;
};

} // namespace temperature

namespace {

// Adds a checkable item; in a group the items are exclusive, and with no group (MSynchro) it
// toggles on its own.
QAction* RadioItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                   QActionGroup* group) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setStatusTip(hint);
    item->setCheckable(true);
    if (group)
        group->addAction(item);
    return item;
}

// Tree column holding the model name; FocusedModel reads it, the field filter never hides it, and
// it gets no value filter.
constexpr int kModelColumn = 2;
// Tree column holding the series; FormShow sorts on it.
constexpr int kSeriesColumn = 1;

} // namespace

// The tables are read once under a wait cursor. Menus, models, filters, grids and layout are then
// all built from them.
TTAnalysisFrm::TTAnalysisFrm(const TemperatureWindowServices& services, TForm1* owner)
    : AllModels(false), VisibleFields(false), Services(services), Main(owner),
      ADOConnection1(services.CatalogueSettings) {
    setObjectName(QStringLiteral("TAnalysisFrm"));
    setWindowTitle(QStringLiteral("Сведения о средствах измерения температуры"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    {
        // The hourglass lives only for this scope, so it covers the table read alone.
        Hourglass wait;
        Tables = temperature::ReadAnalysisTables(ADOConnection1);
    }

    // Menus.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N3 = MainMenu1->addMenu(QStringLiteral("&Данные"));
    N3->setObjectName(QStringLiteral("N3"));
    TForm1::SetGroupIndex(N3, 100);
    auto* fieldFilters = new QActionGroup(this);
    auto* modelFilters = new QActionGroup(this);
    MAllFields =
        RadioItem(N3, "MAllFields", QStringLiteral("Все параметры"),
                  QStringLiteral("Отображение всех технических параметров моделей"), fieldFilters);
    MDifferentFields = RadioItem(
        N3, "MDifferentFields", QStringLiteral("Отличные параметры"),
        QStringLiteral(
            "Отображение технических параметров с отличными значениями у разных моделей "),
        fieldFilters);
    MIdenticalFields = RadioItem(
        N3, "MIdenticalFields", QStringLiteral("Одинаковые параметры"),
        QStringLiteral(
            "Отображение технических параметров с одинаковыми значениями у разных моделей "),
        fieldFilters);
    N3->addSeparator()->setObjectName(QStringLiteral("N5"));
    MAllModels = RadioItem(N3, "MAllModels", QStringLiteral("Все модели"),
                           QStringLiteral("Отображение всех моделей базы"), modelFilters);
    MChosenModels = RadioItem(
        N3, "MChosenModels", QStringLiteral("Выбранные модели"),
        QStringLiteral("Отображение моделей, выбранных в текущем поисковом сеансе"), modelFilters);
    N3->addSeparator()->setObjectName(QStringLiteral("N4"));
    MSynchro = RadioItem(N3, "MSynchro", QStringLiteral("Синхронизация таблиц"),
                         QStringLiteral("синхронизация отображения записей вспомогательных таблиц "
                                        "с таблицей основных технических характеристик"),
                         nullptr);
    MSplitter = N3->addSeparator();
    MSplitter->setObjectName(QStringLiteral("MSplitter"));
    MChooseModel = N3->addAction(QStringLiteral("Выбрать модель"));
    MChooseModel->setObjectName(QStringLiteral("MChooseModel"));
    MAllFields->setChecked(true);
    MAllModels->setChecked(true);
    MSynchro->setChecked(true);
    // The menu items only report the click; each handler sets the check marks itself.
    const auto command = [this](QAction* item, void (TTAnalysisFrm::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                platform::ShowCurrentException();
            }
        });
    };
    command(MAllFields, &TTAnalysisFrm::MAllFieldsClick);
    command(MDifferentFields, &TTAnalysisFrm::MDifferentFieldsClick);
    command(MIdenticalFields, &TTAnalysisFrm::MIdenticalFieldsClick);
    command(MAllModels, &TTAnalysisFrm::MAllModelsClick);
    command(MChosenModels, &TTAnalysisFrm::MChosenModelsClick);
    command(MSynchro, &TTAnalysisFrm::MSynchroClick);
    command(MChooseModel, &TTAnalysisFrm::MChooseModelClick);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MOrderInfo = PopupMenu2->addAction(QStringLiteral("Информация для заказа"));
    MOrderInfo->setObjectName(QStringLiteral("MOrderInfo"));
    PChooseModel = PopupMenu2->addAction(QStringLiteral("Выбрать модель"));
    PChooseModel->setObjectName(QStringLiteral("PChooseModel"));
    command(MOrderInfo, &TTAnalysisFrm::MOrderInfoClick);
    command(PChooseModel, &TTAnalysisFrm::PChooseModelClick);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N2 = PopupMenu1->addAction(QStringLiteral("Открыть файл..."));
    N2->setObjectName(QStringLiteral("N2"));
    // The popup's open-file item does the same work as a double-click on the pictures grid.
    command(N2, &TTAnalysisFrm::dxDBGrid11DblClick);

    // Grids.
    for (int t = 0; t < 11; ++t) {
        const temperature::GridLayout& layout = AnalysisGridLayout(t);
        Models[std::size_t(t)] =
            new temperature::CatalogueTableModel(Tables[std::size_t(t)], layout, this);
        Filters[std::size_t(t)] = temperature::MakeGridFilter(Models[std::size_t(t)], t, this);
    }
    const auto setUp = [](QAbstractItemView* grid, int t) {
        grid->setObjectName(QStringLiteral("dxDBGrid%1").arg(t + 1));
        grid->setFrameShape(QFrame::NoFrame);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    };
    // Tree rows pass through model, filter and grouping in that order; TableRow and IndexOf
    // translate between them.
    Groups = new temperature::RowGroups(Filters[0], this);
    dxDBGrid1 = new QTreeView;
    setUp(dxDBGrid1, 0);
    dxDBGrid1->setModel(Groups);
    dxDBGrid1->setRootIsDecorated(false);
    dxDBGrid1->setUniformRowHeights(true);
    dxDBGrid1->setAllColumnsShowFocus(true);
    dxDBGrid1->setSortingEnabled(true);
    dxDBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxDBGrid1->header()->setStretchLastSection(false);
    dxDBGrid1->header()->setSectionsMovable(false);
    for (int t = 1; t < 11; ++t) {
        const temperature::GridLayout& layout = AnalysisGridLayout(t);
        auto* grid = new QTableView;
        setUp(grid, t);
        grid->setModel(Filters[std::size_t(t)]);
        grid->setSortingEnabled(true);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->verticalHeader()->hide();
        // Detail grids hide columns as their layout marks them; the tree's columns are hidden
        // later by the field filter.
        for (std::size_t c = 0; c < layout.Columns.size(); ++c)
            grid->setColumnHidden(int(c), layout.Columns[c].Hidden);
        dxDBGrid[std::size_t(t + 1)] = grid;
    }
    // Detail grids sorted as designed; the pictures grid selects many rows.
    dxDBGrid[4]->sortByColumn(1, Qt::AscendingOrder);
    dxDBGrid[8]->sortByColumn(4, Qt::AscendingOrder);
    dxDBGrid[11]->sortByColumn(0, Qt::AscendingOrder);
    dxDBGrid[11]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu2->popup(dxDBGrid1->viewport()->mapToGlobal(at));
    });
    dxDBGrid[11]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxDBGrid[11], &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(dxDBGrid[11]->viewport()->mapToGlobal(at));
    });
    QHeaderView* header = dxDBGrid1->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking a tree header opens a value filter for any column except the model column.
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        const int column = header->logicalIndexAt(at);
        if (column >= 0 && column != kModelColumn)
            ShowValueFilterMenu(column, header->mapToGlobal(at));
    });
    // A header dragged onto the grouping panel groups by its column; a group button dropped
    // back on the header ends that grouping.
    new temperature::ColumnDragger(
        header->viewport(), temperature::kColumnMime, [header](const QPoint& at) {
            // Columns in band 0 cannot be dragged; GroupByColumn rejects them as well.
            const int column = header->logicalIndexAt(at);
            if (column < 0 || AnalysisGridLayout(0).Columns[std::size_t(column)].Band == 0)
                return -1;
            // Near a section's edge the press resizes the column.
            const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin);
            const int left = header->sectionViewportPosition(column);
            const int right = left + header->sectionSize(column);
            // Example: a section at 100 with size 80 and a grip of 4 starts a drag only between x
            // 104 and 176; presses nearer the edges resize the column.
            return at.x() < left + grip || at.x() > right - grip ? -1 : column;
        });
    // Dropping a group button back on the header removes that column from the grouping.
    new temperature::ColumnDropTarget(header->viewport(), temperature::kGroupMime,
                                      [this](int column) { return UngroupColumn(column); });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (Groups->IsGroup(at))
            return; // the grid opens or closes the group
        try {
            dxDBGrid1DblClick();
        } catch (...) {
            platform::ShowCurrentException();
        }
    });
    connect(dxDBGrid[11], &QAbstractItemView::doubleClicked, this, [this] {
        try {
            dxDBGrid11DblClick();
        } catch (...) {
            platform::ShowCurrentException();
        }
    });
    // A new current row refilters every linked detail table to the newly focused model.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { FollowCurrentModel(); });
    // Spans are set per row, so they are reapplied after each layout change. The current model may
    // also have moved.
    connect(Groups, &QAbstractItemModel::layoutChanged, this, [this] {
        SpanGroupRows();
        FollowCurrentModel();
    });

    // Layout: the model grid above, the tabs below; grids with bands show them over the headers.
    GroupPanel =
        new temperature::GroupingPanel([this](int column) { return GroupByColumn(column); });
    // The band strip sits between the grouping panel and the tree, over the tree's header.
    Bands = new temperature::BandHeader(dxDBGrid1, header, AnalysisGridLayout(0));
    Bands->setObjectName(QStringLiteral("Bands"));
    auto* upper = new QWidget;
    upper->setObjectName(QStringLiteral("Panel1"));
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(GroupPanel);
    upperLayout->addWidget(Bands);
    upperLayout->addWidget(dxDBGrid1);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int t = 1; t < 11; ++t) {
        QTableView* grid = dxDBGrid[std::size_t(t + 1)];
        const temperature::GridLayout& layout = AnalysisGridLayout(t);
        QWidget* page = grid;
        // Only detail grids with bands are wrapped in a page with a band strip. Their hidden
        // columns are fixed, so one Refresh is enough.
        if (!layout.Bands.isEmpty()) {
            page = new QWidget;
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            pageLayout->setSpacing(0);
            auto* bands = new temperature::BandHeader(grid, grid->horizontalHeader(), layout);
            bands->setObjectName(QStringLiteral("Bands%1").arg(t + 1));
            bands->Refresh();
            pageLayout->addWidget(bands);
            pageLayout->addWidget(grid);
        }
        PageControl1->addTab(page, QString::fromUtf8(kAnalysisTables[std::size_t(t)].Caption));
    }
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(upper);
    Splitter1->addWidget(PageControl1);
    // The tree gets three parts of the height and the tabs two.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Splitter1);
    // The first Refresh replaces the all-visible start state with the real band visibility.
    Bands->Refresh();
    UpdateMenuVisibility();
    resize(900, 600);

    // Main may be null; otherwise activating this window's subwindow in the MDI area runs
    // FormActivate.
    if (Main) {
        connect(Main->MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                FormActivate();
        });
    }
}

TTAnalysisFrm::~TTAnalysisFrm() {
    // The global is cleared only if it still points here, so a newer window's pointer is kept.
    if (TAnalysisFrm == this)
        TAnalysisFrm = nullptr;
    // The grids read the tables, which go before the widget base hides the window: the grids
    // go first.
    delete Splitter1;
}

// FormShow runs only for shows made by the program, not for those the window system makes
// spontaneously.
void TTAnalysisFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        try {
            FormShow();
        } catch (...) {
            platform::ShowCurrentException();
        }
    }
}

// FormClose unlinks the detail tables before the base class processes the close.
void TTAnalysisFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TTAnalysisFrm::keyPressEvent(QKeyEvent* event) {
    // As a child of the main window's area the window is no dialog to cancel: Escape would hide
    // it inside its frame, and nothing shows it there again.
    if (IsMdiChild && event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// In the MDI area the choose-model items are hidden and order info is shown; in choice mode it is
// the reverse.
void TTAnalysisFrm::UpdateMenuVisibility() {
    MSplitter->setVisible(!IsMdiChild);
    MChooseModel->setVisible(!IsMdiChild);
    PChooseModel->setVisible(!IsMdiChild);
    MOrderInfo->setVisible(IsMdiChild);
}

// With no search session the list is empty.
QStringList TTAnalysisFrm::SearchList() const {
    return SearchModels ? *SearchModels : QStringList();
}

// With a search session, the window opens on the chosen models, showing only their differing
// fields. Otherwise it opens on all models and all fields, with the chosen-models item disabled.
void TTAnalysisFrm::FormShow() {
    ApplyChosenModelsFilter();
    if (SearchModels) {
        MChosenModels->setEnabled(true);
        MChosenModels->setChecked(true);
        ChosenModelsOn = true;
        MDifferentFields->setChecked(true);
        ApplyFieldFilter(0);
    } else {
        MChosenModels->setEnabled(false);
        MAllFields->setChecked(true);
        MAllModels->setChecked(true);
        ChosenModelsOn = false;
    }
    // Sorting on the series last leaves the grid sorted by series alone.
    dxDBGrid1->sortByColumn(kSeriesColumn, Qt::AscendingOrder);
    // When nothing is current, the first row's model cell becomes current, so the detail tables
    // have a model to follow.
    if (!dxDBGrid1->currentIndex().isValid() && Groups->rowCount() > 0)
        dxDBGrid1->setCurrentIndex(Groups->index(0, kModelColumn));
    MSynchro->setChecked(true);
    for (int t = 2; t <= 11; ++t)
        LinkDetailTable(t);
    UpdateStatusBar();
    if (TForm1* main = Main ? Main : Form1) {
        int kind = AnalysisWindowKind;
        main->CheckWindowMenuItem(kind);
    }
    UpdateMenuVisibility();
}

void TTAnalysisFrm::FormActivate() {
    UpdateStatusBar();
    if (TForm1* main = Main ? Main : Form1) {
        int kind = AnalysisWindowKind;
        main->CheckWindowMenuItem(kind);
    }
}

// Closed guards against repeated closing, but it is set only in MDI mode. A choice-mode window can
// therefore be shown and closed again, unlinking its detail tables each time.
void TTAnalysisFrm::FormClose() {
    if (Closed)
        return;
    for (int t = 2; t <= 11; ++t)
        UnlinkDetailTable(t);
    if (!IsMdiChild || !Main)
        return; // choice mode: only hidden; the creator deletes the window
    Closed = true;
    Main->ChildWindowClosed(AnalysisWindowKind);
    if (TAnalysisFrm == this)
        TAnalysisFrm = nullptr;
}

// A null search list leaves the current model filter unchanged.
void TTAnalysisFrm::ApplyChosenModelsFilter() {
    if (!SearchModels)
        return;
    // The names are compared in memory, letter for letter, so that no name is ever read as
    // filter syntax.
    SearchSet = QSet<QString>(SearchModels->begin(), SearchModels->end());
    Filters[0]->SetModels(&SearchSet);
}

// Null removes the model filter, so every model row passes.
void TTAnalysisFrm::MAllModelsClick() {
    Filters[0]->SetModels(nullptr);
    MAllModels->setChecked(true);
    ChosenModelsOn = false;
}

// The field filter is computed from the search list first; after that the model filter narrows the
// rows.
void TTAnalysisFrm::MChosenModelsClick() {
    MChosenModels->setChecked(true);
    ChosenModelsOn = true;
    MDifferentFields->setChecked(true);
    ApplyFieldFilter(0);
    UpdateBandVisibility();
    ApplyChosenModelsFilter();
}

// While chosen mode is on, any value-filter change reapplies the whole chosen-models mode.
void TTAnalysisFrm::dxDBGrid1FilterChanged() {
    if (ChosenModelsOn)
        MChosenModelsClick();
}

// Mode 0 keeps differing fields and mode 1 identical ones. Either way, the names compared are the
// search list in chosen mode and AllModels otherwise. A column stays shown only if its field is in
// VisibleFields, or if it is the model column.
void TTAnalysisFrm::ApplyFieldFilter(int mode) {
    VisibleFields.Clear();
    VisibleFields.SetSorted(false);
    platform::StringList models(false);
    const QStringList names = mode == 0
                                  ? (ChosenModelsOn ? SearchList() : AllModels.ToStringList())
                                  : (!ChosenModelsOn ? AllModels.ToStringList() : SearchList());
    for (const QString& name : names)
        models.Add(name);
    // Without a TemperatureBase, VisibleFields stays empty, so the model column is the only one
    // shown.
    if (TemperatureBase) {
        if (mode == 0)
            TemperatureBase->GetDifferingFields(models, VisibleFields);
        else
            TemperatureBase->GetIdenticalFields(models, VisibleFields);
    }
    VisibleFields.SetSorted(true);
    const temperature::GridLayout& layout = AnalysisGridLayout(0);
    for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
        int at = 0;
        const bool shown =
            int(c) == kModelColumn || VisibleFields.Find(layout.Columns[c].Field, at);
        dxDBGrid1->setColumnHidden(int(c), !shown);
    }
    UpdateBandVisibility();
}

void TTAnalysisFrm::MAllFieldsClick() {
    MAllFields->setChecked(true);
    ShowAllColumns();
    UpdateBandVisibility();
}

void TTAnalysisFrm::MDifferentFieldsClick() {
    ComparedFieldsClick(MDifferentFields, 0);
}

void TTAnalysisFrm::MIdenticalFieldsClick() {
    ComparedFieldsClick(MIdenticalFields, 1);
}

// AllModels is refilled from the base on every click before the fields are compared.
void TTAnalysisFrm::ComparedFieldsClick(QAction* item, int mode) {
    item->setChecked(true);
    AllModels.Clear();
    if (TemperatureBase)
        TemperatureBase->GetSensorModelNames(AllModels);
    ApplyFieldFilter(mode);
    UpdateBandVisibility();
}

void TTAnalysisFrm::ShowAllColumns() {
    const temperature::GridLayout& layout = AnalysisGridLayout(0);
    for (std::size_t c = 0; c < layout.Columns.size(); ++c)
        dxDBGrid1->setColumnHidden(int(c), false);
}

// The first column by visual order that is not hidden takes the tree marks, because marks in a
// hidden column would not show.
void TTAnalysisFrm::UpdateBandVisibility() {
    Bands->Refresh();
    // The tree's marks stand in the first shown column.
    QHeaderView* header = dxDBGrid1->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual))) {
            dxDBGrid1->setTreePosition(header->logicalIndex(visual));
            break;
        }
    }
}

// Out-of-range, band-0 or already grouped columns are rejected, and the false result makes the
// drop ignored. New columns are appended, so grouping follows the order of the drops.
bool TTAnalysisFrm::GroupByColumn(int column) {
    const temperature::GridLayout& layout = AnalysisGridLayout(0);
    QList<int> columns = Groups->GroupColumns();
    if (column < 0 || column >= int(layout.Columns.size()) ||
        layout.Columns[std::size_t(column)].Band == 0 || columns.contains(column))
        return false;
    columns.append(column);
    Groups->SetGroupColumns(columns);
    GroupingChanged();
    return true;
}

// Gives false when the column was not grouped.
bool TTAnalysisFrm::UngroupColumn(int column) {
    QList<int> columns = Groups->GroupColumns();
    if (!columns.removeOne(column))
        return false;
    Groups->SetGroupColumns(columns);
    GroupingChanged();
    return true;
}

// Rebuilds the panel's buttons, shows branch decoration only while grouped, expands every group
// and keeps the current row in view.
void TTAnalysisFrm::GroupingChanged() {
    const QList<int>& columns = Groups->GroupColumns();
    QStringList captions;
    for (int column : columns)
        captions << AnalysisGridLayout(0).Columns[std::size_t(column)].Caption;
    GroupPanel->Show(columns, captions);
    dxDBGrid1->setRootIsDecorated(!columns.isEmpty());
    dxDBGrid1->expandAll();
    if (const QModelIndex current = dxDBGrid1->currentIndex(); current.isValid())
        dxDBGrid1->scrollTo(current);
}

// Group rows span from the first column, so each group caption reads across the row.
void TTAnalysisFrm::SpanGroupRows() {
    for (const QModelIndex& group : Groups->Groups())
        dxDBGrid1->setFirstColumnSpanned(group.row(), group.parent(), true);
}

bool TTAnalysisFrm::BandVisible(int band) const {
    return Bands->Visible(band);
}

// Table 2's link state stands for all tables: if it is linked, the click unlinks all ten,
// otherwise it links them.
void TTAnalysisFrm::MSynchroClick() {
    const bool link = !Linked[1];
    MSynchro->setChecked(link);
    for (int t = 2; t <= 11; ++t)
        link ? LinkDetailTable(t) : UnlinkDetailTable(t);
}

// Example: table 2 uses Linked[1] and Filters[1]. The filter follows the focused model, or an
// empty name when no row is focused.
void TTAnalysisFrm::LinkDetailTable(int table) {
    Linked[std::size_t(table - 1)] = true;
    QString model;
    FocusedModel(model);
    Filters[std::size_t(table - 1)]->SetLink(true, model);
}

void TTAnalysisFrm::UnlinkDetailTable(int table) {
    Linked[std::size_t(table - 1)] = false;
    Filters[std::size_t(table - 1)]->SetLink(false, QString());
}

void TTAnalysisFrm::FollowCurrentModel() {
    QString model;
    FocusedModel(model);
    for (int t = 2; t <= 11; ++t) {
        if (Linked[std::size_t(t - 1)])
            Filters[std::size_t(t - 1)]->SetLink(true, model);
    }
}

// A negative TableRow gives an empty name and false. Otherwise SourceColumn maps the tree's model
// column to the table column it reads.
bool TTAnalysisFrm::FocusedModel(QString& model) const {
    model.clear();
    const int row = Groups->TableRow(dxDBGrid1->currentIndex());
    if (row < 0)
        return false;
    model = Models[0]->Text(row, Models[0]->SourceColumn(kModelColumn));
    return true;
}

// The chosen model must appear in the search list, compared without case. If it does, it is kept
// in ChosenModel and the window closes. If not, ChosenModel is cleared after the message.
void TTAnalysisFrm::MChooseModelClick() {
    QString model;
    if (!FocusedModel(model)) {
        platform::ShowMessage(QStringLiteral("Сорвелан"),
                              QStringLiteral("Выберите модель в главной таблице"));
        return;
    }
    ChosenModel = model;
    const QStringList search = SearchList();
    if (search.contains(model, Qt::CaseInsensitive)) {
        close();
        return;
    }
    platform::ShowMessage(QStringLiteral("Сорвелан"),
                          QStringLiteral("Указанная модель отсутствует в списке моделей,\n"
                                         "выбранных в текущем поисковом сеансе"),
                          platform::MbOk, platform::MsgIcon::Stop);
    ChosenModel.clear();
}

// A double-click chooses a model only in choice mode; in the MDI area it does nothing here.
void TTAnalysisFrm::dxDBGrid1DblClick() {
    if (!IsMdiChild)
        MChooseModelClick();
}

// Without a focused model nothing happens. The catalogue caption and model name go to the
// order-information service.
void TTAnalysisFrm::MOrderInfoClick() {
    QString model;
    if (!FocusedModel(model))
        return;
    Q_ASSERT(Services.OpenOrderInformation);
    if (Services.OpenOrderInformation)
        Services.OpenOrderInformation(QStringLiteral("Датчики температуры"), model);
}

// The selected row with the lowest grid row number is used, whatever the order of selection: rows
// 5 and 2 give 2. It is mapped through the filter to the source row, whose column 1 supplies the
// file name.
void TTAnalysisFrm::dxDBGrid11DblClick() {
    const QModelIndexList selected = dxDBGrid[11]->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const QModelIndex first = *std::min_element(
        selected.begin(), selected.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const int row = Filters[10]->mapToSource(first).row();
    const QString file = Models[10]->Text(row, Models[10]->SourceColumn(1));
    // Without settings the search folder is empty.
    const QString folder = RSettings ? RSettings->GetPicturesPath() : QString();
    bool found = false;
    OpenFileInSubfolders(folder, file, found);
    if (!found)
        platform::ShowMessage(
            QStringLiteral("Рисунок не найден!"),
            QStringLiteral("Убедитесь в том, что файл с указанным именем") +
                QStringLiteral("\nсуществует и расположен в одном из подкаталогов\n") + folder);
}

// SeriesCount is read from the base only while it is zero, so the first nonzero count is cached.
void TTAnalysisFrm::UpdateStatusBar() {
    if (!IsMdiChild || !Main)
        return;
    if (SeriesCount == 0 && TemperatureBase)
        SeriesCount = TemperatureBase->GetSeriesCount();
    Main->SetStatusText(2, QStringLiteral("Серий в каталоге: ") + QString::number(SeriesCount));
    Main->SetStatusText(1, QStringLiteral("Текущий каталог: Температура"));
}

// Collects the distinct texts from every source row, not only filtered ones. Numeric collation
// then sorts "2" before "10".
void TTAnalysisFrm::ShowValueFilterMenu(int column, const QPoint& at) {
    const temperature::CatalogueTableModel* model = Models[0];
    const int source = model->SourceColumn(column);
    QStringList values;
    QSet<QString> seen;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->Text(row, source);
        if (!seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    QCollator collator(QLocale(QLocale::Russian));
    collator.setNumericMode(true);
    std::sort(values.begin(), values.end(), collator);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ValueFilterMenu"));
    // The "all" item carries no data and is recognised by its pointer. A dismissed menu returns
    // null and changes nothing.
    QAction* all = menu.addAction(QStringLiteral("(Все)"));
    for (const QString& value : values)
        menu.addAction(value)->setData(value);
    QAction* picked = menu.exec(at);
    if (!picked)
        return;
    const QString value = picked->data().toString();
    // A null value clears this column's filter.
    SetColumnFilter(column, picked == all ? nullptr : &value);
}

void TTAnalysisFrm::SetColumnFilter(int column, const QString* value) {
    Filters[0]->SetValueFilter(column, value);
    dxDBGrid1FilterChanged();
}

// Searches column 0 through all filtered rows first, then column 1. The first case-insensitive
// prefix match becomes current and is scrolled into view; with no match the current row stays.
void TTAnalysisFrm::LocateBranch(const QString& text) {
    for (int column : {0, 1}) {
        for (int row = 0; row < Filters[0]->rowCount(); ++row) {
            if (Filters[0]->Text(row, column).startsWith(text, Qt::CaseInsensitive)) {
                const QModelIndex index = Groups->IndexOf(row, column);
                dxDBGrid1->setCurrentIndex(index);
                dxDBGrid1->scrollTo(index);
                return;
            }
        }
    }
}
