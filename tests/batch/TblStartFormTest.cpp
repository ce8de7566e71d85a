// The batch-search dialog driving whole batches on generated workbooks: path checks, the check
// result, the refinement dialog, progress, the final question, errors midway.
#include "batch/windows/TblStartForm.h"
#include "BatchTestSupport.h"
#include "SpecDocxSupport.h"
#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/SpecWindowSupport.h"
#include "platform/OfficeTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/core/System.h"
#include "platform/gui/Chooser.h"
#include "platform/office/Workbook.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "support/FileDialogUser.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <tuple>

using namespace batch_test;
using platform::MsgIcon;

namespace {

// Fixture shared by every test here. Each test gets a fresh temporary folder with the paths
// source.xlsx and spec.docx (neither file exists until a test makes it), a comma decimal
// separator, and empty remembered paths. Desktop opening is recorded instead of performed. Message
// boxes and file choosers go to recorders that answer from queues. Because the remembered paths
// and the open form are globals, SetUp clears them and TearDown deletes the form, so no test sees
// another's state.
class TblStartFormTest : public testing::Test {
protected:
    void SetUp() override {
        // The run reads numbers with the decimal separator in force, so every test meets a comma.
        // TearDown puts the dot back so later suites are not affected.
        SetDecimalSeparator(u',');
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("source.xlsx");
        spec = dir.filePath("spec.docx");
        // Both names are globals that outlive a form, and the dialog fills its fields from them
        // when it opens. A path left by an earlier test would otherwise show up here.
        SourceTableName.clear();
        BatchSpecDocumentName.clear();
        // The previous opener is kept for TearDown. This one records each path in opened and
        // reports success, so nothing is launched and tests can compare the list of paths offered.
        previousOpener = platform::SetDesktopOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        // The lambda calls search.Function() only when the form asks for the search. Fits that a
        // test body adds to search after SetUp are therefore still seen by the run.
        services.TemperatureSearch = [this] { return search.Function(); };
    }
    void TearDown() override {
        // Deleting a null form does nothing, so tests that never call Open, or that delete the
        // form themselves and set it to null, are fine here.
        delete form;
        platform::SetDesktopOpener(previousOpener);
        SetDecimalSeparator(u'.');
    }
    // Builds a new form on each call and overwrites form without deleting the old one. A test that
    // opens twice must delete first, as EmptiedSpecification does. WA_DeleteOnClose is switched
    // off so a close during the run leaves the pointer valid for later assertions and for
    // TearDown.
    TTblStartFrm* Open() {
        form = new TTblStartFrm(services);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        return form;
    }
    // Captions of all recorded messages, in the order the form showed them. This lets a test
    // compare captions apart from texts.
    QStringList Captions() const {
        QStringList out;
        for (const auto& m : messages.Messages())
            out << m.caption;
        return out;
    }
    // Reads source again from disk on each call. What is returned is what the run last saved, not
    // anything held in memory.
    QJsonObject Sheet() {
        return office_test::DumpXlsx(source)["sheets"].toArray()[0].toObject();
    }
    // Two models fit, so the run waits in the refinement dialog.
    void OfferTwoModels() {
        FakeModel r1, r2;
        r1.Name = "R1", r1.Code = "R1-CODE";
        r2.Name = "R2", r2.Code = "R2-CODE";
        // Both models are filed under one producer key. The search therefore offers two fits for a
        // row of that producer, and the run stops to ask which one to take.
        search.Fits["Rosemount"] = {r1, r2};
    }
    // The user picks the second model in the refinement dialog and confirms it.
    static void ChooseTheSecondModel() {
        // Reads the global refinement dialog, so this only works while that dialog is up; tests
        // call it from a zero-delay timer that runs inside the dialog's modal loop. The
        // double-click on row 1 comes before the Button2 click because Button2 is still disabled
        // until a model has been taken.
        TTAppModelsReviseFrm* revise = TAppModelsReviseFrm;
        revise->ListBox1->setCurrentRow(1);
        emit revise->ListBox1->itemDoubleClicked(revise->ListBox1->item(1));
        revise->Button2->click();
    }

    QTemporaryDir dir;
    QString source, spec;
    QStringList opened;
    FakeSearch search;
    // Any question with no queued answer gets No. QueueAnswer sets the answers for the next
    // questions in order.
    platform::MessageRecorder messages{platform::MsgResult::No};
    // Answers queued with QueueAnswer are handed out in order and each request is recorded. When
    // the queue is empty the request is treated as cancelled, as
    // AFailedMarkSaveLeavesNoRequestForTheNextRun relies on.
    platform::ChooserRecorder chooser;
    TTblStartFrm* form = nullptr;
    platform::DesktopOpener previousOpener;
    BatchWindowServices services;
};

// Besides the design values, this checks that the global TblStartFrm points at the live form and
// is reset to null when the form is destroyed.
TEST_F(TblStartFormTest, DesignAndInputState) {
    Open();
    EXPECT_EQ(TblStartFrm, form);
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Выбор средств измерения на основе таблицы исходных данных"));
    EXPECT_EQ(form->size(), QSize(517, 189));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("температуры"));
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_FALSE(form->GroupBox2->isVisible());
    EXPECT_TRUE(form->Button4->isEnabled());
    EXPECT_TRUE(messages.Messages().empty());
    delete form;
    // Cleared so TearDown does not delete the form a second time.
    form = nullptr;
    EXPECT_EQ(TblStartFrm, nullptr);
}

// One setup for the path check. Each flag adds one condition on disk or on the arguments. A null
// text means the check must pass silently. Otherwise text is the single message expected, and %L
// in it stands for the path of the lock file the case created.
struct PathCase {
    const char* name;
    bool source, sourceExists, sourceLocked, specGiven, specExists, specLocked, specValid;
    const char* text;
    const char* caption;
    MsgIcon icon;
};

class BatchPaths : public TblStartFormTest, public testing::WithParamInterface<PathCase> {};

