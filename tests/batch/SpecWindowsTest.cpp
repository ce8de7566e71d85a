/*
 * Drives the two specification dialogs, TForm6 and TSpecRecordForm, and template creation through
 * their buttons, then checks what they show, which messages they raise and what ends up in the
 * .docx. The SpecWindows fixture points the global settings at the built template, copies that
 * template into a temporary folder as spec.docx, and clears the remembered document name before
 * and after each test, because both dialogs read and write that shared name. FakeInstrument stands
 * in for the instrument TForm6 asks for rows by tag. MessageRecorder and ChooserRecorder record
 * the messages and file questions and answer them as each test sets up. Documents are read back
 * with NameColumn, Dump and Checksum.
 */
#include "SpecDocxSupport.h"
#include "batch/windows/SaveToSpecForm.h"
#include "batch/windows/SpecInstrument.h"
#include "batch/windows/SpecRecordForm.h"
#include "batch/windows/SpecWindowSupport.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "platform/gui/Chooser.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "shell/TemplateFiles.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace spec_test;
using platform::MessageRecorder;
using platform::MsgResult;

namespace {

// A sensor with a transducer and no thermowell: two rows, as the temperature model gives them.
class FakeInstrument : public SpecInstrument {
public:
    // Number of rows reported through count. rows[2] is always filled, so raising this to 3 makes
    // the thermowell row reach the caller, and 0 makes the instrument give nothing.
    int Rows = 2;
    // Tag passed to the last GetSpecRows call, so a test can check that the dialog forwards its
    // position field.
    QString LastTag;
    void GetSpecRows(const QString& tag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override {
        LastTag = tag;
        rows[0] = {"TE", "Термопреобразователь сопротивления\nдиапазон -50...150", "ТС-1-100",
                   "Завод \"Пример\"", "шт.", "1"};
        rows[1] = {"", "Нормирующий преобразователь к поз. TE\nвыход 4-20 мА", "НП-2",
                   "Завод \"Пример\"", "шт.", "1"};
        rows[2] = {"", "Защитная гильза к поз. TE\nсталь", "ЗГ-3", "Завод", "шт.", "1"};
        count = Rows;
    }
};

// Creates the screenshot folder if needed, then shows the window and processes events so layout is
// settled before grab. A failed save fails the test without stopping it.
void SaveScreenshot(QWidget* window, const QString& name) {
    QDir().mkpath(QStringLiteral(DRAVONEL_SCREENSHOTS));
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QStringLiteral(DRAVONEL_SCREENSHOTS "/") + name + ".png"));
}

// Settings with the built template, a fresh remembered document and a folder for documents.
class SpecWindows : public ::testing::Test {
protected:
    // RSettings points at this fixture's settings so the dialogs find the built template. The
    // remembered name is cleared so no earlier test's choice prefills a dialog, and spec is a
    // fresh template copy in the temporary folder.
    void SetUp() override {
        RSettings = &settings;
        settings.SetSpecTemplatePath(TemplatePath());
        SetSpecDocumentName(QString());
        spec = dir.path() + "/spec.docx";
        CopyTemplate(spec);
    }
    // Clears the global pointer before settings is destroyed, and forgets the remembered name
    // again, since tests such as the check-box one set it.
    void TearDown() override {
        RSettings = nullptr;
        SetSpecDocumentName(QString());
    }
    testing_support::IsolatedEnvironment environment;
    CRSettings settings;
    QTemporaryDir dir;
    QString spec;
};

// Builds a temperature dialog (kind 1 reads TemperatureInstrument) with range -50 to 150, position
// TE-101 and a two-line loop name. Tests change one field of it to reach one check at a time.
std::unique_ptr<TForm6> Form6For(FakeInstrument& instrument, const QString& path) {
    auto form = std::make_unique<TForm6>();
    form->QuantityKind = 1;
    form->TemperatureInstrument = &instrument;
    form->RangeMin = "-50";
    form->RangeMax = "150";
    form->SpecPath = path;
    form->Edit1->setText("TE-101");
    form->RichEdit1->setPlainText("Температура в реакторе\nР-1");
    return form;
}

} // namespace

