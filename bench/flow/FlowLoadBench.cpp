// Flow-meter and flow-transducer loads on the sample catalogue (argument 0) and on the ten-fold
// synthetic one (1), per model, side by side with the bare reads of the same rows (the same
// filtered statements through the data-access layer, and the floor: the raw SQLite C API with
// every statement prepared once and re-bound, in one read transaction per model as the load
// holds) and with the buffered lookup of the same models from placed objects. Then the engine on
// loaded meters: the requirement chain for one requirement, and composing code and description
// from loaded rule rows beside the raw read of those rows. Last, the search of one measuring
// point over the whole catalogue, unbuffered and buffered, beside the floor of the unbuffered
// run: the raw read of every row it reads, in one read transaction as the run holds. The
// buffered lookups and searches run on the hundred-fold catalogue (2) as well: their cost per
// model must not grow with the catalogue. The ratios to the floors are printed after the runs.
#include "catalogue/DataAccess.h"
#include "catalogue/FlowCatalogue.h"
#include "flow/FlowMeter.h"
#include "flow/FlowSearch.h"
#include "flow/FlowTransducer.h"
#include "BenchCatalogue.h"
#include "Ratios.h"
#include "RawTransaction.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using bench::kFiles;
using bench::PerModel;
using bench::UseCatalogue;

// The tables a load reads, in its order; a guard names the model flags that open a table.
struct LoadTable {
    const char* table;
    std::vector<const char*> guard;
};

const std::vector<LoadTable> kMeterTables = {
    {"FlowModels", {}},
    {"FlowModels__Aggressivities", {}},
    {"FlowModels__DiscreteSettings", {"Discrete"}},
    {"FlowModels__DNList", {}},
    {"FlowModels__Electroconductivities", {}},
    {"FlowModels__Flanges", {"Flange", "Flangeless"}},
    {"FlowModels__FlowRanges", {}},
    {"FlowModels__FlowSpeeds", {}},
    {"FlowModels__FlowTransducers", {}},
    {"FlowModels__Indicators", {}},
    {"FlowModels__KinematicViscosities", {}},
    {"FlowModels__KMinSpeedCompute", {}},
    {"FlowModels__Threads", {"Thread"}},
    {"FlowModels__ImplosionProtection", {}},
    {"FlowModels__OutputSignals", {}},
    {"FlowModels__PowerSources", {}},
    {"FlowModels__ProcessTAmbTRelations", {}},
    {"FlowModels__ProcessTPRelations", {}},
    {"FlowModels__RotametersCapacities", {}},
    {"FlowModels__SignalCables", {}},
    {"FlowModels__Types", {}},
    {"FlowModels__SrvCalcCavitation", {}},
    {"FlowModels__SrvCalcCoriolisPressureLoss", {}},
    {"FlowModels__SrvCalcMinSpeed", {}},
    {"FlowModels__SrvCalcPressureLoss", {}},
    {"FlowModels__SrvCalcVAPressureLoss", {}},
    {"FlowModels__SrvCalcRangeLimits", {}},
    {"FlowModels__SrvCalcSpeedDensity", {}},
    {"FlowModels__SrvCalcSpeedViscosity", {}},
    {"FlowModels__SrvReynolds", {}},
};

const std::vector<LoadTable> kTransducerTables = {
    {"FlowTransducers", {}},
    {"FlowTransducers__DiscreteSettings", {"Discrete"}},
    {"FlowTransducers__ImplosionProtection", {}},
    {"FlowTransducers__Indicators", {}},
    {"FlowTransducers__OutputSignals", {}},
    {"FlowTransducers__PowerSources", {}},
    {"FlowTransducers__SignalCables", {}},
};

// One table's statement as the load writes it: every column but the key (all of them for the
// main table, whose first row only is read), the key bound.
struct Statement {
    QString table;
    QString sql;
    std::vector<const char*> guard;
    QStringList columns;
};

sqlite3* OpenRaw(int which) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFiles[which], &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

