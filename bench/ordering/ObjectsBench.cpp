// The own code, comment and description of every pressure, seal and level model of the sample
// (0) and the ten-fold catalogue (1), composed with their rule rows already loaded, beside
// loading those rows through the catalogue objects (each model's rows in one read transaction,
// as an object's action holds) and beside the floor: the bare SQLite read of them, likewise in
// one read transaction per model. The ratios are printed after the runs.
#include "BenchCatalogue.h"
#include "Ratios.h"
#include "RawTransaction.h"
#include "catalogue/LevelCatalogue.h"
#include "catalogue/PermeatorCatalogue.h"
#include "catalogue/PressureCatalogue.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

using bench::kFiles;
using bench::PerModel;
using bench::UseCatalogue;

// One catalogue model of a kind: its name, the key its rule rows are filed under, and the
// ordering-code and spec-template lists loaded for that key. ReadNames leaves both lists
// default-constructed, and LoadModels fills them.
template <class Codes, class Templates> struct Model {
    QString name;
    QString key;
    Codes codes;
    Templates templates;
};
using PressureModel = Model<PressureOrderingCodesList, PressureSpecTemplatesList>;
using SealModel = Model<PermeatorOrderingCodesList, PermeatorSpecTemplatesList>;
using LevelModel = Model<LevelOrderingCodesList, LevelSpecTemplatesList>;

// The three kinds' models read from one catalogue file. Count is the divisor that every benchmark
// here passes to PerModel, and the total that Compose checks its composed count against.
struct Models {
    std::vector<PressureModel> pressure;
    std::vector<SealModel> seals;
    std::vector<LevelModel> levels;
    // The sizes are summed as size_t and cast once for the benchmark counters; for example 12
    // pressure, 5 seal and 3 level models give 20.
    std::int64_t Count() const {
        return static_cast<std::int64_t>(pressure.size() + seals.size() + levels.size());
    }
};

// Makes one M per result row, with column 0 as the name and column 1 as the key. A failed exec or
// an empty table leaves next() false at once, so the result is an empty vector.
template <class M> std::vector<M> ReadNames(QSqlDatabase& db, const char* sql) {
    std::vector<M> models;
    QSqlQuery q(db);
    q.exec(QString::fromUtf8(sql));
    while (q.next()) {
        M m;
        m.name = q.value(0).toString();
        m.key = q.value(1).toString();
        models.push_back(std::move(m));
    }
    return models;
}

// Reads the models of the catalogue file kFiles[which] through a read-only Qt connection under a
// fixed name, so that ReadModels can be called again with the same name.
Models ReadModels(int which) {
    const QString name = QStringLiteral("bench-ordering-models");
    Models models;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromUtf8(kFiles[which]));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        models.pressure = ReadNames<PressureModel>(db, "SELECT ModelName, OCKey FROM PressureModels");
        // The seal table has no separate key column, so the model name is selected twice and
        // serves as the key the seal rules are loaded by.
        models.seals =
            ReadNames<SealModel>(db, "SELECT PermeatorModel, PermeatorModel FROM Permeators");
        models.levels =
            ReadNames<LevelModel>(db, "SELECT LevelModel, LevelModelOCKey FROM LevelModels");
    }
    QSqlDatabase::removeDatabase(name);
    return models;
}

// The three catalogue objects the model objects are given.
struct Bases {
    // Both benchmarks that build Bases call UseCatalogue(which) before constructing it.
    CPressureBase pressure{bench::CatalogueSource()};
    CPermeatorBase seal{bench::CatalogueSource()};
    CLevelBase level{bench::CatalogueSource()};
};

// The ReadTransaction is scoped to one loop pass, so a model's codes and templates are read in one
// transaction that ends before the next model begins. The lists of each m are filled in place by
// m.key.
template <class Base, class M> void LoadModels(Base& base, std::vector<M>& models) {
    for (auto& m : models) {
        catalogue::ReadTransaction reads(base.DatabaseConnection());
        base.LoadOrderingCodes(m.key, m.codes);
        base.LoadSpecTemplates(m.key, m.templates);
    }
}

