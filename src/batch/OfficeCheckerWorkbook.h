#pragma once

#include "batch/CheckerWorkbook.h"

#include <map>
#include <memory>

namespace office {
class Workbook;
}

namespace batch {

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

} // namespace batch
