/*
 * Runs SearchFlowMeters against catalogues built by CatalogueFixture: schemas with a dropped or
 * extra table row, and the sample catalogue at its fixed path. Every test sets up the fixture
 * first and only then builds a CFlowBase from CatalogueSettingsSource. The point builders derive
 * every medium from WaterPoint and change only the fields that differ. OutcomeOf reduces a
 * FlowSearchResult to a model-to-DN map and a model-to-step map, so two searches compare
 * regardless of the order of Fits and Rejected. A base filled by BufferFlowModels must give what
 * the database gives and issue one tree SELECT per search.
 */
#include "flow/FlowSearch.h"
#include "CatalogueFixture.h"
#include "FlowEngineSupport.h"
#include "catalogue/FlowCatalogue.h"
#include "catalogue/StatementTrace.h"
#include "flow/FlowMeter.h"
#include "platform/core/Exceptions.h"

#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <string>

// The search over a whole catalogue: refused requirements, catalogue errors, the buffer, and
// the sample catalogue searched for a liquid, a gas and a steam point.

namespace {

// The sample water point with its flows, pressure rating and the numbers the principles read.
FlowInputData WaterPoint() {
    // Starts from SampleWaterPoint and overrides the 3…12 flow range, the pressure-loss limit, PN
    // and the properties the checks read. Every other point copies this one, so a change here
    // moves all of them.
    FlowInputData in = SampleWaterPoint();
    in.MinFlow = 3;
    in.MaxFlow = 12;
    in.MaxPressureLoss = 50;
    in.PN = 16;
    in.VapourPressure = 7.4F;
    in.Conductivity = 50;
    in.MaxProcessTemperature = 40;
    in.MaxAmbientTemperature = 35;
    return in;
}

// Only the medium, units, flows (60…150), density, viscosity and humidity change, and conductivity
// is zeroed. Pressure, PN and temperatures stay those of the water point.
FlowInputData GasPoint() {
    FlowInputData in = WaterPoint();
    in.Medium = QStringLiteral("газ");
    in.FlowUnits = QStringLiteral("нм3/ч");
    in.MinFlow = 60;
    in.MaxFlow = 150;
    in.Density = 1.205F;
    in.Viscosity = 0.018F;
    in.Humidity = 50;
    in.Conductivity = 0;
    return in;
}

// A mass-flow steam point: 150…1500 kg/h, pressures of 500…1000 kPa and a process temperature of
// 160…180 °C. The water point's PN and loss limit are kept.
FlowInputData SteamPoint() {
    FlowInputData in = WaterPoint();
    in.FlowKind = QStringLiteral("массовый");
    in.Medium = QStringLiteral("пар");
    in.FlowUnits = QStringLiteral("кг/ч");
    in.MinFlow = 150;
    in.MaxFlow = 1500;
    in.MinPressure = 500;
    in.MaxPressure = 1000;
    in.Density = 5.15F;
    in.Viscosity = 0.015F;
    in.Conductivity = 0;
    in.MinProcessTemperature = 160;
    in.MaxProcessTemperature = 180;
    return in;
}

// The water point for a meter whose transducer stands apart: the sample's sensors fit it.
FlowInputData RemoteWaterPoint() {
    FlowInputData in = WaterPoint();
    // Only the meter type differs from WaterPoint. The sensor models that the demonstration maps
    // to transducers appear among the fits for this point alone.
    in.MeterType = QStringLiteral("разнесенный полевой");
    return in;
}

// ---- Refusals and catalogue errors -------------------------------------------------------------

// A flow catalogue from the schema and the given statements.
void BuildCatalogue(CatalogueFixture& fixture, const QString& sql) {
    // Wraps the schema and the extra SQL in one transaction. The SQL therefore runs after the
    // tables exist and may drop or fill them.
    fixture.Build(QStringLiteral("BEGIN;") +
                  testing_support::ReadTextFile(QStringLiteral(DRAVONEL_FLOW_SCHEMA)) + sql +
                  QStringLiteral("COMMIT;"));
}

// Returns the message of the database error the search raises, or an empty string if the search
// finishes. Any other exception, such as EFlowInputError, passes through to the test.
QString CatalogueError(const FlowInputData& point) {
    CFlowBase base{CatalogueSettingsSource()};
    try {
        SearchFlowMeters(base, point);
    } catch (const platform::EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

TEST(FlowSearch, RequirementsTheChecksCannotComputeWithAreRefusedBeforeAnyModel) {
    // Without its model table every read of the catalogue fails: a refusal reads nothing.
    CatalogueFixture fixture;
    // A fault refused below therefore shows that the check ran before the first catalogue read,
    // because any read would raise a database error instead.
    BuildCatalogue(fixture, QStringLiteral("DROP TABLE \"FlowModels\";"));
    // The unfaulted water point does reach the catalogue, and the error names the missing table.
    EXPECT_TRUE(CatalogueError(WaterPoint()).contains(QStringLiteral("FlowModels")));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry pairs the field the refusal must report with a mutation that breaks it. Density
    // appears three times: zero, negative and NaN.
    const std::vector<std::pair<const char*, std::function<void(FlowInputData&)>>> faults = {
        {"Density", [](FlowInputData& in) { in.Density = 0; }},
        {"Density", [](FlowInputData& in) { in.Density = -800; }},
        {"Density", [nan](FlowInputData& in) { in.Density = nan; }},
        {"Viscosity", [](FlowInputData& in) { in.Viscosity = -1; }},
        {"Compressibility", [](FlowInputData& in) { in.Compressibility = 0; }},
        {"FlowUnits", [](FlowInputData& in) { in.FlowUnits = QStringLiteral("т/ч"); }},
        {"MinFlow", [](FlowInputData& in) { in.MinFlow = 0; }},
        {"MaxFlow", [nan](FlowInputData& in) { in.MaxFlow = nan; }},
        {"Humidity", [](FlowInputData& in) { in.Humidity = 120; }},
    };
    CFlowBase base{CatalogueSettingsSource()};
    for (const auto& [field, fault] : faults) {
        // Compressibility is refused only for a gas (a liquid's passes, below), and humidity also
        // goes on the gas point. Every other fault goes on water.
        const bool gas =
            field == std::string("Compressibility") || field == std::string("Humidity");
        FlowInputData point = gas ? GasPoint() : WaterPoint();
        fault(point);
        try {
            SearchFlowMeters(base, point);
            // Reached only when the search returns normally. A database error is not caught here
            // and would fail the test as an uncaught exception.
            ADD_FAILURE() << field << " not refused";
        } catch (const EFlowInputError& e) {
            // The error carries the field by name and repeats it in its message. For example, a
            // NaN density gives Field() "Density".
            EXPECT_EQ(e.Field(), QString::fromLatin1(field));
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(field)));
        }
    }
    // A liquid's compressibility and a zero viscosity are not refused.
    FlowInputData liquid = WaterPoint();
    liquid.Compressibility = 0;
    liquid.Viscosity = 0;
    // A non-empty message shows the point passed validation: the search went on to read the
    // dropped model table. An EFlowInputError would escape CatalogueError and fail the test.
    EXPECT_FALSE(CatalogueError(liquid).isEmpty());
}

TEST(FlowSearch, ACatalogueErrorEndsTheSearchNamingTheTable) {
    // A single model row, so the search gets past the model table and goes on to read that model's
    // side tables.
    const QString model = QStringLiteral(
        "INSERT INTO \"FlowModels\" (\"FlowModel\",\"FlowSeries\",\"Producer\",\"Method\") "
        "VALUES ('M','S','P','вихревой');");
    {
        CatalogueFixture fixture;
        // With the types table gone, the search fails while reading the model, and the error names
        // that table.
        BuildCatalogue(fixture, model + QStringLiteral("DROP TABLE \"FlowModels__Types\";"));
        EXPECT_TRUE(CatalogueError(WaterPoint()).contains(QStringLiteral("FlowModels__Types")));
    }
    {
        CatalogueFixture fixture;
        // An extra row in the aggressivities table also ends the whole search with a database
        // error naming the table, rather than rejecting only the model.
        BuildCatalogue(fixture, model + QStringLiteral("INSERT INTO \"FlowModels__Aggressivities\" "
                                                       "VALUES ('M','DN50',1,1,1);"));
        EXPECT_TRUE(
            CatalogueError(WaterPoint()).contains(QStringLiteral("FlowModels__Aggressivities")));
    }
}

// ---- The sample catalogue ---------------------------------------------------------------------

struct Outcome {
    // Keyed by model name, so a model listed twice keeps only its last DN.
    std::map<std::string, std::int32_t> fits;    // model → DN
    std::map<std::string, std::string> rejected; // model → step
};

Outcome OutcomeOf(const FlowSearchResult& r) {
    Outcome o;
    for (const auto& f : r.Fits)
        o.fits[f.Model.toStdString()] = f.DN;
    for (const auto& x : r.Rejected)
        o.rejected[x.Model.toStdString()] = x.FailedCheck.toStdString();
    return o;
}

TEST(FlowSearch, TheBufferGivesWhatTheDatabaseGives) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CFlowBase database{CatalogueSettingsSource()};
    // Both bases sit on the same fixture; only this one is buffered.
    CFlowBase buffered{CatalogueSettingsSource()};
    BufferFlowModels(buffered);
    // Confirms the buffer was filled, so the two sides cannot agree merely because both read the
    // database.
    ASSERT_TRUE(buffered.IsBuffered());
    FlowInputData inviscid = WaterPoint();
    inviscid.Viscosity = 0; // an unbounded Reynolds number
    for (const FlowInputData& point :
         {WaterPoint(), inviscid, RemoteWaterPoint(), GasPoint(), SteamPoint()}) {
        const FlowSearchResult a = SearchFlowMeters(database, point);
        const FlowSearchResult b = SearchFlowMeters(buffered, point);
        const Outcome oa = OutcomeOf(a);
        const Outcome ob = OutcomeOf(b);
        EXPECT_EQ(oa.fits, ob.fits);
        EXPECT_EQ(oa.rejected, ob.rejected);
        // Codes are compared index by index. The buffer must therefore also keep the order of the
        // fits, which the maps above ignore.
        ASSERT_EQ(a.Fits.size(), b.Fits.size());
        for (std::size_t i = 0; i < a.Fits.size(); ++i)
            EXPECT_EQ(a.Fits[i].OrderingCode, b.Fits[i].OrderingCode);
    }
}

