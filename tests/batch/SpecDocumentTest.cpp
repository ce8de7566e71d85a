/*
 * Tests the specification layer on real .docx files. IsSpecificationDocument accepts a document
 * whose shape the cases below define, from one nine-column table upward, and never changes the
 * file. WriteSpecRecords adds loop headings and equipment rows from the first empty row and
 * reports progress to a display. OpenOrCreateSpecFile extends the typed name, asks before
 * creating, and builds a new document from a template. The test documents come from a helper tool,
 * RunTool with "shapes" or "short", and from LibreOffice resaves where soffice exists.
 * MessageRecorder captures each message box and answers it with a preset result.
 */
#include "SpecDocxSupport.h"
#include "batch/SpecDocument.h"
#include "platform/core/Messages.h"
#include "platform/office/OfficePackage.h"
#include "platform/core/System.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace spec_test;
using platform::MessageRecorder;
using platform::MsgResult;

namespace {

// Reports the document server missing for its lifetime.
struct ServerMissing {
    // Installs an availability query that reports only the Document server missing. The destructor
    // restores the previous query, so the effect ends with the scope.
    ServerMissing()
        : previous(platform::SetAvailabilityQuery(
              [](platform::OfficeServer s) { return s != platform::OfficeServer::Document; })) {}
    ~ServerMissing() { platform::SetAvailabilityQuery(previous); }
    platform::AvailabilityQuery previous;
};

// Each text is prefixed by the tag so that cells can be traced back to their record. In
// HeadingsTextsAndAlignmentReadBackExactly, an empty loop position and loop name add no heading
// rows. An empty position with a name adds only the name row.
SpecRecord Record(const QString& tag, const QString& loopPosition = {},
                  const QString& loopName = {}) {
    SpecRecord r;
    r.Designation = tag;
    r.Description = QStringLiteral("Описание ") + tag;
    r.Mark = QStringLiteral("Марка ") + tag;
    r.ProducerName = QStringLiteral("Завод ") + tag;
    r.Unit = QStringLiteral("шт.");
    r.Quantity = QStringLiteral("1");
    r.LoopPosition = loopPosition;
    r.LoopName = loopName;
    return r;
}

// Row and column are 1-based, as in the document's table.
QJsonObject CellAt(const QJsonObject& dump, int row, int column) {
    const QJsonArray rows = dump[QStringLiteral("rows")].toArray();
    const QJsonArray cells = rows.at(row - 1).toArray();
    return cells.at(column - 1).toObject();
}

QString Text(const QJsonObject& cell) { return cell[QStringLiteral("text")].toString(); }

// The parameter is a file name under the shared folder and the expected answer. SetUpTestSuite
// builds the documents once for the whole suite. It then, if soffice is on the path, resaves three
// of them into lo/. The folder is allocated on the heap so it outlives each test, and
// TearDownTestSuite deletes it.
class SpecShapes : public ::testing::TestWithParam<std::pair<const char*, bool>> {
public:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        RunTool({QStringLiteral("shapes"), folder->path()});
        lo = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
        if (lo) {
            QDir().mkpath(folder->path() + "/lo");
            // -env:UserInstallation points soffice at a throwaway profile directory instead of the
            // default one.
            QTemporaryDir profile;
            QProcess soffice;
            soffice.start(QStringLiteral("soffice"),
                          {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("docx"), QStringLiteral("--outdir"),
                           folder->path() + "/lo", folder->path() + "/cols9.docx",
                           folder->path() + "/two.docx", folder->path() + "/cols10.docx"});
            // lo stays true only if soffice ends within 120000 ms and the last input, cols10.docx,
            // was written out.
            lo = soffice.waitForFinished(120000) &&
                 QFile::exists(folder->path() + "/lo/cols10.docx");
        }
    }
    static void TearDownTestSuite() { delete folder; }
    static inline QTemporaryDir* folder = nullptr;
    static inline bool lo = false;
};

} // namespace

