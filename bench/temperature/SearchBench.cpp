// The strict and the flexible model search for one fixed measuring point over the sample (0) and
// the ten-fold catalogue (1): buffered, unbuffered, and beside them the floor of the unbuffered
// run, the bare SQLite C API replaying the reads that run asked for (the same statements with the
// same keys), each statement prepared once and re-bound, in one transaction as the run holds.
#include "BenchCatalogue.h"
#include "SearchSettings.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/StatementTrace.h"
#include "catalogue/TemperatureBase.h"
#include "temperature/TemperatureModelSearch.h"

#include <QCoreApplication>
#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

using bench::kFiles;
using bench::PerModel;
using bench::SearchSettings;

// Only BasePath is set and the rest keeps its defaults; the benchmark's first argument picks the
// file from kFiles, so Arg(0) and Arg(1) select the two catalogues.
catalogue::ConnectionSettings SettingsOf(const benchmark::State& state) {
    catalogue::ConnectionSettings settings;
    settings.BasePath = QString::fromUtf8(kFiles[state.range(0)]);
    return settings;
}

// An analog point on a threaded connection with the factory defaults.
TemperatureInputData Point() {
    // Every timed search and the recording run use this same input, so the bare replay binds the
    // keys the timed run asked for.
    TemperatureInputData in;
    const auto u = [](const char* t) { return QString::fromUtf8(t); };
    in.Producer = u("*");
    in.ControlType = u("аналоговый");
    in.Medium = u("жидкость");
    in.ExProtection = u("б/в");
    in.LocalIndication = u("нет");
    in.Contact1 = in.Contact2 = u("нр");
    in.Aggressiveness = u("нейтральная");
    in.OutputPart = u("с клеммной головкой");
    in.Form = u("прямая");
    in.Nsc = u("ХА");
    in.Wiring = u("четырехпроводная");
    in.Thread = u("M20x1,5 наружная");
    in.DiscreteSignal = u("Релейный индуктивный");
    in.AnalogSignal = u("естественный");
    in.PowerSupply = u("без доп. ИП");
    in.PureMedium = true;
    in.PN = 40;
    in.MaxTemperature = 400;
    in.Overpressure = 1000;
    in.Accuracy = 1;
    in.MinAmbientTemperature = -20;
    in.MaxAmbientTemperature = 40;
    in.Zones = in.SensingElements = 1;
    in.MountLength = 100;
    in.CableLength = 1000;
    in.DN = 50;
    in.ConnectionKind = 1;
    in.GostSurfaceForm = u("исп.1 ГОСТ 12815-80");
    return in;
}

