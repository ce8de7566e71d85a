/*
 * Checks the buffering dialog TForm7 against a settings object and a temperature catalogue that
 * DialogWorld installs in the globals RSettings and TemperatureBase, over a copy of the sample
 * catalogue. Each test builds a DialogWorld first, then creates the dialog and clicks its buttons
 * by object name. It then checks the button states, progress bars and labels through ExpectState,
 * along with the stored buffered counts and the auto-buffering setting. Parameterized cases cover
 * the state the dialog opens in and how a failed load is reported. Messages are caught by a
 * MessageRecorder instead of being shown.
 */
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/BufferingDialog.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// The bare label texts shown when nothing is buffered; Bytes and Objects append a count to them.
const QString kLabel1 = QStringLiteral("Выделено памяти для хранения данных:");
const QString kLabel2 = QStringLiteral("Размещено объектов:");

// The process-wide settings and temperature catalogue over a copy of the sample.
class DialogWorld {
public:
    // Order matters: RSettings must point at the new settings before the base path is set, and the
    // catalogue is built afterwards from CatalogueConnectionSettings(), which follows those
    // settings. Both stored counts are reset to zero so every test starts from the unbuffered
    // state, whatever an earlier test stored.
    DialogWorld() : settings_(std::make_unique<CRSettings>()) {
        RSettings = settings_.get();
        const QString file = env_.Folder() + QStringLiteral("/catalogue.mdb");
        EXPECT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), file));
        settings_->SetBasePath(file);
        base_ = std::make_unique<CTemperatureBase>(CatalogueConnectionSettings());
        TemperatureBase = base_.get();
        SetBufferedObjectCount(0);
        SetBufferedMemorySize(0);
    }
    // Clears the globals before the owned members are destroyed (base_, then settings_, then
    // env_), so nothing reaches freed objects through them.
    ~DialogWorld() {
        TemperatureBase = nullptr;
        RSettings = nullptr;
    }
    // Points the settings (not the catalogue object) at another file.
    void UseCatalogue(const QString& sql) {
        // Built only from the SQL, so the file holds just the tables the SQL creates and none of
        // the sample's.
        const QString file = env_.Folder() + QStringLiteral("/other.mdb");
        testing_support::BuildDatabase(file, sql);
        settings_->SetBasePath(file);
    }
    // Points the settings at a copy of the sample changed by the SQL.
    QString UseChangedSample(const QString& sql) {
        const QString file = env_.Folder() + QStringLiteral("/changed.mdb");
        EXPECT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), file));
        // Makes the copy owner-writable so the SQL can be applied to it.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        testing_support::ExecuteSql(file, sql);
        settings_->SetBasePath(file);
        // Returned so a case can damage the file further after the SQL, as ReadErrorMidTable does.
        return file;
    }
    QString Folder() const { return env_.Folder(); }

private:
    // Declared first, so it is constructed before and destroyed after the settings and catalogue
    // that use files in its folder.
    testing_support::IsolatedEnvironment env_;
    std::unique_ptr<CRSettings> settings_;
    std::unique_ptr<CTemperatureBase> base_;
};

