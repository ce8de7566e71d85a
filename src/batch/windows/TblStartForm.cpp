/*
 * Runs a batch search of measuring instruments from a source workbook, optionally writing an order
 * specification. The user picks an .xlsx workbook and a .docx specification; both paths live in
 * globals, so a later dialog starts with them. "Поиск" (Button1Click) works in order: it checks
 * the paths, opens and checks the workbook, counts its rows, switches to the progress state, runs
 * the temperature batch and then offers to open the results. The check-result dialog writes its
 * choices into the CheckRequests base of this form, which CheckSourceTable then reads. The nested
 * Progress class lets the batch step the form's counters, label and bar.
 */
#include "batch/windows/TblStartForm.h"

#include "batch/OfficeCheckerWorkbook.h"
#include "batch/OfficeInstances.h"
#include "batch/SpecDocument.h"
#include "batch/windows/ModelsReviseForm.h"
#include "batch/windows/SpecWindowSupport.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "platform/gui/Chooser.h"
#include "platform/office/SaveGuards.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

// These outlive the dialog: FormCreate shows them in the fields of the next opening, and
// Button1Click takes them as the batch's paths.
QString SourceTableName;
QString BatchSpecDocumentName;
// Set by the constructor; the destructor clears it only while it still points to that dialog.
TTblStartFrm* TblStartFrm = nullptr;

namespace {

const QString kMessage = QStringLiteral("Сообщение");
const QString kVendor = QStringLiteral("Varnholt Instruments");

// Shows a one-button message and returns false, so a failing check can end with `return
// Fail(...)`.
bool Fail(const QString& caption, const QString& text, platform::MsgIcon icon) {
    platform::ShowMessage(caption, text, platform::MbOk, icon);
    return false;
}

// `what` is the start of the message: "Указанный файл исходных данных".
bool CheckWritable(const QString& what, const QString& path) {
    // An empty reason means the path can be written; otherwise the reason is inserted into the
    // message after the native path.
    const QString reason = WriteProtection(path);
    if (reason.isEmpty())
        return true;
    // A name too long for its lock file is cured by another name, not by write access.
    const QString advice = office::NameProtection(path).isEmpty()
                               ? QStringLiteral(" недоступен для записи:\n\"%1\" — %2.\nРазрешите "
                                                "запись и повторите команду!")
                               : QStringLiteral(" не может быть сохранён под этим именем:\n\"%1\" "
                                                "— %2.\nПереименуйте файл и повторите команду!");
    // The text is `what` followed by the chosen advice, e.g. "Указанный файл исходных данных
    // недоступен для записи:" then the quoted path, a dash and the reason.
    return Fail(kVendor, what + advice.arg(QDir::toNativeSeparators(path), reason),
                platform::MsgIcon::Stop);
}

// The desktop's application may be missing: the user is told rather than left waiting.
void ReportNotOpened(const QString& path) {
    platform::ShowMessage(kMessage,
                          QStringLiteral("Не найдено приложение, которое открывает файл \"%1\".")
                              .arg(QDir::toNativeSeparators(path)));
}

// Opens the file with the application the desktop associates with it; when none opens it, the user
// gets a message.
void OpenForUser(const QString& path) {
    if (!platform::OpenWithDesktop(path))
        ReportNotOpened(path);
}

// The settings store when there is one; plain defaults otherwise.
const ITemperatureSettings& TemperatureSettings() {
    // Used when RSettings is null: an empty settings block and no flexible search.
    struct Defaults : ITemperatureSettings {
        void GetTSettings(stTSettings& block) const override { block = {}; }
        bool GetTFlexibleSearch() const override { return false; }
    };
    // Static, so the reference returned from this function stays valid after the call.
    static const Defaults defaults;
    // The cast gives both branches of the conditional the same interface type, so either object
    // can be returned by reference.
    return RSettings ? static_cast<const ITemperatureSettings&>(*RSettings) : defaults;
}

} // namespace