// The LibreOffice variants are skipped without soffice. Comparing checksums before and after
// proves the check leaves the file's bytes as they were.
TEST_P(SpecShapes, OnlyOneTableOfNineColumnsIsASpecificationAndTheFileStaysAsItWas) {
    const QString name = QString::fromUtf8(GetParam().first);
    if (name.startsWith("lo/") && !lo)
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString path = folder->path() + "/" + name;
    const QByteArray before = Checksum(path);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(IsSpecificationDocument(path), GetParam().second);
    EXPECT_EQ(Checksum(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SpecShapes,
    ::testing::Values(std::pair{"none.docx", false}, std::pair{"two.docx", false},
                      std::pair{"cols8.docx", false}, std::pair{"cols9.docx", true},
                      std::pair{"cols10.docx", false}, std::pair{"nested.docx", true},
                      std::pair{"control.docx", true}, std::pair{"lo/cols9.docx", true},
                      std::pair{"lo/two.docx", false}, std::pair{"lo/cols10.docx", false}));

// A missing file and a file that is no document both throw office::EOfficeError, and the error
// text names the file. When the document server is reported missing, the answer is false after
// exactly one message with no icon.
TEST(SpecCheck, AnUnreadableFileRaisesTheLayersErrorAndAMissingServerAnswersFalse) {
    QTemporaryDir dir;
    const QString missing = dir.path() + "/нет.docx";
    EXPECT_THROW(IsSpecificationDocument(missing), office::EOfficeError);
    const QString text = dir.path() + "/text.docx";
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a document");
    file.close();
    try {
        IsSpecificationDocument(text);
        ADD_FAILURE() << "no error";
    } catch (const office::EOfficeError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("text.docx")) << e.what();
    }

    const QString spec = dir.path() + "/spec.docx";
    CopyTemplate(spec);
    MessageRecorder messages;
    ServerMissing missingServer;
    EXPECT_FALSE(IsSpecificationDocument(spec));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка запуска OLE-сервера"));
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("Не найдено приложение MS WORD!\nВыполнение команды прервано!"));
    EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::None);
}

// Column-2 texts of a table before and after writing plain records R1, R2, …
struct PlacementCase {
    // In both lists "-" stands for an empty row. Texts starting with R stand for the records,
    // which show their descriptions, "Описание R1" and so on, in column 2.
    const char* name;
    QStringList before;
    int records;
    QStringList after;
};

class SpecPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The table grows by one row per record. Records fill rows from the first empty row that follows
// the filled ones, or from the end when none is empty. Filled rows further down are pushed below
// the records, not overwritten. For example, h h a - u1 - u2 with 3 records becomes h h a R1 R2 R3
// u1 - u2 -.
TEST_P(SpecPlacement, RowsGoFromTheFirstEmptyRowAndNoFilledRowIsWrittenOver) {
    const PlacementCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/spec.docx";
    MakeTable(path, 9, c.before);
    std::vector<SpecRecord> records;
    for (int i = 1; i <= c.records; ++i)
        records.push_back(Record(QStringLiteral("R%1").arg(i)));
    RecordingDisplay display;
    WriteSpecRecords(path, records, display);
    QStringList expected;
    for (const QString& text : c.after)
        expected << (text == "-" ? QString() : text.startsWith('R') ? "Описание " + text : text);
    EXPECT_EQ(NameColumn(path), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SpecPlacement,
    ::testing::Values(
        PlacementCase{"EmptyRowFiveBelowFilledRows", {"h", "h", "a", "b", "-", "-"}, 2,
                      {"h", "h", "a", "b", "R1", "R2", "-", "-"}},
        PlacementCase{"AllRowsFilled", {"h", "h", "a", "b"}, 2, {"h", "h", "a", "b", "R1", "R2"}},
        PlacementCase{"OneRowTable", {"h"}, 1, {"h", "R1"}},
        PlacementCase{"TwoRowTable", {"h", "h"}, 2, {"h", "h", "R1", "R2"}},
        PlacementCase{"FilledRowsBelowAnEmptyOneStay",
                      {"h", "h", "a", "-", "u1", "-", "u2"}, 3,
                      {"h", "h", "a", "R1", "R2", "R3", "u1", "-", "u2", "-"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The template's empty row 3 takes the first heading. After that, each written row adds one,
// giving 3 + 6 rows with an empty row 9 last.
TEST(SpecWriting, HeadingsTextsAndAlignmentReadBackExactly) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/spec.docx";
    CopyTemplate(path);
    SpecRecord first = Record("TE-1", "TE-1", "Температура в реакторе\nвторая строка 0...100 C");
    // Leading and trailing spaces and embedded line breaks must come back unchanged in a single
    // paragraph.
    first.Description = "  Термопреобразователь\nвторая строка\n\nс пустой  ";
    SpecRecord second = Record("");
    // The long tail, together with the empty mark and designation, must also survive as given.
    second.Description = "Нормирующий преобразователь к поз. TE-1\n" + QString(3000, QChar(0x0416));
    second.Mark = "";
    SpecRecord third = Record("PT-2", "", "Давление 0...10 кПа");
    RecordingDisplay display;
    WriteSpecRecords(path, {first, second, third}, display);

    const QJsonObject dump = Dump(path);
    const QJsonArray rows = dump["rows"].toArray();
    ASSERT_EQ(rows.size(), 3 + 6); // template rows 1-3, then one more per written row
    EXPECT_EQ(Text(CellAt(dump, 3, 2)), first.LoopPosition);
    // The position heading is bold, not underlined and left-aligned. The loop name below it is
    // plain and centred. The other eight columns of both heading rows stay empty.
    EXPECT_TRUE(CellAt(dump, 3, 2)["bold"].toBool());
    EXPECT_FALSE(CellAt(dump, 3, 2)["underline"].toBool());
    EXPECT_EQ(CellAt(dump, 3, 2)["align"].toString(), "left");
    EXPECT_EQ(Text(CellAt(dump, 4, 2)), first.LoopName);
    EXPECT_FALSE(CellAt(dump, 4, 2)["bold"].toBool());
    EXPECT_FALSE(CellAt(dump, 4, 2)["underline"].toBool());
    EXPECT_EQ(CellAt(dump, 4, 2)["align"].toString(), "center");
    for (int row : {3, 4})
        for (int column : {1, 3, 4, 5, 6, 7, 8, 9})
            EXPECT_EQ(Text(CellAt(dump, row, column)), "") << row << "," << column;

    const std::vector<std::pair<int, const SpecRecord*>> equipment{
        {5, &first}, {6, &second}, {8, &third}};
    for (const auto& [row, record] : equipment) {
        // Equipment columns in order are designation, description, mark, empty, producer, unit,
        // quantity, empty and empty. Columns 1, 6 and 7 are centred and 2, 3 and 5 left-aligned.
        // The alignment of columns 4, 8 and 9 is not checked.
        const QStringList texts{record->Designation, record->Description, record->Mark, "",
                                record->ProducerName, record->Unit, record->Quantity, "", ""};
        for (int column = 1; column <= 9; ++column) {
            const QJsonObject cell = CellAt(dump, row, column);
            EXPECT_EQ(Text(cell), texts[column - 1]) << row << "," << column;
            EXPECT_EQ(cell["paragraphs"].toInt(), 1);
            if (column != 4 && column != 8 && column != 9) {
                EXPECT_EQ(cell["align"].toString(),
                          column == 1 || column == 6 || column == 7 ? "center" : "left")
                    << row << "," << column;
            }
        }
    }
    // The third record has a name but no position, so row 7 holds only the loop name.
    EXPECT_EQ(Text(CellAt(dump, 7, 2)), third.LoopName);
    EXPECT_EQ(Text(CellAt(dump, 7, 1)), "");
    for (int column = 1; column <= 9; ++column)
        EXPECT_EQ(Text(CellAt(dump, 9, column)), "");
}

// Per record, the label gives k of 3 and the bar gives k*100/3 truncated: 33, 66, 100. After Hide,
// the display goes back to the batch's own progress. For 3 of 7 the bar shows 300/7 truncated to
// 42.
TEST(SpecWriting, ProgressTextsFollowEachRecordAndTheBatchTextsComeBack) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/spec.docx";
    CopyTemplate(path);
    RecordingDisplay display;
    display.Done = 3;
    display.Total = 7;
    WriteSpecRecords(path, {Record("A", "A"), Record("B"), Record("C")}, display);
    const QStringList expected{
        "Begin", "Show",
        "Label:Формируется спецификация. Сделано записей: 1 из 3", "Bar:33", "Repaint",
        "Label:Формируется спецификация. Сделано записей: 2 из 3", "Bar:66", "Repaint",
        "Label:Формируется спецификация. Сделано записей: 3 из 3", "Bar:100", "Repaint",
        "Hide", "Bar:42", "Label:Обработано позиций: 3 из 7", "Repaint", "Hide", "End"};
    EXPECT_EQ(display.Events, expected);

    // An empty list leaves the file byte-identical; without positions the bar stays.
    const QByteArray before = Checksum(path);
    // With no records there are no per-record events and the bytes stay the same. With Total 0, no
    // Bar event is sent.
    RecordingDisplay empty;
    WriteSpecRecords(path, {}, empty);
    EXPECT_EQ(empty.Events, QStringList({"Begin", "Show", "Hide", "Label:Обработано позиций: 0 из 0",
                                         "Repaint", "Hide", "End"}));
    EXPECT_EQ(Checksum(path), before);

    RecordingDisplay none;
    // An empty path makes the call return before Begin, so the display records nothing.
    WriteSpecRecords("", {Record("A")}, none);
    EXPECT_TRUE(none.Events.isEmpty());
}

TEST(SpecWriting, AnErrorWhileWritingKeepsTheRowsBeforeItAndASoundFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/spec.docx";
    MakeTable(path, 9, {"h", "h", "a", "-"});
    // The helper cuts row 4 down to three cells, so the write fails partway through.
    RunTool({"short", path, "4", "3"}); // row 4 has three cells; so has every row appended after it
    RecordingDisplay display;
    EXPECT_THROW(WriteSpecRecords(path, {Record("R1", "P1")}, display), office::EOfficeError);
    // The display is still closed with Hide and End after the error.
    EXPECT_EQ(display.Events.mid(display.Events.size() - 2), QStringList({"Hide", "End"}));
    // The heading went into row 4 and the appended row 5 took the record up to its column 5.
    // (Rows shorter than the grid are read by the layer: python-docx misplaces their cells.)
    const std::unique_ptr<office::Document> written = office::Document::Open(path);
    ASSERT_EQ(written->RowCount(1), 5);
    EXPECT_EQ(written->CellText(1, 4, 2), "P1");
    EXPECT_EQ(written->CellText(1, 5, 2), "Описание R1");
    EXPECT_EQ(written->CellText(1, 5, 3), "Марка R1");
    // The partly written file still opens and still passes the specification check.
    EXPECT_TRUE(IsSpecificationDocument(path));

    // An error while opening comes before the protection: nothing shown, nothing written.
    RecordingDisplay untouched;
    // The open fails before Begin, so the display records nothing.
    EXPECT_THROW(WriteSpecRecords(dir.path() + "/нет.docx", {Record("A")}, untouched),
                 office::EOfficeError);
    EXPECT_TRUE(untouched.Events.isEmpty());
}

struct CreateCase {
    const char* name;
    // result is the path expected back in the argument after the call.
    QString typed; // relative to the test folder; "ABS:" prefix keeps it as given
    QString result;
};

class SpecCreation : public ::testing::TestWithParam<CreateCase> {};

TEST_P(SpecCreation, TheExtensionRuleAndAFreshDocumentFromTheTemplate) {
    const CreateCase& c = GetParam();
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The typed path is relative, so the current folder is switched to the temporary one and
    // restored at the end.
    QDir::setCurrent(dir.path());
    QString path = c.typed;
    MessageRecorder messages(MsgResult::Ok);
    // With Ok as the answer, exactly one question is asked. The new document has the template's
    // three rows and passes the specification check.
    EXPECT_TRUE(OpenOrCreateSpecFile(path, TemplatePath()));
    EXPECT_EQ(path, c.result);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Сорвелан");
    EXPECT_EQ(messages.Messages()[0].text, "Файл с указанным именем не существует. Создать?");
    EXPECT_EQ(messages.Messages()[0].buttons, platform::MbOk | platform::MbCancel);
    EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::Question);
    EXPECT_TRUE(IsSpecificationDocument(path));
    EXPECT_EQ(Dump(dir.path() + "/" + path)["rows"].toArray().size(), 3);
    QDir::setCurrent(previous);
}

// The cases show that a name not ending in lowercase ".docx" gets ".docx" appended, including
// ".DOCX" and ".doc". The five-character "a.doc" is kept as typed, while the six-character
// "ab.doc" is extended.
INSTANTIATE_TEST_SUITE_P(
    Paths, SpecCreation,
    ::testing::Values(CreateCase{"NoExtension", "новая-спецификация", "новая-спецификация.docx"},
                      CreateCase{"CapitalExtension", "spec.DOCX", "spec.DOCX.docx"},
                      CreateCase{"OldExtension", "spec.doc", "spec.doc.docx"},
                      CreateCase{"RightExtension", "spec.docx", "spec.docx"},
                      CreateCase{"FiveCharactersKeepTheirName", "a.doc", "a.doc"},
                      CreateCase{"SixCharactersGetTheExtension", "ab.doc", "ab.doc.docx"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SpecCreation, ExistingCancelMissingTemplateAndMissingServer) {
    QTemporaryDir dir;
    const QString existing = dir.path() + "/есть.docx";
    CopyTemplate(existing);
    MessageRecorder messages(MsgResult::Cancel);
    QString path = existing;
    // An existing file opens without any question.
    EXPECT_TRUE(OpenOrCreateSpecFile(path, TemplatePath()));
    EXPECT_TRUE(messages.Messages().empty());

    path = dir.path() + "/новая";
    // Cancel on a missing file returns false, leaves the typed path as it was and creates nothing.
    EXPECT_FALSE(OpenOrCreateSpecFile(path, TemplatePath()));
    EXPECT_EQ(path, dir.path() + "/новая");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"есть.docx"}));
    messages.Clear();

    MessageRecorder ok(MsgResult::Ok);
    // Ok is answered, and the second message reports the missing template. The path is still
    // unextended.
    EXPECT_FALSE(OpenOrCreateSpecFile(path, dir.path() + "/Templates/spec.dot"));
    ASSERT_EQ(ok.Messages().size(), 2u);
    EXPECT_EQ(ok.Messages()[1].caption, "Ошибка");
    EXPECT_EQ(ok.Messages()[1].text, "Не найден шаблон спецификации\nв каталоге \"Templates\"");
    EXPECT_EQ(ok.Messages()[1].icon, platform::MsgIcon::None);
    EXPECT_EQ(path, dir.path() + "/новая");

    // The stored ".dot" setting maps to the layer's ".dotx".
    QDir().mkpath(dir.path() + "/Templates");
    QFile::copy(TemplatePath(), dir.path() + "/Templates/spec.dotx");
    ok.Clear();
    {
        ServerMissing missingServer;
        // Here the path comes back already extended, and the server error message carries the
        // Error icon, yet no file is created.
        EXPECT_FALSE(OpenOrCreateSpecFile(path, dir.path() + "/Templates/spec.dot"));
    }
    ASSERT_EQ(ok.Messages().size(), 2u);
    EXPECT_EQ(ok.Messages()[1].caption, "Ошибка");
    EXPECT_EQ(ok.Messages()[1].text,
              "Не найдено приложение MS WORD!\nВыполнение команды прервано!");
    EXPECT_EQ(ok.Messages()[1].icon, platform::MsgIcon::Error);
    EXPECT_EQ(path, dir.path() + "/новая.docx");
    EXPECT_FALSE(QFile::exists(path));

    path = dir.path() + "/новая";
    // With the server available, the same call creates the document from spec.dotx.
    EXPECT_TRUE(OpenOrCreateSpecFile(path, dir.path() + "/Templates/spec.dot"));
    EXPECT_TRUE(IsSpecificationDocument(path));
}

TEST(SpecCreation, AnExistingDocumentUnderTheExtendedNameIsTakenNotReplaced) {
    QTemporaryDir dir;
    const QString users = dir.path() + "/объект.docx";
    MakeTable(users, 9, {"h", "h", "пользователь"});
    const QByteArray before = Checksum(users);
    MessageRecorder messages(MsgResult::Ok);
    QString path = dir.path() + "/объект";
    // The typed name is extended to the existing user document, which is taken as it is. Its
    // checksum shows it is not replaced by the template.
    EXPECT_TRUE(OpenOrCreateSpecFile(path, TemplatePath()));
    EXPECT_EQ(path, users);
    EXPECT_EQ(Checksum(users), before);
}
