#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/Exceptions.h"

#include <optional>

using catalogue::TableOf;
using catalogue::TableRead;
using platform::EDatabaseError;

namespace {

// One table into its list. Errors of the database itself (no such table, an unreadable file, a
// failed step) end this table only; a missing column or a bad cell ends the load.
template <class R>
void LoadTable(catalogue::Connection& connection, std::vector<R>& list, DravBuffer& buffer,
               catalogue::BufferingProgress* progress, const std::int32_t& rowsTotal,
               std::int32_t& rowsDone) {
    std::optional<TableRead> read;
    try {
        read.emplace(TableRead::All(connection, TableOf<R>::Name(), {}));
    } catch (const EDatabaseError&) {
        return;
    }
    std::vector<int> at;
    // A child row's key is the table's first column, whatever its name.
    if (!TableOf<R>::Master)
        at.push_back(0);
    for (const QString& column : TableOf<R>::Columns()) {
        const int i = read->ColumnIndex(column);
        if (i < 0)
            catalogue::RaiseTableError(TableOf<R>::Name(),
                                       QStringLiteral("no such column: %1").arg(column));
        at.push_back(i);
    }
    const int* fields = at.data() + (TableOf<R>::Master ? 0 : 1);
    for (;;) {
        try {
            if (!read->Next())
                return;
        } catch (const EDatabaseError&) {
            return;
        }
        R r;
        if (!TableOf<R>::Master)
            TableOf<R>::Key(r) = read->Text(at[0]);
        TableOf<R>::Read(*read, fields, r);
        buffer.AddMemory(static_cast<std::int32_t>(sizeof(R)), true);
        ++rowsDone;
        if (progress)
            progress->ShowRows(catalogue::Percent(rowsDone, rowsTotal));
        list.push_back(std::move(r));
    }
}

} // namespace

namespace catalogue {

int Percent(std::int64_t done, std::int64_t total) {
    if (total <= 0)
        return done > 0 ? 100 : 0;
    const std::int64_t percent = done * 100 / total;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

} // namespace catalogue

DravBuffer::DravBuffer(const catalogue::ConnectionSettings& settings) : Connection(settings) {}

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
                try {
                    total += TableRead::CountRows(Connection, TableOf<R>::Name());
                } catch (const EDatabaseError&) {
                }
            };
            (count(lists), ...);
        },
        lists_);
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

void DravBuffer::Load(catalogue::BufferingProgress* progress, const std::int32_t& rowsTotal,
                      std::int32_t& rowsDone) {
    catalogue::ReadTransaction transaction(Connection);
    std::apply(
        [&](auto&... lists) {
            (LoadTable(Connection, lists, *this, progress, rowsTotal, rowsDone), ...);
        },
        lists_);
}

void DravBuffer::AddMemory(std::int32_t bytes, bool add) {
    MemoryUsed += add ? bytes : -bytes;
}

BufferingResult BufferTemperatureModels(CTemperatureBase& base,
                                        const catalogue::ConnectionSettings& settings,
                                        catalogue::BufferingProgress* progress) {
    BufferingResult result;
    std::int32_t rowsTotal = 0;
    std::int32_t rowsDone = 0;
    DravBuffer buffer(settings);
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
    if (!base.BufferModels(progress, buffer))
        throw EDatabaseError(QStringLiteral("В каталоге нет ни одной модели датчика температуры"));
    return result;
}