// Only the first failing condition is reported. For example, SourceInUse also passes a
// specification path whose file does not exist, yet the only message is about the locked workbook.
TEST_P(BatchPaths, FirstFailureOnly) {
    const PathCase& c = GetParam();
    if (c.sourceExists)
        MakeSourceWorkbook(source, {});
    // A lock left by a process of another machine, and an empty one: what they hold is told.
    if (c.sourceLocked) {
        // A lock sits beside the file as ".~lock.<name>#". Its first four comma-separated fields
        // come back in the message as writer, user, computer and time. The last field does not
        // appear in the expected text.
        QFile lock(dir.filePath(".~lock.source.xlsx#"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("Dravonel,ivan,otherhost,14.12.2026 10:00,dravonel-pid:4242@00000000000000aa;");
    }
    if (c.specExists) {
        // A copy of the template passes the specification check. A five-column table filled with
        // "-" is a document that exists but is refused as not being a specification.
        if (c.specValid)
            spec_test::CopyTemplate(spec);
        else
            spec_test::MakeTable(spec, 5, {"-"});
    }
    if (c.specLocked)
        QFile(dir.filePath(".~lock.spec.docx#")).open(QIODevice::WriteOnly);
    Open();
    // The check is called directly, with an empty string standing for a path that was not given.
    const bool passed =
        form->CheckBatchPaths(c.source ? source : QString(), c.specGiven ? spec : QString());
    if (!c.text) {
        EXPECT_TRUE(passed);
        EXPECT_TRUE(messages.Messages().empty());
        return;
    }
    EXPECT_FALSE(passed);
    ASSERT_EQ(messages.Messages().size(), 1u);
    // Only one lock exists in any case, and sourceLocked tells which one. Its full path replaces
    // %L before the texts are compared.
    EXPECT_EQ(messages.Messages()[0].text,
              QString::fromUtf8(c.text).replace(
                  QStringLiteral("%L"),
                  dir.filePath(c.sourceLocked ? ".~lock.source.xlsx#" : ".~lock.spec.docx#")));
    EXPECT_EQ(messages.Messages()[0].caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(messages.Messages()[0].icon, c.icon);
}

// NoSpecification passes, which shows the specification is optional. Both passes with a valid
// template and no lock.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchPaths,
    testing::Values(
        PathCase{"NoSource", false, false, false, false, false, false, false,
                 "Не указан путь к файлу исходных данных", "Сообщение", MsgIcon::None},
        PathCase{"SourceMissing", true, false, false, false, false, false, false,
                 "Указанный файл исходных данных не существует", "Сообщение", MsgIcon::None},
        PathCase{"SourceInUse", true, true, true, true, false, false, false,
                 "Указанный файл исходных данных уже используется\nЗакройте файл и повторите "
                 "команду!\nФайл блокировки \"%L\" (записан: Dravonel, пользователь ivan, "
                 "компьютер otherhost, 14.12.2026 10:00); если записавшая его программа уже не "
                 "работает, удалите файл блокировки, и файл освободится.",
                 "Varnholt Instruments", MsgIcon::Stop},
        PathCase{"NoSpecification", true, true, false, false, false, false, false, nullptr,
                 nullptr, MsgIcon::None},
        PathCase{"SpecMissing", true, true, false, true, false, false, false,
                 "Указанный файл спецификации не существует", "Сообщение", MsgIcon::None},
        PathCase{"SpecInUse", true, true, false, true, true, true, true,
                 "Указанный файл спецификации уже используется\nЗакройте файл и повторите "
                 "команду!\nФайл блокировки \"%L\" пуст; если записавшая его программа уже не "
                 "работает, удалите файл блокировки, и файл освободится.",
                 "Varnholt Instruments", MsgIcon::Stop},
        PathCase{"NotASpecification", true, true, false, true, true, false, false,
                 "Указанный файл не является файлом спецификации!\nПовторите ввод", "Сообщение",
                 MsgIcon::None},
        PathCase{"Both", true, true, false, true, true, false, true, nullptr, nullptr,
                 MsgIcon::None}),
    [](const auto& p) { return std::string(p.param.name); });

// With no path, the search reports the first path failure and the form stays in its input state.
// The null override cursor shows that any wait cursor set for the search was removed again.
TEST_F(TblStartFormTest, SearchWithoutWorkbookStaysInInputState) {
    Open();
    form->Button1->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Не указан путь к файлу исходных данных"}));
    EXPECT_TRUE(form->Button5->isVisible());
    EXPECT_TRUE(form->GroupBox1->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The comparison of extensions treats case as distinct, so "table.XLSX" is refused and the
// remembered name stays empty. An existing ".xlsx" file is then taken into both the global and the
// field.
TEST_F(TblStartFormTest, BrowsingChecksTheExtension) {
    Open();
    chooser.QueueAnswer(dir.filePath("table.XLSX"));
    form->Button3->click();
    EXPECT_TRUE(SourceTableName.isEmpty());
    EXPECT_EQ(messages.Texts(), QStringList({"Файл исходных данных должен иметь расширение .xlsx"}));
    EXPECT_EQ(Captions(), QStringList({"Сорвелан"}));
    MakeSourceWorkbook(source, {});
    chooser.QueueAnswer(source);
    form->Button3->click();
    EXPECT_EQ(SourceTableName, source);
    EXPECT_FALSE(form->Edit1->text().isEmpty());
}

// "Обзор..." of the specification: a cancelled choice changes nothing, a document that is there
// is taken, a new name is created only when the user agrees, and a name of another extension is
// refused; a refused name leaves the field as it was.
TEST_F(TblStartFormTest, BrowsingTheSpecificationTakesOnlyADocumentThatIsThere) {
    QStringList answers;
    QString title, filter;
    // Stands in for the file chooser. It records the title and filter it was given and takes the
    // next queued name. With no names queued it returns false, which is how a cancelled choice is
    // made.
    services.ChooseSpecFile = [&](QWidget*, const QString& t, const QString& f, QString& name) {
        title = t;
        filter = f;
        if (answers.isEmpty())
            return false;
        name = answers.takeFirst();
        return true;
    };
    spec_test::CopyTemplate(spec);
    // A real document, refused only because its extension is written in capitals.
    const QString upper = dir.filePath("other.DOCX");
    ASSERT_TRUE(QFile::copy(spec, upper));
    Open();
    form->Button4->click();
    EXPECT_EQ(title, QStringLiteral("Открыть файл спецификации"));
    EXPECT_EQ(filter, QStringLiteral("Документ Microsoft Word (*.docx)"));
    // With answers empty the first click is a cancel, so neither the global nor the field is
    // filled.
    EXPECT_TRUE(BatchSpecDocumentName.isEmpty());
    EXPECT_TRUE(form->Edit2->text().isEmpty());

    answers = {spec};
    form->Button4->click();
    EXPECT_EQ(BatchSpecDocumentName, spec);
    EXPECT_TRUE(form->Edit2->text().endsWith("/spec.docx")) << form->Edit2->text().toStdString();
    const QString shown = form->Edit2->text();
    EXPECT_TRUE(messages.Messages().empty());

    answers = {dir.filePath("new")}; // the recorder answers No to "Создать?"
    form->Button4->click();
    EXPECT_TRUE(BatchSpecDocumentName.isEmpty());
    EXPECT_EQ(form->Edit2->text(), shown);
    EXPECT_EQ(messages.Texts(), QStringList({"Файл с указанным именем не существует. Создать?"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.docx")));
    messages.Clear();

    answers = {upper};
    form->Button4->click();
    EXPECT_TRUE(BatchSpecDocumentName.isEmpty());
    EXPECT_EQ(form->Edit2->text(), shown);
    EXPECT_EQ(messages.Texts(), QStringList({"Файл спецификации должен иметь расширение .docx"}));
    EXPECT_EQ(Captions(), QStringList({"Сорвелан"}));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Stop);
}

// The Help button and the AHelp action (the F1 key) must both show topic 19. The viewer is put
// back before the assertions, so the stub does not outlive the test.
TEST_F(TblStartFormTest, HelpAndF1ShowTopic19) {
    std::vector<int> topics;
    const platform::HelpViewer previous =
        platform::SetHelpViewer([&](const QString&, int topic) { topics.push_back(topic); });
    Open();
    form->Button6->click();
    form->AHelp->trigger();
    platform::SetHelpViewer(previous);
    EXPECT_EQ(topics, std::vector<int>({19, 19}));
    EXPECT_TRUE(messages.Messages().empty());
}

// Without a spreadsheet application the search stops before the workbook is opened: the one
// message, the input state again, the workbook untouched and no final question.
TEST_F(TblStartFormTest, ExcelMissingStopsTheSearchWithItsMessage) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Нет", "ТЕСЕЙ")});
    const QByteArray before = office_test::Checksum(source);
    SourceTableName = source;
    // Reports every office server as available except the workbook one. The query is restored
    // right after the click so later tests see the real one.
    auto previous = platform::SetAvailabilityQuery(
        [](platform::OfficeServer s) { return s != platform::OfficeServer::Workbook; });
    Open();
    form->Button1->click();
    platform::SetAvailabilityQuery(previous);
    EXPECT_EQ(messages.Texts(),
              QStringList({"Не найдено приложение MS EXCEL! Выполнение команды прервано!"}));
    EXPECT_EQ(Captions(), QStringList({"Ошибка запуска OLE-сервера"}));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::None);
    EXPECT_TRUE(form->GroupBox1->isVisible());
    EXPECT_FALSE(form->GroupBox2->isVisible());
    EXPECT_TRUE(form->Button5->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The checksum taken before the run proves the workbook was never opened for writing.
    EXPECT_EQ(office_test::Checksum(source), before);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TblStartFormTest, ReopenedDialogShowsTheRememberedPaths) {
    MakeSourceWorkbook(source, {});
    spec_test::CopyTemplate(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    Open();
    EXPECT_TRUE(form->Edit1->text().endsWith("source.xlsx"));
    EXPECT_TRUE(form->Edit2->text().endsWith("spec.docx"));
}

// The missing document server is reported when the form opens, not when the search starts. The
// specification controls are disabled, and the final question then offers only the table, although
// a specification path is remembered.
TEST_F(TblStartFormTest, WordMissingDisablesTheSpecificationAndAsksWithoutIt) {
    auto previous = platform::SetAvailabilityQuery(
        [](platform::OfficeServer s) { return s != platform::OfficeServer::Document; });
    MakeSourceWorkbook(source, {});
    SourceTableName = source;
    BatchSpecDocumentName = spec; // remembered, but no document can be written now
    Open();
    EXPECT_EQ(messages.Texts(), QStringList({"Не найдено приложение MS WORD!\n Для создания "
                                             "спецификации инсталлируйте MS WORD!"}));
    EXPECT_EQ(Captions(), QStringList({"Ошибка запуска OLE-сервера"}));
    EXPECT_FALSE(form->Button4->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    messages.Clear();
    form->Button1->click();
    platform::SetAvailabilityQuery(previous);
    EXPECT_EQ(messages.Texts(), QStringList({"Выбор датчиков завершён.\nОткрыть таблицу с "
                                             "перечнем выбранных моделей?"}));
}

TEST_F(TblStartFormTest, FaultyWorkbookCancelLeavesItByteIdentical) {
    auto bad = CleanRow("TE-1", "Контур");
    // Index 2 is the third column, C, and the only data row is row 6 of the sheet. The check log
    // therefore reports record 6, field 3.
    bad[2] = "?";
    MakeSourceWorkbook(source, {bad});
    const QByteArray before = office_test::Checksum(source);
    SourceTableName = source;
    Open();
    QString shownLog;
    // The search click starts a modal check dialog. This zero-delay timer runs inside that
    // dialog's loop, sees the form hidden while the dialog is up, keeps the log, and cancels with
    // Button2.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TblCheckFrm, nullptr);
        EXPECT_FALSE(form->isVisible());
        shownLog = TblCheckFrm->Logs[0];
        TblCheckFrm->Button2->click();
    });
    form->Button1->click();
    EXPECT_TRUE(shownLog.contains(QStringLiteral("Запись: 6; Поле: Тип среды (3)")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(office_test::Checksum(source), before);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->GroupBox1->isVisible());
    EXPECT_TRUE(messages.Messages().empty()); // no final question
}

// Confirming with the default check boxes saves the marks, writes the report, and offers the
// workbook. The chooser answer "report" comes out as report.txt, so the extension is added. Both
// request flags on the form are reset once the run is over.
TEST_F(TblStartFormTest, FaultyWorkbookOkWritesReportKeepsMarksAndOpensIt) {
    auto bad = CleanRow("TE-1", "Контур");
    bad[2] = "?";
    MakeSourceWorkbook(source, {bad});
    SourceTableName = source;
    chooser.QueueAnswer(dir.filePath("report"));
    Open();
    QTimer::singleShot(0, [&] { TblCheckFrm->Button1->click(); });
    form->Button1->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("report.txt")));
    EXPECT_EQ(opened, QStringList({source}));
    const QJsonObject sheet = Sheet();
    EXPECT_TRUE(sheet["fonts"].toObject()["C6"].toObject()["bold"].toBool());
    EXPECT_FALSE(sheet["comments"].toObject()["C6"].toString().isEmpty());
    EXPECT_FALSE(form->KeepErrorMarks || form->OpenSourceAfterCheck);
}

// Three rows cover the three search outcomes. TE-1 has no entry in Fits, so X6 stays empty. TE-2
// has exactly one fit, written to X7 without any question. TE-3 has two fits and waits in the
// refinement dialog. Codes go to column X from row 6 on, and a model's explanation becomes the
// comment of its code cell.
TEST_F(TblStartFormTest, CleanWorkbookRunsTheBatchWithTheRefinementDialog) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Нет", "ТЕСЕЙ"), CleanRow("TE-2", "Одна", "WIKA"),
                                CleanRow("TE-3", "Выбор", "ROSEMOUNT")});
    spec_test::CopyTemplate(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    FakeModel w1, r1, r2;
    w1.Name = "W1", w1.Code = "W1-CODE";
    r1.Name = "R1", r1.Code = "R1-CODE";
    r2.Name = "R2", r2.Code = "R2-CODE", r2.Explanation = "пояснение";
    search.Fits["Wika"] = {w1};
    search.Fits["Rosemount"] = {r1, r2};
    messages.QueueAnswer(platform::MsgResult::Yes);
    Open();
    QString progressDuringChoice;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TAppModelsReviseFrm, nullptr);
        TTAppModelsReviseFrm* revise = TAppModelsReviseFrm;
        // Read while the third row waits for a choice. Two rows are done by then, so the label
        // reads 2 of 3. After the confirm it reaches 3 of 3 and the bar reaches 100.
        progressDuringChoice = form->Label4->text();
        EXPECT_FALSE(form->GroupBox1->isVisible());
        EXPECT_FALSE(form->Button1->isEnabled());
        EXPECT_FALSE(revise->Button2->isEnabled());
        revise->ListBox1->setCurrentRow(1);
        emit revise->ListBox1->itemDoubleClicked(revise->ListBox1->item(1));
        revise->Button2->click();
    });
    form->Button1->click();
    EXPECT_EQ(progressDuringChoice, QStringLiteral("Обработано позиций: 2 из 3"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Обработано позиций: 3 из 3"));
    EXPECT_EQ(form->ProgressBar1->value(), 100);
    EXPECT_EQ(messages.Texts(), QStringList({"Выбор датчиков завершён.\nОткрыть таблицу исходных "
                                             "данных и спецификаицю?"}));
    // The queued Yes answers the final question. The workbook and the specification are offered in
    // that order.
    EXPECT_EQ(opened, QStringList({source, spec}));
    EXPECT_TRUE(form->GroupBox1->isVisible());
    EXPECT_TRUE(form->Button5->isVisible());
    const QJsonObject cells = Sheet()["cells"].toObject();
    EXPECT_FALSE(cells.contains("X6"));
    EXPECT_EQ(cells["X7"].toString(), "W1-CODE");
    EXPECT_EQ(cells["X8"].toString(), "R2-CODE");
    EXPECT_EQ(Sheet()["comments"].toObject()["X8"].toString(), "пояснение");
    EXPECT_TRUE(spec_test::NameColumn(spec).contains("R2 описание"));
}

// An empty table is read without being saved, so its checksum does not change. The final question
// is still asked, gets the default No, and nothing is offered.
TEST_F(TblStartFormTest, WorkbookWithoutRowsIsUnchangedAndTheQuestionAsked) {
    MakeSourceWorkbook(source, {});
    const QByteArray before = office_test::Checksum(source);
    SourceTableName = source;
    Open();
    form->Button1->click();
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Обработано позиций: 0 из 0"));
    EXPECT_EQ(office_test::Checksum(source), before);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Завершение сеанса"));
    EXPECT_TRUE(opened.isEmpty());
}

// A specification once chosen is given up in the dialog, by its field's button or a key in the
// field: the run then writes none and the dialog opened next shows none.
class EmptiedSpecification : public TblStartFormTest,
                             public testing::WithParamInterface<const char*> {};

// Any of the three ways empties both the field and the remembered global, and hides the field's
// clear button. A single Delete or Backspace press removes the whole path, not one character.
TEST_P(EmptiedSpecification, TheRunWritesNone) {
    MakeSourceWorkbook(source, {});
    spec_test::CopyTemplate(spec);
    const QByteArray specBefore = office_test::Checksum(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    Open();
    // The clear button is found as the edit's QToolButton child. The test fails at once if it is
    // missing, because the later steps depend on it.
    auto* clear = form->Edit2->findChild<QToolButton*>();
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    const QString way = QString::fromLatin1(GetParam());
    if (way == "button") {
        clear->click();
    } else {
        form->Edit2->setFocus();
        QKeyEvent press(QEvent::KeyPress, way == "Delete" ? Qt::Key_Delete : Qt::Key_Backspace,
                        Qt::NoModifier);
        QApplication::sendEvent(form->Edit2, &press);
    }
    EXPECT_TRUE(BatchSpecDocumentName.isEmpty());
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());

    messages.QueueAnswer(platform::MsgResult::Yes);
    // With the specification emptied, the run asks only about the table, and Yes offers only the
    // workbook. The specification's checksum shows it was not written.
    form->Button1->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Выбор датчиков завершён.\nОткрыть таблицу с "
                                             "перечнем выбранных моделей?"}));
    EXPECT_EQ(opened, QStringList({source}));
    EXPECT_EQ(office_test::Checksum(spec), specBefore);
    // Open does not free the old form, so it is deleted here. The new form must show the emptied
    // path that was remembered.
    delete form;
    Open();
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_FALSE(form->Edit2->findChild<QToolButton*>()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, EmptiedSpecification,
                         testing::Values("button", "Delete", "Backspace"));

