/*
 * Opens, saves and releases the office-layer workbook and document held by ExcelInstance and
 * WordInstance, and answers questions about files on disk. Each save, quit and release routine
 * first moves the file object out of its slot, so the instance is empty afterwards whether the
 * call returns or throws. When a save is refused, a caller that passes an OtherFileQuestion gets
 * SaveElsewhere. It keeps asking for another name until a save succeeds or the user gives up, and
 * giving up raises a platform::Exception that says the results were not written. Opening always
 * checks first that the matching office server is available.
 */
#include "batch/OfficeInstances.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "platform/office/LockFiles.h"
#include "platform/office/OfficePackage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

// Fails through office::Fail with the file's path, naming the missing application, before any
// attempt to open.
void RequireServer(platform::OfficeServer server, const QString& path) {
    if (!platform::IsServerAvailable(server))
        office::Fail(path, server == platform::OfficeServer::Workbook
                               ? QStringLiteral("не найдено приложение MS EXCEL")
                               : QStringLiteral("не найдено приложение MS WORD"));
}

// Takes the file object out of the instance first, so the instance is empty whatever follows.
template <typename File> void SaveAndRelease(std::unique_ptr<File>& slot) {
    std::unique_ptr<File> file = std::move(slot);
    if (file)
        file->Save();
}

// When both files exist, canonical paths are compared, so links and ".." segments resolve to one
// file. Otherwise the absolute paths are compared as text.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

// Asks for another file until one takes the file's contents or the user gives up. Only a refusal
// of the target itself is worth the question: what the contents make fail fails for every file.
// The name written may be the one answered with the extension added, which the dialog never saw:
// the question about replacing a file is asked here, of the name written.
template <typename File>
QString SaveElsewhere(File& file, const QString& refusedPath, QString refusal,
                      const OtherFileQuestion& ask, QStringList keepOff) {
    // Adding the refused path means that answering with the same name is turned away, unless
    // ownNameFreed applies below.
    keepOff << refusedPath;
    // For example, a refused "out.xlsx" gives ".xlsx". The answer "new" becomes "new.xlsx", while
    // "NEW.XLSX" is kept as typed, because the comparison ignores case.
    const QString extension = u'.' + QFileInfo(refusedPath).suffix();
    // tell is reset to true each time it is read. The warning is therefore shown on every pass
    // except right after the user declines to replace a file; then only the question is asked
    // again.
    for (bool tell = true;;) {
        if (std::exchange(tell, true))
            platform::ShowMessage(
                QStringLiteral("Сохранение результатов"),
                refusal +
                    QStringLiteral("\n\nРезультаты работы не потеряны: укажите другой "
                                   "файл, в который их записать.") +
                    (office::FileIsThere(refusedPath)
                         ? QStringLiteral(" Файл \"%1\" останется как есть.")
                               .arg(QDir::toNativeSeparators(refusedPath))
                         : QString()),
                platform::MbOk, platform::MsgIcon::Warning);
        std::optional<QString> other = ask(refusedPath);
        // No answer or an empty answer ends the loop with the current refusal plus the not-written
        // note.
        if (!other || other->isEmpty())
            throw platform::Exception(refusal + ResultsNotWritten(refusedPath));
        if (!other->endsWith(extension, Qt::CaseInsensitive))
            *other += extension;
        // The refused file's own name may take its results back once the file is gone.
        const bool ownNameFreed =
            !office::FileIsThere(refusedPath) && SameFile(refusedPath, *other);
        const auto isOther = [&](const QString& kept) { return SameFile(kept, *other); };
        // A name in keepOff, one of this job's files, becomes the new refusal, and the loop warns
        // and asks again.
        if (!ownNameFreed && std::any_of(keepOff.begin(), keepOff.end(), isOther)) {
            refusal = QStringLiteral("Файл \"%1\" — один из файлов этой работы; результаты в "
                                     "него не записываются.")
                          .arg(QDir::toNativeSeparators(*other));
            continue;
        }
        if (office::FileIsThere(*other) && !platform::ConfirmReplace(*other)) {
            tell = false;
            continue;
        }
        // A refusal of the new target becomes the refusal of the next pass. Any other
        // platform::Exception ends the attempts, naming the original path as unwritten.
        try {
            file.SaveAs(*other);
            return *other;
        } catch (const office::ESaveRefused& e) {
            refusal = e.Message();
        } catch (const platform::Exception& e) {
            throw platform::Exception(e.Message() + ResultsNotWritten(refusedPath));
        }
    }
}

// Returns the path the results went to, or an empty string when the slot held nothing. The file
// object is owned locally and destroyed on every way out.
template <typename File>
QString SaveOrElsewhere(std::unique_ptr<File>& slot, const OtherFileQuestion& ask,
                        const QStringList& keepOff) {
    std::unique_ptr<File> file = std::move(slot);
    if (!file)
        return {};
    const QString path = file->Path();
    try {
        file->Save();
        return path;
    } catch (const office::ESavedNotReopened& e) {
        // The results are in the file; only reading it back failed, which nothing here needs.
        platform::ShowMessage(QStringLiteral("Сохранение результатов"),
                              e.Message() + QStringLiteral("\nРезультаты в файл \"%1\" записаны.")
                                                .arg(QDir::toNativeSeparators(path)),
                              platform::MbOk, platform::MsgIcon::Warning);
        return path;
    } catch (const office::ESaveRefused& e) {
        // Without a question, both kinds of failure propagate unchanged.
        if (!ask)
            throw;
        return SaveElsewhere(*file, path, e.Message(), ask, keepOff);
    } catch (const platform::Exception& e) {
        if (!ask)
            throw;
        throw platform::Exception(e.Message() + ResultsNotWritten(path));
    }
}

