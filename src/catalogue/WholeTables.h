#pragma once

#include "catalogue/DataAccess.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

namespace catalogue {

// One catalogue table read whole, for a window that shows every row and column. Cells stay as
// SQLite gave them, texts as UTF-8 in one block: only the cells a grid shows become display
// texts, so a fill costs little more than the read itself.
struct CatalogueTable {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text };
    struct Cell {
        Kind kind = Kind::Null;
        std::uint32_t size = 0; // bytes of a text
        union {
            qint64 integer = 0;
            double real;
            std::size_t offset; // of a text in Texts
        };
    };

    QString Name;
    QStringList Columns;
    std::vector<bool> IsFlag; // declared BOOLEAN: read as 0 or 1, shown as a check
    std::vector<Cell> Cells;  // row by row, Columns.size() a row
    std::string Texts;

    int RowCount() const { return Columns.isEmpty() ? 0 : int(Cells.size() / Columns.size()); }
    const Cell& At(int row, int column) const {
        return Cells[std::size_t(row) * std::size_t(Columns.size()) + std::size_t(column)];
    }
    // The bytes of a text cell (nothing for another kind).
    QByteArrayView Utf8(const Cell& cell) const {
        return cell.kind == Kind::Text ? QByteArrayView(Texts.data() + cell.offset, cell.size)
                                       : QByteArrayView();
    }
    // A number as a number, a text as a text, NULL as an invalid value.
    QVariant Value(int row, int column) const;
    int ColumnOf(const QString& name) const; // without regard to letter case; -1 when absent
};

// Every row and column of a table, in stored order, through one statement; a failure raises
// EDatabaseError naming the table.
CatalogueTable ReadWholeTable(Connection& connection, const QString& table);

// Several tables, in the order given, in one read transaction.
std::vector<CatalogueTable> ReadWholeTables(Connection& connection, const QStringList& tables);

} // namespace catalogue