TEST_F(TblStartFormTest, AnErrorMidwaySavesTheRowsDoneAndReturnsToInput) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Одна", "WIKA"), CleanRow("TE-2", "Сбой", "ТЕСЕЙ")});
    SourceTableName = source;
    FakeModel w1;
    w1.Name = "W1", w1.Code = "W1-CODE";
    search.Fits["Wika"] = {w1};
    auto fits = search.Function();
    // Keeps a copy of the plain fit function and throws a database error for the second row's
    // producer. The first row has then been written, and its code must still be saved in X6 after
    // the error.
    services.TemperatureSearch = [fits] {
        return [fits](const TemperatureInputData& input) {
            if (input.Producer == "Тесей")
                throw platform::EDatabaseError(QStringLiteral("каталог недоступен"));
            return fits(input);
        };
    };
    Open();
    form->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The error reaches the user as one message carrying its text. The form goes back to input
    // with the search button enabled and no wait cursor.
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("каталог недоступен")));
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
    EXPECT_TRUE(form->GroupBox1->isVisible());
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A dialog of the run that should not have come: noted and closed, so the test goes on.
void FailOnAnyRunDialog() {
    // The check runs on the next pass of the event loop. If a run dialog opens, that pass is the
    // dialog's modal loop, so the dialog is closed and the test goes on. If no dialog comes, the
    // timer stays pending until a later processEvents call, which is why the tests that use this
    // call processEvents at their end.
    QTimer::singleShot(0, [] {
        if (TblCheckFrm) {
            ADD_FAILURE() << "check-result dialog shown";
            TblCheckFrm->Button2->click();
        }
        if (TAppModelsReviseFrm) {
            ADD_FAILURE() << "refinement dialog shown";
            TAppModelsReviseFrm->Button3->click();
        }
    });
}

