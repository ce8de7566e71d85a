/*
 * Tests CServiceBase lists against small SQLite catalogues that CatalogueFixture builds from SQL,
 * or against a missing file or missing tables for the failure cases. kServiceSql seeds the flange
 * and thread tables with duplicates, empty texts, a NULL and mixed letter case. Values builds a
 * fresh service object per read, so no check depends on an earlier call. The DN and PN suites run
 * each case under a SeparatorGuard. PN cases also name the text a conversion error must report.
 */
#include "catalogue/ServiceBase.h"
#include "CatalogueFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"

#include <QFile>
#include <tuple>

namespace {

using platform::StringList;

// As the tests below expect, quantity 0 reads the temperature tables, 1 merges the pressure and
// permeator flanges, 2 reads level and 3 reads flow. Output signals split by their Type text, and
// the 'HART' row's type goes to neither list.
const char* kServiceSql =
    "CREATE TABLE \"SERVICE__PN\" (\"PN\" REAL);"
    "CREATE TABLE \"SERVICE__OutputSignals\" (\"Signal\" TEXT, \"Type\" TEXT);"
    "CREATE TABLE \"SERVICE__PowerSources\" (\"PowerSource\" TEXT);"
    "CREATE TABLE \"TemperatureSensors__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
    "CREATE TABLE \"PressureModels__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
    "CREATE TABLE \"Permeators__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
    "CREATE TABLE \"LevelModels__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
    "CREATE TABLE \"FlowModels__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
    "CREATE TABLE \"TemperatureSensors__Threads\" (\"Thread\" TEXT);"
    "CREATE TABLE \"TemperatureThermowells__Threads\" (\"ConnectionThread\" TEXT);"
    "CREATE TABLE \"PressureModels__Threads\" (\"Thread\" TEXT);"
    "CREATE TABLE \"LevelModels__Threads\" (\"Thread\" TEXT);"
    "CREATE TABLE \"FlowModels__Threads\" (\"Thread\" TEXT);"
    "INSERT INTO \"SERVICE__OutputSignals\" VALUES ('4-20 мА', 'аналоговый'), ('реле', "
    "'дискретный'), ('0-5 мА', 'аналоговый'), ('HART', 'цифровой');"
    "INSERT INTO \"SERVICE__PowerSources\" VALUES ('24 В'), ('220 В'), ('24 В');"
    "INSERT INTO \"TemperatureSensors__Flanges\" VALUES ('B', 100), ('', 25), ('A', 12.5), "
    "('B', 50), (NULL, 100);"
    "INSERT INTO \"PressureModels__Flanges\" VALUES ('b', 80), ('A', 25);"
    "INSERT INTO \"Permeators__Flanges\" VALUES ('B', 25), ('', 50);"
    "INSERT INTO \"LevelModels__Flanges\" VALUES ('Z', 200);"
    "INSERT INTO \"FlowModels__Flanges\" VALUES ('', 15);"
    "INSERT INTO \"TemperatureSensors__Threads\" VALUES ('M20x1,5'), (''), ('G1/2');"
    "INSERT INTO \"TemperatureThermowells__Threads\" VALUES ('g1/2'), ('M27x2'), ('');"
    "INSERT INTO \"PressureModels__Threads\" VALUES ('M20'), ('');"
    "INSERT INTO \"LevelModels__Threads\" VALUES ('G2');"
    "INSERT INTO \"FlowModels__Threads\" VALUES ('M30'), ('');";

// Runs one call on list and returns its texts. list is taken by value, so a caller's pre-filled
// list is copied in.
QStringList Values(const std::function<void(CServiceBase&, StringList&)>& call,
                   StringList list = StringList()) {
    CServiceBase base{CatalogueSettingsSource()};
    call(base, list);
    return list.ToStringList();
}

class CatalogueServiceLists : public ::testing::Test {
protected:
    void SetUp() override { fixture.Build(QString::fromUtf8(kServiceSql)); }
    CatalogueFixture fixture;
};

TEST_F(CatalogueServiceLists, SignalsAndPowerSources) {
    // Signals keep row order ('4-20 мА' before '0-5 мА'), and a fresh list keeps the duplicate '24
    // В' power source.
    EXPECT_EQ(Values([](CServiceBase& b, StringList& l) { b.GetAnalogSignals(l); }),
              QStringList({"4-20 мА", "0-5 мА"}));
    EXPECT_EQ(Values([](CServiceBase& b, StringList& l) { b.GetDiscreteSignals(l); }),
              QStringList({"реле"}));
    EXPECT_EQ(Values([](CServiceBase& b, StringList& l) { b.GetPowerSources(l); }),
              QStringList({"24 В", "220 В", "24 В"}));
}

// A list that cannot be read reaches the caller as the data-access error naming its table (the
// settings dialog shows it); the object itself shows nothing and creates no file.
TEST(CatalogueServiceFailures, UnreadableListsRaiseNamingTheirTable) {
    // Without Build, the fixture names a database file that does not exist.
    CatalogueFixture fixture;
    platform::MessageRecorder messages;
    StringList pn;
    pn.Add(QStringLiteral("keep"));
    try {
        // The error must name the quoted table and the file path, and the caller's list keeps its
        // earlier entry.
        CServiceBase(CatalogueSettingsSource()).GetPNList(pn); // no catalogue file at all
        ADD_FAILURE() << "no error";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"SERVICE__PN\""))) << e.what();
        EXPECT_TRUE(e.Message().contains(fixture.DatabaseFile())) << e.what();
    }
    EXPECT_EQ(pn.ToStringList(), QStringList({"keep"}));
    // A failed read must not create the missing file.
    EXPECT_FALSE(QFile::exists(fixture.DatabaseFile()));

    // Only the power table exists now, so the signal read fails while the power read on the same
    // object succeeds.
    fixture.Build(QStringLiteral("CREATE TABLE \"SERVICE__PowerSources\" (\"PowerSource\" TEXT);"
                                 "INSERT INTO \"SERVICE__PowerSources\" VALUES ('24 В');"));
    CServiceBase base{CatalogueSettingsSource()};
    StringList analog, power;
    try {
        base.GetAnalogSignals(analog);
        ADD_FAILURE() << "no error";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"SERVICE__OutputSignals\"")))
            << e.what();
    }
    base.GetPowerSources(power);
    EXPECT_TRUE(analog.IsEmpty());
    EXPECT_EQ(power.ToStringList(), QStringList({"24 В"}));
    // Neither failure may show a message; reporting is left to whoever catches the error.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(CatalogueServiceLists, SurfaceNamesAndThreadsPerQuantity) {
    auto surfaces = [](int q) {
        return Values([q](CServiceBase& b, StringList& l) { b.GetSurfaceNames(l, q); });
    };
    auto threads = [](int q) {
        return Values([q](CServiceBase& b, StringList& l) { b.GetThreads(l, q); });
    };
    // Temperature drops the empty text and the NULL and lists 'B' once, so 'B', '', 'A', 'B', NULL
    // gives A, B. Pressure merged with permeators keeps the empty text, and the permeator 'B' is
    // not listed beside 'b'.
    EXPECT_EQ(surfaces(0), QStringList({"A", "B"}));
    EXPECT_EQ(surfaces(1), QStringList({"", "A", "b"}));
    EXPECT_EQ(surfaces(2), QStringList({"Z"}));
    EXPECT_EQ(surfaces(3), QStringList({""}));
    // Quantities without tables give empty lists rather than errors.
    EXPECT_TRUE(surfaces(4).isEmpty());
    // Temperature merges sensor and thermowell threads without empty texts and without 'g1/2'
    // beside 'G1/2'. The other quantities keep their empty thread.
    EXPECT_EQ(threads(0), QStringList({"G1/2", "M20x1,5", "M27x2"}));
    EXPECT_EQ(threads(1), QStringList({"", "M20"}));
    EXPECT_EQ(threads(2), QStringList({"G2"}));
    EXPECT_EQ(threads(3), QStringList({"", "M30"}));
    EXPECT_TRUE(threads(-1).isEmpty());
}

