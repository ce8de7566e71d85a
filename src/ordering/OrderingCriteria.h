#pragma once

#include "composition/CodeComposition.h"
#include "composition/FormattedSpecRecord.h"

#include <QString>
#include <algorithm>
#include <vector>

// Criterion helpers of the pressure, seal and level kinds on top of the shared composition: a
// numeric name table evaluated as data, the error that names the criterion, and the texts the
// kinds write into descriptions and designations.

namespace ordering {

// How the number after the operator is read and compared with its field.
enum class NumberKind {
    Whole,       // a whole number, compared exactly
    Decimal,     // a decimal number, compared at the field's single precision
    Thousandths, // a decimal number, both sides' shortest decimals cut to whole thousandths
};

// Tolerances of one name per operator; 0 means exact.
struct Tolerances {
    float Equal = 0;
    float LessEqual = 0;
    float GreaterEqual = 0;
};

// One row of a kind's numeric name table: the name, the compared quantity and how to compare.
template <class Object> struct NumericName {
    QString Name;
    double (*Field)(const Object&);
    NumberKind Kind = NumberKind::Decimal;
    Tolerances Tolerance{};
};

// One row of a kind's text name table: the name and the test of the value.
template <class Object> struct TextName {
    QString Name;
    bool (*Holds)(const Object&, const QString& value);
};

template <class Row> const Row* FindName(const std::vector<Row>& table, const QString& name) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Row& row) { return row.Name == name; });
    return found == table.end() ? nullptr : &*found;
}

// Operator, number, test against the field. A value without an operator never holds; a number
// that does not convert raises platform::EConvertError.
bool NumericCriterionHolds(double field, QString value, NumberKind kind, const Tolerances& tolerance,
                           composition::NotEqualSpelling spelling);

[[noreturn]] void RaiseNamingCriterion(const QString& name, const QString& value,
                                       const platform::EConvertError& error);

// Evaluates one criterion of a raising kind: the empty name and "Приоритет" hold, "Опция N" looks
// at the adopted codes, then the numeric table and the text table. A conversion error leaves
// as platform::EConvertError naming the criterion and its value.
template <class Object, class Adopted>
bool CheckCriterion(const Object& object, const std::vector<NumericName<Object>>& numeric,
                    const std::vector<TextName<Object>>& texts,
                    const std::vector<Adopted>& adopted, composition::NotEqualSpelling spelling,
                    const QString& name, const QString& value) {
    if (composition::IsAlwaysHolding(name))
        return true;
    try {
        if (composition::IsOptionName(name))
            return composition::OptionHolds(name, value, adopted);
        if (const auto* row = FindName(numeric, name))
            return NumericCriterionHolds(row->Field(object), value, row->Kind, row->Tolerance,
                                         spelling);
        if (const auto* row = FindName(texts, name))
            return row->Holds(object, value);
    } catch (const platform::EConvertError& error) {
        RaiseNamingCriterion(name, value, error);
    }
    return false;
}

// The number in the general format with at most five significant digits and the run's
// separator: 250, 0,25, 1e+06.
QString FiveDigitText(double value);
// The number with exactly two decimals and the run's separator: 12,50, 100,00.
QString TwoDecimalText(double value);

// The functional designation of a position: the tag's first letter, the kind's letters by
// signal kind and local indication, then the tag from its first digit. keepDifferential keeps a
// second "D" (PD12 gives PDT12). An empty tag gives an empty designation.
QString PositionDesignation(const QString& tag, const QString& signalKind,
                            const QString& localIndication, bool keepDifferential);

// The row of an accessory (a seal) to the instrument's position.
FormattedSpecRecord SealSpecRow(const QString& designation, const QString& sealDescription,
                                const QString& sealCode, const QString& producerName,
                                const QString& quantity);

} // namespace ordering