// A buffered search reads the catalogue's tree and nothing that the buffer holds: no model,
// transducer, ordering-code or template row, for the codes and descriptions of its fits too.
TEST(FlowSearch, ABufferedSearchReadsOnlyTheTree) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CFlowBase buffered{CatalogueSettingsSource()};
    BufferFlowModels(buffered);
    QStringList statements;
    // The trace starts after buffering, so the buffer's own reads are not counted. Only SELECT
    // statements are kept.
    catalogue::StatementTrace trace(buffered.DatabaseConnection(),
                                    [&](const QString& text, const QByteArray&) {
                                        if (text.startsWith(QStringLiteral("SELECT")))
                                            statements << text;
                                    });
    const std::vector<FlowInputData> points = {WaterPoint(), RemoteWaterPoint(), GasPoint(),
                                               SteamPoint()};
    std::size_t fits = 0, transducers = 0;
    for (const FlowInputData& point : points) {
        const FlowSearchResult r = SearchFlowMeters(buffered, point);
        for (const auto& f : r.Fits) {
            QString description;
            // Asking each fit for its description and code while the trace runs shows that these
            // come from the buffer too.
            f.Meter->GetSpecDescription(description);
            EXPECT_FALSE(description.isEmpty()) << f.Model.toStdString();
            EXPECT_FALSE(f.OrderingCode.isEmpty()) << f.Model.toStdString();
            // Counts fits joined to a transducer. A non-zero count shows that transducer data was
            // used even though, as checked below, no transducer rows were read.
            transducers += f.Transducer.isEmpty() ? 0 : 1;
        }
        fits += r.Fits.size();
    }
    EXPECT_GT(fits, 0U);
    EXPECT_GT(transducers, 0U);
    // Exactly one SELECT per searched point: each search reads the model tree once and nothing
    // else.
    ASSERT_EQ(statements.size(), static_cast<qsizetype>(points.size()))
        << statements.join(QLatin1Char('\n')).toStdString();
    for (const QString& text : statements) {
        EXPECT_TRUE(text.contains(QStringLiteral("FROM \"FlowModels\""))) << text.toStdString();
        // Each of these statements reads the model table whole, with no condition narrowing it.
        EXPECT_FALSE(text.contains(QStringLiteral("WHERE"))) << text.toStdString();
    }

    // Released, the buffer serves no rows: the codes are read again.
    buffered.FreeBuffer();
    statements.clear();
    // The same search without the buffer reads the ordering-code table. This shows the trace would
    // have caught such reads above.
    SearchFlowMeters(buffered, WaterPoint());
    EXPECT_TRUE(statements.join(QLatin1Char('\n')).contains(QStringLiteral("OrderingCodes")));
}

