#pragma once

#include <QHeaderView>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTreeView;
class QWidget;

namespace ordering {
class GridRowsModel;
}

// A header with a filter row under its captions: one edit per column, named after the grid
// ("<grid>Filter<column>"), following the sections as they are resized and scrolled. Typing
// hands the text to the grid's rows.
class FilterHeader : public QHeaderView {
public:
    FilterHeader(QAbstractItemView& grid, ordering::GridRowsModel& rows);

    QSize sizeHint() const override;

protected:
    void updateGeometries() override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void PlaceEdits();
    int EditHeight() const;

    ordering::GridRowsModel& Rows;
    std::vector<QLineEdit*> Edits;
};

// The ordering grids, laid out to fill their sheet: sorted on a clicked header, filtered by the
// row under the header, with a footer ("<grid>Footer") counting the rows shown. A grid shows its
// source through its own sorted and filtered rows, which the window reads like the source.

// Grouped by Position, first sorted on the given column, ascending.
QTreeView* MakeGroupedGrid(QWidget* sheet, const char* name, QStandardItemModel* source,
                           const std::vector<int>& widths, int sortColumn);
// A plain list, in the source's order until a header is clicked.
QTableView* MakeFlatGrid(QWidget* sheet, const char* name, QStandardItemModel* source,
                         const std::vector<int>& widths);

// Shows the grid as filled: headings spanning the row, every group open.
void ShowGrouped(QTreeView* grid);
