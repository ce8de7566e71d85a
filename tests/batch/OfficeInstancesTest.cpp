/*
 * Tests opening, saving and releasing workbook and document instances, the lock-file check for a
 * file, the search for the first empty specification row, and the write refusals reported before
 * saving, using files written into a temporary directory. Servers swaps in an availability answer
 * and a desktop opener for one test and restores the previous ones when destroyed, so no real
 * office server or desktop is reached. Book writes a two-sheet workbook once per test and returns
 * the same path afterwards. The parameterized suites build one file per case and compare a single
 * answer with the expected one.
 */
#include "batch/OfficeInstances.h"
#include "platform/OfficeTestSupport.h"
#include "platform/core/System.h"
#include "platform/office/OfficePackage.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace office_test;

namespace {

// Installs an availability query and a desktop opener for one test.
class Servers {
public:
    // The setters hand back the handlers they replace; these are kept in query_ and opener_ for
    // the destructor.
    explicit Servers(bool present)
        : query_(platform::SetAvailabilityQuery(
              [present](platform::OfficeServer) { return present; })),
          opener_(platform::SetDesktopOpener([this](const QString& path) {
              // Every path the code under test asks to show is collected, and the opening always
              // reports success.
              opened.push_back(path);
              return true;
          })) {}
    // Restoring here puts the previous handlers back even when the test fails.
    ~Servers() {
        platform::SetAvailabilityQuery(std::move(query_));
        platform::SetDesktopOpener(std::move(opener_));
    }
    std::vector<QString> opened;

private:
    platform::AvailabilityQuery query_;
    platform::DesktopOpener opener_;
};

class OfficeInstancesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The file is written only if it is missing, so later calls in one test return the same file
    // with any saved changes. Sheet 1 has "контур" in B6 and sheet 2 is empty.
    QString Book() {
        const QString path = dir.path() + QStringLiteral("/input.xlsx");
        if (!QFileInfo::exists(path))
            WriteZip(path,
                     WorkbookParts({"<sheetData><row r=\"6\"><c r=\"B6\" "
                                    "t=\"inlineStr\"><is><t>контур</t></is></c></row></sheetData>",
                                    "<sheetData/>"}));
        return path;
    }
};

TEST_F(OfficeInstancesTest, WorkbookIsSavedAndReleasedOnEveryPath) {
    Servers servers(true);
    const QString path = Book();
    ExcelInstance excel;
    office::Worksheet* sheet = nullptr;
    OpenExcelWorksheet(excel, sheet, path, 2);
    ASSERT_FALSE(excel.IsEmpty());
    ASSERT_NE(sheet, nullptr);
    // Row 6, column 24 of sheet 2; the reopening below must read it back after the save.
    sheet->SetCellText(6, 24, QStringLiteral("код"));
    SaveAndQuitExcel(excel);
    EXPECT_TRUE(excel.IsEmpty());
    OpenExcelWorksheet(excel, sheet, path, 2);
    EXPECT_EQ(sheet->CellText(6, 24), QStringLiteral("код"));

    // A failed opening leaves the instance empty, holding nothing.
    EXPECT_THROW(OpenExcelWorksheet(excel, sheet, path, 3), office::EOfficeError);
    EXPECT_TRUE(excel.IsEmpty());
    EXPECT_EQ(sheet, nullptr);
    EXPECT_THROW(OpenExcelWorksheet(excel, sheet, dir.path() + QStringLiteral("/none.xlsx"), 1),
                 office::EOfficeError);
    EXPECT_TRUE(excel.IsEmpty());

    // Left open for the user: the file as saved, without the unsaved change.
    const QByteArray sum = Checksum(path);
    OpenExcelWorksheet(excel, sheet, path, 1);
    sheet->SetCellText(6, 1, QStringLiteral("не сохранено"));
    // The file is handed to the desktop opener exactly once, with the same path.
    EXPECT_TRUE(QuitExcelForUser(excel));
    EXPECT_TRUE(excel.IsEmpty());
    ASSERT_EQ(servers.opened.size(), 1u);
    EXPECT_EQ(servers.opened[0], path);
    EXPECT_EQ(Checksum(path), sum);
}

