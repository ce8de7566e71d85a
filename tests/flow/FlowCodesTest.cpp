/*
 * Tests how a flow meter and its transducer compose ordering codes, specification descriptions and
 * specification rows, and how each judges the criteria attached to code rows. Per position, in
 * ascending order, GetOrderingCode is expected to adopt the first row whose criterion passes, with
 * "Приоритет" ranking rows and adopted rows feeding later "Опция" criteria. A meter with a
 * transducer joins the transducer's code, text and description after its own. Further sections
 * cover the transducer search and the transducer's own checks. The last section runs every
 * sample-catalogue model through its chain and code composition under both decimal separators.
 */
#include "CatalogueFixture.h"
#include "composition/FormattedSpecRecord.h"
#include "FlowEngineSupport.h"
#include "catalogue/FlowCatalogue.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

// Ordering codes, descriptions and rows of a meter and its transducer, and the criteria of
// both.

namespace {

// Comment is "c" plus the value, so the composed text shows which rows were adopted. A single
// criterion slot is filled; the default empty name is one every case treats as passing.
FlowOrderingCodes Code(int position, const char* value, const char* criterion = "",
                       const char* criterionValue = "") {
    FlowOrderingCodes row;
    row.Position = position;
    row.Value = QString::fromUtf8(value);
    row.Comment = QStringLiteral("c") + row.Value;
    row.Criterion1 = QString::fromUtf8(criterion);
    row.Value1 = QString::fromUtf8(criterionValue);
    return row;
}

// One description template; the position decides the order and whether it is printed at all.
FlowSpecTemplates Template(int position, const char* text) {
    FlowSpecTemplates row;
    row.Position = position;
    row.Record = QString::fromUtf8(text);
    return row;
}

// Rows are listed out of order on purpose. Position 0's Z never appears. At position 3, F fails
// its medium criterion, G is taken and H is skipped. At position 4, priority 1 wins over 5 even
// though it is listed later. Each value is followed by a blank and each comment by ";\n".
TEST(FlowComposition, FirstPassingRowOfAPositionInPriorityOrder) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.CodeRows = {Code(3, "F", "Тип среды", "газ"), Code(1, "A"), Code(0, "Z"),
                      Code(3, "G"), Code(3, "H"), Code(4, "X", "Приоритет", "5"),
                      Code(4, "Y", "Приоритет", "1")};
    meter.Input.Medium = QStringLiteral("жидкость");
    QString code, text;
    EXPECT_TRUE(meter.GetOrderingCode(code, text));
    EXPECT_EQ(code, QStringLiteral("A G Y "));
    EXPECT_EQ(text, QStringLiteral("cA;\ncG;\ncY;\n"));
    ASSERT_EQ(meter.AdoptedRows.size(), 3u);
    EXPECT_EQ(meter.AdoptedRows[1].Value, QStringLiteral("G"));
}

// Thirty positions, added from 30 down to 1. Only positions 1 to 24 reach the code string, yet all
// thirty rows are adopted.
TEST(FlowComposition, ThirtyPositionsGiveTwentyFourValuesAndThirtyAdopted) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    std::vector<QByteArray> values;
    for (int p = 30; p >= 1; --p)
        meter.CodeRows.push_back(Code(p, QByteArray::number(p).constData()));
    QString code, text;
    meter.GetOrderingCode(code, text);
    QString expected;
    for (int p = 1; p <= 24; ++p)
        expected += QString::number(p) + QLatin1Char(' ');
    EXPECT_EQ(code, expected);
    EXPECT_EQ(meter.AdoptedRows.size(), 30u);
}

// A priority of 1.5 is not whole, so composition raises EConvertError and leaves OrderingCode
// empty. Once the priority is 3, a second call composes again and B, priority 2, wins; the meter
// keeps no stale result.
TEST(FlowComposition, ANonWholePriorityLeavesTheCompositionAndItRunsAgainLater) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.CodeRows = {Code(1, "A", "Приоритет", "1.5"), Code(1, "B", "Приоритет", "2")};
    QString code, text;
    EXPECT_THROW(meter.GetOrderingCode(code, text), platform::EConvertError);
    EXPECT_TRUE(meter.OrderingCode.isEmpty());
    meter.CodeRows[0].Value1 = QStringLiteral("3");
    meter.GetOrderingCode(code, text);
    EXPECT_EQ(code, QStringLiteral("B "));
}

// SeparatorGuard sets the decimal separator for this scope. The expectations pin a general format:
// 250 stays plain, while 1000 and 1250 switch to an exponent with significant digits and no
// trailing zeros (1E3, 1,25E3). Very small values also take an exponent.
TEST(FlowNumberFormat, GeneralFormatWithSignificantDigits) {
    SeparatorGuard comma(QLatin1Char(','));
    EXPECT_EQ(FloatToStrF(250, 3), QStringLiteral("250"));
    EXPECT_EQ(FloatToStrF(1.6F, 3), QStringLiteral("1,6"));
    EXPECT_EQ(FloatToStrF(1000, 3), QStringLiteral("1E3"));
    EXPECT_EQ(FloatToStrF(1600, 3), QStringLiteral("1,6E3"));
    EXPECT_EQ(FloatToStrF(1250, 3), QStringLiteral("1,25E3"));
    EXPECT_EQ(FloatToStrF(0, 15), QStringLiteral("0"));
    EXPECT_EQ(FloatToStrF(0.001F, 3), QStringLiteral("0,001"));
    EXPECT_EQ(FloatToStrF(0.00001, 3), QStringLiteral("1E-5"));
    EXPECT_EQ(FloatToStrF(1e7F, 3), QStringLiteral("1E7"));
    EXPECT_EQ(FloatToStrF(-2.5, 3), QStringLiteral("-2,5"));
}