// A workbook or specification the run cannot write. Only the first case in which the file cannot
// be written is expected to be reported.
struct TargetCase {
    const char* name;
    bool workbook;         // the workbook is protected, else the specification
    bool folderOnly;       // its folder, not the file itself
    bool longName = false; // not protected: its name leaves no room for the lock's
};
// Lets gtest print a case by its name.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class ProtectedTargets : public TblStartFormTest, public testing::WithParamInterface<TargetCase> {};

// Mode bits, not the user: the tests run as the superuser, whom the system lets write anything.
TEST_P(ProtectedTargets, StopTheRunBeforeAnyDialogWithBothFilesUnchanged) {
    const TargetCase& c = GetParam();
    QDir(dir.path()).mkdir("protected");
    const QString folder = dir.filePath("protected");
    // A reference to whichever path is being protected, so assigning it moves that file into the
    // folder created above.
    QString& protectedFile = c.workbook ? source : spec;
    protectedFile = folder + (c.workbook ? "/source.xlsx" : "/spec.docx");
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Выбор", "ROSEMOUNT")});
    spec_test::CopyTemplate(spec);
    if (c.longName) { // as another program may name it
        const QString longName =
            folder + u'/' + office_test::NameOfBytes(250, protectedFile.right(5));
        ASSERT_TRUE(QFile::rename(protectedFile, longName));
        protectedFile = longName;
    }
    FakeModel r1, r2;
    r1.Name = "R1", r2.Name = "R2";
    search.Fits["Rosemount"] = {r1, r2}; // would ask the user to choose
    const QString target = c.workbook ? source : spec;
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (!c.longName) {
        // For a protected folder the execute bits stay set, so its files can still be reached, but
        // nothing can be created in it. For a protected file only the file loses its write bits.
        // Long-name cases change no permissions at all.
        ASSERT_TRUE(c.folderOnly ? QFile(folder).setPermissions(readOnly | QFile::ExeOwner |
                                                                QFile::ExeGroup | QFile::ExeOther)
                                 : QFile(target).setPermissions(readOnly));
    }
    const QByteArray sourceBefore = office_test::Checksum(source);
    const QByteArray specBefore = office_test::Checksum(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    Open();
    FailOnAnyRunDialog();
    form->Button1->click();
    // Write access to the folder is given back before any ASSERT can return early, so the
    // temporary folder can still be removed.
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages.Messages().size(), 1u);
    const QString text = messages.Messages()[0].text;
    EXPECT_TRUE(text.startsWith(c.workbook ? QStringLiteral("Указанный файл исходных данных")
                                           : QStringLiteral("Указанный файл спецификации")))
        << text.toStdString();
    // Write access is the cure only when the name is not the cause.
    EXPECT_EQ(text.contains(QStringLiteral("Разрешите запись")), !c.longName) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("Переименуйте файл")), c.longName) << text.toStdString();
    // The message quotes the file's native path. When the folder is the cause it also quotes the
    // folder.
    EXPECT_TRUE(text.contains(u'"' + QDir::toNativeSeparators(target) + u'"'));
    if (c.folderOnly) {
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder) + u'"'));
    }
    if (c.longName) {
        EXPECT_TRUE(text.contains(QStringLiteral("имя файла слишком длинное")));
    }
    // Both checksums must be unchanged, whichever file was protected, so the run stopped before
    // writing either one.
    EXPECT_EQ(office_test::Checksum(source), sourceBefore);
    EXPECT_EQ(office_test::Checksum(spec), specBefore);
    EXPECT_TRUE(form->GroupBox1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtectedTargets,
                         testing::Values(TargetCase{"ReadOnlyWorkbook", true, false},
                                         TargetCase{"ReadOnlySpecification", false, false},
                                         TargetCase{"SpecificationInReadOnlyFolder", false, true},
                                         TargetCase{"WorkbookNameTooLong", true, false, true},
                                         TargetCase{"SpecificationNameTooLong", false, false,
                                                    true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The run's writers meet a file made read-only while a dialog of the run is up: nothing of it
// changes and the message names it. Writable, they leave the user's files beside it alone.
enum class RunWriter { CheckMarks, Batch };
struct RunWriterCase {
    const char* name;
    RunWriter writer;
    bool workbookReadOnly, specReadOnly;
};
void PrintTo(const RunWriterCase& c, std::ostream* os) {
    *os << c.name;
}

class RunWriters : public TblStartFormTest, public testing::WithParamInterface<RunWriterCase> {};

TEST_P(RunWriters, RefuseAReadOnlyFileAndLeaveNeighboursAlone) {
    const RunWriterCase& c = GetParam();
    QApplication::processEvents(); // watches of earlier tests whose run showed no dialog
    auto row = CleanRow("TE-1", "Выбор", "ROSEMOUNT");
    if (c.writer == RunWriter::CheckMarks)
        row[2] = "?";
    MakeSourceWorkbook(source, {row});
    spec_test::CopyTemplate(spec);
    SourceTableName = source;
    // Only the Batch cases name a specification, so the CheckMarks cases write the workbook alone.
    BatchSpecDocumentName = c.writer == RunWriter::Batch ? spec : QString();
    FakeModel r1, r2;
    r1.Name = "R1", r2.Name = "R2";
    search.Fits["Rosemount"] = {r1, r2};
    // Hidden files whose names begin like a hidden copy of the source or the specification. The
    // listing compared at the end shows that none of them is removed or replaced and that no new
    // file is left beside them.
    for (const char* name : {".source.xlsx.backup", ".source.xlsx.AbC123", ".spec.docx.notes1",
                             ".spec.docx.backup.v2copy"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's");
    }
    // The listing includes hidden files and is sorted by name, so it can be compared directly with
    // the one taken after the run.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QByteArray sourceBefore = office_test::Checksum(source);
    const QByteArray specBefore = office_test::Checksum(spec);
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // Called from inside the run's dialog, after the path check has passed. The read-only file is
    // therefore met by the writer and not by the check.
    auto protect = [&] {
        if (c.workbookReadOnly)
            QFile(source).setPermissions(readOnly);
        if (c.specReadOnly)
            QFile(spec).setPermissions(readOnly);
    };
    Open();
    QTimer::singleShot(0, [&] {
        protect();
        if (c.writer == RunWriter::CheckMarks) {
            ASSERT_NE(TblCheckFrm, nullptr);
            TblCheckFrm->CheckBox1->setChecked(false); // no report
            TblCheckFrm->CheckBox3->setChecked(false); // not opened
            TblCheckFrm->Button1->click();
        } else {
            ASSERT_NE(TAppModelsReviseFrm, nullptr);
            TAppModelsReviseFrm->ListBox1->setCurrentRow(0);
            emit TAppModelsReviseFrm->ListBox1->itemDoubleClicked(
                TAppModelsReviseFrm->ListBox1->item(0));
            TAppModelsReviseFrm->Button2->click();
        }
    });
    form->Button1->click();
    const QStringList texts = messages.Texts();
    // For each file made read-only, it must be byte-identical afterwards, and some message must
    // quote its native path followed by ": недоступен для записи".
    for (const auto& [readOnlyFile, path, before] :
         {std::tuple{c.workbookReadOnly, source, sourceBefore},
          std::tuple{c.specReadOnly, spec, specBefore}}) {
        if (!readOnlyFile)
            continue;
        EXPECT_EQ(office_test::Checksum(path), before) << path.toStdString();
        EXPECT_TRUE(texts.join(u'|').contains(u'"' + QDir::toNativeSeparators(path) +
                                              QStringLiteral("\": недоступен для записи")))
            << texts.join(u'|').toStdString();
    }
    // With nothing protected, the file the writer works on must have changed. This proves the case
    // really writes.
    if (!c.workbookReadOnly && !c.specReadOnly) {
        EXPECT_NE(office_test::Checksum(c.writer == RunWriter::Batch ? spec : source),
                  c.writer == RunWriter::Batch ? specBefore : sourceBefore);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, RunWriters,
    testing::Values(RunWriterCase{"CheckMarks", RunWriter::CheckMarks, false, false},
                    RunWriterCase{"CheckMarksReadOnly", RunWriter::CheckMarks, true, false},
                    RunWriterCase{"Batch", RunWriter::Batch, false, false},
                    RunWriterCase{"BatchWorkbookReadOnly", RunWriter::Batch, true, false},
                    RunWriterCase{"BatchSpecificationReadOnly", RunWriter::Batch, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Marks kept from a failed check, the workbook corrected: the passing run saves the check's
// clearing with its codes.
TEST_F(TblStartFormTest, APassingRunClearsTheMarksOfAnEarlierCheck) {
    auto inverted = CleanRow("TE-1", "Контур");
    // Columns D and E hold the minimum and maximum. 300 above 200 fails field 5, column E, in row
    // 6, which is marked bold red with the error text as its comment.
    inverted[3] = "300";
    inverted[4] = "200";
    MakeSourceWorkbook(source, {inverted});
    SourceTableName = source;
    FakeModel m;
    m.Name = "M1", m.Code = "M1-CODE";
    search.Fits["*"] = {m};
    Open();
    QString shownLog;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TblCheckFrm, nullptr);
        shownLog = TblCheckFrm->Logs[0];
        TblCheckFrm->CheckBox1->setChecked(false); // no report
        TblCheckFrm->CheckBox3->setChecked(false); // not opened
        TblCheckFrm->Button1->click();
    });
    form->Button1->click();
    const QString order = QStringLiteral(
        "Максимальное значение параметра не может быть меньше минимального значения!");
    EXPECT_EQ(shownLog, QStringLiteral("Страница: Температура; Запись: 6; Поле: Макс температура "
                                       "процесса (5). Ошибка: ") +
                            order);
    QJsonObject sheet = Sheet();
    EXPECT_TRUE(sheet["fonts"].toObject()["E6"].toObject()["bold"].toBool());
    EXPECT_EQ(sheet["fonts"].toObject()["E6"].toObject()["color"].toString(), "FFFF0000");
    EXPECT_EQ(sheet["comments"].toObject()["E6"].toString(), order);
    // The failed check writes no code, so X6 is absent until the passing run.
    EXPECT_FALSE(sheet["cells"].toObject().contains("X6"));

    {
        // The block closes the workbook before the next run opens it. SetCellText(6, 5, "400")
        // puts a maximum above the minimum of 300 into E6.
        auto workbook = office::Workbook::Open(source);
        workbook->Sheet(1).SetCellText(6, 5, "400");
        workbook->Save();
    }
    messages.Clear();
    form->Button1->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Выбор датчиков завершён.\nОткрыть таблицу с перечнем "
                                             "выбранных моделей?"}));
    sheet = Sheet();
    // The passing run writes M1-CODE and clears E6's bold, its red colour and its comment in the
    // same save.
    EXPECT_EQ(sheet["cells"].toObject()["X6"].toString(), "M1-CODE");
    const QJsonObject font = sheet["fonts"].toObject()["E6"].toObject();
    EXPECT_FALSE(font["bold"].toBool());
    EXPECT_NE(font["color"].toString(), "FFFF0000");
    EXPECT_FALSE(sheet["comments"].toObject().contains("E6"));
}

// The marks' save fails: the request to open the workbook goes with it, and a later passing run
// does not hand the workbook to the desktop.
TEST_F(TblStartFormTest, AFailedMarkSaveLeavesNoRequestForTheNextRun) {
    auto bad = CleanRow("TE-1", "Контур");
    bad[2] = "?";
    MakeSourceWorkbook(source, {bad});
    SourceTableName = source;
    Open();
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TblCheckFrm, nullptr);
        TblCheckFrm->CheckBox1->setChecked(false);
        // The workbook can no longer be replaced when the marks are saved.
        QFile::remove(source);
        QDir().mkpath(source + "/x");
        TblCheckFrm->Button1->click();
    });
    form->Button1->click();
    // Asked for another file for the marks (cancelled), then told they were not written.
    ASSERT_EQ(messages.Messages().size(), 2u);
    // The single chooser request is the cancelled offer of another file. The second message names
    // the workbook and says the marks were not written.
    EXPECT_EQ(chooser.Requests().size(), 1u);
    EXPECT_TRUE(messages.Messages()[1].text.contains(QDir::toNativeSeparators(source)));
    EXPECT_TRUE(messages.Messages()[1].text.contains(QStringLiteral("не записаны")));
    EXPECT_FALSE(form->KeepErrorMarks || form->OpenSourceAfterCheck);

    // The folder is removed so that a clean workbook can be made at the same path for the second
    // run.
    QDir(source).removeRecursively();
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Контур")});
    messages.Clear();
    form->Button1->click();
    // Only the final question is asked, and it gets No. Nothing is offered, so no request to open
    // from the failed save carried over into this run.
    EXPECT_EQ(messages.Messages().size(), 1u); // the final question, answered No
    EXPECT_TRUE(opened.isEmpty());
}

