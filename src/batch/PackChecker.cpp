/*
 * Checks the data rows of the source-data sheets against per-sheet rule tables and marks each cell
 * that fails. Check picks the sheets, and CheckSheet walks each sheet's rows on the shared
 * Worksheet. CheckRow first reads the row's judged texts into cells_ and clears numbers_, then
 * runs three passes in a fixed order: column value tests, the rules shared by all sheets, and the
 * sheet's own rules. Every failure goes through Fail or LogError, which adds a line to
 * Logs[rules.LogIndex], raises ErrorCount and marks the cell. When columns overlap, a later pass
 * can unmark a cell that an earlier pass marked, but the logged line and the count stay.
 */
#include "batch/PackChecker.h"

#include "batch/CheckerRules.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"
#include "platform/office/Workbook.h"

#include <cmath>
#include <limits>
#include <optional>

using batch::CellTest;
using batch::CheckerWorksheet;
using batch::SheetRules;

namespace {

// CheckSheet starts reading each sheet at this row.
constexpr int FirstDataRow = 6;
// Index of the out-of-range text in CheckMessages. Value tests and unit ranges use it for every
// kind of failing test, including a text that is not in its set.
constexpr int OutOfRange = 14;

// A message's position in this list is its number, as the rules pass it. ApplySharedRules uses
// numbers 0 to 6 directly, so reordering the list changes what those cells report. Its size must
// match the Messages field.
std::array<QString, 18> CheckMessages() {
    return {
        QStringLiteral("Для дискретного типа контроля не указано ни одной уставки"),
        QStringLiteral("Для аналогового типа контроля указана дискретная уставка"),
        QStringLiteral("Для местного типа контроля указана дискретная уставка"),
        QStringLiteral("Для вызрывозащищенного исполнения не указана категория смеси"),
        QStringLiteral("Для взрывозащищенного исполнения не указан температурный класс"),
        QStringLiteral("Для невзрывозащищенного исполнения указана категория смеси"),
        QStringLiteral("Для невзрывозащищенного исполнения указан температурный класс"),
        QStringLiteral("Для уровня раздела фаз не указана плотность нижней среды"),
        QStringLiteral(
            "Для уровня раздела фаз не указана диэлектрическая проницаемость нижней среды"),
        QStringLiteral("Единицы измерения не соответствуют типу измеряемой среды"),
        QStringLiteral("Единицы измерения не соответствуют типу расхода"),
        QStringLiteral("Для газа не указан Z-фактор"),
        QStringLiteral("Для газа не указан показатель адиабаты"),
        QStringLiteral("Для газа не указана влажность"),
        QStringLiteral("Указанное значение не принадлежит допустимому диапазону"),
        QStringLiteral("Не указано значение параметра"),
        QStringLiteral("Для разности давлений не указаны пределы рабочего давления"),
        QStringLiteral(
            "Максимальное значение параметра не может быть меньше минимального значения!"),
    };
}

// True only for the two discrete contact texts; any other text, including an empty one, is not a
// discrete contact.
bool IsDiscreteContact(const QString& text) {
    return text == u"НР" || text == u"НЗ";
}

// The whole number of a text that IsIntInRange accepts; none for any other text.
std::optional<int> WholeInRange(const QString& text, int min, int max) {
    // Decimal only: no blanks, no hexadecimal or exponent forms.
    qsizetype i = 0;
    // An empty text or a bare sign fails the check just below.
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Allowing max+1 lets "-2147483648" reach INT_MIN. It also stops a long run of digits
        // before the long long can overflow.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // A positive max+1 is rejected here: "2147483648" gives none, while "-2147483648" passes when
    // min allows it.
    if (value > std::numeric_limits<int>::max() || value < min || value > max)
        return std::nullopt;
    return static_cast<int>(value);
}

// The number of a text that IsFloatInRange accepts, uncut; none for any other text.
std::optional<double> NumberInRange(const QString& text, float min, float max) {
    double value = 0;
    try {
        // Any text that StrToFloat cannot convert, whatever its form, gives none.
        value = StrToFloat(text);
    } catch (const platform::EConvertError&) {
        return std::nullopt;
    }
    // Only the value cut toward zero is range-tested, but the full value is returned. For example,
    // 5.7 against [0; 5] cuts to 5, passes and gives 5.7.
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(min) || whole > static_cast<double>(max))
        return std::nullopt;
    return value;
}

// A column's test on a text: whether it passes, and the number it holds when the test reads one.
struct Judgement {
    bool passed = false;
    // Set only when a WholeRange or NumberRange test passes; a TextSet pass leaves it empty.
    std::optional<double> number;
};

// TextSet needs an exact match in rule.Texts. WholeRange casts the bounds to int, so a bound of
// 2.9 becomes 2. NumberRange casts the bounds to float.
Judgement Judge(const batch::ColumnRule& rule, const QString& text) {
    switch (rule.Test) {
    case CellTest::TextSet:
        return {rule.Texts.contains(text), std::nullopt};
    case CellTest::WholeRange: {
        const auto whole =
            WholeInRange(text, static_cast<int>(rule.Min), static_cast<int>(rule.Max));
        return {whole.has_value(), whole ? std::optional<double>(*whole) : std::nullopt};
    }
    case CellTest::NumberRange: {
        const auto number =
            NumberInRange(text, static_cast<float>(rule.Min), static_cast<float>(rule.Max));
        return {number.has_value(), number};
    }
    case CellTest::None:
        break;
    }
    // A column whose Test is None, or any other test value, passes without a number.
    return {true, std::nullopt};
}

} // namespace

