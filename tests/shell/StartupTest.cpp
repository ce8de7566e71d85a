/*
 * Runs the whole application in-process through RunApplication and checks start-up and shutdown.
 * It covers first-run settings and the DSN file, start-up buffering and its error messages,
 * damaged settings stores, the help window and Qt's translated texts. main registers
 * OnApplicationCreated as a Qt pre-routine, so every application object gets a poll that waits for
 * the visible main window and a watchdog that quits a run that does not end. RunTheApplication
 * installs g_onLoop, which plays the user's part and then closes the main window so the event loop
 * ends. Each case isolates its files with IsolatedEnvironment and collects messages with a
 * recorder or StartupMessages instead of showing them.
 */
#include "shell/Startup.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs once the application object exists: schedules what the "user" does in the loop.
std::function<void()> g_onLoop;

// Start-up processes events before the loop runs: wait until the main window exists.
void WhenMainWindowExists() {
    // With no action installed no run is waiting, so polling stops.
    if (!g_onLoop)
        return;
    // Polls every 10 ms until the main window is both created and visible, then runs the action
    // once.
    if (Form1 && Form1->isVisible())
        g_onLoop();
    else
        QTimer::singleShot(10, WhenMainWindowExists);
}

// Set by the watchdog and copied into the run's result.
bool g_hung = false;

void OnApplicationCreated() {
    // With zero delay, the poll starts as soon as the event loop first processes events.
    QTimer::singleShot(0, WhenMainWindowExists);
    // A run that does not end on its own is ended here and reported as hung.
    auto* watchdog = new QTimer(QCoreApplication::instance());
    watchdog->setSingleShot(true);
    QObject::connect(watchdog, &QTimer::timeout, [] {
        g_hung = true;
        // Every top-level window is closed before quitting, so no window is left open for the next
        // run.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::quit();
    });
    // Twenty seconds without an end count as hung.
    watchdog->start(20000);
}

struct RunResult {
    int exitCode = -1;
    // Set only when the action ran, which needs the main window to be visible.
    bool mainWindowShown = false;
    bool hung = false;
};

// Runs the whole application; once the main window is up, does what the "user" does and closes
// the main window.
RunResult RunTheApplication(const std::function<void()>& inLoop = {}) {
    RunResult result;
    g_hung = false;
    // The lambda holds result by reference, which is valid only while RunApplication runs; for
    // that reason g_onLoop is cleared afterwards.
    g_onLoop = [&result, inLoop] {
        result.mainWindowShown = true;
        if (inLoop)
            inLoop();
        // Closing the main window is what ends the run normally.
        Form1->close();
    };
    // Static storage keeps the program name and argv valid for the whole life of the application
    // object, which keeps references to them.
    static char name[] = "dravonel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    result.exitCode = RunApplication(argc, argv);
    result.hung = g_hung;
    g_onLoop = nullptr;
    return result;
}

// Row count of one table, or -1 when the file cannot be opened read-only or the query fails.
int CountRows(const QString& file, const char* table) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM \"") + table + "\"";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        // sqlite3_finalize and sqlite3_close accept null, and a failed open can still leave a
        // handle to close, so both run on every path.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

TEST(Startup, FirstRunWritesSettingsAndDsnShowsTheWindowAndEndsWithZero) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    const QString base = env.AppFolder() + "/Base";
    ASSERT_TRUE(QDir().mkpath(base));
    // Puts the sample catalogue where the first-run default base path points.
    ASSERT_TRUE(QFile::copy(DRAVONEL_SAMPLE_CATALOGUE, base + "/VezaVadareded.mdb"));

    const RunResult run = RunTheApplication();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.mainWindowShown);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("\n").toStdString();

    QSettings stored(platform::Registry::StoreFile(), QSettings::IniFormat);
    // Nine sections, the same as a first Load writes.
    EXPECT_EQ(stored.childGroups().size(), 9);
    QFile dsn(base + "/VezaVadareded.mdb.dsn");
    ASSERT_TRUE(dsn.open(QIODevice::ReadOnly));
    const QByteArray bytes = dsn.readAll();
    // The DSN file has 13 CRLF-terminated lines, among them the thread count and a DBQ line naming
    // the catalogue file.
    EXPECT_EQ(bytes.count("\r\n"), 13);
    EXPECT_TRUE(bytes.contains("Threads=8\r\n"));
    EXPECT_TRUE(bytes.contains("DBQ=" + (base + "/VezaVadareded.mdb").toUtf8() + "\r\n"));
    EXPECT_TRUE(GetConnectionString().contains("FILEDSN=" + base + "/VezaVadareded.mdb.dsn;"));
    // Buffering at start counted every temperature model of the catalogue.
    int models = 0;
    // The expected buffer count is the sum of the rows in the three temperature tables, read
    // directly from SQLite.
    for (const char* table :
         {"TemperatureSensors", "TemperatureThermowells", "TemperatureTransducers"})
        models += CountRows(base + "/VezaVadareded.mdb", table);
    EXPECT_GT(models, 0);
    EXPECT_EQ(GetBufferedObjectCount(), models);
    EXPECT_GT(GetBufferedMemorySize(), 0);
    // Shutdown deleted the process-wide objects.
    EXPECT_EQ(RSettings, nullptr);
    EXPECT_EQ(TemperatureBase, nullptr);
}