std::vector<Statement> Statements(int which, const std::vector<LoadTable>& tables,
                                  const char* key) {
    sqlite3* db = OpenRaw(which);
    std::vector<Statement> out;
    for (const LoadTable& t : tables) {
        Statement s{QString::fromLatin1(t.table), {}, t.guard, {}};
        const bool main = &t == &tables.front();
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("PRAGMA table_info([%1])").arg(s.table).toUtf8(),
                           -1, &info, nullptr);
        QStringList bracketed;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString column =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            if (main || column != QLatin1String(key)) {
                s.columns << column;
                bracketed << QLatin1Char('[') + column + QLatin1Char(']');
            }
        }
        sqlite3_finalize(info);
        s.sql = QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = ? ORDER BY rowid%4")
                    .arg(bracketed.join(QStringLiteral(", ")), s.table, QLatin1String(key),
                         main ? QStringLiteral(" LIMIT 1") : QString());
        out.push_back(std::move(s));
    }
    sqlite3_close(db);
    return out;
}

QStringList Names(int which, const char* table, const char* column) {
    sqlite3* db = OpenRaw(which);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT [%1] FROM [%2]")
                               .arg(QLatin1String(column), QLatin1String(table))
                               .toUtf8(),
                       -1, &st, nullptr);
    QStringList names;
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

struct Kind {
    const char* table;
    const char* key;
    const std::vector<LoadTable>* tables;
};

const Kind kMeters{"FlowModels", "FlowModel", &kMeterTables};
const Kind kTransducers{"FlowTransducers", "FlowTransducer", &kTransducerTables};

// Whether the main row read so far opens a guarded table.
bool Opens(const Statement& s, const Statement& main, const std::vector<bool>& mainRow) {
    if (s.guard.empty())
        return true;
    for (const char* flag : s.guard) {
        const auto i = static_cast<std::size_t>(main.columns.indexOf(QLatin1String(flag)));
        if (i < mainRow.size() && mainRow[i])
            return true;
    }
    return false;
}

void Load(benchmark::State& state, const Kind* kind) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    auto base = std::make_unique<CFlowBase>(bench::CatalogueSource());
    const QStringList names = Names(which, kind->table, kind->key);
    for (auto _ : state) {
        for (const QString& name : names) {
            if (kind == &kMeters) {
                FlowTechData data;
                FlowMeterRows rows;
                base->LoadMeterModel(name, data, rows);
                benchmark::DoNotOptimize(rows.Types.data());
            } else {
                FlowTransducerTechData data;
                FlowTransducerRows rows;
                base->LoadTransducerModel(name, data, rows);
                benchmark::DoNotOptimize(rows.OutputSignals.data());
            }
        }
    }
    PerModel(state, names.size());
}

// The same statements through the data-access layer, every value read and none kept.
void BareRead(benchmark::State& state, const Kind* kind) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    catalogue::Connection connection(bench::CatalogueSource());
    const std::vector<Statement> statements = Statements(which, *kind->tables, kind->key);
    const QStringList names = Names(which, kind->table, kind->key);
    for (auto _ : state) {
        for (const QString& name : names) {
            catalogue::ReadTransaction transaction(connection);
            std::vector<bool> mainRow;
            for (const Statement& s : statements) {
                if (!Opens(s, statements.front(), mainRow))
                    continue;
                auto read = catalogue::TableRead::Statement(connection, s.table, s.sql, {name});
                while (read.Next()) {
                    for (int i = 0; i < s.columns.size(); ++i) {
                        const QVariant v = read.Value(i);
                        benchmark::DoNotOptimize(v.constData());
                        if (&s == &statements.front())
                            mainRow.push_back(v.toBool());
                    }
                }
            }
        }
    }
    PerModel(state, names.size());
}

