// Workbooks and documents other programs hold, change or reach through links, and saves killed
// midway.
#include "OfficeTestSupport.h"
#include "platform/office/Document.h"
#include "platform/office/LockFiles.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace office_test;

namespace {

std::string Error(const std::function<void()>& f) {
    try {
        f();
    } catch (const office::EOfficeError& e) {
        return e.Message().toStdString();
    }
    return "<no error>";
}

std::string Cell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A workbook whose cells A1:A<rows> all hold `text`.
void WriteBook(const QString& path, const std::string& text, int rows = 1) {
    std::string data = "<sheetData>";
    for (int r = 1; r <= rows; ++r)
        data += "<row r=\"" + std::to_string(r) + "\">" + Cell("A" + std::to_string(r), text) +
                "</row>";
    WriteZip(path, WorkbookParts({data + "</sheetData>"}));
}

QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class Contested : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

TEST_F(Contested, HeldFilesCarryALockOfficeSuitesReadUntilReleased) {
    const QString book = Path(QStringLiteral("книга.xlsx"));
    const QString lock = Path(QStringLiteral(".~lock.книга.xlsx#"));
    WriteBook(book, "x");
    {
        auto held = office::Workbook::Open(book);
        ASSERT_TRUE(QFileInfo::exists(lock));
        // LibreOffice's form: name, system user, host, time, user's URL, ending with ";".
        const QString entry = QString::fromUtf8(Bytes(lock));
        EXPECT_EQ(entry.count(QLatin1Char(',')), 4) << entry.toStdString();
        EXPECT_TRUE(entry.startsWith(QLatin1String("Dravonel,"))) << entry.toStdString();
        EXPECT_TRUE(entry.endsWith(QLatin1Char(';'))) << entry.toStdString();
        EXPECT_TRUE(office::IsOpenElsewhere(book));
        held->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
        held->Save();
        EXPECT_TRUE(QFileInfo::exists(lock));
    }
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(office::IsOpenElsewhere(book));

    // Released on the error path too: a document is no workbook.
    const QString doc = Path(QStringLiteral("doc.docx"));
    WriteZip(doc, DocumentParts(""));
    EXPECT_NE(Error([&] { office::Workbook::Open(doc); }).find("не является книгой"),
              std::string::npos);
    {
        auto held = office::Document::Open(doc);
        EXPECT_TRUE(office::IsOpenElsewhere(doc));
    }
    EXPECT_EQ(Files(dir.path()), QStringList({"doc.docx", "книга.xlsx"}));
}

TEST_F(Contested, AnotherProgramsLockStaysAndALockLeftByAKilledRunIsTakenOver) {
    const QString book = Path(QStringLiteral("book.xlsx"));
    const QString lock = Path(QStringLiteral(".~lock.book.xlsx#"));
    WriteBook(book, "x");
    const QByteArray theirs = ",alice,otherhost,14.12.2026 10:00,file:///home/alice/.config/lo;";
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(theirs);
    }
    office::Workbook::Open(book)->Sheet(1).CellText(1, 1);
    EXPECT_EQ(Bytes(lock), theirs);
    EXPECT_TRUE(office::IsOpenElsewhere(book));

    // Ours, from a process that has ended: nobody holds the file.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Dravonel,user,") + host +
                ",14.12.2026 10:00,dravonel-pid:" + QByteArray::number(endedId) + ";");
    }
    EXPECT_FALSE(office::IsOpenElsewhere(book));
    {
        auto held = office::Workbook::Open(book);
        EXPECT_TRUE(Bytes(lock).endsWith("dravonel-pid:" + QByteArray::number(getpid()) + ";"));
    }
    EXPECT_FALSE(QFileInfo::exists(lock));
}

// Another program saves the file while it is held here: the save stops, the other program's
// file stays as that program wrote it.
struct ChangeCase {
    const char* name;
    std::function<void(const QString& path)> change;
    const char* told;
};

