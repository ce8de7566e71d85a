/*
 * Checks how CTemperatureSensor composes its specification texts: ordering code and comment,
 * descriptions, position designations, and up to three formatted records for the sensor, its
 * thermowell and its transducer. FakeAccessory stands in for either accessory, is read through
 * AccessoryTextsOf, and both adapters are bundled into the SensorAccessories passed to every
 * composing call. The SpecRows fixture loads the sample catalogue for producer full names and
 * seeds the sensor's code rows and text templates. An accessory only takes part once its name is
 * set through Choose. Further tests cover designations built from tags and recovery after an
 * accessory throws.
 */
#include "TemperatureTestSupport.h"
#include "CatalogueFixture.h"
#include "catalogue/TemperatureCatalogue.h"
#include "platform/core/Exceptions.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// A chosen transducer or thermowell with the candidates' getters; its texts may raise as a
// thermowell's bad criterion does. The compositions read it through AccessoryTextsOf.
class FakeAccessory {
public:
    // The three texts are returned exactly as given, trailing spaces and newlines included, so the
    // expected strings show them unchanged.
    FakeAccessory(QString code, QString description, QString producer)
        : code_(std::move(code)), description_(std::move(description)),
          producer_(std::move(producer)) {}
    // The code comes back as given. The comment is the trimmed code plus ";\n", so "ГЗ-1 120 "
    // gives "ГЗ-1 120;\n". With raise set, the call throws EConvertError before touching either
    // output.
    bool GetOrderingCode(QString& code, QString& comment) {
        if (raise)
            throw platform::EConvertError(QStringLiteral("'x' is not a valid integer value"));
        code = code_;
        comment = code_.trimmed() + QStringLiteral(";\n");
        return true;
    }
    // Gives the description, or throws like GetOrderingCode when raise is set.
    bool GetSpecDescription(QString& text) {
        if (raise)
            throw platform::EConvertError(QStringLiteral("'x' is not a valid integer value"));
        text = description_;
        return true;
    }
    void GetProducer(QString& producer) const { producer = producer_; }
    // Set by a test to make both text getters throw, and cleared again to show that the next run
    // recovers.
    bool raise = false;

private:
    QString code_, description_, producer_;
};

// Builds one ordering-code row: position, code value and the comment that feeds OrderingComment.
TemperatureOrderingCodes CodeRow(std::int32_t position, const char* value, const char* comment) {
    TemperatureOrderingCodes r;
    r.Position = position;
    r.Value = QString::fromUtf8(value);
    r.Comment = QString::fromUtf8(comment);
    return r;
}

// Builds one description template row; a text such as "<L>" in it is filled from the input, as
// with MountLength 120.
TemperatureSpecTemplates TextRow(std::int32_t position, const char* text) {
    TemperatureSpecTemplates r;
    r.Position = position;
    r.RecordValue = QString::fromUtf8(text);
    return r;
}

// The sample catalogue, for the producers' full names.
class SpecRows : public ::testing::Test {
protected:
    // The seeded rows yield OwnCode and OwnDescription. "L = <L> мм" with a MountLength of 120
    // becomes "L = 120 мм \n", and the joined codes end with a space.
    void SetUp() override {
        fixture_.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        sensor.Data.TechData.Producer = QStringLiteral("JUMO");
        sensor.Input->ControlType = QStringLiteral("аналоговый");
        sensor.Input->AnalogSignal = QStringLiteral("4-20 мА");
        sensor.Input->MountLength = 120;
        sensor.OrderingCodes = {CodeRow(1, "ТСП-101", "Термопреобразователь"),
                                CodeRow(2, "120", "Длина 120 мм")};
        sensor.SpecTemplates = {TextRow(1, "Термопреобразователь сопротивления"),
                                TextRow(2, "L = <L> мм")};
    }

    // Sets only the chosen names. The same accessories bundle is passed every time, so these names
    // alone decide which accessory texts are used.
    void Choose(bool withTransducer, bool withThermowell) {
        if (withTransducer)
            sensor.ChosenTransducer = QStringLiteral("НП-1");
        if (withThermowell)
            sensor.ChosenThermowell = QStringLiteral("ГЗ-1");
    }

    // Members are initialised in declaration order. base_ must precede sensor, which is built from
    // it, and both fakes must precede their adapters, which in turn precede accessories, which
    // stores their addresses.
    CatalogueFixture fixture_;
    CTemperatureBase base_{CatalogueSettingsSource()};

public:
    CTemperatureSensor sensor{base_, temperature_test::FactorySettings()};
    FakeAccessory transducer{QStringLiteral("НП-1 4-20 "), QStringLiteral("Преобразователь \n"),
                             QStringLiteral("Rosemount")};
    // Its producer is absent from the catalogue, so its record is expected to carry no producer
    // name.
    FakeAccessory thermowell{QStringLiteral("ГЗ-1 120 "), QStringLiteral("Гильза \n"),
                             QStringLiteral("Нет такого")};
    AccessoryTextsOf<FakeAccessory> transducerTexts{transducer};
    AccessoryTextsOf<FakeAccessory> thermowellTexts{thermowell};
    SensorAccessories accessories{&transducerTexts, &thermowellTexts};
};