// A list left sorted by one call keeps sorting in the next, until the numeric sort ends it.
TEST_F(CatalogueServiceLists, SortedModeStaysOnTheList) {
    // One object and one list across three calls, so the list's mode survives Clear.
    CServiceBase base{CatalogueSettingsSource()};
    StringList list;
    base.GetThreads(list, 1);
    EXPECT_TRUE(list.Sorted());
    list.Clear();
    base.GetPowerSources(list);
    // Still in sorted mode, the list drops the duplicate '24 В' and puts '220 В' first, since '2'
    // precedes '4'; a fresh list gave three entries in row order.
    EXPECT_EQ(list.ToStringList(), QStringList({"220 В", "24 В"}));
    list.Clear();
    base.GetDNList(list, 2);
    // The DN read ends sorted mode.
    EXPECT_FALSE(list.Sorted());
}

struct DnCase {
    const char* name;
    QChar separator;
    int quantity;
    // Includes the '5' the test adds before reading.
    QStringList expected;
};

// Lets gtest print a case by its name.
void PrintTo(const DnCase& c, std::ostream* os) {
    *os << c.name;
}

class DnLists : public ::testing::TestWithParam<DnCase> {};

TEST_P(DnLists, OrderedByValue) {
    CatalogueFixture fixture;
    fixture.Build(QString::fromUtf8(kServiceSql));
    SeparatorGuard guard(GetParam().separator);
    const int q = GetParam().quantity;
    // The pre-added '5' shows how read values merge into existing entries. For quantity 4 the list
    // is built with true and must still return only '5'.
    StringList list(q == 4);
    list.Add(QStringLiteral("5"));
    EXPECT_EQ(Values([q](CServiceBase& b, StringList& l) { b.GetDNList(l, q); }, list),
              GetParam().expected);
}

