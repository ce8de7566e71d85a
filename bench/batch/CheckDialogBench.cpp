// The check-result dialog on the log of a sheet whose rows have only column B filled: 17 faults
// a row, for 1,000, 10,000 and the batch's row bound (23,831 rows at the usual caps), offscreen.
// - DialogShown: from creating the dialog to its first paint with every line in its box;
// - ScrolledToEnd: the shown dialog's box moved to its last line and painted again.
#include "batch/TemperatureBatch.h"
#include "batch/windows/TblCheckForm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <utility>

namespace {

// The checker's lines for an empty row, as it words them.
QString FaultyRowsLog(int rows) {
    static const char* const fields[] = {
        "Тип среды (3)",
        "Мин температура процесса (4)",
        "Макс температура процесса (5)",
        "Давление контролируемой среды (6)",
        "Свойства среды (7)",
        "Степень агрессивности (8)",
        "Монтажная длина (9)",
        "Геометрия оборудования (10)",
        "Исполнение по зонам (11)",
        "Количество ЧЭ (12)",
        "Тип контроля (13)",
        "Точность измерения (16)",
        "Взрывозащита (17)",
        "Индикация по месту (20)",
        "Мин температура окр среды (21)",
        "Макс температура окр среды (22)",
        "Производитель (23)",
    };
    QString log;
    log.reserve(qsizetype(rows) * 17 * 110);
    for (int row = 6; row < 6 + rows; ++row) {
        const QString head = QStringLiteral("Страница: Температура; Запись: ") +
                             QString::number(row) + QStringLiteral("; Поле: ");
        for (const char* field : fields) {
            if (!log.isEmpty())
                log += u'\n';
            log += head + QString::fromUtf8(field) +
                   QStringLiteral(". Ошибка: Не указано значение параметра");
        }
    }
    return log;
}

const QString& Log(int rows) {
    static std::map<int, QString> logs;
    auto it = logs.find(rows);
    if (it == logs.end())
        it = logs.emplace(rows, FaultyRowsLog(rows)).first;
    return it->second;
}

std::unique_ptr<TTblCheckFrm> ShowDialog(const QString& log, CheckRequests& requests) {
    auto dialog = std::make_unique<TTblCheckFrm>(nullptr, requests);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->SourcePath = QStringLiteral("/home/user/Исходные данные.xlsx");
    dialog->Logs[0] = log;
    dialog->show();
    dialog->repaint();
    QApplication::processEvents();
    return dialog;
}

void DialogShown(benchmark::State& state) {
    const QString& log = Log(int(state.range(0)));
    CheckRequests requests;
    int lines = 0;
    for (auto _ : state) {
        auto dialog = ShowDialog(log, requests);
        lines = dialog->RichEdit1->document()->blockCount();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

void ScrolledToEnd(benchmark::State& state) {
    CheckRequests requests;
    auto dialog = ShowDialog(Log(int(state.range(0))), requests);
    QScrollBar* bar = dialog->RichEdit1->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        dialog->repaint();
        state.PauseTiming();
        bar->setValue(0);
        dialog->repaint();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto& [name, run] :
         {std::pair{"DialogShown", &DialogShown}, std::pair{"ScrolledToEnd", &ScrolledToEnd}})
        benchmark::RegisterBenchmark(name, run)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(MaxBatchRows())
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