const QString OwnCode = QStringLiteral("ТСП-101 120 ");
// Each template line ends with " \n", so joined descriptions keep that separator.
const QString OwnDescription =
    QStringLiteral("Термопреобразователь сопротивления \nL = 120 мм \n");
const QString JumoName = QStringLiteral("ООО «Юмо Термотехника»");

struct Combination {
    const char* name;
    bool transducer, thermowell;
    const char* code;
    std::int32_t count;
};

void PrintTo(const Combination& c, std::ostream* os) {
    *os << c.name;
}

class SpecRowCombinations : public SpecRows,
                            public ::testing::WithParamInterface<Combination> {};

// The second and third records are pre-marked so that any record beyond count can be shown to be
// untouched.
TEST_P(SpecRowCombinations, GiveTheSensorRowThenTheThermowellThenTheTransducer) {
    const Combination& c = GetParam();
    Choose(c.transducer, c.thermowell);
    FormattedSpecRecord first, second, third;
    second.Mark = QStringLiteral("as passed");
    third.Mark = QStringLiteral("as passed");
    std::int32_t count = 0;
    for (int run = 0; run < 2; ++run) { // a second run gives the same rows, nothing grows
        EXPECT_TRUE(sensor.GetSpecText(QStringLiteral("T-101"), first, second, third, count,
                                       accessories));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(sensor.OrderingCode.toStdString(), c.code);
        // For a 4–20 mA analog sensor, a chosen transducer turns the function letter from T to E.
        EXPECT_EQ(first.Designation, c.transducer ? u"TE101" : u"TT101");
        EXPECT_EQ(first.Description, OwnDescription);
        EXPECT_EQ(first.Mark, OwnCode);
        EXPECT_EQ(first.ProducerName, JumoName);
        EXPECT_EQ(first.Unit, u"шт.");
        EXPECT_EQ(first.Quantity, u"1");
        const QString designation = first.Designation;
        // Records fill in the order sensor, thermowell, transducer. With only a transducer, its
        // row lands in the second record.
        FormattedSpecRecord* next = &second;
        if (c.thermowell) {
            EXPECT_TRUE(next->Designation.isEmpty());
            EXPECT_EQ(next->Description,
                      QStringLiteral("Защитная гильза к поз. ") + designation + QStringLiteral("\nГильза \n"));
            EXPECT_EQ(next->Mark, u"ГЗ-1 120 ");
            EXPECT_TRUE(next->ProducerName.isEmpty()); // no full name in the catalogue
            EXPECT_EQ(next->Unit, u"шт.");
            EXPECT_EQ(next->Quantity, u"1");
            next = &third;
        }
        if (c.transducer) {
            EXPECT_EQ(next->Description,
                      QStringLiteral("Нормирующий преобразователь к поз. ") + designation +
                          QStringLiteral("\nПреобразователь \n"));
            EXPECT_EQ(next->Mark, u"НП-1 4-20 ");
            EXPECT_EQ(next->ProducerName, u"АО «Роузмаунт Сенсорс»");
        }
        if (count < 3) {
            EXPECT_EQ(third.Mark, u"as passed");
        }
        if (count < 2) {
            EXPECT_EQ(second.Mark, u"as passed");
        }
    }
}

// In the ordering code the transducer comes before the thermowell, each after "в комплекте с ",
// while the records put the thermowell first.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecRowCombinations,
    ::testing::Values(
        Combination{"both", true, true,
                    "ТСП-101 120 в комплекте с НП-1 4-20 в комплекте с ГЗ-1 120 ", 3},
        Combination{"transducer", true, false, "ТСП-101 120 в комплекте с НП-1 4-20 ", 2},
        Combination{"alone", false, false, "ТСП-101 120 ", 1}),
    [](const auto& p) { return std::string(p.param.name); });

// The description joins the sensor's own text, then the transducer's and then the thermowell's,
// each prefixed. Composing the ordering code also fills the per-accessory copies, with comments in
// the ";\n" form.
TEST_F(SpecRows, JoinedTextsAndTheAccessoriesCopies) {
    Choose(true, true);
    QString description;
    EXPECT_TRUE(sensor.GetSpecDescription(description, accessories));
    EXPECT_EQ(description, OwnDescription + QStringLiteral("в комплекте с Преобразователь \n") +
                               QStringLiteral("в комплекте с Гильза \n"));
    sensor.ComposeOrderingCode(accessories);
    EXPECT_EQ(sensor.OrderingComment,
              u"Термопреобразователь;\nДлина 120 мм;\nв комплекте с\nНП-1 4-20;\nв комплекте "
              u"с\nГЗ-1 120;\n");
    EXPECT_EQ(sensor.TransducerCode, u"НП-1 4-20 ");
    EXPECT_EQ(sensor.ThermowellComment, u"ГЗ-1 120;\n");
    EXPECT_EQ(sensor.TransducerDescription, u"Преобразователь \n");
    EXPECT_EQ(sensor.ThermowellDescription, u"Гильза \n");
}