// Records a failure naming the widget when it is absent; in that case the result is null.
template <class T> T* Child(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// buffered selects which of Button1 and Button2 is enabled; bars is the expected value of both
// progress bars.
struct State {
    bool buffered;
    int bars;
    QString label1, label2;
};

// Button1 loads and Button2 unloads, so exactly one is enabled: Button1 only when unbuffered.
void ExpectState(TForm7* d, const State& s) {
    EXPECT_EQ(Child<QPushButton>(d, "Button1")->isEnabled(), !s.buffered);
    EXPECT_EQ(Child<QPushButton>(d, "Button2")->isEnabled(), s.buffered);
    EXPECT_EQ(Child<QProgressBar>(d, "ProgressBar1")->value(), s.bars);
    EXPECT_EQ(Child<QProgressBar>(d, "ProgressBar2")->value(), s.bars);
    EXPECT_EQ(Child<QLabel>(d, "Label1")->text(), s.label1);
    EXPECT_EQ(Child<QLabel>(d, "Label2")->text(), s.label2);
}

// For example, Bytes(2048) gives kLabel1 followed by " 2048 байт".
QString Bytes(std::int32_t n) {
    return kLabel1 + QStringLiteral(" %1 байт").arg(n);
}
QString Objects(std::int32_t n) {
    return kLabel2 + QStringLiteral(" %1").arg(n);
}

struct OpeningCase {
    const char* label;
    bool buffer;    // the models are buffered before the dialog opens
    bool keepBytes; // the stored byte count is the run's (else 0)
    bool buffered;  // the state the dialog opens in
};

class BufferingDialogOpening : public ::testing::TestWithParam<OpeningCase> {};

// The NoBytes case shows that a stored byte count of zero alone makes the dialog open unbuffered,
// with bare labels, even though the catalogue holds buffered models.
TEST_P(BufferingDialogOpening, FollowsTheStoredCountsAndTheBufferedModels) {
    const OpeningCase& c = GetParam();
    DialogWorld world;
    // Left default-constructed when c.buffer is false; only the buffered branch reads it.
    BufferingResult run;
    if (c.buffer) {
        // Buffers through the catalogue directly, without the dialog, then stores the counts the
        // way a closing dialog would.
        run = BufferTemperatureModels(*TemperatureBase, CatalogueConnectionSettings(), nullptr);
        SetBufferedObjectCount(run.Objects);
        SetBufferedMemorySize(c.keepBytes ? run.Bytes : 0);
    }
    // Set before construction, so the checked box shows that the dialog reads the setting when it
    // opens.
    RSettings->SetAutoBuffering(true);
    // QPointer becomes null if the dialog deletes itself; here it is deleted explicitly at the
    // end.
    QPointer<TForm7> dialog = new TForm7;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Буферизация данных"));
    EXPECT_EQ(dialog->size(), QSize(548, 185));
    EXPECT_TRUE(Child<QCheckBox>(dialog, "CheckBox1")->isChecked());
    if (c.buffered)
        ExpectState(dialog, {true, 100, Bytes(run.Bytes), Objects(run.Objects)});
    else
        ExpectState(dialog, {false, 0, kLabel1, kLabel2});
    delete dialog;
}

// The case label becomes the test-name suffix, e.g.
// Shell/BufferingDialogOpening.FollowsTheStoredCountsAndTheBufferedModels/Buffered.
INSTANTIATE_TEST_SUITE_P(Shell, BufferingDialogOpening,
                         ::testing::Values(OpeningCase{"NothingStored", false, false, false},
                                           OpeningCase{"Buffered", true, true, true},
                                           OpeningCase{"NoBytes", true, false, false}),
                         [](const auto& p) { return std::string(p.param.label); });

// processEvents lets pending paints run so the image shows the current labels; the screenshot
// folder is created when missing.
void Grab(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QString dir = QStringLiteral(DRAVONEL_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + name));
}

TEST(BufferingDialog, LoadUnloadAndCloseStoreTheCountsAndTheCheckBox) {
    DialogWorld world;
    platform::MessageRecorder messages;
    QPointer<TForm7> dialog = new TForm7;
    dialog->show();
    Child<QPushButton>(dialog, "Button1")->click();
    // A successful load raises no message and leaves no override cursor behind.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(TemperatureBase->IsBuffered());
    const std::int32_t models = TemperatureBase->CountModels();
    // Every model in the catalogue is counted and done, and the row counter reaches its total, so
    // the run went to the end.
    EXPECT_EQ(dialog->ObjectsTotal, models);
    EXPECT_EQ(dialog->ObjectsDone, models);
    EXPECT_GT(dialog->BytesUsed, 0);
    EXPECT_EQ(dialog->RowsDone, dialog->RowsTotal);
    ExpectState(dialog, {true, 100, Bytes(dialog->BytesUsed), Objects(models)});
    Grab(dialog, QStringLiteral("buffering-dialog.png"));

    // Closed by its close box while loaded: the run's counts are stored.
    const std::int32_t bytes = dialog->BytesUsed;
    // Checked before closing so the stored auto-buffering setting can be seen as true afterwards.
    Child<QCheckBox>(dialog, "CheckBox1")->setChecked(true);
    dialog->close();
    // Closing schedules a deferred deletion; flushing DeferredDelete events deletes the dialog
    // now, so the QPointer is null and the stored counts can be read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(GetBufferedObjectCount(), models);
    EXPECT_EQ(GetBufferedMemorySize(), bytes);
    EXPECT_TRUE(RSettings->GetAutoBuffering());

    // Reopened buffered; unloading clears everything, and "Выход" stores the cleared state.
    dialog = new TForm7;
    dialog->show();
    ExpectState(dialog, {true, 100, Bytes(bytes), Objects(models)});
    Child<QPushButton>(dialog, "Button2")->click();
    EXPECT_FALSE(TemperatureBase->IsBuffered());
    ExpectState(dialog, {false, 0, Bytes(0), Objects(0)});
    Child<QCheckBox>(dialog, "CheckBox1")->setChecked(false);
    // Button3 is the exit; it stores the cleared counts and the unchecked box just as the close
    // box did.
    Child<QPushButton>(dialog, "Button3")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(GetBufferedObjectCount(), 0);
    EXPECT_EQ(GetBufferedMemorySize(), 0);
    EXPECT_FALSE(RSettings->GetAutoBuffering());
}

// damage runs on the world before the dialog opens; table must appear exactly once, in double
// quotes, in the message.
struct FailedLoadCase {
    const char* name;
    std::function<void(DialogWorld&)> damage;
    QString table; // named once in the cause
};

// gtest prints parameters through PrintTo; only the name is printed, since the std::function has
// no readable form.
void PrintTo(const FailedLoadCase& c, std::ostream* os) { *os << c.name; }

class FailedLoad : public ::testing::TestWithParam<FailedLoadCase> {};

