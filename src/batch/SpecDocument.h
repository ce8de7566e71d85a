#pragma once

#include "batch/OfficeInstances.h"
#include "composition/FormattedSpecRecord.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// The equipment specification: a document whose single table has nine columns, rows 1 and 2 its
// headings. Every writer places its rows by one rule (SpecRowPlacer). Errors of the document
// layer (EOfficeError, naming the file) go on to the caller.

// An equipment row with the heading rows above it; an empty heading text writes no such row.
struct SpecRecord : FormattedSpecRecord {
    QString LoopPosition;
    QString LoopName;
};

// What a writer shows while it works. The batch dialog shows all of it; the other writers only
// the cursor and the repaints; the default shows nothing.
class SpecWriteDisplay {
public:
    virtual ~SpecWriteDisplay() = default;
    // Remember the cursor, show the hourglass, repaint the working window and the main window.
    virtual void BeginWork() {}
    // The hourglass again and a repaint, between steps.
    virtual void Repaint() {}
    // Put the remembered cursor back.
    virtual void EndWork() {}
    virtual void ShowWordBusyLabel() {}
    virtual void HideWordBusyLabel() {}
    virtual void SetProgressLabel(const QString& /*text*/) {}
    virtual void SetProgressBar(int /*percent*/) {}
    // The batch's own progress, put back after the writing.
    virtual int PositionsDone() const { return 0; }
    virtual int PositionTotal() const { return 0; }
};

// True when the document has exactly one table, of nine columns. Reads only. False, with the
// missing-server message, when the document server is reported missing.
bool IsSpecificationDocument(const QString& path);

// True when a file is at `path`, possibly after creating it from the template (the stored
// setting, mapped to the layer's file name): asks first; a missing template or server gets its
// message and false. A path longer than five characters not ending in ".docx" gets ".docx",
// handed back also when the answer is false.
bool OpenOrCreateSpecFile(QString& path, const QString& templateSetting);

// Writes one cell of table 1: centred in columns 1, 6 and 7, left in the others.
void SetSpecCellText(WordInstance& word, const QString& text, int row, int column);
// The six texts into columns 1, 2, 3, 5, 6 and 7.
void WriteSpecRow6(WordInstance& word, const FormattedSpecRecord& record, int row);
// Text k into column k.
void WriteSpecRow9(WordInstance& word, const std::array<QString, 9>& texts, int row);
// Heading rows: column 2 only; the loop position bold and left, the loop name plain and centred;
// neither underlined.
void WriteLoopPositionRow(WordInstance& word, const QString& text, int row);
void WriteLoopNameRow(WordInstance& word, const QString& text, int row);
// Appends a row to table 1; moves `row` on by one, or, when it is 0, to the new last row.
void AddSpecTableRow(WordInstance& word, int& row);

// Where the rows of one writing run go. The first empty row (column 2 empty, from row 3) is
// looked up once; rows are then written one below the other from there, the table growing by one
// row for every row written, or, in a table without an empty row, into rows appended at its end.
// A row whose column 2 holds text is never written over: a new row is inserted above it.
class SpecRowPlacer {
public:
    explicit SpecRowPlacer(WordInstance& word);
    // Makes room for one row and calls write with its number.
    void Place(const std::function<void(int row)>& write);
    // The heading rows whose text is not empty, then the equipment row.
    void PlaceRecord(const QString& loopPosition, const QString& loopName,
                     const std::function<void(int row)>& writeRow);
    // A SpecRecord: its headings, then its six texts by WriteSpecRow6.
    void PlaceRecord(const SpecRecord& record);
    WordInstance& Word() { return word_; }

private:
    WordInstance& word_;
    int row_;
    bool foundEmpty_;
};

// Writes the records into the document at `path` (nothing for an empty path) with the batch's
// progress texts, then saves. After an error the rows written before it are saved and the error
// goes on.
// With `ask`, a refused save puts the document with its rows into another file instead (see
// SaveAndQuitWord), and with the template setting too, so does a document that no longer opens:
// the rows go into a new document made from the template. Returns the file written (empty for an
// empty path).
QString WriteSpecRecords(const QString& path, const std::vector<SpecRecord>& records,
                         SpecWriteDisplay& display, const OtherFileQuestion& ask = {},
                         const QStringList& keepOff = {}, const QString& templateSetting = {});

// The run every writer shares: nothing for an empty path; else opens the document, finds the
// insertion row, calls `write` between BeginWork and EndWork, then saves and quits, also after an
// error in `write` (which then goes on; a failing save does not hide it). An error while opening
// or finding the row leaves the file untouched; with `ask` and the template setting (the stored
// path, as OpenOrCreateSpecFile takes it) the rows are then written into a new document from the
// template, which goes into the file the user names (SaveElsewhereAndQuitWord).
QString RunSpecWriting(const QString& path, SpecWriteDisplay& display,
                       const std::function<void(SpecRowPlacer&)>& write,
                       const OtherFileQuestion& ask = {}, const QStringList& keepOff = {},
                       const QString& templateSetting = {});
