#pragma once

#include "catalogue/DataAccess.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace catalogue {

// Sees every statement a connection runs: its text and the text with the bound values in. For
// tests and benchmarks that count the reads a piece of work makes. The connection opens here if
// it is not open yet; one trace at a time per connection.
class StatementTrace {
public:
    using Sink = std::function<void(const QString& text, const QByteArray& expanded)>;
    StatementTrace(Connection& connection, Sink sink);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // Whether a transaction holds on the connection now.
    bool InTransaction() const;

private:
    static int Call(unsigned, void* self, void* stmt, void*);

    sqlite3* db_;
    Sink sink_;
};

} // namespace catalogue
