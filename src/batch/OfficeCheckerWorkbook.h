#pragma once

#include "batch/CheckerWorkbook.h"

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <span>

namespace office {
class Workbook;
class Worksheet;
} // namespace office

namespace batch {

struct SheetRules;

// The workbook checker's view of a workbook of the office layer. It reads and marks cells only:
// saving or dropping the marks, and closing, stay with whoever opened the workbook.
class OfficeCheckerWorkbook : public CheckerWorkbook {
public:
    // The workbook must outlive this object.
    explicit OfficeCheckerWorkbook(office::Workbook& workbook);
    ~OfficeCheckerWorkbook() override;
    OfficeCheckerWorkbook(const OfficeCheckerWorkbook&) = delete;
    OfficeCheckerWorkbook& operator=(const OfficeCheckerWorkbook&) = delete;

    // Raises the layer's EOfficeError beyond the workbook's sheet count.
    CheckerWorksheet& Worksheet(int sheet) override;

private:
    office::Workbook& workbook_;
    std::map<int, std::unique_ptr<CheckerWorksheet>> sheets_;
};

// Columns 1 to texts.size() of the row into texts, each as the check judges it (JudgedCellText
// with the sheet's rules): the batch reads a row as the check read it.
void ReadJudgedRow(office::Worksheet& sheet, const SheetRules& rules, int row,
                   std::span<QString> texts);

// Checks the sheets of the mode (the checker's modes) in the open workbook: true without faults.
// The marks stay unsaved in the workbook; `logs` receives the checker's per-sheet logs.
bool CheckOpenWorkbook(office::Workbook& workbook, int mode, std::array<QString, 4>& logs);

} // namespace batch