// Temperature DN 100, 25, 12.5, 50, 100 with the existing 5 gives 5, 12.5, 25, 50, 100. That is
// numeric order, with the repeated 100 listed once and rows with empty or NULL names still
// counted. Pressure 80, 25 plus permeator 25, 50 gives 25 only once.
INSTANTIATE_TEST_SUITE_P(
    CatalogueCases, DnLists,
    ::testing::Values(DnCase{"TemperaturePoint", '.', 0, {"5", "12.5", "25", "50", "100"}},
                      DnCase{"TemperatureComma", ',', 0, {"5", "12,5", "25", "50", "100"}},
                      DnCase{"PressureMergedOnce", '.', 1, {"5", "25", "50", "80"}},
                      DnCase{"Level", ',', 2, {"5", "200"}}, DnCase{"Flow", '.', 3, {"5", "15"}},
                      DnCase{"OtherQuantityUntouched", '.', 4, {"5"}}),
    [](const auto& p) { return std::string(p.param.name); });

struct PnCase {
    const char* name;
    const char* rows;
    QStringList underPoint; // number texts are written with the run's separator
    QStringList underComma;
    // Empty means GetPNList must return without throwing under that separator.
    QString pointError; // the text the conversion error names, if any
    QString commaError;
};

void PrintTo(const PnCase& c, std::ostream* os) {
    *os << c.name;
}

class PnLists : public ::testing::TestWithParam<PnCase> {};

// PN values are numbers, as the catalogue stores them; a text among them that is no number is
// the conversion error, the list as it was read.
TEST_P(PnLists, OrderedByValueUnderEitherSeparator) {
    CatalogueFixture fixture;
    fixture.Build(QStringLiteral("CREATE TABLE \"SERVICE__PN\" (\"PN\" REAL);"
                                 "INSERT INTO \"SERVICE__PN\" VALUES %1;")
                      .arg(QString::fromUtf8(GetParam().rows)));
    const PnCase& c = GetParam();
    // Both separators read the same database, each with its own guard and service object.
    for (auto [separator, expected, error] :
         {std::tuple{QChar('.'), c.underPoint, c.pointError},
          std::tuple{QChar(','), c.underComma, c.commaError}}) {
        SeparatorGuard guard(separator);
        CServiceBase base{CatalogueSettingsSource()};
        StringList list;
        try {
            base.GetPNList(list);
            // Reached only without an error, which the case must expect through an empty error
            // text.
            EXPECT_TRUE(error.isEmpty()) << "no error under " << char(separator.unicode());
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(error));
        }
        // Checked after a caught error too, so the list's contents on failure are part of what is
        // tested.
        EXPECT_EQ(list.ToStringList(), expected) << char(separator.unicode());
        EXPECT_FALSE(list.Sorted());
    }
}

// In Numbers, the repeated 16 appears once. In the second case, '1,6' fails first under the point,
// while under the comma it converts and 'x' fails. Either way the list stays as read: 16, 100,
// '1,6', 'x'. A single text 'abc' raises no error under either separator.
INSTANTIATE_TEST_SUITE_P(
    CatalogueCases, PnLists,
    ::testing::Values(
        PnCase{"Numbers",
               "(16), (1.6), (100), (2.5), (16), (40)",
               {"1.6", "2.5", "16", "40", "100"},
               {"1,6", "2,5", "16", "40", "100"}},
        // "1,6" is a number only under the comma.
        PnCase{"TextIsTheConversionError",
               "(100), (16), ('x'), ('1,6')",
               {"16", "100", "1,6", "x"},
               {"16", "100", "1,6", "x"},
               "1,6",
               "x"},
        PnCase{"SingleTextIsNeverConverted", "('abc')", {"abc"}, {"abc"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
