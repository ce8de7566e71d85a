// The catalogue tree's fill (offscreen) on the sample catalogue (argument 0) and the ten-fold one
// (1), beside the catalogue objects' reads of the four kinds' producers and tree records that the
// fill makes, and the floor: the same rows read with the SQLite C API (statements prepared once,
// in one read transaction). The ratios are printed after the runs.
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/System.h"
#include "shell/ConnectionFiles.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "Ratios.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const char* const kFiles[] = {DRAVONEL_SAMPLE_CATALOGUE, DRAVONEL_X10_CATALOGUE};

// The process-wide catalogue objects over one catalogue.
struct Catalogue {
    explicit Catalogue(int which) {
        static QTemporaryDir store;
        platform::Registry::SetStoreFolder(store.path());
        platform::SetApplicationFolder(store.path());
        if (!RSettings)
            RSettings = new CRSettings;
        RSettings->SetBasePath(QString::fromUtf8(kFiles[which]));
        // The catalogue objects read the path the settings hold, as the program's do.
        TemperatureBase = new CTemperatureBase(CatalogueSettingsSource());
        PressureBase = new CPressureBase(CatalogueSettingsSource());
        LevelBase = new CLevelBase(CatalogueSettingsSource());
        FlowBase = new CFlowBase(CatalogueSettingsSource());
    }
    ~Catalogue() {
        delete TemperatureBase;
        delete PressureBase;
        delete LevelBase;
        delete FlowBase;
        TemperatureBase = nullptr;
        PressureBase = nullptr;
        LevelBase = nullptr;
        FlowBase = nullptr;
    }
};

int Nodes(const TForm1& form) {
    return int(form.NodeTexts().size());
}

void TreeFill(benchmark::State& state) {
    Catalogue catalogue(int(state.range(0)));
    TForm1 form;
    for (auto _ : state)
        form.FillCatalogueTree();
    state.counters["nodes"] = Nodes(form);
}

template <class Base, class Record> std::size_t ReadKind(Base* base) {
    platform::StringList producers(true);
    base->GetProducers(producers);
    std::vector<Record> records;
    base->GetTreeRecords(records);
    benchmark::DoNotOptimize(records.data());
    return records.size() + std::size_t(producers.Count());
}

void CatalogueReads(benchmark::State& state) {
    Catalogue catalogue(int(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = ReadKind<CTemperatureBase, TTreeRecord>(TemperatureBase) +
               ReadKind<CPressureBase, PTreeRecord>(PressureBase) +
               ReadKind<CLevelBase, LTreeRecord>(LevelBase) +
               ReadKind<CFlowBase, FTreeRecord>(FlowBase);
    }
    state.counters["rows"] = double(rows);
}

// The floor: every producer and tree-record row, texts copied out, no records made, no sort;
// the statements prepared once, all in one read transaction.
void SqliteFloor(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFiles[state.range(0)], &db, SQLITE_OPEN_READONLY, nullptr);
    const char* const statements[] = {
        "SELECT Producer FROM Producers",
        "SELECT TemperatureSensorModel, TemperatureSensorSeries, Producer FROM TemperatureSensors",
        "SELECT Producer FROM PressureProducers",
        "SELECT ModelName, PressureSeries, Producer FROM PressureModels",
        "SELECT Producer FROM LevelProducers",
        "SELECT LevelModel, LevelSeries, Producer FROM LevelModels",
        "SELECT Producer FROM FlowProducers",
        "SELECT FlowModel, FlowSeries, Producer FROM FlowModels"};
    std::vector<sqlite3_stmt*> prepared;
    for (const char* sql : statements) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        prepared.push_back(s);
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* s : prepared) {
            sqlite3_reset(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    QString text =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c));
                    benchmark::DoNotOptimize(text);
                }
                ++rows;
            }
            sqlite3_reset(s);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = double(rows);
    for (sqlite3_stmt* s : prepared)
        sqlite3_finalize(s);
    sqlite3_close(db);
}

#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
BENCHMARK(TreeFill) BOTH;
BENCHMARK(CatalogueReads) BOTH;
BENCHMARK(SqliteFloor) BOTH;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<bench::Ratio> ratios;
    bench::AddOnBoth(ratios, "tree fill / floor", "TreeFill", "SqliteFloor");
    bench::AddOnBoth(ratios, "catalogue reads / floor", "CatalogueReads", "SqliteFloor");
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
