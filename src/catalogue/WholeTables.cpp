/*
 * Loads whole catalogue tables through the SQLite C API into a CatalogueTable: column names, a
 * per-column flag marker, cells stored row after row, and one byte buffer for all text.
 * ReadWholeTables reads a list of tables one after another. ReadWholeTable takes column names and
 * BOOLEAN declarations from the prepared statement, then converts each cell by its stored type.
 * ColumnOf and Value look up and convert cells afterwards.
 */
#include "catalogue/WholeTables.h"

#include <memory>
#include <sqlite3.h>

namespace catalogue {

namespace {

using Kind = CatalogueTable::Kind;

// A check column's stored value: a number other than 0, or the text "true" or "1".
bool FlagOf(sqlite3_stmt* stmt, int column) {
    // Text and blob values reach the default case. Whitespace is trimmed and "true" matches in any
    // case, so " TRUE " gives true while "yes" or "2" give false.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, column) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column) != 0;
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const QByteArrayView value =
            QByteArrayView(text, sqlite3_column_bytes(stmt, column)).trimmed();
        return value.compare("true", Qt::CaseInsensitive) == 0 || value == "1";
    }
    }
}

} // namespace

int CatalogueTable::ColumnOf(const QString& name) const {
    // The first case-insensitive match wins; -1 when no column has that name.
    for (int i = 0; i < Columns.size(); ++i) {
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant CatalogueTable::Value(int row, int column) const {
    const Cell& cell = At(row, column);
    switch (cell.kind) {
    case Kind::Integer:
        return QVariant::fromValue<qlonglong>(cell.integer);
    case Kind::Real:
        return cell.real;
    case Kind::Text:
        return QString::fromUtf8(Utf8(cell));
    default:
        return {};
    }
}

// Straight on the SQLite statement: going through QVariant per cell would cost more than the
// read itself on the larger tables.
CatalogueTable ReadWholeTable(Connection& connection, const QString& table) {
    CatalogueTable result;
    result.Name = table;
    sqlite3* db = connection.Open(table);
    const QByteArray sql =
        (QStringLiteral("SELECT * FROM ") + QuoteName(table) + QStringLiteral(" ORDER BY rowid"))
            .toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr);
    // The statement is finalized on every exit from the function, including a failed prepare;
    // finalizing a null statement does nothing.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (prepared != SQLITE_OK)
        RaiseTableError(table, QString::fromUtf8(sqlite3_errmsg(db)));
    // The statement names the columns and their declared types: no schema query is needed.
    const int count = sqlite3_column_count(raw);
    for (int c = 0; c < count; ++c) {
        result.Columns.append(QString::fromUtf8(sqlite3_column_name(raw, c)));
        const char* type = sqlite3_column_decltype(raw, c);
        // Only columns declared BOOLEAN, in any letter case, count as flags; a column with no
        // declared type does not.
        result.IsFlag.push_back(type && qstricmp(type, "BOOLEAN") == 0);
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            CatalogueTable::Cell cell;
            // Flag cells become Integer 0 or 1, with NULL giving 0.
            if (result.IsFlag[std::size_t(c)]) {
                cell.kind = Kind::Integer;
                cell.integer = FlagOf(raw, c) ? 1 : 0;
            } else {
                switch (sqlite3_column_type(raw, c)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_INTEGER:
                    cell.kind = Kind::Integer;
                    cell.integer = sqlite3_column_int64(raw, c);
                    break;
                case SQLITE_FLOAT:
                    cell.kind = Kind::Real;
                    cell.real = sqlite3_column_double(raw, c);
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                    cell.kind = Kind::Text;
                    cell.size = std::uint32_t(sqlite3_column_bytes(raw, c));
                    // The cell keeps only the text's offset and byte length within the shared
                    // buffer.
                    cell.offset = result.Texts.size();
                    result.Texts.append(text, cell.size);
                }
                }
            }
            // Each row adds exactly count cells, so row r starts at cell r × count.
            result.Cells.push_back(cell);
        }
    }
    // Ending with anything but SQLITE_DONE raises an error even after rows were read.
    if (rc != SQLITE_DONE)
        RaiseTableError(table, QString::fromUtf8(sqlite3_errmsg(db)));
    return result;
}

std::vector<CatalogueTable> ReadWholeTables(Connection& connection, const QStringList& tables) {
    std::vector<CatalogueTable> result;
    result.reserve(std::size_t(tables.size()));
    // All tables are read while this one ReadTransaction is held.
    ReadTransaction transaction(connection);
    for (const QString& table : tables)
        result.push_back(ReadWholeTable(connection, table));
    return result;
}

} // namespace catalogue