CPackChecker::CPackChecker(batch::CheckerWorkbook& workbook)
    : Workbook(workbook), Messages(CheckMessages()) {}

bool CPackChecker::Check(std::array<QString, 4>& logs, int mode) {
    if (mode >= 1 && mode <= 4) {
        CheckSheet(mode);
    } else if (mode == 5) {
        for (int sheet = 1; sheet <= 4; ++sheet)
            CheckSheet(sheet);
    }
    // Logs holds the lines of every earlier Check on this checker as well, since nothing clears
    // it.
    logs = Logs;
    return ErrorCount <= 0;
}

void CPackChecker::CheckSheet(int sheet) {
    Worksheet = &Workbook.Worksheet(sheet);
    const SheetRules* rules = batch::RulesOfSheet(sheet);
    // The row bound is tested first, so CellText is never read past kRowCount. The walk stops at
    // the first row whose column 2 is empty, even if rows below it hold data.
    for (int row = FirstDataRow;
         row <= office::Worksheet::kRowCount && !Worksheet->CellText(row, 2).isEmpty(); ++row) {
        if (rules)
            CheckRow(*rules, row);
    }
}

void CPackChecker::LogError(QString& log, const QString& title, int row, const QString& field,
                            int column, int message) {
    // The count rises for every line, including each of the two contact lines that
    // ApplySharedRules writes together. The message must be 0 to 17, because std::array indexing
    // is not checked.
    ++ErrorCount;
    const QString line = QStringLiteral("Страница: ") + title + QStringLiteral("; Запись: ") +
                         QString::number(row) + QStringLiteral("; Поле: ") + field +
                         QStringLiteral(" (") + QString::number(column) + QStringLiteral(")") +
                         QStringLiteral(". Ошибка: ") + Messages[message];
    if (log.isEmpty())
        log = line;
    else
        log += QLatin1Char('\n') + line;
}

void CPackChecker::MarkCell(CheckerWorksheet& cells, int row, int column, int message) {
    cells.SetFontColor(row, column, 255);
    cells.SetFontBold(row, column, true);
    // Clearing first keeps a single comment per cell, so a cell that fails several rules shows
    // only the last message.
    cells.ClearComments(row, column);
    cells.AddComment(row, column, Messages[message]);
}

// This also removes a mark and comment left from an earlier failure in the same run, so rule order
// decides what the cell finally shows.
void CPackChecker::UnmarkCell(CheckerWorksheet& cells, int row, int column) {
    cells.SetFontColor(row, column, 0);
    cells.SetFontBold(row, column, false);
    cells.ClearComments(row, column);
}

bool CPackChecker::IsIntInRange(const QString& text, int min, int max) {
    return WholeInRange(text, min, max).has_value();
}

bool CPackChecker::IsFloatInRange(const QString& text, float min, float max) {
    return NumberInRange(text, min, max).has_value();
}

// These four work on whatever Worksheet is current, so a sheet must have been set by CheckSheet
// beforehand; Worksheet is null until then.
void CPackChecker::CheckTemperatureRow(int row) {
    CheckRow(*batch::RulesOfSheet(1), row);
}
void CPackChecker::CheckPressureRow(int row) {
    CheckRow(*batch::RulesOfSheet(2), row);
}
void CPackChecker::CheckLevelRow(int row) {
    CheckRow(*batch::RulesOfSheet(3), row);
}
void CPackChecker::CheckFlowRow(int row) {
    CheckRow(*batch::RulesOfSheet(4), row);
}

void CPackChecker::CheckRow(const SheetRules& rules, int row) {
    const int last = rules.LastColumn();
    // Index 0 is unused. Every column from 1 to last is overwritten for each row, so no text
    // carries over from the row before.
    cells_.resize(static_cast<size_t>(last) + 1);
    for (int column = 1; column <= last; ++column)
        cells_[column] = batch::JudgedCellText(*Worksheet, rules.Column(column), row, column);
    // Reset for every row, so ordered pairs compare only numbers from this row.
    numbers_.assign(static_cast<size_t>(last) + 1, std::nullopt);
    // The order matters: ApplyOwnRules reads the numbers that ApplyValueRules stores.
    ApplyValueRules(rules, row);
    ApplySharedRules(rules, row);
    ApplyOwnRules(rules, row);
}

void CPackChecker::Fail(const SheetRules& rules, int row, int column, int message) {
    // The line goes to this sheet's log, with the field name taken from the column's rule.
    LogError(Logs[rules.LogIndex], rules.Title, row, rules.Column(column).Field, column, message);
    MarkCell(*Worksheet, row, column, message);
}

