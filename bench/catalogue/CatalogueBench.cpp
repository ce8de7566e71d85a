// Catalogue reads on the sample catalogue (argument 0) and on the ten-fold synthetic one (1):
// tree records of every kind beside the floor, the bare SELECT of the same columns through the
// SQLite C API (prepared once, in one read transaction), producer lists, and every rule table of
// every model, reported per model. The ratios to the floors are printed after the runs.
#include "BenchCatalogue.h"
#include "Ratios.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/StringList.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

using bench::kFiles;
using bench::PerModel;
using bench::UseCatalogue;

// Runs one statement through a named Qt SQL connection opened read-only on catalogue file `which`,
// and returns the first column of every row as text. It is called before timing to collect the
// model keys that RuleTables loads.
QStringList Column(int which, const QString& statement) {
    // A fixed connection name, so each call adds the connection, uses it and removes it before the
    // next call adds it again.
    const QString name = QStringLiteral("bench-keys");
    QStringList values;
    {
        // The connection and query live in this inner scope so that both are destroyed before
        // removeDatabase runs. Qt expects no live handle on a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromUtf8(kFiles[which]));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        q.exec(statement);
        while (q.next())
            values << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

// Times GetTreeRecords of one catalogue base. UseCatalogue picks the sample catalogue (0) or the
// ten-fold one (1) before the base is built from CatalogueSource, so the base reads the file the
// argument names.
template <class Base, class Record> void TreeRecords(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    // The base is built once, outside the timed loop, so only the reads are timed.
    Base base(bench::CatalogueSource());
    std::size_t count = 0;
    for (auto _ : state) {
        // A fresh vector each iteration, so no capacity from an earlier pass lowers the cost.
        std::vector<Record> list;
        base.GetTreeRecords(list);
        count = list.size();
        // DoNotOptimize on the data pointer keeps the filled vector from being optimised away.
        benchmark::DoNotOptimize(list.data());
    }
    // The record count of the last iteration is passed to PerModel as the number of models.
    PerModel(state, static_cast<std::int64_t>(count));
}

// The same rows and columns as the tree read, with no records made and no sort.
void BareSelect(benchmark::State& state, const char* table, const char* model,
                const char* series) {
    // The argument picks the file directly. The floor bypasses UseCatalogue and CatalogueSource
    // and opens the file through the C API.
    const int which = static_cast<int>(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFiles[which], &db, SQLITE_OPEN_READONLY, nullptr);
    // For the Temperature capture this builds SELECT "TemperatureSensorModel",
    // "TemperatureSensorSeries", "Producer" FROM "TemperatureSensors".
    const QByteArray sql = QStringLiteral("SELECT \"%1\", \"%2\", \"Producer\" FROM \"%3\"")
                               .arg(QLatin1String(model), QLatin1String(series),
                                    QLatin1String(table))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Prepared once with the persistent hint, since the statement is stepped again in every
    // iteration. Only stepping is timed.
    sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    std::int64_t rows = 0;
    for (auto _ : state) {
        // Each pass is wrapped in BEGIN and COMMIT, so it pays for one read transaction just as
        // the tree read does.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // All three columns are asked for as text, which makes SQLite produce the text, but
            // nothing is copied.
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        // Rewinds the statement so the next iteration steps it from the first row again.
        sqlite3_reset(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The statement is finalised before the connection is closed, because sqlite3_close does not
    // close a connection that still has unfinalised statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Rows counted in the last pass, handed to PerModel.
    PerModel(state, rows);
}

// Times GetProducers into a fresh StringList each iteration. The list is put in sorted mode before
// it is filled. No per-model counter is set, so the report is the time per call.
template <class Base> void Producers(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    Base base(bench::CatalogueSource());
    for (auto _ : state) {
        platform::StringList list;
        list.SetSorted(true);
        base.GetProducers(list);
        benchmark::DoNotOptimize(list.Count());
    }
}

// Both rule tables of every model of one kind, as an engine loads them for each candidate.
template <class Base, class CodeList, class TemplateList, class... Kind>
void RuleTables(benchmark::State& state, const char* keys, Kind... kinds) {
    // The keys are collected with Column before timing. Each iteration then loads both tables for
    // every key.
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    const QStringList modelKeys = Column(which, QString::fromUtf8(keys));
    Base base(bench::CatalogueSource());
    for (auto _ : state) {
        for (const QString& key : modelKeys) {
            // Fresh lists per key, so no rows carry over from the previous model.
            CodeList codes;
            TemplateList templates;
            base.LoadOrderingCodes(key, kinds..., codes);
            // With one kind byte k, the ordering codes load with k and the templates with k + 1.
            // For example, FlowMeter passes 0, giving 0 and 1, and FlowTransducer passes 2, giving
            // 2 and 3. The addition widens to int, so the result is cast back to uint8_t. With no
            // kind, the templates overload without a kind is used.
            if constexpr (sizeof...(kinds) == 1)
                base.LoadSpecTemplates(key, static_cast<std::uint8_t>(kinds + 1)..., templates);
            else
                base.LoadSpecTemplates(key, templates);
            benchmark::DoNotOptimize(codes.data());
            benchmark::DoNotOptimize(templates.data());
        }
    }
    // The count is one per key in the column, so the time is reported per model.
    PerModel(state, modelKeys.size());
}

} // namespace

// Every benchmark that uses this macro runs on argument 0 and on argument 1, reported in
// milliseconds.
#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

BENCHMARK(TreeRecords<CTemperatureBase, TTreeRecord>) BOTH;
// BENCHMARK_CAPTURE names this "BareSelect/Temperature". The ratios at the end look it up by that
// name.
BENCHMARK_CAPTURE(BareSelect, Temperature, "TemperatureSensors", "TemperatureSensorModel",
                  "TemperatureSensorSeries") BOTH;
BENCHMARK(TreeRecords<CPressureBase, PTreeRecord>) BOTH;
BENCHMARK_CAPTURE(BareSelect, Pressure, "PressureModels", "ModelName", "PressureSeries") BOTH;
BENCHMARK(TreeRecords<CLevelBase, LTreeRecord>) BOTH;
BENCHMARK_CAPTURE(BareSelect, Level, "LevelModels", "LevelModel", "LevelSeries") BOTH;
BENCHMARK(TreeRecords<CFlowBase, FTreeRecord>) BOTH;
BENCHMARK_CAPTURE(BareSelect, Flow, "FlowModels", "FlowModel", "FlowSeries") BOTH;

BENCHMARK(Producers<CTemperatureBase>) BOTH;
BENCHMARK(Producers<CPressureBase>) BOTH;
BENCHMARK(Producers<CLevelBase>) BOTH;
BENCHMARK(Producers<CFlowBase>) BOTH;

int main(int argc, char** argv) {
    // The application object comes first, because Qt loads the QSQLITE driver that Column uses as
    // a plugin, and that needs a QCoreApplication.
    QCoreApplication app(argc, argv);
    // The rule-table runs are registered here at run time, each as a lambda that fixes its key
    // query and kind byte. They must be registered before RunWithRatios is called.
    benchmark::RegisterBenchmark(
        "RuleTables/TemperatureSensor",
        [](benchmark::State& s) {
            RuleTables<CTemperatureBase, TemperatureOrderingCodesList, TemperatureSpecTemplatesList>(
                s, "SELECT \"TemperatureOrderingCodeKey\" FROM \"TemperatureSensors\"",
                std::uint8_t(CTemperatureBase::SensorOrderingCodes));
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/Thermowell",
        [](benchmark::State& s) {
            RuleTables<CTemperatureBase, TemperatureOrderingCodesList, TemperatureSpecTemplatesList>(
                s, "SELECT \"ThermowellModelOrderingCodeKey\" FROM \"TemperatureThermowells\"",
                std::uint8_t(CTemperatureBase::ThermowellOrderingCodes));
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/TemperatureTransducer",
        [](benchmark::State& s) {
            RuleTables<CTemperatureBase, TemperatureOrderingCodesList, TemperatureSpecTemplatesList>(
                s,
                "SELECT \"TemperatureTransducerModelOrderingCodeKey\" FROM "
                "\"TemperatureTransducers\"",
                std::uint8_t(CTemperatureBase::TransducerOrderingCodes));
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/Pressure",
        [](benchmark::State& s) {
            RuleTables<CPressureBase, PressureOrderingCodesList, PressureSpecTemplatesList>(
                s, "SELECT \"OCKey\" FROM \"PressureModels\"");
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/Permeator",
        [](benchmark::State& s) {
            RuleTables<CPermeatorBase, PermeatorOrderingCodesList, PermeatorSpecTemplatesList>(
                s, "SELECT \"PermeatorModel\" FROM \"Permeators\"");
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/Level",
        [](benchmark::State& s) {
            RuleTables<CLevelBase, LevelOrderingCodesList, LevelSpecTemplatesList>(
                s, "SELECT \"LevelModelOCKey\" FROM \"LevelModels\"");
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/FlowMeter",
        [](benchmark::State& s) {
            // Kind 0 is used for the meter codes, so its templates load with 1.
            RuleTables<CFlowBase, FlowOrderingCodesList, FlowSpecTemplatesList>(
                s, "SELECT \"FlowOCKey\" FROM \"FlowModels\"", std::uint8_t(0));
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/FlowTransducer",
        [](benchmark::State& s) {
            // Kind 2 is used for the transducer codes, so its templates load with 3.
            RuleTables<CFlowBase, FlowOrderingCodesList, FlowSpecTemplatesList>(
                s, "SELECT \"FlowTransducerOC\" FROM \"FlowTransducers\"", std::uint8_t(2));
        }) BOTH;
    std::vector<bench::Ratio> ratios;
    // Each first string must match, character for character, the name BENCHMARK gave the template
    // run from its source text, including the space after the comma.
    const std::pair<const char*, const char*> trees[] = {
        {"TreeRecords<CTemperatureBase, TTreeRecord>", "Temperature"},
        {"TreeRecords<CPressureBase, PTreeRecord>", "Pressure"},
        {"TreeRecords<CLevelBase, LTreeRecord>", "Level"},
        {"TreeRecords<CFlowBase, FTreeRecord>", "Flow"}};
    // Each kind pairs its tree read with BareSelect/<kind> under the label "<kind> tree records /
    // floor".
    for (const auto& [tree, kind] : trees)
        bench::AddOnBoth(ratios, std::string(kind) + " tree records / floor", tree,
                         std::string("BareSelect/") + kind);
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
