/*
 * Builds the ordering grids: a tree or table view showing a standard item model through a
 * GridRowsModel proxy, with a filter header above and a row-count footer below, stacked in the
 * given sheet. FilterHeader keeps one line edit per column in a strip under the captions, passes
 * typed text to the proxy's column filter, and moves the edits whenever sections are resized,
 * moved or scrolled. MakeGrid holds the setup both view shapes share. The grouped shape also spans
 * and opens its top-level rows: ShowGrouped does this for the rows present when it is called, and
 * a rowsInserted handler does it for top-level rows added later.
 */
#include "ordering/windows/GroupedGrid.h"
#include "ordering/OrderGrids.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

// MakeGrid sets the proxy's source before building the header, so columnCount here is the source's
// column count, and one edit is made for each column. Each lambda captures its own column by
// value, so an edit only ever filters its own column.
FilterHeader::FilterHeader(QAbstractItemView& grid, ordering::GridRowsModel& rows)
    : QHeaderView(Qt::Horizontal, &grid), Rows(rows) {
    for (int column = 0; column < rows.columnCount(); ++column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(grid.objectName() + QStringLiteral("Filter%1").arg(column));
        edit->setClearButtonEnabled(true);
        // textChanged fires on every keystroke and on the clear button, so the filter follows the
        // text as it is typed; an empty text is passed on as well.
        connect(edit, &QLineEdit::textChanged, this,
                [this, column](const QString& text) { Rows.SetColumnFilter(column, text); });
        Edits.push_back(edit);
    }
    // The edits are child widgets rather than painted sections, so the header has to move them
    // whenever section geometry changes or a horizontal scroll shifts the sections' viewport
    // positions.
    connect(this, &QHeaderView::sectionResized, this, [this] { PlaceEdits(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { PlaceEdits(); });
    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEdits(); });
}

// The filter strip's height comes from the first edit's size hint. With no columns it is 0, and
// the header then lays out and paints like a plain one.
int FilterHeader::EditHeight() const {
    return Edits.empty() ? 0 : Edits.front()->sizeHint().height();
}

// The filter strip is added to the header's natural height, so the view leaves room for the
// captions and the edits.
QSize FilterHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.rheight() += EditHeight();
    return size;
}

// The base class is called first so the section positions are current by the time the edits are
// placed over them.
void FilterHeader::updateGeometries() {
    QHeaderView::updateGeometries();
    PlaceEdits();
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The captions keep the upper part; the filter row lies under them.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -EditHeight()), logicalIndex);
}

// Each edit sits in the bottom strip. For example, with a 40-pixel header and 20-pixel edits it
// goes at y = 20, its x taken from the scroll-adjusted section position and its width from the
// section. The loop index is used as the logical index, and an edit is hidden together with its
// section.
void FilterHeader::PlaceEdits() {
    const int height = EditHeight();
    for (int column = 0; column < static_cast<int>(Edits.size()); ++column) {
        QLineEdit* edit = Edits[static_cast<std::size_t>(column)];
        edit->setGeometry(sectionViewportPosition(column), this->height() - height,
                          sectionSize(column), height);
        edit->setVisible(!isSectionHidden(column));
    }
}

// Only top-level rows (parent QModelIndex()) get their first column spanned, so group headings
// stretch across the grid while the data rows under them keep their columns. expandAll then opens
// every group.
void ShowGrouped(QTreeView* grid) {
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        grid->setFirstColumnSpanned(row, QModelIndex(), true);
    grid->expandAll();
}

namespace {

// The overloads put the header in each view's own slot: a tree has a single header, a table a
// horizontal one.
void InstallHeader(QTreeView& grid, QHeaderView* header) {
    grid.setHeader(header);
}

void InstallHeader(QTableView& grid, QHeaderView* header) {
    grid.setHorizontalHeader(header);
}

// What both shapes of grid share: their rows, the filter header, sorting and the footer.
template <class View>
View* MakeGrid(QWidget* sheet, const char* name, QStandardItemModel* source,
               ordering::GridRowsModel::Shape shape, const std::vector<int>& widths,
               int sortColumn) {
    auto* grid = new View(sheet);
    grid->setObjectName(QString::fromLatin1(name));
    // The proxy is parented to the grid and is destroyed with it.
    auto* rows = new ordering::GridRowsModel(shape, grid);
    rows->setSourceModel(source);
    grid->setModel(rows);
    // The header is built after setModel, because its constructor reads the column count from the
    // proxy.
    auto* header = new FilterHeader(*grid, *rows);
    InstallHeader(*grid, header);
    header->setDefaultAlignment(Qt::AlignCenter);
    // The indicator is set before sorting is enabled, because enabling sorting sorts on the column
    // the indicator holds. A column of -1 leaves the rows in source order.
    header->setSortIndicator(sortColumn, Qt::AscendingOrder);
    header->setSectionsClickable(true);
    grid->setSortingEnabled(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widths are applied to columns 0, 1, 2 and so on in the order given; columns beyond the
    // list keep the default width.
    int column = 0;
    for (int width : widths)
        grid->setColumnWidth(column++, width);

    auto* footer = new QLabel(sheet);
    footer->setObjectName(QString::fromLatin1(name) + QStringLiteral("Footer"));
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setContentsMargins(4, 1, 4, 1);
    // The footer is the receiver's context in the connections below, so the count stops being
    // updated once the footer is destroyed.
    const auto count = [footer, rows] {
        footer->setText(ordering::RowCountText(rows->ShownDataRows(), rows->AllDataRows()));
    };
    // The rows shown change with the filter, the rows in all with the source; a source row the
    // filter hides changes no row shown.
    for (QAbstractItemModel* model :
         {static_cast<QAbstractItemModel*>(rows), static_cast<QAbstractItemModel*>(source)}) {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(model, signal, footer, count);
        QObject::connect(model, &QAbstractItemModel::modelReset, footer, count);
    }
    // A re-filter or re-sort on the proxy can be reported as a layout change rather than as
    // inserted or removed rows, so this signal also refreshes the shown count.
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, footer, count);
    // The footer is filled once now, before any signal has fired.
    count();

    // The layout is installed on the sheet itself, so each sheet holds one grid with its footer
    // under it, with no margins and with the grid taking the extra height.
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid, 1);
    layout->addWidget(footer);
    return grid;
}

} // namespace

QTreeView* MakeGroupedGrid(QWidget* sheet, const char* name, QStandardItemModel* source,
                           const std::vector<int>& widths, int sortColumn) {
    QTreeView* grid = MakeGrid<QTreeView>(
        sheet, name, source, ordering::GridRowsModel::Shape::Grouped, widths, sortColumn);
    grid->setAllColumnsShowFocus(true);
    // The owner handles the context menu through customContextMenuRequested.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Groups the filter lets through again come back as new rows: headed and open like the rest.
    QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, grid,
                     [grid](const QModelIndex& parent, int first, int last) {
                         // Only top-level rows are group headings; rows inserted under a group are
                         // data rows and keep their columns.
                         if (parent.isValid())
                             return;
                         for (int row = first; row <= last; ++row) {
                             grid->setFirstColumnSpanned(row, QModelIndex(), true);
                             grid->expand(grid->model()->index(row, 0));
                         }
                     });
    return grid;
}

QTableView* MakeFlatGrid(QWidget* sheet, const char* name, QStandardItemModel* source,
                         const std::vector<int>& widths) {
    // No column sorted: the rows come as read.
    return MakeGrid<QTableView>(sheet, name, source, ordering::GridRowsModel::Shape::Flat, widths,
                                -1);
}