// A kind's statements prepared once on a raw connection, to be re-bound per model.
std::vector<sqlite3_stmt*> Prepare(sqlite3* db, const std::vector<Statement>& statements) {
    std::vector<sqlite3_stmt*> prepared;
    for (const Statement& s : statements) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(db, s.sql.toUtf8(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        prepared.push_back(st);
    }
    return prepared;
}

void Finalize(const std::vector<sqlite3_stmt*>& prepared) {
    for (sqlite3_stmt* st : prepared)
        sqlite3_finalize(st);
}

// One model's rows through its prepared statements (bound to `key` when they take one), every
// value read and none kept; a guarded table is read only when the main row opens it.
void ReadRaw(const std::vector<Statement>& statements, const std::vector<sqlite3_stmt*>& prepared,
             const QByteArray& key) {
    std::vector<bool> mainRow;
    for (std::size_t t = 0; t < statements.size(); ++t) {
        if (!Opens(statements[t], statements.front(), mainRow))
            continue;
        sqlite3_stmt* st = prepared[t];
        if (sqlite3_bind_parameter_count(st) > 0)
            sqlite3_bind_text(st, 1, key.constData(), key.size(), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(st);
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                }
                if (t == 0)
                    mainRow.push_back(sqlite3_column_int(st, i) != 0);
            }
        }
        sqlite3_reset(st);
    }
}

std::vector<QByteArray> Utf8(const QStringList& names) {
    std::vector<QByteArray> keys;
    for (const QString& name : names)
        keys.push_back(name.toUtf8());
    return keys;
}

// The floor: raw SQLite, each statement prepared once and re-bound per model, one read
// transaction per model.
void RawSqlite(benchmark::State& state, const Kind* kind) {
    const int which = static_cast<int>(state.range(0));
    const std::vector<Statement> statements = Statements(which, *kind->tables, kind->key);
    const QStringList names = Names(which, kind->table, kind->key);
    sqlite3* db = OpenRaw(which);
    const std::vector<sqlite3_stmt*> prepared = Prepare(db, statements);
    const std::vector<QByteArray> keys = Utf8(names);
    bench::RawTransaction transaction(db);
    for (auto _ : state) {
        for (const QByteArray& key : keys) {
            transaction.Begin();
            ReadRaw(statements, prepared, key);
            transaction.Commit();
        }
    }
    Finalize(prepared);
    sqlite3_close_v2(db);
    PerModel(state, names.size());
}

// Every model placed as a loaded engine object, then looked up by name.
void BufferedLookup(benchmark::State& state, const Kind* kind) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    auto base = std::make_unique<CFlowBase>(bench::CatalogueSource());
    const QStringList names = Names(which, kind->table, kind->key);
    for (const QString& name : names) {
        if (kind == &kMeters) {
            auto meter = std::make_unique<CFlowMeter>(*base);
            meter->LoadTechData(name);
            base->PlaceBufferedMeter(std::move(meter));
        } else {
            auto transducer = std::make_unique<CFlowTransducer>(*base);
            transducer->LoadTechData(name);
            base->PlaceBufferedTransducer(std::move(transducer));
        }
    }
    for (auto _ : state) {
        for (const QString& name : names) {
            if (kind == &kMeters) {
                FlowTechData data;
                FlowMeterRows rows;
                base->GetBufferedMeterModel(name, data, rows, true);
                benchmark::DoNotOptimize(rows.Types.data());
            } else {
                FlowTransducerTechData data;
                FlowTransducerRows rows;
                base->GetBufferedTransducerModel(name, data, rows, 1);
                benchmark::DoNotOptimize(rows.OutputSignals.data());
            }
        }
    }
    PerModel(state, names.size());
}

// ---- The engine on loaded meters ----------------------------------------------------------

