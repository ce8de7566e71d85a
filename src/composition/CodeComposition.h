#pragma once

#include "catalogue/Records.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The ordering-code and specification-text composition that every instrument kind shares: rule
// rows sorted by Position and priority, the first row of a Position whose criteria all hold is
// accepted, accepted values form the code and comment, accepted template texts the description.
// A kind lends its row lists and loaders, its criterion check (built on the pieces below, with
// its error policy) and its placeholder replacement.

namespace composition {

// One ordering-code fragment chosen for a model; option criteria read them back.
template <class Kind> struct AdoptedCodeRecord {
    std::int32_t Position = 0;
    QString Value;
};

// Working records of one build. A Position accepts at most one row and only the printed
// Positions take a slot, so a build never needs more than 24 or 49 of the 100.
inline constexpr std::size_t SlotCount = 100;
inline constexpr std::int32_t LastCodePosition = 24;
inline constexpr std::int32_t LastTextPosition = 49;

struct OrderingCodeSlot {
    QString Value;
    std::int32_t Position = 0;
    QString Comment;
};

struct SpecTextSlot {
    QString Text;
    std::int32_t Position = 0;
};

// The template text of each kind's specification-template record.
inline const QString& TemplateText(const TemperatureSpecTemplates& r) {
    return r.RecordValue;
}
template <class Kind> const QString& TemplateText(const catalogue::ConstRecordTemplate<Kind>& r) {
    return r.ConstRecord;
}
inline const QString& TemplateText(const PermeatorSpecTemplates& r) {
    return r.ConstantValue;
}
inline const QString& TemplateText(const FlowSpecTemplates& r) {
    return r.Record;
}

// ---- Sorting ------------------------------------------------------------------------------

bool HasPriority(const catalogue::RuleCriteria& row);
// The value of the row's first "Приоритет" criterion as a whole number, 0 without one; raises
// platform::EConvertError for a value that is not one.
std::int32_t RowPriority(const catalogue::RuleCriteria& row);

// Stable by Position; then each run of two or more rows of one Position in which some row has
// a "Приоритет" criterion is ordered stably by priority. A bad priority raises with the rows
// partly ordered.
template <class Row> void SortRuleRows(std::vector<Row>& rows) {
    const auto byPosition = [](const Row& a, const Row& b) { return a.Position < b.Position; };
    if (!std::is_sorted(rows.begin(), rows.end(), byPosition))
        std::stable_sort(rows.begin(), rows.end(), byPosition);
    std::vector<std::pair<std::int32_t, std::size_t>> keys;
    for (std::size_t begin = 0; begin < rows.size();) {
        std::size_t end = begin + 1;
        bool prioritised = HasPriority(rows[begin]);
        for (; end < rows.size() && rows[end].Position == rows[begin].Position; ++end)
            prioritised = prioritised || HasPriority(rows[end]);
        if (end - begin > 1 && prioritised) {
            keys.clear();
            for (std::size_t i = begin; i < end; ++i)
                keys.emplace_back(RowPriority(rows[i]), i);
            if (!std::is_sorted(keys.begin(), keys.end())) {
                std::stable_sort(keys.begin(), keys.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                std::vector<Row> run;
                run.reserve(end - begin);
                for (const auto& key : keys)
                    run.push_back(std::move(rows[key.second]));
                std::move(run.begin(), run.end(),
                          rows.begin() + static_cast<std::ptrdiff_t>(begin));
            }
        }
        begin = end;
    }
}

template <class Row> void SortOrderingCodes(std::vector<Row>& rows) {
    SortRuleRows(rows);
}
template <class Row> void SortSpecTemplates(std::vector<Row>& rows) {
    SortRuleRows(rows);
}

// ---- Selection ----------------------------------------------------------------------------

// n is the number of named criteria wherever they stand; the first n places are evaluated, all
// of them, an empty name among them holding.
template <class Check> bool CriteriaHold(const catalogue::RuleCriteria& row, Check& check) {
    const std::array<std::pair<const QString*, const QString*>, 6> criteria = {{
        {&row.Criterion1, &row.Value1},
        {&row.Criterion2, &row.Value2},
        {&row.Criterion3, &row.Value3},
        {&row.Criterion4, &row.Value4},
        {&row.Criterion5, &row.Value5},
        {&row.Criterion6, &row.Value6},
    }};
    const auto n = std::count_if(criteria.begin(), criteria.end(),
                                 [](const auto& c) { return !c.first->isEmpty(); });
    bool holds = true;
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        const auto& c = criteria[static_cast<std::size_t>(k)];
        if (!check(*c.first, *c.second))
            holds = false;
    }
    return holds;
}

// Calls accept(row) for the rows accepted from a sorted list: the first of each Position whose
// criteria hold. Rows of the Position accepted last are not evaluated; that starts at 0.
template <class Row, class Check, class Accept>
void SelectRows(const std::vector<Row>& rows, Check& check, Accept&& accept) {
    std::int32_t last = 0;
    for (const Row& row : rows) {
        if (row.Position == last || !CriteriaHold(row, check))
            continue;
        last = row.Position;
        accept(row);
    }
}

// ---- Building -----------------------------------------------------------------------------

// Loads the list while it is empty, sorts it again and selects from it.
template <class Row, class Load, class Check, class Accept>
void SelectFromList(std::vector<Row>& rows, Load& load, Check& check, Accept&& accept) {
    if (rows.empty())
        load(rows);
    SortRuleRows(rows);
    SelectRows(rows, check, std::forward<Accept>(accept));
}

struct CodeTexts {
    QString Code;    // the Values of Positions 1 to 24, each followed by a blank
    QString Comment; // their Comments, each followed by ";\n"
};

// Loads the rows while the list is empty, sorts them and selects; every accepted row is appended
// to the adopted codes, also those outside the printed Positions. An error leaves with nothing
// returned and the adopted codes of the rows accepted before it kept.
template <class Row, class Load, class Check, class Adopted>
CodeTexts BuildOrderingCode(std::vector<Row>& rows, Load&& load, Check&& check,
                            std::vector<Adopted>& adopted) {
    std::array<OrderingCodeSlot, SlotCount> parts;
    std::size_t used = 0;
    SelectFromList(rows, load, check, [&](const Row& row) {
        if (row.Position >= 1 && row.Position <= LastCodePosition)
            parts[used++] = {row.Value, row.Position, row.Comment};
        Adopted record;
        record.Position = row.Position;
        record.Value = row.Value;
        adopted.push_back(std::move(record));
    });
    CodeTexts texts;
    for (std::size_t i = 0; i < used; ++i) {
        texts.Code += parts[i].Value + QLatin1Char(' ');
        texts.Comment += parts[i].Comment + QStringLiteral(";\n");
    }
    return texts;
}

// The same selection over template rows; each accepted text of Positions 1 to 49 goes through
// the kind's placeholders and ends in " \n".
template <class Row, class Load, class Check, class Replace>
QString BuildSpecDescription(std::vector<Row>& rows, Load&& load, Check&& check,
                             Replace&& replace) {
    std::array<SpecTextSlot, SlotCount> parts;
    std::size_t used = 0;
    SelectFromList(rows, load, check, [&](const Row& row) {
        if (row.Position >= 1 && row.Position <= LastTextPosition)
            parts[used++] = {replace(TemplateText(row)), row.Position};
    });
    QString description;
    for (std::size_t i = 0; i < used; ++i)
        description += parts[i].Text + QStringLiteral(" \n");
    return description;
}

// The marker's first occurrence replaced; the part after it kept up to 255 characters.
QString ReplaceFirst(const QString& text, const QString& marker, const QString& replacement);

// ---- Criterion pieces ---------------------------------------------------------------------

// The empty name and "Приоритет" always hold.
bool IsAlwaysHolding(const QString& name);

// An option criterion names a Position of the kind's own adopted codes after "Опция ".
bool IsOptionName(const QString& name);
// The Position after "Опция "; raises platform::EConvertError when it is not a whole number.
std::int32_t OptionPosition(const QString& name);
// Whether the adopted codes hold the named Position with this value.
template <class Adopted>
bool OptionHolds(const QString& name, const QString& value, const std::vector<Adopted>& adopted) {
    const std::int32_t position = OptionPosition(name);
    return std::any_of(adopted.begin(), adopted.end(), [&](const Adopted& a) {
        return a.Position == position && a.Value == value;
    });
}

enum class CompareOp { None, Less, Greater, NotEqual, Equal, LessEqual, GreaterEqual };
// How a kind spells "not equal": "!=" (temperature, pressure, flow) or "!" alone (seal, level).
enum class NotEqualSpelling { BangEquals, Bang };

// Reads the operator from the first two characters of the value and cuts it off, keeping up to
// 255 characters after it. A lone "<" is the operator with nothing to convert.
CompareOp CutOperator(QString& value, NotEqualSpelling spelling = NotEqualSpelling::BangEquals);
bool Compare(double field, CompareOp op, double number);

// How a numeric name takes a value without an operator.
enum class BareNumber {
    Refused,         // never holds, nothing converted
    EqualsField,     // a whole number equal to the field
    EqualsWholePart, // a whole number equal to the field cut toward zero
};

// A numeric criterion whose number is read as a whole number: operator, number, test against
// the field; or the bare-number rule. Raises platform::EConvertError for a bad number.
bool WholeNumberCriterionHolds(double field, QString value, BareNumber bare,
                               NotEqualSpelling spelling = NotEqualSpelling::BangEquals);

// What a kind does with a criterion value that does not convert.
enum class ConversionPolicy {
    Report, // "Ошибка преобразования данных…" shown, the criterion fails (sensor, transducer)
    FailSilently, // the criterion fails (flow meter)
    Raise,        // the error leaves the build (thermowell, pressure, seal, level, flow transducer)
};

void ReportConversionError();

// Runs one criterion evaluation under the kind's policy.
template <class Evaluate> bool UnderPolicy(ConversionPolicy policy, Evaluate&& evaluate) {
    try {
        return evaluate();
    } catch (const platform::EConvertError&) {
        if (policy == ConversionPolicy::Raise)
            throw;
        if (policy == ConversionPolicy::Report)
            ReportConversionError();
        return false;
    }
}

} // namespace composition

using TemperatureAdoptedCodes = composition::AdoptedCodeRecord<catalogue::TemperatureKind>;
using AdoptedCodes = composition::AdoptedCodeRecord<catalogue::PressureKind>;
using PermeatorAdoptedCodes = composition::AdoptedCodeRecord<catalogue::PermeatorKind>;
using LevelAdoptedCodes = composition::AdoptedCodeRecord<catalogue::LevelKind>;
using FlowAdoptedCodes = composition::AdoptedCodeRecord<catalogue::FlowKind>;
