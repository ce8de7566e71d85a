#include "ordering/OrderGrids.h"

#include <QCollator>
#include <QFont>
#include <QLocale>
#include <algorithm>
#include <map>
#include <memory>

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

// Items are copied from made ones: a copy takes all its roles at once, where setting them one
// by one grows the item's role list each time.
using Prototype = std::unique_ptr<const QStandardItem>;

template <class Setup> Prototype MakePrototype(Setup setup) {
    auto item = std::make_unique<QStandardItem>();
    item->setText(QStringLiteral(" ")); // a place for the copy's text
    item->setEditable(false);
    setup(*item);
    return item;
}

QStandardItem* Copy(const Prototype& prototype, const QString& text) {
    QStandardItem* item = prototype->clone();
    item->setText(text);
    return item;
}

// The texts of a Position and of its heading: few Positions recur on every refill, so each text
// is made once.
struct PositionTexts {
    QString Number;
    QString Heading;
};

const PositionTexts& TextsOf(std::int32_t position) {
    thread_local std::map<std::int32_t, PositionTexts> made;
    auto found = made.find(position);
    if (found == made.end()) {
        const QString number = QString::number(position);
        found = made.emplace(position, PositionTexts{number, QStringLiteral("Позиция: ") + number})
                    .first;
    }
    return found->second;
}

QStandardItem* PositionItem(std::int32_t position) {
    static const Prototype prototype = MakePrototype([](QStandardItem& item) {
        item.setData(0, PositionRole);
        item.setTextAlignment(Qt::AlignCenter);
    });
    QStandardItem* item = Copy(prototype, TextsOf(position).Number);
    item->setData(position, PositionRole);
    return item;
}

// A group's heading, as the grouped grid heads a group: the column and the group's value.
QStandardItem* HeadingItem(std::int32_t position) {
    static const Prototype prototype = MakePrototype([](QStandardItem& item) {
        QFont bold;
        bold.setBold(true);
        item.setData(0, PositionRole);
        item.setFont(bold);
    });
    QStandardItem* item = Copy(prototype, TextsOf(position).Heading);
    item->setData(position, PositionRole);
    return item;
}

QStandardItem* TextItem(const QString& text, bool centred) {
    static const Prototype plain = MakePrototype([](QStandardItem&) {});
    static const Prototype centre =
        MakePrototype([](QStandardItem& item) { item.setTextAlignment(Qt::AlignCenter); });
    return Copy(centred ? centre : plain, text);
}

// Rows come ordered by Position; within a Position they are shown in the order of the sort text,
// as the grid's sorted column orders them.
template <class Row, class SortText, class Cells>
void FillGrouped(QStandardItemModel& model, const std::vector<Row>& rows, SortText sortText,
                 Cells cells) {
    // The catalogue's texts are Russian: they sort as a Russian user's grid sorts them, whatever
    // the locale of the run.
    static const QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    std::vector<const Row*> sorted;
    sorted.reserve(rows.size());
    for (const Row& row : rows)
        sorted.push_back(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row* a, const Row* b) {
        if (a->Position != b->Position)
            return a->Position < b->Position;
        return collator.compare(sortText(*a), sortText(*b)) < 0;
    });
    // The groups are filled before they join the model, which then tells its views once.
    QList<QStandardItem*> headings;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Row& row = *sorted[i];
        if (i == 0 || row.Position != sorted[i - 1]->Position)
            headings.append(HeadingItem(row.Position));
        QList<QStandardItem*> items{PositionItem(row.Position)};
        cells(row, items);
        headings.back()->appendRow(items);
    }
    model.invisibleRootItem()->appendRows(headings);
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
