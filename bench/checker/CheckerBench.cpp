// The workbook checker on the temperature sheet of generated workbooks (1k and 10k rows, clean
// and with a fault in every row) beside the bare read of the same cells through the workbook
// layer. The ratios are printed after the runs.
#include "ColdHeap.h"
#include "Ratios.h"
#include "batch/OfficeCheckerWorkbook.h"
#include "batch/PackChecker.h"
#include "office/BenchWorkbook.h"
#include "platform/office/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

constexpr int Columns = 23;

// Texts as shared strings, whole numbers as number cells, like a sheet typed into Excel. A
// faulty row has one of three faults in turn: a temperature out of range, a medium outside the
// set, discrete control without contacts (which marks two cells).
QString Workbook(int rows, bool faulty) {
    const QString path =
        Folder().path() + QStringLiteral("/%1-%2.xlsx").arg(faulty ? "faulty" : "clean").arg(rows);
    if (QFile::exists(path))
        return path;
    const char* clean[Columns] = {"",  "Контур", "Ж",   "-50", "200", "1600", "О",   "Н",
                                  "120", "П",    "О",   "1",   "А",   "",     "",    "0,5",
                                  "Б/В", "",     "",    "ДА",  "-40", "50",   "МЕТРАН"};
    bench_office::TypedCells cells;
    std::string sheet = "<sheetData>";
    for (int r = 6; r < 6 + rows; ++r) {
        const std::string row = std::to_string(r);
        sheet += "<row r=\"" + row + "\">";
        for (int c = 1; c <= Columns; ++c) {
            std::string text = c == 1 ? "TE-" + row : clean[c - 1];
            if (faulty && c == 4 && r % 3 == 0)
                text = "-300";
            if (faulty && c == 3 && r % 3 == 1)
                text = "X";
            if (faulty && c == 13 && r % 3 == 2)
                text = "Д";
            if (text.empty())
                continue;
            sheet += cells.Cell(bench_office::ColumnLetters(c) + row, text);
        }
        sheet += "</row>";
    }
    sheet += "</sheetData>";
    bench_office::WriteWorkbook(path, "Температура", sheet, cells.SharedStrings());
    return path;
}

QString Copy(const QString& source) {
    const QString target = Folder().path() + QStringLiteral("/work.xlsx");
    QFile::remove(target);
    QFile::copy(source, target);
    return target;
}

// The floor: opening the workbook and reading the cells the check reads, once each.
void BareRead(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString path = Workbook(rows, false);
    for (auto _ : state) {
        state.PauseTiming();
        bench::ColdHeap();
        state.ResumeTiming();
        auto book = office::Workbook::Open(path);
        office::Worksheet& sheet = book->Sheet(1);
        qsizetype length = 0;
        for (int r = 6; r < 6 + rows; ++r)
            for (int c = 1; c <= Columns; ++c)
                length += sheet.CellText(r, c).size();
        length += sheet.CellText(6 + rows, 2).size();
        benchmark::DoNotOptimize(length);
    }
}

// Opening and checking; a clean sheet's cells are all unmarked, nothing is saved.
void CheckClean(benchmark::State& state) {
    const QString path = Workbook(int(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        bench::ColdHeap();
        state.ResumeTiming();
        auto book = office::Workbook::Open(path);
        batch::OfficeCheckerWorkbook cells(*book);
        CPackChecker checker(cells);
        std::array<QString, 4> logs;
        if (!checker.Check(logs, 1))
            state.SkipWithError("the clean sheet has faults");
    }
}

// Opening, checking and saving the marked workbook.
void CheckFaultyAndSave(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString source = Workbook(rows, true);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = Copy(source);
        bench::ColdHeap();
        state.ResumeTiming();
        auto book = office::Workbook::Open(path);
        batch::OfficeCheckerWorkbook cells(*book);
        CPackChecker checker(cells);
        std::array<QString, 4> logs;
        checker.Check(logs, 1);
        book->Save();
        if (checker.ErrorCount < rows)
            state.SkipWithError("a faulty row passed");
    }
}

} // namespace

// Each size side by side, repeated; the repetitions interleave.
BENCHMARK(BareRead)->Arg(1000)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckClean)->Arg(1000)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckFaultyAndSave)->Arg(1000)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRead)->Arg(10000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckClean)->Arg(10000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckFaultyAndSave)->Arg(10000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::vector<bench::Ratio> ratios;
    for (const std::string size : {"1000", "10000"})
        ratios.push_back({"clean check / bare read, " + size, {"CheckClean/" + size},
                          {"BareRead/" + size}, 3});
    for (const std::string name : {"BareRead", "CheckClean", "CheckFaultyAndSave"})
        ratios.push_back({name + " 10k / 1k", {name + "/10000"}, {name + "/1000"}, 12});
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
