#pragma once

#include "catalogue/WholeTables.h"

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace temperature {

using catalogue::CatalogueTable;

// The model table and its ten detail tables: table, the detail's index field, tab caption.
struct AnalysisTableInfo {
    const char* Table;
    const char* LinkField;
    const char* Caption;
};
extern const std::array<AnalysisTableInfo, 11> kAnalysisTables;

// The eleven tables, read in order 1 … 11 in one read transaction.
std::array<CatalogueTable, 11> ReadAnalysisTables(catalogue::Connection& connection);

// A grid column: caption and field; `Band` indexes the grid's band captions (-1: none).
struct GridColumn {
    QString Caption;
    QString Field;
    int Band = -1;
    bool Hidden = false;
};
struct GridLayout {
    QStringList Bands;
    std::vector<GridColumn> Columns;
};
// The layouts of dxDBGrid1 … dxDBGrid11 (index 0 … 10).
const GridLayout& AnalysisGridLayout(int grid);

// The columns of a table shown by a grid layout; a field the table lacks shows empty cells.
class CatalogueTableModel : public QAbstractTableModel {
public:
    CatalogueTableModel(const CatalogueTable& table, const GridLayout& layout,
                        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The text of a cell of the table's own column (-1: empty).
    QString Text(int row, int sourceColumn) const;
    int SourceColumn(int column) const { return sourceColumns_[std::size_t(column)]; }
    const CatalogueTable& Table() const { return table_; }
    const GridLayout& Layout() const { return layout_; }

private:
    const CatalogueTable& table_;
    const GridLayout& layout_;
    std::vector<int> sourceColumns_;
};

class CatalogueFilter;
// The filter of a grid over its item model: the link field of its table is the key.
CatalogueFilter* MakeGridFilter(CatalogueTableModel* model, int grid, QObject* parent = nullptr);

// The rows a grid shows: the names of a model set (exact, letter for letter), the rows of one
// model (a detail linked to the current model) and a value per column (the grid's own filter).
// Sorting compares the stored cells: numbers as numbers, empty cells last.
class CatalogueFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The column whose value the model set and the link compare.
    void SetKeyColumn(int column) { keyColumn_ = column; }
    void SetModels(const QSet<QString>* models);
    void SetLink(bool on, const QString& model);
    void SetValueFilter(int column, const QString* value);
    bool HasValueFilter(int column) const { return values_.contains(column); }

    const CatalogueTableModel* Source() const;
    // The shown text of a cell of a row of this filter.
    QString Text(int row, int column) const;
    // Whether a row of the table comes before another by a column of the grid.
    bool RowLess(int tableRow, int otherTableRow, int column) const;

signals:
    // Around a change of the rows let through (the rows' own signals come in between).
    void RefilterStarting();
    void Refiltered();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void Refilter();

    int keyColumn_ = 0;
    bool modelsOn_ = false;
    QSet<QByteArray> models_;
    bool linked_ = false;
    QByteArray link_;
    QHash<int, QString> values_;
};

// The rows of a filter grouped by the values of some of its columns, group within group, in
// ascending order of the values; a group's rows keep the filter's order. With no group column
// every row stands at the top, as the filter has it. Current and selected rows survive
// refiltering, sorting and regrouping.
class RowGroups : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit RowGroups(CatalogueFilter* rows, QObject* parent = nullptr);

    void SetGroupColumns(const QList<int>& columns);
    const QList<int>& GroupColumns() const { return columns_; }

    bool IsGroup(const QModelIndex& index) const;
    // The table row of a row index, -1 for a group.
    int TableRow(const QModelIndex& index) const;
    // The index of a row of the filter.
    QModelIndex IndexOf(int filterRow, int column) const;
    // Every group row, parents before their children.
    QModelIndexList Groups() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Group {
        int parent;   // -1: the top
        int row;      // within the parent
        int level;    // index into the group columns
        QString text; // the shown value
        int first;    // a filter row of the group, for ordering
        bool leaves;  // children are filter rows, not groups
        std::vector<int> children;
    };
    // What a persistent index points at, kept across a rebuild.
    struct Place {
        int tableRow = -1; // a row
        QStringList path;  // else a group: its values from the top
        int column = 0;
    };

    void Begin();
    void End();
    void Build();
    void Split(int parent, const std::vector<int>& rows, int level);
    const std::vector<int>& Children(int group) const {
        return group < 0 ? top_ : groups_[std::size_t(group)].children;
    }
    int FilterRow(const QModelIndex& index) const; // -1: a group
    int GroupOf(const QModelIndex& index) const;   // -1: a row
    Place PlaceOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const Place& place) const;

    CatalogueFilter* rows_;
    QList<int> columns_;
    std::vector<Group> groups_;
    std::vector<int> top_;
    std::vector<std::pair<int, int>> rowPlace_; // filter row → (group, position)
    QModelIndexList saved_;
    std::vector<Place> places_;
    int flatCount_ = 0;
    int changing_ = 0;
};

} // namespace temperature
