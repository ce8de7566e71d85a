#include "CatalogueFixture.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using platform::StringList;

// The keys a model table holds, read beside the catalogue objects.
QStringList KeysOf(const QString& file, const QString& table, const QString& column) {
    QStringList keys;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample_keys"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\"").arg(column, table)));
        while (q.next())
            keys.append(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample_keys"));
    return keys;
}

// Every kind's lists and rule tables read from the sample catalogue the build makes.
TEST(SampleCatalogue, EveryKindReads) {
    CatalogueFixture fixture;
    const QString copy = fixture.Folder() + QStringLiteral("/VezaVadareded.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), copy));
    fixture.UsePath(copy);
    SeparatorGuard guard(QLatin1Char(','));

    CTemperatureBase temperature;
    CPressureBase pressure;
    CPermeatorBase permeator;
    CLevelBase level;
    CFlowBase flow;
    CServiceBase service;

    std::vector<TTreeRecord> t;
    std::vector<PTreeRecord> p;
    std::vector<LTreeRecord> l;
    std::vector<FTreeRecord> f;
    temperature.GetTreeRecords(t);
    pressure.GetTreeRecords(p);
    level.GetTreeRecords(l);
    flow.GetTreeRecords(f);
    EXPECT_FALSE(t.empty() || p.empty() || l.empty() || f.empty());
    EXPECT_GT(temperature.CountModels(), static_cast<int>(t.size()));
    EXPECT_GT(temperature.GetSeriesCount(), 0);

    StringList producers(true);
    temperature.GetProducers(producers);
    pressure.GetProducers(producers);
    level.GetProducers(producers);
    flow.GetProducers(producers);
    EXPECT_FALSE(producers.IsEmpty());

    std::size_t rows = 0;
    auto each = [&](const char* table, const char* column, auto&& load) {
        const QStringList keys =
            KeysOf(copy, QString::fromLatin1(table), QString::fromLatin1(column));
        EXPECT_FALSE(keys.isEmpty()) << table;
        std::size_t before = rows;
        for (const QString& key : keys)
            rows += load(key);
        EXPECT_GT(rows, before) << table;
    };
    auto count = [](auto&& fill) {
        return [fill](const QString& key) {
            std::size_t n = 0;
            fill(key, n);
            return n;
        };
    };
    each("TemperatureSensors", "TemperatureOrderingCodeKey",
         count([&](const QString& k, std::size_t& n) {
             TemperatureOrderingCodesList c;
             TemperatureSpecTemplatesList s;
             temperature.LoadOrderingCodes(k, 0, c);
             temperature.LoadSpecTemplates(k, 1, s);
             n = c.size() + s.size();
         }));
    each("TemperatureThermowells", "ThermowellModelOrderingCodeKey",
         count([&](const QString& k, std::size_t& n) {
             TemperatureOrderingCodesList c;
             TemperatureSpecTemplatesList s;
             temperature.LoadOrderingCodes(k, 2, c);
             temperature.LoadSpecTemplates(k, 3, s);
             n = c.size() + s.size();
         }));
    each("TemperatureTransducers", "TemperatureTransducerModelOrderingCodeKey",
         count([&](const QString& k, std::size_t& n) {
             TemperatureOrderingCodesList c;
             TemperatureSpecTemplatesList s;
             temperature.LoadOrderingCodes(k, 4, c);
             temperature.LoadSpecTemplates(k, 5, s);
             n = c.size() + s.size();
         }));
    each("PressureModels", "OCKey", count([&](const QString& k, std::size_t& n) {
             PressureOrderingCodesList c;
             PressureSpecTemplatesList s;
             pressure.LoadOrderingCodes(k, c);
             pressure.LoadSpecTemplates(k, s);
             n = c.size() + s.size();
         }));
    each("Permeators", "PermeatorModel", count([&](const QString& k, std::size_t& n) {
             PermeatorOrderingCodesList c;
             PermeatorSpecTemplatesList s;
             permeator.LoadOrderingCodes(k, c);
             permeator.LoadSpecTemplates(k, s);
             n = c.size() + s.size();
         }));
    each("LevelModels", "LevelModelOCKey", count([&](const QString& k, std::size_t& n) {
             LevelOrderingCodesList c;
             LevelSpecTemplatesList s;
             level.LoadOrderingCodes(k, c);
             level.LoadSpecTemplates(k, s);
             n = c.size() + s.size();
         }));
    each("FlowModels", "FlowOCKey", count([&](const QString& k, std::size_t& n) {
             FlowOrderingCodesList c;
             FlowSpecTemplatesList s;
             flow.LoadOrderingCodes(k, 0, c);
             flow.LoadSpecTemplates(k, 1, s);
             n = c.size() + s.size();
         }));
    each("FlowTransducers", "FlowTransducerOC", count([&](const QString& k, std::size_t& n) {
             FlowOrderingCodesList c;
             FlowSpecTemplatesList s;
             flow.LoadOrderingCodes(k, 2, c);
             flow.LoadSpecTemplates(k, 3, s);
             n = c.size() + s.size();
         }));

    StringList models;
    temperature.GetSensorModelNames(models);
    StringList differing;
    StringList identical;
    temperature.GetDifferingFields(models, differing);
    temperature.GetIdenticalFields(models, identical);
    EXPECT_GT(differing.Count(), 0);

    for (int q = 0; q < 4; ++q) {
        StringList a, b, c;
        service.GetSurfaceNames(a, q);
        service.GetDNList(b, q);
        service.GetThreads(c, q);
    }
    StringList pn, power, analog, discrete;
    service.GetPNList(pn);
    service.GetPowerSources(power);
    service.GetAnalogSignals(analog);
    service.GetDiscreteSignals(discrete);
    EXPECT_FALSE(pn.IsEmpty() || power.IsEmpty() || analog.IsEmpty() || discrete.IsEmpty());
}

} // namespace