// Under either separator the first <F> becomes 0...1,25E3 or 0...1.25E3, because 1200 rounds to
// scale 1250. The second marker stays literal, and templates are ordered by position, with
// position 50 left out. ScaleMax keeps the rounded 1250.
TEST(FlowComposition, TheFirstMarkerTakesTheScaleUnderEitherSeparator) {
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        SeparatorGuard guard(separator);
        CFlowMeter meter{UnreadFlowCatalogue()};
        meter.TechData.IsScale = true;
        meter.Input.MaxFlow = 1200;
        meter.TemplateRows = {Template(2, "Шкала <F> м3/ч, <F>"), Template(1, "Расходомер"),
                              Template(50, "не печатается")};
        QString description;
        meter.GetSpecDescription(description);
        EXPECT_EQ(description, QStringLiteral("Расходомер \nШкала 0...1") + separator +
                                   QStringLiteral("25E3 м3/ч, <F> \n"));
        EXPECT_EQ(meter.ScaleMax, 1250.0F);
    }
    // Without IsScale the marker takes MaxFlow unrounded, 200 here.
    CFlowMeter plain{UnreadFlowCatalogue()};
    plain.Input.MaxFlow = 200;
    plain.TemplateRows = {Template(1, "<F>")};
    QString description;
    plain.GetSpecDescription(description);
    EXPECT_EQ(description, QStringLiteral("0...200 \n"));
}

TEST(FlowDesignation, FunctionLettersByControlType) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    const auto designate = [&](const char* control, const char* indication, const char* tag) {
        meter.Input.ControlType = QString::fromUtf8(control);
        meter.Input.LocalIndication = QString::fromUtf8(indication);
        return meter.GetPositionDesignation(QString::fromUtf8(tag));
    };
    EXPECT_EQ(designate("аналоговый", "нет", "FT-101"), QStringLiteral("FT101"));
    EXPECT_EQ(designate("аналоговый", "нет", "T12"), QStringLiteral("TE12"));
    EXPECT_EQ(designate("дискретный", "да", "F5"), QStringLiteral("FIS5"));
    EXPECT_EQ(designate("дискретный", "нет", "F5"), QStringLiteral("FS5"));
    EXPECT_EQ(designate("местный", "нет", "F5"), QStringLiteral("F5"));
    EXPECT_EQ(designate("аналоговый", "нет", "FQ"), QStringLiteral("FT"));
    EXPECT_EQ(designate("аналоговый", "нет", ""), QString());
}

// A catalogue with the producers' full names; transducers are placed in its buffer.
class FlowCatalogue {
public:
    // The schema and the two producer rows go in one transaction. The base is opened only after
    // Build, so it reads the finished database.
    FlowCatalogue() {
        fixture_.Build(QStringLiteral("BEGIN;") +
                       testing_support::ReadTextFile(QStringLiteral(DRAVONEL_FLOW_SCHEMA)) +
                       QStringLiteral("INSERT INTO \"FlowProducers\" VALUES "
                                      "('Прибор', 'ООО «Прибор»'), ('Вычислитель', 'АО "
                                      "«Вычислитель»');COMMIT;"));
        base = std::make_unique<CFlowBase>(CatalogueSettingsSource());
    }

    // Declared before base, so the fixture is destroyed after the base that reads it.
    CatalogueFixture fixture_;
    std::unique_ptr<CFlowBase> base;
};

// A transducer that fits LiquidPoint() and has its code rows at hand.
std::unique_ptr<CFlowTransducer> GoodTransducer(const QString& name, CFlowBase& base) {
    // Every flag and row set below is what the "Fits" case needs for Check to pass on
    // LiquidPoint() with a meter accuracy of 1.0.
    auto t = std::make_unique<CFlowTransducer>(base);
    t->TechData.FlowTransducer = name;
    t->TechData.Producer = QStringLiteral("Вычислитель");
    t->TechData.Analog = t->TechData.Volume = t->TechData.Integral = true;
    // Combined with the meter's 1.0, this base accuracy lets a requirement of 1.5 pass and one of
    // 1.0 fail.
    t->TechData.BaseAccuracy = 0.5F;
    t->Rows.OutputSignals.push_back({name, QStringLiteral("4-20 мА")});
    t->Rows.PowerSources.push_back({name, QStringLiteral("24 В")});
    // An ordinary, unprotected row for the transducer's own signal, with the ambient range -40 to
    // 70.
    t->Rows.ImplosionProtection.push_back(
        {name, QStringLiteral("обычное"), QStringLiteral("4-20 мА"), QString(), QString(), 0, 0,
         -40, 70});
    return t;
}

// The second code row is gated by "DN расходомера" 50, and ChosenDN is set to 50 so that row
// passes and "Ду50" reaches the code.
void FillTexts(CFlowMeter& meter) {
    meter.SetInputData(LiquidPoint());
    FillGoodMeter(meter);
    meter.CodeRows = {Code(1, "V-1"), Code(2, "Ду50", "DN расходомера", "50")};
    meter.TemplateRows = {Template(1, "Вихревой расходомер")};
    meter.ChosenDN = 50;
}