// A liquid point that most meters meet far into their chain.
FlowInputData BenchPoint() {
    FlowInputData in;
    in.FlowKind = QStringLiteral("объемный");
    in.Medium = QStringLiteral("жидкость");
    in.Aggressivity = QStringLiteral("нейтральная");
    in.ControlType = QStringLiteral("аналоговый");
    in.ExProtection = QStringLiteral("без взрывозащиты");
    in.LocalIndication = QStringLiteral("нет");
    in.Producer = QStringLiteral("*");
    in.MeterType = QStringLiteral("интегрированный");
    in.ConnectionType = QStringLiteral("фланцевое");
    in.OutputSignal = QStringLiteral("4-20 мА");
    in.PowerSource = QStringLiteral("24 В");
    in.MaxFlow = 12;
    in.MaxPressure = 600;
    in.Accuracy = 2.5F;
    in.MaxProcessTemperature = 60;
    in.MaxAmbientTemperature = 30;
    return in;
}

std::vector<std::unique_ptr<CFlowMeter>> LoadedMeters(int which, CFlowBase& base) {
    std::vector<std::unique_ptr<CFlowMeter>> meters;
    for (const QString& name : Names(which, "FlowModels", "FlowModel")) {
        auto meter = std::make_unique<CFlowMeter>(base);
        meter->SetInputData(BenchPoint());
        meter->LoadTechData(name);
        meter->LoadOrderingCodes(meter->TechData.FlowOCKey, 0);
        meter->LoadSpecTemplates(meter->TechData.FlowOCKey, 1);
        if (!meter->Rows.DNList.empty())
            meter->ChosenDN = meter->Rows.DNList.front().MeterDN;
        meters.push_back(std::move(meter));
    }
    return meters;
}

// The requirement chain of each meter for one requirement (a sensor's chain reads its
// transducers from the catalogue).
void Chain(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    auto base = std::make_unique<CFlowBase>(bench::CatalogueSource());
    auto meters = LoadedMeters(which, *base);
    for (auto _ : state) {
        for (auto& meter : meters) {
            meter->SetInputData(BenchPoint());
            benchmark::DoNotOptimize(meter->TechData.SensorOnly ? meter->CheckSensorRequirements()
                                                                : meter->CheckMeterRequirements());
        }
    }
    PerModel(state, static_cast<std::int64_t>(meters.size()));
}

// Code and description of each meter from its loaded rule rows, composed afresh each time.
void Compose(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    auto base = std::make_unique<CFlowBase>(bench::CatalogueSource());
    auto meters = LoadedMeters(which, *base);
    for (auto _ : state) {
        for (auto& meter : meters) {
            meter->OrderingCode.clear();
            meter->CodeText.clear();
            meter->SpecDescription.clear();
            meter->AdoptedRows.clear();
            meter->ComposeOrderingCode();
            meter->ComposeSpecDescription();
            benchmark::DoNotOptimize(meter->FullSpecDescription.constData());
        }
    }
    PerModel(state, static_cast<std::int64_t>(meters.size()));
}

// The floor for the composition: the bare read of each meter's rule rows, raw SQLite with both
// statements prepared once and re-bound, in one read transaction.
void RuleRowsRaw(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const QStringList keys = Names(which, "FlowModels", "FlowOCKey");
    sqlite3* db = OpenRaw(which);
    const char* sql[] = {
        "SELECT * FROM [FlowModels__OrderingCodes] WHERE [FlowOCKey] = ? ORDER BY rowid",
        "SELECT * FROM [FlowModels__SpecTemplates] WHERE [FlowOCKey] = ? ORDER BY rowid"};
    std::vector<sqlite3_stmt*> prepared;
    for (const char* text : sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        prepared.push_back(st);
    }
    std::vector<QByteArray> bound;
    for (const QString& key : keys)
        bound.push_back(key.toUtf8());
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QByteArray& key : bound) {
            for (sqlite3_stmt* st : prepared) {
                sqlite3_bind_text(st, 1, key.constData(), key.size(), SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int i = 0; i < sqlite3_column_count(st); ++i)
                        benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                sqlite3_reset(st);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : prepared)
        sqlite3_finalize(st);
    sqlite3_close(db);
    PerModel(state, keys.size());
}

