/*
 * Writes rows into the single nine-column table of a specification document through the office
 * document layer. IsSpecificationDocument and OpenOrCreateSpecFile check or create the file before
 * a run. RunSpecWriting opens the file, builds one SpecRowPlacer, hands it to the caller's writer,
 * then saves and quits. When the file no longer opens, it writes into a fresh document made from
 * the template instead. Every cell write goes through Doc, which refuses a WordInstance with no
 * open document, so the placer and the row writers work only between opening and quitting.
 */
#include "batch/SpecDocument.h"
#include "platform/core/Messages.h"
#include "platform/office/OfficePackage.h"
#include "platform/core/System.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

using platform::MsgIcon;
using platform::ShowMessage;

namespace {

// Every writer works on table 1. Column 2 holds the name text, and an empty column 2 is what marks
// a row as free.
constexpr int kTable = 1;
constexpr int kNameColumn = 2;

// Built once on first use and shared by the create path and by the template fallback in
// RunSpecWriting.
const QString& TemplateMissingText() {
    static const QString text =
        QStringLiteral("Не найден шаблон спецификации\nв каталоге \"Templates\"");
    return text;
}

const QString& WordMissingText() {
    static const QString text =
        QStringLiteral("Не найдено приложение MS WORD!\nВыполнение команды прервано!");
    return text;
}

// Every cell operation goes through here, so a writer called with no open document gets an error
// instead of reaching a null document.
office::Document& Doc(WordInstance& word) {
    if (word.IsEmpty())
        throw platform::Exception(QStringLiteral("Документ спецификации не открыт"));
    return *word.Document;
}

// Columns 1, 6 and 7 get designation, unit and quantity from WriteSpecRow6. Columns 8 and 9,
// written only by WriteSpecRow9, are left-aligned.
office::Alignment ColumnAlignment(int column) {
    return column == 1 || column == 6 || column == 7 ? office::Alignment::Center
                                                      : office::Alignment::Left;
}

// Bold is set explicitly both ways and underline is cleared, so the heading's look does not depend
// on what the cell held before.
void WriteHeadingRow(WordInstance& word, const QString& text, int row, bool position) {
    office::Document& doc = Doc(word);
    doc.SetCellBold(kTable, row, kNameColumn, position);
    doc.SetCellUnderlineOff(kTable, row, kNameColumn);
    doc.SetCellAlignment(kTable, row, kNameColumn,
                         position ? office::Alignment::Left : office::Alignment::Center);
    doc.SetCellText(kTable, row, kNameColumn, text);
}

// Hides the busy label however the writing ends.
struct BusyLabel {
    // Shown on construction and hidden by the destructor, so the label goes away also when
    // PlaceRecord throws.
    explicit BusyLabel(SpecWriteDisplay& display) : display_(display) {
        display_.ShowWordBusyLabel();
    }
    ~BusyLabel() { display_.HideWordBusyLabel(); }
    SpecWriteDisplay& display_;
};

} // namespace

bool IsSpecificationDocument(const QString& path) {
    // Checked before opening, so a missing server gives the message and false instead of reaching
    // Open.
    if (!platform::IsServerAvailable(platform::OfficeServer::Document)) {
        ShowMessage(QStringLiteral("Ошибка запуска OLE-сервера"), WordMissingText());
        return false;
    }
    std::unique_ptr<office::Document> doc = office::Document::Open(path);
    // Only exactly one table of exactly nine columns counts as a specification.
    return doc->TableCount() == 1 && doc->ColumnCount(kTable) == 9;
}

bool OpenOrCreateSpecFile(QString& path, const QString& templateSetting) {
    if (QFileInfo(path).isFile())
        return true;
    // Only a missing file reaches the question. Declining returns false before any extension is
    // added.
    if (ShowMessage(QStringLiteral("Сорвелан"),
                    QStringLiteral("Файл с указанным именем не существует. Создать?"),
                    platform::MbOk | platform::MbCancel,
                    MsgIcon::Question) != platform::MsgResult::Ok)
        return false;
    const QString templatePath = platform::OfficeFilePath(templateSetting);
    if (!QFileInfo(templatePath).isFile()) {
        ShowMessage(QStringLiteral("Ошибка"), TemplateMissingText());
        return false;
    }
    const QString extension = QStringLiteral(".docx");
    // Example: "spec" becomes "spec.docx", while "a.doc" (five characters) stays as typed. The
    // test is case-sensitive, so "SPEC.DOCX" becomes "SPEC.DOCX.docx".
    if (path.size() > extension.size() && !path.endsWith(extension, Qt::CaseSensitive))
        path += extension;
    // A document already there under the extended name is the user's: take it, never replace it.
    if (QFileInfo(path).isFile())
        return true;
    // The server is checked only once a new file must be made.
    if (!platform::IsServerAvailable(platform::OfficeServer::Document)) {
        ShowMessage(QStringLiteral("Ошибка"), WordMissingText(), platform::MbOk, MsgIcon::Error);
        return false;
    }
    // Errors from creation are not caught here and go on to the caller.
    office::Document::CreateFromTemplate(templatePath, path);
    return true;
}

