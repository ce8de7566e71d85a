/*
 * Loads every row of the temperature tables into a DravBuffer and hands that buffer to the
 * temperature catalogue. BufferTemperatureModels first counts the rows of all tables to get a
 * progress total. It then loads each table in tuple order inside one read transaction, checks the
 * tables found missing against those a loaded model would read, and has the base buffer its models
 * from the lists. MemoryUsed grows by the record size for each row loaded and shrinks again in the
 * destructor. Percent turns the done and total row counts into the figure the progress shows.
 */
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Exceptions.h"

#include <QSet>
#include <QStringList>

using catalogue::TableOf;
using catalogue::TableRead;
using platform::EDatabaseError;

namespace {

// Looks the name up in sqlite_master with a bound parameter, case-insensitively, for either a
// table or a view; any returned row means it exists.
bool TableExists(catalogue::Connection& connection, const QString& table) {
    TableRead read = TableRead::Statement(
        connection, table,
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND "
                       "name = ? COLLATE NOCASE"),
        {table});
    return read.Next();
}

// One table into its list. A table the file lacks is noted and left to the check after the
// load; every other failure, of the file or of a value, ends the load. A column is looked for
// at the first row, so an empty table lacking one loads as empty.
template <class R>
void LoadTable(catalogue::Connection& connection, std::vector<R>& list, DravBuffer& buffer,
               catalogue::BufferingProgress* progress, const std::int32_t& rowsTotal,
               std::int32_t& rowsDone, QStringList& missing) {
    if (!TableExists(connection, TableOf<R>::Name())) {
        missing.append(TableOf<R>::Name());
        return;
    }
    TableRead read = TableRead::All(connection, TableOf<R>::Name(), {});
    // Column positions, found once at the first row; for an empty table they are never looked up,
    // which is why a missing column goes unnoticed there.
    std::vector<int> at;
    while (read.Next()) {
        if (at.empty()) {
            // A child row's key is the table's first column, whatever its name.
            if (!TableOf<R>::Master)
                at.push_back(0);
            for (const QString& column : TableOf<R>::Columns()) {
                // A negative index means the row set lacks the column, and the load ends naming
                // the table.
                const int i = read.ColumnIndex(column);
                if (i < 0)
                    catalogue::RaiseTableError(TableOf<R>::Name(),
                                               QStringLiteral("нет столбца \"%1\"").arg(column));
                at.push_back(i);
            }
        }
        R r;
        if (!TableOf<R>::Master)
            TableOf<R>::Key(r) = read.Text(at[0]);
        // For a child table, at[0] is the key slot and Read gets the positions after it, so for
        // three named columns at = {0, i1, i2, i3} and Read starts at &at[1].
        TableOf<R>::Read(read, at.data() + (TableOf<R>::Master ? 0 : 1), r);
        // Only the fixed size of R is counted, so text held in the record adds nothing.
        buffer.AddMemory(static_cast<std::int32_t>(sizeof(R)), true);
        ++rowsDone;
        if (progress)
            progress->ShowRows(catalogue::Percent(rowsDone, rowsTotal));
        list.push_back(std::move(r));
    }
}

// A missing table fails the load when a database load would read it: a model table always, a
// child table when a loaded model's record lets it in. Buffered and unbuffered searches then
// fail alike, and a table no model reaches may be absent.
void RequireReadTables(const DravBuffer& buffer, const QStringList& missing) {
    if (missing.isEmpty())
        return;
    // The three model tables are seeded here, so any of them missing always fails the load.
    QSet<QString> read{TableOf<TemperatureSensorTechData>::Name(),
                       TableOf<TemperatureThermowellTechData>::Name(),
                       TableOf<TemperatureTransducerTechData>::Name()};
    // Records the table name of each list that a Take...Rows call passes to it; which lists those
    // calls pass depends on each model record.
    const auto note = [&read](auto& list) {
        read.insert(TableOf<typename std::decay_t<decltype(list)>::value_type>::Name());
    };
    // Scratch model data: its Lists() only supply the list arguments the Take...Rows calls expect.
    SensorModelData sensor;
    ThermowellModelData thermowell;
    TransducerModelData transducer;
    for (const auto& t : buffer.List<TemperatureSensorTechData>())
        std::apply([&](auto&... lists) { catalogue::TakeSensorRows(t, lists..., note); },
                   sensor.Lists());
    for (const auto& t : buffer.List<TemperatureThermowellTechData>())
        std::apply([&](auto&... lists) { catalogue::TakeThermowellRows(t, lists..., note); },
                   thermowell.Lists());
    for (const auto& t : buffer.List<TemperatureTransducerTechData>())
        std::apply([&](auto&... lists) { catalogue::TakeTransducerRows(t, lists..., note); },
                   transducer.Lists());
    // Raises on the first missing table that is in the read set; missing tables outside it are
    // dropped silently.
    for (const QString& table : missing)
        if (read.contains(table))
            catalogue::RaiseTableError(table, QStringLiteral("таблицы нет в базе данных"));
}

} // namespace