// Another program saves the workbook while the refinement dialog is up: the run's codes are
// saved into the file the user names, which is the one offered for viewing.
TEST_F(TblStartFormTest, AWorkbookChangedDuringTheRunHasItsResultsSavedElsewhere) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Выбор", "ROSEMOUNT")});
    SourceTableName = source;
    OfferTwoModels();
    const QString elsewhere = dir.filePath("results.xlsx");
    chooser.QueueAnswer(elsewhere);
    // Ok answers the notice that the workbook changed, and Yes answers the final question.
    messages.QueueAnswer(platform::MsgResult::Ok);
    messages.QueueAnswer(platform::MsgResult::Yes);
    QByteArray theirs;
    Open();
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TAppModelsReviseFrm, nullptr);
        const QString other = dir.filePath("other.xlsx");
        MakeSourceWorkbook(other, {CleanRow("TE-1", "Чужое сохранение", "WIKA")});
        // Renaming another workbook over the source replaces it in one step while the dialog is
        // up. theirs is its checksum, which must survive the run.
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                           QFile::encodeName(source).constData()),
                  0);
        theirs = office_test::Checksum(source);
        ChooseTheSecondModel();
    });
    form->Button1->click();
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, platform::ChooserRequest::SaveFile);
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_TRUE(messages.Messages()[0].text.contains(QDir::toNativeSeparators(source)));
    EXPECT_EQ(messages.Messages()[1].caption, QStringLiteral("Завершение сеанса"));
    EXPECT_EQ(office_test::Checksum(source), theirs);
    const QJsonObject cells =
        office_test::DumpXlsx(elsewhere)["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_EQ(cells["X6"].toString(), "R2-CODE");
    // B6 still holds the run's own row text and not the other save's, so the file written is the
    // run's own table with the chosen code.
    EXPECT_EQ(cells["B6"].toString(), "Выбор");
    EXPECT_EQ(opened, QStringList({elsewhere}));
}

