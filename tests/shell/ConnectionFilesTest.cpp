#include "platform/Messages.h"
#include "platform/Registry.h"
#include "shell/ConnectionFiles.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::IsolatedEnvironment;

namespace {

QByteArray ExpectedDsn(const QString& dir, const QString& path, int threads) {
    return "[ODBC]\r\nDRIVER=Driver do Microsoft Access (*.mdb)\r\nUID=admin\r\n"
           "UserCommitSync=Yes\r\nThreads=" +
           QByteArray::number(threads) +
           "\r\nSafeTransactions=0\r\nPageTimeout=5\r\nMaxScanRows=8\r\n"
           "MaxBufferSize=2048\r\nFIL=MS Access\r\nDriverId=25\r\nDefaultDir=" +
           dir.toUtf8() + "\r\nDBQ=" + path.toUtf8() + "\r\n";
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ConnectionFiles : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        RSettings = &settings;
        settings.Load();
    }
    void TearDown() override { RSettings = nullptr; }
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

    settings.SetBasePath(db);
    EXPECT_EQ(settings.GetBaseDir(), dir);
    EXPECT_EQ(settings.GetBaseDSN(), db + ".dsn");
    EXPECT_EQ(ReadBytes(db + ".dsn"), ExpectedDsn(dir, db, 3));

    WriteStartupDsnFile();
    EXPECT_EQ(ReadBytes(db + ".dsn"), ExpectedDsn(dir, db, 8));
    EXPECT_TRUE(messages.Messages().empty());

    const QString cs = ComposeConnectionString(db, dir, db + ".dsn", "p@ss");
    EXPECT_EQ(cs, "Provider=MSDASQL.1;Password=p@ss;Persist Security Info=True;Extended "
                  "Properties=DBQ=" + db + ";DefaultDir=" + dir +
                      ";Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS "
                      "Access;FILEDSN=" + db + ".dsn;");
    EXPECT_EQ(DatabaseFileOf(cs), db);
}

INSTANTIATE_TEST_SUITE_P(Paths, ConnectionFiles,
                         ::testing::Values(QString("Base"), QString("My Base 100%"),
                                           QStringLiteral("База %d; x")));

TEST(ConnectionFilesDefaults, FirstRunWritesTheDsnBesideTheDefaultCatalogue) {
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    CRSettings settings;
    RSettings = &settings;
    settings.Load();
    WriteStartupDsnFile();
    BuildConnectionString();
    const QString base = env.AppFolder() + "/Base";
    EXPECT_EQ(ReadBytes(base + "/VezaVadareded.mdb.dsn"),
              ExpectedDsn(base, base + "/VezaVadareded.mdb", 8));
    EXPECT_TRUE(CurrentConnectionString().endsWith(
        "FILEDSN=" + base + "/VezaVadareded.mdb.dsn;"));
    EXPECT_EQ(DatabaseFileOf(CurrentConnectionString()), base + "/VezaVadareded.mdb");
    RSettings = nullptr;
}

TEST(ConnectionFilesDefaults, UnwritableFolderIsReportedAndStartUpGoesOn) {
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    CRSettings settings;
    RSettings = &settings;
    settings.Load(); // no Base folder exists below the application folder
    WriteStartupDsnFile();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка инициализации"));
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Ошибка при создании DSN-файла!"));
    settings.SetBasePath(env.AppFolder() + "/missing/db.mdb");
    EXPECT_EQ(messages.Messages().size(), 2u);
    RSettings = nullptr;
}

TEST(ConnectionFilesDefaults, PasswordComesFromTheSettingNeverTheDsn) {
    IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    {
        platform::Registry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Dravonel\\Base", true));
        reg.WriteString("DatabasePassword", "nineteen-characters");
    }
    CRSettings settings;
    RSettings = &settings;
    settings.Load();
    settings.Save();
    WriteStartupDsnFile();
    EXPECT_TRUE(CurrentConnectionString().contains("Password=nineteen-characters;"));
    EXPECT_FALSE(ReadBytes(settings.GetBaseDSN()).contains("nineteen"));
    RSettings = nullptr;
}
