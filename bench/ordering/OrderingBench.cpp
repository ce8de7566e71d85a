// Choosing models in the ordering-information window on the ten-fold catalogue: the key lookup,
// the option and parameter lists and their grid item models, per model of a category, each
// model in one read transaction as the window holds for the action, beside the floor: the bare
// SELECTs of the same rows through the SQLite C API (statements prepared once, re-bound) in one
// read transaction per model; and the criteria query of every option of those models, each in
// the criteria window's transaction, beside the bare query, which is its own read transaction.
// The ratios to the floors are printed after the runs.
#include "ordering/OrderGrids.h"
#include "ordering/OrderInfo.h"
#include "shell/ConnectionFiles.h"
#include "Ratios.h"
#include "RawTransaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <tuple>
#include <vector>

namespace {

const QString kFile = QString::fromUtf8(DRAVONEL_X10_CATALOGUE);

catalogue::ConnectionSettings Connection() {
    return {kFile, QFileInfo(kFile).path(), kFile + ".dsn", QString()};
}

const ordering::OrderCategory& Category(int row) {
    return ordering::OrderCategories()[static_cast<std::size_t>(row)];
}

// The raw floor: one read-only handle, statements prepared once and re-bound for each use.
class Raw {
public:
    Raw() = default;
    ~Raw() {
        for (sqlite3_stmt* s : statements_)
            sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    sqlite3_stmt* Prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr);
        statements_.push_back(s);
        return s;
    }
    static void Bind(sqlite3_stmt* s, int index, const QByteArray& text) {
        sqlite3_bind_text(s, index, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Begin() { transaction_.Begin(); }
    void Commit() { transaction_.Commit(); }
    // Steps through every row and touches every column; the row count.
    static int Drain(sqlite3_stmt* s) {
        int rows = 0;
        const int columns = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_reset(s);
        return rows;
    }

private:
    static sqlite3* Open() {
        sqlite3* db = nullptr;
        sqlite3_open_v2(kFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        return db;
    }

    sqlite3* db_ = Open();
    std::vector<sqlite3_stmt*> statements_;
    bench::RawTransaction transaction_{db_};
};

void PerModel(benchmark::State& state, std::size_t models) {
    state.counters["models"] = static_cast<double>(models);
    state.counters["per_model"] = benchmark::Counter(
        static_cast<double>(models),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ChooseModels(benchmark::State& state) {
    const ordering::OrderCategory& category = Category(static_cast<int>(state.range(0)));
    ordering::OrderQueries db(Connection());
    const QStringList models = ordering::ReadModelNames(db, category);
    QStandardItemModel options, parameters;
    for (auto _ : state) {
        for (const QString& model : models) {
            catalogue::ReadTransaction reads(db.DatabaseConnection());
            QString key;
            if (!ordering::ReadModelKey(db, category, model, key))
                continue;
            ordering::FillOptionsModel(options, ordering::ReadOptions(db, category, key));
            ordering::FillParametersModel(parameters, ordering::ReadParameters(db, category, key));
            benchmark::DoNotOptimize(options.rowCount());
        }
    }
    PerModel(state, static_cast<std::size_t>(models.size()));
}

void BareChooseModels(benchmark::State& state) {
    const ordering::OrderCategory& c = Category(static_cast<int>(state.range(0)));
    ordering::OrderQueries db(Connection());
    const QStringList models = ordering::ReadModelNames(db, c);
    Raw raw;
    sqlite3_stmt* key = raw.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                                        .arg(c.ModelKeyColumn, c.ModelsTableName, c.ModelColumn));
    sqlite3_stmt* options = raw.Prepare(
        QStringLiteral("SELECT Position, Value, Comment FROM %1 WHERE %2 = ? "
                       "GROUP BY %2, Position, Value, Comment ORDER BY Position, Value")
            .arg(c.CodesTableName, c.CodesKeyColumn));
    sqlite3_stmt* parameters = raw.Prepare(
        QStringLiteral("SELECT Position, %3 FROM %1 WHERE %2 = ? "
                       "GROUP BY %2, Position, %3 ORDER BY Position, %3")
            .arg(c.SpecTableName, c.SpecKeyColumn, c.SpecValueColumn));
    for (auto _ : state) {
        for (const QString& model : models) {
            raw.Begin();
            Raw::Bind(key, 1, model.toUtf8());
            if (sqlite3_step(key) != SQLITE_ROW) {
                sqlite3_reset(key);
                raw.Commit();
                continue;
            }
            const QByteArray modelKey(
                reinterpret_cast<const char*>(sqlite3_column_text(key, 0)));
            sqlite3_reset(key);
            Raw::Bind(options, 1, modelKey);
            Raw::Bind(parameters, 1, modelKey);
            benchmark::DoNotOptimize(Raw::Drain(options) + Raw::Drain(parameters));
            raw.Commit();
        }
    }
    PerModel(state, static_cast<std::size_t>(models.size()));
}

// Every option of every model of the category, as the criteria window is asked for them.
std::vector<ordering::CriteriaRequest> CriteriaRequests(const ordering::OrderCategory& c) {
    ordering::OrderQueries db(Connection());
    std::vector<ordering::CriteriaRequest> requests;
    for (const QString& model : ordering::ReadModelNames(db, c)) {
        QString key;
        if (!ordering::ReadModelKey(db, c, model, key))
            continue;
        for (const ordering::OptionRow& row : ordering::ReadOptions(db, c, key))
            requests.push_back({c.CodesTableName, c.CodesKeyColumn, key,
                                QStringLiteral("Value"), row.Value, row.Position});
    }
    return requests;
}

void Criteria(benchmark::State& state) {
    const auto requests = CriteriaRequests(Category(static_cast<int>(state.range(0))));
    ordering::OrderQueries db(Connection());
    QStandardItemModel model;
    for (auto _ : state)
        for (const ordering::CriteriaRequest& request : requests) {
            catalogue::ReadTransaction reads(db.DatabaseConnection());
            ordering::FillCriteriaModel(model, ordering::ReadCriteria(db, request));
            benchmark::DoNotOptimize(model.rowCount());
        }
    state.counters["queries"] = static_cast<double>(requests.size());
}

void BareCriteria(benchmark::State& state) {
    const ordering::OrderCategory& c = Category(static_cast<int>(state.range(0)));
    const auto requests = CriteriaRequests(c);
    Raw raw;
    sqlite3_stmt* s = raw.Prepare(
        QStringLiteral("SELECT Criterion1, Value1, Criterion2, Value2, Criterion3, Value3, "
                       "Criterion4, Value4, Criterion5, Value5, Criterion6, Value6 FROM %1 "
                       "WHERE %2 = ? AND Value = ? AND Position = ?")
            .arg(c.CodesTableName, c.CodesKeyColumn));
    std::vector<std::tuple<QByteArray, QByteArray, int>> bound;
    for (const auto& r : requests)
        bound.emplace_back(r.KeyValue.toUtf8(), r.Value.toUtf8(), r.Position);
    for (auto _ : state)
        for (const auto& [key, value, position] : bound) {
            // One statement is its own read transaction: the floor needs no BEGIN of its own.
            Raw::Bind(s, 1, key);
            Raw::Bind(s, 2, value);
            sqlite3_bind_int(s, 3, position);
            benchmark::DoNotOptimize(Raw::Drain(s));
        }
    state.counters["queries"] = static_cast<double>(requests.size());
}

} // namespace

// Rows of the category table: 1 pressure, 4 level.
#define CATEGORIES ->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)

BENCHMARK(ChooseModels) CATEGORIES;
BENCHMARK(BareChooseModels) CATEGORIES;
BENCHMARK(Criteria) CATEGORIES;
BENCHMARK(BareCriteria) CATEGORIES;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<bench::Ratio> ratios;
    for (const auto& [arg, kind] : {std::pair{"1", " (pressure)"}, std::pair{"4", " (level)"}}) {
        const std::string which = arg;
        ratios.push_back({std::string("choosing every model / floor") + kind,
                          {"ChooseModels/" + which}, {"BareChooseModels/" + which}, 2});
        ratios.push_back({std::string("criteria of every option / floor") + kind,
                          {"Criteria/" + which}, {"BareCriteria/" + which}, 2});
    }
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