// Alignment is set after each text, so a cell's alignment follows its column whatever the row held
// before.
void SetSpecCellText(WordInstance& word, const QString& text, int row, int column) {
    office::Document& doc = Doc(word);
    doc.SetCellText(kTable, row, column, text);
    doc.SetCellAlignment(kTable, row, column, ColumnAlignment(column));
}

void WriteSpecRow6(WordInstance& word, const FormattedSpecRecord& record, int row) {
    SetSpecCellText(word, record.Designation, row, 1);
    SetSpecCellText(word, record.Description, row, 2);
    SetSpecCellText(word, record.Mark, row, 3);
    SetSpecCellText(word, record.ProducerName, row, 5);
    SetSpecCellText(word, record.Unit, row, 6);
    SetSpecCellText(word, record.Quantity, row, 7);
}

void WriteSpecRow9(WordInstance& word, const std::array<QString, 9>& texts, int row) {
    for (int column = 1; column <= 9; ++column)
        SetSpecCellText(word, texts[size_t(column - 1)], row, column);
}

void WriteLoopPositionRow(WordInstance& word, const QString& text, int row) {
    WriteHeadingRow(word, text, row, true);
}

void WriteLoopNameRow(WordInstance& word, const QString& text, int row) {
    WriteHeadingRow(word, text, row, false);
}

// Example: row 12 becomes 13 whatever the table size. Row 0 becomes the count AppendRow returns,
// which is the new last row.
void AddSpecTableRow(WordInstance& word, int& row) {
    const int count = Doc(word).AppendRow(kTable);
    row = row != 0 ? row + 1 : count;
}

// foundEmpty_ is fixed here. A first empty row of 0 or less switches every later Place to
// appending at the end.
SpecRowPlacer::SpecRowPlacer(WordInstance& word)
    : word_(word), row_(FindFirstEmptySpecRow(word)), foundEmpty_(row_ > 0) {}

void SpecRowPlacer::Place(const std::function<void(int row)>& write) {
    // With no free row, append first and then write, so each write lands in a new last row.
    if (!foundEmpty_) {
        AddSpecTableRow(word_, row_);
        write(row_);
        return;
    }
    office::Document& doc = Doc(word_);
    // A free row is written, then a row is appended at the end and row_ moves to the next row. The
    // next call tests that row, so user rows further down reach the else branch.
    if (doc.IsCellEmpty(kTable, row_, kNameColumn)) {
        write(row_);
        AddSpecTableRow(word_, row_);
    } else {
        // The user's row moves down below the new one; the table still grows by one row.
        doc.InsertRow(kTable, row_);
        // After InsertRow the blank row has number row_ and the user's row sits at row_ + 1, which
        // is where the next Place looks.
        write(row_);
        ++row_;
    }
}

void SpecRowPlacer::PlaceRecord(const QString& loopPosition, const QString& loopName,
                                const std::function<void(int row)>& writeRow) {
    // Each heading takes its own Place, so the free-or-occupied rule applies to it as well.
    // Position comes before name, and both come above the equipment row.
    if (!loopPosition.isEmpty())
        Place([&](int row) { WriteLoopPositionRow(word_, loopPosition, row); });
    if (!loopName.isEmpty())
        Place([&](int row) { WriteLoopNameRow(word_, loopName, row); });
    Place(writeRow);
}

void SpecRowPlacer::PlaceRecord(const SpecRecord& record) {
    PlaceRecord(record.LoopPosition, record.LoopName,
                [&](int row) { WriteSpecRow6(word_, record, row); });
}