// The dialog's progress group as the batch search and the specification writer move it.
class TTblStartFrm::Progress : public BatchProgress {
public:
    // The counters live in the form itself, so ShowProgressState shows the same figures the batch
    // steps through this adapter. The form owns the adapter through progress_.
    explicit Progress(TTblStartFrm& form) : form_(form) {}
    int PositionsDone() const override { return form_.PositionsDone; }
    int PositionTotal() const override { return form_.PositionTotal; }
    void SetPositionsDone(int done) override { form_.PositionsDone = done; }
    void SetProgressLabel(const QString& text) override { form_.Label4->setText(text); }
    void SetProgressBar(int percent) override { form_.ProgressBar1->setValue(percent); }
    // Starting work only repaints; the progress state itself is set by Button1Click before the
    // run.
    void BeginWork() override { Repaint(); }
    void Repaint() override { RepaintWithMainWindow(&form_); }
    void ShowWordBusyLabel() override { form_.ShowWordBusyLabel(); }
    void HideWordBusyLabel() override { form_.HideWordBusyLabel(); }

private:
    TTblStartFrm& form_;
};

// The layout uses fixed pixel geometry. GroupBox2 is placed below the visible 189-pixel height
// until ShowProgressState hides GroupBox1 and moves GroupBox2 to the top.
TTblStartFrm::TTblStartFrm(const BatchWindowServices& services, QWidget* owner)
    : QDialog(owner), services_(services), progress_(std::make_unique<Progress>(*this)) {
    setObjectName(QStringLiteral("TblStartFrm"));
    setWindowTitle(QStringLiteral("Выбор средств измерения на основе таблицы исходных данных"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(517, 189);
    // The dialog frees itself when it closes, so the pointer Execute returns is valid only while
    // the dialog is open.
    setAttribute(Qt::WA_DeleteOnClose);

    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    GroupBox1->setGeometry(4, 0, 509, 153);
    Label1 = named(new QLabel(QStringLiteral("Таблица исходных данных:"), GroupBox1), "Label1");
    Label1->move(8, 12);
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    Edit1->setGeometry(8, 28, 441, 22);
    Edit1->setReadOnly(true);
    Button3 = named(new QPushButton(QStringLiteral("Обзор..."), GroupBox1), "Button3");
    Button3->setGeometry(448, 27, 50, 25);
    Label2 = named(new QLabel(QStringLiteral("Заказная спецификация:"), GroupBox1), "Label2");
    Label2->move(8, 56);
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    Edit2->setGeometry(8, 72, 441, 22);
    Edit2->setReadOnly(true);
    Button4 = named(new QPushButton(QStringLiteral("Обзор..."), GroupBox1), "Button4");
    Button4->setGeometry(448, 71, 50, 25);
    // A trailing clear action inside the specification field; it is visible only while a
    // specification is named.
    ClearSpec = named(Edit2->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                       QLineEdit::TrailingPosition),
                      "ClearSpec");
    ClearSpec->setToolTip(QStringLiteral("Без спецификации"));
    ClearSpec->setVisible(false);
    connect(ClearSpec, &QAction::triggered, this, [this] { ClearSpecClick(); });
    // The filter lets Delete and Backspace in the read-only field clear the specification.
    Edit2->installEventFilter(this);
    Label3 = named(new QLabel(QStringLiteral("Выбор средств измерения:"), GroupBox1), "Label3");
    Label3->move(8, 100);
    ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
    ComboBox1->setGeometry(8, 116, 161, 22);
    ComboBox1->addItems({QStringLiteral("температуры"), QStringLiteral("давления"),
                         QStringLiteral("уровня"), QStringLiteral("расхода"),
                         QStringLiteral("всех типов")});
    ComboBox1->setCurrentIndex(0);
    // The choice stays on index 0 (temperature), and the user cannot change it.
    ComboBox1->setEnabled(false);

    GroupBox2 = named(new QGroupBox(this), "GroupBox2");
    GroupBox2->setGeometry(4, 200, 509, 153);
    Label4 = named(new QLabel(QStringLiteral("Обработано позиций:"), GroupBox2), "Label4");
    Label4->setGeometry(10, 56, 487, 16);
    Label5 = named(new QLabel(QStringLiteral("Label5"), GroupBox2), "Label5");
    Label5->setGeometry(10, 83, 487, 16);
    Label5->hide();
    ProgressBar1 = named(new QProgressBar(GroupBox2), "ProgressBar1");
    ProgressBar1->setGeometry(10, 120, 487, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto button = [&](const char* name, const QString& text, int left) {
        auto* b = named(new QPushButton(text, this), name);
        b->setGeometry(left, 160, 75, 25);
        // With auto-default off, Enter in the dialog does not press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    Button5 = button("Button5", QStringLiteral("Настройки..."), 8);
    Button1 = button("Button1", QStringLiteral("Поиск"), 272);
    Button2 = button("Button2", QStringLiteral("Выход"), 352);
    Button6 = button("Button6", QStringLiteral("Справка"), 432);

    AHelp = new QAction(this);
    AHelp->setObjectName(QStringLiteral("AHelp"));
    // F1 opens the same help topic as "Справка".
    AHelp->setShortcut(Qt::Key_F1);
    addAction(AHelp);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, ComboBox1);
    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button5);
    setTabOrder(Button5, Button6);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(AHelp, &QAction::triggered, this, [this] { Button6Click(); });

    // Set before FormCreate, so the global names this dialog for the rest of its life.
    TblStartFrm = this;
    FormCreate();
}

TTblStartFrm::~TTblStartFrm() {
    // A newer dialog may already have registered itself; only this dialog's own registration is
    // cleared.
    if (TblStartFrm == this)
        TblStartFrm = nullptr;
}

// Returns at once rather than waiting for the dialog; application modality blocks the other
// windows while it is open.
TTblStartFrm* TTblStartFrm::Execute(const BatchWindowServices& services, QWidget* owner) {
    auto* form = new TTblStartFrm(services, owner);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return form;
}

void TTblStartFrm::FormCreate() {
    GroupBox2->hide();
    // The paths of an earlier opening are the ones "Поиск" uses: show them.
    if (!SourceTableName.isEmpty())
        ShowSpecPath(Edit1, SourceTableName);
    // Runs before the specification path is shown: without the document server the field is
    // disabled, and the saved name stays in the global but is not displayed.
    IsWordInstalled();
    if (!wordMissing_ && !BatchSpecDocumentName.isEmpty())
        ShowBatchSpec();
}

void TTblStartFrm::ShowBatchSpec() {
    ShowSpecPath(Edit2, BatchSpecDocumentName);
    ClearSpec->setVisible(true);
}

// Clearing the global as well means later openings also start without a specification.
void TTblStartFrm::ClearSpecClick() {
    BatchSpecDocumentName.clear();
    Edit2->clear();
    ClearSpec->setVisible(false);
}

bool TTblStartFrm::eventFilter(QObject* watched, QEvent* event) {
    // The field is read-only: Delete and Backspace in it empty the choice, as its button does.
    if (watched == Edit2 && event->type() == QEvent::KeyPress && Edit2->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && ClearSpec->isVisible()) {
            ClearSpecClick();
            // Returning true consumes the key, so the line edit never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTblStartFrm::IsWordInstalled() {
    if (platform::IsServerAvailable(platform::OfficeServer::Document))
        return;
    // Button1Click reads this flag and runs the batch without a specification.
    wordMissing_ = true;
    Button4->setEnabled(false);
    Edit2->setEnabled(false);
    platform::ShowMessage(
        QStringLiteral("Ошибка запуска OLE-сервера"),
        QStringLiteral("Не найдено приложение MS WORD!\n Для создания спецификации инсталлируйте MS WORD!"));
}

// The suffix test is case-sensitive: "data.XLSX" is refused, and the global name is cleared with
// it.
void TTblStartFrm::Button3Click() {
    const std::optional<QString> chosen =
        platform::Choose({platform::ChooserRequest::OpenFile,
                          QStringLiteral("Открыть файл исходных данных"),
                          QStringLiteral("Книга Microsoft Excel (*.xlsx)"),
                          {}});
    if (!chosen)
        return;
    SourceTableName = *chosen;
    if (!SourceTableName.endsWith(QStringLiteral(".xlsx"))) {
        SourceTableName.clear();
        Fail(QStringLiteral("Сорвелан"),
             QStringLiteral("Файл исходных данных должен иметь расширение .xlsx"),
             platform::MsgIcon::Stop);
        return;
    }
    ShowSpecPath(Edit1, SourceTableName);
}

void TTblStartFrm::Button4Click() {
    QString path;
    // BrowseSpecFile fills `path` and reports whether the file exists; an empty path means the
    // dialog was cancelled.
    const bool there = BrowseSpecFile(services_.ChooseSpecFile, this, path);
    if (path.isEmpty())
        return; // the file dialog was cancelled
    BatchSpecDocumentName = path;
    if (!there) {
        // A chosen path whose file is missing clears the saved specification without a message
        // from this method.
        BatchSpecDocumentName.clear();
        return;
    }
    if (!BatchSpecDocumentName.endsWith(QStringLiteral(".docx"))) {
        BatchSpecDocumentName.clear();
        Fail(QStringLiteral("Сорвелан"),
             QStringLiteral("Файл спецификации должен иметь расширение .docx"),
             platform::MsgIcon::Stop);
        return;
    }
    ShowBatchSpec();
}

// The settings dialog takes this dialog's place on screen while it is open.
void TTblStartFrm::Button5Click() {
    hide();
    TSettingsFrm::Execute(this);
    show();
}

void TTblStartFrm::Button6Click() {
    int topic = HelpTopic::BatchSearch;
    ShowHelpTopic(topic);
}

// Checks run in a fixed order and stop at the first failure, showing one message. The
// specification checks run only when a specification path is given.
bool TTblStartFrm::CheckBatchPaths(const QString& sourcePath, const QString& specPath) {
    using platform::MsgIcon;
    if (sourcePath.isEmpty())
        return Fail(kMessage, QStringLiteral("Не указан путь к файлу исходных данных"), MsgIcon::None);
    if (!QFileInfo(sourcePath).isFile())
        return Fail(kMessage, QStringLiteral("Указанный файл исходных данных не существует"),
                    MsgIcon::None);
    // The in-use test comes before the writability test, so a workbook open in Excel is reported
    // as in use rather than as write-protected.
    if (IsWorkbookOpenInExcel(sourcePath))
        return Fail(kVendor,
                    QStringLiteral("Указанный файл исходных данных уже используется\nЗакройте "
                                   "файл и повторите команду!") +
                        LockNote(sourcePath),
                    MsgIcon::Stop);
    if (!CheckWritable(QStringLiteral("Указанный файл исходных данных"), sourcePath))
        return false;
    if (specPath.isEmpty())
        return true;
    if (!QFileInfo(specPath).isFile())
        return Fail(kMessage, QStringLiteral("Указанный файл спецификации не существует"),
                    MsgIcon::None);
    if (IsDocumentOpenInWord(specPath))
        return Fail(kVendor,
                    QStringLiteral("Указанный файл спецификации уже используется\nЗакройте файл "
                                   "и повторите команду!") +
                        LockNote(specPath),
                    MsgIcon::Stop);
    if (!IsSpecificationDocument(specPath))
        return Fail(kMessage,
                    QStringLiteral("Указанный файл не является файлом спецификации!\nПовторите ввод"),
                    MsgIcon::None);
    return CheckWritable(QStringLiteral("Указанный файл спецификации"), specPath);
}

// `mode` is the instrument-type index plus one, as Button1Click passes it.
bool TTblStartFrm::CheckSourceTable(const QString& sourcePath, int mode,
                                    ExcelInstance* passedWorkbook, bool withSpecification) {
    if (!platform::IsServerAvailable(platform::OfficeServer::Workbook))
        return Fail(QStringLiteral("Ошибка запуска OLE-сервера"),
                    QStringLiteral("Не найдено приложение MS EXCEL! Выполнение команды прервано!"),
                    platform::MsgIcon::None);
    ExcelInstance excel;
    office::Worksheet* worksheet = nullptr;
    // Only sheet 1 is opened and checked; an oversized sheet is refused before the check starts.
    OpenExcelWorksheet(excel, worksheet, sourcePath, 1);
    RefuseOversizedSheet(*excel.Workbook, 1, withSpecification);
    std::array<QString, 4> logs;
    const bool passed = batch::CheckOpenWorkbook(*excel.Workbook, mode, logs);
    if (!passed) {
        // The form itself is passed as the CheckRequests, so OK writes KeepErrorMarks and
        // OpenSourceAfterCheck into this form. The dialog lives on the stack, so delete-on-close
        // is turned off.
        TTblCheckFrm form(nullptr, *this);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.Logs = logs;
        form.SourcePath = sourcePath;
        // The check dialog takes this dialog's place while it runs modally.
        hide();
        form.exec();
        show();
        repaint();
    }
    // Taken before acting on them: a failing save must not leave one for a later run.
    const bool keepMarks = std::exchange(KeepErrorMarks, false);
    const bool openSource = std::exchange(OpenSourceAfterCheck, false);
    // If the marks are kept and the workbook is not handed on, it is saved and Excel quits; the
    // returned path may be another file the user named. That file is opened on request.
    if (keepMarks && !(passed && passedWorkbook)) {
        // A refused save puts the marks into a file the user names rather than losing them.
        const QString marked = SaveAndQuitExcel(excel, AskOtherResultsFile);
        if (openSource)
            OpenForUser(marked);
        return passed;
    }
    // Kept marks on a workbook that passed and is handed on are saved in place before the batch
    // takes it over.
    if (keepMarks)
        excel.Workbook->Save();
    if (passed && passedWorkbook) {
        *passedWorkbook = std::move(excel);
    } else if (openSource) {
        // Otherwise the workbook is either moved to the caller, left open for the user, or closed
        // by quitting Excel.
        if (!QuitExcelForUser(excel))
            ReportNotOpened(sourcePath);
    } else {
        QuitExcel(excel);
    }
    return passed;
}

void TTblStartFrm::ShowWordBusyLabel() {
    // Shown while the document server is in use; HideWordBusyLabel removes it.
    Label5->setText(QStringLiteral(
        "Пожалуйста, воздержитесь от выполнения каких-либо действий с MS WORD!"));
    Label5->show();
    repaint();
}

void TTblStartFrm::HideWordBusyLabel() {
    Label5->hide();
    repaint();
}

// Search and Exit are disabled, so the run cannot be restarted or the dialog left through Exit
// while it works.
void TTblStartFrm::ShowProgressState() {
    GroupBox1->hide();
    GroupBox2->move(4, 0);
    GroupBox2->show();
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Label4->setText(
        QStringLiteral("Обработано позиций: %1 из %2").arg(PositionsDone).arg(PositionTotal));
    repaint();
}

void TTblStartFrm::ShowInputState() {
    // Button5 was hidden when the search began; it comes back with the input state.
    Button5->show();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    GroupBox1->show();
    GroupBox2->hide();
}

void TTblStartFrm::Button1Click() {
    Button5->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every exit after the cursor override goes through restore, so the override is pushed once
    // and popped once, and the dialog returns to its input state.
    auto restore = [this] {
        QApplication::restoreOverrideCursor();
        ShowInputState();
    };
    // Without the document server no specification can be written: the batch runs without one.
    const QString specPath = wordMissing_ ? QString() : BatchSpecDocumentName;
    // Starts as the input paths. When the temperature batch does not run, these are what the final
    // question offers to open.
    BatchSaved saved{SourceTableName, specPath};
    try {
        if (!CheckBatchPaths(SourceTableName, specPath))
            return restore();
        if (ComboBox1->currentIndex() < 0) {
            Fail(kMessage, QStringLiteral("Выберите тип средств измерения"), platform::MsgIcon::None);
            return restore();
        }
        ExcelInstance checked;
        if (!CheckSourceTable(SourceTableName, ComboBox1->currentIndex() + 1, &checked,
                              !specPath.isEmpty()))
            return restore();
        // Counted in the open workbook: the file is read once for check, count and run.
        PositionTotal = CountSheetRows(*checked.Workbook, 1);
        PositionsDone = 0;
        ShowProgressState();
        if (ComboBox1->currentIndex() == 0) {
            ReviseDialogChooser chooser(services_.ModelInformation, this);
            // Debug builds stop on a missing search factory; other builds fall back to a search
            // that returns no results.
            Q_ASSERT(services_.TemperatureSearch);
            const BatchModelSearch search =
                services_.TemperatureSearch
                    ? services_.TemperatureSearch()
                    : [](const TemperatureInputData&) { return BatchResultList(); };
            // The batch returns the paths it actually saved to. These can differ from the input
            // paths when AskOtherResultsFile chose another name.
            saved = RunTemperatureBatch(checked, specPath,
                                        {TemperatureSettings(), search, chooser, *progress_,
                                         AskOtherResultsFile,
                                         RSettings ? RSettings->GetSpecTemplatePath() : QString()});
        }
    } catch (...) {
        // The batch has saved the rows it finished; the dialog is ready for another run.
        restore();
        // The message is shown only after the dialog has been restored, so it appears over the
        // input state.
        platform::ShowCurrentException();
        return;
    }
    restore();

    // With a specification, the question offers both files and both are opened.
    const bool withSpec = !specPath.isEmpty();
    const QString question =
        withSpec ? QStringLiteral("Выбор датчиков завершён.\nОткрыть таблицу исходных данных и "
                                  "спецификаицю?")
                 : QStringLiteral("Выбор датчиков завершён.\nОткрыть таблицу с перечнем "
                                  "выбранных моделей?");
    // Only the answer Yes opens anything; No leaves the files closed.
    if (platform::ShowMessage(QStringLiteral("Завершение сеанса"), question,
                              platform::MbYes | platform::MbNo) != platform::MsgResult::Yes)
        return;
    OpenForUser(saved.Workbook);
    if (withSpec)
        OpenForUser(saved.Specification);
}