// ---- Demonstration ------------------------------------------------------------------------------

// The fits with DN, scale, pressure loss, transducer and code, then each rejected model with the
// step that rejected it.
std::string Report(const char* title, const FlowInputData& point, const FlowSearchResult& r) {
    // Writes into a QString through QTextStream and flushes before converting, so everything
    // written reaches the returned string.
    QString text;
    QTextStream out(&text);
    out << "== " << title << ": " << point.MinFlow << "…" << point.MaxFlow << ' ' << point.FlowUnits
        << ", " << point.MaxPressure << " кПа, " << point.MaxProcessTemperature << " °C\n";
    for (const auto& f : r.Fits)
        out << "  подходит  " << f.FullName << " [" << f.Method << "]: DN " << f.DN << ", шкала "
            << f.ScaleMin << "…" << f.ScaleMax << ' ' << point.FlowUnits << ", потеря давления "
            << f.PressureLoss << " кПа, преобразователь "
            << (f.Transducer.isEmpty() ? QStringLiteral("—") : f.Transducer) << ", код "
            << f.OrderingCode.trimmed() << '\n';
    for (const auto& x : r.Rejected)
        out << "  отклонена " << x.Model << " [" << x.Method << "]: " << x.FailedCheck << '\n';
    out.flush();
    return text.toStdString();
}

