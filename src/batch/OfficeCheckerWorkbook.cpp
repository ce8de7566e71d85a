#include "batch/OfficeCheckerWorkbook.h"

#include "batch/CheckerRules.h"
#include "batch/PackChecker.h"

#include "platform/office/Workbook.h"

#include <optional>

namespace batch {
namespace {

// The checker sets a cell's colour and then its bold. The two reach the layer as one edit, so
// that re-marking a cell adds no font of the state between them (black bold, red regular) to the
// styles part: checking a workbook again adds no styles.
class OfficeCheckerWorksheet : public CheckerWorksheet {
public:
    explicit OfficeCheckerWorksheet(office::Worksheet& sheet) : sheet_(sheet) {}
    ~OfficeCheckerWorksheet() override { Flush(); }

    QString CellText(int row, int column) override {
        Flush();
        return sheet_.CellText(row, column);
    }
    QString CellTextWithSeparator(int row, int column, QChar decimalSeparator) override {
        Flush();
        return sheet_.CellText(row, column, decimalSeparator);
    }
    void SetFontColor(int row, int column, int color) override {
        Flush();
        pending_ = Pending{row, column, static_cast<unsigned>(color)};
    }
    void SetFontBold(int row, int column, bool bold) override {
        if (pending_ && pending_->row == row && pending_->column == column) {
            sheet_.SetFont(row, column, pending_->color, bold);
            pending_.reset();
            return;
        }
        Flush();
        sheet_.SetFontBold(row, column, bold);
    }
    void ClearComments(int row, int column) override {
        Flush();
        sheet_.ClearComments(row, column);
    }
    void AddComment(int row, int column, const QString& text) override {
        Flush();
        sheet_.AddComment(row, column, text);
    }

private:
    // A colour not followed by the same cell's bold goes alone, before the next call.
    void Flush() {
        if (pending_) {
            const Pending p = *pending_;
            pending_.reset();
            sheet_.SetFontColor(p.row, p.column, p.color);
        }
    }

    struct Pending {
        int row, column;
        unsigned color;
    };
    office::Worksheet& sheet_;
    std::optional<Pending> pending_;
};

} // namespace

OfficeCheckerWorkbook::OfficeCheckerWorkbook(office::Workbook& workbook) : workbook_(workbook) {}

OfficeCheckerWorkbook::~OfficeCheckerWorkbook() = default;

CheckerWorksheet& OfficeCheckerWorkbook::Worksheet(int sheet) {
    auto found = sheets_.find(sheet);
    if (found == sheets_.end())
        found = sheets_
                    .emplace(sheet, std::make_unique<OfficeCheckerWorksheet>(workbook_.Sheet(sheet)))
                    .first;
    return *found->second;
}

void ReadJudgedRow(office::Worksheet& sheet, const SheetRules& rules, int row,
                   std::span<QString> texts) {
    OfficeCheckerWorksheet cells(sheet);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int column = int(i) + 1;
        texts[i] = JudgedCellText(cells, rules.Column(column), row, column);
    }
}

bool CheckOpenWorkbook(office::Workbook& workbook, int mode, std::array<QString, 4>& logs) {
    OfficeCheckerWorkbook cells(workbook);
    CPackChecker checker(cells);
    return checker.Check(logs, mode);
}

} // namespace batch
