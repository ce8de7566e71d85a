// The specification writer against the document layer alone doing the same appends and cell
// writes, on copies of the built template: 1k and 10k records, a third of them with both headings.
#include "ColdHeap.h"
#include "Ratios.h"
#include "batch/SpecDocument.h"
#include "platform/office/Document.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the records once per benchmark, outside the timing. Every third index (0, 3, 6, …) also
// gets a loop position and a loop name, so 1,000 records carry 334 pairs of headings and 10,000
// carry 3,334.
std::vector<SpecRecord> Records(int count) {
    std::vector<SpecRecord> records;
    records.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        SpecRecord r;
        r.Designation = QStringLiteral("TE-%1").arg(i);
        r.Description = QStringLiteral("Термопреобразователь сопротивления\nдиапазон -50...150 C");
        r.Mark = QStringLiteral("ТС-%1-100-В-4").arg(i);
        r.ProducerName = QStringLiteral("Завод \"Пример\"");
        r.Unit = QStringLiteral("шт.");
        r.Quantity = QStringLiteral("1");
        if (i % 3 == 0) {
            r.LoopPosition = r.Designation;
            r.LoopName = QStringLiteral("Температура в реакторе Р-%1 0...100 C").arg(i);
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Makes a new document from the template, then clears the heap and the remembered parts. Callers
// pause the timing around this, so only the write on the now-cold heap is measured.
QString Fresh(QTemporaryDir& dir) {
    const QString path = dir.path() + QStringLiteral("/spec.docx");
    office::Document::CreateFromTemplate(QStringLiteral(DRAVONEL_SPEC_TEMPLATE), path);
    bench::ColdHeap();
    return path;
}

// Each iteration times only WriteSpecRecords on its own fresh copy, so no run appends to rows an
// earlier one left behind.
void Writer(benchmark::State& state) {
    const std::vector<SpecRecord> records = Records(int(state.range(0)));
    QTemporaryDir dir;
    SpecWriteDisplay silent;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = Fresh(dir);
        state.ResumeTiming();
        WriteSpecRecords(path, records, silent);
    }
}

// The same document work by hand: row 3 of the template is empty, each written row appends one.
void LayerAlone(benchmark::State& state) {
    const std::vector<SpecRecord> records = Records(int(state.range(0)));
    QTemporaryDir dir;
    using office::Alignment;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = Fresh(dir);
        state.ResumeTiming();
        auto doc = office::Document::Open(path);
        // The row counter always names the empty row to fill. Each heading and each record writes
        // into it and then appends one, which leaves the new empty row at row + 1.
        int row = 3;
        // Headings go in column 2 of table 1. A loop position is bold and left-aligned; a loop
        // name is plain and centred.
        auto heading = [&](const QString& text, bool bold) {
            doc->SetCellBold(1, row, 2, bold);
            doc->SetCellUnderlineOff(1, row, 2);
            doc->SetCellAlignment(1, row, 2, bold ? Alignment::Left : Alignment::Center);
            doc->SetCellText(1, row, 2, text);
            doc->AppendRow(1);
            ++row;
        };
        for (const SpecRecord& r : records) {
            if (!r.LoopPosition.isEmpty())
                heading(r.LoopPosition, true);
            if (!r.LoopName.isEmpty())
                heading(r.LoopName, false);
            // Column 4 is never written. Columns 1, 6 and 7 are centred, and 2, 3 and 5 are
            // left-aligned.
            const std::pair<int, const QString*> cells[] = {
                {1, &r.Designation}, {2, &r.Description}, {3, &r.Mark},
                {5, &r.ProducerName}, {6, &r.Unit},       {7, &r.Quantity}};
            for (const auto& [column, text] : cells) {
                doc->SetCellText(1, row, column, *text);
                doc->SetCellAlignment(1, row, column,
                                      column == 1 || column >= 6 ? Alignment::Center
                                                                 : Alignment::Left);
            }
            doc->AppendRow(1);
            ++row;
        }
        // The save stays inside the timing, as the writer's own save does, so both sides include
        // the file output.
        doc->Save();
    }
}

} // namespace

// Each size side by side, repeated; the repetitions interleave.
BENCHMARK(Writer)->Arg(1000)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(LayerAlone)->Arg(1000)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond);
// At 10,000 records a single iteration per repetition is enough, against five at 1,000.
BENCHMARK(Writer)->Arg(10000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(LayerAlone)->Arg(10000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// Ratio names carry the argument ("Writer/1000") because the reporter keys runs by function name
// and arguments. The writer's 10k/1k limit of 12 allows a little more than linear growth for ten
// times the records, while the layer's own growth is printed without a limit.
int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"writer / layer alone, 1k records", {"Writer/1000"}, {"LayerAlone/1000"}, 1.5},
         {"writer / layer alone, 10k records", {"Writer/10000"}, {"LayerAlone/10000"}, 1.5},
         {"writer 10k / 1k", {"Writer/10000"}, {"Writer/1000"}, 12},
         {"layer alone 10k / 1k", {"LayerAlone/10000"}, {"LayerAlone/1000"}, 0}});
}