class ChangedUnderneath : public ::testing::TestWithParam<ChangeCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(ChangedUnderneath, IsNeverOverwritten) {
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    WriteBook(path, "ours before");
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("ours after"));
    GetParam().change(path);
    const QByteArray theirs = Bytes(path);
    const QStringList files = Files(dir.path());
    const std::string error = Error([&] { book->Save(); });
    EXPECT_NE(error.find("book.xlsx"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().told), std::string::npos) << error;
    EXPECT_EQ(Bytes(path), theirs);
    EXPECT_EQ(Files(dir.path()), files); // no temporary file either
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ChangedUnderneath,
    ::testing::Values(
        // Office programs write a new file and rename it over the old one.
        ChangeCase{"ByRename",
                   [](const QString& path) {
                       WriteBook(path + ".new", "theirs");
                       ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(),
                                          QFile::encodeName(path).constData()),
                                 0);
                   },
                   "изменён или заменён другой программой после открытия"},
        ChangeCase{"InPlace",
                   [](const QString& path) {
                       const QByteArray before = Bytes(path);
                       WriteBook(path + ".new", "theirs, longer");
                       QFile f(path);
                       ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
                       f.write(Bytes(path + ".new"));
                       QFile::remove(path + ".new");
                   },
                   "изменён или заменён другой программой после открытия"},
        ChangeCase{"Removed", [](const QString& path) { QFile::remove(path); },
                   "удалён другой программой во время работы; изменения не записаны"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Contested, APartReadAfterTheFileChangedNamesFilePartAndCause) {
    // Rows that do not deflate to nothing, so that the sheet is read from the disk, not from
    // what was buffered while the archive's directory was read.
    auto write = [](const QString& path, int salt) {
        std::string data = "<sheetData>";
        for (int r = 1; r <= 5000; ++r)
            data += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                    std::to_string((r * 7919 + salt) % 100003) + "</v></c></row>";
        WriteZip(path, WorkbookParts({data + "</sheetData>"}));
    };
    const QString path = Path(QStringLiteral("book.xlsx"));
    write(path, 0);
    auto book = office::Workbook::Open(path);
    // Rewritten in place, as an editor without atomic saves does.
    write(path + ".new", 1);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(Bytes(path + ".new"));
    }
    const std::string error = Error([&] { book->Sheet(1).CellText(1, 1); });
    EXPECT_NE(error.find("book.xlsx"), std::string::npos) << error;
    EXPECT_NE(error.find("xl/worksheets/sheet1.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("файл изменён другой программой после открытия"), std::string::npos)
        << error;
}

// A copy program rewrites the held file in place: the parts the save would copy from it are
// gone, and the message says what happened, not the archive's error code.
TEST_F(Contested, AFileRewrittenInPlaceIsToldAsChanged) {
    auto noise = [](int salt) {
        std::string data = "<sheetData>";
        for (int r = 1; r <= 5000; ++r)
            data += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                    "\"><v>" + std::to_string((r * 7919 + salt) % 100003) + "</v></c></row>";
        return data + "</sheetData>";
    };
    const QString path = Path(QStringLiteral("book.xlsx"));
    WriteZip(path, WorkbookParts({"<sheetData/>", noise(0)}));
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("ours"));
    WriteZip(path + ".new", WorkbookParts({noise(1), "<sheetData/>", noise(2)}));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(Bytes(path + ".new"));
    }
    const QByteArray theirs = Bytes(path);
    const std::string error = Error([&] { book->Save(); });
    EXPECT_NE(error.find("book.xlsx"), std::string::npos) << error;
    EXPECT_NE(error.find("другой программой"), std::string::npos) << error;
    EXPECT_EQ(error.find("ошибка архива"), std::string::npos) << error;
    EXPECT_EQ(Bytes(path), theirs);
}

TEST_F(Contested, ALinkIsWrittenThroughToItsTarget) {
    const QString realFolder = Path(QStringLiteral("real"));
    const QString linkFolder = Path(QStringLiteral("links"));
    QDir().mkpath(realFolder);
    QDir().mkpath(linkFolder);
    const QString target = realFolder + QStringLiteral("/book.xlsx");
    const QString link = linkFolder + QStringLiteral("/ссылка.xlsx");
    WriteBook(target, "before");
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/book.xlsx"), link));
    {
        auto book = office::Workbook::Open(link);
        EXPECT_TRUE(office::IsOpenElsewhere(target));
        EXPECT_TRUE(office::IsOpenElsewhere(link));
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("after"));
        book->Save();
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("after again"));
        book->Save();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(office::Workbook::Open(target)->Sheet(1).CellText(1, 1),
              QStringLiteral("after again"));
    EXPECT_EQ(Files(realFolder), QStringList({"book.xlsx"}));
    EXPECT_EQ(Files(linkFolder), QStringList({"ссылка.xlsx"}));
}

TEST_F(Contested, KilledSavesLeaveTheOldOrTheNewFileAndTheNextSaveClearsTheirLeftovers) {
    const QString path = Path(QStringLiteral("book.xlsx"));
    const int rows = 4000;
    WriteBook(path, "0", rows);
    int leftoversSeen = 0;
    for (int run = 0; run < 20; ++run) {
        QProcess saver;
        saver.start(QStringLiteral(DRAVONEL_SAVE_LOOP), {path, QString::number(rows)});
        ASSERT_TRUE(saver.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(30, 400));
        saver.kill(); // SIGKILL
        saver.waitForFinished();

        // Whole: one generation throughout, the last one saved or the one being saved.
        QStringList seen;
        {
            auto book = office::Workbook::Open(path);
            office::Worksheet& sheet = book->Sheet(1);
            const QString first = sheet.CellText(1, 1);
            for (int row = 1; row <= rows; row += 97)
                if (sheet.CellText(row, 1) != first)
                    seen << sheet.CellText(row, 1);
            ASSERT_TRUE(seen.isEmpty()) << "run " << run << ": a torn file";
        }
        const QStringList before = Files(dir.path());
        leftoversSeen +=
            int(before.size()) - 1 - int(before.contains(QStringLiteral(".~lock.book.xlsx#")));
        {
            auto book = office::Workbook::Open(path);
            book->Sheet(1).SetCellText(rows, 2, QString::number(run));
            book->Save();
        }
        EXPECT_EQ(Files(dir.path()), QStringList({"book.xlsx"})) << "run " << run;
    }
    // How often a kill hit a save midway (it varies with the machine's speed).
    RecordProperty("leftovers_before_next_save", leftoversSeen);
    std::printf("temporary files left by the 20 kills: %d\n", leftoversSeen);
}

TEST_F(Contested, AnotherSavesTemporaryFileIsLeftAlone) {
    // A leftover of our own naming is removed by the next save, a file merely like it is not.
    const QString path = Path(QStringLiteral("book.xlsx"));
    WriteBook(path, "x");
    for (const char* name : {".book.xlsx.AbC123", ".book.xlsx.AbC123.xY9zzz"})
        QFile(Path(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    for (const char* name : {".book.xlsx.toolong1", ".other.xlsx.AbC123", "book.xlsx.AbC123"})
        QFile(Path(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
    book->Save();
    EXPECT_EQ(Files(dir.path()),
              QStringList({".book.xlsx.toolong1", ".other.xlsx.AbC123", ".~lock.book.xlsx#",
                           "book.xlsx", "book.xlsx.AbC123"}));
}

} // namespace