TEST(Startup, MissingCatalogueWithBufferingOnIsReportedOnceAndTheWindowOpens) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    // Non-zero counters, so the case can see the failed buffering reset them to zero.
    SetBufferedObjectCount(7); // what an earlier run left
    SetBufferedMemorySize(7);

    const RunResult run = RunTheApplication();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.mainWindowShown);
    // The buffering says so, then the catalogue tree's fill shows the data-access error.
    ASSERT_EQ(messages.Messages().size(), 2u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка"));
    const QString text = messages.Messages()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Неизвестная ошибка при буферизации данных!\n"
                                               "Проверьте правильность настройки пути к базе данных\n"
                                               "и перезапустите приложение Сорвелан\n\nПричина: ")))
        << text.toStdString();
    // The first message names the missing catalogue path after its fixed opening.
    EXPECT_TRUE(text.contains(env.AppFolder() + "/Base/VezaVadareded.mdb")) << text.toStdString();
    EXPECT_EQ(messages.Messages()[1].caption, "Dravonel");
    // The second message comes from the later fill and names the Producers table.
    EXPECT_TRUE(messages.Messages()[1].text.contains("\"Producers\""));
    EXPECT_EQ(GetBufferedObjectCount(), 0);
    EXPECT_EQ(GetBufferedMemorySize(), 0);
    // Start-up does not create the missing catalogue.
    EXPECT_FALSE(QFile::exists(env.AppFolder() + "/Base/VezaVadareded.mdb"));
}

struct BufferingCauseCase {
    const char* name;
    QString change; // SQL run on the copied sample
    QString cause;  // what the message names
};

// Failure output shows only the case name.
void PrintTo(const BufferingCauseCase& c, std::ostream* os) { *os << c.name; }

class BufferingAtStart : public ::testing::TestWithParam<BufferingCauseCase> {};

