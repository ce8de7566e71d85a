/*
 * Tests TemperatureModelSearch and CTemperatureSensor's check chain against the sample catalogue
 * file. Each search set adjusts a base analog threaded point and runs a strict search, and where
 * given a flexible one, on an unbuffered and a buffered catalogue. Both runs must return the same
 * passing models in catalogue order and the same reports, plus the failed-check lines of one
 * rejected model; sets repeat under each decimal separator. A statement trace on the catalogue
 * connection checks that names are read once per service, that an unbuffered run stays inside one
 * transaction and that a buffered run issues no statements. Further tests cover empty and broken
 * catalogues and single-model checks for thermowell and transducer choice.
 */
#include "CatalogueFixture.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/StatementTrace.h"
#include "catalogue/TemperatureCatalogue.h"
#include "composition/TemperatureSettings.h"
#include "platform/core/Exceptions.h"
#include "temperature/TemperatureModelSearch.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// The search service and the strict chain on the sample catalogue, buffered and unbuffered.

namespace {

// Test literals are UTF-8 Cyrillic, so every QString is built through fromUtf8.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// Settings stub that controls only the two switches these tests vary. GetTSettings writes just
// those two fields and leaves the rest of the block as the caller had it. Flexible feeds both
// getters so the two ways of asking agree.
class SearchSettings : public ITemperatureSettings {
public:
    void GetTSettings(stTSettings& block) const override {
        block.tflexible_search = Flexible;
        block.tcomplete_pr_sleeve = CompleteWithThermowell;
    }
    bool GetTFlexibleSearch() const override { return Flexible; }
    bool Flexible = false;
    bool CompleteWithThermowell = false;
};

// An analog point on a threaded connection with the factory defaults of the temperature block.
TemperatureInputData AnalogThreadedPoint() {
    TemperatureInputData in;
    in.Producer = U("*");
    in.ControlType = U("аналоговый");
    in.Medium = U("жидкость");
    in.ExProtection = U("б/в");
    in.LocalIndication = U("нет");
    in.Contact1 = U("нр");
    in.Contact2 = U("нр");
    in.Aggressiveness = U("нейтральная");
    in.SensorType = U("интегральный");
    in.OutputPart = U("с клеммной головкой");
    in.Form = U("прямая");
    in.Nsc = U("ХА");
    in.Wiring = U("четырехпроводная");
    in.Thread = U("M20x1,5 наружная");
    in.DiscreteSignal = U("Релейный индуктивный");
    in.AnalogSignal = U("естественный");
    in.PowerSupply = U("без доп. ИП");
    in.PureMedium = true;
    in.PN = 40;
    in.MinTemperature = 0;
    in.MaxTemperature = 400;
    in.Overpressure = 1000;
    in.Accuracy = 1;
    in.MinAmbientTemperature = -20;
    in.MaxAmbientTemperature = 40;
    in.Zones = 1;
    in.SensingElements = 1;
    in.MountLength = 100;
    in.CableLength = 1000;
    in.DN = 50;
    in.ConnectionKind = 1;
    in.GostSurfaceForm = U("исп.1 ГОСТ 12815-80");
    return in;
}

// Moves the point to discrete control with two setpoints whose contacts differ.
void TwoSetpoints(TemperatureInputData& in) {
    in.ControlType = U("дискретный");
    in.SetpointCount = 2;
    in.Contact1 = U("нр");
    in.Contact2 = U("нз");
}

void IntrinsicallySafe(TemperatureInputData& in) {
    in.ExProtection = U("Exi");
    in.GasGroup = U("IIB");
    in.TemperatureClass = U("T4");
}

// 5000 kPa below 200 °C needs PN 63.
void FlangedPn63(TemperatureInputData& in) {
    in.ConnectionKind = 0;
    in.MaxTemperature = 200;
    in.Overpressure = 5000;
    in.PN = 63;
    in.GostSurfaceForm = U("исп.5 ГОСТ 12815-80");
}

// The batch's multi-zone point, as the sample's welded three-zone thermocouple offers it.
void ThreeZones(TemperatureInputData& in) {
    in.Zones = 3;
    in.SensingElements = 3;
    in.Nsc = U("ХК");
    in.MountLength = 1000;
    in.ConnectionKind = 4;
}

// One search scenario: passing is compared as a joined text, so both membership and catalogue
// order matter. reportLines are the lines of the rejected model's report block after its header
// and heading, one per failed check.
struct SearchSet {
    const char* name;
    void (*adjust)(TemperatureInputData&);
    std::vector<const char*> passing; // full names in catalogue order
    const char* rejected;             // a model rejected by the strict search, or null
    std::vector<const char*> reportLines;
    // The flexible search's passing models; checked only where given.
    bool flexibleGiven = false;
    std::vector<const char*> flexiblePassing = {};
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const SearchSet& s, std::ostream* os) {
    *os << s.name;
}

// A null adjust leaves the base point unchanged.
TemperatureInputData PointOf(const SearchSet& set) {
    TemperatureInputData in = AnalogThreadedPoint();
    if (set.adjust)
        set.adjust(in);
    return in;
}

// The catalogue file and one catalogue object over it, buffered on request.
struct SampleCatalogue {
    // The constructor's initializer overrides base's default member initializer, so base opens the
    // sample file given by Settings(). fixture is declared first, so it is built before base.
    // Buffering happens here, before any search object is made over base.
    explicit SampleCatalogue(bool buffered) : base(Settings()) {
        if (buffered)
            BufferTemperatureModels(base, Settings(), nullptr);
    }
    static catalogue::ConnectionSettings Settings() {
        catalogue::ConnectionSettings s;
        s.BasePath = QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE);
        return s;
    }
    CatalogueFixture fixture;
    CTemperatureBase base{CatalogueSettingsSource()};
};

