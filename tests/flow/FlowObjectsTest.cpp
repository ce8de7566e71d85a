/*
 * Builds catalogue objects over a test database and places meters and transducers in a CFlowBase
 * buffer, then checks four behaviours. A meter's base accuracy follows the requirements' medium
 * under each of three loaders. Buffered lookups copy the first object of an exact name into
 * caller-owned data. Freeing or destroying the base deletes the placed objects through virtual
 * destructors. Copying from a data buffer collects every record of a name with keys emptied and
 * working values reset. In every test a CatalogueFixture is created before each CFlowBase.
 */
#include "CatalogueFixture.h"
#include "catalogue/FlowCatalogue.h"
#include "flow/FlowMeter.h"
#include "flow/FlowTransducer.h"

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

// The flow engine's objects as the catalogue fills them: from the database, from the flow
// catalogue's buffer of placed objects and from the data buffer's flow lists.

namespace {

// Only the name and the three base accuracies are set, so whole-record comparisons with EXPECT_EQ
// tell these records apart from any other.
FlowTechData Accuracies(const QString& name) {
    FlowTechData d;
    d.FlowModel = name;
    d.BaseAccuracyLiquid = 1.0F;
    d.BaseAccuracyGas = 1.5F;
    d.BaseAccuracyVapour = 2.5F;
    return d;
}

// A meter as the variable-area check leaves it: its rows carry its name and working values.
std::unique_ptr<CFlowMeter> Meter(CFlowBase& base, const QString& name, const QString& comment) {
    // One row in each of three lists, all keyed by name. The comment becomes the flange's
    // SurfaceName and 0.5 becomes the capacity row's CorrectionFactor; the lookup tests read both
    // back.
    auto m = std::make_unique<CFlowMeter>(base);
    m->TechData = Accuracies(name);
    m->TechData.Comment = comment;
    m->Rows.Flanges.push_back({name, 50, "B1", comment, 16, 50, true});
    m->Rows.RotametersCapacities.push_back({name, 15, 1, 2, 3, 4, 5, 6, 7800, 0.5F, 3, 4});
    m->Rows.SrvReynolds.push_back({name, 25, 2000});
    return m;
}

std::unique_ptr<CFlowTransducer> Transducer(CFlowBase& base, const QString& name,
                                            float accuracy) {
    // One protection row and one signal-cable row of length 5000; the copy test changes that
    // length only in its copy.
    auto t = std::make_unique<CFlowTransducer>(base);
    t->TechData.FlowTransducer = name;
    t->TechData.BaseAccuracy = accuracy;
    t->Rows.ImplosionProtection.push_back({name, "Exi", "4-20 мА", "IIC", "T6", -20, 180, -40, 60});
    t->Rows.SignalCables.push_back({name, 5000});
    return t;
}

// How a meter of name "B" (accuracies 1.0, 1.5, 2.5 for liquid, gas, steam) is loaded.
using Loader = std::function<void(CFlowMeter&)>;

struct LoaderCase {
    const char* name;
    Loader load;
};

// Lets googletest print a case by its name in test output instead of by its bytes.
void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << c.name;
}

const LoaderCase kLoaders[] = {
    {"Database",
     [](CFlowMeter& m) { m.LoadTechData(QStringLiteral("B")); }},
    {"Buffered",
     [](CFlowMeter& m) { m.LoadBufferedTechData(QStringLiteral("B"), true); }},
    {"DataBuffer",
     [](CFlowMeter& m) {
         // This loader reads its own buffer, not the catalogue's database or its placed objects.
         catalogue::FlowDataBuffer buffer;
         buffer.FlowModels.push_back(Accuracies(QStringLiteral("B")));
         m.LoadTechDataFromDataBuffer(QStringLiteral("B"), buffer);
     }},
};