TEST_F(SpecWindows, SaveDialogControlsAndScreenshot) {
    TForm6 form;
    EXPECT_EQ(form.windowTitle(), "Сохранить в спецификации");
    EXPECT_EQ(form.size(), QSize(524, 250));
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_EQ(form.findChild<QCheckBox*>("CheckBox1")->text(),
              "Открывать по умолчанию в текущем сеансе работы с приложением");
    EXPECT_TRUE(form.findChild<QLineEdit*>("Edit2")->isReadOnly());
    EXPECT_EQ(form.findChild<QPushButton*>("Button4")->text(), "Обзор...");
    EXPECT_EQ(form.findChild<QPushButton*>("Button1")->text(), "ОК");
    EXPECT_EQ(form.findChild<QPushButton*>("Button2")->text(), "Выход");
    for (const char* name : {"GroupBox1", "GroupBox2", "Label1", "Label2", "Edit1", "RichEdit1"}) {
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    }
    // Every direct child must end inside the form's width, so no control is cut off at the fixed
    // 524-pixel size.
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (w->parentWidget() == &form) {
            EXPECT_LE(w->geometry().right(), form.width()) << w->objectName().toStdString();
        }
    }
    // A path far wider than Edit2, set as the remembered document so a newly built form shows it
    // shortened.
    const QString path = "/home/engineer/projects/plant/instrumentation/documents/archive/2026/"
                         "revisions/approved/specification.docx";
    SetSpecDocumentName(path);
    TForm6 remembered;
    remembered.RichEdit1->setPlainText("Температура в реакторе");
    remembered.Edit1->setText("TE-101");
    SaveScreenshot(&remembered, "Form6");
    // Measured with the field's own font, whichever the machine gives: a path too long for the
    // field shows as the root, "...", and the last folders that fit.
    const QString shown = remembered.Edit2->text();
    const QFontMetrics metrics(remembered.Edit2->font());
    // ASSERT guards the premise: if this machine's font made the path fit, the elision checks
    // below would prove nothing.
    ASSERT_GT(metrics.horizontalAdvance(path), remembered.Edit2->width());
    EXPECT_LE(metrics.horizontalAdvance(shown), remembered.Edit2->width());
    EXPECT_TRUE(shown.startsWith("/.../")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/specification.docx")) << shown.toStdString();
    // mid(4) drops "/..." and keeps the tail from its slash. For example,
    // "/.../approved/specification.docx" gives "/approved/specification.docx", which must be the
    // end of the real path.
    EXPECT_TRUE(path.endsWith(shown.mid(4))) << shown.toStdString();
}

TEST_F(SpecWindows, SaveDialogWritesTheRowsUnderTheHeadingsOnEveryOk) {
    FakeInstrument sensor;
    auto form = Form6For(sensor, spec);
    MessageRecorder messages;
    // A second OK writes again, so every row appears twice and two success messages are recorded.
    form->Button1->click();
    form->Button1->click();
    EXPECT_EQ(sensor.LastTag, "TE-101");
    ASSERT_EQ(messages.Texts(), QStringList({"Запись в спецификацию завершена!",
                                            "Запись в спецификацию завершена!"}));
    EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(messages.Messages()[0].caption, "Сорвелан");
    const QString heading = "Температура в реакторе\nР-1 -50...150 C";
    const QString sensorText = "Термопреобразователь сопротивления\nдиапазон -50...150";
    const QString transducerText = "Нормирующий преобразователь к поз. TE\nвыход 4-20 мА";
    // The name column after two writes: the template's first two cells, then for each OK the
    // position, the heading built as loop name + " -50...150" + " C", and one row per instrument
    // row given, then a trailing empty cell.
    EXPECT_EQ(NameColumn(spec),
              QStringList({"Техпараметр", "2", "TE-101", heading, sensorText, transducerText,
                           "TE-101", heading, sensorText, transducerText, ""}));
    const QJsonObject dump = Dump(spec);
    // Index 4 is the sensor row of the first write: position TE in column 0, mark in column 2,
    // producer in column 4.
    const QJsonArray row5 = dump["rows"].toArray()[4].toArray();
    EXPECT_EQ(row5[0].toObject()["text"].toString(), "TE");
    EXPECT_EQ(row5[2].toObject()["text"].toString(), "ТС-1-100");
    EXPECT_EQ(row5[4].toObject()["text"].toString(), "Завод \"Пример\"");
    // The position row at index 2 carries its text in bold in column 1.
    EXPECT_TRUE(dump["rows"].toArray()[2].toArray()[1].toObject()["bold"].toBool());
}

