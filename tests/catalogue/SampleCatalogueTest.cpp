/*
 * Checks the catalogue objects against the sample catalogue that DRAVONEL_SAMPLE_CATALOGUE names,
 * and against its picture folder. Tests that read through the catalogue objects first copy the
 * sample into the fixture folder and call UsePath before building any object. KeysOf reads tables
 * directly over SQLite, so expected keys come from the data rather than from the code under test.
 * The picture test replaces the desktop opener with a recorder and restores it at the end.
 * SampleLists runs under a SeparatorGuard so that number texts follow the chosen decimal
 * separator.
 */
#include "CatalogueFixture.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/Global.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using platform::StringList;

// The keys a model table holds, read beside the catalogue objects.
QStringList KeysOf(const QString& file, const QString& table, const QString& column) {
    // Returns the distinct values of one column. An open or query failure only records a test
    // failure and yields an empty or partial list.
    QStringList keys;
    {
        // The connection and query live in this inner scope so they are destroyed before
        // removeDatabase below, which Qt expects. The fixed connection name means two calls must
        // not overlap.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample_keys"));
        db.setDatabaseName(file);
        // Opening read-only lets the pictures test read the built sample itself without a copy.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // Table and column are pasted in by arg as quoted identifiers, so they must come from the
        // test's own literals.
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\"").arg(column, table)));
        while (q.next())
            keys.append(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample_keys"));
    return keys;
}

// Every kind's lists and rule tables read from the sample catalogue the build makes.
class SampleReads : public UnderEachSeparator {};