// A meter alone fills one row and leaves rows[1] untouched. The producer's full name comes from
// the catalogue's FlowProducers table, and the designation follows GetPositionDesignation.
TEST(FlowSpecText, MeterRowAloneAndWithItsTransducer) {
    FlowCatalogue catalogue;
    CFlowMeter alone(*catalogue.base);
    FillTexts(alone);
    FormattedSpecRecord rows[3];
    rows[1].Description = QStringLiteral("untouched");
    int count = 0;
    EXPECT_TRUE(alone.GetSpecText(QStringLiteral("FT-7"), rows[0], rows[1], rows[2], count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rows[0].Designation, QStringLiteral("FT7"));
    EXPECT_EQ(rows[0].Mark, QStringLiteral("V-1 Ду50 "));
    EXPECT_EQ(rows[0].Description, QStringLiteral("Вихревой расходомер \n"));
    EXPECT_EQ(rows[0].ProducerName, QStringLiteral("ООО «Прибор»"));
    EXPECT_EQ(rows[0].Unit, QStringLiteral("шт."));
    EXPECT_EQ(rows[0].Quantity, QStringLiteral("1"));
    EXPECT_EQ(rows[1].Description, QStringLiteral("untouched"));
    EXPECT_EQ(alone.GetFullName(), QStringLiteral("V-1"));

    CFlowMeter meter(*catalogue.base);
    FillTexts(meter);
    meter.Transducer = GoodTransducer(QStringLiteral("ВТ-1"), *catalogue.base);
    // The transducer's "Н" row passes only because its criterion names the transducer's own model,
    // ВТ-1.
    meter.Transducer->CodeRows = {Code(1, "ВТ-1"), Code(2, "Н", "Модель преобразователя", "ВТ-1")};
    meter.Transducer->TemplateRows = {Template(1, "Вычислитель <F>")};
    meter.TransducerName = QStringLiteral("ВТ-1");
    meter.TransducerProducer = QStringLiteral("Вычислитель");
    QString code, text;
    meter.GetOrderingCode(code, text);
    // The joined code puts "в комплекте с" between the meter's values and the transducer's. In the
    // text the same phrase sits on its own line, without a comment prefix.
    EXPECT_EQ(code, QStringLiteral("V-1 Ду50 в комплекте с ВТ-1 Н "));
    EXPECT_EQ(text, QStringLiteral("cV-1;\ncДу50;\nв комплекте с\ncВТ-1;\ncН;\n"));
    // With a transducer the count becomes 2. The second row has no designation and refers to the
    // meter's FT7, and its <F> is rendered 0...0.
    EXPECT_TRUE(meter.GetSpecText(QStringLiteral("FT-7"), rows[0], rows[1], rows[2], count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rows[0].Mark, QStringLiteral("V-1 Ду50 "));
    EXPECT_EQ(rows[1].Designation, QString());
    EXPECT_EQ(rows[1].Description,
              QStringLiteral("Преобразователь расхода к поз. FT7\nВычислитель 0...0 \n"));
    EXPECT_EQ(rows[1].Mark, QStringLiteral("ВТ-1 Н "));
    EXPECT_EQ(rows[1].ProducerName, QStringLiteral("АО «Вычислитель»"));
    EXPECT_EQ(meter.GetFullName(), QStringLiteral("V-1, преобразователь ВТ-1"));
    QString description;
    meter.GetSpecDescription(description);
    EXPECT_EQ(description,
              QStringLiteral("Вихревой расходомер \nв комплекте с Вычислитель 0...0 \n"));
}

// This meter's Transducer is the constructor's object, with rows set directly. Under the default
// separator, "1,5e2" raises EConvertError, and neither FullOrderingCode nor FullCodeText keeps any
// part of the join. Once the value is "<=150", composition completes.
TEST(FlowSpecText, ARaisingTransducerLeavesNoHalfJoinedCode) {
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.CodeRows = {Code(1, "V-1")};
    meter.Transducer->CodeRows = {
        Code(1, "ВТ", "Максимальная температура процесса, С", "<=1,5e2")};
    meter.TransducerName = QStringLiteral("ВТ");
    QString code, text;
    EXPECT_THROW(meter.GetOrderingCode(code, text), platform::EConvertError);
    EXPECT_TRUE(meter.FullOrderingCode.isEmpty());
    EXPECT_TRUE(meter.FullCodeText.isEmpty());
    meter.Transducer->CodeRows[0].Value1 = QStringLiteral("<=150");
    meter.GetOrderingCode(code, text);
    EXPECT_EQ(code, QStringLiteral("V-1 в комплекте с ВТ "));
}

// ---- Criteria ---------------------------------------------------------------------------------

enum class Outcome { False, True, Raises };

// label names the test, name and value form the criterion passed to CheckCodeCriterion, and meter
// and transducer are the outcomes expected from each object on the same requirement.
struct CriterionCase {
    const char* label;
    const char* name;
    const char* value;
    std::function<void(CFlowMeter&)> arrange;
    Outcome meter;
    Outcome transducer;
};

void PrintTo(const CriterionCase& c, std::ostream* os) {
    *os << c.label;
}

// Shorthands that keep the criterion table's rows on one line each.
const auto Nothing = [](CFlowMeter&) {};
constexpr Outcome F = Outcome::False;
constexpr Outcome T = Outcome::True;
constexpr Outcome R = Outcome::Raises;

// Each case runs on a meter whose requirements were also handed to its transducer.
const CriterionCase kCriteria[] = {
    {"EmptyName", "", "anything", Nothing, T, T},
    {"Priority", "Приоритет", "x", Nothing, T, T},
    {"OptionAdopted", "Опция 3", "А",
     [](CFlowMeter& m) { m.AdoptedRows.push_back({3, QStringLiteral("А")}); }, T, F},
    {"OptionOtherValue", "Опция 3", "Б",
     [](CFlowMeter& m) { m.AdoptedRows.push_back({3, QStringLiteral("А")}); }, F, T},
    {"OptionAfterText", "Доп. Опция 3", "А",
     [](CFlowMeter& m) { m.AdoptedRows.push_back({3, QStringLiteral("А")}); }, T, F},
    {"OptionLetters", "Опция x", "А", Nothing, F, R},
    {"MaxProcessLessEqual", "Максимальная температура процесса, С", "<=150",
     [](CFlowMeter& m) { m.Input.MaxProcessTemperature = 150; }, T, T},
    {"MaxProcessLess", "Максимальная температура процесса, С", "<150",
     [](CFlowMeter& m) { m.Input.MaxProcessTemperature = 150; }, F, F},
    {"BareNumber", "Максимальная температура процесса, С", "150", Nothing, F, F},
    {"LeadingBlank", "Максимальная температура процесса, С", " <=150", Nothing, F, F},
    {"FractionInWhole", "Максимальная температура процесса, С", "<=150,5", Nothing, F, R},
    {"UnitAfterNumber", "Максимальная температура процесса, С", "<=150 мм", Nothing, F, R},
    {"OperatorAlone", "Максимальная температура процесса, С", "<", Nothing, F, R},
    {"MinProcessDecimal", "Минимальная температура процесса, С", "<-20.5",
     [](CFlowMeter& m) { m.Input.MinProcessTemperature = -21; }, T, T},
    {"PressureEqualsDecimal", "Максимальное давление процесса, кПа", "=1.6",
     [](CFlowMeter& m) { m.Input.MaxPressure = 1.6F; }, T, T},
    {"PressureNotEqual", "Минимальное давление процесса, кПа", "!=1.6",
     [](CFlowMeter& m) { m.Input.MinPressure = 1.6F; }, F, F},
    {"AccuracyThousandths", "Точность измерения, %", "=0.35",
     [](CFlowMeter& m) { m.Input.Accuracy = 0.35F; }, T, T},
    {"AccuracyCutToThousandths", "Точность измерения, %", "<=0.5",
     [](CFlowMeter& m) { m.Input.Accuracy = 0.5004F; }, T, T},
    // 12345.6789f is 12345.6787109375, shortest 12345.679: both sides count 12345679.
    {"AccuracyEightDigits", "Точность измерения, %", "=12345.6789",
     [](CFlowMeter& m) { m.Input.Accuracy = 12345.6789F; }, T, T},
    {"AccuracyStrictlyBelow", "Точность измерения, %", "<0.5",
     [](CFlowMeter& m) { m.Input.Accuracy = 0.5004F; }, F, F},
    {"AccuracyNaN", "Точность измерения, %", "!=0.5",
     [](CFlowMeter& m) { m.Input.Accuracy = std::numeric_limits<float>::quiet_NaN(); }, F, F},
    {"CableWhole", "Длина проводов, мм", ">=5000",
     [](CFlowMeter& m) { m.Input.CableLength = 5000; }, T, T},
    {"ScaleOfTenMillion", "Шкала", "=10000000", [](CFlowMeter& m) { m.ScaleWhole = 10000000; },
     T, F},
    {"ScaleNoNumberForTransducer", "Шкала", "<=abc", Nothing, F, F},
    {"EqMinNotEqual", "Расход min эквив", "!=5", [](CFlowMeter& m) { m.EqMinFlow = 4; }, T, F},
    {"EqMinNotEqualSame", "Расход min эквив", "!=5", [](CFlowMeter& m) { m.EqMinFlow = 5; }, F,
     F},
    {"EqMaxLessEqual", "Расход max эквив", "<=5", [](CFlowMeter& m) { m.EqMaxFlow = 5; }, T, F},
    {"LossWithinTolerance", "Потеря давления, кПа", "=10",
     [](CFlowMeter& m) {
         // Equal to the tolerance check's "=10": 10.005 counts as 10. In the next case 10.02 does
         // not, so the tolerance lies between 0.005 and 0.02.
         m.PressureLoss = 10.005F;
         m.Input.MaxPressureLoss = 10.005F;
     },
     T, T},
    {"LossBeyondTolerance", "Потеря давления, кПа", "<=10",
     [](CFlowMeter& m) {
         m.PressureLoss = 10.02F;
         m.Input.MaxPressureLoss = 10.02F;
     },
     F, F},
    {"LossStrictlyBelow", "Потеря давления, кПа", "<10",
     [](CFlowMeter& m) {
         // 9.995 still counts as strictly below 10, so a strict comparison is not absorbed by the
         // tolerance.
         m.PressureLoss = 9.995F;
         m.Input.MaxPressureLoss = 9.995F;
     },
     T, T},
    {"DNMaxTolerant", "Расход max", ">=100", [](CFlowMeter& m) { m.DNMaxFlow = 99.995F; }, T,
     F},
    {"DNMinStrict", "Расход min", ">1", [](CFlowMeter& m) { m.DNMinFlow = 1; }, F, F},
    {"ControlTypeExact", "Тип контроля", "аналоговый", Nothing, T, T},
    {"ControlTypeTrailingBlank", "Тип контроля", "аналоговый ", Nothing, F, F},
    {"MediumProperty", "Свойства среды", "вязкая", [](CFlowMeter& m) { m.Input.Viscous = true; },
     T, T},
    {"MediumPropertyNotSet", "Свойства среды", "б/о", Nothing, F, F},
    {"MediumPropertyUnknownWord", "Свойства среды", "едкая",
     [](CFlowMeter& m) { m.Input.Ordinary = true; }, F, F},
    {"SurfaceByName", "Тип уплотнительной поверхности", "выступ",
     [](CFlowMeter& m) {
         // The meter matches the criterion against the second member of TighteningSurface. The
         // transducer, in the next case, matches against SealingSurface instead.
         m.Input.TighteningSurface = {QStringLiteral("B"), QStringLiteral("выступ")};
     },
     T, F},
    {"SurfaceOfTheRequirement", "Тип уплотнительной поверхности", "впадина",
     [](CFlowMeter& m) { m.Input.SealingSurface = QStringLiteral("впадина"); }, F, T},
    {"FlangeDN", "DN фланца", "50", [](CFlowMeter& m) { m.Input.FlangeDN = 50; }, T, T},
    {"FlangeDNNotWhole", "DN фланца", "50.0", [](CFlowMeter& m) { m.Input.FlangeDN = 50; }, F,
     R},
    {"FlangeDNEmpty", "DN фланца", "", Nothing, F, R},
    {"PNTruncated", "PN", "16.9", [](CFlowMeter& m) { m.Input.PN = 16; }, T, T},
    {"MeterDN", "DN расходомера", "50", [](CFlowMeter& m) { m.ChosenDN = 50; }, T, F},
    {"ModelOfTheObject", "Модель", "V-1", Nothing, T, F},
    {"ModelOfTheTransducer", "Модель", "ВТ-1", Nothing, F, T},
    {"TransducerModel", "Модель преобразователя", "ВТ-1", Nothing, F, T},
    {"TransducerModelEmpty", "Модель преобразователя", "", Nothing, T, F},
    {"ExceptTransducer", "Кроме модели преобразователя", "ВТ-1", Nothing, T, F},
    {"MeterModel", "Модель расходомера", "V-1", Nothing, T, F},
    {"ExceptMeterModel", "Кроме модели расходомера", "V-2", Nothing, T, F},
    {"ExDesignation", "Взрывозащита", "Exi",
     [](CFlowMeter& m) { m.ExDesignation = QStringLiteral("Exi"); }, T, F},
    {"TransducerExDesignation", "Взрывозащита", "без взрывозащиты", Nothing, F, T},
    {"UnknownName", "Цвет", "синий", Nothing, F, F},
};

// Empty fixture for the criterion table.
class FlowCriteria : public ::testing::TestWithParam<CriterionCase> {};

// Turns EConvertError into Raises, so one table column can expect an exception. Any other
// exception propagates and fails the test.
Outcome Evaluate(const std::function<bool()>& evaluate) {
    try {
        return evaluate() ? Outcome::True : Outcome::False;
    } catch (const platform::EConvertError&) {
        return Outcome::Raises;
    }
}

// The '.' separator makes values like "<-20.5" parse. arrange runs before SetInputData, so input
// changes reach the transducer as well, while meter-only results such as ChosenDN or EqMinFlow do
// not. The adopted row (3, "Б") and the transducer's model and Ex designation make option, model
// and Ex criteria differ between the two. Malformed numbers, letters, units or empty values give
// False on the meter but raise on the transducer.
TEST_P(FlowCriteria, MeterAnswersFalseTransducerRaises) {
    const CriterionCase& c = GetParam();
    SeparatorGuard point(QLatin1Char('.'));
    CFlowMeter meter{UnreadFlowCatalogue()};
    meter.SetInputData(LiquidPoint());
    FillGoodMeter(meter);
    c.arrange(meter);
    CFlowTransducer& transducer = *meter.Transducer;
    transducer.SetInputData(meter.Input);
    transducer.TechData.FlowTransducer = QStringLiteral("ВТ-1");
    transducer.ExDesignation = QStringLiteral("без взрывозащиты");
    transducer.AdoptedRows.push_back({3, QStringLiteral("Б")});
    const QString name = QString::fromUtf8(c.name);
    const QString value = QString::fromUtf8(c.value);
    EXPECT_EQ(Evaluate([&] { return meter.CheckCodeCriterion(name, value); }), c.meter);
    EXPECT_EQ(Evaluate([&] { return transducer.CheckCodeCriterion(name, value); }),
              c.transducer);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowCriteria, ::testing::ValuesIn(kCriteria),
                         [](const auto& p) { return std::string(p.param.label); });

// ---- Transducer -------------------------------------------------------------------------------

TEST(FlowTransducerSearch, TheSecondOfThreeIsKeptAndTheThirdNeverLoaded) {
    // T1 has Volume cleared and so fails. T2 fits and is kept, so the search stops at the first
    // fitting transducer. T3 is still placed in the buffer to show it is never loaded.
    FlowCatalogue catalogue;
    auto first = GoodTransducer(QStringLiteral("T1"), *catalogue.base);
    first->TechData.Volume = false;
    // PlaceBufferedTransducer takes ownership through the moved unique_ptr.
    catalogue.base->PlaceBufferedTransducer(std::move(first));
    catalogue.base->PlaceBufferedTransducer(GoodTransducer(QStringLiteral("T2"), *catalogue.base));
    catalogue.base->PlaceBufferedTransducer(GoodTransducer(QStringLiteral("T3"), *catalogue.base));
    CFlowMeter meter(*catalogue.base);
    meter.SetInputData(LiquidPoint());
    FillGoodMeter(meter);
    // The meter's base accuracy is handed on: the kept transducer's MeterAccuracy is expected to
    // be 1.0.
    meter.BaseAccuracy = 1.0F;
    for (const char* name : {"T1", "T2", "T3"})
        meter.Rows.FlowTransducers.push_back({QStringLiteral("V-1"), QString::fromUtf8(name)});
    ASSERT_TRUE(meter.FindTransducer());
    EXPECT_EQ(meter.TransducerName, QStringLiteral("T2"));
    EXPECT_EQ(meter.TransducerProducer, QStringLiteral("Вычислитель"));
    ASSERT_NE(meter.Transducer, nullptr);
    EXPECT_EQ(meter.Transducer->TechData.FlowTransducer, QStringLiteral("T2"));
    // A single output-signal row shows the kept object is T2's alone, with no rows appended from
    // T3.
    EXPECT_EQ(meter.Transducer->Rows.OutputSignals.size(), 1u); // T3's rows never appended
    EXPECT_EQ(meter.Transducer->MeterAccuracy, 1.0F);

    // Here a transducer is listed but none fits: Transducer ends as nullptr, unlike the sensor
    // case where none is listed and the constructor's object stays.
    CFlowMeter none(*catalogue.base);
    none.SetInputData(LiquidPoint());
    none.Rows.FlowTransducers.push_back({QStringLiteral("V-1"), QStringLiteral("T1")});
    EXPECT_FALSE(none.FindTransducer());
    EXPECT_EQ(none.Transducer, nullptr);
    EXPECT_TRUE(none.TransducerName.isEmpty());
}

// Same shape as PredicateCase, but run on a transducer through Check() as a whole.
struct TransducerCase {
    const char* name;
    std::function<void(CFlowTransducer&)> arrange;
    bool expected;
    std::function<void(const CFlowTransducer&)> verify = [](const CFlowTransducer&) {};
};

void PrintTo(const TransducerCase& c, std::ostream* os) {
    *os << c.name;
}

// Appends without clearing; GoodTransducer gives no cable rows, so the lengths listed are the only
// ones.
void TCables(CFlowTransducer& t, std::vector<int> lengths, int required) {
    for (int l : lengths)
        t.Rows.SignalCables.push_back({QStringLiteral("ВТ"), l});
    t.Input.CableLength = required;
}

// Replaces all Ex rows. Each gets the fixed signal "4-20 мА" and the ambient range -40 to 70, and
// only kind, group and class vary.
void TEx(CFlowTransducer& t, const char* required, const char* group, const char* cls,
         std::vector<std::array<const char*, 3>> rows) {
    t.Input.ExProtection = QString::fromUtf8(required);
    t.Input.BlendCategory = QString::fromUtf8(group);
    t.Input.TemperatureClass = QString::fromUtf8(cls);
    t.Rows.ImplosionProtection.clear();
    for (const auto& r : rows)
        t.Rows.ImplosionProtection.push_back(
            {QStringLiteral("ВТ"), QString::fromUtf8(r[0]), QStringLiteral("4-20 мА"),
             QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), 0, 0, -40, 70});
}

// Sets TechData.Discrete as well, and only the second contact; the first contact keeps whatever
// LiquidPoint() supplies.
void TSetpoints(CFlowTransducer& t, int count, const char* c2, FlowTransducers_DiscreteSettings row) {
    t.Input.ControlType = QStringLiteral("дискретный");
    t.TechData.Discrete = true;
    t.Input.SetpointCount = count;
    t.Input.Contact2 = QString::fromUtf8(c2);
    t.Rows.DiscreteSettings = {row};
}

// Against rows of 5000, 10000 and 20000, 7000 rounds to 10000 and 3000 to 5000, and 25000 exceeds
// them all. A single 10000 row cannot serve 12000.
const TransducerCase kTransducer[] = {
    {"Fits", [](CFlowTransducer&) {}, true},
    {"MassWithoutMass",
     [](CFlowTransducer& t) { t.Input.FlowKind = QStringLiteral("массовый"); }, false},
    {"LocalControlFails", [](CFlowTransducer& t) { t.Input.ControlType = QStringLiteral("местный"); },
     false},
    {"MeterTypeFlag",
     [](CFlowTransducer& t) { t.Input.MeterType = QStringLiteral("разнесенный полевой"); }, false},
    {"Cable7000", [](CFlowTransducer& t) { TCables(t, {5000, 10000, 20000}, 7000); }, true,
     [](const CFlowTransducer& t) { EXPECT_EQ(t.Input.CableLength, 10000); }},
    {"Cable3000", [](CFlowTransducer& t) { TCables(t, {5000, 10000, 20000}, 3000); }, true,
     [](const CFlowTransducer& t) { EXPECT_EQ(t.Input.CableLength, 5000); }},
    {"Cable25000", [](CFlowTransducer& t) { TCables(t, {5000, 10000, 20000}, 25000); }, false},
    {"CableSingle12000", [](CFlowTransducer& t) { TCables(t, {10000}, 12000); }, false},
    {"ExdiTakesExi",
     [](CFlowTransducer& t) { TEx(t, "Ex di", "IIB", "T4", {{"Exd", "IIC", "T6"}, {"Exi", "IIC", "T6"}}); },
     true,
     [](const CFlowTransducer& t) {
         // The Exd row is listed first, but only the Exi row can serve an "Ex di" requirement.
         EXPECT_EQ(t.ExDesignation, QStringLiteral("Exi"));
         EXPECT_EQ(t.ExTemperatureClass, QStringLiteral("T6"));
     }},
    {"ClassOrderT3First",
     [](CFlowTransducer& t) {
         // Of the rows T6, T3 and T4, the expected choice is T3.
         TEx(t, "Exi", "IIA", "T3", {{"Exi", "IIA", "T6"}, {"Exi", "IIA", "T3"}, {"Exi", "IIA", "T4"}});
     },
     true, [](const CFlowTransducer& t) { EXPECT_EQ(t.ExTemperatureClass, QStringLiteral("T3")); }},
    {"IndicatorNarrows",
     [](CFlowTransducer& t) {
         // The indicator row allows -20 to 50, so a required minimum of -30 falls outside it.
         t.Input.LocalIndication = QStringLiteral("да");
         t.Rows.Indicators.push_back({QStringLiteral("ВТ"), true, -20, 50});
         t.Input.MinAmbientTemperature = -30;
     },
     false},
    {"IndicatorRangeMet",
     [](CFlowTransducer& t) {
         // Requirements exactly at -20 and 50 pass, so the indicator's bounds are inclusive.
         t.Input.LocalIndication = QStringLiteral("да");
         t.Rows.Indicators.push_back({QStringLiteral("ВТ"), true, -20, 50});
         t.Input.MinAmbientTemperature = -20;
         t.Input.MaxAmbientTemperature = 50;
     },
     true},
    {"CombinedAccuracyPasses", [](CFlowTransducer& t) { t.Input.Accuracy = 1.5F; }, true},
    {"CombinedAccuracyFails", [](CFlowTransducer& t) { t.Input.Accuracy = 1.0F; }, false},
    {"SecondContactOnTwoSettingRow",
     [](CFlowTransducer& t) { TSetpoints(t, 2, "НЗ", {QStringLiteral("ВТ"), 2, true, false, false, true}); },
     true},
    {"OneSettingRowForTwoSetpoints",
     [](CFlowTransducer& t) { TSetpoints(t, 2, "НЗ", {QStringLiteral("ВТ"), 1, true, true, true, true}); },
     false},
    {"FirstContactChecked",
     [](CFlowTransducer& t) { TSetpoints(t, 2, "НЗ", {QStringLiteral("ВТ"), 2, false, false, false, true}); },
     false},
};

class FlowTransducerChecks : public ::testing::TestWithParam<TransducerCase> {};

// The meter accuracy is set before arrange, so the accuracy cases judge against 1.0 together with
// the transducer's 0.5.
TEST_P(FlowTransducerChecks, CheckInOrder) {
    const TransducerCase& c = GetParam();
    auto t = GoodTransducer(QStringLiteral("ВТ"), UnreadFlowCatalogue());
    t->SetInputData(LiquidPoint());
    t->SetMeterAccuracy(1.0F);
    c.arrange(*t);
    EXPECT_EQ(t->Check(), c.expected);
    c.verify(*t);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowTransducerChecks, ::testing::ValuesIn(kTransducer),
                         [](const auto& p) { return std::string(p.param.name); });

// The second call returns the first call's code and text even though CodeRows changed in between.
// Unlike the meter in ANonWholePriority, the transducer composes once and keeps its result.
TEST(FlowTransducerTexts, BuiltOnceAndHeld) {
    CFlowTransducer t{UnreadFlowCatalogue()};
    t.CodeRows = {Code(1, "ВТ")};
    QString code, text;
    t.GetOrderingCode(code, text);
    t.CodeRows.clear();
    t.CodeRows.push_back(Code(1, "другой"));
    QString again, againText;
    t.GetOrderingCode(again, againText);
    EXPECT_EQ(again, QStringLiteral("ВТ "));
    EXPECT_EQ(againText, text);
}

} // namespace

