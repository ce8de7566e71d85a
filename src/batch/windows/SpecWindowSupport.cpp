/*
 * Gathers what both specification dialogs share: choosing and opening the document, fitting its
 * path into an edit, the layout of the path controls, the document checks, the hourglass and the
 * repainting display used while writing. The chooser comes in as a SpecFileChooser;
 * BrowseAndShowSpec runs BrowseSpecFile, which calls the chooser and then OpenOrCreateSpecFile,
 * and then ShowSpecPath.
 */
#include "batch/windows/SpecWindowSupport.h"
#include "platform/gui/Chooser.h"
#include "platform/core/Messages.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStringList>

bool ChooseSpecFileByDialog(QWidget* parent, const QString& title, const QString& filter,
                            QString& fileName) {
    // AnyFile accepts a name that does not exist yet, and AcceptOpen asks no question about
    // replacing; on cancel fileName is left untouched.
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QString ellipsis = QStringLiteral("...");
    // For "/home/u/specs/a.docx" the parts are "", "home", "u", "specs" and "a.docx"; the loop
    // tries "/.../u/specs/a.docx", "/.../specs/a.docx" and "/.../a.docx" in turn, so parts[1] is
    // always dropped.
    const QStringList parts = path.split(QLatin1Char('/'));
    // parts[0] is the root ("" for an absolute path); the last part is the file name.
    for (qsizetype first = 2; first < parts.size(); ++first) {
        const QString candidate = QStringList(parts.mid(first)).join(QLatin1Char('/'))
                                      .prepend(parts[0] + QLatin1Char('/') + ellipsis +
                                               QLatin1Char('/'));
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Without the root: ".../a.docx", and failing that the same cut at its end with Qt's ellipsis.
    const QString name = ellipsis + QLatin1Char('/') + parts.last();
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    return metrics.elidedText(name, Qt::ElideRight, width);
}

bool BrowseSpecFile(const SpecFileChooser& chooser, QWidget* parent, QString& path) {
    // The assertion only acts in debug builds; elsewhere an empty chooser just returns false.
    Q_ASSERT(chooser);
    QString chosen;
    if (!chooser || !chooser(parent, QStringLiteral("Открыть файл спецификации"),
                             QStringLiteral("Документ Microsoft Word (*.docx)"), chosen))
        return false;
    path = chosen;
    // Without settings the template path is empty.
    return OpenOrCreateSpecFile(path, RSettings ? RSettings->GetSpecTemplatePath() : QString());
}

SpecPathControls AddSpecPathControls(QWidget* dialog, int width,
                                     const std::array<const char*, 4>& names) {
    SpecPathControls c;
    c.Check = new QCheckBox(
        QStringLiteral("Открывать по умолчанию в текущем сеансе работы с приложением"), dialog);
    c.Check->setGeometry(8, 8, width, 17);
    c.Group = new QGroupBox(dialog);
    c.Group->setGeometry(8, 30, width, 52);
    c.Edit = new QLineEdit(c.Group);
    c.Edit->setReadOnly(true);
    // With width 600 the edit spans 8 to 500 and the button 508 to 592, leaving 8 pixels at either
    // side of the group.
    c.Edit->setGeometry(8, 18, width - 108, 23);
    c.Browse = new QPushButton(QStringLiteral("Обзор..."), c.Group);
    c.Browse->setGeometry(width - 92, 17, 84, 25);
    const std::array<QWidget*, 4> widgets{c.Check, c.Group, c.Edit, c.Browse};
    for (size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->setObjectName(QString::fromLatin1(names[i]));
    return c;
}

void ShowSpecPath(QLineEdit* edit, const QString& path) {
    const QMargins margins = edit->textMargins();
    // The text width is the edit's width less its text margins and a further 8 pixels.
    edit->setText(MinimizeName(path, QFontMetrics(edit->font()),
                               edit->width() - margins.left() - margins.right() - 8));
}

void TakeRememberedSpec(const SpecPathControls& controls, QString& path) {
    const QString remembered = GetSpecDocumentName();
    // With nothing remembered, path, edit and box stay as they were.
    if (remembered.isEmpty())
        return;
    path = remembered;
    ShowSpecPath(controls.Edit, path);
    controls.Check->setChecked(true);
}

void BrowseAndShowSpec(const SpecFileChooser& chooser, QWidget* dialog, QLineEdit* edit,
                       QString& path) {
    // Any exception from choosing or opening is shown, not passed on; when BrowseSpecFile returns
    // false the edit keeps its text.
    try {
        if (BrowseSpecFile(chooser, dialog, path))
            ShowSpecPath(edit, path);
    } catch (...) {
        platform::ShowCurrentException();
    }
}

bool CheckSpecDocument(const QString& path, const std::function<void(const QString&)>& report) {
    // The checks run in order and stop at the first failure, each reported once; the in-use
    // message ends with LockNote's text for the path.
    if (!QFileInfo(path).isFile()) {
        report(QStringLiteral("Файл с указанным именем не существует!"));
        return false;
    }
    if (IsDocumentOpenInWord(path)) {
        report(QStringLiteral("Указанный файл в данный момент используется!\nЗакройте файл и "
                              "повторите команду!") +
               LockNote(path));
        return false;
    }
    if (!IsSpecificationDocument(path)) {
        report(QStringLiteral("Указанный файл не является файлом спецификации!"));
        return false;
    }
    return true;
}

// Override cursors stack, so each constructor's push is undone by its own destructor's pop.
HourglassCursor::HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
HourglassCursor::~HourglassCursor() { QApplication::restoreOverrideCursor(); }

void RepaintWithMainWindow(QWidget* dialog) {
    if (dialog)
        dialog->repaint();
    if (Form1)
        Form1->repaint();
}

void DialogWriteDisplay::BeginWork() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // depth_ counts the cursors pushed, so EndWork pops no more than BeginWork pushed; an
    // unmatched EndWork does nothing.
    ++depth_;
    RepaintWithMainWindow(dialog_);
}

void DialogWriteDisplay::Repaint() { RepaintWithMainWindow(dialog_); }

void DialogWriteDisplay::EndWork() {
    if (depth_ > 0) {
        --depth_;
        QApplication::restoreOverrideCursor();
    }
}

void ShowSpecWritten() {
    platform::ShowMessage(QStringLiteral("Сорвелан"),
                          QStringLiteral("Запись в спецификацию завершена!"), platform::MbOk,
                          platform::MsgIcon::Information);
}

std::optional<QString> AskOtherResultsFile(const QString& refusedPath) {
    // For "/d/spec.docx" the proposal is "/d/spec (результаты).docx"; completeBaseName keeps inner
    // dots, so "a.b.xlsx" gives "a.b (результаты).xlsx" with the workbook title and filter.
    const bool workbook = refusedPath.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    const QFileInfo refused(refusedPath);
    return platform::Choose(
        {platform::ChooserRequest::SaveFile,
         workbook ? QStringLiteral("Сохранить таблицу с результатами в другой файл")
                  : QStringLiteral("Сохранить спецификацию в другой файл"),
         workbook ? QStringLiteral("Книга Microsoft Excel (*.xlsx)")
                  : QStringLiteral("Документ Microsoft Word (*.docx)"),
         refused.absolutePath() + QStringLiteral("/") + refused.completeBaseName() +
             QStringLiteral(" (результаты).") + refused.suffix(),
         // The extension may yet be added to the answer: the replacing is asked of the name
         // written (SaveAndQuitExcel).
         false});
}
