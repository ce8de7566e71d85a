// The batch temperature search over 1,000 generated measuring points on the ten-fold catalogue
// with its temperature models buffered, the chooser taking the first candidate, without (0) and
// with (1) a specification. Side by side, each part of the run on its own:
// - WholeBatch: what "Поиск" runs once the paths are checked: the workbook check, the count, the
//   searches, column 24, the save (and the specification rows);
// - BareSearches: the searches of the same converted rows, one service for the run;
// - WorkbookReadWrite: the batch's own file work on the workbook, the codes known beforehand:
//   the count, the end tests and row reads, column 24 and its comments, the save;
// - WorkbookCheck: the checker's run the batch starts with (it has its own bench);
// - SpecWriting: the same specification rows by the specification writer (its own bench too).
// Printed after the runs, from each part's best of four repetitions: the workbook read and write
// against the whole (at most 5 %), and the whole against the sum of its parts (searches, read and
// write, check, and the specification when written; at most 1.1). Then the first 100 rows
// unbuffered, for the record.
#include "BenchCatalogue.h"
#include "Ratios.h"
#include "office/BenchWorkbook.h"
#include "batch/OfficeCheckerWorkbook.h"
#include "batch/OfficeInstances.h"
#include "batch/SensorBatchModel.h"
#include "batch/TemperatureBatch.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureCatalogue.h"
#include "platform/office/Document.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/office/OfficePackage.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"
#include "platform/office/Workbook.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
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

// Rows of several fits, one and none, cycled over the workbook: the sample's analog threaded
// point for any producer (two sample models, twenty of the ten-fold catalogue), the same point
// for one producer at the mounting length only the catalogue's last copy offers (one model),
// and for a producer without such a model (none).
std::vector<std::vector<QString>> RowKinds() {
    auto row = [](const QString& length, const QString& producer) {
        return std::vector<QString>{{},     "Контур", "Ж", "0",  "400", "1000", "О",  "Н",
                                    length, "П",      "О", "1",  "А",   "",     "",   "1",
                                    "Б/В",  "",       "",  "НЕТ", "-20", "40",  producer};
    };
    return {row("100", "*"), row("4000", "МЕТРАН"), row("100", "ТЕСЕЙ")};
}

// The parts of the built input template, by name.
std::vector<std::pair<std::string, std::string>> TemplateParts() {
    std::vector<std::pair<std::string, std::string>> parts;
    zip_t* z = zip_open(DRAVONEL_TEMPLATES "/input.xlsx", ZIP_RDONLY, nullptr);
    if (!z)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        parts.emplace_back(st.name, std::move(data));
    }
    zip_discard(z);
    return parts;
}

void InsertBefore(std::string& text, const std::string& mark, const std::string& insert) {
    const std::size_t at = text.rfind(mark);
    if (at != std::string::npos)
        text.insert(at, insert);
}

// The input template with the rows filled in and saved as Excel saves a sheet typed into it:
// texts as shared strings, whole numbers as number cells.
QString SourceWorkbook(int rows) {
    const QString path = Folder().path() + QStringLiteral("/source-%1.xlsx").arg(rows);
    if (QFile::exists(path))
        return path;
    const auto kinds = RowKinds();
    bench_office::TypedCells typed;
    std::string data;
    for (int r = 0; r < rows; ++r) {
        const std::string row = std::to_string(r + 6);
        const auto& cells = kinds[std::size_t(r) % kinds.size()];
        data += "<row r=\"" + row + "\">";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string text =
                c == 0 ? "TE-" + std::to_string(r + 1) : cells[c].toStdString();
            if (text.empty())
                continue;
            data += typed.Cell(bench_office::ColumnLetters(int(c) + 1) + row, text);
        }
        data += "</row>";
    }
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    auto parts = TemplateParts();
    for (auto& [name, text] : parts) {
        if (name == "xl/worksheets/sheet1.xml")
            InsertBefore(text, "</sheetData>", data);
        else if (name == "xl/_rels/workbook.xml.rels")
            InsertBefore(text, "</Relationships>",
                         "<Relationship Id=\"rIdStrings\" Type=\"http://schemas.openxmlformats.org/"
                         "officeDocument/2006/relationships/sharedStrings\" "
                         "Target=\"sharedStrings.xml\"/>");
        else if (name == "[Content_Types].xml")
            InsertBefore(text, "</Types>",
                         "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + type +
                             "sharedStrings+xml\"/>");
    }
    parts.emplace_back("xl/sharedStrings.xml",
                       "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                           typed.SharedStrings() + "</sst>");
    bench_office::WriteZip(path, parts);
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
    return *base;
}