// An instrument that gives no row, or none of the dialog's kind: nothing written, no success.
TEST_F(SpecWindows, SaveDialogWithoutRowsSaysSoAndWritesNothing) {
    FakeInstrument empty;
    empty.Rows = 0;
    auto noRows = Form6For(empty, spec);
    FakeInstrument sensor;
    auto noInstrument = Form6For(sensor, spec);
    noInstrument->QuantityKind = 2; // a pressure dialog without its instrument
    noInstrument->Edit1->setText("PT-101");
    // Whole file as bytes, or empty if it cannot be opened, so the document can be proved
    // unchanged.
    const auto bytes = [this] {
        QFile file(spec);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    // Each form gets its own recorder, so each click must raise exactly the one message.
    for (TForm6* form : {noRows.get(), noInstrument.get()}) {
        MessageRecorder messages;
        form->Button1->click();
        EXPECT_EQ(messages.Texts(), QStringList({"Нет данных для записи в спецификацию!"}));
    }
    EXPECT_EQ(bytes(), before);
}

// kind selects the dialog's quantity (1 to 4) and so the instrument member it reads. taken is how
// many of the fake's three rows are collected. heading is the expected LoopName of the first
// record.
struct KindCase {
    int kind;
    int taken;
    QString heading;
};

class SaveDialogKinds : public SpecWindows, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SaveDialogKinds, RowsTakenAndTheLoopNameHeading) {
    FakeInstrument instrument;
    instrument.Rows = 3;
    TForm6 form;
    form.QuantityKind = GetParam().kind;
    // Entry kind - 1 is the member a dialog of that kind reads, so only the matching instrument is
    // set.
    SpecInstrument** members[] = {&form.TemperatureInstrument, &form.PressureInstrument,
                                  &form.LevelInstrument, &form.FlowInstrument};
    *members[GetParam().kind - 1] = &instrument;
    form.RangeMin = "0";
    // The comma in RangeMax is kept as typed, as the expected headings show.
    form.RangeMax = "2,5";
    form.RangeUnit = "м3/ч";
    const std::vector<SpecRecord> records = form.CollectSpecRecords("X-1", "Контур\nдва");
    ASSERT_EQ(int(records.size()), GetParam().taken);
    EXPECT_EQ(records[0].LoopPosition, "X-1");
    EXPECT_EQ(records[0].LoopName, GetParam().heading);
    EXPECT_EQ(records[1].Mark, "НП-2");
    // Only the first record carries position and loop name. Every later record leaves both empty.
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_TRUE(records[i].LoopPosition.isEmpty() && records[i].LoopName.isEmpty());
}

// Temperature takes all three rows, the other kinds two. Kinds 1 to 3 append a space and a fixed
// unit (C, кПа, м). Kind 4 appends RangeUnit with no space, giving "0...2,5м3/ч".
INSTANTIATE_TEST_SUITE_P(Kinds, SaveDialogKinds,
                         ::testing::Values(KindCase{1, 3, "Контур\nдва 0...2,5 C"},
                                           KindCase{2, 2, "Контур\nдва 0...2,5 кПа"},
                                           KindCase{3, 2, "Контур\nдва 0...2,5 м"},
                                           KindCase{4, 2, "Контур\nдва 0...2,5м3/ч"}));