// ---- The search over a whole catalogue ----------------------------------------------------

// One water measuring point, which a meter of most principles fits.
FlowInputData SearchPoint() {
    FlowInputData in = BenchPoint();
    in.PowerSource = QStringLiteral("=24 В");
    in.SealingSurface = QStringLiteral("соединительный выступ");
    in.FlowUnits = QStringLiteral("м3/ч");
    in.Contact1 = QStringLiteral("НР");
    in.SetpointCount = 1;
    in.MinFlow = 3;
    in.PN = 16;
    in.MinPressure = 100;
    in.Density = 1000;
    in.Viscosity = 1;
    in.Compressibility = 1;
    in.MaxPressureLoss = 50;
    in.VapourPressure = 7.4F;
    in.Conductivity = 50;
    in.MinProcessTemperature = 20;
    in.MaxProcessTemperature = 40;
    in.MinAmbientTemperature = 5;
    return in;
}

void Search(benchmark::State& state, bool buffered) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    auto base = std::make_unique<CFlowBase>(bench::CatalogueSource());
    if (buffered)
        BufferFlowModels(*base);
    std::size_t models = 0;
    for (auto _ : state) {
        const FlowSearchResult result = SearchFlowMeters(*base, SearchPoint());
        models = result.Fits.size() + result.Rejected.size();
        benchmark::DoNotOptimize(result.Fits.data());
    }
    PerModel(state, static_cast<std::int64_t>(models));
}

// What an unbuffered search of SearchPoint reads, found by running it once: every model, the
// transducers tried for each sensor up to the one kept, the code rows of every fit and of its
// transducer.
struct SearchReads {
    QStringList models;
    QStringList transducers;
    QStringList meterCodeKeys;
    QStringList transducerCodeKeys;
};

SearchReads ReadsOfSearch(int which) {
    UseCatalogue(which);
    CFlowBase base(bench::CatalogueSource());
    SearchReads reads;
    const FlowSearchResult result = SearchFlowMeters(base, SearchPoint());
    std::vector<FTreeRecord> tree;
    base.GetTreeRecords(tree);
    for (const FTreeRecord& model : tree) {
        reads.models << model.Model;
        CFlowMeter meter(base);
        meter.SetInputData(SearchPoint());
        meter.LoadTechData(model.Model);
        if (!meter.TechData.SensorOnly || meter.CheckSensorRequirements() ||
            meter.FailedCheck == QLatin1String("FindTransducer")) {
            for (const auto& row : meter.Rows.FlowTransducers) {
                if (!meter.TechData.SensorOnly)
                    break;
                reads.transducers << row.FlowTransducer;
                if (row.FlowTransducer == meter.TransducerName)
                    break;
            }
        }
    }
    for (const FlowSearchFit& fit : result.Fits) {
        reads.meterCodeKeys << fit.Meter->TechData.FlowOCKey;
        if (!fit.Transducer.isEmpty())
            reads.transducerCodeKeys << fit.Meter->Transducer->TechData.FlowTransducerOC;
    }
    return reads;
}

Statement CodeStatement(const char* table, const char* key) {
    QStringList columns = {QStringLiteral("Position"), QStringLiteral("Value")};
    for (int i = 1; i <= 6; ++i)
        columns << QStringLiteral("Criterion%1").arg(i) << QStringLiteral("Value%1").arg(i);
    columns << QStringLiteral("Comment");
    QStringList bracketed;
    for (const QString& c : columns)
        bracketed << QLatin1Char('[') + c + QLatin1Char(']');
    return {QString::fromLatin1(table),
            QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = ? ORDER BY rowid")
                .arg(bracketed.join(QStringLiteral(", ")), QLatin1String(table),
                     QLatin1String(key)),
            {},
            columns};
}