namespace catalogue {

int Percent(std::int64_t done, std::int64_t total) {
    // With no usable total, any progress counts as complete: Percent(3, 0) gives 100 and
    // Percent(0, 0) gives 0.
    if (total <= 0)
        return done > 0 ? 100 : 0;
    // Uses 64-bit arithmetic so done * 100 cannot overflow for 32-bit counts; the clamp caps
    // overshoot, so 250 of 200 gives 125, clamped to 100.
    const std::int64_t percent = done * 100 / total;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

} // namespace catalogue

DravBuffer::DravBuffer(const catalogue::ConnectionSettings& settings) : Connection(settings) {}

// Subtracts the bytes each list added while loading, one sizeof(R) per element, then empties the
// list.
DravBuffer::~DravBuffer() {
    std::apply(
        [this](auto&... lists) {
            auto release = [this](auto& list) {
                using R = typename std::decay_t<decltype(list)>::value_type;
                AddMemory(static_cast<std::int32_t>(sizeof(R) * list.size()), false);
                list.clear();
            };
            (release(lists), ...);
        },
        lists_);
}

std::int32_t DravBuffer::CountRecords() {
    std::int64_t total = 0;
    std::apply(
        [&](auto&... lists) {
            auto count = [&](auto& list) {
                using R = typename std::decay_t<decltype(list)>::value_type;
                // A table that cannot be counted, for example one that is absent, adds nothing
                // here; Load decides whether its absence matters.
                try {
                    total += TableRead::CountRows(Connection, TableOf<R>::Name());
                } catch (const EDatabaseError&) {
                }
            };
            (count(lists), ...);
        },
        lists_);
    // The sum is kept in 64 bits and capped at INT32_MAX before narrowing to the return type.
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

void DravBuffer::Load(catalogue::BufferingProgress* progress, const std::int32_t& rowsTotal,
                      std::int32_t& rowsDone) {
    // A single read transaction is held across every table read below and is released when Load
    // returns or throws.
    catalogue::ReadTransaction transaction(Connection);
    QStringList missing;
    std::apply(
        [&](auto&... lists) {
            (LoadTable(Connection, lists, *this, progress, rowsTotal, rowsDone, missing), ...);
        },
        lists_);
    // Must run after all tables are loaded, because it decides from the loaded model records which
    // missing tables matter.
    RequireReadTables(*this, missing);
}

void DravBuffer::AddMemory(std::int32_t bytes, bool add) {
    // With add false, the same call subtracts, as the destructor uses it.
    MemoryUsed += add ? bytes : -bytes;
}

BufferingResult BufferTemperatureModels(CTemperatureBase& base,
                                        const catalogue::ConnectionSettings& settings,
                                        catalogue::BufferingProgress* progress) {
    BufferingResult result;
    std::int32_t rowsTotal = 0;
    std::int32_t rowsDone = 0;
    DravBuffer buffer(settings);
    // The rows are counted before the load so that the progress has its total from the first row
    // on.
    rowsTotal += buffer.CountRecords();
    buffer.Load(progress, rowsTotal, rowsDone);
    result.Bytes = buffer.GetMemoryUsed();
    if (progress)
        progress->ShowBytes(result.Bytes);
    result.Objects = base.CountModels();
    if (progress) {
        progress->ObjectsDone = 0;
        progress->ObjectsTotal = result.Objects;
    }
    // A false result from BufferModels becomes an exception whose message says the catalogue has
    // no temperature sensor model.
    if (!base.BufferModels(progress, buffer))
        throw EDatabaseError(QStringLiteral("В каталоге нет ни одной модели датчика температуры"));
    return result;
}
