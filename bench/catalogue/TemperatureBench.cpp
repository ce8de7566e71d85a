// The temperature catalogue on the sample (argument 0) and the ten-fold catalogue (1):
// - a buffering run (data buffer and buffered models) beside the floor: one bare SELECT per
//   table through the SQLite C API, prepared once, reading the same rows in one read transaction
//   as the run holds (rows per second);
// - a lookup of every model, buffered beside loaded from the database;
// - the database load of every sensor model beside the C API reading the same rows with
//   statements prepared once and re-bound per model, one read transaction per model.
// The ratios are printed after the runs.
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "catalogue/TemperatureTables.h"
#include "Ratios.h"
#include "RawTransaction.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

// Index 0 is the sample catalogue and index 1 the ten-fold one. The benchmark argument,
// state.range(0), is used directly as the index.
const char* const kFiles[] = {DRAVONEL_SAMPLE_CATALOGUE, DRAVONEL_X10_CATALOGUE};

// Only the base path is set. Every other setting keeps its default.
catalogue::ConnectionSettings SettingsOf(const benchmark::State& state) {
    catalogue::ConnectionSettings settings;
    settings.BasePath = QString::fromUtf8(kFiles[state.range(0)]);
    return settings;
}

// Model names of the three temperature kinds, gathered before timing.
struct Names {
    QStringList sensors, thermowells, transducers;
};

// Loads a whole DravBuffer once and reads the model name from every record of the three tech-data
// tables. The timed loops then ask for exactly the models the catalogue holds.
Names NamesOf(const catalogue::ConnectionSettings& settings) {
    DravBuffer buffer(settings);
    // Load is given the total from CountRecords and a done counter that starts at zero.
    std::int32_t total = buffer.CountRecords(), done = 0;
    buffer.Load(nullptr, total, done);
    Names n;
    for (const auto& r : buffer.List<TemperatureSensorTechData>())
        n.sensors << r.TemperatureSensorModel;
    for (const auto& r : buffer.List<TemperatureThermowellTechData>())
        n.thermowells << r.ThermowellModel;
    for (const auto& r : buffer.List<TemperatureTransducerTechData>())
        n.transducers << r.TemperatureTransducerModel;
    return n;
}

sqlite3* OpenRaw(const benchmark::State& state) {
    sqlite3* db = nullptr;
    // Opened read-only through the C API, so the floor shares no layer with the program's reads.
    sqlite3_open_v2(kFiles[state.range(0)], &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

// Every column of the current row as the program needs it: texts as QString, numbers as such.
void ReadRow(sqlite3_stmt* stmt) {
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        // The switch is on the storage type of this row's value, not on the declared column type,
        // so one column can take different branches in different rows.
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: {
            int v = sqlite3_column_int(stmt, i);
            benchmark::DoNotOptimize(v);
            break;
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(stmt, i);
            benchmark::DoNotOptimize(v);
            break;
        }
        case SQLITE_NULL:
            break;
        // Text and blob values both land here. The byte count is passed so QString::fromUtf8 does
        // not have to search for a terminator.
        default: {
            QString v = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                sqlite3_column_bytes(stmt, i));
            benchmark::DoNotOptimize(v.data());
        }
        }
    }
}

// Expands to one table name per record type, in the order given.
template <class... R> QStringList TablesOf() {
    return {catalogue::TableOf<R>::Name()...};
}

// Built once, on the first call. It names the 22 tables the buffering run reads: the sensor,
// thermowell and transducer tech data and their child tables.
const QStringList& BufferedTables() {
    static const QStringList tables = TablesOf<
        TemperatureSensorTechData, TemperatureSensor_DiscreteSettings, TemperatureSensor_Flanges,
        TemperatureSensors_IP, TemperatureSensors_CableLengths, TemperatureSensors_MountingLengths,
        TemperatureSensors_TRMountingLengths, TemperatureSensors_TemperatureRanges,
        TemperatureSensors_TRConnectionCircuits, TemperatureSensors_Threads,
        TemperatureSensors_ImplosionProtection, TemperatureSensors_Thermowells,
        TemperatureSensors_Transducers, TemperatureThermowellTechData,
        TemperatureThermowell_Flanges, TemperatureThermowell_Threads,
        TemperatureThermowell_Lengths, TemperatureTransducerTechData,
        TemperatureTransducer_DiscreteSettings, TemperatureTransducer_ImplosionProtection,
        TemperatureTransducer_IP, TemperatureTransducer_TemperatureRanges>();
    return tables;
}