TEST_F(OfficeInstancesTest, MissingServerIsAnErrorAndNothingIsHeld) {
    Servers servers(false);
    ExcelInstance excel;
    office::Worksheet* sheet = nullptr;
    const QString book = Book();
    try {
        OpenExcelWorksheet(excel, sheet, book, 1);
        ADD_FAILURE() << "no error";
    } catch (const office::EOfficeError& e) {
        // The error names the missing server.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("MS EXCEL")));
    }
    EXPECT_TRUE(excel.IsEmpty());
    WordInstance word;
    EXPECT_THROW(OpenWordDocument(word, book), office::EOfficeError);
    EXPECT_TRUE(word.IsEmpty());
    // Without the server nothing can have the file open.
    QFile(dir.path() + QStringLiteral("/~$input.xlsx")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(IsWorkbookOpenInExcel(book));
    EXPECT_FALSE(IsDocumentOpenInWord(book));
}

TEST_F(OfficeInstancesTest, DocumentErrorsReleaseAndLeaveTheFileWhole) {
    Servers servers(true);
    const QString path = dir.path() + QStringLiteral("/spec.docx");
    WriteZip(
        path,
        DocumentParts(
            "<w:tbl><w:tblGrid><w:gridCol/></w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"));
    // The table has one grid column and one row, so it has a single cell.
    const QByteArray sum = Checksum(path);
    WordInstance word;
    OpenWordDocument(word, path);
    word.Document->SetCellText(1, 1, 1, QStringLiteral("x"));
    // The second address lies beyond that single cell and must raise an error.
    EXPECT_THROW(word.Document->SetCellText(1, 1, 2, QStringLiteral("y")), office::EOfficeError);
    QuitWord(word);
    EXPECT_TRUE(word.IsEmpty());
    // Quitting after the error keeps the file as it was; the "x" written before was never saved.
    EXPECT_EQ(Checksum(path), sum);
    // A workbook opened as a document must fail and leave the instance empty.
    EXPECT_THROW(OpenWordDocument(word, Book()), office::EOfficeError); // a workbook
    EXPECT_TRUE(word.IsEmpty());
}

struct EmptyRowCase {
    const char* name;
    // Each inner vector is one table row, and an empty text becomes a cell with an empty
    // paragraph.
    std::vector<std::vector<std::string>> rows; // column 1 and column 2 texts
    int expected;
};

class FindFirstEmptySpecRowTest : public OfficeInstancesTest,
                                  public ::testing::WithParamInterface<EmptyRowCase> {};

TEST_P(FindFirstEmptySpecRowTest, LooksAtColumnTwoFromRowThree) {
    Servers servers(true);
    std::string table = "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>";
    for (const auto& row : GetParam().rows) {
        table += "<w:tr>";
        for (const std::string& text : row)
            table += text.empty() ? "<w:tc><w:p/></w:tc>"
                                  : "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
        table += "</w:tr>";
    }
    const QString path = dir.path() + QStringLiteral("/spec.docx");
    WriteZip(path, DocumentParts(table + "</w:tbl>"));
    WordInstance word;
    OpenWordDocument(word, path);
    EXPECT_EQ(FindFirstEmptySpecRow(word), GetParam().expected);
}

// Only column 2 from row 3 down is examined, and 0 means no such empty row. In
// "EmptyRowFiveBelowFilledRows", column 2 reads b, 2, x, y, "", "", so row 5 is the first empty
// one. In "HeadingRowsNeverExamined", rows 1 and 2 are empty but skipped, row 3 holds "z", and so
// the answer is 4.
INSTANTIATE_TEST_SUITE_P(
    Tables, FindFirstEmptySpecRowTest,
    ::testing::Values(
        EmptyRowCase{"OneRow", {{"", ""}}, 0},
        EmptyRowCase{"TwoRows", {{"Позиция", "Техпараметр"}, {"1", ""}}, 0},
        EmptyRowCase{"AllFilled", {{"a", "b"}, {"1", "2"}, {"", "x"}, {"", "y"}}, 0},
        EmptyRowCase{"EmptyRowFiveBelowFilledRows",
                     {{"a", "b"}, {"1", "2"}, {"", "x"}, {"", "y"}, {"", ""}, {"", ""}},
                     5},
        EmptyRowCase{"OtherColumnsFilledStillEmpty", {{"a", "b"}, {"1", "2"}, {"TE-1", ""}}, 3},
        EmptyRowCase{"HeadingRowsNeverExamined", {{"", ""}, {"", ""}, {"", "z"}, {"", ""}}, 4}),
    [](const auto& p) { return std::string(p.param.name); });

struct LockCase {
    const char* name;
    const char* file; // the file asked about
    const char* lock; // the lock file made ("" none)
    bool inOtherFolder;
    bool expected;
};

class LockFileTest : public OfficeInstancesTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockFileTest, OpenWhenALockFileLiesBesideIt) {
    Servers servers(true);
    const LockCase& c = GetParam();
    QDir(dir.path()).mkpath(QStringLiteral("other"));
    const QString file = dir.path() + QLatin1Char('/') + QString::fromUtf8(c.file);
    QFile(file).open(QIODevice::WriteOnly);
    // An empty lock name leaves the folder without a lock file.
    if (*c.lock)
        QFile(dir.path() + (c.inOtherFolder ? QStringLiteral("/other/") : QStringLiteral("/")) +
              QString::fromUtf8(c.lock))
            .open(QIODevice::WriteOnly);
    EXPECT_EQ(IsWorkbookOpenInExcel(file), c.expected);
    EXPECT_EQ(IsDocumentOpenInWord(file), c.expected);
}

