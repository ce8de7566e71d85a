// The batch temperature search over 1,000 generated measuring points on the ten-fold catalogue
// with its temperature models buffered, the chooser taking the first candidate, without (0) and
// with (1) a specification. Side by side:
// - the whole batch: check, count, search, writes, save (and the specification);
// - the bare searches of the same converted rows, one service for the run;
// - the workbook work alone: the same check, count, reads, writes and save (and the same
//   specification rows), the codes known beforehand.
// Then the first 100 rows unbuffered, for the record. The ratios are printed after the runs.
#include "BenchCatalogue.h"
#include "batch/OfficeCheckerWorkbook.h"
#include "batch/OfficeInstances.h"
#include "batch/SensorBatchModel.h"
#include "batch/TemperatureBatch.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/Document.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Workbook.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// Rows that the sample's models answer with several fits, one and none (the sample's analog
// threaded point for any producer, for one producer, for a producer without such a model). The
// ten-fold catalogue holds every sample model ten times, so there they fit 20, 10 and 0 models.
// Cycled over the workbook.
std::vector<std::vector<QString>> RowKinds() {
    auto row = [](const QString& producer) {
        return std::vector<QString>{{},   "Контур", "Ж", "0",  "400", "1000", "О",  "Н",
                                    "100", "П",     "О", "1",  "А",   "",     "",   "1",
                                    "Б/В", "",      "",  "НЕТ", "-20", "40",  producer};
    };
    return {row("*"), row("МЕТРАН"), row("ТЕСЕЙ")};
}

