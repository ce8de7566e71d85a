#pragma once

#include "catalogue/ConnectionSettings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace catalogue {

struct CatalogueTable;

// The catalogue connection of one catalogue object. The connection string is composed from the
// settings the object was given; the file opened is the settings' database path itself, read-only,
// at the first read, so that a wrong path is an error and never a new, empty catalogue. It stays
// open until the object is destroyed or, following the current settings, until they name another
// file. Statements are prepared once per text and reused.
class Connection {
public:
    // Follows the settings of the source: after they changed, its next read outside a read in
    // progress or a begun transaction opens the file they name.
    explicit Connection(const ConnectionSettingsSource& source);
    // Keeps these settings for its life.
    explicit Connection(const ConnectionSettings& settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& ConnectionString() const { return connectionString_; }
    const ConnectionSettings& Settings() const { return settings_; }

private:
    friend class TableRead;
    friend class ReadTransaction;
    friend class StatementTrace;
    friend CatalogueTable ReadWholeTable(Connection& connection, const QString& table);
    // The open database; a failure raises EDatabaseError naming the table that was to be read.
    sqlite3* Open(const QString& table);
    void Follow();
    void Close() noexcept;
    using Idle = std::vector<sqlite3_stmt*>;
    // A prepared statement of the text, and the list it goes back to: the text is looked up once
    // per read.
    sqlite3_stmt* Acquire(const QString& table, const QString& statement, Idle*& idle);
    void Release(Idle& idle, sqlite3_stmt* stmt) noexcept;
    // Ends the open read transaction: committed, or rolled back after a failure or when the
    // commit fails, so that no lock outlives it.
    void EndTransaction(bool failed) noexcept;
    // Runs BEGIN, COMMIT or ROLLBACK, each prepared once: whether it succeeded.
    bool Control(int which) noexcept;

    ConnectionSettings settings_;
    QString connectionString_;
    const ConnectionSettingsSource* source_ = nullptr; // the settings followed, if any
    std::uint64_t generation_ = 0;                     // of the settings last taken from it
    int busy_ = 0;                 // statements handed out and not yet released
    sqlite3* db_ = nullptr;
    std::unordered_map<QString, Idle> idle_; // node-based: an entry stays where it is
    sqlite3_stmt* control_[3] = {};
    int transactionDepth_ = 0;
    bool inTransaction_ = false;
};

// Holds one read transaction over every read of the connection while it lives (nested guards
// share the outermost one), so that a model load, a search or one action of a window sees one
// state of the file and SQLite takes its lock once. The transaction begins at the first read;
// the outermost guard ends it, rolling it back when it is left by an exception. Never raises.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
    int exceptions_; // in flight when the guard was made
};

// An SQL identifier in double quotes, for table and column names of the program's own.
QString QuoteName(const QString& name);

// Raises EDatabaseError for a failed read of a table.
[[noreturn]] void RaiseTableError(const QString& table, const QString& text);

// One read of one table: the statement runs when the object is made and the table counts as
// closed again when it is destroyed, on every path. Values are bound, never spliced. Rows come in
// stored order. Empty (NULL) cells read as "", 0 or false; a failure raises EDatabaseError with
// the table's name.
class TableRead {
public:
    // Every row, or the rows whose key column equals the key (compared as stored, letter case
    // counting). No columns means every column, in the table's order.
    static TableRead All(Connection& connection, const QString& table, const QStringList& columns);
    static TableRead Filtered(Connection& connection, const QString& table,
                              const QStringList& columns, const QString& keyColumn,
                              const QString& key);
    // The text of a Filtered read, for a caller that keeps it.
    static QString FilteredText(const QString& table, const QStringList& columns,
                                const QString& keyColumn);
    // The first row whose key column equals the key.
    static TableRead Located(Connection& connection, const QString& table,
                             const QStringList& columns, const QString& keyColumn,
                             const QString& key);
    // The row at a position of the stored order (0 is the first).
    static TableRead At(Connection& connection, const QString& table, const QStringList& columns,
                        std::int64_t index);
    // A statement of the program's own over one table, with bound values.
    static TableRead Statement(Connection& connection, const QString& table,
                               const QString& statement, const QVariantList& values = {});

    static int CountRows(Connection& connection, const QString& table);
    // Column names and declared types, in the table's column order.
    static void Columns(Connection& connection, const QString& table, QStringList& names,
                        QStringList& declaredTypes);

    TableRead(TableRead&&) noexcept;
    TableRead& operator=(TableRead&&) = delete;
    ~TableRead();

    // Moves to the next row (the first on the first call); false at the end.
    bool Next();

    // The position of a column of the result by its name, or -1.
    int ColumnIndex(const QString& name) const;
    int ColumnCount() const;

    QVariant Value(int column) const;
    QString Text(int column) const;
    std::int32_t Integer(int column) const;
    double Double(int column) const;
    float Float(int column) const { return static_cast<float>(Double(column)); }
    bool Flag(int column) const;

    const QString& Table() const { return table_; }

private:
    TableRead(Connection& connection, const QString& table, const QString& statement,
              const QVariantList& values);
    void Bind(int index, const QVariant& value);
    [[noreturn]] void Fail(const QString& text) const;
    [[noreturn]] void FailColumn(int column, const char* what) const;

    QString table_;
    Connection* connection_ = nullptr;
    Connection::Idle* idle_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int first_ = -1; // the result of the step taken when the statement ran, until Next takes it
};

} // namespace catalogue