// The file object is destroyed before the desktop is asked to open its path. Returns false when
// nothing was held; otherwise it returns whatever OpenWithDesktop reports.
template <typename File> bool ReleaseForUser(std::unique_ptr<File>& slot) {
    std::unique_ptr<File> file = std::move(slot);
    if (!file)
        return false;
    const QString path = file->Path();
    file.reset();
    return platform::OpenWithDesktop(path);
}

} // namespace

// Starts with a line break so it can be appended to any error text.
QString ResultsNotWritten(const QString& path) {
    return QStringLiteral("\nРезультаты в файл \"%1\" не записаны.")
        .arg(QDir::toNativeSeparators(path));
}

// The old workbook and the worksheet pointer are cleared first, so a failed open leaves both
// empty. The new book is stored only after Sheet(sheet) succeeds; if that throws, the local
// unique_ptr destroys the book. The worksheet pointer is valid only while excel.Workbook holds
// this book.
void OpenExcelWorksheet(ExcelInstance& excel, office::Worksheet*& worksheet, const QString& path,
                        int sheet) {
    excel.Workbook.reset();
    worksheet = nullptr;
    RequireServer(platform::OfficeServer::Workbook, path);
    std::unique_ptr<office::Workbook> book = office::Workbook::Open(path);
    office::Worksheet& ws = book->Sheet(sheet);
    excel.Workbook = std::move(book);
    worksheet = &ws;
}

// The old document is dropped first, so a failed open leaves the instance empty.
void OpenWordDocument(WordInstance& word, const QString& path) {
    word.Document.reset();
    RequireServer(platform::OfficeServer::Document, path);
    word.Document = office::Document::Open(path);
}

// Without a question, any save failure propagates, yet the instance is still empty afterwards.
void SaveAndQuitExcel(ExcelInstance& excel) {
    SaveAndRelease(excel.Workbook);
}
void SaveAndQuitWord(WordInstance& word) {
    SaveAndRelease(word.Document);
}
QString SaveAndQuitExcel(ExcelInstance& excel, const OtherFileQuestion& ask,
                         const QStringList& keepOff) {
    return SaveOrElsewhere(excel.Workbook, ask, keepOff);
}
QString SaveAndQuitWord(WordInstance& word, const OtherFileQuestion& ask,
                        const QStringList& keepOff) {
    return SaveOrElsewhere(word.Document, ask, keepOff);
}
// For a refusal already known to the caller: goes straight to asking for another file. The
// document is destroyed when this returns or throws, and nothing is done when the instance holds
// none.
QString SaveElsewhereAndQuitWord(WordInstance& word, const QString& refusedPath,
                                 const QString& refusal, const OtherFileQuestion& ask,
                                 const QStringList& keepOff) {
    const std::unique_ptr<office::Document> document = std::move(word.Document);
    if (!document)
        return {};
    return SaveElsewhere(*document, refusedPath, refusal, ask, keepOff);
}
// Destroys the workbook object without calling Save.
void QuitExcel(ExcelInstance& excel) {
    excel.Workbook.reset();
}
void QuitWord(WordInstance& word) {
    word.Document.reset();
}
bool QuitExcelForUser(ExcelInstance& excel) {
    return ReleaseForUser(excel.Workbook);
}
bool QuitWordForUser(WordInstance& word) {
    return ReleaseForUser(word.Document);
}

// Scans table 1 from row 3 and returns the first row whose cell in column 2 is empty. For example,
// with rows 3 and 4 filled and row 5 empty, it returns 5. Returns 0 when every row is filled, and
// throws when no document is open.
int FindFirstEmptySpecRow(WordInstance& word) {
    if (word.IsEmpty())
        throw platform::Exception(QStringLiteral("Документ спецификации не открыт"));
    office::Document& doc = *word.Document;
    const int rows = doc.RowCount(1);
    for (int row = 3; row <= rows; ++row)
        if (doc.IsCellEmpty(1, row, 2))
            return row;
    return 0;
}

// Without Excel this is false whatever the file; the short-circuit skips the lock check.
bool IsWorkbookOpenInExcel(const QString& path) {
    return platform::IsServerAvailable(platform::OfficeServer::Workbook) &&
           office::IsOpenElsewhere(path);
}

bool IsDocumentOpenInWord(const QString& path) {
    return platform::IsServerAvailable(platform::OfficeServer::Document) &&
           office::IsOpenElsewhere(path);
}

// An empty canonical path means the file does not exist, so that case gets its own text before the
// layer is asked.
QString WriteProtection(const QString& path) {
    if (QFileInfo(path).canonicalFilePath().isEmpty())
        return QStringLiteral("файл не найден");
    return office::SaveProtection(path);
}

// Returns an empty string when no lock is found. Otherwise the layer's description gets an
// upper-case first letter, a leading line break and a closing full stop, ready to append to a
// message.
QString LockNote(const QString& path) {
    const office::FoundLock lock = office::FindLock(path);
    if (lock.path.isEmpty())
        return {};
    QString note = office::LockDescription(lock);
    note[0] = note[0].toUpper();
    return u'\n' + note + u'.';
}
