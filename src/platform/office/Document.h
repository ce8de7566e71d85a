#pragma once

#include <QString>
#include <memory>

namespace office {

class Package;

enum class Alignment { Left, Center };

// A .docx document opened for reading and editing its tables; our stand-in for a document held by
// Word. Changes stay in memory until Save; destroying the object without saving leaves the file
// byte-identical. Every failure raises EOfficeError naming the file (and the part) and the reason.
class Document {
public:
    // Raises EOfficeError for a missing or unreadable file, a zip that is no document (a workbook,
    // an old binary .doc, an encrypted file), malformed XML or a zip bomb.
    static std::unique_ptr<Document> Open(const QString& path);
    // Writes a new document at `path` from a template (.dotx): the same package with its main
    // content type turned into a document's. The file at `path` is replaced atomically; the
    // template is left as it is.
    static void CreateFromTemplate(const QString& templatePath, const QString& path);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const QString& Path() const;
    // The file name without folder (Word's Document.Name).
    QString Name() const;

    // Tables of the body, those inside content controls included, tables nested in cells not.
    int TableCount();

    // Table t (counted from 1) of the body; rows and cells count from 1, a cell being the n-th
    // cell of its row. Raises EOfficeError for a table, row or cell that does not exist.
    int ColumnCount(int table); // columns of the table's grid
    int RowCount(int table);
    // The cell's text: paragraphs and line breaks as "\n", tabs as "\t".
    QString CellText(int table, int row, int cell);
    // True when the cell holds one paragraph with nothing in it (Word reads the end-of-cell mark
    // alone).
    bool IsCellEmpty(int table, int row, int cell);
    // Makes the cell one paragraph holding exactly the text, keeping the first paragraph's and
    // first run's properties; "\n" becomes a line break, "\t" a tab; characters a document
    // cannot hold are dropped.
    void SetCellText(int table, int row, int cell, const QString& text);
    // Alignment, bold and underline off apply to the cell's paragraphs and runs and to what is
    // written later, so setting them before or after the text gives the same result.
    void SetCellAlignment(int table, int row, int cell, Alignment alignment);
    void SetCellBold(int table, int row, int cell, bool bold);
    void SetCellUnderlineOff(int table, int row, int cell);
    // Appends an emptied copy of the table's last row (no repeated-heading or vertical-merge
    // marks); returns the new row count.
    int AppendRow(int table);
    // Inserts an emptied copy of row `row` above it, so that row and those below move down one;
    // returns the new row count.
    int InsertRow(int table, int row);

    // Stores the changes in place; nothing changed, nothing written; a failed save leaves the
    // file as it was and raises EOfficeError, ESaveRefused when another file may succeed where
    // this one failed. ESavedNotReopened says the changes are in the file, though reading it back
    // failed; the document stays usable.
    void Save();
    // Writes the document with its changes into another file (replaced atomically when it
    // exists); the document's own file is left as it is.
    void SaveAs(const QString& path);

private:
    Document();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace office
