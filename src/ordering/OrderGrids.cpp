#include "ordering/OrderGrids.h"

#include <QCollator>
#include <QFont>
#include <QLocale>
#include <algorithm>

namespace ordering {

namespace {

void SetHeader(QStandardItemModel& model, const QStringList& captions) {
    model.setColumnCount(static_cast<int>(captions.size()));
    model.setHorizontalHeaderLabels(captions);
}

const QStringList& OptionCaptions() {
    static const QStringList captions{QStringLiteral("Позиция"), QStringLiteral("Опция"),
                                      QStringLiteral("Комментарий")};
    return captions;
}

const QStringList& ParameterCaptions() {
    static const QStringList captions{QStringLiteral("Позиция"),
                                      QStringLiteral("Технические характеристики")};
    return captions;
}

const QStringList& CriteriaCaptions() {
    static const QStringList captions = [] {
        QStringList list;
        for (int i = 1; i <= CriteriaColumnCount / 2; ++i)
            list << QStringLiteral("Критерий %1").arg(i) << QStringLiteral("Значение %1").arg(i);
        return list;
    }();
    return captions;
}

// Empties the rows; the header is kept when it is the right one already, as it is on every
// refill of a grid.
void Empty(QStandardItemModel& model, const QStringList& captions) {
    model.setRowCount(0);
    const int last = static_cast<int>(captions.size()) - 1;
    if (model.columnCount() != captions.size() ||
        model.headerData(last, Qt::Horizontal).toString() != captions.last())
        SetHeader(model, captions);
}

QStandardItem* PositionItem(std::int32_t position) {
    auto* item = new QStandardItem(QString::number(position));
    item->setData(position, PositionRole);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(false);
    return item;
}

// A group's heading, as the grouped grid heads a group: the column and the group's value.
QStandardItem* HeadingItem(std::int32_t position) {
    static const QFont bold = [] {
        QFont font;
        font.setBold(true);
        return font;
    }();
    auto* item = new QStandardItem(QStringLiteral("Позиция: %1").arg(position));
    item->setData(position, PositionRole);
    item->setEditable(false);
    item->setFont(bold);
    return item;
}

QStandardItem* TextItem(const QString& text, bool centred) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Rows come ordered by Position; within a Position they are shown in the order of the sort text,
// as the grid's sorted column orders them.
template <class Row, class SortText, class Cells>
void FillGrouped(QStandardItemModel& model, std::vector<Row> rows, SortText sortText,
                 Cells cells) {
    // The catalogue's texts are Russian: they sort as a Russian user's grid sorts them, whatever
    // the locale of the run.
    static const QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (a.Position != b.Position)
            return a.Position < b.Position;
        return collator.compare(sortText(a), sortText(b)) < 0;
    });
    QStandardItem* root = model.invisibleRootItem();
    QStandardItem* heading = nullptr;
    for (const Row& row : rows) {
        if (!heading || heading->data(PositionRole).toInt() != row.Position) {
            heading = HeadingItem(row.Position);
            root->appendRow(heading);
        }
        QList<QStandardItem*> items{PositionItem(row.Position)};
        cells(row, items);
        heading->appendRow(items);
    }
}

} // namespace

void SetOptionsHeader(QStandardItemModel& model) {
    SetHeader(model, OptionCaptions());
}

void SetParametersHeader(QStandardItemModel& model) {
    SetHeader(model, ParameterCaptions());
}

void SetCriteriaHeader(QStandardItemModel& model) {
    SetHeader(model, CriteriaCaptions());
}

void FillOptionsModel(QStandardItemModel& model, const std::vector<OptionRow>& rows) {
    Empty(model, OptionCaptions());
    FillGrouped(
        model, rows, [](const OptionRow& r) -> const QString& { return r.Comment; },
        [](const OptionRow& r, QList<QStandardItem*>& items) {
            items << TextItem(r.Value, true) << TextItem(r.Comment, false);
        });
}

void FillParametersModel(QStandardItemModel& model, const std::vector<ParameterRow>& rows) {
    Empty(model, ParameterCaptions());
    FillGrouped(
        model, rows, [](const ParameterRow& r) -> const QString& { return r.Value; },
        [](const ParameterRow& r, QList<QStandardItem*>& items) {
            items << TextItem(r.Value, false);
        });
}

void FillCriteriaModel(QStandardItemModel& model, const std::vector<CriteriaRow>& rows) {
    Empty(model, CriteriaCaptions());
    for (const CriteriaRow& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : row)
            items << TextItem(cell, false);
        model.appendRow(items);
    }
}

RowKind KindOf(const QModelIndex& index) {
    if (!index.isValid())
        return RowKind::None;
    return index.parent().isValid() ? RowKind::Data : RowKind::Heading;
}

std::int32_t PositionOf(const QModelIndex& index) {
    return index.siblingAtColumn(0).data(PositionRole).toInt();
}

QString CellText(const QModelIndex& index, int column) {
    return index.siblingAtColumn(column).data(Qt::DisplayRole).toString();
}

} // namespace ordering
