/*
 * Reads one category's ordering information from the catalogue, and keeps the options and
 * parameters the user accepted for a model. Every read asks OrderQueries::StatementOf for its SQL
 * text, which is rebuilt only when the category's table or column names change. It then binds the
 * catalogue values and collects rows through Read's callback. OrderSelection holds one vector of
 * accepted options and one of parameters, each at most one entry per Position, and its compose and
 * save calls sort them by Position before joining the values. CommandStatesFor turns the kind of
 * the focused grid row into the commands it allows.
 */
#include "ordering/OrderInfo.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"

#include <algorithm>

namespace ordering {

OrderQueries::OrderQueries(const catalogue::ConnectionSettingsSource& source)
    : connection_(source) {}

OrderQueries::OrderQueries(const catalogue::ConnectionSettings& settings)
    : connection_(settings) {}

OrderQueries::~OrderQueries() = default;

void OrderQueries::Read(const QString& table, const QString& statement,
                        const QVariantList& values,
                        const std::function<void(const catalogue::TableRead& row)>& reader) {
    // The connection keeps each statement prepared; the read ends however the rows are left.
    catalogue::TableRead read = catalogue::TableRead::Statement(connection_, table, statement, values);
    // The reader is called once per row, in the order the statement returns them; with no rows it
    // is never called.
    while (read.Next())
        reader(read);
}

namespace {

// A table or column name in backticks. SQLite takes a double-quoted name that matches no column
// for a text literal, so a missing column would read as its own name instead of failing.
QString QuoteName(const QString& name) {
    // A backtick inside a name is doubled so the name stays one quoted identifier: a`b becomes
    // `a``b`.
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

} // namespace

QStringList ReadModelNames(OrderQueries& connection, const OrderCategory& category) {
    // The cache key is the column and table names; the same column fills both %1 places, in the
    // select list and in ORDER BY.
    const QString& statement = connection.StatementOf(
        OrderQueries::Kind::ModelNames, {category.ModelColumn, category.ModelsTableName}, [&] {
            return QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 ASC")
                .arg(QuoteName(category.ModelColumn), QuoteName(category.ModelsTableName));
        });
    QStringList names;
    // This statement has no placeholders, so nothing is bound.
    connection.Read(category.ModelsTableName, statement, {},
                    [&](const catalogue::TableRead& row) { names.append(OrderQueries::Text(row, 0)); });
    return names;
}

namespace {

// The first cell of the first row of the model in the category's models table.
bool ReadModelCell(OrderQueries& connection, const OrderCategory& category, const QString& model,
                   const QString& column, QString& cell) {
    // Set only inside the reader, so false means the statement returned no row.
    bool found = false;
    const QString& statement = connection.StatementOf(
        OrderQueries::Kind::ModelCell, {column, category.ModelsTableName, category.ModelColumn},
        [&] {
            // With several rows for one model, the one with the lowest rowid is taken; LIMIT 1
            // means the reader runs at most once.
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                .arg(QuoteName(column), QuoteName(category.ModelsTableName),
                     QuoteName(category.ModelColumn));
        });
    connection.Read(category.ModelsTableName, statement, {model},
                    [&](const catalogue::TableRead& row) {
                        // The cell is written only when a row exists, so on false it keeps what
                        // the caller passed in.
                        cell = OrderQueries::Text(row, 0);
                        found = true;
                    });
    return found;
}

} // namespace

bool ReadModelKey(OrderQueries& connection, const OrderCategory& category, const QString& model,
                  QString& key) {
    // Clearing first is what leaves the key empty on false; ReadModelProducer does not clear, so
    // its output is left as given.
    key.clear();
    return ReadModelCell(connection, category, model, category.ModelKeyColumn, key);
}

std::vector<OptionRow> ReadOptions(OrderQueries& connection, const OrderCategory& category,
                                   const QString& key) {
    // Rule rows differ in their criteria only; each option of a Position is listed once.
    std::vector<OptionRow> rows;
    const QString& statement = connection.StatementOf(
        OrderQueries::Kind::Options, {category.CodesTableName, category.CodesKeyColumn}, [&] {
            // The selected columns are fixed names, so only the codes table and its key column
            // vary and form the cache key. GROUP BY merges rule rows that differ only in their
            // criteria.
            return QStringLiteral("SELECT `Position`, `Value`, `Comment` FROM %1 WHERE %2 = ? "
                                  "GROUP BY %2, `Position`, `Value`, `Comment` "
                                  "ORDER BY `Position`, `Value`")
                .arg(QuoteName(category.CodesTableName), QuoteName(category.CodesKeyColumn));
        });
    connection.Read(category.CodesTableName, statement, {key},
                    [&](const catalogue::TableRead& row) {
                        // Integer reads a NULL Position as 0, so such rows fall into the group of
                        // Position 0.
                        rows.push_back({OrderQueries::Integer(row, 0), OrderQueries::Text(row, 1),
                                        OrderQueries::Text(row, 2)});
                    });
    return rows;
}

std::vector<ParameterRow> ReadParameters(OrderQueries& connection, const OrderCategory& category,
                                         const QString& key) {
    std::vector<ParameterRow> rows;
    const QString& statement = connection.StatementOf(
        OrderQueries::Kind::Parameters,
        {category.SpecTableName, category.SpecKeyColumn, category.SpecValueColumn}, [&] {
            // Placeholders follow the arg order: %1 table, %2 key column, %3 value column. %3
            // appears three times, in the select list, GROUP BY and ORDER BY.
            return QStringLiteral("SELECT `Position`, %3 FROM %1 WHERE %2 = ? "
                                  "GROUP BY %2, `Position`, %3 ORDER BY `Position`, %3")
                .arg(QuoteName(category.SpecTableName), QuoteName(category.SpecKeyColumn),
                     QuoteName(category.SpecValueColumn));
        });
    connection.Read(category.SpecTableName, statement, {key},
                    [&](const catalogue::TableRead& row) {
                        rows.push_back({OrderQueries::Integer(row, 0), OrderQueries::Text(row, 1)});
                    });
    return rows;
}

bool ReadModelProducer(OrderQueries& connection, const OrderCategory& category,
                       const QString& model, QString& producer) {
    // The producer column name is fixed here rather than taken from the category.
    return ReadModelCell(connection, category, model, QStringLiteral("Producer"), producer);
}

std::vector<CriteriaRow> ReadCriteria(OrderQueries& connection, const CriteriaRequest& request) {
    // Built once: `Criterion1`, `Value1` through `Criterion6`, `Value6`, twelve columns in
    // CriteriaRow order, so result column i fills cell i.
    static const QString columns = [] {
        QStringList list;
        for (int i = 1; i <= CriteriaColumnCount / 2; ++i)
            list << QStringLiteral("`Criterion%1`, `Value%1`").arg(i);
        return list.join(QStringLiteral(", "));
    }();
    std::vector<CriteriaRow> rows;
    // The bound values below follow the placeholder order: key value, then option or parameter
    // value, then Position.
    const QString& statement = connection.StatementOf(
        OrderQueries::Kind::Criteria, {request.Table, request.KeyColumn, request.ValueColumn}, [&] {
            // The column list is inserted as it is, because its names are already in backticks.
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND `Position` = ?")
                .arg(columns, QuoteName(request.Table), QuoteName(request.KeyColumn),
                     QuoteName(request.ValueColumn));
        });
    connection.Read(
        request.Table, statement,
        {request.KeyValue, request.Value, request.Position}, [&](const catalogue::TableRead& row) {
            CriteriaRow cells;
            for (int i = 0; i < CriteriaColumnCount; ++i)
                cells[i] = OrderQueries::Text(row, i);
            rows.push_back(std::move(cells));
        });
    return rows;
}

namespace {

const QString kCaption = QStringLiteral("Dravonel");

// The texts that tell an option list from a parameter list.
struct ListTexts {
    QString ReplaceQuestion;
    QString NotFound;
    QString EditCaption;
};

const ListTexts kOptionTexts{QStringLiteral("Опция для этой позиции уже выбрана, заменить ее?"),
                             QStringLiteral("Опция не найдена"),
                             QStringLiteral("Редактирование опции")};
const ListTexts kFeatureTexts{
    QStringLiteral("Параметр для этой позиции уже выбран, заменить его?"),
    QStringLiteral("Параметр не найден"), QStringLiteral("Редактирование параметра")};

template <class List> auto FindPosition(List& list, std::int32_t position) {
    // A linear search returning the first entry with the Position; on a const vector it yields a
    // const iterator, as HasOption needs.
    return std::find_if(list.begin(), list.end(),
                        [position](const auto& e) { return e.Position == position; });
}

template <class Entry> void Accept(std::vector<Entry>& list, const Entry& entry,
                                   const ListTexts& texts) {
    auto found = FindPosition(list, entry.Position);
    // A free Position is appended without asking.
    if (found == list.end()) {
        list.push_back(entry);
        return;
    }
    // Anything but OK leaves the list unchanged.
    if (platform::ShowMessage(kCaption, texts.ReplaceQuestion, platform::MbOk | platform::MbCancel,
                              platform::MsgIcon::Question) != platform::MsgResult::Ok)
        return;
    // The old entry is erased and the new one appended at the end, so the vector holds acceptance
    // order until a compose or save call sorts it.
    list.erase(found);
    list.push_back(entry);
}

void SayNotFound(const ListTexts& texts) {
    platform::ShowMessage(kCaption, texts.NotFound, platform::MbOk,
                          platform::MsgIcon::Information);
}

template <class Entry> void Delete(std::vector<Entry>& list, std::int32_t position,
                                   const ListTexts& texts) {
    auto found = FindPosition(list, position);
    if (found == list.end())
        SayNotFound(texts);
    else
        list.erase(found);
}

template <class Entry> void Edit(std::vector<Entry>& list, std::int32_t position,
                                 const ValueEditor& editor, const ListTexts& texts) {
    auto found = FindPosition(list, position);
    if (found == list.end()) {
        SayNotFound(texts);
        return;
    }
    // The editor gets the current value; an empty result (Cancel) keeps it. The Position never
    // changes here.
    if (std::optional<QString> value = editor(found->Value, texts.EditCaption))
        found->Value = *value;
}

template <class Entry> void SortByPosition(std::vector<Entry>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.Position < b.Position;
    });
}

// Every value in Position order, each with the given text before and after it.
template <class Entry> QString Joined(std::vector<Entry>& list, const QString& before,
                                      const QString& after) {
    // Sorts the member vector in place, which is why the compose and save calls are not const and
    // reorder what Options() and Features() return.
    SortByPosition(list);
    QString text;
    for (const Entry& e : list)
        text += before + e.Value + after;
    return text;
}

} // namespace

