// Workbooks and documents other programs hold, change or reach through links, and saves killed
// midway.
#include "OfficeTestSupport.h"
#include "platform/office/Document.h"
#include "platform/office/LockFiles.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/Workbook.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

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

// The message of a save refused before anything was written; "<not refused>" otherwise.
std::string Refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const office::ESaveRefused& e) {
        return e.Message().toStdString();
    } catch (const office::EOfficeError& e) {
        return "<failed otherwise> " + e.Message().toStdString();
    }
    return "<not refused>";
}

bool Has(const std::string& text, const QString& part) {
    return text.find(part.toStdString()) != std::string::npos;
}

double SecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The id of a process that has ended.
qint64 EndedProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    ended.waitForStarted();
    const qint64 id = ended.processId();
    ended.waitForFinished();
    return id;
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

constexpr const char* kTable = "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";

QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A lock this program left for a process of this machine that has ended.
QByteArray StaleLock() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return QByteArray("Dravonel,user,") + host +
           ",14.12.2026 10:00,dravonel-pid:" + QByteArray::number(EndedProcessId()) + ";";
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray kTheirLock = ",alice,otherhost,14.12.2026 10:00,file:///home/alice/.config/lo;";

// Another program's lock put in place of whatever lies at `lock`, as office programs write it.
void PutTheirLock(const QString& lock) {
    WriteFile(lock + ".new", kTheirLock);
    ASSERT_EQ(
        ::rename(QFile::encodeName(lock + ".new").constData(), QFile::encodeName(lock).constData()),
        0);
}

// A test of cases, each in a folder of its own.
template <typename Case> class InFolder : public ::testing::TestWithParam<Case> {
protected:
    QTemporaryDir dir;
};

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

    // This machine's tag, as our own lock carries it.
    EXPECT_TRUE(QFile::remove(lock));
    QByteArray tag;
    {
        auto held = office::Workbook::Open(book);
        const QByteArray own = Bytes(lock);
        const QByteArray process = "dravonel-pid:" + QByteArray::number(getpid()) + "@";
        ASSERT_TRUE(own.contains(process)) << own.toStdString();
        tag = own.mid(own.indexOf(process) + process.size()).chopped(1);
    }
    EXPECT_FALSE(QFileInfo::exists(lock));

    // Ours, from a process that has ended: nobody holds the file, unless another machine of
    // this one's name (another container) wrote it.
    const QByteArray endedId = QByteArray::number(EndedProcessId());
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const QByteArray otherTag = tag == "0000000000000001" ? "0000000000000002" : "0000000000000001";
    const std::pair<QByteArray, bool> cases[] = {
        {endedId + "@" + tag, false},
        {endedId, false}, // written by an earlier version: the host name decides
        {endedId + "@" + otherTag, true},
    };
    for (const auto& [process, held] : cases) {
        const QByteArray stale =
            QByteArray("Dravonel,user,") + host + ",14.12.2026 10:00,dravonel-pid:" + process + ";";
        {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(stale);
        }
        EXPECT_EQ(office::IsOpenElsewhere(book), held) << process.toStdString();
        {
            auto opened = office::Workbook::Open(book);
            EXPECT_EQ(Bytes(lock) == stale, held) << process.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(lock), held) << process.toStdString();
        QFile::remove(lock);
    }
}

