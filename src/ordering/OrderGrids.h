#pragma once

#include "ordering/OrderInfo.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <vector>

namespace ordering {

// The item models behind the ordering grids. The option and parameter grids are grouped by
// Position: one heading item per Position at the top level, its rows below it. A row's kind is
// told by its place in the tree, never by its texts.

// The Position of a heading or data item, on the items of column 0.
constexpr int PositionRole = Qt::UserRole + 1;

// Columns "Позиция", "Опция", "Комментарий"; rows of a Position by comment.
void FillOptionsModel(QStandardItemModel& model, const std::vector<OptionRow>& rows);
// Columns "Позиция", "Технические характеристики"; rows of a Position by text.
void FillParametersModel(QStandardItemModel& model, const std::vector<ParameterRow>& rows);
// Columns "Критерий 1", "Значение 1" ... "Критерий 6", "Значение 6".
void FillCriteriaModel(QStandardItemModel& model, const std::vector<CriteriaRow>& rows);

void SetOptionsHeader(QStandardItemModel& model);
void SetParametersHeader(QStandardItemModel& model);
void SetCriteriaHeader(QStandardItemModel& model);

RowKind KindOf(const QModelIndex& index);
std::int32_t PositionOf(const QModelIndex& index);
// The text of a row's cell (column 1 is the option or parameter, 2 the comment).
QString CellText(const QModelIndex& index, int column);

// Two cells in the grids' order, negative, zero or positive: numbers by their value ("100" before
// "1000"), numbers before texts, texts as a Russian user's grid sorts them, with the numbers in
// them by value.
int CompareCells(const QString& a, const QString& b);
// Whether a cell passes its column's filter text: an empty filter passes every cell; a number
// against a number must equal it; otherwise the cell holds the text, letter case aside.
bool CellPassesFilter(const QString& cell, const QString& filter);
// The footer of a grid: the data rows shown, and of how many when a filter hides some.
QString RowCountText(int shown, int total);

// A grid's rows as shown: sorted on a column and filtered by one text per column. A grouped
// grid's rows sort within their Position groups, which keep ascending Position order unless the
// Position column is the sorted one, and a group is shown while one of its rows passes the
// filters; a flat grid's rows are all data rows. Equal cells keep the filled order.
class GridRowsModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Shape { Grouped, Flat };

    explicit GridRowsModel(Shape shape, QObject* parent = nullptr);

    void SetColumnFilter(int column, const QString& text);
    // Data rows (not headings) shown, and in the source.
    int ShownDataRows() const;
    int AllDataRows() const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    int DataRows(const QAbstractItemModel& model) const;

    Shape RowShape;
    QStringList Filters;
};

} // namespace ordering