// The floor for the unbuffered search: the same statements over the same keys with raw
// SQLite, each prepared once, in one read transaction as the search holds.
void SearchBareRead(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const SearchReads reads = ReadsOfSearch(which);
    const std::vector<Statement> tree = {
        {QStringLiteral("FlowModels"),
         QStringLiteral("SELECT [FlowModel], [FlowSeries], [Producer] FROM [FlowModels]"),
         {},
         {}}};
    const std::vector<Statement> meters = Statements(which, kMeterTables, "FlowModel");
    const std::vector<Statement> transducers =
        Statements(which, kTransducerTables, "FlowTransducer");
    const std::vector<Statement> meterCodes = {
        CodeStatement("FlowModels__OrderingCodes", "FlowOCKey")};
    const std::vector<Statement> transducerCodes = {
        CodeStatement("FlowTransducers__OrderingCodes", "FlowTransducerOCKey")};
    sqlite3* db = OpenRaw(which);
    const std::vector<std::pair<const std::vector<Statement>*, std::vector<QByteArray>>> plan = {
        {&tree, {QByteArray()}},
        {&meters, Utf8(reads.models)},
        {&transducers, Utf8(reads.transducers)},
        {&meterCodes, Utf8(reads.meterCodeKeys)},
        {&transducerCodes, Utf8(reads.transducerCodeKeys)}};
    std::vector<std::vector<sqlite3_stmt*>> prepared;
    for (const auto& [statements, keys] : plan)
        prepared.push_back(Prepare(db, *statements));
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::size_t p = 0; p < plan.size(); ++p)
            for (const QByteArray& key : plan[p].second)
                ReadRaw(*plan[p].first, prepared[p], key);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (const auto& p : prepared)
        Finalize(p);
    sqlite3_close(db);
    state.counters["transducers"] = static_cast<double>(reads.transducers.size());
    state.counters["fits"] = static_cast<double>(reads.meterCodeKeys.size());
    PerModel(state, reads.models.size());
}

} // namespace

#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
#define GROWING ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)

BENCHMARK_CAPTURE(Load, Meters, &kMeters) BOTH;
BENCHMARK_CAPTURE(BareRead, Meters, &kMeters) BOTH;
BENCHMARK_CAPTURE(RawSqlite, Meters, &kMeters) BOTH;
BENCHMARK_CAPTURE(BufferedLookup, Meters, &kMeters) GROWING;
BENCHMARK_CAPTURE(Load, Transducers, &kTransducers) BOTH;
BENCHMARK_CAPTURE(BareRead, Transducers, &kTransducers) BOTH;
BENCHMARK_CAPTURE(RawSqlite, Transducers, &kTransducers) BOTH;
BENCHMARK_CAPTURE(BufferedLookup, Transducers, &kTransducers) GROWING;
BENCHMARK(Chain) BOTH;
BENCHMARK(Compose) BOTH;
BENCHMARK(RuleRowsRaw) BOTH;
BENCHMARK_CAPTURE(Search, Unbuffered, false) BOTH;
BENCHMARK_CAPTURE(Search, Buffered, true) GROWING;
BENCHMARK(SearchBareRead) BOTH;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<bench::Ratio> ratios;
    bench::AddOnBoth(ratios, "meter load / floor", "Load/Meters", "RawSqlite/Meters", 2);
    bench::AddOnBoth(ratios, "meter bare read / floor", "BareRead/Meters", "RawSqlite/Meters");
    bench::AddOnBoth(ratios, "transducer load / floor", "Load/Transducers",
                     "RawSqlite/Transducers", 2);
    bench::AddOnBoth(ratios, "transducer bare read / floor", "BareRead/Transducers",
                     "RawSqlite/Transducers");
    bench::AddOnBoth(ratios, "unbuffered search / floor of its reads", "Search/Unbuffered",
                     "SearchBareRead", 2.5);
    bench::AddOnBoth(ratios, "buffered search / floor of the unbuffered reads", "Search/Buffered",
                     "SearchBareRead");
    bench::AddOnBoth(ratios, "compose / floor of the rule rows", "Compose", "RuleRowsRaw");
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
