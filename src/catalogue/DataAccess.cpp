/*
 * Reads catalogue tables from an SQLite file opened read-only. A Connection opens the file lazily
 * at its first read and keeps a pool of prepared statements keyed by their text. When it is built
 * over a ConnectionSettingsSource, it moves to a newer settings generation only while no statement
 * is handed out and no transaction is open. TableRead takes a statement from that pool, binds
 * values, takes the first step in its constructor and hands the statement back when destroyed; its
 * typed getters convert cells and raise EDatabaseError on values they cannot read. ReadTransaction
 * counts nesting on the connection: Open begins one transaction, and the outermost guard ends it.
 */
#include "catalogue/DataAccess.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <cmath>
#include <exception>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace catalogue {

using platform::EDatabaseError;

namespace {

// An empty list selects every column with *; otherwise each name is quoted, so a and b"c give "a",
// "b""c".
QString ColumnList(const QStringList& columns) {
    if (columns.isEmpty())
        return QStringLiteral("*");
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& c : columns)
        quoted.append(QuoteName(c));
    return quoted.join(QStringLiteral(", "));
}

// Index both control_ and the statement table in Control, so their order must stay BEGIN, COMMIT,
// ROLLBACK.
enum : int { kBegin, kCommit, kRollback };

QString ErrorText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Both forms open read-only, so a missing file fails instead of being created. NOMUTEX drops
// SQLite's per-connection mutex, so a connection and its statements must not be used from two
// threads at once. The immutable form is a file URI, which SQLite parses only with
// SQLITE_OPEN_URI.
int OpenFile(const QString& path, bool immutable, sqlite3** db) {
    constexpr int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (!immutable)
        return sqlite3_open_v2(path.toUtf8().constData(), db, flags, nullptr);
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    return sqlite3_open_v2(uri.constData(), db, flags | SQLITE_OPEN_URI, nullptr);
}

// The open itself does not touch the file, so a trivial read of the schema shows whether reading
// can start at all. Only READONLY and CANTOPEN send Open to the immutable retry; any other error
// surfaces later from the real statement.
bool CannotStartReading(sqlite3* db) {
    const int rc = sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr,
                                nullptr);
    return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN;
}

