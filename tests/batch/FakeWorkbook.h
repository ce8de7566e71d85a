#pragma once

#include "batch/CheckerWorkbook.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

// What a cell's marks are after the calls made on it; a cell never touched has none.
struct CellMarks {
    int Color = -1;
    int Bold = -1;
    std::optional<QString> Comment;
};

// An in-memory worksheet: texts by (row, column), the marks set on each cell, and every call
// in the order made ("read 6 2", "color 6 3 255", "bold 6 3 1", "clear 6 3", "comment 6 3").
class FakeWorksheet : public batch::CheckerWorksheet {
public:
    void SetRow(int row, const QStringList& texts);
    void SetText(int row, int column, const QString& text) { texts_[{row, column}] = text; }
    // Marks as a user might have left them, without recording a call.
    void PresetMarks(int row, int column, CellMarks marks) { marks_[{row, column}] = marks; }
    const CellMarks* Marks(int row, int column) const;

    QString CellText(int row, int column) override;
    // The cells hold texts only, which no separator changes; not recorded as a call.
    QString CellTextWithSeparator(int row, int column, QChar decimalSeparator) override;
    void SetFontColor(int row, int column, int color) override;
    void SetFontBold(int row, int column, bool bold) override;
    void ClearComments(int row, int column) override;
    void AddComment(int row, int column, const QString& text) override;

    QStringList Calls;
    // Called after each call is recorded, with its record.
    std::function<void(const QString&)> OnCall;

private:
    void Record(const QString& call);

    std::map<std::pair<int, int>, QString> texts_;
    std::map<std::pair<int, int>, CellMarks> marks_;
};

// Worksheets 1 to count; asking for another raises platform::Exception, as the layer does.
class FakeWorkbook : public batch::CheckerWorkbook {
public:
    explicit FakeWorkbook(int count = 4);
    FakeWorksheet& Sheet(int sheet) { return *sheets_.at(static_cast<size_t>(sheet - 1)); }
    batch::CheckerWorksheet& Worksheet(int sheet) override;

    std::vector<int> SheetsAsked;

private:
    std::vector<std::unique_ptr<FakeWorksheet>> sheets_;
};

} // namespace testing_support