TEST_F(SpecWindows, SaveDialogChecksInOrderAndWritesNothingOnAFailure) {
    FakeInstrument sensor;
    const QString notSpec = dir.path() + "/eight.docx";
    // A .docx table that the dialog must not take for a specification.
    MakeTable(notSpec, 8, {"h", "h", "-"});
    const QString open = dir.path() + "/open.docx";
    CopyTemplate(open);
    // An empty lock file beside open.docx makes that document count as in use, and the message
    // names the lock file.
    QFile lock(dir.path() + "/.~lock.open.docx#");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // Listed in the order the dialog checks: each case passes every earlier check and fails its
    // own. An empty name and position give only the name message, so the name is checked before
    // the position. An empty path gets the same message as a missing file.
    struct Case {
        QString path, position, name, message;
    } cases[] = {
        {"", "TE-1", "n", "Файл с указанным именем не существует!"},
        {dir.path() + "/нет.docx", "TE-1", "n", "Файл с указанным именем не существует!"},
        {open, "TE-1", "n",
         "Указанный файл в данный момент используется!\nЗакройте файл и повторите команду!\n"
         "Файл блокировки \"" +
             lock.fileName() +
             "\" пуст; если записавшая его программа уже не работает, удалите файл блокировки, "
             "и файл освободится."},
        {notSpec, "TE-1", "n", "Указанный файл не является файлом спецификации!"},
        {spec, "", "", "Не указано наименование контура!"},
        {spec, "", "n", "Не указана позиция контура!"},
        {spec, "PE1", "n",
         "Первая буква позиционного обозначения контура\n должна быть буквой T"},
    };
    // Taken before any case. No failing check may change spec's bytes.
    const QByteArray before = Checksum(spec);
    for (const Case& c : cases) {
        auto form = Form6For(sensor, c.path);
        form->Edit1->setText(c.position);
        form->RichEdit1->setPlainText(c.name);
        MessageRecorder messages;
        form->Button1->click();
        ASSERT_EQ(messages.Texts(), QStringList{c.message}) << c.message.toStdString();
        // Validation messages carry no icon.
        EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::None);
    }
    EXPECT_EQ(Checksum(spec), before);

    // A damaged document: the layer's error, naming the file, in the standard display.
    const QString damaged = dir.path() + "/damaged.docx";
    // A file that passes the existence and lock checks but cannot be read as a document, so the
    // failure comes from the document layer.
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("PK\x03\x04 broken");
    bad.close();
    auto form = Form6For(sensor, damaged);
    MessageRecorder messages;
    form->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    // Only the file's name is required in the text, not its wording.
    EXPECT_TRUE(messages.Messages()[0].text.contains("damaged.docx"));
}

// An empty messages list means the designation is accepted.
struct PositionCase {
    int kind;
    const char* designation;
    QStringList messages;
};

class LoopPositionCheck : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LoopPositionCheck, LetterAndDigitAreBothTested) {
    TForm6 form;
    form.QuantityKind = GetParam().kind;
    MessageRecorder messages;
    // CheckLoopPosition returns true exactly when it raised no message.
    EXPECT_EQ(form.CheckLoopPosition(QString::fromUtf8(GetParam().designation)),
              GetParam().messages.isEmpty());
    EXPECT_EQ(messages.Texts(), GetParam().messages);
    for (const auto& m : messages.Messages())
        EXPECT_EQ(m.caption, "Ошибка в обозначении позиции");
}

const QString kDigit = "Позиционное обозначение контура\n не содержит ни одной цифры!";
// Builds the message naming the first letter a kind requires.
QString Letter(const char* l) {
    return "Первая буква позиционного обозначения контура\n должна быть буквой " +
           QString::fromLatin1(l);
}

// Kinds 1 to 4 require T, P, L and F. "PX" draws both messages, letter first. "5" and "X" draw no
// letter message, while lowercase "tE1" and the Cyrillic "ТЕ1" fail the letter check.
INSTANTIATE_TEST_SUITE_P(
    Designations, LoopPositionCheck,
    ::testing::Values(PositionCase{1, "5", {}}, PositionCase{1, "X", {kDigit}},
                      PositionCase{1, "TE-101", {}}, PositionCase{1, "tE1", {Letter("T")}},
                      PositionCase{1, "PX", {Letter("T"), kDigit}},
                      PositionCase{2, "PT1", {}}, PositionCase{3, "PT1", {Letter("L")}},
                      PositionCase{4, "FE-2", {}}, PositionCase{4, "ТЕ1", {Letter("F")}}));

