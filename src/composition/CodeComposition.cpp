/*
 * Supplies the compiled pieces that the composition templates call: the priority lookup behind
 * SortRuleRows, marker replacement for template texts, option-name parsing, and the
 * operator-and-number test behind numeric criteria. Numbers are read through StrToInt, so a bad
 * value raises platform::EConvertError out of these functions, and UnderPolicy at the call site
 * decides whether it is reported, swallowed or passed on.
 */
#include "composition/CodeComposition.h"
#include "platform/core/Messages.h"
#include "platform/core/NumberRules.h"

namespace composition {

namespace {

const QString kPriority = QStringLiteral("Приоритет");
const QString kOption = QStringLiteral("Опция ");
constexpr qsizetype kTailLength = 255;

// Criteria are scanned from 1 to 6, and the first one named exactly "Приоритет" wins, so a later
// duplicate is ignored. The returned pointer refers into row.
const QString* FirstPriorityValue(const catalogue::RuleCriteria& row) {
    const std::pair<const QString*, const QString*> criteria[] = {
        {&row.Criterion1, &row.Value1}, {&row.Criterion2, &row.Value2},
        {&row.Criterion3, &row.Value3}, {&row.Criterion4, &row.Value4},
        {&row.Criterion5, &row.Value5}, {&row.Criterion6, &row.Value6},
    };
    for (const auto& [name, value] : criteria)
        if (*name == kPriority)
            return value;
    return nullptr;
}

} // namespace

bool HasPriority(const catalogue::RuleCriteria& row) {
    return FirstPriorityValue(row) != nullptr;
}

std::int32_t RowPriority(const catalogue::RuleCriteria& row) {
    const QString* value = FirstPriorityValue(row);
    // A row without the criterion sorts as priority 0, ahead of any positive priority of its
    // Position.
    return value ? StrToInt(*value) : 0;
}

QString ReplaceFirst(const QString& text, const QString& marker, const QString& replacement) {
    // An empty marker would match at 0 in indexOf, so it is treated as absent and the text comes
    // back unchanged.
    const qsizetype at = marker.isEmpty() ? -1 : text.indexOf(marker);
    if (at < 0)
        return text;
    // Only the tail is cut. For example, "ab{x}cd" with "{x}" replaced by "Z" gives "abZcd", and a
    // tail longer than 255 characters loses its end.
    return text.left(at) + replacement + text.mid(at + marker.size(), kTailLength);
}

bool IsAlwaysHolding(const QString& name) {
    return name.isEmpty() || name == kPriority;
}

bool IsOptionName(const QString& name) {
    return name.contains(kOption);
}

std::int32_t OptionPosition(const QString& name) {
    // Example: "Опция 12" gives 12.
    return StrToInt(name.mid(name.indexOf(kOption) + kOption.size()));
}

CompareOp CutOperator(QString& value, NotEqualSpelling spelling) {
    const QChar first = value.isEmpty() ? QChar() : value.at(0);
    const bool equalsNext = value.size() > 1 && value.at(1) == QLatin1Char('=');
    CompareOp op = CompareOp::None;
    qsizetype length = 1;
    // Examples: "<=5" gives LessEqual and leaves "5", while "<5" gives Less and leaves "5". With
    // BangEquals a "!" counts only when "=" follows it, so "!5" gives None and the value stays
    // whole.
    if (first == QLatin1Char('<'))
        op = equalsNext ? CompareOp::LessEqual : CompareOp::Less;
    else if (first == QLatin1Char('>'))
        op = equalsNext ? CompareOp::GreaterEqual : CompareOp::Greater;
    else if (first == QLatin1Char('='))
        op = CompareOp::Equal;
    else if (first == QLatin1Char('!') && (spelling == NotEqualSpelling::Bang || equalsNext))
        op = CompareOp::NotEqual;
    if (op == CompareOp::None)
        return op;
    if (op == CompareOp::LessEqual || op == CompareOp::GreaterEqual ||
        (op == CompareOp::NotEqual && spelling == NotEqualSpelling::BangEquals))
        length = 2;
    value = value.mid(length, kTailLength);
    return op;
}

bool Compare(double field, CompareOp op, double number) {
    switch (op) {
    case CompareOp::Less:
        return field < number;
    case CompareOp::Greater:
        return field > number;
    case CompareOp::NotEqual:
        return field != number;
    case CompareOp::Equal:
        return field == number;
    case CompareOp::LessEqual:
        return field <= number;
    case CompareOp::GreaterEqual:
        return field >= number;
    case CompareOp::None:
        break;
    }
    return false;
}

bool WholeNumberCriterionHolds(double field, QString value, BareNumber bare,
                               NotEqualSpelling spelling) {
    const CompareOp op = CutOperator(value, spelling);
    if (op != CompareOp::None)
        return Compare(field, op, StrToInt(value));
    switch (bare) {
    case BareNumber::Refused:
        // Nothing is converted here, so even an unconvertible value cannot raise.
        return false;
    case BareNumber::EqualsField:
        return field == StrToInt(value);
    // Example: field 7.9 with a bare "7" holds here but not under EqualsField, and field -7.9
    // matches "-7".
    case BareNumber::EqualsWholePart: {
        const std::int32_t number = StrToInt(value);
        return TruncToInt32(field) == number;
    }
    }
    return false;
}

void ReportConversionError() {
    platform::ShowMessage(QStringLiteral("Сообщение"),
                          QStringLiteral("Ошибка преобразования данных\nпри чтении заказных кодов"),
                          platform::MbOk);
}

} // namespace composition
