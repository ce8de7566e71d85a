/*
 * Exercises the settings dialog TSettingsFrm through Qt and GoogleTest against a fixture catalogue
 * and settings store. Each test opens the dialog, clicks, types or moves focus, then compares the
 * store, the data-source file and recorded messages with what they held before. The SettingsDialog
 * fixture loads a small catalogue of value lists in SetUp. Its helpers find controls by object
 * name, seed stored blocks through RSettings, and reopen the dialog, deleting any earlier one.
 * Parameterised suites cover typing into the editable list, range checks on leaving a field,
 * values absent from the lists, flange forms and catalogues whose lists cannot be read.
 */
#include "shell/SettingsForm.h"
#include "ShellFixture.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/gui/Chooser.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using platform::MessageRecorder;

namespace {

// Rows added after the empty catalogue's schema so the dialog's lists have entries: seven PN
// values, two flange surfaces, two output signals, two power sources and one thread.
// CataloguePnItemIsChosenNotAddedAgain relies on there being seven PN rows with 1.6 second.
const char* kListsSql =
    "INSERT INTO \"SERVICE__PN\" VALUES (1), (1.6), (2.5), (16), (40), (63), (100);"
    "INSERT INTO \"TemperatureSensors__Flanges\" VALUES ('соединительный выступ', 50), "
    "('выступ', 80);"
    "INSERT INTO \"SERVICE__OutputSignals\" VALUES ('4-20 мА пассивный', 'аналоговый'), "
    "('релейный СК', 'дискретный');"
    "INSERT INTO \"SERVICE__PowerSources\" VALUES ('без доп. ИП'), ('=24В');"
    "INSERT INTO \"TemperatureSensors__Threads\" VALUES ('M20x1,5 наружная');";

// Keeps the run's decimal separator for one test.
class Separator {
public:
    // The current separator is read in the initialiser before the new one is set, so the
    // destructor restores whatever was in force when the object was made; nested objects unwind in
    // reverse order.
    explicit Separator(QChar s) : previous_(DecimalSeparator()) { SetDecimalSeparator(s); }
    ~Separator() { SetDecimalSeparator(previous_); }

private:
    QChar previous_;
};

// Joins stored lines with newlines so a failing EXPECT_EQ on two results prints a readable
// line-by-line difference.
std::string Lines(const QStringList& lines) {
    return lines.join("\n").toStdString();
}

// One copy of each of the four blocks that SetSearchSettings writes together, so a test can change
// any field and write all four back.
struct Blocks {
    stTSettings t;
    stPSettings p;
    stLSettings l;
    stFSettings f;
};

// Loads a new CRSettings from the store and reads every block from it, so assertions see what was
// actually written rather than what the shared RSettings holds.
Blocks Stored() {
    CRSettings reloaded;
    reloaded.Load();
    Blocks b;
    reloaded.GetTSettings(b.t);
    reloaded.GetPSettings(b.p);
    reloaded.GetLSettings(b.l);
    reloaded.GetFSettings(b.f);
    return b;
}

class SettingsDialog : public ::testing::Test {
protected:
    // Every fixture test, including those of the suites derived from this class, starts from the
    // empty catalogue plus kListsSql.
    void SetUp() override { fixture.UseCatalogueSql(EmptyCatalogueSql() + kListsSql); }
    // QPointer turns null if the dialog was already destroyed, so delete runs only on a live
    // dialog.
    void TearDown() override {
        if (dialog)
            delete dialog.data();
    }
    // Changes the stored blocks as the store would have them.
    void Store(const std::function<void(Blocks&)>& change) {
        // Starts from the blocks currently held by RSettings, so a change to one field leaves
        // every other stored value as it was.
        Blocks b;
        RSettings->GetTSettings(b.t);
        RSettings->GetPSettings(b.p);
        RSettings->GetLSettings(b.l);
        RSettings->GetFSettings(b.f);
        change(b);
        RSettings->SetSearchSettings(&b.t, &b.l, &b.p, &b.f);
    }
    // Each call builds a fresh dialog that reads the store as it stands now, after deleting the
    // previous one; processEvents lets showing settle before the test interacts.
    TSettingsFrm* Open() {
        if (dialog)
            delete dialog.data();
        dialog = new TSettingsFrm;
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // Finds a list by the number in its object name, for example 25 gives ComboBox25; the result
    // is null if there is no such child.
    QComboBox* Combo(int n) const {
        return dialog->findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(n));
    }
    QLineEdit* Edit(int n) const {
        return dialog->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
    }
    // Sends a FocusOut with a Tab reason directly to the control, which runs the dialog's leave
    // check without moving real focus.
    void Leave(QWidget* control) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &out);
    }
    // Path of the data-source file that confirming writes.
    QString Dsn() const { return RSettings->GetBaseDSN(); }

    ShellFixture fixture;
    MessageRecorder messages;
    QPointer<TSettingsFrm> dialog;
};

} // namespace