TEST_F(SpecWindows, TheRememberedDocumentFollowsTheCheckBoxAcrossOpenings) {
    {
        TForm6 form;
        EXPECT_TRUE(form.Edit2->text().isEmpty());
        EXPECT_FALSE(form.CheckBox1->isChecked());
        QString asked;
        // Stands in for the file dialog: records the title and returns a name without extension.
        form.ChooseFile = [&](QWidget*, const QString& title, const QString&, QString& name) {
            asked = title;
            name = dir.path() + "/новая";
            return true;
        };
        // Ok answers whatever Button4 asks. The document is then created under the name with .docx
        // added.
        MessageRecorder messages(MsgResult::Ok);
        form.Button4->click();
        EXPECT_EQ(asked, "Открыть файл спецификации");
        EXPECT_EQ(form.SpecPath, dir.path() + "/новая.docx");
        EXPECT_TRUE(QFile::exists(form.SpecPath));
        EXPECT_TRUE(form.Edit2->text().endsWith("новая.docx"));
        // Checking the box before closing with Button2 is what makes the next dialog open with
        // this document.
        form.CheckBox1->setChecked(true);
        form.show();
        form.Button2->click();
    }
    {
        // A TSpecRecordForm picks up the name TForm6 left, so both dialogs share one remembered
        // document and check-box state.
        TSpecRecordForm next;
        EXPECT_EQ(next.SpecPath, dir.path() + "/новая.docx");
        EXPECT_TRUE(next.CheckBox_OpenDefault->isChecked());
        EXPECT_FALSE(next.Edit_Path->text().isEmpty());
        // A refused creation keeps the earlier path on show while SpecPath holds the new name.
        next.ChooseFile = [&](QWidget*, const QString&, const QString&, QString& name) {
            name = dir.path() + "/отказ";
            return true;
        };
        const QString shown = next.Edit_Path->text();
        MessageRecorder cancel(MsgResult::Cancel);
        next.Button_Path->click();
        EXPECT_EQ(next.SpecPath, dir.path() + "/отказ");
        EXPECT_EQ(next.Edit_Path->text(), shown);
        // Clearing the box before closing forgets the document, so the last TForm6 starts with no
        // path and the box unchecked.
        next.CheckBox_OpenDefault->setChecked(false);
        next.show();
        next.close();
    }
    TForm6 last;
    EXPECT_TRUE(last.SpecPath.isEmpty());
    EXPECT_FALSE(last.CheckBox1->isChecked());
}

TEST_F(SpecWindows, RecordDialogControlsPrefilledAndBlank) {
    TSpecRecordForm blank;
    EXPECT_EQ(blank.windowTitle(), "Сохранить в спецификации");
    EXPECT_EQ(blank.size(), QSize(616, 475));
    EXPECT_EQ(blank.Button_Ok->text(), QString::fromUtf8("\xD0\x9Ek"));
    EXPECT_EQ(blank.Button_Cancel->text(), "Выход");
    EXPECT_EQ(blank.Button1->text(), "Справка");
    EXPECT_TRUE(blank.Edit_Unit->text().isEmpty());
    EXPECT_TRUE(blank.Edit_Quantity->text().isEmpty());
    EXPECT_EQ(blank.PageControl_Data->currentWidget(), blank.TabSheet_SpecData);
    EXPECT_EQ(blank.PageControl_Data->tabText(0), "Данные для спецификации");
    EXPECT_EQ(blank.PageControl_Data->tabText(1), "Описание контура");
    // Tab order of the first page.
    QWidget* w = blank.Edit_Position;
    for (QWidget* next : std::initializer_list<QWidget*>{
             blank.Memo_Param, blank.Edit_Mark, blank.Edit_Producer, blank.Edit_Unit,
             blank.Edit_Quantity, blank.Edit_Code, blank.Edit_Weight, blank.Memo_Remark}) {
        // Skips widgets that take no Tab focus, so each step compares the controls Tab actually
        // reaches.
        QWidget* following = w->nextInFocusChain();
        while (!(following->focusPolicy() & Qt::TabFocus))
            following = following->nextInFocusChain();
        EXPECT_EQ(following, next) << w->objectName().toStdString();
        w = next;
    }

    // Mark, parameters and producer come from the constructor. Unit and quantity get "шт." and "1"
    // here, while the blank form leaves both empty.
    TSpecRecordForm filled(nullptr, "ABC-1 M2 ", "Диапазон 0...100\n\nВыход 4-20 мА\n", "Завод");
    EXPECT_EQ(filled.Edit_Mark->text(), "ABC-1 M2 ");
    EXPECT_EQ(filled.Edit_Producer->text(), "Завод");
    EXPECT_EQ(filled.Edit_Unit->text(), "шт.");
    EXPECT_EQ(filled.Edit_Quantity->text(), "1");
    // Shown with the empty line and the final newline dropped.
    EXPECT_EQ(filled.Memo_Param->toPlainText(), "Диапазон 0...100\nВыход 4-20 мА");
    filled.Edit_Position->setText("TE-1");
    SaveScreenshot(&filled, "SpecRecordForm");
}

