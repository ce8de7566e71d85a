#pragma once

#include "batch/CheckerWorkbook.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The rules of the four sheets of the source-data workbook, as data: the workbook checker runs
// every sheet through one engine driven by these tables.
namespace batch {

// The test a column's text must pass once its condition holds.
enum class CellTest {
    None,        // the column is never checked (position tag, loop name)
    TextSet,     // one of Texts exactly, case and blanks included
    WholeRange,  // CPackChecker::IsIntInRange with Min, Max
    NumberRange, // CPackChecker::IsFloatInRange with Min, Max
};

// What an empty cell gets from its value rule.
inline constexpr int EmptyAccepted = -1;

struct ColumnRule {
    QString Field; // the name logged for the column
    CellTest Test = CellTest::None;
    QStringList Texts{};     // TextSet
    double Min = 0, Max = 0; // WholeRange and NumberRange, both bounds included
    int EmptyMessage = 15;   // message number, or EmptyAccepted
    int WhenColumn = 0;      // 0: always; else the column that must hold one of WhenTexts
    QStringList WhenTexts{};
    bool ListsFractions = false; // TextSet: some of Texts are numbers with a fraction
};

// The columns of the roles that the contact and explosion-protection rules share.
struct SharedRoles {
    int ControlType;
    int Contact1;
    int Contact2;
    int ExplosionProtection;
    int MixtureCategory;
    int TemperatureClass;
};

// Pressure sheet: when the unit column holds one of the units, the columns get a second number
// test with that unit's bounds. Failing cells are marked; passing cells keep their mark.
struct UnitBounds {
    QString Unit;
    double Min, Max;
};
struct UnitRangeRule {
    int UnitColumn = 0; // 0: the sheet has no such rule
    std::vector<int> Columns;
    std::vector<UnitBounds> Bounds;
};

// Flow sheet: when every (column, text) of When holds, Column must hold Required, or it fails
// with Message; otherwise it passes.
struct RequiredTextRule {
    std::vector<std::pair<int, QString>> When;
    int Column;
    QString Required;
    int Message;
};

// A minimum and a maximum column: when both hold numbers that pass their own tests, a maximum
// below the minimum fails on the maximum's cell with OrderMessage.
struct OrderedPair {
    int MinColumn;
    int MaxColumn;
};
inline constexpr int OrderMessage = 17;

struct SheetRules {
    int Sheet;                       // worksheet number
    QString Title;                   // page title of its log lines
    int LogIndex;                    // entry of CPackChecker::Logs
    std::vector<ColumnRule> Columns; // column 1 first; the row is read up to the last
    SharedRoles Roles;
    UnitRangeRule UnitRanges{};
    std::vector<RequiredTextRule> OwnRules{};
    std::vector<OrderedPair> OrderedPairs{};

    int LastColumn() const { return static_cast<int>(Columns.size()); }
    const ColumnRule& Column(int column) const { return Columns[column - 1]; }
    ColumnRule& Column(int column) { return Columns[column - 1]; }
};

// JudgedCellText for a set that lists fractions, given the cell's text.
QString ListedNumberText(CheckerWorksheet& cells, const ColumnRule& rule, int row, int column,
                         QString text);

// The text of a cell as its column's rule judges it, and so as the batch reads it. The sets write
// their numbers with the comma, as the workbook's template shows them, while a number cell's text
// follows the run's separator: a number cell that a set lists only with the comma gives that text.
// Any other cell gives its own text; a text cell is judged as typed, whatever the separator.
// Inline, as the check reads every cell through it and few sets list fractions.
inline QString JudgedCellText(CheckerWorksheet& cells, const ColumnRule& rule, int row,
                              int column) {
    QString text = cells.CellText(row, column);
    if (rule.ListsFractions)
        text = ListedNumberText(cells, rule, row, column, std::move(text));
    return text;
}

// The rules of worksheet sheet (1-4), or nullptr for any other number.
const SheetRules* RulesOfSheet(int sheet);

// The property texts: "О" and the combinations of Т, Н, К, В (16), and those of Т, Н, К, С,
// В, А that the flow sheet accepts (60).
const QStringList& PropertyTexts16();
const QStringList& PropertyTexts60();

} // namespace batch
