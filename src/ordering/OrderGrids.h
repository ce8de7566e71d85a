#pragma once

#include "ordering/OrderInfo.h"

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

} // namespace ordering
