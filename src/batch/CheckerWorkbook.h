#pragma once

#include <QString>

namespace batch {

// What the workbook checker needs of an open source-data workbook: sheets by position, cell
// texts, and the three marks of a cell (font colour, bold, comment). The checker only reads
// texts and sets marks; it never writes a value, saves or closes.
//
// Rows and columns count from 1, row first. Implementations are expected to give O(1) cell
// access and to keep the styles part from growing per marked cell.
class CheckerWorksheet {
public:
    virtual ~CheckerWorksheet() = default;

    // The cell's value as text: "" for an empty cell; shared, inline, rich and formula strings
    // as their text (a formula by its cached value); a number as the workbook layer formats it
    // (15 significant digits, whole numbers without a fraction, the run's DecimalSeparator()).
    virtual QString CellText(int row, int column) = 0;
    // The same text with a number shown with the given decimal separator; any other cell's
    // text does not depend on it.
    virtual QString CellTextWithSeparator(int row, int column, QChar decimalSeparator) = 0;

    // Excel's colour value: 255 is red, 0 black. Other font properties are kept.
    virtual void SetFontColor(int row, int column, int color) = 0;
    virtual void SetFontBold(int row, int column, bool bold) = 0;
    // Removes the cell's comment, if any.
    virtual void ClearComments(int row, int column) = 0;
    // Gives the cell a comment (a hidden note) holding exactly text.
    virtual void AddComment(int row, int column, const QString& text) = 0;
};

class CheckerWorkbook {
public:
    virtual ~CheckerWorkbook() = default;

    // Worksheet number sheet (1 temperature, 2 pressure, 3 level, 4 flow), counted by position
    // as Excel counts them. Raises the layer's error (a platform::Exception naming the file and
    // the sheet) when the workbook has fewer worksheets. The sheet lives as long as the workbook.
    virtual CheckerWorksheet& Worksheet(int sheet) = 0;
};

} // namespace batch
