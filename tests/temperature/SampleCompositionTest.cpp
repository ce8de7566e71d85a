/*
 * Composes ordering codes and spec descriptions for models of the sample catalogue, and checks the
 * results against fixed expectations. Each parameterised suite combines its cases with
 * EachSeparator(). Each test reads its case through Row(), points a CatalogueFixture at the sample
 * catalogue, and builds a CTemperatureBase from CatalogueSettingsSource(). It then loads a model's
 * tech data by name and hands the model a TemperatureInputData. Sensors must reproduce their whole
 * code exactly, while thermowells and transducers only need a non-empty code and a description
 * with its placeholder filled. A separate test builds a one-table catalogue to show how
 * composition::BuildOrderingCode treats a NULL Position cell.
 */
#include "CatalogueFixture.h"
#include "TemperatureTestSupport.h"
#include "catalogue/TemperatureCatalogue.h"
#include "composition/CodeComposition.h"
#include "platform/core/Messages.h"
#include "temperature/SensorCriteria.h"
#include "temperature/TemperatureSensor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A sample sensor with the requirement it is composed for: the checks' choices given here as
// they would leave them.
struct SampleCase {
    // Passed to LoadTechData, expected back from GetModelName, and the name PrintTo gives the
    // case.
    const char* model;
    // Copied into input.ExProtection; with the fixed temperature class T6 an "Exd" case yields the
    // "Exd-T6" part of its code, and "б/в" cases show "О" there.
    const char* exProtection;
    // Sensing-element text for input.Nsc; "ХА" shows up in the code as "ХА(K)", "100П (385)" as
    // "100П".
    const char* nsc;
    // Set straight on the sensor's ToleranceClass and seen after the dash in the code, e.g.
    // "100П-A" or "50П-B".
    const char* tolerance;
    // Given to SetThread instead of input.Thread, as the thread check would leave it; "G1/2
    // наружная" yields "G1/2" in the RX 62 code.
    const char* chosenThread;
    // Written to input.MountLength: 120 appears in most codes as "120", while ТСП-103 with 130
    // gets "Lспец" instead.
    std::int32_t mountLength;
    const char* code; // the whole own code
};

// Lets gtest name each instance by the model instead of dumping the struct's bytes.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.model;
}

// The instantiation feeds ::testing::Combine of the cases and EachSeparator(), so every model runs
// once per value EachSeparator() yields; the case is read with Row().
class SampleSensor : public CasesUnderEachSeparator<SampleCase> {};

TEST_P(SampleSensor, ComposesItsCodeAndDescription) {
    const SampleCase& c = Row();
    // The fixture is set up and pointed at DRAVONEL_SAMPLE_CATALOGUE before the base is built from
    // CatalogueSettingsSource().
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    // Lives for the whole test so that the last check can require that loading and composing
    // recorded no message.
    platform::MessageRecorder messages;
    CTemperatureBase base{CatalogueSettingsSource()};
    CTemperatureSensor sensor(base, temperature_test::FactorySettings());
    sensor.LoadTechData(QString::fromUtf8(c.model));
    // ASSERT ends the test here if the model was not found, since every later expectation would
    // then be about the wrong data.
    ASSERT_EQ(sensor.GetModelName(), QString::fromUtf8(c.model));

    TemperatureInputData input;
    // Taken from the model's own tech data so that the requirement never contradicts the model's
    // control type.
    input.ControlType = sensor.Data.TechData.ControlType;
    input.ExProtection = QString::fromUtf8(c.exProtection);
    input.TemperatureClass = QStringLiteral("T6");
    input.Aggressiveness = QStringLiteral("нейтральная");
    input.Nsc = QString::fromUtf8(c.nsc);
    input.Wiring = QStringLiteral("трехпроводная");
    input.AnalogSignal = QStringLiteral("4-20 мА");
    input.DiscreteSignal = QStringLiteral("Релейный СК");
    input.Form = QStringLiteral("прямая");
    // The only requirement field that varies between cases; every other field is the same for all
    // 33 models.
    input.MountLength = c.mountLength;
    input.CableLength = 2000;
    input.SensingElements = 1;
    input.MinTemperature = 0;
    input.MaxTemperature = 100;
    input.MinAmbientTemperature = -40;
    input.MaxAmbientTemperature = 50;
    input.ConnectionKind = 1;
    input.Accuracy = 0.5f;
    // The tolerance class, thread, scale and range are set after SetInputData, directly on the
    // sensor, instead of running the checks that would choose them.
    sensor.SetInputData(input);
    sensor.ToleranceClass = QString::fromUtf8(c.tolerance);
    sensor.SetThread(QString::fromUtf8(c.chosenThread));
    sensor.ScaleMax = 100;
    sensor.RangeMin = -50;
    sensor.RangeMax = 400;

    QString code, comment;
    // Fills code and comment; the description is built afterwards into OwnDescription and read
    // from there.
    EXPECT_TRUE(sensor.GetOrderingCode(code, comment));
    sensor.BuildSpecDescription();
    const QString& description = sensor.OwnDescription;

    // Compared as std::string so that a mismatch prints readable UTF-8; every expected code ends
    // in a space, e.g. "ТСП-101 О 50П-B 3пр 120 М20 08Х18 ТУ ТСП-100 ".
    EXPECT_EQ(code.toStdString(), c.code);
    // Composing must also store the same code on the sensor's OwnCode.
    EXPECT_EQ(sensor.OwnCode, code);
    EXPECT_FALSE(comment.isEmpty());
    EXPECT_FALSE(description.isEmpty());
    // No '<' may remain, so any angle-bracket token left in the description fails the test and the
    // description is printed.
    EXPECT_FALSE(description.contains(QLatin1Char('<'))) << description.toStdString();
    EXPECT_TRUE(messages.Messages().empty());
}