// Another program saves the file while it is held here: the save stops, the other program's
// file stays as that program wrote it.
struct ChangeCase {
    const char* name;
    std::function<void(const QString& path)> change;
    const char* told = "";
    bool saved = false; // new times or mode, the same bytes: nothing of theirs to lose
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
    if (GetParam().saved) {
        const QFileInfo before(path);
        EXPECT_EQ(Error([&] { book->Save(); }), "<no error>");
        EXPECT_EQ(office::Workbook::Open(path)->Sheet(1).CellText(1, 1), "ours after");
        EXPECT_EQ(QFileInfo(path).permissions(), before.permissions());
        return;
    }
    const std::string error = Refusal([&] { book->Save(); });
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
                   "удалён другой программой во время работы; изменения не записаны"},
        ChangeCase{"SameSizeOtherBytes",
                   [](const QString& path) {
                       QFile f(path);
                       ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                       const QByteArray bytes = f.readAll();
                       f.seek(0);
                       f.write(bytes.left(bytes.size() - 1) + char(bytes.back() ^ 1));
                   },
                   "изменён или заменён другой программой после открытия"},
        ChangeCase{"Touched",
                   [](const QString& path) {
                       const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
                       ASSERT_EQ(
                           ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
                   },
                   "", true},
        ChangeCase{"ModeChanged",
                   [](const QString& path) {
                       ASSERT_TRUE(
                           QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
                   },
                   "", true},
        // As sync programs do: a new file of the same bytes renamed into place.
        ChangeCase{"ReplacedByAnIdenticalCopy",
                   [](const QString& path) {
                       ASSERT_TRUE(QFile::copy(path, path + ".new"));
                       ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(),
                                          QFile::encodeName(path).constData()),
                                 0);
                   },
                   "", true},
        ChangeCase{"RewrittenWithTheSameBytes",
                   [](const QString& path) {
                       const QByteArray bytes = Bytes(path);
                       QThread::msleep(10);
                       QFile f(path);
                       ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
                       f.write(bytes);
                   },
                   "", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Contested, APartReadAfterTheFileChangedIsTheOneOpened) {
    // Rows that do not deflate to nothing, so that the sheet is not in what the archive's
    // directory brought along.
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
    EXPECT_EQ(book->Sheet(1).CellText(1, 1), QString::number(7919 % 100003));
    book->Sheet(1).SetCellText(2, 2, QStringLiteral("ours"));
    EXPECT_TRUE(Has(Refusal([&] { book->Save(); }),
                    QStringLiteral("изменён или заменён другой программой после открытия")));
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

// Files beside the one saved: only what this program left when killed goes, whatever the save.
enum class SaveKind { Workbook, Document, FromTemplate };

using SaveNeighbours = InFolder<SaveKind>;

TEST_P(SaveNeighbours, OnlyLeftoversOfEndedProcessesOfOursGo) {
    const SaveKind kind = GetParam();
    const QString name =
        kind == SaveKind::Workbook ? QStringLiteral("plan.xlsx") : QStringLiteral("spec.docx");
    const QString path = dir.path() + u'/' + name;
    if (kind == SaveKind::Workbook)
        WriteBook(path, "x");
    else if (kind == SaveKind::Document)
        WriteZip(path, DocumentParts(kTable));
    auto file = [&](const QString& n) { return dir.path() + u'/' + n; };
    auto make = [&](const QString& n) {
        QFile f(file(n));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    };

    // A copy program writing its temporary file, and a process of ours that still runs.
    const QString copying = u'.' + name + QStringLiteral(".AbC123");
    make(copying);
    QProcess writer;
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 3>>\"$0\"; while :; do echo x >&3; sleep 0.05; done"),
                  file(copying)});
    ASSERT_TRUE(writer.waitForStarted());
    QByteArray own;
    const int ownFd = office::CreateMarkedFile(QFile::encodeName(dir.path()), own);
    ASSERT_GE(ownFd, 0);
    ::close(ownFd);
    // ".~dravonel-HOST-PID-XXXXXX": the same machine, other processes.
    const QStringList mark = QFileInfo(QFile::decodeName(own)).fileName().split(u'-');
    ASSERT_EQ(mark.size(), 4);
    auto marked = [&](const QString& host, qint64 pid) {
        return mark[0] + u'-' + host + u'-' + QString::number(pid) + QStringLiteral("-AbC123");
    };
    const qint64 ended = EndedProcessId();
    QStringList survivors{
        u'.' + name + QStringLiteral(".backup"),
        u'.' + name + QStringLiteral(".notes1"),
        u'.' + name + QStringLiteral(".backup.v2copy"),
        marked(mark[1], writer.processId()),
        marked(QStringLiteral("0badf00d") == mark[1] ? QStringLiteral("0badf00e")
                                                     : QStringLiteral("0badf00d"),
               ended),
        marked(mark[1], ended) + QStringLiteral(".toolong"),
        marked(mark[1], ended).replace(QStringLiteral("-AbC123"), QStringLiteral("-AbC12")),
    };
    // ".~dravonel-HOST-PID-XXXXXX", HOST a tag of the machine's name alone, as written before the
    // machine's id was added.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::uint32_t hash = 2166136261u;
    for (const char* c = host; *c; ++c)
        hash = (hash ^ std::uint8_t(*c)) * 16777619u;
    const QString earlier = QString::number(hash, 16).rightJustified(8, u'0');
    const QString otherEarlier = earlier == QStringLiteral("0badcafe") ? QStringLiteral("0badcaff")
                                                                       : QStringLiteral("0badcafe");
    survivors
        << marked(earlier, writer.processId()) << marked(otherEarlier, ended)
        << marked(earlier.left(7), ended) << marked(earlier + u'0', ended)
        << marked(earlier, ended) + QStringLiteral(".toolong")
        << marked(earlier, ended).replace(QStringLiteral("-AbC123"), QStringLiteral("-AbC12"));
    const QStringList leftovers{
        marked(mark[1], ended), marked(mark[1], ended) + QStringLiteral(".xY9zzz"),
        marked(earlier, ended), marked(earlier, ended) + QStringLiteral(".xY9zzz")};
    for (const QString& n : survivors + leftovers)
        make(n);
    QStringList kept = survivors;
    kept << copying << QFileInfo(QFile::decodeName(own)).fileName() << name;
    // Another user's file of our own naming stays (the superuser can make one).
    if (::geteuid() == 0) {
        for (const QString& tag : {mark[1], earlier}) {
            const QString others =
                marked(tag, ended).replace(QStringLiteral("AbC123"), QStringLiteral("nobody"));
            make(others);
            ASSERT_EQ(::chown(QFile::encodeName(file(others)).constData(), 65534, 65534), 0);
            kept << others;
        }
    }
    auto inode = [&](const QString& n) {
        struct stat st {};
        return ::stat(QFile::encodeName(file(n)).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const auto copyingInode = inode(copying);

    switch (kind) {
    case SaveKind::Workbook: {
        auto book = office::Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
        book->Save();
        break;
    }
    case SaveKind::Document: {
        auto doc = office::Document::Open(path);
        doc->AppendRow(1);
        doc->Save();
        break;
    }
    case SaveKind::FromTemplate:
        office::Document::CreateFromTemplate(
            QStringLiteral(DRAVONEL_TEMPLATES) + QStringLiteral("/spec.dotx"), path);
        break;
    }
    writer.kill();
    writer.waitForFinished();
    kept.sort();
    EXPECT_EQ(Files(dir.path()), kept);
    EXPECT_EQ(inode(copying), copyingInode);
    ::unlink(own.constData());
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveNeighbours,
                         ::testing::Values(SaveKind::Workbook, SaveKind::Document,
                                           SaveKind::FromTemplate),
                         [](const auto& p) {
                             return p.param == SaveKind::Workbook   ? std::string("Workbook")
                                    : p.param == SaveKind::Document ? std::string("Document")
                                                                    : std::string("FromTemplate");
                         });

// Lock files no office program writes: nothing waits on them, and they hold the file until the
// user removes them, which the message makes possible by naming them.
struct OddLock {
    const char* name;
    std::function<void(const QString& lock)> make;
    bool unprivileged = false; // the superuser reads any file
};

using UnusableLocks = InFolder<OddLock>;

TEST_P(UnusableLocks, HoldTheFileAndNeverWait) {
    const QString path = dir.path() + QStringLiteral("/src.xlsx");
    const QString lock = dir.path() + QStringLiteral("/.~lock.src.xlsx#");
    WriteBook(path, "x");
    GetParam().make(lock);
    const QByteArray before = Bytes(path);
    if (GetParam().unprivileged) {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        ::chmod(QFile::encodeName(path).constData(), 0666);
    }
    const std::function<bool()> check = [&] {
        bool ok = true;
        const double seconds = SecondsOf([&] {
            const office::FoundLock found = office::FindLock(path);
            ok = ok && office::IsOpenElsewhere(path) && found.unusable && found.path == lock;
            auto book = office::Workbook::Open(path);
            book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
            const std::string error = Refusal([&] { book->Save(); });
            ok =
                ok && Has(error, path) && Has(error, lock) && Has(error, QStringLiteral("удалите"));
            if (!ok)
                std::printf("%s\n", error.c_str());
        });
        return ok && seconds < 1.0;
    };
    EXPECT_TRUE(GetParam().unprivileged ? testing_support::RunUnprivileged(check) : check());
    EXPECT_EQ(Bytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableLocks,
    ::testing::Values(
        OddLock{"Fifo",
                [](const QString& lock) {
                    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
                }},
        OddLock{"LinkToFifo",
                [](const QString& lock) {
                    ASSERT_EQ(::mkfifo(QFile::encodeName(lock + ".fifo").constData(), 0644), 0);
                    ASSERT_TRUE(QFile::link(lock + ".fifo", lock));
                }},
        OddLock{"Folder", [](const QString& lock) { ASSERT_TRUE(QDir().mkdir(lock)); }},
        OddLock{"Unreadable",
                [](const QString& lock) {
                    QFile f(lock);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(",alice,otherhost,14.12.2026 10:00,file:///home/alice;");
                    f.close();
                    ASSERT_TRUE(f.setPermissions(QFileDevice::Permissions()));
                },
                true}),
    [](const auto& p) { return std::string(p.param.name); });

// Another program opens the file after it was opened here: the save leaves it to that program.
struct LockArrival {
    const char* name;
    const char* lock;
    bool beforeOpening;
    bool inPlace = false; // written into the file already there, as a shell's ">" does
};

using LockDuringTheRun = InFolder<LockArrival>;

TEST_P(LockDuringTheRun, StopsTheSaveNamingTheFile) {
    const LockArrival& c = GetParam();
    const QString path = dir.path() + QStringLiteral("/spec.docx");
    const QString lock = dir.path() + u'/' + QString::fromUtf8(c.lock);
    WriteZip(path, DocumentParts(kTable));
    const QByteArray theirs = kTheirLock;
    auto appear = [&] {
        if (c.inPlace)
            WriteFile(lock, theirs);
        else
            PutTheirLock(lock); // as office programs write it
    };
    if (c.beforeOpening)
        appear();
    const QByteArray before = Bytes(path);
    {
        auto doc = office::Document::Open(path);
        doc->AppendRow(1);
        if (!c.beforeOpening)
            appear();
        const std::string error = Refusal([&] { doc->Save(); });
        EXPECT_TRUE(Has(error, path)) << error;
        EXPECT_TRUE(Has(error, lock)) << error;
        EXPECT_TRUE(Has(error, QStringLiteral("открыт другой программой"))) << error;
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(Bytes(lock), theirs);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, LockDuringTheRun,
    ::testing::Values(LockArrival{"LibreOfficeOverOurs", ".~lock.spec.docx#", false},
                      LockArrival{"WrittenIntoOurs", ".~lock.spec.docx#", false, true},
                      LockArrival{"WordBeside", "~$spec.docx", false},
                      LockArrival{"ThereWhenOpened", ".~lock.spec.docx#", true}),
    [](const auto& p) { return std::string(p.param.name); });

// Another program locking the file just as this one releases it keeps its lock.
QString lockAtRelease;
bool inPlaceAtRelease = false;

void LockAtRelease(office::LockStep step) {
    if (step != office::LockStep::Releasing)
        return;
    if (inPlaceAtRelease)
        WriteFile(lockAtRelease, kTheirLock);
    else
        PutTheirLock(lockAtRelease);
}

TEST_F(Contested, ALockPutOverOursAsItIsReleasedStays) {
    const QString book = Path(QStringLiteral("book.xlsx"));
    lockAtRelease = Path(QStringLiteral(".~lock.book.xlsx#"));
    WriteBook(book, "x");
    for (const bool inPlace : {true, false}) {
        inPlaceAtRelease = inPlace;
        auto held = office::Workbook::Open(book);
        ASSERT_TRUE(QFileInfo::exists(lockAtRelease));
        const office::LockStepHook previous = office::SetLockStepHook(&LockAtRelease);
        held.reset();
        office::SetLockStepHook(previous);
        EXPECT_EQ(Bytes(lockAtRelease), kTheirLock) << (inPlace ? "in place" : "replaced");
        EXPECT_EQ(Files(dir.path()), QStringList({".~lock.book.xlsx#", "book.xlsx"}));
        QFile::remove(lockAtRelease);
    }
}

// The user's files beside a book whose lock is taken, taken over or released under another
// program's: none goes, whichever way the lock moves aside (or cannot).
enum class LockPath { Released, TakenOver, TakenOverTwice, TheirsWrittenIn, TheirsPutOver };

using LockNeighbours = InFolder<std::tuple<LockPath, int>>; // errno of the rename onto a free name

LockPath lockPath = LockPath::Released;
int renameRefusal = 0; // 0: the system's rename
office::RenameNoReplace systemRename = nullptr;

int RefusingRename(const char* from, const char* to) {
    if (renameRefusal == 0)
        return systemRename(from, to);
    errno = renameRefusal;
    return -1;
}

const char* const kLockPaths[] = {"Released", "TakenOver", "TakenOverTwice", "TheirsWrittenIn",
                                  "TheirsPutOver"};
void PrintTo(LockPath path, std::ostream* os) {
    *os << kLockPaths[int(path)];
}

// Another stale lock put in place of the first as it is moved aside, or another program's lock
// at the release.
bool staleAgain = false;
void NeighbourStep(office::LockStep step) {
    if (step == office::LockStep::MovedAside && staleAgain) {
        staleAgain = false;
        WriteFile(lockAtRelease, StaleLock());
    } else if (step == office::LockStep::Releasing &&
             (lockPath == LockPath::TheirsWrittenIn || lockPath == LockPath::TheirsPutOver))
        LockAtRelease(step);
}

TEST_P(LockNeighbours, StayAndOnlyOurLockGoes) {
    const auto [path, refusal] = GetParam();
    auto file = [&](const QString& n) { return dir.path() + u'/' + n; };
    const QString book = file(QStringLiteral("book.xlsx"));
    const QString lock = file(QStringLiteral(".~lock.book.xlsx#"));
    WriteBook(book, "x");
    // ".~dravonel-MACHINE-PID-XXXXXX": a live process of this machine, another machine's.
    QByteArray own;
    const int ownFd = office::CreateMarkedFile(QFile::encodeName(dir.path()), own);
    ASSERT_GE(ownFd, 0);
    ::close(ownFd);
    ASSERT_EQ(::unlink(own.constData()), 0);
    const QStringList mark = QFileInfo(QFile::decodeName(own)).fileName().split(u'-');
    ASSERT_EQ(mark.size(), 4);
    const QString otherMachine = mark[1] == QStringLiteral("0badf00d0badf00d")
                                     ? QStringLiteral("0badf00d0badf00e")
                                     : QStringLiteral("0badf00d0badf00d");
    const std::map<QString, QByteArray> neighbours{
        {QStringLiteral(".~lock.other.xlsx#"), kTheirLock},
        {QStringLiteral("~$other.xlsx"), "theirs"},
        {QStringLiteral("book.xlsx.bak"), "theirs"},
        {QStringLiteral(".~lock.book.xlsx#.bak"), StaleLock()},
        {QStringLiteral(".~dravonel-notes"), "theirs"},
        {mark[0] + u'-' + mark[1] + u'-' + QString::number(::getppid()) +
             QStringLiteral("-AbC123"),
         "theirs"},
        {mark[0] + u'-' + otherMachine + u'-' + QString::number(EndedProcessId()) +
             QStringLiteral("-AbC123"),
         "theirs"},
    };
    for (const auto& [name, bytes] : neighbours)
        WriteFile(file(name), bytes);
    const QByteArray stale = StaleLock();
    if (path == LockPath::TakenOver || path == LockPath::TakenOverTwice)
        WriteFile(lock, stale);
    const QByteArray bookBytes = Bytes(book);

    lockPath = path;
    staleAgain = path == LockPath::TakenOverTwice;
    lockAtRelease = lock;
    inPlaceAtRelease = path == LockPath::TheirsWrittenIn;
    renameRefusal = refusal;
    systemRename = office::SetRenameNoReplace(&RefusingRename);
    const office::LockStepHook previous = office::SetLockStepHook(&NeighbourStep);
    auto held = office::Workbook::Open(book);
    const QByteArray whileHeld = Bytes(lock);
    held.reset();
    office::SetLockStepHook(previous);
    office::SetRenameNoReplace(systemRename);

    // With no name aside to be had, a stale lock is not taken over.
    const bool staleStays = path != LockPath::Released && path != LockPath::TheirsWrittenIn &&
                            path != LockPath::TheirsPutOver && refusal == ENOSPC;
    EXPECT_EQ(whileHeld.contains("dravonel-pid:" + QByteArray::number(::getpid()) + '@'),
              !staleStays);
    QStringList kept{QStringLiteral("book.xlsx")};
    for (const auto& [name, bytes] : neighbours) {
        kept << name;
        EXPECT_EQ(Bytes(file(name)).toStdString(), bytes.toStdString()) << name.toStdString();
    }
    EXPECT_EQ(Bytes(book), bookBytes);
    if (staleStays) {
        kept << QStringLiteral(".~lock.book.xlsx#");
        EXPECT_EQ(Bytes(lock).toStdString(), stale.toStdString());
    } else if (path == LockPath::TheirsWrittenIn || path == LockPath::TheirsPutOver) {
        kept << QStringLiteral(".~lock.book.xlsx#");
        EXPECT_EQ(Bytes(lock).toStdString(), kTheirLock.toStdString());
    }
    kept.sort();
    EXPECT_EQ(Files(dir.path()).join(u'|').toStdString(), kept.join(u'|').toStdString());
}

std::string LockNeighboursName(const ::testing::TestParamInfo<std::tuple<LockPath, int>>& p) {
    const int refusal = std::get<1>(p.param);
    return std::string(kLockPaths[int(std::get<0>(p.param))]) +
           (refusal == 0 ? "_SystemRename" : refusal == EINVAL ? "_NoReplaceUnsupported"
                                                               : "_NoNameAside");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LockNeighbours,
    ::testing::Combine(::testing::Values(LockPath::Released, LockPath::TakenOver,
                                         LockPath::TakenOverTwice, LockPath::TheirsWrittenIn,
                                         LockPath::TheirsPutOver),
                       // The system's rename; one that cannot refuse to replace (some file
                       // systems); one that finds no room for a name aside.
                       ::testing::Values(0, EINVAL, ENOSPC)),
    LockNeighboursName);

// A lock that may outlive its program (empty, or left on another machine) holds the file until
// the user deletes it: the refusal tells what it holds and that deleting it frees the file.
struct LockHolding {
    const char* name;
    const char* lock;
    QByteArray content;
    const char* told; // after the lock's name
};
void PrintTo(const LockHolding& c, std::ostream* os) {
    *os << c.name;
}

// Microsoft Office's lock of `name`: its length and ASCII form, and from `at` (54 for Word, 55
// for Excel) the length again and the name in UTF-16LE, padded as the programs pad it.
QByteArray MicrosoftLock(const QString& name, int at) {
    QByteArray lock(1, char(name.size()));
    lock += name.toLatin1();
    lock += QByteArray(at - lock.size(), at == 54 ? '\0' : ' ');
    lock += char(name.size());
    lock += '\0';
    for (const QChar c : name) {
        lock += char(c.unicode() & 0xff);
        lock += char(c.unicode() >> 8);
    }
    return lock + QByteArray(165 - lock.size(), ' ');
}

using LockDescriptions = InFolder<LockHolding>;

TEST_P(LockDescriptions, TellWhatTheLockHoldsAndHowToFreeTheFile) {
    const LockHolding& c = GetParam();
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    const QString lock = dir.path() + u'/' + QString::fromUtf8(c.lock);
    WriteBook(path, "x");
    WriteFile(lock, c.content);
    const QByteArray before = Bytes(path);
    {
        auto book = office::Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
        const std::string error = Refusal([&] { book->Save(); });
        EXPECT_TRUE(Has(error, QStringLiteral("открыт другой программой: файл блокировки \"") +
                                   lock + u'"' + QString::fromUtf8(c.told) +
                                   QStringLiteral("; если записавшая его программа уже не "
                                                  "работает, удалите файл блокировки, и файл "
                                                  "освободится")))
            << error;
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(Bytes(lock), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Holdings, LockDescriptions,
    ::testing::Values(
        LockHolding{"Empty", ".~lock.book.xlsx#", "", " пуст"},
        LockHolding{"OursFromAnotherMachine", ".~lock.book.xlsx#",
                    "Dravonel,ivan,otherhost,14.12.2026 10:00,dravonel-pid:4242@00000000000000aa;",
                    " (записан: Dravonel, пользователь ivan, компьютер otherhost, 14.12.2026 "
                    "10:00)"},
        LockHolding{"LibreOffice", ".~lock.book.xlsx#",
                    "Иван Петров,ivan,pc-7,15.12.2026 09:30,file:///home/ivan/.config/lo/4;",
                    " (записан: Иван Петров, пользователь ivan, компьютер pc-7, 15.12.2026 "
                    "09:30)"},
        // Escaped separators, a line break, no machine: one line of what there is.
        LockHolding{"OddFields", ".~lock.book.xlsx#", "Petrov\\, Ivan,iv\nan,,15.12.2026 09:30;",
                    " (записан: Petrov, Ivan, пользователь ivan, 15.12.2026 09:30)"},
        LockHolding{"LongName", ".~lock.book.xlsx#", QByteArray(300, 'a') + ",u,h,t,x;",
                    " (записан: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…, "
                    "пользователь u, компьютер h, t)"},
        LockHolding{"Unrecognised", ".~lock.book.xlsx#", "\x01\x02\x03",
                    " (кем он записан, не указано)"},
        LockHolding{"Excel", "~$book.xlsx", MicrosoftLock(QStringLiteral("Иван Петров"), 55),
                    " (записан: Иван Петров)"},
        LockHolding{"WordLayout", "~$book.xlsx", MicrosoftLock(QStringLiteral("ivan"), 54),
                    " (записан: ivan)"},
        LockHolding{"MicrosoftCutShort", "~$book.xlsx",
                    MicrosoftLock(QStringLiteral("ivan"), 54).left(60),
                    " (кем он записан, не указано)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Contested, AFolderAnotherProgramHoldsStopsTheSaveWithinSeconds) {
    const QString path = Path(QStringLiteral("book.xlsx"));
    WriteBook(path, "x");
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
    const QByteArray before = Bytes(path);
    const QStringList files = Files(dir.path());
    // As "flock -x FOLDER" does: another open description of the folder.
    const int held = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::string error;
    const double seconds = SecondsOf([&] { error = Refusal([&] { book->Save(); }); });
    EXPECT_LT(seconds, 4.0);
    EXPECT_TRUE(Has(error, path)) << error;
    EXPECT_TRUE(Has(error, QStringLiteral("папка \"") + dir.path() + u'"')) << error;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(Files(dir.path()), files);
    ::close(held);
    book->Save();
    EXPECT_EQ(office::Workbook::Open(path)->Sheet(1).CellText(1, 1), "y");
}

// Files the user may not replace are refused before anything is written, by every save; only a
// file that is there is said to be left as it was.
struct Unsavable {
    const char* name;
    SaveKind kind;
    std::function<QString(const QString& folder)> make; // returns the target
    const char* reason;
    bool unprivileged = false;
    const char* told = "недоступен для записи"; // a name too long wants another name
};

using UnsavableTargets = InFolder<Unsavable>;

TEST_P(UnsavableTargets, AreRefusedNamedAndLeftAsTheyWere) {
    const Unsavable& c = GetParam();
    const QString target = c.make(dir.path());
    const QString folder = QFileInfo(target).absolutePath();
    const bool there = QFileInfo::exists(target);
    const QByteArray before = Bytes(target);
    const QStringList files = Files(folder);
    const std::function<bool()> check = [&] {
        std::string error;
        switch (c.kind) {
        case SaveKind::Workbook: {
            auto book = office::Workbook::Open(target);
            book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
            error = Refusal([&] { book->Save(); });
            break;
        }
        case SaveKind::Document: {
            auto doc = office::Document::Open(target);
            doc->AppendRow(1);
            error = Refusal([&] { doc->Save(); });
            break;
        }
        case SaveKind::FromTemplate:
            error = Refusal([&] {
                office::Document::CreateFromTemplate(
                    QStringLiteral(DRAVONEL_TEMPLATES) + QStringLiteral("/spec.dotx"), target);
            });
            break;
        }
        const bool ok = Has(error, target) && Has(error, QString::fromUtf8(c.told)) &&
                        Has(error, QStringLiteral("недоступен для записи")) ==
                            (std::strcmp(c.told, "недоступен для записи") == 0) &&
                        Has(error, QString::fromUtf8(c.reason)) &&
                        Has(error, QStringLiteral("файл оставлен как есть")) == there;
        if (!ok)
            std::printf("%s\n", error.c_str());
        return ok;
    };
    // The superuser may rename over anything: the folder's rule is tried as another user.
    EXPECT_TRUE(c.unprivileged ? testing_support::RunUnprivileged(check) : check());
    EXPECT_EQ(Bytes(target), before);
    EXPECT_EQ(Files(folder), files);
}

QString ReadOnlyBook(const QString& folder) {
    const QString path = folder + QStringLiteral("/book.xlsx");
    WriteBook(path, "x");
    QFile(path).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

QString ReadOnlyDocument(const QString& folder) {
    const QString path = folder + QStringLiteral("/spec.docx");
    WriteZip(path, DocumentParts(kTable));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

// Another user's file (writable by all) in a folder such as /tmp.
QString OthersFileInStickyFolder(const QString& folder) {
    QDir(folder).mkdir(QStringLiteral("shared"));
    const QString path = folder + QStringLiteral("/shared/book.xlsx");
    WriteBook(path, "x");
    ShareInStickyFolder(path);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsavableTargets,
    ::testing::Values(
        Unsavable{"ReadOnlyWorkbook", SaveKind::Workbook, ReadOnlyBook, ""},
        Unsavable{"ReadOnlyDocument", SaveKind::Document, ReadOnlyDocument, ""},
        Unsavable{"ReadOnlyDocumentFromTemplate", SaveKind::FromTemplate, ReadOnlyDocument, ""},
        Unsavable{"Name248Bytes", SaveKind::Workbook,
                  [](const QString& folder) {
                      const QString path = folder + u'/' + NameOfBytes(248, ".xlsx");
                      WriteBook(path, "x");
                      return path;
                  },
                  "имя файла слишком длинное (248 байт", false, "сократите имя"},
        Unsavable{"Name255BytesFromTemplate", SaveKind::FromTemplate,
                  [](const QString& folder) { return folder + u'/' + NameOfBytes(255, ".docx"); },
                  "имя файла слишком длинное (255 байт", false, "сократите имя"},
        Unsavable{"NewFileInAReadOnlyFolder", SaveKind::FromTemplate,
                  [](const QString& folder) {
                      QDir(folder).mkdir(QStringLiteral("closed"));
                      QFile(folder + QStringLiteral("/closed"))
                          .setPermissions(QFile::ReadOwner | QFile::ExeOwner);
                      return folder + QStringLiteral("/closed/spec.docx");
                  },
                  "запись запрещена владельцем"},
        Unsavable{"OthersFileInStickyFolder", SaveKind::Workbook, OthersFileInStickyFolder,
                  "заменять в ней файлы других пользователей запрещено", true}),
    [](const auto& p) { return std::string(p.param.name); });

// Another program rewrites the file in place during the run: the save in place is refused, and
// another file gets exactly the parts opened with the program's change.
struct InPlaceRewrite {
    const char* name;
    std::function<void(const QString& path, const QByteArray& untouchedPart)> rewrite;
};

class SavedElsewhere : public ::testing::TestWithParam<std::tuple<SaveKind, InPlaceRewrite>> {
protected:
    QTemporaryDir dir;
};

std::string Noise(int salt) {
    std::string data = "<sheetData>";
    for (int r = 1; r <= 5000; ++r)
        data += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                std::to_string((r * 7919 + salt) % 100003) + "</v></c></row>";
    return data + "</sheetData>";
}

TEST_P(SavedElsewhere, HoldsThePartsOpenedAndTheChange) {
    const auto& [kind, change] = GetParam();
    const bool isBook = kind == SaveKind::Workbook;
    const QString path = dir.path() + (isBook ? QStringLiteral("/book.xlsx") : "/spec.docx");
    const QString other = dir.path() + (isBook ? QStringLiteral("/other.xlsx") : "/other.docx");
    // A large part the run never touches.
    const QByteArray untouched = isBook ? "xl/worksheets/sheet3.xml" : "customXml/item1.xml";
    const std::string changed = isBook ? "xl/worksheets/sheet1.xml" : "word/document.xml";
    Parts parts =
        isBook ? WorkbookParts({"<sheetData/>", Noise(0), Noise(1)}) : DocumentParts(kTable);
    if (!isBook)
        parts.emplace_back(untouched.toStdString(), Noise(1));
    WriteZip(path, parts);
    const auto opened = PartsOf(path);
    std::unique_ptr<office::Workbook> book;
    std::unique_ptr<office::Document> doc;
    if (isBook) {
        book = office::Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("ours"));
    } else {
        doc = office::Document::Open(path);
        doc->AppendRow(1);
    }
    change.rewrite(path, untouched);
    const QByteArray theirs = Bytes(path);

    EXPECT_TRUE(Has(Refusal([&] { isBook ? book->Save() : doc->Save(); }), path));
    EXPECT_EQ(Error([&] { isBook ? book->SaveAs(other) : doc->SaveAs(other); }), "<no error>");
    EXPECT_EQ(Bytes(path), theirs);
    const auto saved = PartsOf(other);
    ASSERT_EQ(saved.size(), opened.size());
    for (const auto& [name, text] : opened) {
        if (name == changed)
            continue;
        EXPECT_TRUE(saved.count(name) && saved.at(name) == text) << name;
    }
    if (isBook)
        EXPECT_EQ(office::Workbook::Open(other)->Sheet(1).CellText(1, 1), QStringLiteral("ours"));
    else
        EXPECT_EQ(office::Document::Open(other)->RowCount(1), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SavedElsewhere,
    ::testing::Combine(
        ::testing::Values(SaveKind::Workbook, SaveKind::Document),
        ::testing::Values(
            InPlaceRewrite{"OtherContent",
                           [](const QString& path, const QByteArray&) {
                               WriteZip(path + ".new", WorkbookParts({Noise(2), "<sheetData/>"}));
                               RewriteInPlace(path, Bytes(path + ".new"));
                               QFile::remove(path + ".new");
                           }},
            InPlaceRewrite{"OneByteOfAnUntouchedPart", DamagePartInPlace})),
    [](const auto& p) {
        return std::string(std::get<0>(p.param) == SaveKind::Workbook ? "Workbook" : "Document") +
               std::get<1>(p.param).name;
    });

// How a failed save is told: asked about (a refusal at the target, where another file may do),
// told once (what fails whatever the file: the opened file's own bytes, the sizes it declares), or
// told as written (only reading the written file back failed).
enum class Told { Refused, Failed, WrittenNotReadBack };

// Memory file systems and bind mounts for a test's lifetime; false where none can be made.
class Mounts {
public:
    ~Mounts() {
        for (auto it = points_.rbegin(); it != points_.rend(); ++it)
            ::umount2(it->constData(), MNT_DETACH);
    }
    bool SmallDisk(const QString& folder) {
        QDir().mkpath(folder);
        return Mount(folder, "tmpfs", "tmpfs", 0, "size=512k");
    }
    // The file mounted over itself: the same file, which no rename may replace.
    bool Pin(const QString& file) { return Mount(file, file, nullptr, MS_BIND, nullptr); }

private:
    bool Mount(const QString& where, const QString& what, const char* type, unsigned long flags,
               const char* options) {
        const QByteArray point = QFile::encodeName(where);
        if (::mount(QFile::encodeName(what).constData(), point.constData(), type, flags, options) !=
            0)
            return false;
        points_.push_back(point);
        return true;
    }
    std::vector<QByteArray> points_;
};

struct SaveFailure {
    const char* name;
    bool inPlace;
    bool smallDisk; // the folder a memory file system of 512 KiB, so less than 1 MiB is free
    // Done to the opened file (`book`) and the other file (`other`) before the book is opened;
    // false when it cannot be done here.
    std::function<bool(const QString& book, const QString& other, Mounts&)> prepare;
    Told told;
    std::vector<const char*> says; // "%O" the file opened, "%T" the file written
    const char* unsaid = nullptr;
    int reopenFailure = 0; // libzip's code for reading the written file back
};

void PrintTo(const SaveFailure& c, std::ostream* os) {
    *os << c.name;
}

using SaveFailures = InFolder<SaveFailure>;

TEST_P(SaveFailures, AreToldAsWhatTheyAre) {
    const SaveFailure& c = GetParam();
    Mounts mounts;
    const QString folder = c.smallDisk ? dir.path() + QStringLiteral("/disk") : dir.path();
    if (c.smallDisk && !mounts.SmallDisk(folder))
        GTEST_SKIP() << "no memory file system can be mounted here";
    const QString path = folder + QStringLiteral("/book.xlsx");
    const QString other = folder + QStringLiteral("/other.xlsx");
    const QString target = c.inPlace ? path : other;
    WriteZip(path, WorkbookParts({"<sheetData/>", Noise(0), Noise(1)}));
    if (!c.prepare(path, other, mounts))
        GTEST_SKIP() << "no bind mount can be made here";
    const auto bytes = [&] { return QFileInfo::exists(target) ? Bytes(target) : QByteArray(); };
    const QByteArray before = bytes();
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("ours"));
    const QStringList files = Files(folder); // with the book's lock file

    const int previous = office::SetReopenFailure(c.reopenFailure);
    Told told = Told::Failed;
    std::string message = "<no error>";
    try {
        c.inPlace ? book->Save() : book->SaveAs(other);
    } catch (const office::ESaveRefused& e) {
        told = Told::Refused;
        message = e.Message().toStdString();
    } catch (const office::ESavedNotReopened& e) {
        told = Told::WrittenNotReadBack;
        message = e.Message().toStdString();
    } catch (const office::EOfficeError& e) {
        message = e.Message().toStdString();
    }
    office::SetReopenFailure(previous);
    std::printf("| %s | %s |\n", c.name, message.c_str());

    EXPECT_EQ(int(told), int(c.told)) << message;
    for (const char* part : c.says) {
        const QString text = QString::fromUtf8(part)
                                 .replace("%O", QDir::toNativeSeparators(path))
                                 .replace("%T", QDir::toNativeSeparators(target));
        EXPECT_TRUE(Has(message, text)) << message << "\n lacks " << part;
    }
    if (c.unsaid) {
        EXPECT_FALSE(Has(message, QString::fromUtf8(c.unsaid))) << message;
    }
    EXPECT_FALSE(Has(message, QStringLiteral("ошибка архива"))) << message;
    // No temporary file stays behind; the file written is the one the message says.
    const QStringList now = Files(folder);
    if (c.told == Told::WrittenNotReadBack) {
        EXPECT_EQ(now, files);
        EXPECT_EQ(office::Workbook::Open(target)->Sheet(1).CellText(1, 1), "ours");
        // The package is whole still: the next change is saved with the first.
        book->Sheet(1).SetCellText(2, 1, QStringLiteral("more"));
        book->Save();
        auto saved = office::Workbook::Open(target);
        EXPECT_EQ(saved->Sheet(1).CellText(1, 1), "ours");
        EXPECT_EQ(saved->Sheet(1).CellText(2, 1), "more");
        return;
    }
    EXPECT_EQ(now, files);
    EXPECT_EQ(bytes(), before);
}

constexpr const char* kSheet3 = "xl/worksheets/sheet3.xml";

bool DamageSheet3(const QString& book, const QString&, Mounts&) {
    DamageLocalHeader(book, kSheet3);
    return true;
}

// Declared sizes that add up past what 64 bits hold, and one that a signed sum takes as negative.
bool DeclareOverflowingSizes(const QString& book, const QString&, Mounts&) {
    DeclareSize(book, "xl/worksheets/sheet2.xml", std::uint64_t(0x7) << 60);
    DeclareSize(book, kSheet3, std::uint64_t(0x7) << 60);
    return true;
}

bool DeclareNegativeSize(const QString& book, const QString&, Mounts&) {
    DeclareSize(book, kSheet3, std::uint64_t(1) << 63);
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveFailures,
    ::testing::Values(
        // The part the run never reads is damaged in the file opened: no file takes it.
        SaveFailure{"DamagedHeaderInPlace",
                    true,
                    false,
                    DamageSheet3,
                    Told::Failed,
                    {"Файл \"%O\"", "часть \"xl/worksheets/sheet3.xml\"", "повреждена"}},
        SaveFailure{"DamagedHeaderElsewhere",
                    false,
                    false,
                    DamageSheet3,
                    Told::Failed,
                    {"Файл \"%O\"", "часть \"xl/worksheets/sheet3.xml\"", "повреждена"}},
        // A rename refused for another cause on a disk with little room is not a full disk.
        SaveFailure{
            "RenameRefusedOnANearlyFullDisk",
            true,
            true,
            [](const QString& book, const QString&, Mounts& mounts) { return mounts.Pin(book); },
            Told::Refused,
            {"Файл \"%O\"", "не удаётся записать: файл занят"},
            "нет места"},
        SaveFailure{"RenameRefusedOnANearlyFullDiskElsewhere",
                    false,
                    true,
                    [](const QString& book, const QString& other, Mounts& mounts) {
                        return QFile::copy(book, other) && mounts.Pin(other);
                    },
                    Told::Refused,
                    {"Файл \"%T\"", "не удаётся записать: файл занят"},
                    "нет места"},
        SaveFailure{"WrittenButNotReadBack",
                    true,
                    false,
                    [](const QString&, const QString&, Mounts&) { return true; },
                    Told::WrittenNotReadBack,
                    {"Файл \"%O\"", "изменения записаны", "недостаточно памяти"},
                    nullptr,
                    ZIP_ER_MEMORY},
        SaveFailure{"DeclaredSizesOverflow",
                    true,
                    false,
                    DeclareOverflowingSizes,
                    Told::Failed,
                    {"Файл \"%T\"", "после распаковки файл занял бы больше"}},
        SaveFailure{"DeclaredSizeNegative",
                    false,
                    false,
                    DeclareNegativeSize,
                    Told::Failed,
                    {"Файл \"%T\"", "после распаковки файл занял бы больше"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A folder whose file system offers no locks, or keeps interrupting the call, is saved into
// unguarded; only another program's hold stops the save. An interruption now and then is retried
// and the folder held.
enum class Interrupted { Never, Once, ForFiveSeconds };

// Another program writes the file while it is being opened. Written into where it lies, it is read
// again and opened as that program left it, so that a save in place keeps what it wrote; renamed
// over, the file opened is the one read, and a save in place is refused; written into at every
// read, it is not opened. No save ever copies a part read half before and half after the write.
enum class Midway { RewrittenOnce, RewrittenAtEveryRead, RenamedOver };
std::string NameOf(Midway midway) {
    switch (midway) {
    case Midway::RewrittenOnce:
        return "RewrittenOnce";
    case Midway::RewrittenAtEveryRead:
        return "RewrittenAtEveryRead";
    default:
        return "RenamedOver";
    }
}
void PrintTo(Midway midway, std::ostream* os) {
    *os << NameOf(midway);
}

// Reads as pread does, but stops halfway through the file, where another program writes it, the
// first `writes` times it gets there.
struct MidwayWriter {
    static inline std::function<void()> write;
    static inline int writes = 0;
    static ssize_t Read(int fd, void* buffer, std::size_t size, off_t at) {
        struct stat st {};
        ::fstat(fd, &st);
        const off_t half = st.st_size / 2;
        if (writes > 0 && at < half && at + off_t(size) > half) {
            const ssize_t got = ::pread(fd, buffer, std::size_t(half - at), at);
            --writes;
            write();
            return got;
        }
        return ::pread(fd, buffer, size, at);
    }
};

using ChangedWhileOpened = InFolder<Midway>;

TEST_P(ChangedWhileOpened, OpensAWholeFileAndKeepsTheOtherProgramsBytes) {
    const Midway midway = GetParam();
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    const QString other = dir.path() + QStringLiteral("/other.xlsx");
    WriteZip(path, WorkbookParts({"<sheetData/>", Noise(0), Noise(1)}));
    // Theirs, of two sizes, so that each write tells in the file's size whatever its times.
    WriteZip(path + ".a", WorkbookParts({"<sheetData/>", Noise(2), Noise(3)}));
    WriteZip(path + ".b", WorkbookParts({"<sheetData/>", Noise(4), Noise(5), Noise(6)}));
    const QByteArray theirs[2] = {Bytes(path + ".a"), Bytes(path + ".b")};
    const auto opened = PartsOf(midway == Midway::RenamedOver ? path : path + ".a");
    int written = 0;
    MidwayWriter::writes = midway == Midway::RewrittenAtEveryRead ? 100 : 1;
    MidwayWriter::write = [&] {
        const QByteArray& bytes = theirs[written++ % 2];
        if (midway != Midway::RenamedOver)
            return RewriteInPlace(path, bytes);
        RewriteInPlace(path + ".new", bytes);
        ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData());
    };
    const office::FileRead usualRead = office::SetFileRead(&MidwayWriter::Read);
    std::unique_ptr<office::Workbook> book;
    const std::string error = Error([&] { book = office::Workbook::Open(path); });
    office::SetFileRead(usualRead);
    const QByteArray left = Bytes(path);
    ASSERT_GT(written, 0);
    EXPECT_EQ(left, theirs[(written - 1) % 2]);
    if (midway == Midway::RewrittenAtEveryRead) {
        EXPECT_TRUE(Has(error, path)) << error;
        EXPECT_TRUE(Has(error, QStringLiteral("другая программа записывала в него во время каждого "
                                              "из 3 чтений")))
            << error;
        return;
    }
    ASSERT_EQ(error, "<no error>");
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("ours"));
    const auto holdsTheOpenedParts = [&](const QString& file) {
        const auto saved = PartsOf(file);
        EXPECT_EQ(saved.size(), opened.size());
        for (const auto& [name, text] : opened) {
            if (name != "xl/worksheets/sheet1.xml") {
                EXPECT_TRUE(saved.count(name) && saved.at(name) == text) << name;
            }
        }
        EXPECT_EQ(office::Workbook::Open(file)->Sheet(1).CellText(1, 1), QStringLiteral("ours"));
    };
    EXPECT_EQ(Error([&] { book->SaveAs(other); }), "<no error>");
    holdsTheOpenedParts(other);
    if (midway == Midway::RenamedOver) {
        EXPECT_TRUE(Has(Refusal([&] { book->Save(); }),
                        QStringLiteral("изменён или заменён другой программой после открытия")));
        EXPECT_EQ(Bytes(path), left);
    } else {
        EXPECT_EQ(Error([&] { book->Save(); }), "<no error>");
        holdsTheOpenedParts(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Opens, ChangedWhileOpened,
                         ::testing::Values(Midway::RewrittenOnce, Midway::RewrittenAtEveryRead,
                                           Midway::RenamedOver),
                         [](const auto& p) { return NameOf(p.param); });

// A folder whose file system offers no locks is saved into unguarded; only another program's
// hold stops the save.
struct FlockFailure {
    const char* name;
    int error; // 0: the real flock
    bool refused;
    Interrupted interrupted = Interrupted::Never;
    double within = 1.0; // seconds
};

using FolderLockFailures = InFolder<FlockFailure>;

const FlockFailure* flockCase = nullptr;
std::atomic<int> flockCalls{0};
std::chrono::steady_clock::time_point flockStart;

int FailingFlock(int fd, int operation) {
    const int call = flockCalls++;
    const bool interrupted =
        (flockCase->interrupted == Interrupted::Once && call == 0) ||
        (flockCase->interrupted == Interrupted::ForFiveSeconds &&
         std::chrono::steady_clock::now() - flockStart < std::chrono::seconds(5));
    if (interrupted || flockCase->error != 0) {
        errno = interrupted ? EINTR : flockCase->error;
        return -1;
    }
    return ::flock(fd, operation);
}

TEST_P(FolderLockFailures, StopTheSaveOnlyWhenTheFolderIsHeld) {
    const QString path = dir.path() + QStringLiteral("/book.xlsx");
    WriteBook(path, "x");
    auto book = office::Workbook::Open(path);
    book->Sheet(1).SetCellText(1, 1, QStringLiteral("y"));
    flockCase = &GetParam();
    flockCalls = 0;
    flockStart = std::chrono::steady_clock::now();
    const office::FlockFunction previous = office::SetFolderFlock(&FailingFlock);
    std::string error;
    const double seconds = SecondsOf([&] { error = Refusal([&] { book->Save(); }); });
    office::SetFolderFlock(previous);
    if (GetParam().refused) {
        EXPECT_TRUE(Has(error, QStringLiteral("занята другой программой"))) << error;
        return;
    }
    EXPECT_EQ(error, "<not refused>");
    EXPECT_LT(seconds, GetParam().within);
    // Waiting, not spinning: a pause between the tries.
    EXPECT_LT(flockCalls.load(), 5000);
    EXPECT_EQ(office::Workbook::Open(path)->Sheet(1).CellText(1, 1), "y");
}

INSTANTIATE_TEST_SUITE_P(Errors, FolderLockFailures,
                         ::testing::Values(FlockFailure{"NoLocks", ENOLCK, false},
                                           FlockFailure{"NotSupported", EINVAL, false},
                                           FlockFailure{"HeldElsewhere", EWOULDBLOCK, true},
                                           FlockFailure{"InterruptedOnce", 0, false,
                                                        Interrupted::Once},
                                           // Past the wait the folder counts as one without locks.
                                           FlockFailure{"InterruptedThroughout", ENOLCK, false,
                                                        Interrupted::ForFiveSeconds, 3.0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Takers of one lock, each on a thread of its own, run step by step: every one stops wherever
// the lock's step hook is called and goes on only when the schedule lets it.
class Takers {
public:
    Takers(int count, const QString& file)
        : takers_(std::size_t(count)), locks_(std::size_t(count)) {
        running_ = this;
        previous_ = office::SetLockStepHook(&Stop);
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this, i, file] {
                self_ = i;
                Wait(i);
                auto taken = std::make_unique<office::LockFile>(file);
                std::lock_guard<std::mutex> hold(mutex_);
                locks_[std::size_t(i)] = std::move(taken);
                takers_[std::size_t(i)].done = true;
                changed_.notify_all();
            });
    }
    ~Takers() {
        Finish();
        for (std::thread& t : threads_)
            t.join();
        office::SetLockStepHook(previous_);
        running_ = nullptr;
    }

    // Lets taker `i` run to its next stop or its end.
    void Step(int i) {
        std::unique_lock<std::mutex> hold(mutex_);
        Taker& t = takers_[std::size_t(i)];
        if (t.done)
            return;
        const int stops = t.stops;
        ++t.permits;
        changed_.notify_all();
        changed_.wait(hold, [&] { return t.done || t.stops > stops; });
    }
    void RunToEnd(int i) {
        for (int steps = 0; steps < 100 && !Done(i); ++steps)
            Step(i);
    }
    // Every taker in turn, a step each, until all have ended; false when some never would.
    bool Finish() {
        for (int round = 0; round < 100; ++round) {
            bool all = true;
            for (int i = 0; i < int(takers_.size()); ++i)
                if (!Done(i)) {
                    Step(i);
                    all = false;
                }
            if (all)
                return true;
        }
        std::lock_guard<std::mutex> hold(mutex_);
        released_ = true;
        changed_.notify_all();
        return false;
    }
    std::unique_ptr<office::LockFile>& Lock(int i) { return locks_[std::size_t(i)]; }

private:
    struct Taker {
        int permits = 0, stops = 0;
        bool done = false;
    };
    static void Stop(office::LockStep) {
        if (running_ && self_ >= 0) {
            {
                std::lock_guard<std::mutex> hold(running_->mutex_);
                ++running_->takers_[std::size_t(self_)].stops;
            }
            running_->Wait(self_);
        }
    }
    void Wait(int i) {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.notify_all();
        Taker& t = takers_[std::size_t(i)];
        changed_.wait(hold, [&] { return released_ || t.permits > 0; });
        if (t.permits > 0)
            --t.permits;
    }
    bool Done(int i) {
        std::lock_guard<std::mutex> hold(mutex_);
        return takers_[std::size_t(i)].done;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Taker> takers_;
    std::vector<std::unique_ptr<office::LockFile>> locks_;
    std::vector<std::thread> threads_;
    bool released_ = false;
    office::LockStepHook previous_ = nullptr;
    static inline Takers* running_ = nullptr;
    static inline thread_local int self_ = -1;
};

// Takers of one stale lock interleaved: "A" lets the first run to its next step, "a" to its end;
// "x" puts another program's lock in place. Then all run in turn to their ends.
struct Takeover {
    const char* name;
    int takers;
    const char* schedule;
    int holders;
};

void PrintTo(const Takeover& c, std::ostream* os) {
    *os << c.name;
}

using StaleLockTakers = InFolder<Takeover>;

TEST_P(StaleLockTakers, LeaveOneHolder) {
    const Takeover& c = GetParam();
    const QString book = dir.path() + QStringLiteral("/book.xlsx");
    const QString lock = dir.path() + QStringLiteral("/.~lock.book.xlsx#");
    WriteBook(book, "x");
    WriteFile(lock, StaleLock());
    Takers takers(c.takers, book);
    for (const char* step = c.schedule; *step; ++step) {
        if (*step == 'x')
            PutTheirLock(lock);
        else if (std::isupper(static_cast<unsigned char>(*step)))
            takers.Step(*step - 'A');
        else
            takers.RunToEnd(*step - 'a');
    }
    ASSERT_TRUE(takers.Finish());
    int holders = 0, holder = -1;
    for (int i = 0; i < c.takers; ++i)
        if (takers.Lock(i)->IsHeld()) {
            ++holders;
            holder = i;
        }
    EXPECT_EQ(holders, c.holders);
    if (c.holders == 0) {
        EXPECT_EQ(Bytes(lock), kTheirLock);
        return;
    }
    EXPECT_TRUE(Bytes(lock).contains("dravonel-pid:" + QByteArray::number(getpid()) + "@"));
    // The holder's lock outlives the others and goes with it.
    for (int i = 0; i < c.takers; ++i)
        if (i != holder)
            takers.Lock(i).reset();
    EXPECT_TRUE(QFileInfo::exists(lock));
    if (holder >= 0)
        takers.Lock(holder).reset();
    EXPECT_EQ(Files(dir.path()), QStringList({"book.xlsx"}));
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, StaleLockTakers,
    ::testing::Values(
        Takeover{"TwoOneAfterTheOther", 2, "ab", 1}, Takeover{"TwoBothFindItStale", 2, "ABab", 1},
        Takeover{"TwoInTurn", 2, "ABABABAB", 1},
        // The second moves the first's new lock aside; the third links its own meanwhile.
        Takeover{"ThreeTheThirdTakesTheGap", 3, "ABCaBCb", 1},
        Takeover{"ThreeInTurn", 3, "ABCABCABC", 1},
        Takeover{"FourTwoLocksAsideAtOnce", 4, "ABCDaBCDBD", 1},
        Takeover{"FourInTurn", 4, "ABCDABCDABCD", 1},
        Takeover{"AnotherProgramLocksMeanwhile", 2, "ABxab", 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The same at full speed, a few rounds: exactly one holder, no file left behind.
TEST_F(Contested, TakersOfAStaleLockAtOnceLeaveOneHolder) {
    const QString book = Path(QStringLiteral("book.xlsx"));
    const QString lock = Path(QStringLiteral(".~lock.book.xlsx#"));
    WriteBook(book, "x");
    const QByteArray stale = StaleLock();
    constexpr int kTakers = 4;
    for (int round = 0; round < 20; ++round) {
        WriteFile(lock, stale);
        std::atomic<int> ready{0};
        std::unique_ptr<office::LockFile> taken[kTakers];
        std::vector<std::thread> threads;
        for (int i = 0; i < kTakers; ++i)
            threads.emplace_back([&, i] {
                ready.fetch_add(1);
                while (ready.load() < kTakers) {
                }
                taken[i] = std::make_unique<office::LockFile>(book);
            });
        for (std::thread& t : threads)
            t.join();
        int held = 0;
        for (const auto& t : taken)
            held += int(t->IsHeld());
        EXPECT_EQ(held, 1) << "round " << round;
        for (auto& t : taken)
            t.reset();
        ASSERT_FALSE(QFileInfo::exists(lock)) << "round " << round;
    }
    EXPECT_EQ(Files(dir.path()), QStringList({"book.xlsx"}));
}

} // namespace
