#include "catalogue/TemperatureBase.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Startup.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs once the application object exists: schedules what the "user" does in the loop.
std::function<void()> g_onLoop;

// Start-up processes events before the loop runs: wait until the main window exists.
void WhenMainWindowExists() {
    if (!g_onLoop)
        return;
    if (Form1 && Form1->isVisible())
        g_onLoop();
    else
        QTimer::singleShot(10, WhenMainWindowExists);
}

void OnApplicationCreated() { QTimer::singleShot(0, WhenMainWindowExists); }

struct RunResult {
    int exitCode = -1;
    bool mainWindowShown = false;
};

RunResult RunTheApplication() {
    RunResult result;
    g_onLoop = [&result] {
        result.mainWindowShown = true;
        Form1->close();
    };
    static char name[] = "dravonel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    result.exitCode = RunApplication(argc, argv);
    g_onLoop = nullptr;
    return result;
}

} // namespace

TEST(Startup, FirstRunWritesSettingsAndDsnShowsTheWindowAndEndsWithZero) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    const QString base = env.AppFolder() + "/Base";
    ASSERT_TRUE(QDir().mkpath(base));
    ASSERT_TRUE(QFile::copy(DRAVONEL_SAMPLE_CATALOGUE, base + "/VezaVadareded.mdb"));

    const RunResult run = RunTheApplication();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.mainWindowShown);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("\n").toStdString();

    QSettings stored(platform::Registry::StoreFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.childGroups().size(), 9);
    QFile dsn(base + "/VezaVadareded.mdb.dsn");
    ASSERT_TRUE(dsn.open(QIODevice::ReadOnly));
    const QByteArray bytes = dsn.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 13);
    EXPECT_TRUE(bytes.contains("Threads=8\r\n"));
    EXPECT_TRUE(bytes.contains("DBQ=" + (base + "/VezaVadareded.mdb").toUtf8() + "\r\n"));
    EXPECT_TRUE(GetConnectionString().contains("FILEDSN=" + base + "/VezaVadareded.mdb.dsn;"));
    EXPECT_GT(GetBufferedObjectCount(), 0);
    // Shutdown deleted the process-wide objects.
    EXPECT_EQ(RSettings, nullptr);
    EXPECT_EQ(TemperatureBase, nullptr);
}

TEST(Startup, MissingCatalogueWithBufferingOnIsReportedOnceAndTheWindowOpens) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    SetBufferedObjectCount(0);

    const RunResult run = RunTheApplication();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.mainWindowShown);
    // The buffering says so, then the catalogue tree's fill shows the data-access error.
    ASSERT_EQ(messages.Messages().size(), 2u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages()[0].caption, "Error");
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(
        QStringLiteral("Неизвестная ошибка при буферизации данных!\n")));
    EXPECT_EQ(messages.Messages()[1].caption, "Dravonel");
    EXPECT_TRUE(messages.Messages()[1].text.contains("\"Producers\""));
    EXPECT_EQ(GetBufferedObjectCount(), 0);
    EXPECT_FALSE(QFile::exists(env.AppFolder() + "/Base/VezaVadareded.mdb"));
}

TEST(Startup, DecimalSeparatorNeedsExactlyOneCharacter) {
    QChar sep('x');
    EXPECT_TRUE(ReadDecimalSeparator(sep, QStringLiteral(",")));
    EXPECT_EQ(sep, ',');
    EXPECT_FALSE(ReadDecimalSeparator(sep, QString()));
    EXPECT_FALSE(ReadDecimalSeparator(sep, QStringLiteral("..")));
    EXPECT_EQ(sep, ',');
}

int main(int argc, char** argv) {
    qAddPreRoutine(OnApplicationCreated);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