void RowsPerSecond(benchmark::State& state, std::int64_t rows) {
    state.counters["rows"] = static_cast<double>(rows);
    // An iteration-invariant rate multiplies the value by the number of iterations and divides by
    // the elapsed time. For example, 50,000 rows with 10 iterations in 1 s gives 500,000 rows/s.
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

// A whole buffering run: count, load the data buffer, build the buffered models.
void BufferingRun(benchmark::State& state) {
    const auto settings = SettingsOf(state);
    // The base is built once. Each iteration buffers into the same base again.
    CTemperatureBase base(settings);
    std::int64_t rows = 0;
    for (auto _ : state) {
        BufferTemperatureModels(base, settings, nullptr);
        // Counting the rows is kept out of the timed part. The count from the last iteration feeds
        // the rate.
        state.PauseTiming();
        DravBuffer counter(settings);
        rows = counter.CountRecords();
        state.ResumeTiming();
    }
    RowsPerSecond(state, rows);
}

// The floor: one bare SELECT of every column per table, prepared once, all in one read
// transaction; no records made.
void RawSelectPerTable(benchmark::State& state) {
    sqlite3* db = OpenRaw(state);
    std::vector<sqlite3_stmt*> statements;
    // One statement per buffered table, prepared before timing, in BufferedTables order.
    for (const QString& table : BufferedTables()) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = ("SELECT * FROM \"" + table + "\"").toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        statements.push_back(stmt);
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        // The row count restarts each pass, so it holds the rows of one pass.
        rows = 0;
        // One transaction around all the tables, as the buffering run holds.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* stmt : statements) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ReadRow(stmt);
                ++rows;
            }
            // Rewinds each table's statement so the next pass can step it again.
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* stmt : statements)
        sqlite3_finalize(stmt);
    sqlite3_close(db);
    RowsPerSecond(state, rows);
}