// A lock counts only in the file's own folder and only with exact letter case. The Word case
// expects the name with its first two characters replaced by "~$".
INSTANTIATE_TEST_SUITE_P(
    Locks, LockFileTest,
    ::testing::Values(
        LockCase{"None", "input.xlsx", "", false, false},
        LockCase{"LibreOffice", "input.xlsx", ".~lock.input.xlsx#", false, true},
        LockCase{"MicrosoftOffice", "input.xlsx", "~$input.xlsx", false, true},
        LockCase{"WordLongName", "specification.docx", "~$ecification.docx", false, true},
        LockCase{"CyrillicName", "спецификация.docx", ".~lock.спецификация.docx#", false, true},
        LockCase{"LetterCaseDiffers", "input.xlsx", "~$Input.xlsx", false, false},
        LockCase{"OtherFileLocked", "input.xlsx", ".~lock.input2.xlsx#", false, false},
        LockCase{"LockInOtherFolder", "input.xlsx", ".~lock.input.xlsx#", true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// What the save would meet only after every dialog of a run is told before it.
struct UpFrontCase {
    const char* name;
    // Length, in bytes, of the generated file name.
    int nameBytes;
    bool sticky;        // another user's file in a folder such as /tmp, tried as another user
    const char* reason; // null: none
};

class UpFrontRefusals : public OfficeInstancesTest,
                        public ::testing::WithParamInterface<UpFrontCase> {};

TEST_P(UpFrontRefusals, NameTheReason) {
    const UpFrontCase& c = GetParam();
    QDir(dir.path()).mkdir(QStringLiteral("shared"));
    const QString path =
        dir.path() + QStringLiteral("/shared/") + NameOfBytes(c.nameBytes, QStringLiteral(".xlsx"));
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    if (c.sticky)
        ShareInStickyFolder(path);
    // The check is wrapped in a std::function so the sticky case can run it as another user. On a
    // mismatch it prints the reason, so the failure can be diagnosed.
    const std::function<bool()> check = [&] {
        const QString reason = WriteProtection(path);
        // With a null reason the result must be empty; otherwise it must contain the expected
        // text.
        const bool ok = c.reason ? reason.contains(QString::fromUtf8(c.reason)) : reason.isEmpty();
        if (!ok)
            std::printf("%s\n", reason.toUtf8().constData());
        return ok;
    };
    EXPECT_TRUE(c.sticky ? testing_support::RunUnprivileged(check) : check());
}

// 247 bytes passes while 248 is refused, and the message names the byte count.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpFrontRefusals,
    ::testing::Values(
        UpFrontCase{"Name247BytesPasses", 247, false, nullptr},
        UpFrontCase{"Name248Bytes", 248, false, "имя файла слишком длинное (248 байт"},
        UpFrontCase{"Name255Bytes", 255, false, "имя файла слишком длинное (255 байт"},
        UpFrontCase{"OthersFileInStickyFolder", 10, true,
                    "заменять в ней файлы других пользователей запрещено"}),
    [](const auto& p) { return std::string(p.param.name); });

// Opening a FIFO for reading blocks until a writer appears, so the answer within a second shows
// the lock is found without opening it.
TEST_F(OfficeInstancesTest, AFifoAsTheLockHoldsTheFileAtOnceAndIsNamed) {
    Servers servers(true);
    const QString file = dir.path() + QStringLiteral("/input.xlsx");
    const QString lock = dir.path() + QStringLiteral("/.~lock.input.xlsx#");
    QFile(file).open(QIODevice::WriteOnly);
    // mkfifo returns 0 on success; the lock is made as a FIFO, not an ordinary file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(IsWorkbookOpenInExcel(file));
    // The note names the lock's full path in double quotes; for a file with no lock beside it, the
    // note is empty.
    EXPECT_TRUE(LockNote(file).contains(u'"' + lock + u'"'));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(LockNote(dir.path() + QStringLiteral("/other.xlsx")), QString());
}

} // namespace
