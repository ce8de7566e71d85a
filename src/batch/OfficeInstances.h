#pragma once

#include "platform/office/Document.h"
#include "platform/office/Workbook.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The Excel and Word "instances" of the batch search and the specification writers. Here an
// instance is the workbook or document it has open: it owns that file object and releases it
// when it is quit or destroyed, on every path, without saving. An instance that failed to open
// stays empty and holds nothing.

struct ExcelInstance {
    std::unique_ptr<office::Workbook> Workbook; // workbook 1 of the instance; empty until opened
    bool IsEmpty() const { return !Workbook; }
};

struct WordInstance {
    std::unique_ptr<office::Document> Document; // the active document; empty until opened
    bool IsEmpty() const { return !Document; }
};

// Opens the workbook into `excel` and points `worksheet` at its sheet (counted from 1). Raises
// EOfficeError when the workbook server is reported missing, the file cannot be opened or the sheet
// does not exist; `excel` is then left empty and `worksheet` null.
void OpenExcelWorksheet(ExcelInstance& excel, office::Worksheet*& worksheet, const QString& path,
                        int sheet);
// Opens the document into `word`; on failure raises EOfficeError and leaves `word` empty.
void OpenWordDocument(WordInstance& word, const QString& path);

// Saves the instance's file and releases it; the instance is empty afterwards, also when the save
// fails (the file then stays as it was and the error goes on to the caller).
void SaveAndQuitExcel(ExcelInstance& excel);
void SaveAndQuitWord(WordInstance& word);
// Asked, after a refused save was shown, for another file to write the results into: the chosen
// path, or nothing when the user gives up. It does not ask about replacing a file: the extension
// may yet be added, and the save asks about the name it writes.
using OtherFileQuestion = std::function<std::optional<QString>(const QString& refusedPath)>;
// The same, but a save the file refuses (office::ESaveRefused: locked, changed, protected, no room)
// loses nothing when `ask` is given: the refusal is shown and the file's contents with every change
// go into the file the user names, asked again until one takes them or the user gives up; an
// existing file is replaced only when the user says so (asked again otherwise); the file refused
// stays as it is, and no file of `keepOff` is ever written over, but the refused file's own name
// takes its results once the file is gone. A failure of the contents themselves (a part over the
// reader's cap, a damaged part of the file opened, no memory) would meet every file alike: it is
// not asked about. A file written that only could not be read back afterwards holds the results:
// that is shown, and the file counts as written. Returns the path written. When nothing could be
// written the error goes on, with `ask` saying that the results are not in the file; the instance
// is empty afterwards in every case.
QString SaveAndQuitExcel(ExcelInstance& excel, const OtherFileQuestion& ask,
                         const QStringList& keepOff = {});
QString SaveAndQuitWord(WordInstance& word, const OtherFileQuestion& ask,
                        const QStringList& keepOff = {});
// The question alone, for results whose own file at `refusedPath` cannot take them (it no longer
// opens): `refusal` is shown and the document goes where the user says, as above.
QString SaveElsewhereAndQuitWord(WordInstance& word, const QString& refusedPath,
                                 const QString& refusal, const OtherFileQuestion& ask,
                                 const QStringList& keepOff = {});
// The line that says the results did not reach the file.
QString ResultsNotWritten(const QString& path);
// Releases the file without saving (alerts off, quit): unsaved changes are dropped.
void QuitExcel(ExcelInstance& excel);
void QuitWord(WordInstance& word);
// "Left open, visible for the user": releases the instance without saving and opens the file, as
// last saved, with the desktop's application. False when nothing opened it.
bool QuitExcelForUser(ExcelInstance& excel);
bool QuitWordForUser(WordInstance& word);

// The first row from 3 to the row count of table 1 of the document whose cell in column 2 is
// empty; 0 when there is none.
int FindFirstEmptySpecRow(WordInstance& word);

// Whether the file is open in Excel or Word: a lock file of an office program lies beside it.
// Without the server (the availability query says missing) nothing can hold it: false.
bool IsWorkbookOpenInExcel(const QString& path);
bool IsDocumentOpenInWord(const QString& path);

// Why the file at `path` cannot be saved in place (office::SaveProtection; a missing file cannot
// either); empty when it can.
QString WriteProtection(const QString& path);
// For the message that the file is in use: a line telling what its lock file holds and how the
// file is freed should the program that wrote it no longer run (office::LockDescription); empty
// when none lies beside it.
QString LockNote(const QString& path);