QString SourceWorkbook(int rows) {
    const QString path = Folder().path() + QStringLiteral("/source-%1.xlsx").arg(rows);
    if (QFile::exists(path))
        return path;
    QFile::copy(QStringLiteral(DRAVONEL_TEMPLATES "/input.xlsx"), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const auto kinds = RowKinds();
    auto workbook = office::Workbook::Open(path);
    auto& sheet = workbook->Sheet(1);
    for (int r = 0; r < rows; ++r) {
        const auto& cells = kinds[std::size_t(r) % kinds.size()];
        sheet.SetCellText(r + 6, 1, QStringLiteral("TE-%1").arg(r + 1));
        for (std::size_t c = 1; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                sheet.SetCellText(r + 6, int(c) + 1, cells[c]);
    }
    workbook->Save();
    return path;
}

QString WorkCopy(const QString& source) {
    const QString path = Folder().path() + QStringLiteral("/work.xlsx");
    QFile::remove(path);
    QFile::copy(source, path);
    return path;
}

QString FreshSpec() {
    const QString path = Folder().path() + QStringLiteral("/spec.docx");
    QFile::remove(path);
    office::Document::CreateFromTemplate(QStringLiteral(DRAVONEL_TEMPLATES "/spec.dotx"), path);
    return path;
}

// The factory defaults of the settings store, as a first run has them.
CRSettings& Settings() {
    static std::unique_ptr<CRSettings> settings = [] {
        const QString store = Folder().path() + QStringLiteral("/config");
        QDir().mkpath(store);
        platform::Registry::SetStoreFolder(store);
        platform::SetApplicationFolder(Folder().path());
        auto s = std::make_unique<CRSettings>();
        platform::MessageRecorder quiet;
        s->Load();
        // The strict search.
        stTSettings t;
        stPSettings p;
        stLSettings l;
        stFSettings f;
        s->GetTSettings(t);
        s->GetPSettings(p);
        s->GetLSettings(l);
        s->GetFSettings(f);
        t.tflexible_search = false;
        s->SetSearchSettings(&t, &l, &p, &f);
        return s;
    }();
    return *settings;
}

// The ten-fold catalogue's objects: one buffered, one reading the database.
CTemperatureBase& Catalogue(bool buffered) {
    static std::optional<CTemperatureBase> bases[2];
    auto& base = bases[buffered ? 1 : 0];
    if (!base) {
        catalogue::ConnectionSettings settings;
        settings.BasePath = QString::fromUtf8(bench::kFiles[1]);
        base.emplace(settings);
        if (buffered)
            BufferTemperatureModels(*base, settings, nullptr);
    }
    TemperatureBase = &*base;
    return *base;
}

struct FirstCandidate : BatchModelChooser {
    bool ChooseModel(const QStringList&, const BatchResultList&,
                     const std::array<QString, 23>&) override {
        ChosenModelIndex = 0;
        return true;
    }
};

struct Silent : BatchProgress {
    int Done = 0, Total = 0;
    int PositionsDone() const override { return Done; }
    int PositionTotal() const override { return Total; }
    void SetPositionsDone(int done) override { Done = done; }
};

// The checker's run over the temperature sheet in an instance of its own, as "Поиск" starts.
bool CheckWorkbook(const QString& path) {
    ExcelInstance excel;
    office::Worksheet* worksheet = nullptr;
    OpenExcelWorksheet(excel, worksheet, path, 1);
    std::array<QString, 4> logs;
    const bool passed = batch::CheckOpenWorkbook(*excel.Workbook, 1, logs);
    QuitExcel(excel);
    return passed;
}

// Untimed, a fresh copy of the workbook (and a fresh specification); timed, the check "Поиск"
// starts with. Gives the two paths.
std::pair<QString, QString> PrepareRun(benchmark::State& state, const QString& source,
                                       bool withSpec) {
    state.PauseTiming();
    const QString path = WorkCopy(source);
    const QString spec = withSpec ? FreshSpec() : QString();
    state.ResumeTiming();
    if (!CheckWorkbook(path))
        state.SkipWithError("the generated workbook has faults");
    return {path, spec};
}

std::vector<TemperatureInputData> ConvertedRows(const QString& source, int rows) {
    std::vector<TemperatureInputData> inputs;
    auto workbook = office::Workbook::Open(source);
    for (int row = 6; row < 6 + rows; ++row) {
        stTTblData data;
        ReadTemperatureRow(row, workbook->Sheet(1), data);
        TemperatureInputData input;
        ConvertTemperatureRow(input, data, Settings());
        inputs.push_back(std::move(input));
    }
    return inputs;
}

// What the batch writes for each row, found once beforehand with the first candidate taken.
struct RowOutcome {
    bool Written = false;
    QString Code, Explanation;
};
struct Outcomes {
    std::vector<RowOutcome> Rows;
    std::vector<SpecRecord> Records;
    int Fits[3] = {}; // rows with none, one, several
};

const Outcomes& OutcomesOf(int rows) {
    static std::map<int, Outcomes> cache;
    auto found = cache.find(rows);
    if (found != cache.end())
        return found->second;
    Outcomes& out = cache[rows];
    const QString source = SourceWorkbook(rows);
    auto workbook = office::Workbook::Open(source);
    const BatchModelSearch search = MakeCatalogueBatchSearch(Catalogue(true), Settings());
    for (int row = 6; row < 6 + rows; ++row) {
        stTTblData data;
        ReadTemperatureRow(row, workbook->Sheet(1), data);
        TemperatureInputData input;
        ConvertTemperatureRow(input, data, Settings());
        BatchResultList results = search(input);
        ++out.Fits[std::min<std::size_t>(results.size(), 2)];
        RowOutcome outcome;
        if (!results.empty()) {
            outcome.Written = true;
            results[0]->GetOrderingCode(outcome.Code, outcome.Explanation);
            std::array<FormattedSpecRecord, 3> spec;
            int count = 0;
            results[0]->GetSpecText(data.Column(1), spec, count);
            for (int k = 0; k < count; ++k) {
                SpecRecord record;
                static_cast<FormattedSpecRecord&>(record) = spec[std::size_t(k)];
                if (k == 0) {
                    record.LoopPosition = data.Column(1);
                    record.LoopName = data.Column(2) + QStringLiteral(" -50...200 C");
                }
                out.Records.push_back(std::move(record));
            }
        }
        out.Rows.push_back(std::move(outcome));
    }
    return out;
}

void Counters(benchmark::State& state, int rows) {
    const Outcomes& o = OutcomesOf(rows);
    state.counters["rows"] = rows;
    state.counters["no_fit"] = o.Fits[0];
    state.counters["one_fit"] = o.Fits[1];
    state.counters["several"] = o.Fits[2];
}

// The whole batch as "Поиск" runs it once the paths are checked.
void RunWholeBatch(benchmark::State& state, bool buffered, int rows) {
    const bool withSpec = state.range(0) != 0;
    const QString source = SourceWorkbook(rows);
    CTemperatureBase& base = Catalogue(buffered);
    FirstCandidate chooser;
    for (auto _ : state) {
        const auto [path, spec] = PrepareRun(state, source, withSpec);
        Silent progress;
        progress.Total = CountPositions(path);
        RunTemperatureBatch(path, spec,
                            {Settings(), MakeCatalogueBatchSearch(base, Settings()), chooser,
                             progress});
    }
    Counters(state, rows);
}

void WholeBatch(benchmark::State& state) { RunWholeBatch(state, true, 1000); }
void WholeBatchUnbuffered(benchmark::State& state) { RunWholeBatch(state, false, 100); }

void RunBareSearches(benchmark::State& state, bool buffered, int rows) {
    const std::vector<TemperatureInputData> inputs = ConvertedRows(SourceWorkbook(rows), rows);
    CTemperatureBase& base = Catalogue(buffered);
    for (auto _ : state) {
        TemperatureModelSearch service(base, Settings());
        std::size_t found = 0;
        for (const TemperatureInputData& input : inputs) {
            BatchResultList results;
            SearchTemperatureModels(service, input, results);
            found += results.size();
        }
        benchmark::DoNotOptimize(found);
    }
    Counters(state, rows);
}

void BareSearches(benchmark::State& state) { RunBareSearches(state, true, 1000); }
void BareSearchesUnbuffered(benchmark::State& state) { RunBareSearches(state, false, 100); }

// The same file work with the codes known: check, count, the end tests and row reads, column 24
// and its comment for the written rows, the save, and the specification rows.
void WorkbookWork(benchmark::State& state) {
    const bool withSpec = state.range(0) != 0;
    const int rows = 1000;
    const QString source = SourceWorkbook(rows);
    const Outcomes& outcomes = OutcomesOf(rows);
    SpecWriteDisplay silent;
    for (auto _ : state) {
        const auto [path, spec] = PrepareRun(state, source, withSpec);
        benchmark::DoNotOptimize(CountPositions(path));
        ExcelInstance excel;
        office::Worksheet* worksheet = nullptr;
        OpenExcelWorksheet(excel, worksheet, path, 1);
        stTTblData data;
        for (int row = 6; !worksheet->CellText(row, 2).isEmpty(); ++row) {
            ReadTemperatureRow(row, *worksheet, data);
            const RowOutcome& outcome = outcomes.Rows[std::size_t(row - 6)];
            if (!outcome.Written)
                continue;
            worksheet->SetCellText(row, 24, outcome.Code);
            worksheet->ClearComments(row, 24);
            if (!outcome.Explanation.isEmpty())
                worksheet->AddComment(row, 24, outcome.Explanation);
        }
        WriteSpecRecords(spec, outcomes.Records, silent);
        SaveAndQuitExcel(excel);
    }
    Counters(state, rows);
}

// Prints the ratios the batch must keep once every run is in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name +
                       (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* spec : {"0", "1"}) {
            const std::string whole = std::string("WholeBatch/") + spec;
            const std::string work = std::string("WorkbookWork/") + spec;
            const std::string search = "BareSearches";
            if (!times_.count(whole) || !times_.count(work) || !times_.count(search))
                continue;
            std::printf("%s specification:\n", *spec == '1' ? "with" : "without");
            std::printf("  workbook work / whole batch        %6.3f (at most 0.05)\n",
                        times_[work] / times_[whole]);
            std::printf("  whole / (searches + workbook work) %6.3f (at most 1.1)\n",
                        times_[whole] / (times_[search] + times_[work]));
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

BENCHMARK(WholeBatch)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSearches)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkbookWork)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeBatchUnbuffered)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSearchesUnbuffered)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SetDecimalSeparator(u',');
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
