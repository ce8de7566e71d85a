#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// What a file or folder dialog is asked for. Filters are in the dialog's own form
// ("Книга Microsoft Excel (*.xlsx *.xls)"), several separated by ";;".
struct ChooserRequest {
    enum Kind { OpenFile, SaveFile, Folder };
    Kind kind = OpenFile;
    QString title;
    QString filter;
    // The file or folder the dialog starts on; may be empty.
    QString preset;
    // A save dialog asks itself before it names an existing file, unless its caller writes
    // another name than the one given (an extension added) and asks about that one itself.
    bool confirmReplace = true;
};

// Every file and folder dialog of the program goes through here: the choice, or nothing when
// the user cancels.
using Chooser = std::function<std::optional<QString>(const ChooserRequest&)>;
std::optional<QString> Choose(const ChooserRequest& request);
// Installs a chooser and returns the one it replaces; none installed: the desktop's dialogs.
Chooser SetChooser(Chooser chooser);

// Installs itself for its lifetime; answers from a queue (cancel when it is empty) and keeps
// every request.
class ChooserRecorder {
public:
    ChooserRecorder();
    ~ChooserRecorder();
    ChooserRecorder(const ChooserRecorder&) = delete;
    ChooserRecorder& operator=(const ChooserRecorder&) = delete;

    // std::nullopt answers as a cancelled dialog.
    void QueueAnswer(std::optional<QString> answer) { answers_.push_back(std::move(answer)); }
    const std::vector<ChooserRequest>& Requests() const { return requests_; }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<ChooserRequest> requests_;
    Chooser previous_;
};

} // namespace platform