// The specification deleted while the refinement dialog is up: its rows go into a new document
// made from the template of the settings, in the file the user names, which is the one offered.
TEST_F(TblStartFormTest, ADeletedSpecificationHasItsRowsWrittenIntoANewOne) {
    testing_support::IsolatedEnvironment environment;
    // The settings object is local, so the global RSettings is pointed at it only for the run. It
    // is set back to null before any ASSERT can return and leave the global pointing at a
    // destroyed object.
    CRSettings settings;
    settings.SetSpecTemplatePath(spec_test::TemplatePath());
    RSettings = &settings;
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Выбор", "ROSEMOUNT")});
    spec_test::CopyTemplate(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    OfferTwoModels();
    const QString elsewhere = dir.filePath("results.docx");
    chooser.QueueAnswer(elsewhere);
    messages.QueueAnswer(platform::MsgResult::Ok);
    messages.QueueAnswer(platform::MsgResult::Yes);
    Open();
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TAppModelsReviseFrm, nullptr);
        ASSERT_TRUE(QFile::remove(spec));
        ChooseTheSecondModel();
    });
    form->Button1->click();
    RSettings = nullptr;
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, platform::ChooserRequest::SaveFile);
    ASSERT_EQ(messages.Messages().size(), 2u);
    // The first message quotes the deleted specification's native path followed by ": файл не
    // найден". The second is the final question.
    EXPECT_TRUE(messages.Messages()[0].text.contains(u'"' + QDir::toNativeSeparators(spec) +
                                                     QStringLiteral("\": файл не найден")))
        << messages.Messages()[0].text.toStdString();
    EXPECT_EQ(messages.Messages()[1].caption, QStringLiteral("Завершение сеанса"));
    EXPECT_FALSE(QFileInfo::exists(spec));
    EXPECT_TRUE(spec_test::NameColumn(elsewhere).contains("R2 описание"));
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "R2-CODE");
    // The Yes opens the workbook, which was written in place, and the new document in the order
    // shown.
    EXPECT_EQ(opened, QStringList({source, elsewhere}));
}

