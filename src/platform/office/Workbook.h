#pragma once

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

namespace office {

class Package;
class Worksheet;

// An .xlsx workbook opened for reading and editing; our stand-in for a workbook held by Excel.
// Changes stay in memory until Save; destroying the object without saving leaves the file
// byte-identical. Every failure raises EOfficeError naming the file (and the part) and the reason.
class Workbook {
public:
    // Raises EOfficeError for a missing or unreadable file, a zip that is no workbook (a document,
    // an old binary .xls, an encrypted file), malformed XML or a zip bomb.
    static std::unique_ptr<Workbook> Open(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const QString& Path() const;
    // The file name without folder (Excel's Workbook.Name).
    QString Name() const;

    // Worksheets as Excel counts them: hidden ones included, chart sheets not.
    int SheetCount() const;
    // Sheet n, counted from 1; raises EOfficeError beyond the count. The workbook owns it.
    Worksheet& Sheet(int n);

    // Stores the changes in place (see Package::Save): nothing changed, nothing written; a failed
    // save leaves the file as it was and raises EOfficeError, ESaveRefused when another file may
    // succeed where this one failed. ESavedNotReopened says the changes are in the file, though
    // reading it back failed; the workbook stays usable.
    void Save();
    // Writes the workbook with its changes into another file (replaced atomically when it
    // exists); the workbook's own file is left as it is.
    void SaveAs(const QString& path);

private:
    Workbook();
    friend class Worksheet;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One worksheet of a Workbook. Rows and columns count from 1. Cells are found through maps,
// so every access is constant time.
class Worksheet {
public:
    // A sheet's last row, as Excel's Rows.Count: no cell lies below it.
    static constexpr int kRowCount = 1048576;
    // The longest text a cell holds; a longer one read from a file makes the file damaged.
    static constexpr int kMaxCellText = 32767;

    ~Worksheet();
    // The cell's value as text, as Excel's Value converted to text: an empty cell "", shared,
    // inline and rich strings as their text, a formula's cached value, numbers with 15 significant
    // digits and the given decimal separator (whole ones without a fraction, number formats such as
    // dates not applied), TRUE/FALSE for logical values. A shared-string index out of range or a
    // text longer than kMaxCellText raises EOfficeError naming the sheet and the cell.
    QString CellText(int row, int column, QChar decimalSeparator);
    // With the run's decimal separator.
    QString CellText(int row, int column);

    // Replaces the cell's value with the text (an inline string; the cell's style is kept, a
    // formula dropped). Characters XML cannot hold are written as _xHHHH_ escapes. A text longer
    // than kMaxCellText raises EOfficeError and changes nothing.
    void SetCellText(int row, int column, const QString& text);

    // Excel's Font.Color: a BGR number, 255 red, 0 black. Other font properties are kept.
    void SetFontColor(int row, int column, unsigned color);
    void SetFontBold(int row, int column, bool bold);
    // Both at once: unlike the two calls in turn, adds no font for the state between them.
    void SetFont(int row, int column, unsigned color, bool bold);
    // Whether the cell's font is bold, and its colour as a BGR number (-1 when the font has none
    // of its own or a theme colour).
    bool FontBold(int row, int column);
    long long FontColor(int row, int column);

    // Removes the cell's note (comment and its hidden legacy drawing shape); when the sheet's last
    // note goes, so do the parts and references only the notes needed.
    void ClearComments(int row, int column);
    // Gives the cell a hidden note with the text, replacing one it had.
    void AddComment(int row, int column, const QString& text);
    // The note's text; empty when the cell has none.
    QString CommentText(int row, int column);

private:
    friend class Workbook;
    struct Impl;
    explicit Worksheet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace office
