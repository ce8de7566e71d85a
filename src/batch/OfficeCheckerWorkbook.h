#pragma once

#include "batch/CheckerWorkbook.h"
#include "platform/Workbook.h"

#include <map>
#include <memory>

namespace batch {

// The checker's workbook interface over an open workbook of the workbook layer.
class OfficeCheckerWorkbook : public CheckerWorkbook {
public:
    explicit OfficeCheckerWorkbook(office::Workbook& workbook) : workbook_(workbook) {}
    CheckerWorksheet& Worksheet(int sheet) override {
        auto& adapter = sheets_[sheet];
        if (!adapter)
            adapter = std::make_unique<Sheet>(workbook_.Sheet(sheet));
        return *adapter;
    }

private:
    struct Sheet : CheckerWorksheet {
        explicit Sheet(office::Worksheet& cells) : cells(cells) {}
        QString CellText(int row, int column) override { return cells.CellText(row, column); }
        void SetFontColor(int row, int column, int color) override {
            cells.SetFontColor(row, column, unsigned(color));
        }
        void SetFontBold(int row, int column, bool bold) override {
            cells.SetFontBold(row, column, bold);
        }
        void ClearComments(int row, int column) override { cells.ClearComments(row, column); }
        void AddComment(int row, int column, const QString& text) override {
            cells.AddComment(row, column, text);
        }
        office::Worksheet& cells;
    };

    office::Workbook& workbook_;
    std::map<int, std::unique_ptr<Sheet>> sheets_;
};

} // namespace batch