// The file refused at the end of the run, answered through Qt's own save dialog: the extension is
// added to the name typed, and the file asked about before it is replaced is the one written. "No"
// leaves it as it was and asks for a file again; a new name is written without a question.
struct OtherFileCase {
    const char* name;
    bool specificationRefused;
    const char* typed;
    const char* present; // a file of the user's in the folder
    const char* written;
};
void PrintTo(const OtherFileCase& c, std::ostream* os) {
    *os << c.name;
}

class OtherFileAnswers : public TblStartFormTest,
                         public testing::WithParamInterface<OtherFileCase> {};

TEST_P(OtherFileAnswers, AskAboutTheFileWrittenBeforeReplacingIt) {
    const OtherFileCase& c = GetParam();
    const QString refused = c.specificationRefused ? spec : source;
    const QString present = dir.filePath(c.present);
    const QString written = dir.filePath(c.written);
    // For example, "res" typed for a workbook becomes res.xlsx, the present file, so the user is
    // asked. "spec.docx" typed for a workbook becomes spec.docx.xlsx, so the present document is
    // neither asked about nor touched.
    const bool replaced = present == written;
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Выбор", "ROSEMOUNT")});
    SourceTableName = source;
    if (c.specificationRefused) {
        spec_test::CopyTemplate(spec);
        BatchSpecDocumentName = spec;
    }
    {
        QFile mine(present);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the user's own rows");
    }
    const QByteArray presentBefore = office_test::Checksum(present);
    OfferTwoModels();
    messages.QueueAnswer(platform::MsgResult::Ok); // the refusal
    // When a file is replaced, the first question gets No, the dialog comes a second time with the
    // same name, and Yes then replaces it. A new name needs no question, so no answer is queued.
    if (replaced) {
        messages.QueueAnswer(platform::MsgResult::No);
        messages.QueueAnswer(platform::MsgResult::Yes);
    }
    testing_support::FileDialogUser user(replaced ? QStringList{c.typed, c.typed}
                                                  : QStringList{c.typed});
    QByteArray presentAtSecondDialog;
    // Taken as the second dialog opens, after the first question got No, to show that the No left
    // the present file unchanged.
    user.beforeTyping = [&](int turn) {
        if (turn == 2)
            presentAtSecondDialog = office_test::Checksum(present);
    };
    QByteArray refusedBefore;
    Open();
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TAppModelsReviseFrm, nullptr);
        // Dropping write access while the refinement dialog is up makes the run refuse this file
        // at its end. The access is given back after the click so the folder can be removed.
        ASSERT_TRUE(QFile(refused).setPermissions(QFile::ReadOwner | QFile::ReadGroup));
        refusedBefore = office_test::Checksum(refused);
        ChooseTheSecondModel();
    });
    form->Button1->click();
    QFile(refused).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // No message box of the save dialog itself may appear. All questions about replacing come from
    // the form's own messages.
    EXPECT_TRUE(user.BoxTexts().isEmpty()) << user.BoxTexts().join(u'|').toStdString();
    EXPECT_EQ(user.Turns(), replaced ? 2 : 1);
    QStringList questions;
    // Only Yes/No questions starting with "Файл" are kept, which leaves out the refusal notice and
    // the final question.
    for (const platform::Message& m : messages.Messages())
        if (m.buttons == (platform::MbYes | platform::MbNo) && m.text.startsWith("Файл"))
            questions << m.text;
    const QString question = QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                                 .arg(QDir::toNativeSeparators(written));
    const QStringList asked = replaced ? QStringList{question, question} : QStringList();
    EXPECT_EQ(questions.join(u'|').toStdString(), asked.join(u'|').toStdString());
    if (replaced) {
        EXPECT_EQ(presentAtSecondDialog, presentBefore);
    } else {
        EXPECT_EQ(office_test::Checksum(present), presentBefore);
    }
    EXPECT_EQ(office_test::Checksum(refused), refusedBefore);
    ASSERT_TRUE(QFileInfo::exists(written)) << messages.Texts().join(u'|').toStdString();
    if (c.specificationRefused) {
        EXPECT_TRUE(spec_test::NameColumn(written).contains("R2 описание"));
        EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "R2-CODE");
    } else {
        const QJsonObject cells =
            office_test::DumpXlsx(written)["sheets"].toArray()[0].toObject()["cells"].toObject();
        EXPECT_EQ(cells["X6"].toString(), "R2-CODE");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherFileAnswers,
    testing::Values(
        OtherFileCase{"WorkbookNameOfAWorkbookThere", false, "res", "res.xlsx", "res.xlsx"},
        OtherFileCase{"WorkbookNameEndingInAnotherExtension", false, "keep.docx",
                      "keep.docx.xlsx", "keep.docx.xlsx"},
        OtherFileCase{"WorkbookNamedAfterADocumentThere", false, "spec.docx", "spec.docx",
                      "spec.docx.xlsx"},
        OtherFileCase{"SpecificationNameOfADocumentThere", true, "res", "res.docx", "res.docx"},
        OtherFileCase{"SpecificationNameEndingInAnotherExtension", true, "keep.xlsx",
                      "keep.xlsx.docx", "keep.xlsx.docx"},
        OtherFileCase{"SpecificationNamedAfterAWorkbookThere", true, "book.xlsx", "book.xlsx",
                      "book.xlsx.docx"}),
    [](const auto& p) { return std::string(p.param.name); });