void PerModel(benchmark::State& state, std::int64_t models) {
    state.counters["models"] = static_cast<double>(models);
    // With kInvert, the rate is turned into seconds per model, that is, elapsed time divided by
    // models times iterations. For example, 200 models at 10 ms per iteration gives 50 µs per
    // model.
    state.counters["per_model"] = benchmark::Counter(
        static_cast<double>(models),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every sensor, thermowell and transducer once, as a search asks for them.
template <bool FromBuffer> void LookupEveryModel(benchmark::State& state) {
    const auto settings = SettingsOf(state);
    const Names names = NamesOf(settings);
    CTemperatureBase base(settings);
    // For the buffered variant, buffering happens here, before timing, so only the lookups are
    // timed. The database variant loads each model every time.
    if (FromBuffer)
        BufferTemperatureModels(base, settings, nullptr);
    for (auto _ : state) {
        for (const QString& n : names.sensors) {
            SensorModelData m;
            FromBuffer ? base.GetBufferedSensorModel(n, m) : base.LoadSensorModel(n, m);
            benchmark::DoNotOptimize(m.IP.data());
        }
        for (const QString& n : names.thermowells) {
            ThermowellModelData m;
            FromBuffer ? base.GetBufferedThermowellModel(n, m) : base.LoadThermowellModel(n, m);
            benchmark::DoNotOptimize(m.Lengths.data());
        }
        for (const QString& n : names.transducers) {
            TransducerModelData m;
            FromBuffer ? base.GetBufferedTransducerModel(n, m) : base.LoadTransducerModel(n, m);
            benchmark::DoNotOptimize(m.IP.data());
        }
    }
    // Each kind is looked up once per pass, so the model count is the sum of the three lists.
    PerModel(state, names.sensors.size() + names.thermowells.size() + names.transducers.size());
}

// The database load of every sensor model.
void LoadSensorModels(benchmark::State& state) {
    const auto settings = SettingsOf(state);
    const QStringList names = NamesOf(settings).sensors;
    CTemperatureBase base(settings);
    for (auto _ : state)
        for (const QString& n : names) {
            SensorModelData m;
            base.LoadSensorModel(n, m);
            benchmark::DoNotOptimize(m.IP.data());
        }
    PerModel(state, names.size());
}

// The floor of the same: the C API with one statement per table prepared once and re-bound per
// model, reading the rows the loader takes (the same gates, one transaction per model).
void RawSensorModels(benchmark::State& state) {
    const auto settings = SettingsOf(state);
    const QStringList names = NamesOf(settings).sensors;
    sqlite3* db = OpenRaw(state);
    auto prepare = [db](const QString& sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        return stmt;
    };
    using namespace catalogue;
    // The tech-data statement. Its only parameter, 1, takes the model name.
    sqlite3_stmt* master = prepare(KeyedStatement<TemperatureSensorTechData>());
    // In the loader's step order, each with its gate (-1 always).
    const QStringList& columns = TableOf<TemperatureSensorTechData>::Columns();
    // Positions of the gating columns in the tech-data column list. They are used as positions in
    // the master statement's result row, so the two column orders must match.
    const int method = columns.indexOf("Method"), control = columns.indexOf("ControlType"),
              flange = columns.indexOf("FlangeConnection"),
              thread = columns.indexOf("ThreadConnection"),
              sleeve = columns.indexOf("ProtectionSleeveConstruction");
    // A child table's statement and the master column that gates it. A gate of -1 means the table
    // is always read.
    struct Child {
        sqlite3_stmt* stmt;
        int gate;
    };
    const std::vector<Child> children = {
        {prepare(KeyedStatement<TemperatureSensor_DiscreteSettings>()), control},
        {prepare(KeyedStatement<TemperatureSensor_Flanges>()), flange},
        {prepare(KeyedStatement<TemperatureSensors_IP>()), -1},
        {prepare(KeyedStatement<TemperatureSensors_CableLengths>()), -1},
        {prepare(KeyedStatement<TemperatureSensors_MountingLengths>()), -1},
        {prepare(KeyedStatement<TemperatureSensors_TRMountingLengths>()), method},
        {prepare(KeyedStatement<TemperatureSensors_TemperatureRanges>()), -1},
        {prepare(KeyedStatement<TemperatureSensors_TRConnectionCircuits>()), method},
        {prepare(KeyedStatement<TemperatureSensors_Threads>()), thread},
        {prepare(KeyedStatement<TemperatureSensors_ImplosionProtection>()), -1},
        {prepare(KeyedStatement<TemperatureSensors_Thermowells>()), sleeve},
        {prepare(KeyedStatement<TemperatureSensors_Transducers>()), -1},
    };
    // The two texts that open gated tables are converted to UTF-8 once, so the comparisons in the
    // loop need no conversion.
    const QByteArray discrete = QStringLiteral("дискретный").toUtf8();
    const QByteArray resistive = QStringLiteral("терморезистивный").toUtf8();
    // The keys are converted before timing. They stay alive in this vector for the whole run,
    // which SQLITE_STATIC binding requires.
    std::vector<QByteArray> keys;
    for (const QString& n : names)
        keys.push_back(n.toUtf8());
    bench::RawTransaction transaction(db);
    for (auto _ : state) {
        for (const QByteArray& key : keys) {
            // Each model gets its own Begin and Commit, one read transaction per model, as the
            // loader holds.
            transaction.Begin();
            sqlite3_bind_text(master, 1, key.constData(), static_cast<int>(key.size()),
                              SQLITE_STATIC);
            // Indexed by master column position and all closed at the start. When the master finds
            // no row for a name, every gated child is skipped and only the ungated ones run.
            bool open[64] = {};
            if (sqlite3_step(master) == SQLITE_ROW) {
                ReadRow(master);
                // Copies the column text so it can be compared with the UTF-8 constants.
                auto text = [&](int i) {
                    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(master, i)));
                };
                // Two gates open on an exact text match, and the other three on a nonzero integer.
                open[control] = text(control) == discrete;
                open[method] = text(method) == resistive;
                open[flange] = sqlite3_column_int(master, flange) != 0;
                open[thread] = sqlite3_column_int(master, thread) != 0;
                open[sleeve] = sqlite3_column_int(master, sleeve) != 0;
            }
            // The master is rewound before the children run, so it can be re-bound for the next
            // model.
            sqlite3_reset(master);
            for (const Child& c : children) {
                if (c.gate >= 0 && !open[c.gate])
                    continue;
                sqlite3_bind_text(c.stmt, 1, key.constData(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                while (sqlite3_step(c.stmt) == SQLITE_ROW)
                    ReadRow(c.stmt);
                // Each child is rewound after its rows are read, so the next model can re-bind it.
                sqlite3_reset(c.stmt);
            }
            transaction.Commit();
        }
    }
    // All the statements are finalised before the connection is closed.
    sqlite3_finalize(master);
    for (const Child& c : children)
        sqlite3_finalize(c.stmt);
    sqlite3_close_v2(db);
    PerModel(state, names.size());
}

} // namespace

#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

BENCHMARK(BufferingRun) BOTH;
BENCHMARK(RawSelectPerTable) BOTH;
// The name overrides the template text, and the arguments are appended to it, giving for example
// "LookupEveryModel/Buffered/0".
BENCHMARK(LookupEveryModel<true>)->Name("LookupEveryModel/Buffered") BOTH;
BENCHMARK(LookupEveryModel<false>)->Name("LookupEveryModel/Database") BOTH;
BENCHMARK(LoadSensorModels) BOTH;
BENCHMARK(RawSensorModels) BOTH;

int main(int argc, char** argv) {
    // The application object exists before any benchmark builds a catalogue base.
    QCoreApplication app(argc, argv);
    std::vector<bench::Ratio> ratios;
    // The labels and the names of the numerator and floor runs are fixed here, before
    // RunWithRatios runs the benchmarks.
    bench::AddOnBoth(ratios, "buffering run / floor", "BufferingRun", "RawSelectPerTable");
    bench::AddOnBoth(ratios, "sensor model loads / floor", "LoadSensorModels", "RawSensorModels",
                     2);
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
