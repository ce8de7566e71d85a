/*
 * Stands in for a user at Qt's non-native file dialogs. A 10 ms timer polls the active modal
 * widget, answers message boxes with boxAnswer and feeds the queued names to file dialogs, one
 * name per dialog. The constructor installs an empty chooser and forces non-native dialogs,
 * keeping both earlier settings for the destructor to restore.
 */
#include "support/FileDialogUser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace testing_support {

FileDialogUser::FileDialogUser(QStringList names)
    : names_(std::move(names)), previous_(platform::SetChooser({})),
      nativeDialogs_(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)) {
    // Only Qt's own widget dialogs have the fileNameEdit line edit that Act looks for.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start(10);
}

FileDialogUser::~FileDialogUser() {
    timer_.stop();
    // The timer is stopped first so Act cannot run during restoring; the attribute goes back to
    // what it was at construction.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !nativeDialogs_);
    platform::SetChooser(std::move(previous_));
}

void FileDialogUser::Act() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxTexts_ << box->text();
        if (QAbstractButton* button = box->button(boxAnswer))
            button->click();
        else
            box->reject();
        return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // While a name is still being typed, later ticks leave the dialog alone, so one dialog never
    // gets two names queued.
    if (!dialog || typing_)
        return;
    ++turns_;
    if (beforeTyping)
        beforeTyping(turns_);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (names_.isEmpty() || !edit) {
        dialog->reject();
        return;
    }
    // Typed from a call of its own: the dialog's replace question runs an event loop inside the
    // key press, in which this timer must still answer it.
    typing_ = true;
    QTimer::singleShot(0, dialog, [this, edit, name = names_.takeFirst()] {
        edit->setText(name);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent enter(type, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
        }
        typing_ = false;
    });
}

} // namespace testing_support
