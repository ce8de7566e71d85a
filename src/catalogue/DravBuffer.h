#pragma once

#include "catalogue/BufferingProgress.h"
#include "catalogue/ConnectionSettings.h"
#include "catalogue/DataAccess.h"
#include "catalogue/FlowDataBuffer.h"
#include "catalogue/TemperatureRecords.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <tuple>
#include <vector>

// The raw in-memory copy of the temperature catalogue for one buffering run: every row of the 22
// temperature model tables, one list per table in the tables' row order, each child row with its
// model's name in its key field. Built, counted, loaded once, read by the temperature catalogue
// object and deleted; it opens its own connection over the settings it is given.
class DravBuffer {
public:
    explicit DravBuffer(const catalogue::ConnectionSettings& settings);
    virtual ~DravBuffer();
    DravBuffer(const DravBuffer&) = delete;
    DravBuffer& operator=(const DravBuffer&) = delete;

    // The rows of the 22 tables; a table that cannot be counted gives 0.
    std::int32_t CountRecords();
    // Reads every row of the 22 tables into the lists, adding one to rowsDone and the size of its
    // record type to the byte counter per row, and showing rowsDone against rowsTotal when a
    // progress is given. Raises EDatabaseError naming the table, the rows read before staying,
    // when a table cannot be read to its end, when a row lacks a column or holds a cell that does
    // not convert, and when a missing table is one a database load of a loaded model would read
    // (a model table always); an empty table lacking a column loads as empty.
    void Load(catalogue::BufferingProgress* progress, const std::int32_t& rowsTotal,
              std::int32_t& rowsDone);
    void AddMemory(std::int32_t bytes, bool add);
    // Bytes held: the fixed size of each record's type, text not counted.
    std::int32_t GetMemoryUsed() const { return MemoryUsed; }

    // The list of a record type's table.
    template <class R> std::vector<R>& List() { return std::get<std::vector<R>>(lists_); }
    template <class R> const std::vector<R>& List() const {
        return std::get<std::vector<R>>(lists_);
    }
    // The positions in List<R>() of the records filed under a name (the model name of a model
    // table, the key of a child table), in list order; null when none. Each table is grouped
    // once, and again when its length changed.
    template <class R> const std::vector<std::size_t>* RowsOf(const QString& name) const;

    // The flow lists: nothing fills them, so a copy of a flow meter out of the buffer finds
    // nothing there.
    catalogue::FlowDataBuffer Flow;

private:
    template <class R> struct Index {
        std::size_t size = static_cast<std::size_t>(-1);
        QHash<QString, std::vector<std::size_t>> rows;
    };
    template <class... R> using Lists = std::tuple<std::vector<R>...>;
    template <class... R> using Indexes = std::tuple<Index<R>...>;
#define DRAV_BUFFER_TYPES                                                                          \
    TemperatureSensorTechData, TemperatureSensor_DiscreteSettings, TemperatureSensor_Flanges,      \
        TemperatureSensors_IP, TemperatureSensors_CableLengths,                                    \
        TemperatureSensors_MountingLengths, TemperatureSensors_TRMountingLengths,                  \
        TemperatureSensors_TemperatureRanges, TemperatureSensors_TRConnectionCircuits,             \
        TemperatureSensors_Threads, TemperatureSensors_ImplosionProtection,                        \
        TemperatureSensors_Thermowells, TemperatureSensors_Transducers,                            \
        TemperatureThermowellTechData, TemperatureThermowell_Flanges,                              \
        TemperatureThermowell_Threads, TemperatureThermowell_Lengths,                              \
        TemperatureTransducerTechData, TemperatureTransducer_DiscreteSettings,                     \
        TemperatureTransducer_ImplosionProtection, TemperatureTransducer_IP,                       \
        TemperatureTransducer_TemperatureRanges

    // In the order the tables are read.
    Lists<DRAV_BUFFER_TYPES> lists_;
    mutable Indexes<DRAV_BUFFER_TYPES> indexes_;
#undef DRAV_BUFFER_TYPES

    catalogue::Connection Connection;
    std::int32_t MemoryUsed = 0;
};

// What a buffering run placed: model objects and the bytes of the raw buffer.
struct BufferingResult {
    std::int32_t Objects = 0;
    std::int32_t Bytes = 0;
};

class CTemperatureBase;

// One buffering run: loads a data buffer over the given settings, counts the models of `base`
// and has it buffer them from the buffer, which is deleted afterwards. Raises on any failure, a
// run that places no sensor model included; `base` then keeps what it held before.
BufferingResult BufferTemperatureModels(CTemperatureBase& base,
                                        const catalogue::ConnectionSettings& settings,
                                        catalogue::BufferingProgress* progress);

#include "catalogue/TemperatureTables.h"

template <class R>
const std::vector<std::size_t>* DravBuffer::RowsOf(const QString& name) const {
    Index<R>& index = std::get<Index<R>>(indexes_);
    const std::vector<R>& list = List<R>();
    if (index.size != list.size()) {
        index.rows.clear();
        for (std::size_t i = 0; i < list.size(); ++i)
            index.rows[catalogue::TableOf<R>::Key(list[i])].push_back(i);
        index.size = list.size();
    }
    const auto found = index.rows.constFind(name);
    return found == index.rows.constEnd() ? nullptr : &*found;
}
