// Workbook and document layer: the batch's workbook work (open, read every cell, write column 24
// with a note per row, mark a cell per row, save) and the specification's appended rows, at two
// sizes; opening beside the bare inflate and parse of the same parts.
#include "ColdHeap.h"
#include "office/BenchWorkbook.h"
#include "platform/office/Document.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <zip.h>

namespace {

// One temporary folder serves every benchmark in the process and is created on first use;
// QTemporaryDir removes it with its contents when the static is destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A temperature sheet of `rows` data rows × 23 columns, texts as shared strings (as Excel and
// LibreOffice write them), numbers as numbers.
QString Workbook(int rows) {
    // The file name carries the row count, so each size is generated once and later calls, from
    // this or another benchmark, reuse it.
    const QString path = Folder().path() + QStringLiteral("/book-%1.xlsx").arg(rows);
    if (QFile::exists(path))
        return path;
    // There are eleven items, so the shared-string index (r + c) % 11 below is always in range.
    const char* texts[] = {"Ж", "О", "Н", "П", "Д", "НР", "0,5", "Б/В", "ДА", "МЕТРАН", "контур"};
    std::string sst;
    for (const char* t : texts)
        sst += std::string("<si><t>") + t + "</t></si>";
    std::string sheet = "<sheetData>";
    for (int r = 6; r < 6 + rows; ++r) {
        const std::string row = std::to_string(r);
        sheet += "<row r=\"" + row + "\">";
        for (int c = 1; c <= 23; ++c) {
            const std::string ref = bench_office::ColumnLetters(c) + row;
            // Columns C, F, ..., W hold numbers from (r * c) % 1500 - 200, between -200 and 1299;
            // for r = 6, c = 3 that is -182. The other columns point at a text: r = 6, c = 1 gives
            // index 7, "Б/В".
            if (c % 3 == 0)
                sheet +=
                    "<c r=\"" + ref + "\"><v>" + std::to_string((r * c) % 1500 - 200) + "</v></c>";
            else
                sheet +=
                    "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r + c) % 11) + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData>";
    bench_office::WriteWorkbook(path, "Температура", sheet, sst);
    return path;
}

QString Copy(const QString& source, const QString& name) {
    const QString target = Folder().path() + QLatin1Char('/') + name;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first; each
    // iteration thus starts from the untouched source.
    QFile::remove(target);
    QFile::copy(source, target);
    return target;
}

void BM_WorkbookWork(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString source = Workbook(rows);
    for (auto _ : state) {
        // Copying and ColdHeap run with the clock paused, so only opening, reading, editing and
        // saving are timed.
        state.PauseTiming();
        const QString path = Copy(source, QStringLiteral("work.xlsx"));
        bench::ColdHeap();
        state.ResumeTiming();
        auto book = office::Workbook::Open(path);
        office::Worksheet& sheet = book->Sheet(1);
        size_t length = 0;
        // This reads 24 columns although the sheet has 23, so column 24 is read before any text is
        // written to it. Summing the lengths and passing the sum to DoNotOptimize keeps the reads
        // from being optimized away.
        for (int r = 6; r < 6 + rows; ++r)
            for (int c = 1; c <= 24; ++c)
                length += size_t(sheet.CellText(r, c, QLatin1Char(',')).size());
        for (int r = 6; r < 6 + rows; ++r) {
            sheet.SetCellText(r, 24, QStringLiteral("TC-1088-%1").arg(r));
            sheet.ClearComments(r, 24);
            sheet.AddComment(r, 24, QStringLiteral("Пояснение к коду заказа"));
            sheet.SetFontColor(r, 3, 255);
            sheet.SetFontBold(r, 3, true);
            sheet.ClearComments(r, 3);
            sheet.AddComment(r, 3, QStringLiteral("Не указано значение параметра"));
        }
        book->Save();
        benchmark::DoNotOptimize(length);
    }
    // Throughput is counted in data rows, one per row of the sheet in each iteration.
    state.SetItemsProcessed(state.iterations() * rows);
}

// Opening: the package, the workbook and the sheet's cell index (the first cell read).
void BM_WorkbookOpen(benchmark::State& state) {
    const QString path = Workbook(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // This runs with the clock paused, so only Open and the first read are timed.
        office::Package::ForgetClosedParts();
        state.ResumeTiming();
        auto book = office::Workbook::Open(path);
        benchmark::DoNotOptimize(book->Sheet(1).CellText(6, 1));
    }
}

// The floor: libzip inflating and pugixml parsing the same parts, nothing else.
void BM_BareInflateAndParse(benchmark::State& state) {
    const QString path = Workbook(int(state.range(0)));
    const char* parts[] = {"[Content_Types].xml",      "_rels/.rels",
                           "xl/workbook.xml",          "xl/_rels/workbook.xml.rels",
                           "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"};
    for (auto _ : state) {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        // There is one document per part, and each is kept until DoNotOptimize so the parses are
        // not discarded.
        std::vector<pugi::xml_document> docs(6);
        for (int i = 0; i < 6; ++i) {
            zip_file_t* f = zip_fopen(z, parts[i], 0);
            std::string data;
            char buffer[65536];
            // The part is read in 64 KiB chunks until zip_fread returns 0 at the end or -1 on
            // error.
            for (zip_int64_t n; (n = zip_fread(f, buffer, sizeof buffer)) > 0;)
                data.append(buffer, size_t(n));
            zip_fclose(f);
            // parse_ws_pcdata_single keeps a whitespace-only text node when it is its element's
            // only child, such as the text of <t> </t>.
            docs[size_t(i)].load_buffer(data.data(), data.size(),
                                        pugi::parse_default | pugi::parse_ws_pcdata_single);
        }
        // The archive was opened read-only, so zip_discard closes it without writing anything.
        zip_discard(z);
        benchmark::DoNotOptimize(docs);
    }
}

void BM_DocumentAppend(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString source = Folder().path() + QStringLiteral("/spec.docx");
    // The specification document is created once from the template, then copied for each iteration
    // just like the workbook.
    if (!QFile::exists(source))
        office::Document::CreateFromTemplate(
            QStringLiteral(DRAVONEL_TEMPLATES) + QStringLiteral("/spec.dotx"), source);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = Copy(source, QStringLiteral("work.docx"));
        bench::ColdHeap();
        state.ResumeTiming();
        auto doc = office::Document::Open(path);
        // Filling starts at table 1, row 3. AppendRow returns the row the next pass fills, so each
        // pass writes the row the previous one appended. Column 4 is left untouched.
        int row = 3;
        for (int i = 0; i < rows; ++i) {
            doc->SetCellText(1, row, 1, QStringLiteral("TE-%1").arg(i));
            doc->SetCellAlignment(1, row, 1, office::Alignment::Center);
            doc->SetCellText(1, row, 2,
                             QStringLiteral("Термопреобразователь сопротивления\nЗащитная гильза"));
            doc->SetCellAlignment(1, row, 2, office::Alignment::Left);
            doc->SetCellText(1, row, 3, QStringLiteral("TR-101-100-Pt100-B-4-L250"));
            doc->SetCellText(1, row, 5, QStringLiteral("Метран"));
            doc->SetCellText(1, row, 6, QStringLiteral("шт."));
            doc->SetCellText(1, row, 7, QStringLiteral("1"));
            row = doc->AppendRow(1);
        }
        doc->Save();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

// Each benchmark runs at 1000 and 10000 rows, and results are reported in milliseconds.
BENCHMARK(BM_WorkbookWork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInflateAndParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentAppend)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
