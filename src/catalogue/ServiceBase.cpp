/*
 * Builds the value lists for default requirements by running SELECT statements over service and
 * flange tables and appending the first column of each row to the caller's list. DistinctValues
 * forms the grouped statements, RunListQuery runs them, ReadFlangeColumn and GetThreads choose
 * tables by measured quantity, and SortNumeric puts the PN and DN lists in numeric order. Sorted
 * mode of the list is set before reads that merge two tables.
 */
#include "catalogue/ServiceBase.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <utility>
#include <vector>

CServiceBase* ServiceBase = nullptr;

using catalogue::QuoteName;
using catalogue::TableRead;

namespace {

// The distinct values of a column; without the empty text when asked.
QString DistinctValues(const QString& table, const QString& column, bool skipEmpty = false) {
    // GROUP BY yields each value once; table and column are quoted with QuoteName since they
    // arrive as text.
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(QuoteName(column), QuoteName(table));
    // Filters after grouping; a NULL value fails the comparison too and drops out with the empty
    // text.
    if (skipEmpty)
        sql += QStringLiteral(" HAVING %1 <> ''").arg(QuoteName(column));
    return sql;
}

const QString kTemperatureFlanges = QStringLiteral("TemperatureSensors__Flanges");
const QString kPressureFlanges = QStringLiteral("PressureModels__Flanges");
const QString kPermeatorFlanges = QStringLiteral("Permeators__Flanges");
const QString kLevelFlanges = QStringLiteral("LevelModels__Flanges");
const QString kFlowFlanges = QStringLiteral("FlowModels__Flanges");

} // namespace

CServiceBase::CServiceBase(const catalogue::ConnectionSettingsSource& source)
    : Connection(source) {}
CServiceBase::CServiceBase(const catalogue::ConnectionSettings& settings) : Connection(settings) {}
CServiceBase::~CServiceBase() = default;

void CServiceBase::RunListQuery(const QString& table, const QString& statement,
                                platform::StringList& list, const QVariantList& values) {
    // Only column 0 is taken, so every statement must select the wanted value first.
    TableRead read = TableRead::Statement(Connection, table, statement, values);
    while (read.Next())
        list.Add(read.Text(0));
}

bool CServiceBase::ReadFlangeColumn(platform::StringList& list, std::int32_t quantity,
                                    const QString& column, bool skipEmptyTemperature) {
    // Only temperature honours skipEmptyTemperature; the other quantities keep an empty value as a
    // list entry.
    switch (quantity) {
    case 0:
        RunListQuery(kTemperatureFlanges,
                     DistinctValues(kTemperatureFlanges, column, skipEmptyTemperature), list);
        return true;
    case 1:
        // Transmitter and seal flanges share one list, each value once.
        list.SetSorted(true);
        // Both reads fill the one list, so sorted mode must be on before the first of them.
        RunListQuery(kPressureFlanges, DistinctValues(kPressureFlanges, column), list);
        RunListQuery(kPermeatorFlanges, DistinctValues(kPermeatorFlanges, column), list);
        return true;
    case 2:
        RunListQuery(kLevelFlanges, DistinctValues(kLevelFlanges, column), list);
        return true;
    case 3:
        RunListQuery(kFlowFlanges, DistinctValues(kFlowFlanges, column), list);
        return true;
    default:
        // An unknown quantity adds nothing and returns false, which lets GetDNList skip its sort.
        return false;
    }
}

void CServiceBase::GetSurfaceNames(platform::StringList& list, std::int32_t quantity) {
    // The result is dropped: an unknown quantity leaves the list untouched without notice.
    ReadFlangeColumn(list, quantity, QStringLiteral("SurfaceName"), true);
}

void CServiceBase::GetPNList(platform::StringList& list) {
    const QString table = QStringLiteral("SERVICE__PN");
    RunListQuery(table, DistinctValues(table, QStringLiteral("PN")), list);
    // Grouping gives no numeric order; after the sort 16 precedes 100, where text order would put
    // 100 first.
    SortNumeric(list);
}

void CServiceBase::GetDNList(platform::StringList& list, std::int32_t quantity) {
    // Sorted only when a quantity matched; SortNumeric also switches off the sorted mode
    // ReadFlangeColumn set for pressure.
    if (ReadFlangeColumn(list, quantity, QStringLiteral("DN"), false))
        SortNumeric(list);
}

void CServiceBase::GetThreads(platform::StringList& list, std::int32_t quantity) {
    const QString thread = QStringLiteral("Thread");
    // Each thread query is a distinct read appended to the same list.
    auto run = [&](const QString& table, const QString& column, bool skipEmpty) {
        RunListQuery(table, DistinctValues(table, column, skipEmpty), list);
    };
    switch (quantity) {
    case 0:
        // Temperature merges sensor threads and thermowell connection threads, sorted mode set
        // before both reads; only here are empty values skipped.
        list.SetSorted(true);
        run(QStringLiteral("TemperatureSensors__Threads"), thread, true);
        run(QStringLiteral("TemperatureThermowells__Threads"), QStringLiteral("ConnectionThread"),
            true);
        break;
    case 1:
        list.SetSorted(true);
        run(QStringLiteral("PressureModels__Threads"), thread, false);
        break;
    case 2:
        list.SetSorted(true);
        run(QStringLiteral("LevelModels__Threads"), thread, false);
        break;
    case 3:
        // Flow alone leaves sorted mode as the caller set it, so its values follow in the order
        // the rows are read.
        run(QStringLiteral("FlowModels__Threads"), thread, false);
        break;
    default:
        // An unknown quantity adds nothing.
        break;
    }
}

void CServiceBase::GetPowerSources(platform::StringList& list) {
    const QString table = QStringLiteral("SERVICE__PowerSources");
    // No grouping here: every row's power source is appended, repeats included.
    RunListQuery(
        table, QStringLiteral("SELECT %1 FROM %2").arg(QuoteName("PowerSource"), QuoteName(table)),
        list);
}

namespace {
QString SignalsOfType() {
    // The type is a bound parameter, so the analog and discrete lists share one statement text and
    // differ only in the value bound.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE ?")
        .arg(QuoteName(QStringLiteral("Signal")),
             QuoteName(QStringLiteral("SERVICE__OutputSignals")),
             QuoteName(QStringLiteral("Type")));
}
} // namespace

void CServiceBase::GetAnalogSignals(platform::StringList& list) {
    RunListQuery(QStringLiteral("SERVICE__OutputSignals"), SignalsOfType(), list,
                 {QStringLiteral("аналоговый")});
}

void CServiceBase::GetDiscreteSignals(platform::StringList& list) {
    RunListQuery(QStringLiteral("SERVICE__OutputSignals"), SignalsOfType(), list,
                 {QStringLiteral("дискретный")});
}

void CServiceBase::SortNumeric(platform::StringList& list) {
    // Switched off before the early return, so even an empty or one-item list ends up unsorted and
    // later Add calls keep the numeric order.
    list.SetSorted(false);
    // A single text is never compared, so it need not be a number.
    if (list.Count() < 2)
        return;
    // Every text is converted before any is moved: one that is no number raises the conversion
    // error naming it, the list as it was.
    std::vector<std::pair<double, QString>> keyed;
    keyed.reserve(static_cast<std::size_t>(list.Count()));
    for (const QString& text : list)
        keyed.emplace_back(StrToFloat(text), text);
    // Ascending and stable: the order the exchange passes reach, in O(n log n).
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Rebuilt from the sorted pairs: texts 100, 16, 40 come back as 16, 40, 100.
    list.Clear();
    for (auto& entry : keyed)
        list.Add(entry.second);
}