// A catalogue the start-up buffering cannot take whole is said once, naming the table and what
// is wrong in it; the window opens all the same.
TEST_P(BufferingAtStart, NamesTheCauseOnce) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    const QString base = env.AppFolder() + "/Base";
    ASSERT_TRUE(QDir().mkpath(base));
    const QString file = base + "/VezaVadareded.mdb";
    ASSERT_TRUE(QFile::copy(DRAVONEL_SAMPLE_CATALOGUE, file));
    // Gives the owner write permission on the copy so that the SQL change can be applied to it.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Each row spoils one thing in the copy: a table dropped, or text placed in a column read as
    // an integer.
    testing_support::ExecuteSql(file, GetParam().change);

    const RunResult run = RunTheApplication();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.mainWindowShown);
    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join("\n").toStdString();
    const QString text = messages.Messages()[0].text;
    // The message ends with the cause, which names the table and what is wrong in it.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nПричина: ") + GetParam().cause))
        << text.toStdString();
    // A failed buffering leaves nothing counted.
    EXPECT_EQ(GetBufferedObjectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, BufferingAtStart,
    ::testing::Values(
        BufferingCauseCase{"MissingTable", "DROP TABLE \"TemperatureSensors__Threads\";",
                           QStringLiteral("Ошибка чтения таблицы \"TemperatureSensors__Threads\": "
                                          "таблицы нет в базе данных")},
        BufferingCauseCase{"BadValue",
                           "UPDATE \"TemperatureSensors\" SET \"Zones\" = 'много' WHERE rowid = 1;",
                           QStringLiteral("Ошибка чтения таблицы \"TemperatureSensors\": column "
                                          "\"Zones\" does not hold an integer")}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Startup, DecimalSeparatorNeedsExactlyOneCharacter) {
    // Starts as x, so a success must overwrite it.
    QChar sep('x');
    EXPECT_TRUE(ReadDecimalSeparator(sep, QStringLiteral(",")));
    EXPECT_EQ(sep, ',');
    // Both an empty text and two characters fail, and a failure leaves the earlier comma in place.
    EXPECT_FALSE(ReadDecimalSeparator(sep, QString()));
    EXPECT_FALSE(ReadDecimalSeparator(sep, QStringLiteral("..")));
    EXPECT_EQ(sep, ',');
}

namespace {

// Records the messages of a run, and whether the splash was on screen as each was shown.
class StartupMessages {
public:
    // Installs a handler for the object's lifetime; each message is kept together with whether a
    // visible top-level widget named SplashForm existed at that moment.
    StartupMessages() {
        previous_ = platform::SetMessageHandler([this](const platform::Message& m) {
            messages.push_back(m);
            bool splash = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                splash = splash || (w->objectName() == "SplashForm" && w->isVisible());
            splashShown.push_back(splash);
            // Answers every message with Ok, so no run waits on a user.
            return platform::MsgResult::Ok;
        });
    }
    // Puts the previous handler back.
    ~StartupMessages() { platform::SetMessageHandler(std::move(previous_)); }
    QString Texts() const {
        QStringList texts;
        for (const auto& m : messages)
            texts << m.caption + ": " + m.text;
        return texts.join("\n");
    }
    std::vector<platform::Message> messages;
    std::vector<bool> splashShown;

private:
    platform::MessageHandler previous_;
};

// Reads only a regular file: opening a FIFO would wait for a writer.
QByteArray ReadAll(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing; a failed open ends only this helper through ASSERT.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Opens a section, creating it if needed, lets the caller write, and flushes so the file on disk
// holds the change before start-up reads it.
void SetStored(const char* section, const std::function<void(platform::Registry&)>& write) {
    platform::Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Dravonel\\") + section, true));
    write(reg);
    reg.Flush();
}

struct DamageCase {
    const char* name;
    // Spoils the store (the file path given) after a good one was written.
    std::function<void(const QString& store)> damage;
    // True when start-up must stop before the main window: the exit code is non-zero, the message
    // appears over the splash, and the store is left unchanged.
    bool startFails;
    // Names the one message must hold; "@store" stands for the store file.
    QStringList named;
    // "name=value" texts the settings hold afterwards; "@app" stands for the application folder.
    QStringList values;
    // Skips the case when running as root, which ignores folder permissions.
    bool needsUnprivileged = false;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Values the user set that no case damages: each survives every case.
const QStringList kCustom = {"auto=0", "fcable_length=2500"};

// Fixed junk from a shift-xor sequence with a constant seed, so every run inserts the same 300
// bytes; newline, equals sign and opening bracket become 0xFF, so the junk cannot start a new
// line, a key/value pair or a section header.
const QByteArray kRandomBytes = [] {
    QByteArray bytes;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < 300; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const char c = static_cast<char>(x & 0xFF);
        bytes += (c == '\n' || c == '=' || c == '[') ? char(0xFF) : c;
    }
    return bytes;
}();

class DamagedStores : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStores, GiveOneMessageAndTheRuledValues) {
    const DamageCase& c = GetParam();
    // Only the read-only-folder row sets this flag.
    if (c.needsUnprivileged && geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    testing_support::IsolatedEnvironment env;
    const QString app = env.AppFolder();
    ASSERT_TRUE(QDir().mkpath(app + "/Base"));
    ASSERT_TRUE(QFile::copy(DRAVONEL_SAMPLE_CATALOGUE, app + "/Base/VezaVadareded.mdb"));
    {
        // A good store with two non-default values is written before any damage; the quiet
        // recorder keeps the first-run writes out of the run's messages.
        platform::MessageRecorder quiet;
        CRSettings s;
        s.Load();
        s.SetAutoBuffering(false);
        testing_support::ChangeSearchSettings(s, [](auto& b) { b.f.fcable_length = 2500; });
        ASSERT_TRUE(quiet.Messages().empty());
    }
    // The damage acts on the real store path, and the bytes after damage are kept to prove that a
    // failed start writes nothing over them.
    const QString store = platform::Registry::StoreFile();
    c.damage(store);
    const QByteArray damaged = ReadAll(store);

    RunResult run;
    // Records messages, with the splash state at each one, for the whole run.
    StartupMessages messages;
    run = RunTheApplication();
    EXPECT_FALSE(run.hung);
    // Every row, failing or not, produces exactly one message.
    ASSERT_EQ(messages.messages.size(), 1u) << messages.Texts().toStdString();
    const platform::Message& m = messages.messages[0];
    EXPECT_EQ(m.caption, "Dravonel");
    // name is a copy, so replace substitutes the store path without changing the row.
    for (QString name : c.named)
        EXPECT_TRUE(m.text.contains(name.replace("@store", store))) << name.toStdString() << "\n"
                                                                    << m.text.toStdString();
    EXPECT_EQ(run.mainWindowShown, !c.startFails);
    // Shutdown deletes the settings object on both paths.
    EXPECT_EQ(RSettings, nullptr);
    if (c.startFails) {
        EXPECT_NE(run.exitCode, 0);
        // A fatal start-up message is shown while the splash is still on screen.
        EXPECT_TRUE(messages.splashShown[0]);
        EXPECT_EQ(ReadAll(store), damaged); // nothing was written over it
        return;
    }
    EXPECT_EQ(run.exitCode, 0);

    // What was reset was stored back: the next start reads the same values, quietly.
    platform::MessageRecorder next;
    // A fresh load after the repaired run must be quiet and must hold the ruled values as well as
    // the user's own.
    CRSettings s;
    s.Load();
    EXPECT_TRUE(next.Messages().empty()) << next.Texts().join("\n").toStdString();
    const QStringList snapshot = testing_support::SettingsSnapshot(s);
    // value is a copy, so the application folder is substituted in place.
    for (QString value : c.values + kCustom)
        EXPECT_TRUE(snapshot.contains(value.replace("@app", app))) << value.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStores,
    ::testing::Values(
        DamageCase{"NoteLine",
                   [](const QString& store) { WriteAll(store, ReadAll(store) + "# note\n"); },
                   false,
                   {"\"@store\"", QStringLiteral("повреждён")},
                   {"tDN=50", "BasePath=@app/Base/VezaVadareded.mdb"}},
        DamageCase{"RandomBytes",
                   [](const QString& store) {
                       QByteArray bytes = ReadAll(store);
                       // Inserts the junk and a newline just before the LSettings header, so that
                       // header still starts its own line.
                       const qsizetype at = bytes.indexOf("[LSettings]");
                       WriteAll(store, bytes.insert(at, kRandomBytes + "\n"));
                   },
                   false,
                   {"\"@store\"", QStringLiteral("повреждён")},
                   {"lDN=50", "tsensor_type=" + QStringLiteral("интегральный")}},
        DamageCase{"Truncated",
                   [](const QString& store) {
                       const QByteArray bytes = ReadAll(store);
                       // Keeps only five bytes of the PSettings header, so PSettings and every
                       // section after it in the file are lost; LSettings, which comes earlier,
                       // still gives lDN.
                       WriteAll(store, bytes.left(bytes.indexOf("[PSettings]") + 5));
                   },
                   false,
                   {"pDN", "PicturesPath", "tDN", "tsensor_type", "input", "spec"},
                   {"pDN=50", "tDN=50", "PicturesPath=@app/Base/Pictures",
                    "input=@app/Templates/input.xls", "lDN=50"}},
        DamageCase{"MissingText",
                   [](const QString&) {
                       // Removes one text value through Registry rather than by editing bytes;
                       // start-up restores its default.
                       SetStored("TSettings",
                                 [](platform::Registry& reg) { reg.DeleteValue("tsensor_form"); });
                   },
                   false,
                   {"tsensor_form"},
                   {"tsensor_form=" + QStringLiteral("прямая")}},
        DamageCase{"EmptyBasePathBesideCustomValues",
                   [](const QString&) {
                       // With an empty base path beside a non-default BaseDir, all three Base
                       // values are reset to defaults derived from the application folder, while
                       // the custom input template in another section is kept.
                       SetStored("Base", [](platform::Registry& reg) {
                           reg.WriteString("BasePath", "");
                           reg.WriteString("BaseDir", "/elsewhere");
                       });
                       SetStored("Templates", [](platform::Registry& reg) {
                           reg.WriteString("input", "/mine/input.xls");
                       });
                   },
                   false,
                   {"BasePath", "BaseDir", "BaseDSN"},
                   {"BasePath=@app/Base/VezaVadareded.mdb", "BaseDir=@app/Base",
                    "BaseDSN=@app/Base/VezaVadareded.mdb.dsn", "input=/mine/input.xls"}},
        DamageCase{"NaNReal",
                   [](const QString&) {
                       SetStored("TSettings", [](platform::Registry& reg) {
                           // A NaN pressure is reset to 40, and the DIN form follows that default
                           // pressure.
                           reg.WriteFloat("tPN", std::numeric_limits<double>::quiet_NaN());
                           reg.WriteFloat("lPN", std::numeric_limits<double>::infinity());
                       });
                   },
                   false,
                   {"tPN"},
                   {"tPN=40", "tdin_form=Form C DIN 2526"}},
        DamageCase{"ReadOnlyFolder",
                   [](const QString& store) {
                       // The missing tDN forces a write-back, which the read-only store folder
                       // refuses, so start-up fails.
                       SetStored("TSettings",
                                 [](platform::Registry& reg) { reg.DeleteValue("tDN"); });
                       QFile::setPermissions(QFileInfo(store).absolutePath(),
                                             QFile::ReadOwner | QFile::ExeOwner);
                   },
                   true,
                   {QStringLiteral("Не удалось записать файл настроек \"@store\"")},
                   {},
                   true},
        DamageCase{
            "Fifo",
            [](const QString& store) {
                // A FIFO at the store path must be refused as not a regular file rather than
                // opened.
                QFile::remove(store);
                ASSERT_EQ(mkfifo(QFile::encodeName(store).constData(), 0600), 0);
            },
            true,
            {QStringLiteral("Не удалось прочитать файл настроек \"@store\": это не обычный файл.")},
            {}},
        DamageCase{"DirectoryInItsPlace",
                   [](const QString& store) {
                       // A directory in the store's place counts as a read failure.
                       QFile::remove(store);
                       ASSERT_TRUE(QDir().mkpath(store));
                   },
                   true,
                   {QStringLiteral("Не удалось прочитать файл настроек \"@store\"")},
                   {}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace

TEST(Startup, HelpWindowOpenDoesNotKeepTheProgramRunning) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Help"));
    WriteAll(env.AppFolder() + "/Help/index.html", "<html><body>help</body></html>");
    bool helpShown = false;
    // The help window is opened from inside the loop, and the run must still end once the main
    // window closes.
    const RunResult run = RunTheApplication([&helpShown] {
        int topic = HelpTopic::Contents;
        ShowHelpTopic(topic);
        for (QWidget* w : QApplication::topLevelWidgets())
            helpShown = helpShown || (w->objectName() == "HelpWindow" && w->isVisible());
    });
    EXPECT_TRUE(helpShown);
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.exitCode, 0);
}

// Qt's own texts join the program's Russian ones: the standard buttons of a message box.
TEST(Startup, QtsOwnTextsAreRussian) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    QStringList buttons;
    const RunResult run = RunTheApplication([&buttons] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::Cancel})
            buttons << box.button(b)->text().remove(QLatin1Char('&'));
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(buttons, QStringList({"Да", "Отмена"}));
}

TEST(Startup, CatalogueThatIsNoRegularFileIsAnErrorNotAHang) {
    testing_support::IsolatedEnvironment env;
    platform::MessageRecorder messages;
    ASSERT_TRUE(QDir().mkpath(env.AppFolder() + "/Base"));
    const QString catalogue = env.AppFolder() + "/Base/VezaVadareded.mdb";
    // With a FIFO in place of the catalogue, start-up must report a buffering error instead of
    // blocking on the open.
    ASSERT_EQ(mkfifo(QFile::encodeName(catalogue).constData(), 0600), 0);
    const RunResult run = RunTheApplication();
    EXPECT_FALSE(run.hung);
    EXPECT_TRUE(run.mainWindowShown);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(
        QStringLiteral("Неизвестная ошибка при буферизации данных!\n")));
}

int main(int argc, char** argv) {
    // Registered before any application object exists, so every application created by
    // RunApplication calls OnApplicationCreated.
    qAddPreRoutine(OnApplicationCreated);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
