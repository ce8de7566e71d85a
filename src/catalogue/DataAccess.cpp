#include "catalogue/DataAccess.h"
#include "platform/Exceptions.h"
#include "shell/ConnectionFiles.h"
#include "platform/Numbers.h"
#include "shell/Settings.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <cmath>
#include <limits>

namespace catalogue {

using platform::EDatabaseError;

namespace {

QString NextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("dravonel_catalogue_%1").arg(++counter);
}

QString ColumnList(const QStringList& columns) {
    if (columns.isEmpty())
        return QStringLiteral("*");
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& c : columns)
        quoted.append(QuoteName(c));
    return quoted.join(QStringLiteral(", "));
}

} // namespace

void RaiseTableError(const QString& table, const QString& text) {
    throw EDatabaseError(QStringLiteral("Ошибка чтения таблицы \"%1\": %2").arg(table, text));
}

QString QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Connection::Connection() : Connection(RSettings ? CurrentConnectionString() : QString()) {}

Connection::Connection(const QString& connectionString)
    : name_(NextConnectionName()), connectionString_(connectionString) {}

Connection::~Connection() {
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::Open(const QString& table) {
    QSqlDatabase db = QSqlDatabase::contains(name_)
                          ? QSqlDatabase::database(name_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (db.isOpen())
        return db;
    if (!db.isValid())
        RaiseTableError(table, db.lastError().text());
    // An empty name would give SQLite a private temporary database instead of an error.
    const QString file = DatabaseFileOf(connectionString_);
    if (file.isEmpty())
        RaiseTableError(table, QStringLiteral("the connection names no database file"));
    // SQLite would wait for ever on a FIFO or a device: only a regular file is a catalogue.
    if (const QFileInfo info(file); info.exists() && !info.isFile())
        RaiseTableError(table, QStringLiteral("unable to open database file (%1)").arg(file));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        RaiseTableError(table, QStringLiteral("%1 (%2)").arg(db.lastError().text(), file));
    return db;
}

TableRead::TableRead(Connection& connection, const QString& table, const QString& statement,
                     const QVariantList& values)
    : table_(table) {
    QSqlDatabase db = connection.Open(table);
    query_ = std::make_unique<QSqlQuery>(db);
    query_->setForwardOnly(true);
    if (!query_->prepare(statement))
        Fail(query_->lastError().text());
    for (const QVariant& v : values)
        query_->addBindValue(v);
    if (!query_->exec())
        Fail(query_->lastError().text());
}

TableRead::TableRead(TableRead&&) noexcept = default;

TableRead::~TableRead() {
    if (query_)
        query_->finish();
}

void TableRead::Fail(const QString& text) const {
    RaiseTableError(table_, text);
}

TableRead TableRead::All(Connection& connection, const QString& table, const QStringList& columns) {
    return TableRead(connection, table,
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                         .arg(ColumnList(columns), QuoteName(table)),
                     {});
}

TableRead TableRead::Filtered(Connection& connection, const QString& table,
                              const QStringList& columns, const QString& keyColumn,
                              const QString& key) {
    return TableRead(connection, table,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                         .arg(ColumnList(columns), QuoteName(table), QuoteName(keyColumn)),
                     {key});
}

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
    TableRead read(connection, table,
                   QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteName(table)), {});
    return read.Next() ? read.Integer(0) : 0;
}

void TableRead::Columns(Connection& connection, const QString& table, QStringList& names,
                        QStringList& declaredTypes) {
    TableRead read(connection, table, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteName(table)),
                   {});
    const int nameColumn = read.query_->record().indexOf(QStringLiteral("name"));
    const int typeColumn = read.query_->record().indexOf(QStringLiteral("type"));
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
    if (query_->next())
        return true;
    if (query_->lastError().isValid())
        Fail(query_->lastError().text());
    return false;
}

QVariant TableRead::Value(int column) const {
    return query_->value(column);
}

QString TableRead::Text(int column) const {
    const QVariant v = query_->value(column);
    if (v.isNull())
        return {};
    // A number read as text reads as the program writes numbers, with the run's separator.
    if (v.typeId() == QMetaType::Double)
        return FloatToStr(v.toDouble());
    return v.toString();
}

std::int32_t TableRead::Integer(int column) const {
    const QVariant v = query_->value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    double value = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        value = static_cast<double>(v.toLongLong(&ok));
        break;
    case QMetaType::Double:
        value = std::round(v.toDouble(&ok));
        break;
    default: {
        const qlonglong whole = v.toString().trimmed().toLongLong(&ok);
        value = static_cast<double>(whole);
    }
    }
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        Fail(QStringLiteral("column \"%1\" does not hold an integer")
                 .arg(query_->record().fieldName(column)));
    return static_cast<std::int32_t>(value);
}

double TableRead::Double(int column) const {
    const QVariant v = query_->value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    double value = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        value = v.toDouble(&ok);
        break;
    default:
        // A number held as text reads as every number text of the run does.
        try {
            value = StrToFloat(v.toString());
            ok = true;
        } catch (const platform::EConvertError&) {
        }
    }
    if (!ok || !std::isfinite(value))
        Fail(QStringLiteral("column \"%1\" does not hold a number")
                 .arg(query_->record().fieldName(column)));
    return value;
}

bool TableRead::Flag(int column) const {
    const QVariant v = query_->value(column);
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toDouble() != 0;
    default:
        break;
    }
    const QString text = v.toString().trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    Fail(QStringLiteral("column \"%1\" does not hold a yes/no value")
             .arg(query_->record().fieldName(column)));
}

} // namespace catalogue
