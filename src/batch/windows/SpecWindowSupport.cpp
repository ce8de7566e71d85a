#include "batch/windows/SpecWindowSupport.h"
#include "platform/Messages.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QStringList>

namespace {

SpecFileChooser& Chooser() {
    static SpecFileChooser chooser;
    return chooser;
}

bool DialogChooser(QWidget* parent, const QString& title, const QString& filter,
                   QString& fileName) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

} // namespace

bool ChooseSpecFile(QWidget* parent, const QString& title, const QString& filter,
                    QString& fileName) {
    return Chooser() ? Chooser()(parent, title, filter, fileName)
                     : DialogChooser(parent, title, filter, fileName);
}

SpecFileChooser SetSpecFileChooser(SpecFileChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QString ellipsis = QStringLiteral("...");
    const QStringList parts = path.split(QLatin1Char('/'));
    // parts[0] is the root ("" for an absolute path); the last part is the file name.
    for (qsizetype first = 2; first < parts.size(); ++first) {
        const QString candidate = QStringList(parts.mid(first)).join(QLatin1Char('/'))
                                      .prepend(parts[0] + QLatin1Char('/') + ellipsis +
                                               QLatin1Char('/'));
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    const QString name = ellipsis + QLatin1Char('/') + parts.last();
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    return metrics.elidedText(name, Qt::ElideRight, width);
}

bool BrowseSpecFile(QWidget* parent, QString& path) {
    QString chosen;
    if (!ChooseSpecFile(parent, QStringLiteral("Открыть файл спецификации"),
                        QStringLiteral("Документ Microsoft Word (*.docx)"), chosen))
        return false;
    path = chosen;
    return OpenOrCreateSpecFile(path, RSettings ? RSettings->GetSpecTemplatePath() : QString());
}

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
