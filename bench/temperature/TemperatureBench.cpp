// The sensor's own ordering code and description composed for every sensor of the sample (0)
// and the ten-fold catalogue (1), with the rule rows already loaded, beside loading those rows
// through the catalogue object (each sensor's rows in one read transaction) and beside the floor:
// the bare SQLite read of the same rows, likewise in one read transaction per sensor. Then every
// thermowell and transducer checked against one requirement beside the bare read of their rows
// in one read transaction. The ratios are printed after the runs.
#include "BenchCatalogue.h"
#include "Ratios.h"
#include "RawTransaction.h"
#include "SearchSettings.h"
#include "catalogue/TemperatureBase.h"
#include "composition/CodeComposition.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"
#include "shell/Settings.h"
#include "temperature/SensorCriteria.h"
#include "temperature/TemperatureThermowell.h"
#include "temperature/TemperatureTransducer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <memory>
#include <vector>

namespace {

using bench::kFiles;
using bench::PerModel;
using bench::UseCatalogue;

// What the criteria read of a sensor's technical data, by one plain query.
struct Sensor {
    QString model;
    QString key;
    float sensorPN = 0;
    QString controlType;
    // Filled only by Compose before its timing; ReadSensors leaves both lists empty.
    TemperatureOrderingCodesList codes;
    TemperatureSpecTemplatesList templates;
};

// Uses its own named read-only Qt connection. The inner block destroys db and q before
// removeDatabase, so no handle to the connection is still alive when it is removed.
std::vector<Sensor> ReadSensors(int which) {
    const QString name = QStringLiteral("bench-sensors");
    std::vector<Sensor> sensors;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromUtf8(kFiles[which]));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT TemperatureSensorModel, TemperatureOrderingCodeKey, "
                              "SensorPN, ControlType FROM TemperatureSensors"));
        while (q.next()) {
            Sensor s;
            s.model = q.value(0).toString();
            s.key = q.value(1).toString();
            s.sensorPN = q.value(2).toFloat();
            s.controlType = q.value(3).toString();
            sensors.push_back(std::move(s));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return sensors;
}

// The sensor list is read before the timing. Each iteration loads every sensor's ordering codes
// and spec templates through the catalogue object, and each sensor gets its own ReadTransaction,
// so there is one begin and commit per sensor, as in BareSqlite.
void LoadRules(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    const std::vector<Sensor> sensors = ReadSensors(which);
    CTemperatureBase base(bench::CatalogueSource());
    for (auto _ : state) {
        for (const Sensor& s : sensors) {
            // Scoped to the loop body, so the transaction ends before the next sensor's reads
            // start.
            catalogue::ReadTransaction reads(base.DatabaseConnection());
            TemperatureOrderingCodesList codes;
            TemperatureSpecTemplatesList templates;
            base.LoadOrderingCodes(s.key, CTemperatureBase::SensorOrderingCodes, codes);
            base.LoadSpecTemplates(s.key, CTemperatureBase::SensorSpecTemplates, templates);
            benchmark::DoNotOptimize(codes.data());
            benchmark::DoNotOptimize(templates.data());
        }
    }
    PerModel(state, static_cast<std::int64_t>(sensors.size()));
}