// Checks only counts and non-emptiness, so any sample holding rows of each kind passes under every
// separator from EachSeparator().
TEST_P(SampleReads, EveryKind) {
    CatalogueFixture fixture;
    const QString copy = fixture.Folder() + QStringLiteral("/VezaVadareded.mdb");
    // Works on a copy so the catalogue objects cannot alter the built sample. The copy must exist
    // before UsePath, and the objects are built after it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), copy));
    fixture.UsePath(copy);

    CTemperatureBase temperature{CatalogueSettingsSource()};
    CPressureBase pressure{CatalogueSettingsSource()};
    CPermeatorBase permeator{CatalogueSettingsSource()};
    CLevelBase level{CatalogueSettingsSource()};
    CFlowBase flow{CatalogueSettingsSource()};
    CServiceBase service{CatalogueSettingsSource()};

    std::vector<TTreeRecord> t;
    std::vector<PTreeRecord> p;
    std::vector<LTreeRecord> l;
    std::vector<FTreeRecord> f;
    temperature.GetTreeRecords(t);
    pressure.GetTreeRecords(p);
    level.GetTreeRecords(l);
    flow.GetTreeRecords(f);
    // This is one combined check, so a failure does not say which kind came back empty.
    EXPECT_FALSE(t.empty() || p.empty() || l.empty() || f.empty());
    // Every node of the catalogue tree has a name: producer, series and model.
    const auto named = [](const auto& records, const char* kind) {
        for (const auto& r : records)
            EXPECT_FALSE(r.Producer.isEmpty() || r.Series.isEmpty() || r.Model.isEmpty())
                << kind << " " << r.Model.toStdString();
    };
    named(t, "temperature");
    named(p, "pressure");
    named(l, "level");
    named(f, "flow");
    // The sample must hold more temperature models than temperature tree records.
    EXPECT_GT(temperature.CountModels(), static_cast<int>(t.size()));
    EXPECT_GT(temperature.GetSeriesCount(), 0);

    StringList producers(true);
    temperature.GetProducers(producers);
    pressure.GetProducers(producers);
    level.GetProducers(producers);
    flow.GetProducers(producers);
    EXPECT_FALSE(producers.IsEmpty());

    // rows accumulates across all tables. Each call of each snapshots it first, so the per-table
    // check sees only that table's growth.
    std::size_t rows = 0;
    // For every distinct key of the column, each calls load and sums the sizes. The table must
    // yield at least one key and, over all its keys, at least one ordering code or spec template.
    auto each = [&](const char* table, const char* column, auto&& load) {
        const QStringList keys =
            KeysOf(copy, QString::fromLatin1(table), QString::fromLatin1(column));
        EXPECT_FALSE(keys.isEmpty()) << table;
        std::size_t before = rows;
        for (const QString& key : keys)
            rows += load(key);
        EXPECT_GT(rows, before) << table;
    };
    // Turns a filler that writes a size into n into a key-to-size callable for each. The filler is
    // captured by copy, and its reference captures still point at the objects above.
    auto count = [](auto&& fill) {
        return [fill](const QString& key) {
            std::size_t n = 0;
            fill(key, n);
            return n;
        };
    };
    // Temperature loads take an index: this test pairs 0/1 with sensor keys, 2/3 with thermowell
    // keys and 4/5 with transducer keys, with ordering codes on the even index.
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
    // Pressure, permeator and level loads take only the key.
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
    // Flow pairs 0/1 with model keys and 2/3 with transducer keys, ordering codes on the even
    // index.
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
    // At least one field must come back as differing across the sample's sensor model names.
    EXPECT_GT(differing.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleReads, EachSeparator(),
                         [](const auto& p) { return "Run" + SeparatorSuffix(p.param); });

// The pictures drawn for the sample are named by its picture rows and found below the pictures
// folder, as the information window looks for them; one row is left without its file.
TEST(SampleCatalogue, PicturesAreFoundByTheirRows) {
    // Reads the picture rows from the built sample directly, since no catalogue object is
    // involved.
    const QStringList rows =
        KeysOf(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), QStringLiteral("Temperature__Pictures"),
               QStringLiteral("PictureFile"));
    QStringList opened;
    // The recorder collects each path and reports success, so finding a picture opens nothing.
    const platform::DesktopOpener previous = platform::SetDesktopOpener([&](const QString& p) {
        opened << p;
        return true;
    });
    // Any message shown during the test, including for the missing picture, fails the final check.
    platform::MessageRecorder messages;
    // Each file needs a picture row, must be found below the pictures folder, opened exactly once,
    // and begin with the bytes the failure message names as JPEG.
    for (const char* file : {"tsp-101.jpg", "tsp-101-gab.jpg", "tsp-103.jpg", "txa-301.jpg",
                             "txa-302.jpg", "tspu-501.jpg"}) {
        EXPECT_TRUE(rows.contains(file)) << file;
        // Cleared per file so the size check counts only this lookup's openings.
        opened.clear();
        bool found = false;
        OpenFileInSubfolders(QStringLiteral(DRAVONEL_SAMPLE_PICTURES), file, found);
        EXPECT_TRUE(found) << file;
        ASSERT_EQ(opened.size(), 1) << file;
        QFile picture(opened[0]);
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        EXPECT_TRUE(picture.read(3) == QByteArray("\xFF\xD8\xFF")) << file << " is no JPEG";
    }
    // tsp-102.jpg has a row but no file. The lookup must report not found, and silently, since
    // messages stays empty.
    ASSERT_TRUE(rows.contains("tsp-102.jpg"));
    bool found = false;
    OpenFileInSubfolders(QStringLiteral(DRAVONEL_SAMPLE_PICTURES), "tsp-102.jpg", found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(messages.Messages().empty());
    platform::SetDesktopOpener(previous);
}

// The settings dialog's lists of the sample, in content and order, under either separator.
class SampleLists : public ::testing::TestWithParam<QChar> {};

// Unlike SampleReads, this test compares every value in order, so a change to the sample data or
// to any list's sort fails here.
TEST_P(SampleLists, HoldTheSampleValuesInOrder) {
    CatalogueFixture fixture;
    const QString copy = fixture.Folder() + QStringLiteral("/VezaVadareded.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), copy));
    fixture.UsePath(copy);
    // Sets the decimal separator for this scope, before the service object is built.
    SeparatorGuard guard(GetParam());
    CServiceBase service{CatalogueSettingsSource()};
    auto list = [](auto&& fill) {
        StringList l;
        fill(l);
        return l.ToStringList();
    };
    // Number texts are written with "." here and read with the run's separator.
    auto numbers = [&](QStringList texts) {
        for (QString& t : texts)
            t.replace(QLatin1Char('.'), GetParam());
        return texts;
    };

    // PN values ascend numerically: 6 before 6.3 before 10, and 63 before 64, unlike text order,
    // where 10 would precede 6.
    EXPECT_EQ(list([&](StringList& l) { service.GetPNList(l); }),
              numbers({"1", "1.6", "2.5", "4", "6", "6.3", "10", "16", "25", "40", "63", "64",
                       "100", "160", "200", "250", "320", "400"}));
    // Rows of dn, surfaces and threads are indexed by the quantity passed to the service, 0 to 3.
    const std::vector<QStringList> dn = {{"25", "40", "50"},
                                         {"25", "50", "80", "100"},
                                         {"25", "40", "50", "65", "80", "100", "150", "200"},
                                         {"15", "25", "32", "50", "80", "100", "150", "200"}};
    const std::vector<QStringList> surfaces = {
        {"паз", "соединительный выступ"},
        {"впадина", "выступ", "паз", "под линзовую прокладку", "соединительный выступ", "шип"},
        {"впадина", "паз", "под овальную прокладку", "соединительный выступ", "шип"},
        {"паз", "соединительный выступ", "шип"}};
    // Cyrillic "М" and "х" stand in some catalogue threads as they were typed.
    const std::vector<QStringList> threads = {
        {"1/2-NPT наружная", "G 3/4 наружная", "G1 наружная", "G1/2 наружная",
         "M12x1,5 наружная", "M16x1,5 наружная", "M20x1,5 наружная", "M24x1,5",
         "M27x2 наружная", "M33x2 наружная"},
        {"1/2-NPT", "G 1/2", "М12х1,5", "М20х1,5"},
        {"1 1/2 NPT", "1 NPT", "G 1", "G 1 1/2", "G 1/2", "M20x1,5", "М25х1,5"},
        {"G 1 1/2 наружная", "G 1 1/4 наружная", "G 1 наружная", "G 1/2 наружная",
         "G 2 внутренняя", "G 3/4 наружная", "M 20x1,5 наружная", "М 25х1,5 наружная"}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(list([&](StringList& l) { service.GetDNList(l, q); }), dn[q]) << q;
        EXPECT_EQ(list([&](StringList& l) { service.GetSurfaceNames(l, q); }), surfaces[q]) << q;
        // Threads ascend by character. A space sorts before digits and '/', so 'G 3/4 наружная'
        // precedes 'G1 наружная' and 'G 1 наружная' precedes 'G 1/2 наружная'. The Cyrillic
        // look-alikes sort after Latin letters, as 'М20х1,5' after 'G 1/2'.
        EXPECT_EQ(list([&](StringList& l) { service.GetThreads(l, q); }), threads[q]) << q;
    }
    EXPECT_EQ(list([&](StringList& l) { service.GetPowerSources(l); }),
              (QStringList{"без доп. ИП", "=24В", "=36В", "~110В", "~220В"}));
    EXPECT_EQ(list([&](StringList& l) { service.GetAnalogSignals(l); }),
              (QStringList{"4-20 мА", "4-20 мА + HART", "4-20 мА активный",
                           "4-20 мА активный + HART", "RS-485"}));
    EXPECT_EQ(list([&](StringList& l) { service.GetDiscreteSignals(l); }),
              (QStringList{"Релейный СК", "Релейный индуктивный", "Релейный токовый"}));
}

// Runs the list test under point and comma, naming the runs Point and Comma.
INSTANTIATE_TEST_SUITE_P(Separators, SampleLists, ::testing::Values(QChar('.'), QChar(',')),
                         [](const auto& p) {
                             return std::string(p.param == '.' ? "Point" : "Comma");
                         });

} // namespace