// ---- Sample catalogue -------------------------------------------------------------------------

namespace {

// A measuring point each sample meter's requirement chain admits: the sample water point with
// the model's own signal, supply, design, control and connection.
struct SampleRequirement {
    // The model's catalogue name, and the edits that turn the sample water point into a point that
    // model admits.
    const char* model;
    std::function<void(FlowInputData&)> shape;
};

// A function-local static, built on first use and shared by every test in the suite. A model with
// an empty shape takes SampleWaterPoint() unchanged.
const std::vector<SampleRequirement>& SampleRequirements() {
    const auto set = [](const char* text) { return QString::fromUtf8(text); };
    static const std::vector<SampleRequirement> table = {
        {"ВХ-221Ф", [](FlowInputData&) {}},
        {"VFX 40-W",
         [=](FlowInputData& in) {
             in.OutputSignal = set("4-20 мА + HART");
             in.PowerSource = set("без доп. ИП");
             in.ConnectionType = set("бесфланцевое");
         }},
        {"VTR-3050", [](FlowInputData&) {}},
        {"УЗР-112", [](FlowInputData&) {}},
        {"SonoFlux 520",
         [=](FlowInputData& in) {
             in.MeterType = set("разнесенный полевой");
             in.ConnectionType = set("накладное");
         }},
        {"УЗР-130Г",
         [=](FlowInputData& in) {
             in.Medium = set("газ");
             in.OutputSignal = set("4-20 мА + HART");
             in.ConnectionType = set("приварное");
         }},
        {"ЭМР-020", [](FlowInputData&) {}},
        {"MagLine 15", [=](FlowInputData& in) { in.MeterType = set("разнесенный полевой"); }},
        {"ЭМР-060С",
         [=](FlowInputData& in) {
             in.ConnectionType = set("резьбовое");
             in.Thread = set("G 3/4 наружная");
         }},
        {"РП-15Ж",
         [=](FlowInputData& in) {
             in.ControlType = set("местный");
             in.OutputSignal.clear();
             in.PowerSource = set("без доп. ИП");
             in.ConnectionType = set("резьбовое");
             in.Thread = set("G 1/2 "); // completed from the catalogue row
         }},
        {"Rotaflow M40", [](FlowInputData&) {}},
        {"РМ-А-25Г",
         [=](FlowInputData& in) {
             in.Medium = set("газ");
             in.ControlType = set("местный");
             in.OutputSignal.clear();
             in.PowerSource = set("без доп. ИП");
             in.ConnectionType = set("резьбовое");
             in.Thread = set("G 1 наружная");
         }},
        {"ВАР-32", [](FlowInputData&) {}},
        {"ВАР-50П", [=](FlowInputData& in) { in.OutputSignal = set("4-20 мА + HART"); }},
        {"АВР-80С", [=](FlowInputData& in) { in.MeterType = set("разнесенный полевой"); }},
        {"КМР-15", [](FlowInputData&) {}},
        {"CoriMass 25S", [=](FlowInputData& in) { in.MeterType = set("разнесенный полевой"); }},
        {"КМР-50Т",
         [=](FlowInputData& in) {
             in.FlowKind = set("массовый");
             in.OutputSignal = set("4-20 мА активный");
             in.PowerSource = set("~220 В");
         }},
        {"ДПР-50Д", [](FlowInputData&) {}},
        {"ОСД-80", [=](FlowInputData& in) { in.OutputSignal = set("4-20 мА + HART"); }},
        {"ДРС-100В",
         [=](FlowInputData& in) {
             in.FlowKind = set("массовый");
             in.Medium = set("пар");
         }},
    };
    return table;
}

// Every sample meter passes its chain for its named point and, its DN chosen, composes a code
// holding that DN's fragment (a sensor's with its transducer's code joined).
class FlowSampleCodes : public UnderEachSeparator {};

// Each model is checked on a fresh meter. Sensor-only models take CheckSensorRequirements, and the
// expectation ties a found transducer name to exactly that case. Every code row gated by "DN
// расходомера" then gets its own freshly checked meter with that DN, and the composed code must
// hold the row's value followed by a blank.
TEST_P(FlowSampleCodes, EachMeterPassesItsChainAndItsCodeHoldsItsChosenDNFragment) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CFlowBase base{CatalogueSettingsSource()};
    std::vector<FTreeRecord> models;
    base.GetTreeRecords(models);
    // Together with the final loop this ties the table to the catalogue: every catalogue model
    // must be named in the table.
    ASSERT_GE(models.size(), SampleRequirements().size());
    std::set<QString> named;
    for (const auto& [model, shape] : SampleRequirements()) {
        SCOPED_TRACE(model);
        const QString name = QString::fromUtf8(model);
        named.insert(name);
        FlowInputData point = SampleWaterPoint();
        shape(point);
        const auto checked = [&](CFlowMeter& meter) {
            meter.SetInputData(point);
            meter.LoadTechData(name);
            return meter.TechData.SensorOnly ? meter.CheckSensorRequirements()
                                             : meter.CheckMeterRequirements();
        };
        CFlowMeter probe(base);
        // Prints the failing step's name, so a broken sample shows where its chain stopped.
        ASSERT_TRUE(checked(probe)) << probe.FailedCheck.toStdString();
        EXPECT_EQ(probe.TransducerName.isEmpty(), !probe.TechData.SensorOnly);
        probe.LoadOrderingCodes(probe.TechData.FlowOCKey, 0);
        int fragments = 0;
        for (const auto& row : probe.CodeRows) {
            if (row.Criterion1 != QStringLiteral("DN расходомера"))
                continue;
            CFlowMeter meter(base);
            // A new meter per DN, so code composition starts from a freshly checked state and no
            // earlier choice carries over.
            ASSERT_TRUE(checked(meter));
            // The criterion value is the DN text, for example "50". toInt yields 0 for text that
            // is not a number.
            meter.ChosenDN = row.Value1.toInt();
            QString code, text;
            meter.GetOrderingCode(code, text);
            EXPECT_TRUE(code.contains(row.Value + QLatin1Char(' '))) << code.toStdString();
            ++fragments;
        }
        EXPECT_GT(fragments, 0);
    }
    for (const auto& model : models)
        EXPECT_TRUE(named.count(model.Model)) << model.Model.toStdString() << " has no point";
}