// "Загрузка" reads the database the settings name now; a table lacking a column, a table the
// loads read missing, or a file that fails in the middle of a table fails the whole run, which
// buffers nothing and says so once, naming the table.
TEST_P(FailedLoad, LeavesTheUnbufferedStateAndNamesTheCauseOnce) {
    DialogWorld world;
    // Runs after DialogWorld built the catalogue on the sample, so only the path in the settings
    // changes; the load must read that path.
    GetParam().damage(world);
    platform::MessageRecorder messages;
    QPointer<TForm7> dialog = new TForm7;
    dialog->show();
    Child<QPushButton>(dialog, "Button1")->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::Error);
    const QString text = messages.Messages()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Неизвестная ошибка при буферизации данных!\n"
                                               "Проверьте правильность настройки пути к базе данных\n"
                                               "и перезапустите приложение Сорвелан\n\nПричина: ")))
        << text.toStdString();
    // Counting the quoted name checks that the cause names the table once, not once per failed
    // step.
    EXPECT_EQ(text.count(QLatin1Char('"') + GetParam().table + QLatin1Char('"')), 1)
        << text.toStdString();
    // The busy cursor is restored on failure as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(TemperatureBase->IsBuffered());
    ExpectState(dialog, {false, 0, kLabel1, kLabel2});
    dialog->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing after a failed load stores zero counts.
    EXPECT_EQ(GetBufferedObjectCount(), 0);
    EXPECT_EQ(GetBufferedMemorySize(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BufferingDialog, FailedLoad,
    ::testing::Values(
        FailedLoadCase{"ModelTableLacksAColumn",
                       [](DialogWorld& w) {
                           // The table exists but has only this one column, so a load that reads
                           // more columns from it fails there.
                           w.UseCatalogue(QStringLiteral(
                               "CREATE TABLE \"TemperatureSensors\" (\"TemperatureSensorModel\" "
                               "TEXT); INSERT INTO \"TemperatureSensors\" VALUES ('S');"));
                       },
                       QStringLiteral("TemperatureSensors")},
        FailedLoadCase{"ThreadsTableDropped",
                       [](DialogWorld& w) {
                           w.UseChangedSample(
                               QStringLiteral("DROP TABLE \"TemperatureSensors__Threads\";"));
                       },
                       QStringLiteral("TemperatureSensors__Threads")},
        FailedLoadCase{"ReadErrorMidTable",
                       [](DialogWorld& w) {
                           // Adds 400 rows, each with a 300-digit zero-padded value, to the table.
                           // DamageTableMidway then damages the file inside that table, so the
                           // failure arises while the table is being read and not when it is
                           // opened.
                           const QString file = w.UseChangedSample(QStringLiteral(
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 400) INSERT INTO \"TemperatureSensors__IP\" "
                               "(\"TemperatureSensorModel\", \"DustProtection\") "
                               "SELECT 'X', printf('%.300d', i) FROM n;"));
                           testing_support::DamageTableMidway(
                               file, QStringLiteral("TemperatureSensors__IP"));
                       },
                       QStringLiteral("TemperatureSensors__IP")}));

// An empty index.html makes the help folder present, so requests reach the viewer. SetHelpViewer
// swaps in a recorder and returns the previous viewer, which is put back at the end. F1 on the
// check box and Button4 each ask for topic 9.
TEST(BufferingDialog, F1AndHelpAskTopicNine) {
    DialogWorld world;
    const QString help = platform::HelpFolder();
    ASSERT_TRUE(QDir().mkpath(help));
    QFile index(help + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    std::vector<int> topics;
    const auto previous = platform::SetHelpViewer([&](const QString&, int t) { topics.push_back(t); });
    TForm7* dialog = new TForm7;
    dialog->show();
    // The key click reaches the dialog's help handling only when the dialog is the active window.
    QApplication::setActiveWindow(dialog);
    QApplication::processEvents();
    QTest::keyClick(Child<QCheckBox>(dialog, "CheckBox1"), Qt::Key_F1);
    Child<QPushButton>(dialog, "Button4")->click();
    EXPECT_EQ(topics, (std::vector<int>{9, 9}));
    platform::SetHelpViewer(previous);
    delete dialog;
}

// The main window's way in: modal, freed and Form7 cleared when it returns.
TEST(BufferingDialog, ExecuteShowsItModallyIntoForm7) {
    DialogWorld world;
    QPointer<TForm7> seen;
    // Runs once Execute's modal loop starts processing events: it keeps Form7, checks modality and
    // presses Escape to end the loop. ASSERT_NE here leaves only the lambda.
    QTimer::singleShot(0, [&] {
        seen = Form7;
        ASSERT_NE(Form7, nullptr);
        EXPECT_TRUE(Form7->isModal());
        QTest::keyClick(Form7, Qt::Key_Escape);
    });
    // Blocks until the dialog is closed.
    TForm7::Execute();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form7, nullptr);
    // A null QPointer shows the dialog was deleted, not only hidden.
    EXPECT_TRUE(seen.isNull());
}

} // namespace
