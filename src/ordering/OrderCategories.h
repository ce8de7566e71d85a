#pragma once

#include <QString>
#include <array>

namespace ordering {

// Where the ordering information of one equipment category lives. These are the only table and
// column names the ordering-information reads ever put into SQL text.
struct OrderCategory {
    QString Item; // the category's text in the window's list
    QString ModelsTableName;
    QString ModelColumn;
    QString ModelKeyColumn;
    QString CodesTableName;
    QString CodesKeyColumn;
    QString SpecTableName;
    QString SpecKeyColumn;
    QString SpecValueColumn;
};

constexpr int OrderCategoryCount = 8;

// The eight categories in the order of the window's list (the list's index is the row).
const std::array<OrderCategory, OrderCategoryCount>& OrderCategories();

// The row whose item equals the text, or -1.
int FindOrderCategory(const QString& item);

} // namespace ordering