struct Outcome {
    QStringList passing;
    QStringList reports;
};

// Builds a fresh catalogue per call, so a buffered and an unbuffered run share no state. The full
// name can carry a thermowell suffix, as the flexible lists below show.
Outcome Search(bool buffered, const SearchSettings& settings, const TemperatureInputData& in) {
    SampleCatalogue catalogue(buffered);
    TemperatureModelSearch search(catalogue.base, settings);
    Outcome out;
    for (const auto& sensor : search.Run(in, &out.reports)) {
        QString name;
        sensor->GetFullName(name);
        out.passing << name;
    }
    return out;
}

// The report block of one model: its lines between the header and the empty line.
QStringList ReportOf(const QStringList& reports, const QString& model) {
    // A block is the header line, one heading line, the failed checks, then an empty line, which
    // is why collection starts two lines after the header. A missing block yields a marker line,
    // so the comparison fails with readable text.
    const qsizetype at = reports.indexOf(QStringLiteral("Модель: ") + model);
    if (at < 0)
        return {QStringLiteral("<no report>")};
    QStringList lines;
    for (qsizetype i = at + 2; i < reports.size() && !reports[i].isEmpty(); ++i)
        lines << reports[i];
    return lines;
}

QStringList Texts(const std::vector<const char*>& texts) {
    QStringList out;
    for (const char* t : texts)
        out << U(t);
    return out;
}

// Lists compared as one text, so that a failure names the models.
std::string Joined(const QStringList& list) {
    // Comparing strings rather than lists makes a failure print the model names.
    return list.join(QStringLiteral(" | ")).toStdString();
}

// Parameters combine a search set with a decimal separator; Row() yields the set.
class SampleSearch : public CasesUnderEachSeparator<SearchSet> {};

TEST_P(SampleSearch, StrictBufferedAndUnbufferedAgree) {
    const SearchSet& set = Row();
    const TemperatureInputData in = PointOf(set);
    SearchSettings strict;
    // The unbuffered result is checked against the expected list, and the buffered run only
    // against the unbuffered one, so any difference between the two load paths shows up as its own
    // failure.
    const Outcome unbuffered = Search(false, strict, in);
    const Outcome buffered = Search(true, strict, in);
    EXPECT_EQ(Joined(unbuffered.passing), Joined(Texts(set.passing)));
    EXPECT_EQ(Joined(buffered.passing), Joined(unbuffered.passing));
    EXPECT_EQ(Joined(buffered.reports), Joined(unbuffered.reports));
    if (set.rejected) {
        EXPECT_EQ(Joined(ReportOf(unbuffered.reports, U(set.rejected))),
                  Joined(Texts(set.reportLines)));
    }
}

TEST_P(SampleSearch, FlexibleBufferedAndUnbufferedAgree) {
    const SearchSet& set = Row();
    // Every set shown gives flexible expectations; the skip covers rows that do not.
    if (!set.flexibleGiven)
        GTEST_SKIP() << "no flexible expectation for this set";
    SearchSettings flexible;
    flexible.Flexible = true;
    const TemperatureInputData in = PointOf(set);
    const Outcome unbuffered = Search(false, flexible, in);
    const Outcome buffered = Search(true, flexible, in);
    EXPECT_EQ(Joined(unbuffered.passing), Joined(Texts(set.flexiblePassing)));
    EXPECT_EQ(Joined(buffered.passing), Joined(unbuffered.passing));
    EXPECT_EQ(Joined(buffered.reports), Joined(unbuffered.reports));
}