void OrderSelection::AcceptOption(const TOption& option) {
    Accept(Options_, option, kOptionTexts);
}

void OrderSelection::AcceptFeature(const TFeature& feature) {
    Accept(Features_, feature, kFeatureTexts);
}

void OrderSelection::DeleteOption(std::int32_t position) {
    Delete(Options_, position, kOptionTexts);
}

void OrderSelection::DeleteFeature(std::int32_t position) {
    Delete(Features_, position, kFeatureTexts);
}

void OrderSelection::EditOption(std::int32_t position, const ValueEditor& editor) {
    Edit(Options_, position, editor, kOptionTexts);
}

void OrderSelection::EditFeature(std::int32_t position, const ValueEditor& editor) {
    Edit(Features_, position, editor, kFeatureTexts);
}

bool OrderSelection::HasOption(std::int32_t position) const {
    return FindPosition(Options_, position) != Options_.end();
}

bool OrderSelection::HasFeature(std::int32_t position) const {
    return FindPosition(Features_, position) != Features_.end();
}

QString OrderSelection::ComposeMark() {
    // Example: options "B" at Position 3 and "A" at Position 1 give " A B"; SaveMark gives "A B ".
    return Joined(Options_, QStringLiteral(" "), QString());
}

QStringList OrderSelection::ComposeParameterText() {
    SortByPosition(Features_);
    QStringList lines;
    for (const TFeature& f : Features_)
        lines.append(f.Value);
    return lines;
}

QString OrderSelection::SaveMark() {
    return Joined(Options_, QString(), QStringLiteral(" "));
}

QString OrderSelection::SaveParameterText() {
    return Joined(Features_, QString(), QStringLiteral("\n"));
}

void OrderSelection::ClearSelection() {
    // Swapping with an empty temporary empties both vectors and also gives up their storage.
    std::vector<TOption>().swap(Options_);
    std::vector<TFeature>().swap(Features_);
}

RowCommandStates CommandStatesFor(RowKind kind, bool positionAccepted) {
    RowCommandStates states;
    // With no row, every command stays disabled.
    if (kind == RowKind::None)
        return states;
    states.ExpandCollapse = true;
    // A heading enables only expanding and collapsing.
    if (kind == RowKind::Heading)
        return states;
    states.Criteria = true;
    // Example: a data row whose Position is taken enables Criteria, ExpandCollapse, Delete and
    // Edit, with Accept off.
    states.Accept = !positionAccepted;
    states.Delete = positionAccepted;
    states.Edit = positionAccepted;
    return states;
}

} // namespace ordering