// QFileInfo reports size 0 for a missing journal as for an empty one, so both pass. Any bytes in
// it raise an error that names both files.
void RefuseUnappliedJournal(const QString& path) {
    const QString journal = path + QStringLiteral("-wal");
    if (QFileInfo(journal).size() == 0)
        return;
    throw EDatabaseError(
        QStringLiteral("Каталог \"%1\" открыть нельзя: изменения из журнала \"%2\" ещё не "
                       "перенесены в файл каталога, а папка каталога закрыта для записи. "
                       "Скопируйте оба файла в папку, доступную для записи, и укажите каталог "
                       "оттуда в настройках или попросите администратора разрешить запись в "
                       "папку каталога.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(journal)));
}

} // namespace

// Always throws; the table name comes first in the message, so every read error shows which table
// failed.
void RaiseTableError(const QString& table, const QString& text) {
    throw EDatabaseError(QStringLiteral("Ошибка чтения таблицы \"%1\": %2").arg(table, text));
}

// Doubles each embedded double quote and wraps the result, so ab"c becomes "ab""c" and cannot end
// the identifier early.
QString QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Delegates first to take the source's current settings, then records the source and its
// generation, so Open reopens only after a later Changed.
Connection::Connection(const ConnectionSettingsSource& source) : Connection(source.Current()) {
    source_ = &source;
    generation_ = source.Generation();
}

// Only the string is composed here; the file is not touched until Open.
Connection::Connection(const ConnectionSettings& settings)
    : settings_(settings), connectionString_(ComposeConnectionString(settings)) {}

Connection::~Connection() { Close(); }

// Open calls Follow, and Follow calls this, only when busy_ is zero, so idle_ then holds every
// pooled statement and clearing it leaves no TableRead pointing into it.
void Connection::Close() noexcept {
    // A statement of the old file must not begin the next transaction on a new one.
    for (sqlite3_stmt*& stmt : control_)
        sqlite3_finalize(std::exchange(stmt, nullptr));
    // A transaction cannot survive the handle, so the next Open inside a guard begins a fresh one.
    inTransaction_ = false;
    for (auto& [text, statements] : idle_)
        for (sqlite3_stmt* stmt : statements)
            sqlite3_finalize(stmt);
    idle_.clear();
    if (db_)
        sqlite3_close_v2(std::exchange(db_, nullptr));
}

// The generation is taken first, so the next Open skips this until another change. Equal settings
// keep the open file and its pooled statements; different ones close everything, so the next Open
// opens the new path.
void Connection::Follow() {
    generation_ = source_->Generation();
    ConnectionSettings current = source_->Current();
    if (current == settings_)
        return;
    Close();
    connectionString_ = ComposeConnectionString(current);
    settings_ = std::move(current);
}

sqlite3* Connection::Open(const QString& table) {
    // A read in progress or a begun transaction finishes on the file it began with.
    if (source_ && generation_ != source_->Generation() && busy_ == 0 && !inTransaction_)
        Follow();
    // Reached at the first read after construction, or after Follow has closed the file.
    if (!db_) {
        // An empty name would give SQLite a private temporary database instead of an error.
        if (settings_.BasePath.isEmpty())
            RaiseTableError(table, QStringLiteral("the connection names no database file"));
        // SQLite would wait for ever on a FIFO or a device: only a regular file is a catalogue.
        if (const QFileInfo info(settings_.BasePath); info.exists() && !info.isFile())
            RaiseTableError(table, QStringLiteral("unable to open database file (%1)")
                                       .arg(settings_.BasePath));
        sqlite3* db = nullptr;
        // First a plain read-only open; the immutable open is tried only if reading cannot start.
        int rc = OpenFile(settings_.BasePath, false, &db);
        if (rc == SQLITE_OK && CannotStartReading(db)) {
            // A catalogue in WAL mode needs files beside it that a read-only folder does not let
            // SQLite make; unchanged as it then is, it is read as an immutable file. An immutable
            // read skips the journal, so changes still in it would be silently lost.
            sqlite3_close_v2(std::exchange(db, nullptr));
            RefuseUnappliedJournal(settings_.BasePath);
            rc = OpenFile(settings_.BasePath, true, &db);
        }
        // On failure SQLite may still return a handle that carries the message and must be closed;
        // with no handle, only the text of the code is left.
        if (rc != SQLITE_OK) {
            const QString text = db ? ErrorText(db) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            RaiseTableError(table, QStringLiteral("%1 (%2)").arg(text, settings_.BasePath));
        }
        // A quoted name that matches no column must be an error, never a text literal.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        db_ = db;
    }
    // SQLite ends a transaction of its own after some errors: the next read begins a new one.
    if (transactionDepth_ > 0 && (!inTransaction_ || sqlite3_get_autocommit(db_))) {
        // If BEGIN fails, inTransaction_ stays false, so the next Open under the guard tries again
        // and EndTransaction does nothing.
        inTransaction_ = Control(kBegin);
    }
    return db_;
}

void Connection::EndTransaction(bool failed) noexcept {
    // Clears the flag whatever happens, and returns early when no BEGIN succeeded, the file has
    // been closed, or SQLite has already left the transaction.
    if (!std::exchange(inTransaction_, false) || !db_ || sqlite3_get_autocommit(db_))
        return;
    if (failed || !Control(kCommit))
        Control(kRollback);
}

// Each control statement is prepared lazily into control_ and kept; it is reset after each step so
// the next run starts fresh. A failed prepare counts as a failed run.
bool Connection::Control(int which) noexcept {
    static const char* const kStatements[] = {"BEGIN", "COMMIT", "ROLLBACK"};
    sqlite3_stmt*& stmt = control_[which];
    if (!stmt && sqlite3_prepare_v3(db_, kStatements[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                    nullptr) != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// Open may close and reopen the file, which clears idle_, so the pool entry is looked up only
// after it. The entry's address stays valid because only Close empties the map. busy_ counts each
// statement handed out, and this is what keeps Follow from closing the file under a read.
sqlite3_stmt* Connection::Acquire(const QString& table, const QString& statement, Idle*& idle) {
    sqlite3* db = Open(table);
    idle = &idle_[statement];
    // Reuses the most recently released statement of the same text; Release has already reset it
    // and cleared its bindings.
    if (!idle->empty()) {
        sqlite3_stmt* stmt = idle->back();
        idle->pop_back();
        ++busy_;
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = statement.toUtf8();
    // PERSISTENT tells SQLite the statement will be kept and reused.
    if (sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        QString reason = ErrorText(db);
        // SQLite reads a file's header only now: a file that is no catalogue is named, as a
        // file that cannot be opened is, so that the user sees which path to correct.
        if (sqlite3_errcode(db) == SQLITE_NOTADB)
            reason = QStringLiteral("%1 (%2)").arg(reason, settings_.BasePath);
        // Finalizing the null left by a failed prepare does nothing.
        sqlite3_finalize(stmt);
        RaiseTableError(table, reason);
    }
    ++busy_;
    return stmt;
}

// A reset, unbound statement is ready for the next Acquire of its text. If the pool cannot grow,
// the statement is finalized rather than leaked, which keeps this noexcept.
void Connection::Release(Idle& idle, sqlite3_stmt* stmt) noexcept {
    --busy_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    try {
        idle.push_back(stmt);
    } catch (...) {
        sqlite3_finalize(stmt);
    }
}

// Only the depth rises here; BEGIN waits for the first Open, so an unused guard never touches the
// file.
ReadTransaction::ReadTransaction(Connection& connection)
    : connection_(connection), exceptions_(std::uncaught_exceptions()) {
    ++connection_.transactionDepth_;
}

ReadTransaction::~ReadTransaction() {
    // Only the outermost guard ends the transaction. Left by a throw, for example with 0
    // exceptions in flight at construction and 1 now, it rolls back.
    if (--connection_.transactionDepth_ == 0)
        connection_.EndTransaction(std::uncaught_exceptions() > exceptions_);
}

TableRead::TableRead(Connection& connection, const QString& table, const QString& statement,
                     const QVariantList& values)
    : table_(table), connection_(&connection) {
    // If binding or the first step throws, the statement must be handed back here, because the
    // destructor of an object whose constructor failed does not run.
    stmt_ = connection.Acquire(table, statement, idle_);
    try {
        // SQLite numbers parameters from 1.
        int index = 1;
        for (const QVariant& v : values)
            Bind(index++, v);
        // The statement runs now, as a query does when it is opened: an error shows here.
        first_ = sqlite3_step(stmt_);
        // SQLITE_DONE is an empty result, not an error; first_ keeps the code for Next.
        if (first_ != SQLITE_ROW && first_ != SQLITE_DONE)
            Fail(ErrorText(sqlite3_db_handle(stmt_)));
    } catch (...) {
        connection.Release(*idle_, stmt_);
        throw;
    }
}

// NULL of any type binds as NULL. Integral types, including bool as 0 or 1, bind as 64-bit
// integers; types with no case of their own bind as their text form.
void TableRead::Bind(int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QString: {
            // SQLite converts the text to the file's encoding as it takes its copy.
            const auto* text = static_cast<const QString*>(v.constData());
            // Binds straight from the QString's UTF-16 buffer; the length is in bytes, so 3
            // characters give 6.
            rc = sqlite3_bind_text16(stmt_, index, text->utf16(),
                                     static_cast<int>(text->size() * sizeof(char16_t)),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            // TRANSIENT makes SQLite copy the bytes, which are freed at the end of this block.
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail(ErrorText(sqlite3_db_handle(stmt_)));
}

// Needed by the factories that return by value. Taking stmt_ leaves the source null, so its
// destructor releases nothing; both objects refer to the same connection and pool entry.
TableRead::TableRead(TableRead&& other) noexcept
    : table_(std::move(other.table_)), connection_(other.connection_), idle_(other.idle_),
      stmt_(std::exchange(other.stmt_, nullptr)), first_(other.first_) {}

TableRead::~TableRead() {
    // A moved-from read holds no statement to release.
    if (stmt_)
        connection_->Release(*idle_, stmt_);
}

void TableRead::Fail(const QString& text) const {
    RaiseTableError(table_, text);
}

void TableRead::FailColumn(int column, const char* what) const {
    // Names the column as the result reports it, which may be an alias rather than a table column.
    Fail(QStringLiteral("column \"%1\" does not hold %2")
             .arg(QString::fromUtf8(sqlite3_column_name(stmt_, column)), QLatin1String(what)));
}

// Ordered by rowid, so rows come in stored order; nothing is bound.
TableRead TableRead::All(Connection& connection, const QString& table, const QStringList& columns) {
    return TableRead(connection, table,
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                         .arg(ColumnList(columns), QuoteName(table)),
                     {});
}

// Equal text reaches the same pooled statements, so a caller that keeps this text shares them with
// Filtered.
QString TableRead::FilteredText(const QString& table, const QStringList& columns,
                                const QString& keyColumn) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
        .arg(ColumnList(columns), QuoteName(table), QuoteName(keyColumn));
}

TableRead TableRead::Filtered(Connection& connection, const QString& table,
                              const QStringList& columns, const QString& keyColumn,
                              const QString& key) {
    return TableRead(connection, table, FilteredText(table, columns, keyColumn), {key});
}

// LIMIT 1 keeps only the first match by rowid; with no match, Next is false at once.
TableRead TableRead::Located(Connection& connection, const QString& table,
                             const QStringList& columns, const QString& keyColumn,
                             const QString& key) {
    return TableRead(connection, table,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                         .arg(ColumnList(columns), QuoteName(table), QuoteName(keyColumn)),
                     {key});
}

TableRead TableRead::At(Connection& connection, const QString& table, const QStringList& columns,
                        std::int64_t index) {
    // The index is bound as the OFFSET, so index 2 skips two rows and returns the third; past the
    // end, Next is false.
    return TableRead(connection, table,
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1 OFFSET ?")
                         .arg(ColumnList(columns), QuoteName(table)),
                     {QVariant::fromValue<qlonglong>(index)});
}

TableRead TableRead::Statement(Connection& connection, const QString& table,
                               const QString& statement, const QVariantList& values) {
    return TableRead(connection, table, statement, values);
}

int TableRead::CountRows(Connection& connection, const QString& table) {
    // COUNT(*) yields one row even for an empty table; Integer raises if the count exceeds 32
    // bits.
    TableRead read(connection, table,
                   QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteName(table)), {});
    return read.Next() ? read.Integer(0) : 0;
}

void TableRead::Columns(Connection& connection, const QString& table, QStringList& names,
                        QStringList& declaredTypes) {
    // table_info gives no rows, not an error, for an unknown table, hence the explicit failure.
    // Names and types are appended to whatever the lists already hold.
    TableRead read(connection, table, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteName(table)),
                   {});
    const int nameColumn = read.ColumnIndex(QStringLiteral("name"));
    const int typeColumn = read.ColumnIndex(QStringLiteral("type"));
    bool any = false;
    while (read.Next()) {
        any = true;
        names.append(read.Text(nameColumn));
        declaredTypes.append(read.Text(typeColumn));
    }
    if (!any)
        read.Fail(QStringLiteral("no such table"));
}

bool TableRead::Next() {
    // The first call returns the step taken in the constructor. SQLite result codes are never
    // negative, so -1 marks that step as taken; later calls step the statement.
    const int rc = first_ >= 0 ? std::exchange(first_, -1) : sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail(ErrorText(sqlite3_db_handle(stmt_)));
}

// Compares UTF-8 bytes exactly, so letter case counts, and the first of two equal names wins.
int TableRead::ColumnIndex(const QString& name) const {
    const QByteArray wanted = name.toUtf8();
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i)
        if (wanted == sqlite3_column_name(stmt_, i))
            return i;
    return -1;
}

int TableRead::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

namespace {
QString CellText(sqlite3_stmt* stmt, int column) {
    // Text is fetched before its byte count, so the count is that of the UTF-8 form just produced.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}
} // namespace

// Each storage class keeps its own Qt type: integers as qlonglong, floats as double, blobs as
// bytes, text as QString. NULL gives an invalid QVariant.
QVariant TableRead::Value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                          sqlite3_column_bytes(stmt_, column));
    default:
        return CellText(stmt_, column);
    }
}

QString TableRead::Text(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        // A number read as text reads as the program writes numbers, with the run's separator.
        return FloatToStr(sqlite3_column_double(stmt_, column));
    default:
        return CellText(stmt_, column);
    }
}