// A catalogue holding "B" in the database and as a placed meter.
class MeterSources {
public:
    MeterSources() {
        // Creates the schema and the "B" row in one transaction. This runs after both members
        // below are constructed, since members are built before the constructor body.
        fixture_.Build(QStringLiteral("BEGIN;") +
                       testing_support::ReadTextFile(QStringLiteral(DRAVONEL_FLOW_SCHEMA)) +
                       QStringLiteral("INSERT INTO \"FlowModels\" (\"FlowModel\", "
                                      "\"BaseAccuracyLiquid\", \"BaseAccuracyGas\", "
                                      "\"BaseAccuracyVapour\") VALUES ('B', 1.0, 1.5, 2.5);"
                                      "COMMIT;"));
        // The placed "B" carries the same accuracies as the database row, so all three loaders
        // agree.
        base.PlaceBufferedMeter(Meter(base, QStringLiteral("B"), QString()));
    }

private:
    // Declared before base, so it is constructed first and destroyed after it.
    CatalogueFixture fixture_;

public:
    CFlowBase base{CatalogueSettingsSource()};
};

struct MediumCase {
    const char* label;
    const char* medium;
    float expected;
};

void PrintTo(const MediumCase& c, std::ostream* os) {
    *os << c.label;
}

// A medium other than the three leaves the 9 set before loading.
const MediumCase kMedia[] = {{"Liquid", "жидкость", 1.0F},
                             {"Gas", "газ", 1.5F},
                             {"Steam", "пар", 2.5F},
                             {"GasCapitalised", "Газ", 9.0F},
                             {"None", "", 9.0F}};

class MeterBaseAccuracy : public ::testing::TestWithParam<std::tuple<LoaderCase, MediumCase>> {};

// The requirements' medium picks the accuracy; any other medium leaves what was there.
TEST_P(MeterBaseAccuracy, IsTakenByTheRequiredMedium) {
    // The medium is set before loading, and the loaders choose BaseAccuracy from it; the next test
    // shows they do not when the medium comes later.
    const auto& [loader, media] = GetParam();
    MeterSources sources;
    CFlowMeter meter(sources.base);
    meter.BaseAccuracy = 9.0F;
    FlowInputData input;
    input.Medium = QString::fromUtf8(media.medium);
    meter.SetInputData(input);
    loader.load(meter);
    // The gas accuracy is loaded whatever the medium, which shows the loader ran even where
    // BaseAccuracy stays 9.
    EXPECT_EQ(meter.TechData.BaseAccuracyGas, 1.5F);
    EXPECT_EQ(meter.BaseAccuracy, media.expected);
}

// Every loader with every medium gives 3 × 5 = 15 cases, each named loader_label.
INSTANTIATE_TEST_SUITE_P(Cases, MeterBaseAccuracy,
                         ::testing::Combine(::testing::ValuesIn(kLoaders),
                                            ::testing::ValuesIn(kMedia)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::get<1>(p.param).label;
                         });

TEST(FlowEngineObjects, RequirementsSetAfterLoadingLeaveTheBaseAccuracy) {
    MeterSources sources;
    CFlowMeter meter(sources.base);
    // Loaded with no medium set, BaseAccuracy stays 0, and setting the input afterwards stores it
    // without recomputing the accuracy.
    meter.LoadBufferedTechData(QStringLiteral("B"), false);
    EXPECT_EQ(meter.BaseAccuracy, 0.0F);
    FlowInputData gas;
    gas.Medium = QStringLiteral("газ");
    meter.SetInputData(gas);
    EXPECT_EQ(meter.BaseAccuracy, 0.0F);
    EXPECT_EQ(meter.Input, gas);
}

