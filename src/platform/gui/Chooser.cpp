/*
 * Routes every dialog request to one installed chooser, or to Qt's file dialogs when none is
 * installed. ChooserRecorder installs a chooser that logs each request and replays queued answers,
 * and puts the replaced chooser back when it ends.
 */
#include "platform/gui/Chooser.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

namespace {

Chooser& Installed() {
    static Chooser chooser;
    return chooser;
}

std::optional<QString> DesktopChoice(const ChooserRequest& r) {
    QWidget* owner = QApplication::activeWindow();
    QString chosen;
    switch (r.kind) {
    case ChooserRequest::OpenFile:
        chosen = QFileDialog::getOpenFileName(owner, r.title, r.preset, r.filter);
        break;
    case ChooserRequest::SaveFile:
        chosen = QFileDialog::getSaveFileName(owner, r.title, r.preset, r.filter, nullptr,
                                              r.confirmReplace ? QFileDialog::Options()
                                                               : QFileDialog::DontConfirmOverwrite);
        break;
    case ChooserRequest::Folder:
        chosen = QFileDialog::getExistingDirectory(owner, r.title, r.preset);
        break;
    }
    // Qt's dialogs return an empty string on cancel, so an empty choice becomes nullopt.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

std::optional<QString> Choose(const ChooserRequest& request) {
    return Installed() ? Installed()(request) : DesktopChoice(request);
}

Chooser SetChooser(Chooser chooser) {
    Chooser previous = std::move(Installed());
    Installed() = std::move(chooser);
    return previous;
}

ChooserRecorder::ChooserRecorder() {
    previous_ = SetChooser([this](const ChooserRequest& request) -> std::optional<QString> {
        // Each request is recorded before it is answered, so a cancelled one is kept too. A queued
        // nullopt is used up as one cancel, while an empty queue cancels without using anything.
        requests_.push_back(request);
        if (answers_.empty() || !answers_.front()) {
            if (!answers_.empty())
                answers_.pop_front();
            return std::nullopt;
        }
        const QString answer = *answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ChooserRecorder::~ChooserRecorder() {
    // Restores the chooser it replaced. Nested recorders must therefore end in reverse order;
    // otherwise an inner one would put back a chooser pointing at an outer recorder that is
    // already gone.
    SetChooser(std::move(previous_));
}

} // namespace platform
