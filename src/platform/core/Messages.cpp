/*
 * Routes every user-facing message through one replaceable handler. The default handler prints the
 * message to stderr and takes the first answer offered. ShowException and ShowCurrentException
 * turn an exception into stop-icon text ending in a period. MessageRecorder installs itself for
 * its lifetime, records each message and replays queued answers, then puts back whatever handler
 * was there before.
 */
#include "platform/core/Messages.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <cstdio>
#include <new>

namespace platform {

namespace {

// Ok is checked before Yes, so MbYes|MbNo answers Yes and a set with neither answers Cancel.
MsgResult DefaultAnswer(const Message& m) {
    // Without an installed display nothing can be asked; say it on stderr and take the
    // first offered answer.
    std::fprintf(stderr, "[%s] %s\n", qPrintable(m.caption), qPrintable(m.text));
    if (m.buttons & MbOk)
        return MsgResult::Ok;
    if (m.buttons & MbYes)
        return MsgResult::Yes;
    return MsgResult::Cancel;
}

MessageHandler& Handler() {
    static MessageHandler handler = DefaultAnswer;
    return handler;
}

// Handler() always holds a callable, so this flag alone tells a caller-installed handler from the
// default.
bool& Installed() {
    static bool installed = false;
    return installed;
}

QString& Title() {
    static QString title;
    return title;
}

} // namespace

QString ExceptionText(const std::exception& e) {
    if (const auto* pe = dynamic_cast<const Exception*>(&e))
        return pe->Message();
    // Its own text would reach the user in English, naming no cause they know.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("Недостаточно памяти");
    return QString::fromUtf8(e.what());
}

MsgResult ShowMessage(const QString& caption, const QString& text, MsgButtons buttons,
                      MsgIcon icon) {
    return Handler()(Message{caption, text, buttons, icon});
}

bool ConfirmReplace(const QString& path) {
    return ShowMessage(ApplicationTitle(),
                       QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                           .arg(QDir::toNativeSeparators(path)),
                       MbYes | MbNo, MsgIcon::Question) == MsgResult::Yes;
}

// An empty handler restores the default and clears the flag; the old handler is returned even when
// it was the default.
MessageHandler SetMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(Handler());
    Installed() = static_cast<bool>(handler);
    Handler() = handler ? std::move(handler) : MessageHandler(DefaultAnswer);
    return previous;
}

bool HasMessageHandler() { return Installed(); }

void SetApplicationTitle(const QString& title) { Title() = title; }
QString ApplicationTitle() { return Title(); }

void ShowException(const std::exception& e) {
    QString text = ExceptionText(e);
    // "Failed to set data for 'X'" is shown as "Failed to set data for 'X'." while text already
    // ending in a period is left unchanged.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    ShowMessage(ApplicationTitle(), text, MbOk, MsgIcon::Stop);
}

void ShowCurrentException() {
    try {
        // Rethrows the exception being handled, so this must be called from inside a catch block;
        // with no active exception, std::terminate is called.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowMessage(ApplicationTitle(), QStringLiteral("Неизвестная ошибка."), MbOk,
                    MsgIcon::Stop);
    }
}

MessageRecorder::MessageRecorder(MsgResult defaultAnswer) : defaultAnswer_(defaultAnswer) {
    // Remembered so the destructor reinstalls the previous handler only if one was really
    // installed; otherwise it passes an empty handler, which restores the default and leaves the
    // flag cleared.
    hadHandler_ = HasMessageHandler();
    previous_ = SetMessageHandler([this](const Message& m) { return Answer(m); });
}

MessageRecorder::~MessageRecorder() {
    SetMessageHandler(hadHandler_ ? std::move(previous_) : MessageHandler());
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const auto& m : messages_)
        texts << m.text;
    return texts;
}

MsgResult MessageRecorder::Answer(const Message& message) {
    messages_.push_back(message);
    // Queued answers are consumed in order, one per message, and defaultAnswer_ is returned once
    // they run out.
    if (answers_.empty())
        return defaultAnswer_;
    MsgResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace platform