// A function-local static, so the instantiation and the service test below iterate the same rows.
const std::vector<SearchSet>& Sets() {
    static const std::vector<SearchSet> sets = {
        {"analog_threaded_defaults",
         nullptr,
         {"ТХА-301", "YS 32"},
         "ТЕС-Р 12",
         {"Тип среды;", "Тип выводной части;", "НСХ;",
          "Диапазон измеряемых температур и точность измерения;",
          "Присоединение к процессу (PN, резьбы, фланцы пр.);", "Температура окружающей среды;"},
         true,
         {"ТСП-101", "ТСП-103", "ТХА-301", "ТСПУ-501", "ТХАУ-503", "ТЕС-Р 11", "JT-Pt 110",
          "JT-Pt 120", "RX 61", "RX 63", "WT 51", "YS 31", "YS 32", "ТХА-320Ф", "ТХА-321Ф"}},
        {"two_setpoints",
         TwoSetpoints,
         {"ТХА-310Д"},
         "ТХА-301",
         {"Тип контроля;", "Тип выходного сигнала;", "Дискретные уставки;"},
         true,
         {"ТХА-310Д"}},
        {"exi",
         IntrinsicallySafe,
         {"ТХА-301", "ТХА-303Exd", "YS 32"},
         "ТХА-321Ф",
         {"Исполнение по взрывозащите;", "Присоединение к процессу (PN, резьбы, фланцы пр.);"},
         true,
         {"ТСП-101", "ТСП-103", "ТСП-104Ex", "ТХА-301", "ТХА-303Exd", "ТСПУ-502Exi", "ТЕС-Р 11",
          "JT-Pt 110", "JT-Pt 120", "RX 61", "RX 62", "RX 63", "WT 51", "WTC 71", "YS 31",
          "YS 32"}},
        // ТХА-321Ф has only a PN 40 flange of the face.
        {"flanged_pn63",
         FlangedPn63,
         {"ТХА-320Ф"},
         "ТХА-321Ф",
         {"Присоединение к процессу (PN, резьбы, фланцы пр.);"},
         true,
         // Relaxed, ТХА-321Ф still has no flange that withstands PN 63.
         {"ТСП-101, защитная гильза TW 102", "ТСП-102", "ТСП-103", "JT-Pt 110", "RX 61", "RX 63",
          "WT 51", "YS 32, защитная гильза TW 102", "ТХА-320Ф"}},
        {"three_zones",
         ThreeZones,
         {"ТП-Т 42"},
         "ТСП-101",
         {"Кол-во зон измерения;", "Кол-во чувствительных элементов;", "НСХ;",
          "Диапазон измеряемых температур и точность измерения;",
          "Присоединение к процессу (PN, резьбы, фланцы пр.);"},
         true,
         {"ТП-Т 42"}},
    };
    return sets;
}

// Test names join the set name with the separator's suffix, so each pair gets a distinct name.
INSTANTIATE_TEST_SUITE_P(Sets, SampleSearch,
                         ::testing::Combine(::testing::ValuesIn(Sets()), EachSeparator()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    SeparatorSuffix(std::get<1>(p.param));
                         });

// Statements the catalogue's connection runs, by their text.
class StatementLog {
public:
    // The trace reports every statement run on the base's connection, and the callback stores its
    // text. texts_ is declared before trace_, so it already exists when the trace is built and is
    // destroyed after it.
    explicit StatementLog(CTemperatureBase& base)
        : trace_(base.DatabaseConnection(),
                 [this](const QString& text, const QByteArray&) { texts_ << text; }) {}
    // Counts only unfiltered reads of the model-name column; per-model loads carry a WHERE clause
    // and are not counted.
    int NameReads() const {
        return static_cast<int>(std::count_if(texts_.begin(), texts_.end(), [](const QString& t) {
            return t.startsWith(QStringLiteral("SELECT \"TemperatureSensorModel\" FROM "
                                               "\"TemperatureSensors\"")) &&
                   !t.contains(QStringLiteral("WHERE"));
        }));
    }
    int Statements() const { return static_cast<int>(texts_.size()); }
    bool InTransaction() const { return trace_.InTransaction(); }

private:
    QStringList texts_;
    catalogue::StatementTrace trace_;
};

