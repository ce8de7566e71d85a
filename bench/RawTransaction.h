#pragma once

#include <sqlite3.h>

namespace bench {

// BEGIN and COMMIT on a raw connection, each prepared once, so that a floor holding one read
// transaction per model pays no parsing for it. Close the connection with sqlite3_close_v2, which
// waits for these statements.
class RawTransaction {
public:
    explicit RawTransaction(sqlite3* db) {
        sqlite3_prepare_v2(db, "BEGIN", -1, &begin_, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit_, nullptr);
    }
    ~RawTransaction() {
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
    }
    RawTransaction(const RawTransaction&) = delete;
    RawTransaction& operator=(const RawTransaction&) = delete;

    void Begin() { Run(begin_); }
    void Commit() { Run(commit_); }

private:
    static void Run(sqlite3_stmt* stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }

    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

} // namespace bench
