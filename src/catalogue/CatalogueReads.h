#pragma once

// Reads shared by the catalogue objects of every kind.

#include "catalogue/DataAccess.h"
#include "catalogue/Records.h"
#include "platform/core/StringList.h"
#include "platform/core/Text1251.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <vector>

namespace catalogue {

inline void ReadCriteria(const TableRead& read, int first, RuleCriteria& r) {
    QString* fields[] = {&r.Criterion1, &r.Value1, &r.Criterion2, &r.Value2,
                         &r.Criterion3, &r.Value3, &r.Criterion4, &r.Value4,
                         &r.Criterion5, &r.Value5, &r.Criterion6, &r.Value6};
    for (QString* field : fields)
        *field = read.Text(first++);
}

inline const QStringList& CriteriaColumns() {
    static const QStringList columns = {
        QStringLiteral("Criterion1"), QStringLiteral("Value1"),     QStringLiteral("Criterion2"),
        QStringLiteral("Value2"),     QStringLiteral("Criterion3"), QStringLiteral("Value3"),
        QStringLiteral("Criterion4"), QStringLiteral("Value4"),     QStringLiteral("Criterion5"),
        QStringLiteral("Value5"),     QStringLiteral("Criterion6"), QStringLiteral("Value6")};
    return columns;
}

// The statement of a model's rows of a rule table, built once per table, key column and text
// column (and thread): the same few tables are read again and again.
template <class Columns>
const QString& RuleRowsStatement(const QString& table, const QString& keyColumn,
                                 const QString& textColumn, Columns columns) {
    struct Built {
        QString table, keyColumn, textColumn, text;
    };
    thread_local std::deque<Built> built; // a deque keeps its entries in place
    for (const Built& b : built)
        if (b.table == table && b.keyColumn == keyColumn && b.textColumn == textColumn)
            return b.text;
    built.push_back(
        {table, keyColumn, textColumn, TableRead::FilteredText(table, columns(), keyColumn)});
    return built.back().text;
}

// Appends a model's ordering-code rows in table order.
template <class R>
void ReadOrderingCodes(Connection& connection, const QString& table, const QString& keyColumn,
                       const QString& key, std::vector<R>& list) {
    const QString& statement = RuleRowsStatement(table, keyColumn, QString(), [] {
        return QStringList{QStringLiteral("Position"), QStringLiteral("Value")} +
               CriteriaColumns() + QStringList{QStringLiteral("Comment")};
    });
    TableRead read = TableRead::Statement(connection, table, statement, {key});
    while (read.Next()) {
        R r;
        r.Position = read.Integer(0);
        r.Value = read.Text(1);
        ReadCriteria(read, 2, r);
        r.Comment = read.Text(14);
        list.push_back(std::move(r));
    }
}

// Appends a model's specification-template rows in table order.
template <class R>
void ReadSpecTemplates(Connection& connection, const QString& table, const QString& keyColumn,
                       const QString& key, const QString& textColumn, QString R::*textField,
                       std::vector<R>& list) {
    const QString& statement = RuleRowsStatement(table, keyColumn, textColumn, [&] {
        return QStringList{QStringLiteral("Position"), textColumn} + CriteriaColumns();
    });
    TableRead read = TableRead::Statement(connection, table, statement, {key});
    while (read.Next()) {
        R r;
        r.Position = read.Integer(0);
        r.*textField = read.Text(1);
        ReadCriteria(read, 2, r);
        list.push_back(std::move(r));
    }
}

// Sorts the list before each lookup and adds a name it does not hold (letter case aside): an
// unsorted list ends sorted except for the name added last, a sorted one keeps its order.
inline void ReadProducers(Connection& connection, const QString& table,
                          platform::StringList& list) {
    TableRead read = TableRead::All(connection, table, {QStringLiteral("Producer")});
    while (read.Next()) {
        const QString name = read.Text(0);
        list.Sort();
        int index = 0;
        if (!list.Find(name, index))
            list.Add(name);
    }
}

inline QString ReadProducerFullName(Connection& connection, const QString& table,
                                    const QString& producer) {
    TableRead read = TableRead::Located(connection, table, {QStringLiteral("ProducerFullName")},
                                        QStringLiteral("Producer"), producer);
    return read.Next() ? read.Text(0) : QString();
}

// By Model, then Series, then Producer, in code page 1251 byte order; equal records keep their
// order.
template <class T> void SortTree(std::vector<T>& list) {
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) {
        if (const int c = platform::CompareCp1251(a.Model, b.Model))
            return c < 0;
        if (const int c = platform::CompareCp1251(a.Series, b.Series))
            return c < 0;
        return platform::CompareCp1251(a.Producer, b.Producer) < 0;
    });
}

// Appends one record per model row and sorts the whole list; after a failure the records read
// so far stay in the list, unsorted.
template <class T>
void ReadTreeRecords(Connection& connection, const QString& table, const QString& modelColumn,
                     const QString& seriesColumn, std::vector<T>& list) {
    {
        TableRead read = TableRead::All(connection, table,
                                        {modelColumn, seriesColumn, QStringLiteral("Producer")});
        while (read.Next()) {
            T r;
            r.Model = read.Text(0);
            r.Series = read.Text(1);
            r.Producer = read.Text(2);
            list.push_back(std::move(r));
        }
    }
    SortTree(list);
}

} // namespace catalogue
