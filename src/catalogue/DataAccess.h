#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

class QSqlQuery;

namespace catalogue {

// The catalogue connection of one catalogue object. The connection string is composed from the
// settings when the object is built; the file it names is opened read-only at the first read, so
// that a wrong path is an error and never a new, empty catalogue. It stays open until the object
// is destroyed.
class Connection {
public:
    Connection();
    explicit Connection(const QString& connectionString);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& ConnectionString() const { return connectionString_; }
    // The open database; a failure names the table that was to be read.
    QSqlDatabase Open(const QString& table);

private:
    QString name_;
    QString connectionString_;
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
    // counting).
    static TableRead All(Connection& connection, const QString& table, const QStringList& columns);
    static TableRead Filtered(Connection& connection, const QString& table,
                              const QStringList& columns, const QString& keyColumn,
                              const QString& key);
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
    [[noreturn]] void Fail(const QString& text) const;

    QString table_;
    std::unique_ptr<QSqlQuery> query_;
};

} // namespace catalogue