struct FirstCandidate : BatchModelChooser {
    bool ChooseModel(const QStringList&, const BatchResultList&, const std::array<QString, 23>&,
                     int& chosen) override {
        chosen = 0;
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

// Untimed, a fresh copy of the workbook and, when asked, a fresh specification, nothing kept
// from the run before. Gives the paths.
std::pair<QString, QString> PrepareRun(benchmark::State& state, const QString& source,
                                       bool withSpec) {
    state.PauseTiming();
    office::Package::ForgetClosedParts();
    const QString path = WorkCopy(source);
    const QString spec = withSpec ? FreshSpec() : QString();
    state.ResumeTiming();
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
                    record.LoopName = data.Column(2) + u' ' + data.Column(4) + QStringLiteral("...") +
                                      data.Column(5) + QStringLiteral(" C");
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
        if (!CheckWorkbook(path))
            state.SkipWithError("the generated workbook has faults");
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
// One run of 10,000 rows with a specification, for the time and the peak memory measured from
// outside (/usr/bin/time -v); registered only when DRAVONEL_BATCH_LARGE is set.
void WholeBatchLarge(benchmark::State& state) { RunWholeBatch(state, true, 10000); }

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

// The batch's own file work with the codes known: the count, the end tests and row reads,
// column 24 and its comment for the written rows, the save.
void WorkbookReadWrite(benchmark::State& state) {
    const int rows = 1000;
    const QString source = SourceWorkbook(rows);
    const Outcomes& outcomes = OutcomesOf(rows);
    for (auto _ : state) {
        const QString path = PrepareRun(state, source, false).first;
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
        SaveAndQuitExcel(excel);
    }
    Counters(state, rows);
}

// The check "Поиск" starts with.
void WorkbookCheck(benchmark::State& state) {
    const int rows = 1000;
    const QString source = SourceWorkbook(rows);
    for (auto _ : state) {
        const QString path = PrepareRun(state, source, false).first;
        if (!CheckWorkbook(path))
            state.SkipWithError("the generated workbook has faults");
    }
    Counters(state, rows);
}

// The specification rows of the run, written into a fresh specification.
void SpecWriting(benchmark::State& state) {
    const int rows = 1000;
    const Outcomes& outcomes = OutcomesOf(rows);
    SpecWriteDisplay silent;
    for (auto _ : state) {
        const QString spec = PrepareRun(state, SourceWorkbook(rows), true).second;
        WriteSpecRecords(spec, outcomes.Records, silent);
    }
    Counters(state, rows);
    state.counters["records"] = double(outcomes.Records.size());
}

} // namespace

// Other work on the machine only ever slows a run down: each part's best repetition is the one
// compared.
void Measured(benchmark::internal::Benchmark* b) {
    b->Iterations(2)
        ->Repetitions(4)
        ->ComputeStatistics("min",
                            [](const std::vector<double>& v) {
                                return *std::min_element(v.begin(), v.end());
                            })
        ->DisplayAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(WholeBatch)->Arg(0)->Arg(1)->Apply(Measured);
BENCHMARK(BareSearches)->Apply(Measured);
BENCHMARK(WorkbookReadWrite)->Apply(Measured);
BENCHMARK(WorkbookCheck)->Apply(Measured);
BENCHMARK(SpecWriting)->Apply(Measured);
BENCHMARK(WholeBatchUnbuffered)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSearchesUnbuffered)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SetDecimalSeparator(u',');
    if (qEnvironmentVariableIsSet("DRAVONEL_BATCH_LARGE"))
        benchmark::RegisterBenchmark("WholeBatchLarge", WholeBatchLarge)
            ->Arg(1)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const std::vector<std::string> parts = {"BareSearches", "WorkbookReadWrite", "WorkbookCheck"};
    std::vector<std::string> partsWithSpec = parts;
    partsWithSpec.push_back("SpecWriting");
    return bench::RunWithRatios(
        argc, argv,
        {{"no specification: workbook read and write / whole", {"WorkbookReadWrite"},
          {"WholeBatch/0"}, 0.05},
         {"no specification: whole / sum of its parts", {"WholeBatch/0"}, parts, 1.1},
         {"specification: workbook read and write / whole", {"WorkbookReadWrite"},
          {"WholeBatch/1"}, 0.05},
         {"specification: whole / sum of its parts", {"WholeBatch/1"}, partsWithSpec, 1.1}});
}
