/*
 * Checks the writers of the ODBC data-source (DSN) file and the connection string built from the
 * settings. ExpectedDsn gives the exact bytes the file must hold, with CRLF line ends and a thread
 * count that differs by writer: 3 when SetBasePath writes it and 8 for WriteStartupDsnFile. Each
 * test puts a CRSettings in the global RSettings inside an isolated environment and loads it. It
 * then runs a writer and compares the file bytes, the connection string, or the messages caught by
 * MessageRecorder.
 */
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "shell/ConnectionFiles.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::IsolatedEnvironment;

namespace {

// The folder and path are written as raw UTF-8 with no quoting, so spaces, "%" and ";" appear as
// given. For example, threads 8 gives the line "Threads=8" followed by CRLF.
QByteArray ExpectedDsn(const QString& dir, const QString& path, int threads) {
    return "[ODBC]\r\nDRIVER=Driver do Microsoft Access (*.mdb)\r\nUID=admin\r\n"
           "UserCommitSync=Yes\r\nThreads=" +
           QByteArray::number(threads) +
           "\r\nSafeTransactions=0\r\nPageTimeout=5\r\nMaxScanRows=8\r\n"
           "MaxBufferSize=2048\r\nFIL=MS Access\r\nDriverId=25\r\nDefaultDir=" +
           dir.toUtf8() + "\r\nDBQ=" + path.toUtf8() + "\r\n";
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ConnectionFiles : public ::testing::TestWithParam<QString> {
protected:
    // The global is set before Load so code under test that reads RSettings sees this object.
    void SetUp() override {
        RSettings = &settings;
        settings.Load();
    }
    // Cleared so later tests cannot reach this fixture's destroyed settings.
    void TearDown() override { RSettings = nullptr; }
    // Members are constructed in declaration order, so the isolated environment exists before the
    // settings object is created and loaded.
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    CRSettings settings;
};

} // namespace

// Folder names as users give them: plain, with spaces, with % and with Cyrillic letters.
TEST_P(ConnectionFiles, BothWritersProduceTheThirteenLinesByteForByte) {
    const QString dir = env.AppFolder() + "/" + GetParam();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString db = dir + "/cat.mdb";

    // SetBasePath writes the DSN file itself, beside the database, with Threads=3; the same file
    // is later rewritten with 8.
    settings.SetBasePath(db);
    EXPECT_EQ(settings.GetBaseDir(), dir);
    EXPECT_EQ(settings.GetBaseDSN(), db + ".dsn");
    EXPECT_EQ(ReadBytes(db + ".dsn"), ExpectedDsn(dir, db, 3));

    WriteStartupDsnFile();
    EXPECT_EQ(ReadBytes(db + ".dsn"), ExpectedDsn(dir, db, 8));
    EXPECT_TRUE(messages.Messages().empty());

    // The password goes in verbatim, "@" included.
    const QString cs = ComposeConnectionString(db, dir, db + ".dsn", "p@ss");
    EXPECT_EQ(cs, "Provider=MSDASQL.1;Password=p@ss;Persist Security Info=True;Extended "
                  "Properties=DBQ=" + db + ";DefaultDir=" + dir +
                      ";Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS "
                      "Access;FILEDSN=" + db + ".dsn;");
    // With the folder "База %d; x", DBQ holds a ";" inside the path, yet DatabaseFileOf still
    // returns the whole database path.
    EXPECT_EQ(DatabaseFileOf(cs), db);
}

// The three folder names cover a plain name, a space with "%", and Cyrillic with a printf-like
// "%d" and a ";".
INSTANTIATE_TEST_SUITE_P(Paths, ConnectionFiles,
                         ::testing::Values(QString("Base"), QString("My Base 100%"),
                                           QStringLiteral("База %d; x")));

// With no base path stored, the loaded defaults name a catalogue file inside the application's
// Base folder, and the DSN file is written beside it.
TEST(ConnectionFilesDefaults, FirstRunWritesTheDsnBesideTheDefaultCatalogue) {
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    CRSettings settings;
    RSettings = &settings;
    settings.Load();
    WriteStartupDsnFile();
    // Builds the string that CurrentConnectionString then returns.
    BuildConnectionString();
    const QString base = env.AppFolder() + "/Base";
    EXPECT_EQ(ReadBytes(base + "/VezaVadareded.mdb.dsn"),
              ExpectedDsn(base, base + "/VezaVadareded.mdb", 8));
    EXPECT_TRUE(CurrentConnectionString().endsWith(
        "FILEDSN=" + base + "/VezaVadareded.mdb.dsn;"));
    EXPECT_EQ(DatabaseFileOf(CurrentConnectionString()), base + "/VezaVadareded.mdb");
    RSettings = nullptr;
}

struct UnwritableCase {
    const char* name;
    // Makes the data-source file unwritable; returns its path.
    std::function<QString(const QString& app)> prepare;
    // The expected reason text, which follows the quoted file name in the message.
    QString reason;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableDsn : public ::testing::TestWithParam<UnwritableCase> {};

// Both writers say once that the file cannot be written, naming it and why, and go on; nothing
// but a regular file is ever opened, so a FIFO neither holds the program nor gets the text.
TEST_P(UnwritableDsn, IsReportedWithFileAndReasonAndStartUpGoesOn) {
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    CRSettings settings;
    RSettings = &settings;
    settings.Load();
    const QString file = GetParam().prepare(env.AppFolder());
    const QString expected = QStringLiteral("Ошибка при создании DSN-файла!\n\"%1\": %2")
                                 .arg(file, GetParam().reason);
    // The file serves as both DSN path and database path here. SetBasePath then gets the path with
    // its last four characters removed, e.g. ".../db.mdb.dsn" becomes ".../db.mdb". That makes the
    // second writer target the same DSN file, so both writers must report it once each.
    WriteDsnFileTo(file, env.AppFolder(), file, DsnThreadsAtStartup);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка инициализации"));
    EXPECT_EQ(messages.Messages()[0].text, expected);
    settings.SetBasePath(file.chopped(4));
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, expected);
    const QFileInfo info(file);
    // Holds for every case: the file is missing, a FIFO, or a folder, never a regular file with
    // content.
    EXPECT_FALSE(info.isFile() && info.size() > 0);
    RSettings = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionFilesDefaults, UnwritableDsn,
    ::testing::Values(
        UnwritableCase{"MissingFolder",
                       [](const QString& app) { return app + "/missing/db.mdb.dsn"; },
                       QStringLiteral("файл или папка не найдены")},
        UnwritableCase{"Fifo",
                       [](const QString& app) {
                           const QString file = app + "/db.mdb.dsn";
                           // Creates a named pipe with owner-only read/write permissions where the
                           // DSN file would go.
                           EXPECT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                           return file;
                       },
                       QStringLiteral("это не обычный файл")},
        UnwritableCase{"Folder",
                       [](const QString& app) {
                           const QString file = app + "/db.mdb.dsn";
                           EXPECT_TRUE(QDir().mkpath(file));
                           return file;
                       },
                       QStringLiteral("это не обычный файл")}));

// A relative database path is taken from the executable's folder, wherever the program was
// started from: the data-source file is written there and the catalogue read from there.
TEST(ConnectionFilesDefaults, RelativePathIsTakenFromTheExecutablesFolder) {
    // The current folder is moved to "elsewhere", which also has a Base folder. A write resolved
    // against the current folder would therefore succeed there and be caught by the check that its
    // DSN file is absent.
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    ASSERT_TRUE(QDir().mkpath(env.Folder() + "/elsewhere/Base"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env.Folder() + "/elsewhere"));
    CRSettings settings;
    RSettings = &settings;
    settings.Load();
    settings.SetBasePath("Base/db.mdb");
    WriteStartupDsnFile();
    // Restored right after the writer runs so later tests start from the original folder.
    QDir::setCurrent(previous);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    // The file holds the paths as they are stored.
    EXPECT_EQ(ReadBytes(env.AppFolder() + "/Base/db.mdb.dsn"),
              ExpectedDsn("Base", "Base/db.mdb", 8));
    EXPECT_FALSE(QFile::exists(env.Folder() + "/elsewhere/Base/db.mdb.dsn"));
    // Unlike the DSN file, the connection settings hold absolute paths under the executable's
    // folder.
    const catalogue::ConnectionSettings used = CatalogueConnectionSettings();
    EXPECT_EQ(used.BasePath, env.AppFolder() + "/Base/db.mdb");
    EXPECT_EQ(used.BaseDir, env.AppFolder() + "/Base");
    EXPECT_EQ(DatabaseFileOf(CurrentConnectionString()), env.AppFolder() + "/Base/db.mdb");
    RSettings = nullptr;
}

TEST(ConnectionFilesDefaults, PasswordComesFromTheSettingNeverTheDsn) {
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    {
        // The block ends reg's lifetime before the settings are loaded from the same key.
        platform::Registry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Dravonel\\Base", true));
        // The password is the 19-character text the name describes; checking for "nineteen" is
        // enough to spot it in the file.
        reg.WriteString("DatabasePassword", "nineteen-characters");
    }
    CRSettings settings;
    RSettings = &settings;
    settings.Load();
    // Save writes the settings back; even after that, the DSN file must not contain the password.
    settings.Save();
    WriteStartupDsnFile();
    EXPECT_TRUE(CurrentConnectionString().contains("Password=nineteen-characters;"));
    EXPECT_FALSE(ReadBytes(settings.GetBaseDSN()).contains("nineteen"));
    RSettings = nullptr;
}