// A specification the reader could not take back is refused with the sheet's size, before the
// check and any dialog of the run.
TEST_F(TblStartFormTest, ASpecificationTooLargeStopsTheRunBeforeTheCheck) {
    std::string text;
    // 32767 is the longest text a cell can hold. The same text is shared by 4500 rows, and the
    // message must name that row count.
    for (int i = 0; i < 32767; ++i)
        text += "ж";
    WriteRowsSharingText(source, 4500, text);
    spec_test::CopyTemplate(spec);
    const QByteArray sourceBefore = office_test::Checksum(source);
    const QByteArray specBefore = office_test::Checksum(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    Open();
    FailOnAnyRunDialog();
    form->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(
        messages.Messages()[0].text.contains(QStringLiteral("спецификация по 4500 строкам")))
        << messages.Messages()[0].text.toStdString();
    // Both checksums being unchanged, together with the dialog watch, shows the run stopped before
    // the check.
    EXPECT_EQ(office_test::Checksum(source), sourceBefore);
    EXPECT_EQ(office_test::Checksum(spec), specBefore);
    EXPECT_TRUE(form->GroupBox1->isVisible());
    QApplication::processEvents(); // the watch for dialogs, none having come
}

// A source far larger than any workbook is refused before it is read, the message naming it.
TEST_F(TblStartFormTest, ASourceLargerThanAnyWorkbookIsRefusedNamingIt) {
    // 30 shifted left by 30 gives 32212254720 bytes of zeros. The message must give that exact
    // byte count after the quoted path.
    office_test::MakeNoPackage(source, office_test::NoPackage::Zeros, std::int64_t(30) << 30);
    SourceTableName = source;
    Open();
    FailOnAnyRunDialog();
    form->Button1->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    const QString text = messages.Messages()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Файл \"%1\": занимает 32212254720 байт")
                                    .arg(QDir::toNativeSeparators(source))))
        << text.toStdString();
    EXPECT_TRUE(form->GroupBox1->isVisible());
    QApplication::processEvents(); // the watch for dialogs, none having come
}

// Without an application for a file, "Да" and the check-result's request say so, naming it.
TEST_F(TblStartFormTest, NoDesktopApplicationIsToldForEachFile) {
    // An opener that fails for every path. The fixture's TearDown still restores the opener saved
    // in SetUp.
    platform::SetDesktopOpener([this](const QString& path) {
        opened << path;
        return false;
    });
    const auto notOpened = [](const QString& path) {
        return QStringLiteral("Не найдено приложение, которое открывает файл \"%1\".")
            .arg(QDir::toNativeSeparators(path));
    };
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Контур")});
    spec_test::CopyTemplate(spec);
    SourceTableName = source;
    BatchSpecDocumentName = spec;
    messages.QueueAnswer(platform::MsgResult::Yes);
    Open();
    form->Button1->click();
    // The first run gives three messages: the final question answered Yes, then one notice each
    // for the workbook and the specification, in the order they were offered.
    ASSERT_EQ(messages.Messages().size(), 3u);
    EXPECT_EQ(messages.Messages()[1].text, notOpened(source));
    EXPECT_EQ(messages.Messages()[2].text, notOpened(spec));

    // The second run fails the check. Its dialog is confirmed with no report, and only the
    // workbook's notice appears.
    auto bad = CleanRow("TE-1", "Контур");
    bad[2] = "?";
    MakeSourceWorkbook(source, {bad});
    messages.Clear();
    QTimer::singleShot(0, [] {
        TblCheckFrm->CheckBox1->setChecked(false);
        TblCheckFrm->CheckBox2->setChecked(false);
        TblCheckFrm->Button1->click();
    });
    form->Button1->click();
    EXPECT_EQ(messages.Texts(), QStringList({notOpened(source)}));
}

TEST_F(TblStartFormTest, ScreenshotOfTheProgressState) {
    Open();
    // The counters are set directly instead of running a batch. The label must read 3 of 10, and
    // GroupBox2 takes the input group's place at (4, 0).
    form->PositionTotal = 10;
    form->PositionsDone = 3;
    form->Button5->hide(); // as the search command does before it starts
    form->ShowProgressState();
    form->ProgressBar1->setValue(30);
    form->ShowWordBusyLabel();
    EXPECT_FALSE(form->GroupBox1->isVisible());
    EXPECT_EQ(form->GroupBox2->pos(), QPoint(4, 0));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Обработано позиций: 3 из 10"));
    QDir().mkpath(DRAVONEL_SCREENSHOTS);
    // The folder is created first so the save can succeed on a fresh build. The busy label is
    // hidden again afterwards, and the test checks it is gone.
    EXPECT_TRUE(form->grab().save(QStringLiteral(DRAVONEL_SCREENSHOTS "/batch-search.png")));
    form->HideWordBusyLabel();
    EXPECT_FALSE(form->Label5->isVisible());
}

} // namespace