// One run per separator, named by its suffix.
INSTANTIATE_TEST_SUITE_P(Sample, FlowSampleCodes, EachSeparator(),
                         [](const auto& p) { return "Run" + SeparatorSuffix(p.param); });

// The sample transducer's "-P" applies from an accuracy of one half, under either separator: its
// threshold is written with an exponent, which needs no decimal mark.
struct AccuracyCase {
    // The accuracy requirement to set and whether the threshold criterion should hold for it.
    const char* label;
    float accuracy;
    bool holds;
};

class FlowSampleAccuracyThreshold : public CasesUnderEachSeparator<AccuracyCase> {};

// The loaded rows are searched instead of hard-coding the threshold, so the test follows whatever
// text the catalogue holds.
TEST_P(FlowSampleAccuracyThreshold, TheTransducersConditionsRowHoldsFromOneHalf) {
    CatalogueFixture fixture;
    fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
    CFlowBase base{CatalogueSettingsSource()};
    CFlowTransducer transducer(base);
    transducer.LoadOrderingCodes(QStringLiteral("TOC-PRE100"), 2);
    const QString name = QStringLiteral("Точность измерения, %");
    QString threshold;
    // Scans all six criterion slots of the "-P" row at position 26 and keeps the value of the slot
    // named for accuracy; if several match, the last wins.
    for (const auto& row : transducer.CodeRows)
        if (row.Position == 26 && row.Value == QStringLiteral("-P"))
            for (const auto& [criterion, value] :
                 {std::pair{row.Criterion1, row.Value1}, {row.Criterion2, row.Value2},
                  {row.Criterion3, row.Value3}, {row.Criterion4, row.Value4},
                  {row.Criterion5, row.Value5}, {row.Criterion6, row.Value6}})
                if (criterion == name)
                    threshold = value;
    // Fails early if the catalogue lacks that row or criterion, instead of judging an empty
    // threshold.
    ASSERT_FALSE(threshold.isEmpty());
    transducer.Input.Accuracy = Row().accuracy;
    EXPECT_EQ(transducer.CheckCodeCriterion(name, threshold), Row().holds) << threshold.toStdString();
}

// Four accuracies crossed with each separator. 0.4 must fail, while 0.5 and above hold, so the
// threshold sits at one half in both locales.
INSTANTIATE_TEST_SUITE_P(
    Sample, FlowSampleAccuracyThreshold,
    ::testing::Combine(::testing::Values(AccuracyCase{"Below", 0.4F, false},
                                         AccuracyCase{"Half", 0.5F, true},
                                         AccuracyCase{"ThreeQuarters", 0.75F, true},
                                         AccuracyCase{"One", 1.0F, true}),
                       EachSeparator()),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).label) + SeparatorSuffix(std::get<1>(p.param));
    });

} // namespace