QString RunSpecWriting(const QString& path, SpecWriteDisplay& display,
                       const std::function<void(SpecRowPlacer&)>& write,
                       const OtherFileQuestion& ask, const QStringList& keepOff,
                       const QString& templateSetting) {
    if (path.isEmpty())
        return {};
    // Declared first, so that the document made in it is released before it goes.
    std::optional<QTemporaryDir> scratch;
    WordInstance word;
    std::optional<SpecRowPlacer> placer;
    QString openFailure;
    try {
        // Either opening or constructing the placer, which looks up the first empty row, can
        // throw. Both failures lead to the fallback below.
        OpenWordDocument(word, path);
        placer.emplace(word);
    } catch (const platform::Exception& e) {
        // Without both a way to ask for another file and a template setting, the open error goes
        // out unchanged.
        if (!ask || templateSetting.isEmpty())
            throw;
        // Deleted, damaged or made unreadable since it was chosen: the rows go into a new
        // document made from the template, saved where the user says.
        openFailure = e.Message();
        // The failed instance is quit before the same WordInstance is reused for the fresh
        // document.
        QuitWord(word);
        try {
            const QString templatePath = platform::OfficeFilePath(templateSetting);
            if (!QFileInfo(templatePath).isFile())
                throw platform::Exception(TemplateMissingText());
            // The scratch directory lives until the function returns, so the fresh document stays
            // on disk until SaveElsewhereAndQuitWord has saved it.
            scratch.emplace();
            if (!scratch->isValid())
                throw platform::Exception(QStringLiteral("не удаётся создать временную папку: ") +
                                          scratch->errorString());
            const QString fresh = scratch->filePath(QStringLiteral("spec.docx"));
            office::Document::CreateFromTemplate(templatePath, fresh);
            OpenWordDocument(word, fresh);
            placer.emplace(word);
        } catch (const platform::Exception& failure) {
            // The open error, the template error and the note that the results were not written
            // are reported in one message.
            throw platform::Exception(openFailure + u'\n' + failure.Message() +
                                      ResultsNotWritten(path));
        }
    }
    // BeginWork comes only after document and placer exist, and every path from here on reaches
    // EndWork.
    display.BeginWork();
    try {
        write(*placer);
    } catch (...) {
        display.EndWork();
        try {
            // On error only the user's own document is saved with its partial rows. A fresh
            // template document is not saved and goes with the scratch directory.
            if (openFailure.isEmpty())
                SaveAndQuitWord(word);
        } catch (...) {
            // The writing error is the one to report; the file stays as it was.
        }
        throw;
    }
    display.EndWork();
    // The fresh document has no file of its own. It goes to a file the user names, and the
    // original path and open error are passed along to explain why.
    if (!openFailure.isEmpty())
        return SaveElsewhereAndQuitWord(word, path, openFailure, ask, keepOff);
    return SaveAndQuitWord(word, ask, keepOff);
}

QString WriteSpecRecords(const QString& path, const std::vector<SpecRecord>& records,
                         SpecWriteDisplay& display, const OtherFileQuestion& ask,
                         const QStringList& keepOff, const QString& templateSetting) {
    return RunSpecWriting(path, display, [&](SpecRowPlacer& placer) {
        // The label lives for the whole writer. It is hidden explicitly after the loop, and the
        // destructor hides it again on any exit.
        BusyLabel busy(display);
        const int total = int(records.size());
        int done = 0;
        for (const SpecRecord& record : records) {
            placer.PlaceRecord(record);
            ++done;
            display.SetProgressLabel(
                QStringLiteral("Формируется спецификация. Сделано записей: %1 из %2")
                    .arg(done)
                    .arg(total));
            // Example: 3 of 8 records gives 300 / 8 = 37 percent. The loop body runs only when
            // there is a record, so total is at least 1 here.
            display.SetProgressBar(done * 100 / total);
            display.Repaint();
        }
        display.HideWordBusyLabel();
        // The batch's position progress replaces the record progress once the rows are written.
        // With a position total of 0 the bar keeps the last record percentage.
        const int positionsDone = display.PositionsDone();
        const int positionTotal = display.PositionTotal();
        if (positionTotal > 0)
            display.SetProgressBar(positionsDone * 100 / positionTotal);
        display.SetProgressLabel(QStringLiteral("Обработано позиций: %1 из %2")
                                     .arg(positionsDone)
                                     .arg(positionTotal));
        display.Repaint();
    }, ask, keepOff, templateSetting);
}
