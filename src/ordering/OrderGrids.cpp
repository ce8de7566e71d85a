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

QStandardItem* PositionItem(std::int32_t position) {
    auto* item = new QStandardItem(QString::number(position));
    item->setData(position, PositionRole);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(false);
    return item;
}

// A group's heading, as the grouped grid heads a group: the column and the group's value.
QStandardItem* HeadingItem(std::int32_t position) {
    auto* item = new QStandardItem(QStringLiteral("Позиция: %1").arg(position));
    item->setData(position, PositionRole);
    item->setEditable(false);
    QFont font;
    font.setBold(true);
    item->setFont(font);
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
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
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
    SetHeader(model, {QStringLiteral("Позиция"), QStringLiteral("Опция"),
                      QStringLiteral("Комментарий")});
}

void SetParametersHeader(QStandardItemModel& model) {
    SetHeader(model, {QStringLiteral("Позиция"), QStringLiteral("Технические характеристики")});
}

void SetCriteriaHeader(QStandardItemModel& model) {
    QStringList captions;
    for (int i = 1; i <= CriteriaColumnCount / 2; ++i)
        captions << QStringLiteral("Критерий %1").arg(i) << QStringLiteral("Значение %1").arg(i);
    SetHeader(model, captions);
}

void FillOptionsModel(QStandardItemModel& model, const std::vector<OptionRow>& rows) {
    model.clear();
    SetOptionsHeader(model);
    FillGrouped(
        model, rows, [](const OptionRow& r) -> const QString& { return r.Comment; },
        [](const OptionRow& r, QList<QStandardItem*>& items) {
            items << TextItem(r.Value, true) << TextItem(r.Comment, false);
        });
}

void FillParametersModel(QStandardItemModel& model, const std::vector<ParameterRow>& rows) {
    model.clear();
    SetParametersHeader(model);
    FillGrouped(
        model, rows, [](const ParameterRow& r) -> const QString& { return r.Value; },
        [](const ParameterRow& r, QList<QStandardItem*>& items) {
            items << TextItem(r.Value, false);
        });
}

void FillCriteriaModel(QStandardItemModel& model, const std::vector<CriteriaRow>& rows) {
    model.clear();
    SetCriteriaHeader(model);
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