// The first placed object of exactly that name is copied, key fields and working values as
// they are; the copy is the caller's alone.
TEST(FlowBufferedLookups, CopyTheFirstObjectOfTheNameOnly) {
    CatalogueFixture fixture;
    CFlowBase base{CatalogueSettingsSource()};
    EXPECT_FALSE(base.IsBuffered());
    auto first = Meter(base, QStringLiteral("A"), QStringLiteral("first"));
    const CFlowMeter* placed = first.get();
    // Placed in the order "a", the first "A", then a second "A"; the lookup is case-sensitive and
    // stops at the first exact match.
    base.PlaceBufferedMeter(Meter(base, QStringLiteral("a"), QStringLiteral("lower")));
    base.PlaceBufferedMeter(std::move(first));
    base.PlaceBufferedMeter(Meter(base, QStringLiteral("A"), QStringLiteral("second")));
    EXPECT_TRUE(base.IsBuffered());

    FlowTechData data;
    FlowMeterRows rows;
    // A row already in the caller's lists stays, and the placed object's rows are appended after
    // it.
    rows.Types.push_back({"kept", "t"});
    EXPECT_TRUE(base.GetBufferedMeterModel(QStringLiteral("A"), data, rows));
    EXPECT_EQ(data, placed->TechData);
    FlowMeterRows expected;
    expected.Types.push_back({"kept", "t"});
    catalogue::AppendRows(expected, placed->Rows);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(rows.Flanges[0].FlowModel, QStringLiteral("A"));
    EXPECT_EQ(rows.RotametersCapacities[0].CorrectionFactor, 0.5F);

    // Changing the copies leaves the placed object as it was, so the copies share nothing with it.
    data.Comment = QStringLiteral("changed");
    rows.Flanges[0].SurfaceName = QStringLiteral("changed");
    rows.SrvReynolds.clear();
    EXPECT_EQ(placed->TechData.Comment, QStringLiteral("first"));
    EXPECT_EQ(placed->Rows.Flanges[0].SurfaceName, QStringLiteral("first"));
    EXPECT_EQ(placed->Rows.SrvReynolds.size(), 1u);

    FlowTechData untouched = Accuracies(QStringLiteral("kept"));
    FlowMeterRows none;
    // No placed meter is named "B", yet the call reports true and leaves data and rows untouched.
    EXPECT_TRUE(base.GetBufferedMeterModel(QStringLiteral("B"), untouched, none, true));
    EXPECT_EQ(untouched, Accuracies(QStringLiteral("kept")));
    EXPECT_EQ(none, FlowMeterRows{});
}

TEST(FlowBufferedLookups, TransducersAreCopiedLikewise) {
    CatalogueFixture fixture;
    CFlowBase base{CatalogueSettingsSource()};
    auto first = Transducer(base, QStringLiteral("T"), 0.25F);
    const CFlowTransducer* placed = first.get();
    base.PlaceBufferedTransducer(Transducer(base, QStringLiteral("t"), 0.5F));
    base.PlaceBufferedTransducer(std::move(first));
    base.PlaceBufferedTransducer(Transducer(base, QStringLiteral("T"), 0.75F));
    EXPECT_TRUE(base.IsBuffered());

    CFlowTransducer transducer(base);
    transducer.LoadBufferedTechData(QStringLiteral("T"), 1);
    EXPECT_EQ(transducer.TechData, placed->TechData);
    EXPECT_EQ(transducer.Rows, placed->Rows);
    transducer.Rows.SignalCables[0].CableLength = 1;
    EXPECT_EQ(placed->Rows.SignalCables[0].CableLength, 5000);

    CFlowTransducer missing(base);
    // An unknown name leaves a fresh transducer's data and rows at their defaults.
    missing.LoadBufferedTechData(QStringLiteral("X"), 1);
    EXPECT_EQ(missing.TechData, FlowTransducerTechData{});
    EXPECT_EQ(missing.Rows, FlowTransducerRows{});
}

// Objects of the engine's own subclasses, to see that the catalogue deletes through the
// virtual destructors.
int metersDeleted = 0;
int transducersDeleted = 0;

class CountedMeter : public CFlowMeter {
public:
    using CFlowMeter::CFlowMeter;
    // override compiles only because CFlowMeter's destructor is virtual, so deleting through a
    // base pointer reaches this count.
    ~CountedMeter() override { ++metersDeleted; }
};

class CountedTransducer : public CFlowTransducer {
public:
    using CFlowTransducer::CFlowTransducer;
    ~CountedTransducer() override { ++transducersDeleted; }
};

