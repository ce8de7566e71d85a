// Catalogue reads on the sample catalogue (argument 0) and on the ten-fold synthetic one (1):
// tree records of every kind beside the bare SELECT of the same columns, producer lists, and
// every rule table of every model, reported per model.
#include "BenchCatalogue.h"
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

namespace {

using bench::kFiles;
using bench::PerModel;
using bench::UseCatalogue;

QStringList Column(int which, const QString& statement) {
    const QString name = QStringLiteral("bench-keys");
    QStringList values;
    {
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

template <class Base, class Record> void TreeRecords(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    Base base;
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<Record> list;
        base.GetTreeRecords(list);
        count = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    PerModel(state, static_cast<std::int64_t>(count));
}

// The same rows and columns as the tree read, with no records made and no sort.
void BareSelect(benchmark::State& state, const char* table, const char* model,
                const char* series) {
    const int which = static_cast<int>(state.range(0));
    const QString name = QStringLiteral("bench-bare");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromUtf8(kFiles[which]));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        const QString sql = QStringLiteral("SELECT \"%1\", \"%2\", \"Producer\" FROM \"%3\"")
                                .arg(QLatin1String(model), QLatin1String(series),
                                     QLatin1String(table));
        std::int64_t rows = 0;
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(sql);
            rows = 0;
            while (q.next()) {
                QString a = q.value(0).toString(), b = q.value(1).toString(),
                        c = q.value(2).toString();
                benchmark::DoNotOptimize(a.data());
                benchmark::DoNotOptimize(b.data());
                benchmark::DoNotOptimize(c.data());
                ++rows;
            }
        }
        PerModel(state, rows);
    }
    QSqlDatabase::removeDatabase(name);
}

template <class Base> void Producers(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    Base base;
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
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    const QStringList modelKeys = Column(which, QString::fromUtf8(keys));
    Base base;
    for (auto _ : state) {
        for (const QString& key : modelKeys) {
            CodeList codes;
            TemplateList templates;
            base.LoadOrderingCodes(key, kinds..., codes);
            if constexpr (sizeof...(kinds) == 1)
                base.LoadSpecTemplates(key, static_cast<std::uint8_t>(kinds + 1)..., templates);
            else
                base.LoadSpecTemplates(key, templates);
            benchmark::DoNotOptimize(codes.data());
            benchmark::DoNotOptimize(templates.data());
        }
    }
    PerModel(state, modelKeys.size());
}

} // namespace

#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

BENCHMARK(TreeRecords<CTemperatureBase, TTreeRecord>) BOTH;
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
    QCoreApplication app(argc, argv);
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
            RuleTables<CFlowBase, FlowOrderingCodesList, FlowSpecTemplatesList>(
                s, "SELECT \"FlowOCKey\" FROM \"FlowModels\"", std::uint8_t(0));
        }) BOTH;
    benchmark::RegisterBenchmark(
        "RuleTables/FlowTransducer",
        [](benchmark::State& s) {
            RuleTables<CFlowBase, FlowOrderingCodesList, FlowSpecTemplatesList>(
                s, "SELECT \"FlowTransducerOC\" FROM \"FlowTransducers\"", std::uint8_t(2));
        }) BOTH;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