// One service serves every point of a run: the names are read when it is made, never again,
// and an unbuffered run holds one read transaction over all its loads.
TEST(ModelSearchService, ReadsTheNamesOnceForAllPoints) {
    SampleCatalogue catalogue(false);
    StatementLog log(catalogue.base);
    SearchSettings strict;
    TemperatureModelSearch search(catalogue.base, strict);
    ASSERT_EQ(log.NameReads(), 1);
    ASSERT_FALSE(search.ModelNames().isEmpty());
    int selectedTotal = 0;
    for (const SearchSet& set : Sets()) {
        std::int32_t lastTested = 0, lastSelected = 0;
        bool inTransaction = true;
        // The progress callback gets the number of models tested so far and the number selected.
        // Tested must rise by one on each call, and the last values must equal the name count and
        // the result size. inTransaction stays true only if every call happened inside a
        // transaction.
        const auto found = search.Run(PointOf(set), nullptr, [&](std::int32_t t, std::int32_t s) {
            EXPECT_EQ(t, lastTested + 1);
            lastTested = t;
            lastSelected = s;
            inTransaction = inTransaction && log.InTransaction();
        });
        EXPECT_EQ(lastTested, search.ModelNames().size()) << set.name;
        EXPECT_EQ(lastSelected, static_cast<std::int32_t>(found.size())) << set.name;
        EXPECT_EQ(found.size(), set.passing.size()) << set.name;
        EXPECT_TRUE(inTransaction) << set.name;
        // Once the run returns, its read transaction must be closed.
        EXPECT_FALSE(log.InTransaction()) << set.name;
        selectedTotal += static_cast<int>(found.size());
    }
    EXPECT_EQ(log.NameReads(), 1);
    EXPECT_GT(selectedTotal, 0);
}

// The log is attached after buffering and before the service is made, yet no statement is counted,
// so a buffered base serves even the model names from memory.
TEST(ModelSearchService, BufferedRunsReadNothingFromTheDatabase) {
    SampleCatalogue catalogue(true);
    StatementLog log(catalogue.base);
    SearchSettings strict;
    TemperatureModelSearch search(catalogue.base, strict);
    QStringList reports;
    for (const SearchSet& set : Sets())
        search.Run(PointOf(set), &reports);
    EXPECT_EQ(log.Statements(), 0);
    EXPECT_FALSE(reports.isEmpty());
}

TEST(ModelSearchService, EmptyCatalogueGivesNoModelsAndNoReports) {
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral("CREATE TABLE \"TemperatureSensors\" "
                                 "(\"TemperatureSensorModel\" TEXT);"));
    CTemperatureBase base{CatalogueSettingsSource()};
    SearchSettings strict;
    TemperatureModelSearch search(base, strict);
    QStringList reports;
    int calls = 0;
    // With no model rows, the progress callback is never called and no report line is written.
    EXPECT_TRUE(search.Run(AnalogThreadedPoint(), &reports, [&](auto, auto) { ++calls; }).empty());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(calls, 0);
}

// A model row whose child tables are missing: the load raises out of the run.
TEST(ModelSearchService, DataAccessErrorsReachTheCaller) {
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral("CREATE TABLE \"TemperatureSensors\" "
                                 "(\"TemperatureSensorModel\" TEXT);"
                                 "INSERT INTO \"TemperatureSensors\" VALUES ('X');"));
    CTemperatureBase base{CatalogueSettingsSource()};
    SearchSettings strict;
    TemperatureModelSearch search(base, strict);
    EXPECT_THROW(search.Run(AnalogThreadedPoint()), platform::EDatabaseError);

    // The service reads the names when it is constructed, so a missing catalogue file throws from
    // the constructor before any run.
    CatalogueFixture missing;
    missing.UsePath(missing.Folder() + QStringLiteral("/none.mdb"));
    CTemperatureBase none{CatalogueSettingsSource()};
    EXPECT_THROW({ TemperatureModelSearch unread(none, strict); }, platform::EDatabaseError);
}

// ---- The chain's candidate searches on sample models ------------------------------------

class SampleModel : public ::testing::TestWithParam<bool> {
protected:
    // The test parameter chooses a buffered or a database-backed catalogue.
    SampleModel() : catalogue(GetParam()) {}
    // Each call makes a new sensor and picks the load path that matches the catalogue. It passes
    // the fixture's settings, so changing settings before the next Load affects only sensors
    // loaded after that change.
    std::unique_ptr<CTemperatureSensor> Load(const char* model, const TemperatureInputData& in) {
        auto s = std::make_unique<CTemperatureSensor>(catalogue.base, settings);
        s->SetInputData(in);
        if (catalogue.base.IsBuffered())
            s->LoadBufferedTechData(U(model));
        else
            s->LoadTechData(U(model));
        EXPECT_EQ(s->GetModelName(), U(model));
        return s;
    }
    SampleCatalogue catalogue;
    SearchSettings settings;
};