// NULL reads 0, and integers outside 32 bits fail. Floats round half away from zero, so 2.5 gives
// 3 and 3e9 fails the range test. Text is trimmed and must be a whole number, so " 42 " gives 42
// but "4.2" fails.
std::int32_t TableRead::Integer(int column) const {
    bool ok = true;
    double value = 0;
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER: {
        const sqlite3_int64 whole = sqlite3_column_int64(stmt_, column);
        if (whole >= std::numeric_limits<std::int32_t>::min() &&
            whole <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(whole);
        ok = false;
        break;
    }
    case SQLITE_FLOAT:
        value = std::round(sqlite3_column_double(stmt_, column));
        break;
    default:
        value = static_cast<double>(CellText(stmt_, column).trimmed().toLongLong(&ok));
    }
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        FailColumn(column, "an integer");
    return static_cast<std::int32_t>(value);
}

// NULL reads 0. An infinite or NaN float fails, as does text that StrToFloat rejects with
// EConvertError; each failure falls through to FailColumn.
double TableRead::Double(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(stmt_, column);
        if (std::isfinite(value))
            return value;
        break;
    }
    default:
        // A number held as text reads as every number text of the run does.
        try {
            return StrToFloat(CellText(stmt_, column));
        } catch (const platform::EConvertError&) {
        }
    }
    FailColumn(column, "a number");
}

// NULL reads false. A number reads true when nonzero; text must be true or false in any letter
// case, after trimming. So a "1" stored as text fails.
bool TableRead::Flag(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, column) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column) != 0;
    default:
        break;
    }
    const QString text = CellText(stmt_, column).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    FailColumn(column, "a yes/no value");
}

} // namespace catalogue
