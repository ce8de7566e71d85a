#pragma once

#include "catalogue/DataAccess.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace temperature {

// One catalogue table read whole, as the information window shows it.
struct CatalogueTable {
    QString Name;
    QStringList Columns;
    std::vector<bool> IsFlag; // declared BOOLEAN: shown as a check
    QList<QVariant> Cells;    // row by row, Columns.size() a row (a QList grows by moving bytes)

    int RowCount() const { return Columns.isEmpty() ? 0 : int(Cells.size() / Columns.size()); }
    const QVariant& Cell(int row, int column) const {
        return Cells[qsizetype(row) * Columns.size() + column];
    }
    int ColumnOf(const QString& name) const; // without regard to letter case; -1 when absent
};

// Every row and column of a table, in stored order, through one statement.
CatalogueTable ReadCatalogueTable(catalogue::Connection& connection, const QString& table);

// The model table and its ten detail tables: table, the detail's index field, tab caption.
struct AnalysisTableInfo {
    const char* Table;
    const char* LinkField;
    const char* Caption;
};
extern const std::array<AnalysisTableInfo, 11> kAnalysisTables;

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

private:
    const CatalogueTable& table_;
    const GridLayout& layout_;
    std::vector<int> sourceColumns_;
};

// The rows a grid shows: the names of a model set (exact, letter for letter), the rows of one
// model (a detail linked to the current model) and a value per column (the grid's own filter).
class CatalogueFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The column whose value the model set and the link compare.
    void SetKeyColumn(int column) { keyColumn_ = column; }
    void SetModels(const QSet<QString>* models);
    void SetLink(bool on, const QString& model);
    void SetValueFilter(int column, const QString* value);
    bool HasValueFilter(int column) const { return values_.contains(column); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    const CatalogueTableModel* Source() const;

    int keyColumn_ = 0;
    const QSet<QString>* models_ = nullptr;
    bool linked_ = false;
    QString link_;
    QHash<int, QString> values_;
};

} // namespace temperature