void LoadAll(Bases& bases, Models& models) {
    LoadModels(bases.pressure, models.pressure);
    LoadModels(bases.seal, models.seals);
    LoadModels(bases.level, models.levels);
}

// Times only the loading of rule rows through the catalogue objects. Names and bases are made
// once, outside the timed loop.
void LoadRules(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    const Models names = ReadModels(which);
    Bases bases;
    for (auto _ : state) {
        // Each iteration copies the unloaded names, so every pass loads into lists in the same
        // state as the first; the copy falls inside the timing.
        Models models = names;
        LoadAll(bases, models);
        benchmark::DoNotOptimize(models.pressure.data());
    }
    // The time is reported per model, using the count of models read before the runs.
    PerModel(state, names.Count());
}

// Each object starts from its rows as loaded (unsorted copies), as a new object does.
void Compose(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    // The rows are loaded once and untimed, so the loop times composing alone.
    Models models = ReadModels(which);
    Bases bases;
    LoadAll(bases, models);
    std::int64_t composed = 0;
    for (auto _ : state) {
        // The count is reset in every pass, so the check after the loop sees only the last pass.
        composed = 0;
        for (const auto& m : models.pressure) {
            // A fresh object is made for each model, and every model gets the same fixed inputs;
            // only its name, key and rows differ.
            CPressure p(bases.pressure, bases.seal);
            p.TechData->ModelName = m.name;
            p.TechData->OCKey = m.key;
            p.Input->ExProtection = QStringLiteral("б/в");
            p.Input->OutputSignal = QStringLiteral("4-20 мА");
            p.Input->MaxPressure = 100;
            p.Input->MaxProcessTemperature = 80;
            p.ScaleMax = 100;
            // Copies are assigned, so the object works on its own unsorted rows and models stays
            // unchanged for the next pass.
            p.OrderingCodes = m.codes;
            p.SpecTemplates = m.templates;
            p.GetOrderingCode();
            p.GetSpecDescription();
            // The bool adds 1 only when both the code and the description came out non-empty.
            composed += !p.FullCode.isEmpty() && !p.FullDescription.isEmpty();
        }
        for (const auto& m : models.seals) {
            // A seal object returns its texts through out-parameters and is given only its name as
            // identity.
            CPERMEATOR s(bases.seal);
            s.TechData->PermeatorModel = m.name;
            s.DN = 50;
            s.NominalPressure = 25;
            s.CapillaryLength = 2.5f;
            s.OrderingCodes = m.codes;
            s.SpecTemplates = m.templates;
            QString code, comment, description;
            s.GetOrderingCode(code, comment);
            s.GetSpecDescription(description);
            composed += !code.isEmpty() && !description.isEmpty();
        }
        for (const auto& m : models.levels) {
            CLEVEL l(bases.level, bases.seal);
            l.TechData->LevelModel = m.name;
            l.TechData->LevelModelOCKey = m.key;
            l.Input->ExProtection = QStringLiteral("б/в");
            l.Input->OutputSignal = QStringLiteral("4-20 мА");
            l.Input->MaxLevel = 10;
            l.Input->TankHeight = 12;
            l.MeasurementError = 0.25f;
            l.OrderingCodes = m.codes;
            l.SpecTemplates = m.templates;
            l.GetOrderingCode();
            l.GetSpecDescription();
            composed += !l.FullCode.isEmpty() && !l.FullDescription.isEmpty();
        }
    }
    // For example, with 20 models of which 19 composed, the count falls short and the run is
    // reported as an error.
    if (composed != models.Count())
        state.SkipWithError("a model composed no text");
    PerModel(state, models.Count());
}

