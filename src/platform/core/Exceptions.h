#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The program's own exception class: every failure it raises for the user carries a
// display text, shown by the standard exception display.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// A text that does not convert to a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Failures of the catalogue's data-access layer.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// The display text of any exception.
QString ExceptionText(const std::exception& e);

} // namespace platform
