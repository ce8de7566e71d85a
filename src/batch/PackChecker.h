#pragma once

#include "batch/CheckerWorkbook.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace batch {
struct SheetRules;
}

// The workbook checker: walks the data rows of the source-data workbook's sheets, logs every
// fault per sheet and marks each faulty cell (red, bold, the message as comment) while it
// unmarks each cell that passes a rule. It changes no value, saves nothing and closes nothing;
// the caller keeps or drops the marks afterwards.
//
// One checker serves one check run. ErrorCount and Logs only grow: a second Check adds to the
// first one's lines. Errors of the workbook (a missing worksheet) leave Check as they are
// raised; the lines logged until then stay in Logs.
class CPackChecker {
public:
    // The workbook must outlive the checker, which neither owns nor closes it.
    explicit CPackChecker(batch::CheckerWorkbook& workbook);
    CPackChecker(const CPackChecker&) = delete;
    CPackChecker& operator=(const CPackChecker&) = delete;

    // Mode 1 temperature, 2 pressure, 3 level, 4 flow, 5 all four in this order; any other
    // mode checks nothing. Copies Logs into logs whatever the mode; true when nothing was
    // ever logged by this checker.
    bool Check(std::array<QString, 4>& logs, int mode);
    // Rows 6, 7, … of worksheet sheet up to the first whose column 2 is empty, each through
    // that sheet's row check; a sheet number other than 1-4 walks the rows and checks nothing.
    void CheckSheet(int sheet);

    // Adds "Страница: <title>; Запись: <row>; Поле: <field> (<column>). Ошибка: <message>"
    // to log, after a "\n" when log is not empty, and counts it.
    void LogError(QString& log, const QString& title, int row, const QString& field, int column,
                  int message);
    // Red, bold, then the comment replaced by message number message.
    void MarkCell(batch::CheckerWorksheet& cells, int row, int column, int message);
    // Black, not bold, no comment.
    void UnmarkCell(batch::CheckerWorksheet& cells, int row, int column);

    // The whole text is a decimal whole number (optional sign, digits only, 32-bit) within
    // [min; max]. Anything else, the empty text included, is false.
    static bool IsIntInRange(const QString& text, int min, int max);
    // The text converts with StrToFloat (the run's decimal separator) and its value, cut
    // toward zero to a whole number, lies within [min; max]: -101,9 passes [-101.3; 0].
    static bool IsFloatInRange(const QString& text, float min, float max);

    // The row checks of the four sheets on the current Worksheet.
    void CheckTemperatureRow(int row);
    void CheckPressureRow(int row);
    void CheckLevelRow(int row);
    void CheckFlowRow(int row);

    int ErrorCount = 0;
    // 0 temperature, 1 pressure, 2 level, 3 flow; lines joined by "\n".
    std::array<QString, 4> Logs;
    batch::CheckerWorkbook& Workbook;
    // The sheet under check (its cells are reached through it); null before the first sheet.
    batch::CheckerWorksheet* Worksheet = nullptr;
    // Numbered 0 to 17, as the rules pass them.
    const std::array<QString, 18> Messages;

private:
    void CheckRow(const batch::SheetRules& rules, int row);
    void Fail(const batch::SheetRules& rules, int row, int column, int message);
    void ApplyValueRules(const batch::SheetRules& rules, int row);
    void ApplySharedRules(const batch::SheetRules& rules, int row);
    void ApplyOwnRules(const batch::SheetRules& rules, int row);

    // The texts of the row under check as judged, column 1 at index 1; kept to reuse its storage.
    std::vector<QString> cells_;
    // The numbers of the row's cells that passed their column's number test; none elsewhere.
    std::vector<std::optional<double>> numbers_;
};