// Both compositions must propagate the thermowell's exception. Afterwards the joined texts are
// empty, while OwnCode, which is built before any accessory is read, is kept.
TEST_F(SpecRows, ARaisingThermowellStoresNoJoinedTextAndTheNextRunJoinsIt) {
    Choose(true, true);
    thermowell.raise = true;
    EXPECT_THROW(sensor.ComposeOrderingCode(accessories), platform::EConvertError);
    EXPECT_THROW(sensor.ComposeSpecDescription(accessories), platform::EConvertError);
    // Empty joined texts make the next getter compose again; a code without the thermowell
    // is never handed out.
    EXPECT_TRUE(sensor.OrderingCode.isEmpty());
    EXPECT_TRUE(sensor.OrderingComment.isEmpty());
    EXPECT_TRUE(sensor.SpecDescription.isEmpty());
    EXPECT_TRUE(sensor.TransducerCode.isEmpty());
    EXPECT_EQ(sensor.OwnCode, OwnCode);

    thermowell.raise = false;
    // With raise cleared, the same call now joins both accessories into the code.
    sensor.ComposeOrderingCode(accessories);
    EXPECT_EQ(sensor.OrderingCode,
              OwnCode + QStringLiteral("в комплекте с НП-1 4-20 ") + QStringLiteral("в комплекте с ГЗ-1 120 "));
    QString description;
    sensor.GetSpecDescription(description, accessories);
    EXPECT_TRUE(description.endsWith(u"в комплекте с Гильза \n"));
}

struct DesignationCase {
    const char* name;
    const char* tag;
    const char* control;
    const char* analog;
    const char* local;
    bool indicator;
    bool transducer;
    const char* designation;
};

void PrintTo(const DesignationCase& c, std::ostream* os) {
    *os << c.name;
}

class Designations : public ::testing::TestWithParam<DesignationCase> {};

// The designation is the tag's first letter, then function letters, then the part after the
// hyphen: "T-101" gives "TT101", and "TE-05" used locally gives "TI05". A tag without a hyphen
// keeps only its letter plus the function, so "AB" gives "AS". A Cyrillic first letter is kept,
// and an empty tag gives an empty designation.
TEST_P(Designations, AreTheFirstLetterTheFunctionAndTheNumber) {
    const DesignationCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Input->ControlType = QString::fromUtf8(c.control);
    s.Input->AnalogSignal = QString::fromUtf8(c.analog);
    s.Input->LocalIndication = QString::fromUtf8(c.local);
    s.Data.TechData.Indicator = c.indicator;
    if (c.transducer)
        s.ChosenTransducer = QStringLiteral("НП-1");
    EXPECT_EQ(s.GetPositionDesignation(QString::fromUtf8(c.tag)).toStdString(), c.designation);
}

// Function letters by case: a 4–20 mA or RS-485 analog signal gives T, and E with a transducer or
// a natural signal. A discrete sensor gives IS with local indication or an indicator, and S
// otherwise. A local instrument gives I, and other signals or control types give none.
INSTANTIATE_TEST_SUITE_P(
    Table, Designations,
    ::testing::Values(
        DesignationCase{"TT101", "T-101", "аналоговый", "4-20 мА", "нет", false, false, "TT101"},
        DesignationCase{"TT_rs485", "T-7a", "аналоговый", "RS-485", "нет", false, false, "TT7a"},
        DesignationCase{"TE101", "T-101", "аналоговый", "4-20 мА", "нет", false, true, "TE101"},
        DesignationCase{"TE_natural", "T-101", "аналоговый", "естественный", "нет", false,
                        false, "TE101"},
        DesignationCase{"T_other_signal", "T-101", "аналоговый", "0-5 мА", "нет", false, false,
                        "T101"},
        DesignationCase{"TIS101", "T-101", "дискретный", "", "да", false, false, "TIS101"},
        DesignationCase{"TIS_indicator", "T-101", "дискретный", "", "нет", true, false,
                        "TIS101"},
        DesignationCase{"TI101", "T-101", "местный", "", "нет", false, false, "TI101"},
        DesignationCase{"TI05", "TE-05", "местный", "", "нет", false, false, "TI05"},
        DesignationCase{"AS", "AB", "дискретный", "", "нет", false, false, "AS"},
        DesignationCase{"other_control", "T-101", "иной", "", "нет", false, false, "T101"},
        DesignationCase{"cyrillic_first", "Т-1", "местный", "", "нет", false, false, "ТI1"},
        DesignationCase{"empty_tag", "", "аналоговый", "4-20 мА", "нет", false, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// With no tag, the records are still produced; the thermowell's "к поз. " is then followed
// directly by the newline.
TEST_F(SpecRows, AnEmptyTagGivesTheRowsWithAnEmptyDesignation) {
    Choose(false, true);
    FormattedSpecRecord first, second, third;
    std::int32_t count = 0;
    EXPECT_TRUE(sensor.GetSpecText(QString(), first, second, third, count, accessories));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(first.Designation.isEmpty());
    EXPECT_EQ(first.Mark, OwnCode);
    EXPECT_EQ(second.Description, u"Защитная гильза к поз. \nГильза \n");
}

} // namespace