// One demonstration case: its title, the point searched, and the exact model-to-DN map the search
// must give.
struct DemonstrationPoint {
    const char* title;
    FlowInputData point;
    std::map<std::string, std::int32_t> fits; // model → DN
};

// For each point, the fits must equal the expected map exactly, and every model in the tree must
// appear either as a fit or as a rejection with a named step.
TEST(FlowSearchDemonstration, SampleCatalogueForALiquidAGasAndSteam) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CFlowBase base{CatalogueSettingsSource()};
    const std::vector<DemonstrationPoint> points = {
        {"жидкость",
         WaterPoint(),
         {{"Rotaflow M40", 80},
          {"VTR-3050", 25},
          {"ВАР-32", 32},
          {"ВХ-221Ф", 25},
          {"ДПР-50Д", 50},
          {"КМР-15", 25},
          {"УЗР-112", 50},
          {"ЭМР-020", 25}}},
        {"газ",
         GasPoint(),
         {{"Rotaflow M40", 50},
          {"VTR-3050", 25},
          {"ВХ-221Ф", 25},
          {"ДПР-50Д", 50},
          {"КМР-15", 15}}},
        {"жидкость, разнесенный полевой",
         RemoteWaterPoint(),
         {{"CoriMass 25S", 25},
          {"MagLine 15", 25},
          {"VTR-3050", 25},
          {"АВР-80С", 50},
          {"ВХ-221Ф", 25},
          {"ДПР-50Д", 50},
          {"КМР-15", 25}}},
        {"пар",
         SteamPoint(),
         {{"VTR-3050", 50}, {"ВХ-221Ф", 50}, {"ДПР-50Д", 80}, {"ДРС-100В", 80}}},
    };
    std::vector<FTreeRecord> models;
    // The tree lists the catalogue's models; its size is the total that each search's fits and
    // rejections must add up to.
    base.GetTreeRecords(models);
    std::set<QString> methods;
    for (const auto& [title, point, expected] : points) {
        const FlowSearchResult result = SearchFlowMeters(base, point);
        // Printed on standard output, so a run shows the whole result, not only the mismatches.
        std::cout << Report(title, point, result);
        const Outcome outcome = OutcomeOf(result);
        EXPECT_EQ(outcome.fits, expected) << title;
        // Fits and rejections are counted by distinct model name, so a model missing from both, or
        // repeated, breaks the total.
        EXPECT_EQ(outcome.fits.size() + outcome.rejected.size(), models.size()) << title;
        for (const auto& [model, step] : outcome.rejected)
            EXPECT_FALSE(step.empty()) << model;
        for (const auto& fit : result.Fits)
            methods.insert(fit.Method);
    }
    // The sensors pass the whole check completed by the first listed transducer that fits it,
    // and their codes join the transducer's.
    const std::map<std::string, std::string> transducers = {
        {"CoriMass 25S", "UniTrans 3"}, {"MagLine 15", "ПРЭ-100"}, {"АВР-80С", "UniTrans 3"}};
    // A fresh remote-water search. Models in the map must carry their listed transducer; every
    // other fit must carry none.
    for (const auto& fit : SearchFlowMeters(base, RemoteWaterPoint()).Fits) {
        const auto sensor = transducers.find(fit.Model.toStdString());
        if (sensor == transducers.end()) {
            EXPECT_TRUE(fit.Transducer.isEmpty()) << fit.Model.toStdString();
            continue;
        }
        const QString transducer = QString::fromStdString(sensor->second);
        EXPECT_EQ(fit.Transducer, transducer);
        EXPECT_EQ(fit.Meter->TransducerName, transducer);
        // The ordering code joins the sensor's code to the transducer's with this connecting
        // phrase.
        EXPECT_TRUE(fit.OrderingCode.contains(QStringLiteral(" в комплекте с ") + transducer))
            << fit.OrderingCode.toStdString();
        EXPECT_EQ(fit.FullName, fit.Model + QStringLiteral(", преобразователь ") + transducer);
    }
    // Seven distinct Method values among the fits of all points.
    EXPECT_EQ(methods.size(), 7u) << "every principle fits at least once";
}

} // namespace
