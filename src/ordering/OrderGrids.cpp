#include "ordering/OrderGrids.h"

#include <QCollator>
#include <QFont>
#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <optional>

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
    std::vector<const Row*> sorted;
    sorted.reserve(rows.size());
    for (const Row& row : rows)
        sorted.push_back(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row* a, const Row* b) {
        if (a->Position != b->Position)
            return a->Position < b->Position;
        return CompareCells(sortText(*a), sortText(*b)) < 0;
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

// A cell that is a number as a whole, with either decimal separator. Sorting asks this of every
// comparison, so it reads the characters itself instead of matching a pattern.
std::optional<double> CellNumber(QStringView cell) {
    cell = cell.trimmed();
    std::array<char, 64> text{};
    if (cell.isEmpty() || cell.size() >= qsizetype(text.size()))
        return std::nullopt;
    qsizetype i = 0, digits = 0, fraction = -1;
    if (cell[0] == u'+' || cell[0] == u'-')
        text[i] = char(cell[0].unicode()), ++i;
    for (; i < cell.size(); ++i) {
        const char16_t c = cell[i].unicode();
        if (c >= u'0' && c <= u'9') {
            text[i] = char(c);
            ++digits;
        } else if ((c == u'.' || c == u',') && fraction < 0 && digits > 0) {
            text[i] = '.';
            fraction = digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || fraction == digits)
        return std::nullopt;
    double value = 0;
    const char* first = text[0] == '+' ? text.data() + 1 : text.data();
    std::from_chars(first, text.data() + cell.size(), value);
    return value;
}

} // namespace

int CompareCells(const QString& a, const QString& b) {
    const std::optional<double> x = CellNumber(a), y = CellNumber(b);
    if (x && y)
        return *x < *y ? -1 : (*y < *x ? 1 : 0);
    if (x || y)
        return x ? -1 : 1;
    // The catalogue's texts are Russian: they sort as a Russian user's grid sorts them, whatever
    // the locale of the run; numbers inside a text count by value too ("250 кПа", "2500 кПа").
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}

bool CellPassesFilter(const QString& cell, const QString& filter) {
    const QString wanted = filter.trimmed();
    if (wanted.isEmpty())
        return true;
    const std::optional<double> x = CellNumber(cell), y = CellNumber(wanted);
    if (x && y)
        return *x == *y;
    return cell.contains(wanted, Qt::CaseInsensitive);
}

QString RowCountText(int shown, int total) {
    if (shown == total)
        return QStringLiteral("Записей: %1").arg(shown);
    return QStringLiteral("Записей: %1 из %2").arg(shown).arg(total);
}

GridRowsModel::GridRowsModel(Shape shape, QObject* parent)
    : QSortFilterProxyModel(parent), RowShape(shape) {
    // A heading stays while one of its rows passes.
    setRecursiveFilteringEnabled(shape == Shape::Grouped);
}

void GridRowsModel::SetColumnFilter(int column, const QString& text) {
    if (column < 0)
        return;
    if (Filters.size() <= column)
        Filters.resize(column + 1);
    if (Filters[column] == text)
        return;
    Filters[column] = text;
    invalidateRowsFilter();
}

int GridRowsModel::DataRows(const QAbstractItemModel& model) const {
    if (RowShape == Shape::Flat)
        return model.rowCount();
    int count = 0;
    for (int group = 0; group < model.rowCount(); ++group)
        count += model.rowCount(model.index(group, 0));
    return count;
}

int GridRowsModel::ShownDataRows() const {
    return DataRows(*this);
}

int GridRowsModel::AllDataRows() const {
    const QAbstractItemModel* source = sourceModel();
    return source ? DataRows(*source) : 0;
}

bool GridRowsModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (RowShape == Shape::Grouped && KindOf(left) == RowKind::Heading) {
        // A descending sort on another column still lists the groups by ascending Position: the
        // comparison is turned round, as the descending sort turns it round once more.
        const std::int32_t a = PositionOf(left), b = PositionOf(right);
        return sortColumn() != 0 && sortOrder() == Qt::DescendingOrder ? b < a : a < b;
    }
    const int order = CompareCells(left.data().toString(), right.data().toString());
    if (order != 0)
        return order < 0;
    // Equal cells keep the filled order in either direction, however often a filter took rows
    // away and gave them back.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row()
                                             : right.row() < left.row();
}

bool GridRowsModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
    const bool filtered = std::any_of(Filters.cbegin(), Filters.cend(),
                                      [](const QString& f) { return !f.trimmed().isEmpty(); });
    if (!filtered)
        return true;
    // A heading passes by its rows alone.
    if (RowShape == Shape::Grouped && !parent.isValid())
        return false;
    for (int column = 0; column < Filters.size(); ++column)
        if (!CellPassesFilter(CellText(sourceModel()->index(row, 0, parent), column),
                              Filters[column]))
            return false;
    return true;
}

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