TEST_F(SpecWindows, RecordDialogWritesOneRowPerOkWithItsHeadings) {
    TSpecRecordForm form(nullptr, "M ", "П1\nП2\n", "Завод");
    form.SpecPath = spec;
    form.Edit_Position->setText("1");
    form.Edit_Code->setText("К-7");
    form.Edit_Weight->setText("2.5");
    form.Memo_Remark->setPlainText("Прим1\nПрим2");
    form.Edit_LoopPosition->setText("TE-1");
    form.Memo_LoopName->setPlainText("Контур");
    MessageRecorder messages;
    form.Button_Ok->click();
    // Two OKs with loop position and name set, then a third without them.
    form.Button_Ok->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Запись в спецификацию завершена!",
                                            "Запись в спецификацию завершена!"}));
    // Record holds the remark with its line break doubled plus a trailing newline, and the loop
    // name with a trailing newline.
    EXPECT_EQ(form.Record.Remark, "Прим1\n\nПрим2\n");
    EXPECT_EQ(form.Record.LoopName, "Контур\n");
    // With position and loop name cleared, the third OK writes the record row alone.
    form.Edit_LoopPosition->clear();
    form.Memo_LoopName->clear();
    form.Button_Ok->click();

    const QJsonObject dump = Dump(spec);
    const QJsonArray rows = dump["rows"].toArray();
    // Three template rows plus 3 + 3 + 1 written: position, name and record for each of the first
    // two OKs, and the record alone for the third.
    ASSERT_EQ(rows.size(), 3 + 7);
    // Parameters lose their trailing newline, the mark keeps its trailing space, and unit and
    // quantity are the defaults.
    const QStringList record{"1", "П1\nП2", "M ", "К-7", "Завод", "шт.", "1", "2.5",
                             "Прим1\n\nПрим2\n"};
    for (int r : {4, 7, 8}) // rows 5, 8, 9
        for (int c = 0; c < 9; ++c) {
            const QJsonObject cell = rows[r].toArray()[c].toObject();
            EXPECT_EQ(cell["text"].toString(), record[c]) << r << "," << c;
            // Columns 0, 5 and 6 are centred, the rest left-aligned.
            EXPECT_EQ(cell["align"].toString(), c == 0 || c == 5 || c == 6 ? "center" : "left");
        }
    EXPECT_EQ(NameColumn(spec).mid(2),
              QStringList({"TE-1", "Контур\n", record[1], "TE-1", "Контур\n", record[1],
                           record[1], ""}));
}