// The floor: the same rows by the SQLite C API, six statements prepared once and re-bound, one
// read transaction per model.
void BareSqlite(benchmark::State& state) {
    // No UseCatalogue call is made here: the file is opened directly with the C API, read-only.
    const int which = static_cast<int>(state.range(0));
    const Models models = ReadModels(which);
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFiles[which], &db, SQLITE_OPEN_READONLY, nullptr);
    const char* criteria = "Criterion1, Value1, Criterion2, Value2, Criterion3, Value3, "
                           "Criterion4, Value4, Criterion5, Value5, Criterion6, Value6";
    // The six statements come in pairs per kind: 0 and 1 are pressure, 2 and 3 seal, 4 and 5
    // level. Each takes the model key as its one parameter, and %1 receives the twelve criteria
    // columns.
    const QString sql[] = {
        QStringLiteral("SELECT Position, Value, %1, Comment FROM PressureModels__OrderingCodes "
                       "WHERE ModelName = ?"),
        QStringLiteral("SELECT Position, ConstRecord, %1 FROM PressureModels__SpecTemplates "
                       "WHERE PressureModelName = ?"),
        QStringLiteral("SELECT Position, Value, %1, Comment FROM Permeators__OrderingCodes "
                       "WHERE PermeatorModel = ?"),
        QStringLiteral("SELECT Position, ConstantValue, %1 FROM Permeators__SpecTemplates "
                       "WHERE PermeatorModel = ?"),
        QStringLiteral("SELECT Position, Value, %1, Comment FROM LevelModels__OrderingCodes "
                       "WHERE LevelModelName = ?"),
        QStringLiteral("SELECT Position, ConstRecord, %1 FROM LevelModels__SpecTemplates "
                       "WHERE LevelModelName = ?")};
    sqlite3_stmt* statements[6] = {};
    for (int i = 0; i < 6; ++i)
        sqlite3_prepare_v2(db, sql[i].arg(QString::fromUtf8(criteria)).toUtf8().constData(), -1,
                           &statements[i], nullptr);
    // The keys are converted to UTF-8 once, untimed. Their buffers live in this vector for the
    // whole loop, which binding with SQLITE_STATIC requires, because SQLite then keeps the pointer
    // rather than a copy.
    std::vector<std::pair<QByteArray, int>> keys; // key, first statement of its kind
    for (const auto& m : models.pressure)
        keys.emplace_back(m.key.toUtf8(), 0);
    for (const auto& m : models.seals)
        keys.emplace_back(m.key.toUtf8(), 2);
    for (const auto& m : models.levels)
        keys.emplace_back(m.key.toUtf8(), 4);
    bench::RawTransaction transaction(db);
    for (auto _ : state) {
        for (const auto& [key, first] : keys) {
            transaction.Begin();
            // For example, first = 2 runs statements 2 and 3, the seal codes and then the seal
            // templates.
            for (int i = first; i < first + 2; ++i) {
                sqlite3_stmt* st = statements[i];
                sqlite3_bind_text(st, 1, key.constData(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const int columns = sqlite3_column_count(st);
                    for (int c = 0; c < columns; ++c) {
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                    }
                }
                // The reset makes the statement ready to be re-bound and stepped again for the
                // next key.
                sqlite3_reset(st);
            }
            transaction.Commit();
        }
    }
    // The statements are finalized before the handle is closed.
    for (sqlite3_stmt* st : statements)
        sqlite3_finalize(st);
    sqlite3_close_v2(db);
    PerModel(state, models.Count());
}

} // namespace

// Registers each benchmark on both catalogues, the sample (0) and the ten-fold one (1), reported
// in milliseconds.
#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

BENCHMARK(Compose) BOTH;
BENCHMARK(LoadRules) BOTH;
BENCHMARK(BareSqlite) BOTH;

int main(int argc, char** argv) {
    // The Qt SQL connections used by ReadModels need a QCoreApplication to exist.
    QCoreApplication app(argc, argv);
    return bench::RunWithRatios(
        argc, argv,
        {{"rule rows load / floor (sample)", {"LoadRules/0"}, {"BareSqlite/0"}, 2},
         {"rule rows load / floor (x10)", {"LoadRules/1"}, {"BareSqlite/1"}, 2},
         {"compose / floor of its rows (x10)", {"Compose/1"}, {"BareSqlite/1"}, 0}});
}
