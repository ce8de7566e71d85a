#include "ordering/OrderInfo.h"
#include "platform/Messages.h"

#include <algorithm>

namespace ordering {

using catalogue::TableRead;

namespace {

// A table or column name in backticks. SQLite takes a double-quoted name that matches no column
// for a text literal, so a missing column would read as its own name instead of failing.
QString QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

} // namespace

QStringList ReadModelNames(catalogue::Connection& connection, const OrderCategory& category) {
    const QString column = QuoteName(category.ModelColumn);
    TableRead read = TableRead::Statement(
        connection, category.ModelsTableName,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 ASC")
            .arg(column, QuoteName(category.ModelsTableName)));
    QStringList names;
    while (read.Next())
        names.append(read.Text(0));
    return names;
}

bool ReadModelKey(catalogue::Connection& connection, const OrderCategory& category,
                  const QString& model, QString& key) {
    TableRead read = TableRead::Statement(
        connection, category.ModelsTableName,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
            .arg(QuoteName(category.ModelKeyColumn), QuoteName(category.ModelsTableName),
                 QuoteName(category.ModelColumn)),
        {model});
    const bool found = read.Next();
    key = found ? read.Text(0) : QString();
    return found;
}

std::vector<OptionRow> ReadOptions(catalogue::Connection& connection,
                                   const OrderCategory& category, const QString& key) {
    // Rule rows differ in their criteria only; each option of a Position is listed once.
    const QString keyColumn = QuoteName(category.CodesKeyColumn);
    TableRead read = TableRead::Statement(
        connection, category.CodesTableName,
        QStringLiteral("SELECT `Position`, `Value`, `Comment` FROM %1 WHERE %2 = ? "
                       "GROUP BY %2, `Position`, `Value`, `Comment` "
                       "ORDER BY `Position`, `Value`")
            .arg(QuoteName(category.CodesTableName), keyColumn),
        {key});
    std::vector<OptionRow> rows;
    while (read.Next())
        rows.push_back({read.Integer(0), read.Text(1), read.Text(2)});
    return rows;
}

std::vector<ParameterRow> ReadParameters(catalogue::Connection& connection,
                                         const OrderCategory& category, const QString& key) {
    const QString keyColumn = QuoteName(category.SpecKeyColumn);
    const QString valueColumn = QuoteName(category.SpecValueColumn);
    TableRead read = TableRead::Statement(
        connection, category.SpecTableName,
        QStringLiteral("SELECT `Position`, %3 FROM %1 WHERE %2 = ? "
                       "GROUP BY %2, `Position`, %3 ORDER BY `Position`, %3")
            .arg(QuoteName(category.SpecTableName), keyColumn, valueColumn),
        {key});
    std::vector<ParameterRow> rows;
    while (read.Next())
        rows.push_back({read.Integer(0), read.Text(1)});
    return rows;
}

bool ReadModelProducer(catalogue::Connection& connection, const OrderCategory& category,
                       const QString& model, QString& producer) {
    TableRead read = TableRead::Statement(
        connection, category.ModelsTableName,
        QStringLiteral("SELECT `Producer` FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
            .arg(QuoteName(category.ModelsTableName), QuoteName(category.ModelColumn)),
        {model});
    if (!read.Next())
        return false;
    producer = read.Text(0);
    return true;
}

std::vector<CriteriaRow> ReadCriteria(catalogue::Connection& connection,
                                      const CriteriaRequest& request) {
    QStringList columns;
    for (int i = 1; i <= CriteriaColumnCount / 2; ++i)
        columns << QStringLiteral("`Criterion%1`, `Value%1`").arg(i);
    TableRead read = TableRead::Statement(
        connection, request.Table,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND `Position` = ?")
            .arg(columns.join(QStringLiteral(", ")), QuoteName(request.Table),
                 QuoteName(request.KeyColumn), QuoteName(request.ValueColumn)),
        {request.KeyValue, request.Value, request.Position});
    std::vector<CriteriaRow> rows;
    while (read.Next()) {
        CriteriaRow row;
        for (int i = 0; i < CriteriaColumnCount; ++i)
            row[i] = read.Text(i);
        rows.push_back(std::move(row));
    }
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
    return std::find_if(list.begin(), list.end(),
                        [position](const auto& e) { return e.Position == position; });
}

template <class Entry> void Accept(std::vector<Entry>& list, const Entry& entry,
                                   const ListTexts& texts) {
    auto found = FindPosition(list, entry.Position);
    if (found == list.end()) {
        list.push_back(entry);
        return;
    }
    if (platform::ShowMessage(kCaption, texts.ReplaceQuestion, platform::MbOk | platform::MbCancel,
                              platform::MsgIcon::Question) != platform::MsgResult::Ok)
        return;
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
    std::vector<TOption>().swap(Options_);
    std::vector<TFeature>().swap(Features_);
}

RowCommandStates CommandStatesFor(RowKind kind, bool positionAccepted) {
    RowCommandStates states;
    if (kind == RowKind::None)
        return states;
    states.ExpandCollapse = true;
    if (kind == RowKind::Heading)
        return states;
    states.Criteria = true;
    states.Accept = !positionAccepted;
    states.Delete = positionAccepted;
    states.Edit = positionAccepted;
    return states;
}

} // namespace ordering
