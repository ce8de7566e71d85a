/*
 * Keeps worksheets and a workbook in memory in place of real office files for the checker tests.
 * Texts and marks are held in maps keyed by (row, column). Each read and each mark change on a
 * FakeWorksheet goes through Record, which appends a text entry to Calls and then calls OnCall, so
 * tests can check the exact order of calls and react in the middle of a run. FakeWorkbook owns its
 * sheets and logs every requested sheet number before the range check.
 */
#include "FakeWorkbook.h"

#include "platform/core/Exceptions.h"

namespace testing_support {

namespace {
// Cell(6, 3) gives "6 3", the form every call record uses.
QString Cell(int row, int column) {
    return QString::number(row) + QLatin1Char(' ') + QString::number(column);
}
} // namespace

// texts[0] goes to column 1, so columns stay 1-based like the worksheet's.
void FakeWorksheet::SetRow(int row, const QStringList& texts) {
    for (qsizetype i = 0; i < texts.size(); ++i)
        SetText(row, static_cast<int>(i) + 1, texts[i]);
}

const CellMarks* FakeWorksheet::Marks(int row, int column) const {
    const auto it = marks_.find({row, column});
    // Returns null for a cell that was never marked or preset. Nothing here erases map entries, so
    // the pointer stays valid while the sheet lives.
    return it == marks_.end() ? nullptr : &it->second;
}

void FakeWorksheet::Record(const QString& call) {
    Calls.append(call);
    // OnCall runs after the append, so Calls already holds the record it is passed.
    if (OnCall)
        OnCall(call);
}

QString FakeWorksheet::CellText(int row, int column) {
    Record(QStringLiteral("read ") + Cell(row, column));
    // Reads through the unrecorded lookup, so a read is logged exactly once.
    return CellTextWithSeparator(row, column, QLatin1Char('.'));
}

QString FakeWorksheet::CellTextWithSeparator(int row, int column, QChar) {
    const auto it = texts_.find({row, column});
    return it == texts_.end() ? QString() : it->second;
}

void FakeWorksheet::SetFontColor(int row, int column, int color) {
    Record(QStringLiteral("color %1 %2").arg(Cell(row, column)).arg(color));
    // operator[] creates default marks for an untouched cell, so a cell that only gets a colour
    // still reports Bold as -1.
    marks_[{row, column}].Color = color;
}

void FakeWorksheet::SetFontBold(int row, int column, bool bold) {
    Record(QStringLiteral("bold %1 %2").arg(Cell(row, column)).arg(bold ? 1 : 0));
    marks_[{row, column}].Bold = bold ? 1 : 0;
}

void FakeWorksheet::ClearComments(int row, int column) {
    Record(QStringLiteral("clear ") + Cell(row, column));
    // The entry is created even when nothing was there, and Comment becomes empty rather than an
    // empty string.
    marks_[{row, column}].Comment.reset();
}

void FakeWorksheet::AddComment(int row, int column, const QString& text) {
    Record(QStringLiteral("comment ") + Cell(row, column));
    marks_[{row, column}].Comment = text;
}

FakeWorkbook::FakeWorkbook(int count) {
    for (int i = 0; i < count; ++i)
        sheets_.push_back(std::make_unique<FakeWorksheet>());
}

batch::CheckerWorksheet& FakeWorkbook::Worksheet(int sheet) {
    // The number is logged before the range check, so refused requests also appear in SheetsAsked.
    SheetsAsked.push_back(sheet);
    // Only 1 to count are valid; with 4 sheets, both 0 and 5 throw.
    if (sheet < 1 || sheet > static_cast<int>(sheets_.size()))
        throw platform::Exception(QStringLiteral("book.xlsx: no worksheet %1").arg(sheet));
    return Sheet(sheet);
}

} // namespace testing_support
