#pragma once

#include <QHeaderView>
#include <initializer_list>
#include <vector>

class QLineEdit;
class QStandardItemModel;
class QTreeView;
class QWidget;

namespace ordering {
class GroupedGridModel;
}

// A header with a filter row under its captions: one edit per column, named after the grid
// ("<grid>Filter<column>"), following the sections as they are resized and scrolled. Typing
// hands the text to the grid's rows.
class FilterHeader : public QHeaderView {
public:
    FilterHeader(QTreeView& grid, ordering::GroupedGridModel& rows);

    QSize sizeHint() const override;

protected:
    void updateGeometries() override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void PlaceEdits();
    int EditHeight() const;

    ordering::GroupedGridModel& Rows;
    std::vector<QLineEdit*> Edits;
};

// A grid grouped by Position, laid out to fill its sheet: sorted on a clicked header (first on
// the given column, ascending), filtered by the row under the header, and a footer
// ("<grid>Footer") counting the rows shown. The grid shows the source through its own sorted and
// filtered rows, which the window reads like the source.
QTreeView* MakeGroupedGrid(QWidget* sheet, const char* name, QStandardItemModel* source,
                           std::initializer_list<int> widths, int sortColumn);

// Shows the grid as filled: headings spanning the row, every group open.
void ShowGrouped(QTreeView* grid);