// The base, the optional buffering and the input are made once before the timed loop; each
// iteration builds a new TemperatureModelSearch and runs it. The counters keep the last
// iteration's counts.
template <bool Buffered, bool Flexible> void Search(benchmark::State& state) {
    const auto settings = SettingsOf(state);
    CTemperatureBase base(settings);
    // Buffering runs outside the timing, so the buffered rows are shared by every iteration.
    if (Buffered)
        BufferTemperatureModels(base, settings, nullptr);
    const SearchSettings<Flexible> flag;
    const TemperatureInputData point = Point();
    std::int64_t models = 0, selected = 0;
    for (auto _ : state) {
        TemperatureModelSearch search(base, flag);
        const auto found = search.Run(point);
        models = search.ModelNames().size();
        selected = static_cast<std::int64_t>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    PerModel(state, models);
    state.counters["selected"] = static_cast<double>(selected);
}

// One read the unbuffered run asked for: its statement and its key, when it has one.
struct Read {
    // An index into Recording::statements, and so also into BareReads' vector of prepared handles.
    int statement;
    QByteArray key;
    // False when the expanded text held no " = '" literal; the key then stays empty and the replay
    // binds nothing for this read.
    bool keyed;
};

// Distinct statement texts in first-seen order, and every read in call order; because reads refer
// to texts by index, each text is prepared only once.
struct Recording {
    QStringList statements;
    std::vector<Read> reads;
};

// The text literal bound after "= " in an expanded statement, its quotes undone.
QByteArray BoundText(const QByteArray& expanded, bool& keyed) {
    // Only the first " = '" is used. Reading starts at at + 4, just past those four characters. A
    // doubled quote yields one quote and a single quote ends the key: for ... = 'ab''c' the key is
    // ab'c.
    const qsizetype at = expanded.indexOf(" = '");
    keyed = at >= 0;
    QByteArray key;
    if (!keyed)
        return key;
    for (qsizetype i = at + 4; i < expanded.size(); ++i) {
        if (expanded[i] == '\'') {
            if (i + 1 < expanded.size() && expanded[i + 1] == '\'') {
                key += '\'';
                ++i;
                continue;
            }
            break;
        }
        key += expanded[i];
    }
    return key;
}

void Record(Recording& rec, const QString& text, const QByteArray& expanded) {
    if (!text.startsWith(QStringLiteral("SELECT")))
        return; // BEGIN and COMMIT: the replay holds its own transaction
    // An exact-text lookup removes duplicates; the first occurrence fixes a text's index.
    qsizetype index = rec.statements.indexOf(text);
    if (index < 0) {
        index = rec.statements.size();
        rec.statements << text;
    }
    Read read{static_cast<int>(index), {}, false};
    read.key = BoundText(expanded, read.keyed);
    rec.reads.push_back(std::move(read));
}

// The reads of one unbuffered search, names included.
template <bool Flexible> Recording RecordReads(const catalogue::ConnectionSettings& settings) {
    // A fresh unbuffered base; the trace is alive for the whole Run, so every statement of that
    // run passes through Record.
    CTemperatureBase base(settings);
    Recording rec;
    const catalogue::StatementTrace trace(
        base.DatabaseConnection(),
        [&rec](const QString& text, const QByteArray& expanded) { Record(rec, text, expanded); });
    const SearchSettings<Flexible> flag;
    TemperatureModelSearch search(base, flag);
    search.Run(Point());
    return rec;
}

// Fetches each column by its type, so the replay pays for value extraction and not only for
// stepping; text and blob columns take the default branch and become a QString.
void ReadRow(sqlite3_stmt* stmt) {
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, i));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, i));
            break;
        case SQLITE_NULL:
            break;
        default: {
            QString v =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                  sqlite3_column_bytes(stmt, i));
            benchmark::DoNotOptimize(v.data());
        }
        }
    }
}

// The reads are recorded once, outside the timing. Each distinct text is prepared with
// SQLITE_PREPARE_PERSISTENT into a vector parallel to rec.statements, and every iteration replays
// all reads in order between one BEGIN and one COMMIT.
template <bool Flexible> void BareReads(benchmark::State& state) {
    const auto settings = SettingsOf(state);
    const Recording rec = RecordReads<Flexible>(settings);
    sqlite3* db = nullptr;
    // Opens the same file read-only by its path, apart from the catalogue's connection.
    sqlite3_open_v2(kFiles[state.range(0)], &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<sqlite3_stmt*> statements;
    for (const QString& text : rec.statements) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db, text.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr);
        statements.push_back(stmt);
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const Read& r : rec.reads) {
            sqlite3_stmt* stmt = statements[static_cast<std::size_t>(r.statement)];
            if (r.keyed)
                sqlite3_bind_text(stmt, 1, r.key.constData(), static_cast<int>(r.key.size()),
                                  SQLITE_STATIC);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ReadRow(stmt);
            // Resetting lets the next read run the same handle with its own key.
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* stmt : statements)
        sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Each iteration runs this many reads over this many distinct statements.
    state.counters["reads"] = static_cast<double>(rec.reads.size());
    state.counters["statements"] = static_cast<double>(rec.statements.size());
}

} // namespace

// Every benchmark runs on the sample (0) and the ten-fold catalogue (1), reported in milliseconds.
#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

BENCHMARK(Search<false, false>)->Name("StrictSearchUnbuffered") BOTH;
BENCHMARK(BareReads<false>)->Name("BareReadsOfTheUnbufferedRun") BOTH;
BENCHMARK(Search<true, false>)->Name("StrictSearchBuffered") BOTH;
BENCHMARK(Search<false, true>)->Name("FlexibleSearchUnbuffered") BOTH;
BENCHMARK(BareReads<true>)->Name("BareReadsOfTheFlexibleRun") BOTH;
BENCHMARK(Search<true, true>)->Name("FlexibleSearchBuffered") BOTH;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
