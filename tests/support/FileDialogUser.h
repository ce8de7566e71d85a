#pragma once

#include "platform/gui/Chooser.h"

#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace testing_support {

// Answers Qt's own file dialogs as a user would, in place of the chooser of the test: each time a
// file dialog is the active modal window the next name is typed into it and Enter pressed (no names
// left: cancelled). A message box a dialog shows itself (its replace question) is kept and answered
// with `boxAnswer`. Lives for the test's lifetime.
class FileDialogUser {
public:
    explicit FileDialogUser(QStringList names);
    ~FileDialogUser();
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    QMessageBox::StandardButton boxAnswer = QMessageBox::No;
    // Called before each name is typed, with the number of dialogs met so far (from 1).
    std::function<void(int turn)> beforeTyping;

    int Turns() const { return turns_; }
    const QStringList& BoxTexts() const { return boxTexts_; }

private:
    void Act();

    QStringList names_;
    QStringList boxTexts_;
    int turns_ = 0;
    bool typing_ = false;
    QTimer timer_;
    platform::Chooser previous_;
    bool nativeDialogs_ = false;
};

} // namespace testing_support