// Removing both the store file and the data-source file first shows that confirming writes them
// anew. The stored lines must equal those captured before, and the data-source file must hold a
// Threads line.
TEST_F(SettingsDialog, ConfirmingUnchangedRewritesEverySettingAndTheDataSource) {
    const std::string before = Lines(fixture.StoredValues());
    QFile::remove(platform::Registry::StoreFile());
    QFile::remove(Dsn());
    Open()->Button1->click();
    EXPECT_EQ(dialog->ModalResult, 1);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(Lines(fixture.StoredValues()), before);
    EXPECT_TRUE(testing_support::ReadTextFile(Dsn()).contains("Threads=3\r\n"));
}

// Button2 gives ModalResult 2. The edit to Edit5 must not reach the store, and no data-source file
// may appear.
TEST_F(SettingsDialog, CancelStoresNothing) {
    const std::string before = Lines(fixture.StoredValues());
    QFile::remove(Dsn());
    Open();
    Edit(5)->setText("555");
    dialog->Button2->click();
    EXPECT_EQ(dialog->ModalResult, 2);
    EXPECT_EQ(Lines(fixture.StoredValues()), before);
    EXPECT_FALSE(QFile::exists(Dsn()));
    // Opening again deletes the first dialog and builds a new one, so closing the window is
    // checked on its own and also yields 2.
    Open()->close();
    EXPECT_EQ(dialog->ModalResult, 2);
}

// Two failed confirmations give two messages. The first comes from an empty Edit5. The second
// comes from 1e20 in Edit3 once Edit5 is valid again, and that message quotes the text. The dialog
// stays visible with ModalResult 0, and nothing is written.
TEST_F(SettingsDialog, ATextThatDoesNotConvertStopsTheConfirmation) {
    const std::string before = Lines(fixture.StoredValues());
    QFile::remove(Dsn());
    Open();
    Edit(5)->clear();
    dialog->Button1->click();
    // A level accuracy beyond a whole number of 32 bits is no number either.
    Edit(5)->setText("1000");
    Edit(3)->setText("1e20");
    dialog->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].caption, platform::ApplicationTitle());
    EXPECT_TRUE(messages.Messages()[1].text.contains("1e20"));
    EXPECT_EQ(dialog->ModalResult, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Lines(fixture.StoredValues()), before);
    EXPECT_FALSE(QFile::exists(Dsn()));
}