// Each sensor starts from its rows as loaded (unsorted copies), as a new object does.
void Compose(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    // The rows are loaded once by a scoped base that is destroyed before the loop, so no catalogue
    // read is timed here.
    std::vector<Sensor> sensors = ReadSensors(which);
    {
        CTemperatureBase base(bench::CatalogueSource());
        for (Sensor& s : sensors) {
            base.LoadOrderingCodes(s.key, CTemperatureBase::SensorOrderingCodes, s.codes);
            base.LoadSpecTemplates(s.key, CTemperatureBase::SensorSpecTemplates, s.templates);
        }
    }
    // One requirement shared by all sensors; only ControlType changes per sensor, taken from the
    // sensor's own row.
    TemperatureInputData input;
    input.ExProtection = QStringLiteral("б/в");
    input.TemperatureClass = QStringLiteral("T6");
    input.Aggressiveness = QStringLiteral("нейтральная");
    input.Nsc = QStringLiteral("100П (385)");
    input.Wiring = QStringLiteral("трехпроводная");
    input.AnalogSignal = QStringLiteral("4-20 мА");
    input.MountLength = 120;
    input.CableLength = 2000;
    input.SensingElements = 1;
    input.MaxTemperature = 100;
    input.MinAmbientTemperature = -40;
    input.ConnectionKind = 1;
    input.Accuracy = 0.5f;
    const QString tolerance = QStringLiteral("A");
    const QString thread = QStringLiteral("M20x1,5 наружная");
    const QString noTransducer;
    SensorPlaceholderValues values;
    values.MountLength = 120;
    values.CableLength = 2000;
    values.ScaleMax = 100;
    values.RangeMin = -50;
    values.RangeMax = 400;
    // A loader that does nothing, as the rows are already in memory when the build functions run.
    const auto noLoad = [](auto&) {};
    std::size_t texts = 0;
    for (auto _ : state) {
        texts = 0;
        for (const Sensor& s : sensors) {
            input.ControlType = s.controlType;
            // Fresh copies on each pass, so every iteration starts from the same rows as loaded,
            // whatever the build does with its lists.
            TemperatureOrderingCodesList codes = s.codes;
            TemperatureSpecTemplatesList templates = s.templates;
            std::vector<TemperatureAdoptedCodes> adopted;
            // The same adopted vector goes into the sources and into BuildOrderingCode; the
            // transducer name is an empty QString.
            const SensorCriterionSources sources{input,     s.model, s.sensorPN,   0,      100,
                                                 tolerance, thread,  noTransducer, adopted};
            // Sends each criterion name and value to CheckSensorCriterion with this sensor's
            // sources.
            const auto check = [&](const QString& n, const QString& v) {
                return CheckSensorCriterion(sources, n, v);
            };
            const composition::CodeTexts own =
                composition::BuildOrderingCode(codes, noLoad, check, adopted);
            const QString description = composition::BuildSpecDescription(
                templates, noLoad, check,
                [&](const QString& text) { return ReplaceSensorPlaceholders(text, values); });
            // Counts the sensors whose code and description are both non-empty; the count is reset
            // on each pass, so after the loop it holds the last iteration's count.
            texts += !own.Code.isEmpty() && !description.isEmpty();
        }
    }
    // If even one sensor yields an empty code or description, the run is reported as an error
    // instead of a time.
    if (texts != sensors.size())
        state.SkipWithError("a sensor composed no text");
    PerModel(state, static_cast<std::int64_t>(sensors.size()));
}

// The floor: the same rows by the SQLite C API, two statements prepared once and re-bound, one
// read transaction per sensor.
void BareSqlite(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    // Does not call UseCatalogue; the file is opened directly by path, read-only.
    const std::vector<Sensor> sensors = ReadSensors(which);
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFiles[which], &db, SQLITE_OPEN_READONLY, nullptr);
    // Both statements bind the sensor's ordering-code key; the second compares it with the
    // TemperatureSensorKey column.
    const char* sql[] = {
        "SELECT Position, Value, Criterion1, Value1, Criterion2, Value2, Criterion3, Value3, "
        "Criterion4, Value4, Criterion5, Value5, Criterion6, Value6, Comment FROM "
        "TemperatureSensors__OrderingCodes WHERE TemperatureOrderingCodeKey = ?",
        "SELECT Position, RecordValue, Criterion1, Value1, Criterion2, Value2, Criterion3, "
        "Value3, Criterion4, Value4, Criterion5, Value5, Criterion6, Value6 FROM "
        "TemperatureSensors__SpecTemplates WHERE TemperatureSensorKey = ?"};
    sqlite3_stmt* statements[2] = {};
    for (int i = 0; i < 2; ++i)
        sqlite3_prepare_v2(db, sql[i], -1, &statements[i], nullptr);
    // Converted once before the timing, so no UTF-8 conversion is timed and the bytes stay alive
    // for SQLITE_STATIC binding.
    std::vector<QByteArray> keys;
    for (const Sensor& s : sensors)
        keys.push_back(s.key.toUtf8());
    // Begin and Commit bracket each sensor's two statements, matching the one ReadTransaction per
    // sensor in LoadRules.
    bench::RawTransaction transaction(db);
    for (auto _ : state) {
        for (const QByteArray& key : keys) {
            transaction.Begin();
            for (sqlite3_stmt* st : statements) {
                sqlite3_bind_text(st, 1, key.constData(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const int columns = sqlite3_column_count(st);
                    for (int c = 0; c < columns; ++c) {
                        // Every column is fetched as text with its byte length, whatever its
                        // stored type.
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                    }
                }
                // The reset must happen before the next sensor's key is bound and the statement
                // stepped again.
                sqlite3_reset(st);
            }
            transaction.Commit();
        }
    }
    for (sqlite3_stmt* st : statements)
        sqlite3_finalize(st);
    sqlite3_close_v2(db);
    PerModel(state, static_cast<std::int64_t>(sensors.size()));
}