TEST(FlowBufferedLookups, FreeBufferAndDestructionDeleteThePlacedObjects) {
    CatalogueFixture fixture;
    metersDeleted = 0;
    transducersDeleted = 0;
    {
        CFlowBase base{CatalogueSettingsSource()};
        base.PlaceBufferedMeter(std::make_unique<CountedMeter>(base));
        base.PlaceBufferedMeter(std::make_unique<CountedMeter>(base));
        base.PlaceBufferedTransducer(std::make_unique<CountedTransducer>(base));
        // Frees all three placed objects at once and empties the buffer.
        base.FreeBuffer();
        EXPECT_EQ(metersDeleted, 2);
        EXPECT_EQ(transducersDeleted, 1);
        EXPECT_FALSE(base.IsBuffered());
        FlowTechData data = Accuracies(QStringLiteral("kept"));
        FlowMeterRows rows;
        // With the buffer empty, the lookup leaves the data unchanged.
        base.GetBufferedMeterModel(QString(), data, rows);
        EXPECT_EQ(data, Accuracies(QStringLiteral("kept")));

        // A second free on the empty buffer deletes nothing. Objects placed after it are deleted
        // by the base's destructor at the end of the block, giving totals of 3 and 2.
        base.FreeBuffer();
        EXPECT_FALSE(base.IsBuffered());
        base.PlaceBufferedMeter(std::make_unique<CountedMeter>(base));
        base.PlaceBufferedTransducer(std::make_unique<CountedTransducer>(base));
    }
    EXPECT_EQ(metersDeleted, 3);
    EXPECT_EQ(transducersDeleted, 2);
}

// Every child record of the name, in buffer order, key left empty and working values reset; the
// first FlowModels record of the name, or none.
TEST(FlowDataBufferCopy, TakesEveryRecordOfTheName) {
    CatalogueFixture fixture;
    catalogue::FlowDataBuffer buffer;
    FlowTechData firstA = Accuracies(QStringLiteral("A"));
    firstA.Comment = QStringLiteral("first");
    FlowTechData secondA = Accuracies(QStringLiteral("A"));
    secondA.Comment = QStringLiteral("second");
    buffer.FlowModels = {Accuracies(QStringLiteral("X")), firstA, secondA};
    buffer.ModelRows.Flanges = {{"X", 10, "", "x", 1, 10, false},
                                {"A", 20, "", "a1", 2, 20, false},
                                {"a", 30, "", "lower", 3, 30, false},
                                {"A", 40, "", "a2", 4, 40, true}};
    buffer.ModelRows.RotametersCapacities = {{"A", 15, 1, 2, 3, 4, 5, 6, 7800, 0.5F, 3, 4}};
    buffer.ModelRows.SrvReynolds = {{"X", 1, 1}, {"A", 25, 2000}};
    buffer.ModelOrderingCodes.resize(3);

    CFlowBase base{CatalogueSettingsSource()};
    FlowTechData data;
    FlowMeterRows rows;
    // The first "A" record supplies the data, and the "X" and lower-case "a" rows are skipped. The
    // two "A" flanges keep buffer order; in the capacity row, CorrectionFactor 0.5 becomes 1.0 and
    // the last two values become 0.
    EXPECT_TRUE(base.CopyMeterModelFromBuffer(QStringLiteral("A"), data, rows, buffer));
    EXPECT_EQ(data, firstA);
    FlowMeterRows expected;
    expected.Flanges = {{"", 20, "", "a1", 2, 20, false}, {"", 40, "", "a2", 4, 40, true}};
    expected.RotametersCapacities = {{"", 15, 1, 2, 3, 4, 5, 6, 7800, 1.0F, 0, 0}};
    expected.SrvReynolds = {{"", 25, 2000}};
    EXPECT_EQ(rows, expected);

    // A name the FlowModels records lack: the record stays, its child records still come.
    buffer.FlowModels.erase(buffer.FlowModels.begin() + 1, buffer.FlowModels.end());
    FlowTechData kept = Accuracies(QStringLiteral("kept"));
    FlowMeterRows more;
    EXPECT_TRUE(base.CopyMeterModelFromBuffer(QStringLiteral("A"), kept, more, buffer));
    EXPECT_EQ(kept, Accuracies(QStringLiteral("kept")));
    EXPECT_EQ(more, expected);

    FlowMeterRows nothing;
    // A name with no records anywhere still reports true and adds nothing.
    EXPECT_TRUE(base.CopyMeterModelFromBuffer(QStringLiteral("B"), kept, nothing, buffer));
    EXPECT_EQ(nothing, FlowMeterRows{});
}

} // namespace
