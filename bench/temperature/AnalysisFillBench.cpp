// Filling the catalogue information window's models (the model table and its ten detail tables
// read whole, the choice-mode filter over ten search models, the details linked to the first,
// the model grid's row groups) beside the bare SELECTs of the same eleven tables through the
// SQLite C API.
#include "BenchCatalogue.h"
#include "temperature/windows/AnalysisTables.h"

#include <QCoreApplication>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace temperature;

// The window's chain of models, owned by one object as the window owns them.
struct Fill {
    // The eleven tables, with index 0 as the model table whose first column supplies the search
    // names and the linked model.
    std::array<CatalogueTable, 11> tables;
    // Parent of every model, filter and row-group object that FillModels creates. It is declared
    // after tables, so it is destroyed first, and those objects go before the tables they were
    // built over.
    QObject owner;
};

void FillModels(catalogue::Connection& connection, Fill& fill) {
    fill.tables = ReadAnalysisTables(connection);
    // The filter is given the address of this set, so the set is static to outlive the call; it is
    // cleared so the previous pass's names do not carry over.
    static QSet<QString> search;
    search.clear();
    const CatalogueTable& models = fill.tables[0];
    // Takes at most ten distinct names from the top rows; duplicate names do not count toward the
    // ten.
    for (int r = 0; r < models.RowCount() && search.size() < 10; ++r)
        search.insert(models.Value(r, 0).toString());
    // An empty model table gives an empty link value rather than reading row 0.
    const QString first = models.RowCount() == 0 ? QString() : models.Value(0, 0).toString();
    for (int t = 0; t < 11; ++t) {
        auto* model = new CatalogueTableModel(fill.tables[std::size_t(t)], AnalysisGridLayout(t),
                                              &fill.owner);
        CatalogueFilter* filter = MakeGridFilter(model, t, &fill.owner);
        // Only table 0 gets the search filter and the row groups; each detail table is linked to
        // the first model instead.
        if (t == 0) {
            filter->SetModels(&search);
            benchmark::DoNotOptimize(new RowGroups(filter, &fill.owner));
        } else {
            filter->SetLink(true, first);
        }
        benchmark::DoNotOptimize(filter->rowCount());
    }
}

void BM_FillInformationModels(benchmark::State& state) {
    bench::UseCatalogue(int(state.range(0)));
    catalogue::Connection connection(bench::CatalogueSource().Current());
    std::int64_t rows = 0;
    // Each pass builds a fresh Fill, so reading, model building and, at scope end, deleting them
    // are all timed.
    for (auto _ : state) {
        Fill fill;
        FillModels(connection, fill);
        // The rows are summed over the eleven tables, and the counter keeps the last pass's total.
        rows = 0;
        for (const auto& t : fill.tables)
            rows += t.RowCount();
    }
    state.counters["rows"] = double(rows);
}

void BM_RawSelects(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(bench::kFiles[state.range(0)], &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<sqlite3_stmt*> statements;
    for (const auto& info : kAnalysisTables) {
        sqlite3_stmt* stmt = nullptr;
        // The table name is double-quoted, so names that need quoting still parse.
        const std::string sql = std::string("SELECT * FROM \"") + info.Table + "\"";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        statements.push_back(stmt);
    }
    for (auto _ : state) {
        // All eleven SELECTs of one pass run in one read transaction.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::int64_t bytes = 0;
        for (sqlite3_stmt* stmt : statements) {
            const int columns = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    // Integers, truncated floats and text lengths are summed into one sink so the
                    // reads are not optimised away; NULL and BLOB values are skipped.
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        bytes += sqlite3_column_int64(stmt, c);
                        break;
                    case SQLITE_FLOAT:
                        bytes += std::int64_t(sqlite3_column_double(stmt, c));
                        break;
                    case SQLITE_TEXT:
                        bytes += sqlite3_column_bytes(stmt, c);
                        benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                        break;
                    default:
                        break;
                    }
                }
            }
            // The reset lets the next pass step the same prepared statement from its start.
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(bytes);
    }
    for (sqlite3_stmt* stmt : statements)
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(BM_FillInformationModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSelects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt objects in the fill need a QCoreApplication to exist.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
