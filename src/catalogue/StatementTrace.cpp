/*
 * Hooks SQLite's statement trace on a catalogue connection for the life of the object, passing
 * each statement's text and its expanded text to the sink. The constructor installs the callback
 * with this object as context; the destructor removes it.
 */
#include "catalogue/StatementTrace.h"

#include <sqlite3.h>

namespace catalogue {

StatementTrace::StatementTrace(Connection& connection, Sink sink)
    : db_(connection.Open(QString())), sink_(std::move(sink)) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::Call, this);
}

StatementTrace::~StatementTrace() {
    // A zero mask with a null callback switches the trace off.
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
}

bool StatementTrace::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

int StatementTrace::Call(unsigned, void* self, void* p, void*) {
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    char* expanded = sqlite3_expanded_sql(stmt);
    static_cast<StatementTrace*>(self)->sink_(QString::fromUtf8(sqlite3_sql(stmt)),
                                             QByteArray(expanded));
    // The expanded text comes from SQLite's allocator, so it is copied into the QByteArray first
    // and freed with sqlite3_free after.
    sqlite3_free(expanded);
    return 0;
}

} // namespace catalogue