// ТП-Т 41 has no "G1" thread; its thermowell TW 105 takes the sensor on one.
TEST_P(SampleModel, ProcessConnectionSearchesAThermowellOnlyWithoutFlexibleSearch) {
    TemperatureInputData in = AnalogThreadedPoint();
    in.Thread = U("G1 наружная");
    auto strict = Load("ТП-Т 41", in);
    EXPECT_TRUE(strict->CheckProcessConnection());
    EXPECT_EQ(strict->ChosenThermowell, U("TW 105"));
    ASSERT_TRUE(strict->Thermowell);
    EXPECT_EQ(strict->Thermowell->GetModelName(), U("TW 105"));

    // With flexible search on, the connection check fails and no thermowell is chosen, so the
    // thermowell search runs only in strict mode.
    settings.Flexible = true;
    auto flexible = Load("ТП-Т 41", in);
    EXPECT_FALSE(flexible->CheckProcessConnection());
    EXPECT_TRUE(flexible->ChosenThermowell.isEmpty());
}

TEST_P(SampleModel, ListedCandidatesTheCatalogueLacksFail) {
    TemperatureInputData in = AnalogThreadedPoint();
    in.Aggressiveness = U("агрессивная");
    in.LocalIndication = U("да");
    auto s = Load("ТП-Т 41", in);
    // The candidate lists are replaced by names the catalogue lacks: both checks must fail and
    // leave no sensor object and no chosen name.
    s->Data.Thermowells = {{{}, U("нет такой")}};
    s->Data.Transducers = {{{}, U("нет такого")}};
    EXPECT_FALSE(s->CheckAggressiveness());
    EXPECT_FALSE(s->CheckLocalIndication());
    EXPECT_FALSE(s->Thermowell);
    EXPECT_FALSE(s->Transducer);
    EXPECT_TRUE(s->ChosenThermowell.isEmpty());
    EXPECT_TRUE(s->ChosenTransducer.isEmpty());
}

TEST_P(SampleModel, ReportOfAModelFailingOnlyItsProducer) {
    TemperatureInputData in = AnalogThreadedPoint();
    // The unchanged point passes first, so the later failure can come only from the producer.
    ASSERT_TRUE(Load("ТХА-301", in)->Check());
    in.Producer = U("Wika");
    auto s = Load("ТХА-301", in);
    EXPECT_FALSE(s->Check());
    QStringList report;
    s->ReportFailedChecks(report);
    // The block layout that ReportOf relies on: header, heading, one line per failed check, then
    // an empty line.
    EXPECT_EQ(report, QStringList({U("Модель: ТХА-301"),
                                   U("Отрицательный результат дали проверки критериев:"),
                                   U("Производитель;"), QString()}));
}

// The failed links of a rejected model, for a failure message.
std::string Why(CTemperatureSensor& s) {
    QStringList report;
    s.ReportFailedChecks(report);
    return Joined(report);
}

// With the thermowell setting on, a model without an integrated sleeve needs one from its list.
TEST_P(SampleModel, ThermowellSetSearchesOnlyWhenAsked) {
    TemperatureInputData in = AnalogThreadedPoint();
    in.Thread = U("G1/2 наружная");
    in.MountLength = 160; // a length both the sensor and its thermowell TW 104 offer
    auto plain = Load("ТХА-301", in);
    ASSERT_TRUE(plain->Check()) << Why(*plain);
    EXPECT_TRUE(plain->ChosenThermowell.isEmpty());

    settings.CompleteWithThermowell = true;
    auto completed = Load("ТХА-301", in);
    ASSERT_TRUE(completed->Check()) << Why(*completed);
    EXPECT_EQ(completed->ChosenThermowell, U("TW 104"));
    ASSERT_TRUE(completed->Thermowell);
    // The chosen thermowell points back to the sensor that chose it.
    EXPECT_EQ(completed->Thermowell->Owner, completed.get());

    // A model with an integrated sleeve passes the thermowell check without choosing one.
    auto integrated = Load("WT 51", in);
    EXPECT_TRUE(integrated->CheckThermowellSet());
    EXPECT_TRUE(integrated->ChosenThermowell.isEmpty());
}

// Instances are named by load path, "buffered" or "database".
INSTANTIATE_TEST_SUITE_P(Loads, SampleModel, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "buffered" : "database"; });

} // namespace