// Thirty-three sensor models, each crossed with every value of EachSeparator().
INSTANTIATE_TEST_SUITE_P(
    Sample, SampleSensor,
    ::testing::Combine(
        ::testing::Values(
            SampleCase{"JT-Pt 110", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "JT-Pt 110 О 100П-A 3пр 120 Д0 И 08Х18 ТУ JT-Pt "},
            SampleCase{"JT-Pt 120", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "JT-Pt 120 О 100П-A 3пр 120 Д0 И 08Х18 ТУ JT-Pt "},
            SampleCase{"JT-Tc 210", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "JT-Tc 210 О 1ЧЭ Lспец 08Х18 ТУ JT-Tc "},
            SampleCase{"RX 61", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "RX 61 О 100П-A 3пр 120 Д0 08Х18 ТУ RX 60 "},
            SampleCase{"RX 62", "б/в", "ХА", "2", "G1/2 наружная", 3150,
                       "RX 62 О ХА(K)-2 3пр 3150 G1/2 Д0 08Х18 ТУ RX 60 "},
            SampleCase{"RX 63", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "RX 63 О 100П-A 3пр 120 Д0 08Х18 ТУ RX 60 "},
            SampleCase{"WT 51", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "WT 51 О 100П-A 3пр 120 М20 08Х18 ТУ WT 50 "},
            SampleCase{"WT 52", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "WT 52 О 100П-A 3пр 120 М20 08Х18 К2 ТУ WT 50 "},
            SampleCase{"WTC 71", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "WTC 71 1ЧЭ Lспец 08Х18 ТУ WTC 70 "},
            SampleCase{"YS 31", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "YS 31 О 100П-A 3пр 120 М20 08Х18 ТУ YS 30 "},
            SampleCase{"YS 32", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "YS 32 О 100П-A 3пр 120 М20 08Х18 ТУ YS 30 "},
            SampleCase{"ТЕС-Б 31", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТЕС-Б 31 О Lспец М20 П 08Х18 ТУ ТЕС-Б "},
            SampleCase{"ТЕС-Б 32", "б/в", "100П (385)", "A", "G1/2 наружная", 100,
                       "ТЕС-Б 32 О 100 G1/2 П 08Х18 ТУ ТЕС-Б "},
            SampleCase{"ТЕС-К 51", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТЕС-К 51 О 1ЧЭ 120 08Х18 К2 ТУ ТЕС-К "},
            SampleCase{"ТЕС-Р 11", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТЕС-Р 11 О 100П-A 3пр 120 М20 08Х18 ТУ ТЕС-Р "},
            SampleCase{"ТЕС-Р 12", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТЕС-Р 12 О 100П-A 3пр 120 М20 08Х18 К2 ТУ ТЕС-Р "},
            SampleCase{"ТП-Т 41", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТП-Т 41 О 1ЧЭ 120 М20 08Х18 ТУ ТП-Т 40 "},
            SampleCase{"ТП-Т 42", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТП-Т 42 О 1ЧЭ 120 М20 08Х18 ТУ ТП-Т 40 "},
            SampleCase{"ТР-Т 61", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТР-Т 61 О Lспец М20 К 08Х18 ТУ ТР-Т 60 "},
            SampleCase{"ТР-Т 62Ex", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТР-Т 62Ex О Lспец М20 К 08Х18 ТУ ТР-Т 60 "},
            SampleCase{"ТС-Т 21", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТС-Т 21 О 3пр 120 М20 08Х18 ТУ ТС-Т 20 "},
            SampleCase{"ТС-Т 22", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТС-Т 22 О 3пр 120 М20 08Х18 К2 ТУ ТС-Т 20 "},
            SampleCase{"ТСП-101", "б/в", "50П (385)", "B", "M20x1,5 наружная", 120,
                       "ТСП-101 О 50П-B 3пр 120 М20 08Х18 ТУ ТСП-100 "},
            SampleCase{"ТСП-102", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТСП-102 О 100П-A 3пр 120 М20 08Х18 К2 ТУ ТСП-100 "},
            SampleCase{"ТСП-103", "б/в", "100П (385)", "A", "M20x1,5 наружная", 130,
                       "ТСП-103 О 100П-A 3пр Lспец М20 08Х18 ТУ ТСП-100 "},
            SampleCase{"ТСП-104Ex", "Exd", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТСП-104Ex Exd-T6 100П-A 3пр 120 М20 КВ-d 08Х18 ТУ ТСП-100 "},
            SampleCase{"ТСПУ-501", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТСПУ-501 О 100П 3пр 120 М20 (0...100) Д0 И 08Х18 ТУ ТУ-500 "},
            SampleCase{"ТСПУ-502Exi", "Exi", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТСПУ-502Exi Exia 100П 3пр 120 М20 (0...100) Д0 И КВ-i 08Х18 ТУ ТУ-500 "},
            SampleCase{"ТСУ-504", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТСУ-504 О 100П 3пр 120 М20 (0...100) Д0 И 08Х18 ТУ ТУ-500 "},
            SampleCase{"ТХА-301", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТХА-301 О 1ЧЭ 120 М20 08Х18 ТУ ТХА-300 "},
            SampleCase{"ТХА-302", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТХА-302 О 1ЧЭ 120 М20 08Х18 ТУ ТХА-300 "},
            SampleCase{"ТХА-303Exd", "Exd", "ХА", "1", "M20x1,5 наружная", 120,
                       "ТХА-303Exd Exd-T6 ХА(K)-1 1ЧЭ 120 М20 КВ-d 08Х18 ТУ ТХА-300 "},
            SampleCase{"ТХАУ-503", "б/в", "100П (385)", "A", "M20x1,5 наружная", 120,
                       "ТХАУ-503 О 100П 3пр 120 М20 (0...100) Д0 И 08Х18 ТУ ТУ-500 "}),
        EachSeparator()));

// A row whose Position cell is empty is read as Position 0 and so never accepted first.
TEST(RuleRows, AnEmptyPositionIsPositionZero) {
    // Owns the catalogue that the base below reads; Build creates just the ordering-codes table.
    CatalogueFixture fixture;
    // Two rules under key 'K': one with Position NULL and value 'none', one with Position 1 and
    // value 'one'; every criterion column is NULL.
    fixture.Build(QStringLiteral(
        "CREATE TABLE \"TemperatureSensors__OrderingCodes\" (\"TemperatureOrderingCodeKey\" TEXT, "
        "\"Position\" INTEGER, \"Value\" TEXT, \"Criterion1\" TEXT, \"Value1\" TEXT, "
        "\"Criterion2\" TEXT, \"Value2\" TEXT, \"Criterion3\" TEXT, \"Value3\" TEXT, "
        "\"Criterion4\" TEXT, \"Value4\" TEXT, \"Criterion5\" TEXT, \"Value5\" TEXT, "
        "\"Criterion6\" TEXT, \"Value6\" TEXT, \"Comment\" TEXT);"
        "INSERT INTO \"TemperatureSensors__OrderingCodes\" (\"TemperatureOrderingCodeKey\", "
        "\"Position\", \"Value\") VALUES ('K', NULL, 'none'), ('K', 1, 'one');"));
    // Built after the fixture so that it reads the catalogue just built.
    CTemperatureBase base{CatalogueSettingsSource()};
    TemperatureOrderingCodesList codes;
    std::vector<TemperatureAdoptedCodes> adopted;
    // BuildOrderingCode is given the list to fill, a loader, a criterion predicate and the adopted
    // list, and returns the composed texts.
    const composition::CodeTexts own = composition::BuildOrderingCode(
        codes,
        [&](TemperatureOrderingCodesList& rows) {
            // Loads the rules for key "K" from the sensor ordering-codes table into the list
            // BuildOrderingCode passes in.
            base.LoadOrderingCodes(QStringLiteral("K"), CTemperatureBase::SensorOrderingCodes,
                                   rows);
        },
        [](const QString&, const QString&) { return true; }, adopted);
    // Only 'one' is composed, followed by the trailing space that every composed code carries.
    EXPECT_EQ(own.Code, QStringLiteral("one "));
    ASSERT_EQ(adopted.size(), 1u);
    // The first loaded row is the NULL one, now holding Position 0.
    EXPECT_EQ(codes.front().Position, 0);
}

} // namespace

namespace {

// Eleven thermowell models, each crossed with every value of EachSeparator().
class SampleThermowell : public CasesUnderEachSeparator<const char*> {};

TEST_P(SampleThermowell, ComposesACode) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CTemperatureBase base{CatalogueSettingsSource()};
    CTemperatureThermowell well(base, temperature_test::FactorySettings());
    // The model name comes straight from the parameter, read through Row().
    well.LoadTechData(QString::fromUtf8(Row()));
    ASSERT_EQ(well.GetModelName(), QString::fromUtf8(Row()));
    // Only a neutral medium, an M20x1,5 thread, a 120 mounting length, a maximum temperature of
    // 100 and PN 16 are required.
    TemperatureInputData input;
    input.Aggressiveness = QStringLiteral("нейтральная");
    input.Thread = QStringLiteral("M20x1,5 наружная");
    input.ConnectionKind = 1;
    input.MountLength = 120;
    input.MaxTemperature = 100;
    input.PN = 16;
    well.SetInputData(input);
    QString code, comment, description;
    // Both composing calls must report success.
    EXPECT_TRUE(well.GetOrderingCode(code, comment));
    EXPECT_TRUE(well.GetSpecDescription(description));
    EXPECT_FALSE(code.isEmpty());
    EXPECT_FALSE(comment.isEmpty());
    // The "<L>" token must have been replaced in the description.
    EXPECT_FALSE(description.contains(QStringLiteral("<L>")));
}

INSTANTIATE_TEST_SUITE_P(
    Sample, SampleThermowell,
    ::testing::Combine(::testing::Values("TW 101", "TW 102", "TW 103", "TW 104", "TW 105", "TW 106",
                                         "TW 107", "TW 108", "TW 109", "TW 110", "TW 111"),
                       EachSeparator()));

// Eleven transducer models, each crossed with every value of EachSeparator().
class SampleTransducer : public CasesUnderEachSeparator<const char*> {};

TEST_P(SampleTransducer, ComposesACode) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    platform::MessageRecorder messages;
    CTemperatureBase base{CatalogueSettingsSource()};
    CTemperatureTransducer transducer(base, temperature_test::FactorySettings());
    transducer.LoadTechData(QString::fromUtf8(Row()));
    ASSERT_EQ(transducer.GetModelName(), QString::fromUtf8(Row()));
    TemperatureInputData input;
    // Follows the model's Analog flag so that the required control type always matches the model.
    input.ControlType = transducer.Data.TechData.Analog ? QStringLiteral("аналоговый")
                                                        : QStringLiteral("дискретный");
    input.AnalogSignal = QStringLiteral("4-20 мА");
    input.DiscreteSignal = QStringLiteral("Релейный СК");
    input.ExProtection = QStringLiteral("б/в");
    input.Nsc = QStringLiteral("100П (385)");
    input.SensorType = QStringLiteral("интегральный");
    input.MaxTemperature = 100;
    transducer.SetInputData(input);
    transducer.ScaleMax = 100;
    // Written through Input after SetInputData, so it changes the requirement the transducer
    // holds, not the local input.
    transducer.Input->Accuracy = 0.25f;
    QString code, comment, description;
    EXPECT_TRUE(transducer.GetOrderingCode(code, comment));
    EXPECT_TRUE(transducer.GetSpecDescription(description));
    EXPECT_FALSE(code.isEmpty());
    // The "<T>" token must have been replaced in the description.
    EXPECT_FALSE(description.contains(QStringLiteral("<T>")));
    // Composing must record no message.
    EXPECT_TRUE(messages.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sample, SampleTransducer,
    ::testing::Combine(::testing::Values("TT 201", "TT 202", "TT 203", "TT 204", "TT 205", "TT 206",
                                         "TT 207", "TT 208", "TT 209", "TT 210", "TT 211"),
                       EachSeparator()));

} // namespace
