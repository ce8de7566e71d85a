#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question, Stop };

enum MsgButton : unsigned {
    MbOk = 1u << 0,
    MbCancel = 1u << 1,
    MbYes = 1u << 2,
    MbNo = 1u << 3,
};
using MsgButtons = unsigned;

enum class MsgResult { Ok, Cancel, Yes, No };

struct Message {
    QString caption;
    QString text;
    MsgButtons buttons = MbOk;
    MsgIcon icon = MsgIcon::None;
};

using MessageHandler = std::function<MsgResult(const Message&)>;

// Every message box of the program goes through here, so that tests can read the
// messages instead of blocking on them.
MsgResult ShowMessage(const QString& caption, const QString& text, MsgButtons buttons = MbOk,
                      MsgIcon icon = MsgIcon::None);

// Asks before the existing file at `path` is replaced: true when the user answers Yes.
bool ConfirmReplace(const QString& path);

// Installs a handler and returns the one it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);
// Whether anything but the fallback (stderr) handler is installed.
bool HasMessageHandler();

// The application title, the caption of the standard exception display.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// The standard exception display: the exception's text, ending in a full stop,
// captioned with the application title.
void ShowException(const std::exception& e);
void ShowCurrentException();

// Installs itself for its lifetime; answers from a queue (or the default answer) and keeps
// every message it was shown.
class MessageRecorder {
public:
    explicit MessageRecorder(MsgResult defaultAnswer = MsgResult::Ok);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void QueueAnswer(MsgResult answer) { answers_.push_back(answer); }
    const std::vector<Message>& Messages() const { return messages_; }
    QStringList Texts() const;
    void Clear() { messages_.clear(); }

private:
    MsgResult Answer(const Message& message);

    MsgResult defaultAnswer_;
    std::deque<MsgResult> answers_;
    std::vector<Message> messages_;
    MessageHandler previous_;
    bool hadHandler_ = false;
};

} // namespace platform