TEST_F(SpecWindows, RecordDialogFileChecks) {
    const QString notSpec = dir.path() + "/two.docx";
    MakeTable(notSpec, 10, {"h"});
    // Unlike TForm6, an empty path has its own message here. Each failure is an error with the
    // application caption.
    const std::pair<QString, QString> cases[] = {
        {"", "Не указано имя файла спецификации!"},
        {dir.path() + "/нет.docx", "Файл с указанным именем не существует!"},
        {notSpec, "Указанный файл не является файлом спецификации!"}};
    for (const auto& [path, text] : cases) {
        TSpecRecordForm form;
        form.SpecPath = path;
        MessageRecorder messages;
        form.Button_Ok->click();
        ASSERT_EQ(messages.Texts(), QStringList{text});
        EXPECT_EQ(messages.Messages()[0].caption, "Сорвелан");
        EXPECT_EQ(messages.Messages()[0].icon, platform::MsgIcon::Error);
    }
}

// Every writer of a specification: a file the user may not write is refused, named and left
// byte-identical; a file written leaves the user's files beside it alone.
enum class SpecWriter { SaveDialog, RecordDialog, FromTemplate };
struct WriterCase {
    const char* name;
    SpecWriter writer;
    bool readOnly;
};
// Lets gtest print a case by its name in failure output.
void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecWriters : public SpecWindows, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(SpecWriters, RefuseAReadOnlyFileAndLeaveNeighboursAlone) {
    const WriterCase& c = GetParam();
    // Hidden files whose names begin with spec's name, holding the user's data. They must survive
    // and the folder listing must not change.
    const QStringList neighbours{".spec.docx.backup", ".spec.docx.notes1",
                                 ".spec.docx.backup.v2copy", ".spec.docx.AbC123"};
    for (const QString& name : neighbours) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's");
    }
    if (c.readOnly) {
        // Read bits only, for owner and group, so spec cannot be opened for writing.
        ASSERT_TRUE(QFile(spec).setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    }
    auto bytes = [&] {
        QFile f(spec);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Inode of spec, or 0 if stat fails.
    auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(spec).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const QByteArray before = bytes();
    const auto inodeBefore = inode();
    // Listing with hidden files, sorted by name. Comparing it afterwards shows no temporary or
    // extra file is left behind.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    MessageRecorder messages;
    platform::ChooserRecorder chooser; // the question for another file, cancelled
    FakeInstrument sensor;
    switch (c.writer) {
    case SpecWriter::SaveDialog:
        Form6For(sensor, spec)->Button1->click();
        break;
    case SpecWriter::RecordDialog: {
        TSpecRecordForm form(nullptr, "M", "П", "Завод");
        form.SpecPath = spec;
        form.Button_Ok->click();
        break;
    }
    case SpecWriter::FromTemplate:
        // CreateFromTemplate reports failure by throwing. ShowCurrentException turns that into a
        // recorded message, as the dialogs raise theirs.
        try {
            CreateFromTemplate(TemplatePath(), spec);
        } catch (...) {
            platform::ShowCurrentException();
        }
        break;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    if (c.readOnly) {
        EXPECT_EQ(bytes(), before);
        ASSERT_FALSE(messages.Messages().empty());
        // The refusal quotes the full path.
        EXPECT_TRUE(messages.Messages()[0].text.contains(u'"' + spec + u'"'))
            << messages.Messages()[0].text.toStdString();
        EXPECT_TRUE(messages.Messages()[0].text.contains("недоступен для записи"));
        // A dialog's record is not lost with the refusal: the user is asked for another file.
        EXPECT_EQ(chooser.Requests().size(), c.writer == SpecWriter::FromTemplate ? 0u : 1u);
    } else {
        EXPECT_NE(inode(), inodeBefore); // written anew and renamed into place
        // Each dialog reports its success once. Template creation raises nothing.
        EXPECT_EQ(messages.Messages().size(), c.writer == SpecWriter::FromTemplate ? 0u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SpecWriters,
    testing::Values(WriterCase{"SaveDialogReadOnly", SpecWriter::SaveDialog, true},
                    WriterCase{"SaveDialog", SpecWriter::SaveDialog, false},
                    WriterCase{"RecordDialogReadOnly", SpecWriter::RecordDialog, true},
                    WriterCase{"RecordDialog", SpecWriter::RecordDialog, false},
                    WriterCase{"TemplateCreateReadOnly", SpecWriter::FromTemplate, true},
                    WriterCase{"TemplateCreate", SpecWriter::FromTemplate, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Creates the help folder with an empty index.html so the request reaches the viewer.
// SetHelpViewer returns the previous viewer, which is put back at the end.
TEST_F(SpecWindows, HelpTopic21FromTheButtonAndF1) {
    QDir().mkpath(platform::HelpFolder());
    QFile index(platform::HelpFolder() + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    std::vector<int> topics;
    auto previous = platform::SetHelpViewer([&](const QString&, int t) { topics.push_back(t); });
    TSpecRecordForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.Button1->click();
    form.AHelp->trigger();
    EXPECT_EQ(form.AHelp->shortcut(), QKeySequence(Qt::Key_F1));
    // Both the button and the F1 action ask for topic 21.
    EXPECT_EQ(topics, std::vector<int>({21, 21}));
    platform::SetHelpViewer(previous);
}

struct KeyCase {
    QChar separator;
    QString typed;        // typed one character at a time
    QString quantity;     // what Edit_Quantity holds afterwards
    QString weight;       // what Edit_Weight holds afterwards
};

class NumberFields : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumberFields, KeyFilterThenTextCheck) {
    const QChar previous = DecimalSeparator();
    // The separator is global. It is restored at the end, which EXPECT failures do not skip
    // because they do not return.
    SetDecimalSeparator(GetParam().separator);
    TSpecRecordForm form;
    for (QLineEdit* edit : {form.Edit_Quantity, form.Edit_Weight}) {
        for (QChar c : GetParam().typed) {
            // Key code 0 with only text, so the field acts on the character as typed text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }
    EXPECT_EQ(form.Edit_Quantity->text(), GetParam().quantity);
    EXPECT_EQ(form.Edit_Weight->text(), GetParam().weight);
    SetDecimalSeparator(previous);
}

// Quantity keeps digits and stops at a separator: "1.5" leaves "1", and the 5 after it is not
// kept. Weight keeps one decimal part, and either '.' or ',' becomes the current separator, so
// "12,5" under '.' gives "12.5". Letters, '%', '(' and '-' are dropped.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberFields,
    ::testing::Values(KeyCase{'.', "1a2", "12", "12"}, KeyCase{'.', "3%", "3", "3"},
                      KeyCase{'.', "1.5", "1", "1.5"}, KeyCase{',', "1.5", "1", "1,5"},
                      KeyCase{',', "1,5", "1", "1,5"}, KeyCase{'.', "12,5", "12", "12.5"},
                      KeyCase{',', "(", "", ""}, KeyCase{'.', "-1", "1", "1"}));

TEST(NumberKeys, FilterPassesDigitsControlCodesAndTheSeparatorOnlyForFractions) {
    const QChar previous = DecimalSeparator();
    for (QChar separator : {QChar('.'), QChar(',')}) {
        SetDecimalSeparator(separator);
        // These codes pass unchanged under both separators, with or without the fraction flag.
        for (int code : std::initializer_list<int>{8, 35, 36, 37, 38, 39, 40, 46, '0', '9'})
            for (bool fraction : {false, true}) {
                QChar key(code);
                TSpecRecordForm::FilterNumberKey(key, fraction);
                EXPECT_EQ(key, QChar(code)) << code;
            }
        // Each other code becomes QChar(27). The fraction flag is set only for the code equal to
        // the separator, and then that code passes. With the flag false every one is replaced, the
        // separator included.
        for (int code : std::initializer_list<int>{'a', 'Z', ' ', '-', '+', 41, 44, 0x0436}) {
            QChar key(code);
            TSpecRecordForm::FilterNumberKey(key, code == separator.unicode());
            EXPECT_EQ(key, code == separator.unicode() ? QChar(code) : QChar(27)) << code;
            QChar integer(code);
            TSpecRecordForm::FilterNumberKey(integer, false);
            EXPECT_EQ(integer, QChar(27)) << code;
        }
    }
    SetDecimalSeparator(previous);
}