void CPackChecker::ApplyValueRules(const SheetRules& rules, int row) {
    for (int column = 1; column <= rules.LastColumn(); ++column) {
        const batch::ColumnRule& rule = rules.Column(column);
        if (rule.Test == CellTest::None)
            continue;
        // A conditional column is skipped when the text in its WhenColumn is not one of WhenTexts.
        // Its marks are then left untouched. All texts were read beforehand, so column order makes
        // no difference here.
        if (rule.WhenColumn != 0 && !rule.WhenTexts.contains(cells_[rule.WhenColumn]))
            continue;
        const QString& text = cells_[column];
        // An empty cell is either accepted and unmarked or fails with the rule's own EmptyMessage;
        // Judge is never called for it.
        if (text.isEmpty()) {
            if (rule.EmptyMessage == batch::EmptyAccepted)
                UnmarkCell(*Worksheet, row, column);
            else
                Fail(rules, row, column, rule.EmptyMessage);
            continue;
        }
        const Judgement judged = Judge(rule, text);
        if (judged.passed) {
            // For a TextSet pass, numbers_ stays empty.
            numbers_[column] = judged.number;
            UnmarkCell(*Worksheet, row, column);
        } else {
            Fail(rules, row, column, OutOfRange);
        }
    }
}

void CPackChecker::ApplySharedRules(const SheetRules& rules, int row) {
    const batch::SharedRoles& r = rules.Roles;
    const QString& control = cells_[r.ControlType];
    const int contacts[] = {r.Contact1, r.Contact2};
    // With discrete control, at least one contact must be given. If either one is present, both
    // contacts are unmarked, which also clears any mark ApplyValueRules put on them.
    if (control == u"Д") {
        if (cells_[r.Contact1].isEmpty() && cells_[r.Contact2].isEmpty()) {
            // Both lines are logged before either cell is marked.
            for (int column : contacts)
                LogError(Logs[rules.LogIndex], rules.Title, row, rules.Column(column).Field, column,
                         0);
            for (int column : contacts)
                MarkCell(*Worksheet, row, column, 0);
        } else {
            for (int column : contacts)
                UnmarkCell(*Worksheet, row, column);
        }
    } else if (control == u"А" || control == u"М") {
        // With analog or local control, any contact holding a discrete contact text fails with
        // message 1 or 2. Other control texts leave the contact cells as they are.
        const int message = control == u"А" ? 1 : 2;
        for (int column : contacts) {
            if (IsDiscreteContact(cells_[column]))
                Fail(rules, row, column, message);
            else
                UnmarkCell(*Worksheet, row, column);
        }
    }

    const QString& protection = cells_[r.ExplosionProtection];
    const bool isProtected = protection == u"EXI" || protection == u"EXD";
    // Protection texts other than these three leave the category and class cells untouched.
    if (isProtected || protection == u"Б/В") {
        // Protected designs need both texts; others must have neither.
        const std::pair<int, int> checks[] = {{r.MixtureCategory, isProtected ? 3 : 5},
                                              {r.TemperatureClass, isProtected ? 4 : 6}};
        for (const auto& [column, message] : checks) {
            // A cell fails when its emptiness equals isProtected. An empty category under EXI
            // fails with message 3, and a filled one under Б/В fails with message 5.
            if (cells_[column].isEmpty() == isProtected)
                Fail(rules, row, column, message);
            else
                UnmarkCell(*Worksheet, row, column);
        }
    }
}

void CPackChecker::ApplyOwnRules(const SheetRules& rules, int row) {
    const batch::UnitRangeRule& units = rules.UnitRanges;
    if (units.UnitColumn != 0) {
        // Every Bounds entry whose Unit equals the unit cell's text applies, so two entries for
        // the same unit both test the listed columns.
        for (const batch::UnitBounds& bounds : units.Bounds) {
            if (cells_[units.UnitColumn] != bounds.Unit)
                continue;
            // A second test on top of the column's own: a pass leaves the earlier mark.
            for (int column : units.Columns) {
                if (!IsFloatInRange(cells_[column], static_cast<float>(bounds.Min),
                                    static_cast<float>(bounds.Max)))
                    Fail(rules, row, column, OutOfRange);
            }
        }
    }
    for (const batch::RequiredTextRule& rule : rules.OwnRules) {
        bool applies = true;
        // A rule with an empty When list always applies.
        for (const auto& [column, text] : rule.When)
            applies = applies && cells_[column] == text;
        if (!applies)
            continue;
        // The cell must equal Required exactly, with no trimming and the same case.
        if (cells_[rule.Column] == rule.Required)
            UnmarkCell(*Worksheet, row, rule.Column);
        else
            Fail(rules, row, rule.Column, rule.Message);
    }
    for (const batch::OrderedPair& pair : rules.OrderedPairs) {
        // Only numbers that passed their own tests are ordered: a value that failed has its
        // message already.
        const std::optional<double>& min = numbers_[pair.MinColumn];
        const std::optional<double>& max = numbers_[pair.MaxColumn];
        // If min is 10 and max is 5, the max column fails with OrderMessage; equal values pass.
        if (min && max && *max < *min)
            Fail(rules, row, pair.MaxColumn, batch::OrderMessage);
    }
}