// Only the first and last tabs are visible, with the first current, and CheckBox1 is hidden inside
// the dialog.
TEST_F(SettingsDialog, TabsHelpKeysAndBrowsing) {
    Open();
    QTabWidget* tabs = dialog->PageControl1;
    ASSERT_EQ(tabs->count(), 5);
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i) + (tabs->isTabVisible(i) ? "" : " (hidden)");
    EXPECT_EQ(shown, QStringList({"Температура", "Давление (hidden)", "Уровень (hidden)",
                                  "Расход (hidden)", "Файлы"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("CheckBox1")->isVisibleTo(dialog));

    QAction* help = dialog->findChild<QAction*>("AHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    // Button7 and the F1 action each ask for the same help topic, recorded in call order.
    EXPECT_EQ(HelpTopicsAskedBy([&] {
                  dialog->Button7->click();
                  help->trigger();
              }),
              QList<int>({22, 22}));

    // A comma, a minus sign or a letter is not typed into a numeric field.
    QLineEdit* cable = Edit(5);
    cable->clear();
    // Sends each character as a raw press and release so the field's own key filter decides. Of
    // 1,-a2, only the digits 1 and 2 end up in the text.
    for (QChar c : QStringLiteral("1,-a2")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(cable, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(cable, &release);
    }
    EXPECT_EQ(cable->text(), "12");

    // The recorder answers choosers from its queue in order, one per click below. The fifth answer
    // is no choice, so the second Button3 click leaves Edit7 at /x/cat.mdb.
    platform::ChooserRecorder chooser;
    chooser.QueueAnswer("/x/cat.mdb");
    chooser.QueueAnswer("/x/input.xlsx");
    chooser.QueueAnswer("/x/spec.dotx");
    chooser.QueueAnswer("/x/pictures");
    chooser.QueueAnswer(std::nullopt);
    for (const char* button : {"Button3", "Button4", "Button5", "Button6", "Button3"})
        dialog->findChild<QPushButton*>(button)->click();
    EXPECT_EQ(Edit(7)->text(), "/x/cat.mdb");
    EXPECT_EQ(Edit(8)->text(), "/x/input.xlsx");
    EXPECT_EQ(Edit(9)->text(), "/x/spec.dotx");
    EXPECT_EQ(Edit(11)->text(), "/x/pictures");
    ASSERT_EQ(chooser.Requests().size(), 5u);
    // The file filters offered for the input and spec templates, and the folder request for
    // pictures, are checked through the recorded requests.
    EXPECT_TRUE(chooser.Requests()[1].filter.contains("*.xlsx"));
    EXPECT_TRUE(chooser.Requests()[2].filter.contains("*.docx"));
    EXPECT_TRUE(chooser.Requests()[2].filter.contains("*.dotx"));
    EXPECT_EQ(chooser.Requests()[3].kind, platform::ChooserRequest::Folder);
    EXPECT_EQ(chooser.Requests()[3].title, "Укажите каталог с рисунками");
    EXPECT_EQ(chooser.Requests()[4].preset, "/x/spec.dotx");

    // Browsing changes only the fields; cancelling afterwards leaves the store as it was.
    const std::string before = Lines(fixture.StoredValues());
    dialog->Button2->click();
    EXPECT_EQ(Lines(fixture.StoredValues()), before);
}

// Either decimal mark is the run's separator in a fractional field; a whole field stops at it.
TEST_F(SettingsDialog, DecimalMarksUnderEitherSeparator) {
    Open();
    // Raw press and release per character, as in the previous test, so each field's filter sees
    // every key.
    const auto type = [](QWidget* field, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    };
    // Under either separator, both 0,5 and 0.5 typed into Edit6 show the run's mark; for example,
    // with a comma in force, 0.5 becomes 0,5. Edit5 and ComboBox25 take whole numbers, so 12,5 or
    // 12.5 keeps only 12.
    for (QChar mark : {QChar('.'), QChar(',')}) {
        Separator separator(mark);
        for (const char* typed : {"0,5", "0.5"}) {
            Edit(6)->clear();
            type(Edit(6), typed);
            EXPECT_EQ(Edit(6)->text(), QString("0") + mark + "5") << typed;
        }
        Edit(5)->clear();
        type(Edit(5), "12,5");
        EXPECT_EQ(Edit(5)->text(), "12");
        // setEditText clears the editable list's text before typing, without touching its items.
        Combo(25)->setEditText("");
        type(Combo(25), "12.5");
        EXPECT_EQ(Combo(25)->currentText(), "12");
    }
}

namespace {

// One typing case: the keys sent to each editable list, the text the list must hold after Tab, and
// the mount length stored on confirming.
struct TypedCase {
    const char* name;
    const char* typed; // "\x01" is Ctrl+A
    const char* held;
    std::int32_t stored;
};

class SettingsTypedNumber : public SettingsDialog, public ::testing::WithParamInterface<TypedCase> {
protected:
    // Keys as the keyboard sends them to the focused list, Tab last; Ctrl+A carries the control
    // character as its text, as an X server gives it.
    static void TypeAndTab(QWidget* field, const QString& text) {
        // keyClick with a character derives the key from it. The Ctrl+A branch instead sends Key_A
        // with the control character as text, with Control held.
        for (QChar c : text) {
            if (c == QChar(1))
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, c.toLatin1(),
                                    Qt::ControlModifier);
            else
                QTest::keyClick(field, c.toLatin1());
        }
        // Tab moves focus off the list, which runs its leave handling; processEvents then delivers
        // anything posted by it.
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

} // namespace

// What is typed into an editable list stays as typed, though a listed value begins with it, and
// the list's values stay offered; confirming stores the typed number.
TEST_P(SettingsTypedNumber, AnEditableListKeepsTheTypedNumberAndStoresIt) {
    // Runs under both separators. Each pass reopens the dialog and waits until it is the active
    // window, so setFocus really gives focus, as the hasFocus assertion checks.
    const TypedCase& c = GetParam();
    for (QChar mark : {QChar('.'), QChar(',')}) {
        Separator separator(mark);
        Open();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QStringList editable;
        // Every editable list is typed into, and the collected names must show ComboBox25 is the
        // only one. Its item count must not change, so typed text never adds an entry.
        for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
            if (!combo->isEditable())
                continue;
            editable << combo->objectName();
            const int items = combo->count();
            combo->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(combo->hasFocus());
            combo->setEditText(QString());
            TypeAndTab(combo, QString::fromUtf8(c.typed));
            EXPECT_FALSE(combo->hasFocus()) << "Tab left the list";
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.held))
                << combo->objectName().toStdString();
            EXPECT_EQ(combo->count(), items);
        }
        EXPECT_EQ(editable, QStringList({"ComboBox25"}));
        EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
        // Confirming stores the typed number, read back through Stored. For example, 12,5, then
        // Ctrl+A, then 150 stores 150, because the selection is typed over.
        dialog->Button1->click();
        EXPECT_EQ(Stored().t.tmount_length, c.stored);
    }
}

// The StoppedAt cases show that the decimal mark and everything after it are dropped, whichever
// mark is typed. The last case types over the whole selected text after such a stop.
INSTANTIATE_TEST_SUITE_P(
    Mount, SettingsTypedNumber,
    ::testing::Values(TypedCase{"BeginsAListedValue", "12", "12", 12},
                      TypedCase{"BeginsTheFirstListedValue", "6", "6", 6},
                      TypedCase{"Listed", "1250", "1250", 1250},
                      TypedCase{"StoppedAtAComma", "12,5", "12", 12},
                      TypedCase{"StoppedAtAPoint", "12.5", "12", 12},
                      TypedCase{"TypedOverASelectionAfterAStop", "12,5\x01" "150", "150", 150}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

// One boundary case: the control is looked up by object name and its text is set directly. Any
// expected message is compared whole.
struct RangeCase {
    const char* name;
    const char* control;
    const char* text;
    const char* message; // empty: accepted
};

class SettingsRange : public SettingsDialog, public ::testing::WithParamInterface<RangeCase> {};

// Expected messages, one per checked field. Each names the field's range, open at zero and closed
// at the top, and whether it takes whole or real numbers.
const char* const kMountMessage =
    "Допустимые значения монтажной длины:\nцелые числа из диапазона (0; 20 000] мм";
const char* const kCableMessage =
    "Допустимые значения длины кабеля:\nцелые числа из диапазона (0; 100 000] мм";
const char* const kCapillaryMessage =
    "Допустимые значения длины капилляра:\nдействительные числа из диапазона (0; 100] м";
const char* const kAccuracyMessage =
    "Допустимые значения абсолютной погрешности:\nдействительные числа из диапазона (0; 1000] мм";
const char* const kAxisMessage =
    "Допустимые значения расстояния от оси установки:\nдействительные числа из диапазона (0; "
    "100] м";
const char* const kPartMessage =
    "Допустимые значения длины монтажной части:\nцелые числа из диапазона (0; 100000] мм";
const char* const kSignalMessage =
    "Допустимые значения длины сигнального кабеля:\nцелые числа из диапазона (0; 100000] мм";

} // namespace

// Runs under the point separator so texts like 0.00005 parse. Whether the value is accepted or
// refused, the control must keep the text as entered, so a refused value is not cleared.
TEST_P(SettingsRange, LeavingAFieldChecksItsRange) {
    const RangeCase& c = GetParam();
    Separator separator('.');
    Open();
    QWidget* control = dialog->findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(c.text);
    else
        static_cast<QLineEdit*>(control)->setText(c.text);
    Leave(control);
    // A refused value yields exactly one message, under the input-error caption.
    if (*c.message) {
        ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join("|").toStdString();
        EXPECT_EQ(messages.Messages()[0].caption, "Ошибка ввода данных");
        EXPECT_EQ(messages.Messages()[0].text, QString::fromUtf8(c.message));
    } else {
        EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    }
    // Reads back through QComboBox when the control is one, otherwise as QLineEdit, the same way
    // the text was set.
    const QString kept = qobject_cast<QComboBox*>(control)
                             ? qobject_cast<QComboBox*>(control)->currentText()
                             : static_cast<QLineEdit*>(control)->text();
    EXPECT_EQ(kept, QString::fromUtf8(c.text));
}

// Each field is tried at its upper bound and one past it. Mount refuses 0 and an empty text, and
// Capillary refuses 0.00005 but accepts 0.0002.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SettingsRange,
    ::testing::Values(RangeCase{"Mount20000", "ComboBox25", "20000", ""},
                      RangeCase{"Mount20001", "ComboBox25", "20001", kMountMessage},
                      RangeCase{"Mount0", "ComboBox25", "0", kMountMessage},
                      RangeCase{"MountEmpty", "ComboBox25", "", kMountMessage},
                      RangeCase{"Cable100000", "Edit5", "100000", ""},
                      RangeCase{"Cable100001", "Edit5", "100001", kCableMessage},
                      RangeCase{"Capillary0_00005", "Edit6", "0.00005", kCapillaryMessage},
                      RangeCase{"Capillary100_5", "Edit6", "100.5", kCapillaryMessage},
                      RangeCase{"Capillary0_0002", "Edit6", "0.0002", ""},
                      RangeCase{"Capillary100", "Edit6", "100", ""},
                      RangeCase{"Accuracy12_7", "Edit3", "12.7", ""},
                      RangeCase{"Accuracy1001", "Edit3", "1001", kAccuracyMessage},
                      RangeCase{"AxisNotANumber", "Edit1", "abc", kAxisMessage},
                      RangeCase{"Part100000", "Edit4", "100000", ""},
                      RangeCase{"Part100001", "Edit4", "100001", kPartMessage},
                      RangeCase{"Signal100000", "Edit10", "100000", ""},
                      RangeCase{"Signal100001", "Edit10", "100001", kSignalMessage}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

// One stored-value case: the separator in force, a change to the stored blocks before opening, the
// list to read by number, the text it must show, and a check on the blocks after confirming.
struct UnlistedCase {
    const char* name;
    char separator;
    std::function<void(Blocks&)> store;
    int combo;
    const char* shown;
    std::function<void(const Blocks&)> check;
};

class SettingsUnlisted : public SettingsDialog,
                         public ::testing::WithParamInterface<UnlistedCase> {};

} // namespace

// Seeds the store, checks the list shows the value in the run's separator, then confirms and
// checks the value is stored unchanged with no message.
TEST_P(SettingsUnlisted, StoredValuesAreShownAndStoredUnchanged) {
    const UnlistedCase& c = GetParam();
    Separator separator(QLatin1Char(c.separator));
    Store(c.store);
    Open();
    EXPECT_EQ(Combo(c.combo)->currentText(), QString::fromUtf8(c.shown));
    dialog->Button1->click();
    EXPECT_EQ(dialog->ModalResult, 1);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    c.check(Stored());
}

// FactoryDiscreteSignal seeds nothing, so it checks the value the fixture already stored. The
// Pn2_5 cases show 2.5 as 2,5 or 2.5 depending on the separator. 2.5 and 1.6 both appear among the
// catalogue's PN rows.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsUnlisted,
    ::testing::Values(
        UnlistedCase{"FactoryDiscreteSignal", ',', [](Blocks&) {}, 24, "Релейный индуктивный",
                     [](const Blocks& b) {
                         EXPECT_EQ(b.t.toutput_discrete_signal, "Релейный индуктивный");
                     }},
        UnlistedCase{"Nsc", ',', [](Blocks& b) { b.t.tsensor_nsc = "ХБ"; }, 22, "ХБ",
                     [](const Blocks& b) { EXPECT_EQ(b.t.tsensor_nsc, "ХБ"); }},
        UnlistedCase{"Pn2_5UnderComma", ',', [](Blocks& b) { b.t.tPN = 2.5f; }, 14, "2,5",
                     [](const Blocks& b) { EXPECT_EQ(b.t.tPN, 2.5f); }},
        UnlistedCase{"Pn2_5UnderPoint", '.', [](Blocks& b) { b.t.tPN = 2.5f; }, 14, "2.5",
                     [](const Blocks& b) { EXPECT_EQ(b.t.tPN, 2.5f); }},
        UnlistedCase{"Pn1_6AgainstTheCatalogue", ',', [](Blocks& b) { b.p.pPN = 1.6f; }, 9, "1,6",
                     [](const Blocks& b) { EXPECT_EQ(b.p.pPN, 1.6f); }},
        UnlistedCase{"FlowDn55", ',', [](Blocks& b) { b.f.fDN = 55; }, 29, "55",
                     [](const Blocks& b) { EXPECT_EQ(b.f.fDN, 55); }}),
    [](const auto& p) { return std::string(p.param.name); });

// With 1.6 stored, the list keeps its seven catalogue entries and selects index 1, the second PN
// row of kListsSql, rather than adding another 1,6.
TEST_F(SettingsDialog, CataloguePnItemIsChosenNotAddedAgain) {
    Separator separator(',');
    Store([](Blocks& b) { b.t.tPN = 1.6f; });
    Open();
    QComboBox* pn = Combo(14);
    EXPECT_EQ(pn->count(), 7);
    EXPECT_EQ(pn->currentIndex(), 1);
}

TEST_F(SettingsDialog, LevelFieldsAreStoredAsTheDialogMakesThem) {
    Separator separator('.');
    Store([](Blocks& b) {
        b.l.lminpowervoltage = 30;
        b.l.lpermcontype = "бесфланцевое";
    });
    Open();
    // With these level values seeded, the first item of the second radio group starts checked.
    EXPECT_TRUE(dialog->findChild<QAbstractButton*>("RadioGroup2Item1")->isChecked());
    Edit(3)->setText("12.7");
    Leave(Edit(3));
    Combo(7)->setCurrentIndex(2); // "донный"
    // Edit4 holds a length for each mount type. After 150 is entered for index 2, index 0 shows
    // 100 and index 2 shows 150 again.
    EXPECT_EQ(Edit(4)->text(), "100");
    Edit(4)->setText("150");
    Leave(Edit(4));
    Combo(7)->setCurrentIndex(0);
    EXPECT_EQ(Edit(4)->text(), "100");
    Combo(7)->setCurrentIndex(2);
    EXPECT_EQ(Edit(4)->text(), "150");
    EXPECT_EQ(Stored().l.lsensorlengthg, 100); // nothing stored before confirming
    dialog->Button1->click();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    const Blocks b = Stored();
    // Confirming stores 12 from 12.7, 24 in place of the seeded 30, the 150 kept for the chosen
    // mount type, and the connection type as seeded.
    EXPECT_EQ(b.l.labsaccuracyd, 12);
    EXPECT_EQ(b.l.lminpowervoltage, 24.0f);
    EXPECT_EQ(b.l.lsensorlengthg, 150);
    EXPECT_EQ(b.l.lmount_type, "донный");
    EXPECT_EQ(b.l.lpermcontype, "бесфланцевое");
    // Reopening shows the stored 12 in Edit3, and Edit1 with three decimals under the point
    // separator.
    Open();
    EXPECT_EQ(Edit(3)->text(), "12");
    EXPECT_EQ(Edit(1)->text(), "1.000");
}

namespace {

// One flange case: the PN stored with the surface type, and the DIN form expected after
// confirming.
struct FlangeCase {
    const char* name;
    float pn;
    const char* din;
};

class SettingsFlange : public SettingsDialog, public ::testing::WithParamInterface<FlangeCase> {};

} // namespace

// Seeds a placeholder DIN form. Confirming replaces it according to the block's PN for 40 and 63
// and keeps it for 50, while the GOST form comes out the same in all three cases.
TEST_P(SettingsFlange, FormsFollowTheBlocksOwnPn) {
    const FlangeCase& c = GetParam();
    Store([&c](Blocks& b) {
        b.t.tsurface_type = "соединительный выступ";
        b.t.tPN = c.pn;
        b.t.tdin_form = "как загружено";
    });
    Open()->Button1->click();
    stTSettings t;
    RSettings->GetTSettings(t);
    EXPECT_EQ(t.tdin_form, QString::fromUtf8(c.din));
    EXPECT_EQ(t.tgost_form, "исп.1 ГОСТ 12815-80");
}

// 50 is not among the catalogue's PN rows, unlike 40 and 63.
INSTANTIATE_TEST_SUITE_P(Pn, SettingsFlange,
                         ::testing::Values(FlangeCase{"Pn40", 40, "Form C DIN 2526"},
                                           FlangeCase{"Pn63", 63, "Form E DIN 2526"},
                                           FlangeCase{"Pn50", 50, "как загружено"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A catalogue whose value lists fail to load, and the text its message must contain.
struct UnreadableListsCase {
    const char* name;
    // Points the fixture at a catalogue whose lists cannot be read; returns the text the one
    // message must hold.
    std::function<QString(ShellFixture&)> catalogue;
};

// Lets GoogleTest print a parameter by its name, since the struct holds a std::function.
void PrintTo(const UnreadableListsCase& c, std::ostream* os) { *os << c.name; }

// Not derived from SettingsDialog, so each test builds its own fixture, and only then does the
// case point it at the broken catalogue.
class SettingsDialogUnreadableLists : public ::testing::TestWithParam<UnreadableListsCase> {};

// A catalogue whose value lists cannot be read is said once, by the standard exception display;
// the stored values and the paths are shown all the same, and confirming stores them unchanged.
TEST_P(SettingsDialogUnreadableLists, SaysSoOnceAndShowsAndKeepsEveryStoredValueAndPath) {
    // The base path is read after the case has chosen the catalogue, so Edit7 is compared with the
    // file actually in use.
    ShellFixture fixture;
    const QString named = GetParam().catalogue(fixture);
    const QString file = RSettings->GetBasePath();
    MessageRecorder messages;
    Separator separator(',');
    // Seeds values absent from the lists, together with template and picture paths, so the test
    // shows they survive the failed load.
    stTSettings t;
    stPSettings p;
    stLSettings l;
    stFSettings f;
    RSettings->GetTSettings(t);
    RSettings->GetPSettings(p);
    RSettings->GetLSettings(l);
    RSettings->GetFSettings(f);
    t.tsensor_nsc = "ХК";
    t.tPN = 1.6f;
    t.tconnection_thread = "M27x2 наружная";
    f.fDN = 55;
    RSettings->SetInputTemplatePath("/data/input.xls");
    RSettings->SetSpecTemplatePath("/data/spec.dot");
    RSettings->SetPicturesPath("/data/pictures");
    RSettings->SetSearchSettings(&t, &l, &p, &f);
    const std::string before = Lines(fixture.StoredValues());

    // Constructing the dialog alone loads the lists and produces the one message; it is never
    // shown.
    QPointer<TSettingsFrm> dialog = new TSettingsFrm;
    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(messages.Messages()[0].caption, platform::ApplicationTitle());
    EXPECT_TRUE(messages.Messages()[0].text.contains(named))
        << messages.Messages()[0].text.toStdString();
    // Cleared so the confirm step can be checked for no further messages.
    messages.Clear();
    // Reads a control's text by object name, as a list if it is one, otherwise as a line edit.
    auto text = [&dialog](const char* name) {
        if (auto* combo = dialog->findChild<QComboBox*>(name))
            return combo->currentText();
        return dialog->findChild<QLineEdit*>(name)->text();
    };
    EXPECT_EQ(text("ComboBox22"), "ХК");
    EXPECT_EQ(text("ComboBox14"), "1,6");
    EXPECT_EQ(text("ComboBox19"), "M27x2 наружная");
    EXPECT_EQ(text("ComboBox29"), "55");
    EXPECT_EQ(text("Edit7"), file);
    EXPECT_EQ(text("Edit8"), "/data/input.xls");
    EXPECT_EQ(text("Edit9"), "/data/spec.dot");
    EXPECT_EQ(text("Edit11"), "/data/pictures");
    dialog->Button1->click();
    EXPECT_EQ(dialog->ModalResult, 1);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(Lines(fixture.StoredValues()), before);
    // Deleted only if still alive, as in TearDown.
    if (dialog)
        delete dialog.data();
}

INSTANTIATE_TEST_SUITE_P(
    SettingsDialog, SettingsDialogUnreadableLists,
    ::testing::Values(
        UnreadableListsCase{"NoCatalogue",
                            [](ShellFixture& fixture) {
                                // A file that does not exist: the message names the flange table
                                // and the path.
                                const QString file = fixture.Folder() + "/none.mdb";
                                fixture.UseCatalogueFile(file);
                                return "\"TemperatureSensors__Flanges\": unable to open database "
                                       "file (" + file + ")";
                            }},
        UnreadableListsCase{"PnTextIsNoNumber",
                            [](ShellFixture& fixture) {
                                // The catalogue opens, but one PN row is text, so reading the PN
                                // list fails with a message quoting that text.
                                fixture.UseCatalogueSql(
                                    EmptyCatalogueSql() +
                                    "INSERT INTO \"SERVICE__PN\" VALUES (16), ('шестнадцать');");
                                return QStringLiteral(
                                    "'шестнадцать' is not a valid floating point value.");
                            }}),
    [](const auto& p) { return std::string(p.param.name); });

// Builds the dialog on the sample catalogue with no messages, checks its fixed size, and saves an
// image into DRAVONEL_SCREENSHOT_DIR, creating the folder first.
TEST(SettingsDialogScreenshot, TemperatureTab) {
    ShellFixture fixture;
    fixture.UseSampleCatalogue();
    MessageRecorder messages;
    Separator separator(',');
    QPointer<TSettingsFrm> dialog = new TSettingsFrm;
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    EXPECT_EQ(dialog->size(), QSize(688, 453));
    const QString folder = QStringLiteral(DRAVONEL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog->grab().save(folder + "/settings-dialog.png"));
    delete dialog.data();
}

// Models held in memory keep the temperature cache flag on: shown checked and locked, and stored
// as on when the dialog is confirmed, whatever was stored before.
TEST(SettingsDialogBuffered, CacheFlagStaysOnWhileModelsAreBuffered) {
    // Stores the cache flag off, then buffers the temperature models into TemperatureBase before
    // the dialog is built.
    ShellFixture fixture;
    MessageRecorder messages;
    fixture.UseSampleCatalogue();
    stTSettings t;
    RSettings->GetTSettings(t);
    t.tcache = false;
    stLSettings l;
    stPSettings p;
    stFSettings f;
    RSettings->GetLSettings(l);
    RSettings->GetPSettings(p);
    RSettings->GetFSettings(f);
    RSettings->SetSearchSettings(&t, &l, &p, &f);
    // At least one object must be buffered, which the IsBuffered assertion then confirms as the
    // precondition for the dialog check.
    EXPECT_GT(BufferTemperatureModels(*TemperatureBase, CatalogueConnectionSettings(), nullptr)
                  .Objects,
              0);
    ASSERT_TRUE(TemperatureBase->IsBuffered());

    // A dialog on the stack, destroyed when the test ends; CheckBox1 must be checked and disabled,
    // and confirming must store the flag on.
    TSettingsFrm dialog;
    dialog.show();
    QApplication::processEvents();
    auto* cache = dialog.findChild<QCheckBox*>("CheckBox1");
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(cache->isChecked());
    EXPECT_FALSE(cache->isEnabled());
    dialog.Button1->click();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join("\n").toStdString();
    stTSettings stored;
    RSettings->GetTSettings(stored);
    EXPECT_TRUE(stored.tcache);
}