// Every thermowell and transducer of a catalogue, by one plain query per table.
std::vector<QString> ReadNames(int which, const QString& sql) {
    const QString name = QStringLiteral("bench-names");
    std::vector<QString> names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromUtf8(kFiles[which]));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        q.exec(sql);
        while (q.next())
            names.push_back(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

std::vector<QString> ThermowellNames(int which) {
    return ReadNames(which, QStringLiteral("SELECT ThermowellModel FROM TemperatureThermowells"));
}

std::vector<QString> TransducerNames(int which) {
    return ReadNames(
        which, QStringLiteral("SELECT TemperatureTransducerModel FROM TemperatureTransducers"));
}

// Every candidate checked against one fixed requirement, rows loaded.
void CheckCandidates(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    UseCatalogue(which);
    // One base and one strict settings object are shared by every candidate object built below.
    CTemperatureBase base(bench::CatalogueSource());
    const bench::SearchSettings<false> strict;
    std::vector<std::unique_ptr<CTemperatureThermowell>> wells;
    for (const QString& name : ThermowellNames(which)) {
        wells.push_back(std::make_unique<CTemperatureThermowell>(base, strict));
        // Each candidate's technical data is loaded by name before the timing, so the loop times
        // only SetInputData and Check.
        wells.back()->LoadTechData(name);
    }
    std::vector<std::unique_ptr<CTemperatureTransducer>> transducers;
    for (const QString& name : TransducerNames(which)) {
        transducers.push_back(std::make_unique<CTemperatureTransducer>(base, strict));
        transducers.back()->LoadTechData(name);
    }
    // One requirement set on every thermowell and transducer; every object is checked against the
    // same input on each pass.
    TemperatureInputData input;
    input.Aggressiveness = QStringLiteral("нейтральная");
    input.ConnectionKind = 1;
    input.Thread = QStringLiteral("M20x1,5");
    input.MountLength = 120;
    input.MaxTemperature = 100;
    input.Overpressure = 1000;
    input.PN = 16;
    input.ControlType = QStringLiteral("аналоговый");
    input.AnalogSignal = QStringLiteral("4-20 мА");
    input.SensorType = QStringLiteral("интегральный");
    input.Nsc = QStringLiteral("100П (385)");
    input.PowerSupply = QStringLiteral("=24В");
    input.ExProtection = QStringLiteral("б/в");
    input.LocalIndication = QStringLiteral("нет");
    input.MinAmbientTemperature = -30;
    input.MaxAmbientTemperature = 50;
    std::int64_t passed = 0;
    for (auto _ : state) {
        for (auto& well : wells) {
            well->SetInputData(input);
            // passed adds up the check results over all iterations and is only kept alive by
            // DoNotOptimize below, not reported.
            passed += well->Check();
        }
        for (auto& transducer : transducers) {
            transducer->SetInputData(input);
            passed += transducer->Check();
        }
    }
    benchmark::DoNotOptimize(passed);
    PerModel(state, static_cast<std::int64_t>(wells.size() + transducers.size()));
}

// The floor: the same candidates' rows by the SQLite C API, prepared once and re-bound, in one
// read transaction.
void BareCandidateRows(benchmark::State& state) {
    // Four statements per thermowell and five per transducer, each selecting every column of one
    // table by model name. All candidates of an iteration share one BEGIN and COMMIT, unlike
    // BareSqlite's one transaction per sensor.
    const int which = static_cast<int>(state.range(0));
    const std::vector<QString> wells = ThermowellNames(which);
    const std::vector<QString> transducers = TransducerNames(which);
    sqlite3* db = nullptr;
    sqlite3_open_v2(kFiles[which], &db, SQLITE_OPEN_READONLY, nullptr);
    const auto prepare = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    };
    const std::vector<sqlite3_stmt*> wellStatements = {
        prepare("SELECT * FROM TemperatureThermowells WHERE ThermowellModel = ?"),
        prepare("SELECT * FROM TemperatureThermowells__Flanges WHERE ThermowellModel = ?"),
        prepare("SELECT * FROM TemperatureThermowells__Lengths WHERE ThermowellModel = ?"),
        prepare("SELECT * FROM TemperatureThermowells__Threads WHERE ThermowellModel = ?")};
    const std::vector<sqlite3_stmt*> transducerStatements = {
        prepare("SELECT * FROM TemperatureTransducers WHERE TemperatureTransducerModel = ?"),
        prepare("SELECT * FROM TemperatureTransducers__DiscreteSettings WHERE "
                "TemperatureTransducerModel = ?"),
        prepare("SELECT * FROM TemperatureTransducers__ImplosionProtection WHERE "
                "TemperatureTransducerModel = ?"),
        prepare("SELECT * FROM TemperatureTransducers__IP WHERE TemperatureTransducerModel = ?"),
        prepare("SELECT * FROM TemperatureTransducers__TemperatureRanges WHERE "
                "TemperatureTransducerModel = ?")};
    // For each name the key is converted once and then bound into every statement in turn; all
    // rows are stepped through, each column is read as text, and the statement is reset for the
    // next bind.
    const auto read = [](const std::vector<QString>& names,
                         const std::vector<sqlite3_stmt*>& statements) {
        for (const QString& name : names) {
            const QByteArray key = name.toUtf8();
            for (sqlite3_stmt* st : statements) {
                sqlite3_bind_text(st, 1, key.constData(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                sqlite3_reset(st);
            }
        }
    };
    for (auto _ : state) {
        // The transaction covers the thermowells and the transducers, read in that order.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        read(wells, wellStatements);
        read(transducers, transducerStatements);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : wellStatements)
        sqlite3_finalize(st);
    for (sqlite3_stmt* st : transducerStatements)
        sqlite3_finalize(st);
    sqlite3_close(db);
    PerModel(state, static_cast<std::int64_t>(wells.size() + transducers.size()));
}

} // namespace

#define BOTH ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

// Registration order is the run order: the compose run first, then the load and the floor of its
// rows, then the candidate checks and their floor.
BENCHMARK(Compose) BOTH;
BENCHMARK(LoadRules) BOTH;
BENCHMARK(BareSqlite) BOTH;
BENCHMARK(CheckCandidates) BOTH;
BENCHMARK(BareCandidateRows) BOTH;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Ratios are collected before any run; RunWithRatios runs the benchmarks and then prints each
    // ratio between a benchmark and its floor.
    std::vector<bench::Ratio> ratios;
    bench::AddOnBoth(ratios, "rule rows load / floor", "LoadRules", "BareSqlite", 2);
    bench::AddOnBoth(ratios, "compose / floor of its rows", "Compose", "BareSqlite");
    bench::AddOnBoth(ratios, "candidate checks / floor of their rows", "CheckCandidates",
                     "BareCandidateRows");
    return bench::RunWithRatios(argc, argv, std::move(ratios));
}
