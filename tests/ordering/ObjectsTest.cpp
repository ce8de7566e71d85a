/*
 * Tests the pressure transmitter, the level meter and the permeator (seal) objects, with their
 * catalogue rows set directly in memory. The tests check how the own code, comment and description
 * are built from rule and template rows, and how a permeator's texts are joined onto the
 * instrument's texts or split into a second spec record. They also check how tags become position
 * designations and how "<S>" placeholders are filled under either decimal separator. The helpers
 * build rows and ready objects; each test then runs GetOrderingCode, GetSpecDescription or
 * GetSpecText and compares the Own*, Full* and FormattedSpecRecord fields.
 */
#include "OrderingTestSupport.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Builds a rule row for any row type with these fields. Only the first criterion and its operand
// are set, so a condition can be tested one operand at a time, as with the operands that fail to
// convert in the error test below.
template <class Row> Row RuleRow(std::int32_t position, const char* value, const char* criterion = "",
                                 const char* operand = "") {
    Row row;
    row.Position = position;
    row.Value = QString::fromUtf8(value);
    // The "c" prefix makes every comment differ from its value, so in joined comments such as
    // "cH;\n" the text can be traced to the Comment field and not the Value.
    row.Comment = QStringLiteral("c") + row.Value;
    row.Criterion1 = QString::fromUtf8(criterion);
    row.Value1 = QString::fromUtf8(operand);
    return row;
}

// Pressure and level template rows keep their text in ConstRecord; the permeator's template row
// uses ConstantValue instead, so LevelJoin fills that row by hand.
template <class Row> Row TemplateRow(std::int32_t position, const char* text) {
    Row row;
    row.Position = position;
    row.ConstRecord = QString::fromUtf8(text);
    return row;
}

// A transmitter with rows in memory: nothing is read for its texts.
std::unique_ptr<CPressure> Transmitter(OrderingCatalogues& catalogues) {
    // Two rule rows give the own code as each value followed by a blank, ending in "H ". The
    // 0...250 scale is what "<S>" becomes in the placeholder test, as "0...250 кПа".
    auto p = std::make_unique<CPressure>(catalogues.pressure, catalogues.permeator);
    p->TechData->ModelName = QStringLiteral("ПДМ-11");
    p->TechData->Producer = QStringLiteral("Метран");
    // An analog signal is what turns tag P101 into PT101 in the join test, matching the
    // Designation table.
    p->Input->SignalKind = QStringLiteral("аналоговый");
    p->OrderingCodes = {RuleRow<PressureOrderingCodes>(1, "ПДМ-11"),
                        RuleRow<PressureOrderingCodes>(2, "H")};
    p->SpecTemplates = {TemplateRow<PressureSpecTemplates>(1, "Датчик"),
                        TemplateRow<PressureSpecTemplates>(2, "Диапазон: <S>")};
    p->ScaleMin = 0;
    p->ScaleMax = 250;
    return p;
}

// Only the transmitter gets stored seal texts. The join test expects these fields to be appended
// as they stand, so their trailing blank, ";\n" and "\n" show up unchanged in FullCode,
// FullComment and FullDescription.
void AttachSeal(CPressure& p) {
    p.Permeator = std::make_unique<CPERMEATOR>(p.SealCatalogue);
    p.PermeatorModel = QStringLiteral("МС-50Ф");
    p.PermeatorProducer = QStringLiteral("Метран");
    p.PermeatorCode = QStringLiteral("МС50Ф 50 ");
    p.PermeatorComment = QStringLiteral("seal;\n");
    p.PermeatorDescription = QStringLiteral("Мембранный разделитель \n");
}

TEST(PressureScale, FollowsThePressureTypeUnderBothSeparators) {
    struct Case {
        const char* type;
        float min, max;
        char separator;
        const char* text;
    };
    // Worked cases: "разрежение" shows the upper value negated (0...-250). The combined type shows
    // max plus min, 250 + (-100) = 150. "абсолютное" adds "(абс.)". Values print with up to five
    // significant digits in the current separator, so 1.234567 gives 1,2346 and 123456.7 switches
    // to 1,2346e+05.
    for (const Case& c : {Case{"избыточное", 0, 250, '.', "0...250 кПа"},
                          Case{"абсолютное", 0, 250, '.', "0...250 кПа (абс.)"},
                          Case{"разрежение", 0, 250, '.', "0...-250 кПа"},
                          Case{"избыточное-разрежение", -100, 250, '.', "-100...150 кПа"},
                          Case{"избыточное", 0.1f, 2.5f, '.', "0.1...2.5 кПа"},
                          Case{"избыточное", 0.1f, 2.5f, ',', "0,1...2,5 кПа"},
                          Case{"избыточное", 0, 123456.7f, ',', "0...1,2346e+05 кПа"},
                          Case{"избыточное", 0, 1.234567f, ',', "0...1,2346 кПа"}}) {
        // The guard is scoped to one loop pass, so each case is formatted under its own separator.
        SeparatorGuard guard{QLatin1Char(c.separator)};
        // Built without the Transmitter helper, because ScaleText is expected to depend only on
        // the pressure type and the two scale fields set below.
        CPressure p(UnreadCatalogues().pressure, UnreadCatalogues().permeator);
        p.Input->PressureType = QString::fromUtf8(c.type);
        p.ScaleMin = c.min;
        p.ScaleMax = c.max;
        EXPECT_EQ(p.ScaleText().toStdString(), c.text);
    }
}

TEST(PressurePlaceholder, KeepsTheWordsAroundAndCutsTheTail) {
    auto p = Transmitter(UnreadCatalogues());
    // Only the first "<S>" is replaced; the second stays as text, together with the 300 x's after
    // it.
    p->SpecTemplates = {TemplateRow<PressureSpecTemplates>(
        1, ("от <S> до <S> " + std::string(300, 'x')).c_str())};
    p->GetSpecDescription();
    const QString expected = QStringLiteral("от 0...250 кПа") +
                             QStringLiteral(" до <S> ") + QString(300, QLatin1Char('x'));
    // Worked length: "от 0...250 кПа" has 14 characters, so 14 + 255 = 269 characters are kept.
    // The cut falls inside the x's, which start at character 22. Then " \n" is appended, as it is
    // after every template line.
    EXPECT_EQ(p->OwnDescription, expected.left(QStringLiteral("от 0...250 кПа").size() + 255) +
                                     QStringLiteral(" \n"));
}

TEST(PressureJoin, StoredSealTextsJoinUnlessTheFlagIsSet) {
    OrderingCatalogue catalogue;
    {
        // Without a permeator, each Full text must equal its Own text, and only the first record
        // is filled.
        auto p = Transmitter(catalogue);
        p->GetOrderingCode();
        p->GetSpecDescription();
        EXPECT_EQ(p->FullCode, QStringLiteral("ПДМ-11 H "));
        EXPECT_EQ(p->FullCode, p->OwnCode);
        EXPECT_EQ(p->FullComment, p->OwnComment);
        EXPECT_EQ(p->FullDescription, p->OwnDescription);
        FormattedSpecRecord first, second;
        // The marker proves GetSpecText leaves the second record alone when it reports one row.
        second.Mark = QStringLiteral("untouched");
        std::int32_t count = 0;
        EXPECT_TRUE(p->GetSpecText(QStringLiteral("P101"), first, second, count));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(second.Mark, QStringLiteral("untouched"));
        EXPECT_EQ(first.Designation, QStringLiteral("PT101"));
        // The producer gets ", Россия" appended and the unit is fixed to "шт."; quantity is "1"
        // for the instrument row.
        EXPECT_EQ(first.ProducerName, QStringLiteral("Метран, Россия"));
        EXPECT_EQ(first.Unit, QStringLiteral("шт."));
        EXPECT_EQ(first.Quantity, QStringLiteral("1"));
    }
    {
        // With a permeator and the separate-code flag unset, the seal code follows " в комплекте с
        // " in FullCode. The seal comment is appended straight after the own comment, and the
        // description gets "в комплекте с\n " before the seal description.
        auto p = Transmitter(catalogue);
        AttachSeal(*p);
        for (int i = 0; i < 2; ++i) { // repeated getters do not grow the texts
            p->GetOrderingCode();
            p->GetSpecDescription();
        }
        EXPECT_EQ(p->FullCode, QStringLiteral("ПДМ-11 H в комплекте с МС50Ф 50 "));
        EXPECT_EQ(p->FullComment, QStringLiteral("cПДМ-11;\ncH;\nseal;\n"));
        EXPECT_EQ(p->FullDescription, p->OwnDescription + QStringLiteral("в комплекте с\n ") +
                                          QStringLiteral("Мембранный разделитель \n"));
        // Two adopted rows, not four: once OwnCode is non-empty, the second pass does not build it
        // again. Compare AnEmptyCodeIsBuiltAgainAtTheNextGetter, where an empty code is rebuilt
        // and adopted twice.
        EXPECT_EQ(p->AdoptedCodes.size(), 2u);
    }
    {
        // The flag is set together with the differential pressure type. No getter ran before, so
        // GetSpecText builds the texts itself and leaves the Full texts unjoined.
        auto p = Transmitter(catalogue);
        AttachSeal(*p);
        p->TechData->SeparatePermeatorCode = true;
        p->Input->PressureType = QStringLiteral("разность давлений");
        FormattedSpecRecord first, second;
        std::int32_t count = 0;
        p->GetSpecText(QStringLiteral("P101"), first, second, count);
        EXPECT_EQ(p->FullCode, p->OwnCode);
        EXPECT_EQ(p->FullDescription, p->OwnDescription);
        ASSERT_EQ(count, 2);
        // The first row carries the transmitter's own texts.
        EXPECT_EQ(first.Mark, p->OwnCode);
        EXPECT_EQ(first.Description, p->OwnDescription);
        EXPECT_EQ(first.Quantity, QStringLiteral("1"));
        EXPECT_EQ(second.Designation, QString());
        // The seal row has no designation of its own; its description names the first row's
        // designation, PT101, before the stored seal description.
        EXPECT_EQ(second.Description, QStringLiteral("Мембранная система к поз. PT101\n"
                                                     "Мембранный разделитель \n"));
        EXPECT_EQ(second.Mark, QStringLiteral("МС50Ф 50 "));
        EXPECT_EQ(second.ProducerName, QStringLiteral("Метран, Россия"));
        // The quantity of the seal row is "2", while the instrument row keeps "1".
        EXPECT_EQ(second.Quantity, QStringLiteral("2"));
    }
}

TEST(PressureRows, AnEmptyTagGivesAnEmptyDesignationAndTheRows) {
    OrderingCatalogue catalogue;
    auto p = Transmitter(catalogue);
    FormattedSpecRecord first, second;
    std::int32_t count = 0;
    // An empty tag still gives a row: the result is true, the designation is empty and the mark is
    // the own code, built here by GetSpecText alone.
    EXPECT_TRUE(p->GetSpecText(QString(), first, second, count));
    EXPECT_EQ(first.Designation, QString());
    EXPECT_EQ(first.Mark, QStringLiteral("ПДМ-11 H "));
    EXPECT_EQ(count, 1);
}

TEST(Designation, PressureAndLevelLetters) {
    struct Case {
        bool pressure;
        const char* signal;
        const char* indication;
        const char* tag;
        const char* designation;
    };
    const char* analog = "аналоговый";
    const char* discrete = "дискретный";
    // Worked pressure cases: P101 gives PT101 and PD12 gives PDT12, yet PA gives PT and a T tag
    // gives TE. A discrete signal drops the hyphen and adds IS when local indication is "да" or S
    // when it is "нет". A local signal keeps the tag. For a level meter the letters become LT
    // whatever follows the L (LD12 and LE-12 both give LT12).
    for (const Case& c : {Case{true, analog, "", "P101", "PT101"},
                          Case{true, analog, "", "PD12", "PDT12"},
                          Case{true, analog, "", "T7", "TE7"},
                          Case{true, analog, "", "PA", "PT"},
                          Case{true, discrete, "да", "P-5", "PIS5"},
                          Case{true, discrete, "нет", "P-5", "PS5"},
                          Case{true, "местный", "", "P101", "P101"},
                          Case{true, analog, "", "", ""},
                          Case{false, analog, "", "L101", "LT101"},
                          Case{false, analog, "", "LD12", "LT12"},
                          Case{false, discrete, "да", "L101", "LIS101"},
                          Case{false, discrete, "нет", "L101", "LS101"},
                          Case{false, "местный", "", "L101", "L101"},
                          Case{false, analog, "", "T5", "TE5"},
                          Case{false, analog, "", "LE-12", "LT12"},
                          Case{false, analog, "", "L", "LT"},
                          Case{false, analog, "", "", ""}}) {
        QString designation;
        const QString tag = QString::fromUtf8(c.tag);
        if (c.pressure) {
            CPressure p(UnreadCatalogues().pressure, UnreadCatalogues().permeator);
            p.Input->SignalKind = QString::fromUtf8(c.signal);
            p.Input->LocalIndication = QString::fromUtf8(c.indication);
            designation = p.GetPositionDesignation(tag);
        } else {
            CLEVEL l(UnreadCatalogues().level, UnreadCatalogues().permeator);
            l.Input->SignalKind = QString::fromUtf8(c.signal);
            l.Input->LocalIndication = QString::fromUtf8(c.indication);
            designation = l.GetPositionDesignation(tag);
        }
        // The tag is streamed into the failure message so a failing case can be told apart in the
        // loop.
        EXPECT_EQ(designation.toStdString(), c.designation) << c.tag;
    }
}

TEST(Composition, PositionsBeyondThePrintedOnesAreAdoptedNotPrinted) {
    auto p = Transmitter(UnreadCatalogues());
    // A transmitter prints position 1 but not 25, and prints template position 1 but not 50; the
    // unprinted rows are still adopted.
    p->OrderingCodes = {RuleRow<PressureOrderingCodes>(1, "A"),
                        RuleRow<PressureOrderingCodes>(25, "Z")};
    p->SpecTemplates = {TemplateRow<PressureSpecTemplates>(1, "first"),
                        TemplateRow<PressureSpecTemplates>(50, "hidden")};
    p->GetOrderingCode();
    p->GetSpecDescription();
    EXPECT_EQ(p->OwnCode, QStringLiteral("A "));
    EXPECT_EQ(p->OwnDescription, QStringLiteral("first \n"));
    ASSERT_EQ(p->AdoptedCodes.size(), 2u);
    // Adoption keeps each row's position, so the unprinted row at 25 is the second entry.
    EXPECT_EQ(p->AdoptedCodes[1].Position, 25);

    CLEVEL l(UnreadCatalogues().level, UnreadCatalogues().permeator);
    // For a level meter, position 24 is still printed while 25 is not.
    l.OrderingCodes = {RuleRow<LevelOrderingCodes>(24, "A"), RuleRow<LevelOrderingCodes>(25, "Z")};
    l.GetOrderingCode();
    EXPECT_EQ(l.OwnCode, QStringLiteral("A "));
    EXPECT_EQ(l.AdoptedCodes.size(), 2u);
}

TEST(Composition, AnEmptyCodeIsBuiltAgainAtTheNextGetter) {
    auto p = Transmitter(UnreadCatalogues());
    // The only row sits at a position that is not printed, so OwnCode stays empty. The second
    // getter therefore builds again and adopts the same row a second time: one row gives two
    // entries.
    p->OrderingCodes = {RuleRow<PressureOrderingCodes>(30, "X")};
    p->GetOrderingCode();
    p->GetOrderingCode();
    EXPECT_EQ(p->OwnCode, QString());
    EXPECT_EQ(p->AdoptedCodes.size(), 2u); // each build adopts again
}

TEST(Composition, ConversionErrorsReachTheCallerAndTheNextCallBuildsAgain) {
    OrderingCatalogue catalogue;
    auto p = Transmitter(catalogue);
    // The operand "<1x" on this criterion makes the build throw EConvertError. GetSpecText lets it
    // through, leaving OwnCode and the first record's mark empty.
    p->OrderingCodes.push_back(RuleRow<PressureOrderingCodes>(3, "T", "Максимальная температура процесса, С", "<1x"));
    FormattedSpecRecord first, second;
    std::int32_t count = 0;
    EXPECT_THROW(p->GetSpecText(QStringLiteral("P1"), first, second, count), platform::EConvertError);
    EXPECT_EQ(p->OwnCode, QString());
    EXPECT_EQ(first.Mark, QString());
    EXPECT_EQ(p->AdoptedCodes.size(), 2u); // the rows accepted before the error
    // With a convertible operand the next getter builds again, and the third row's "T" joins the
    // code.
    p->OrderingCodes.back().Value1 = QStringLiteral("<1");
    p->GetOrderingCode();
    EXPECT_EQ(p->OwnCode, QStringLiteral("ПДМ-11 H T "));

    CLEVEL l(catalogue.level, catalogue.permeator);
    l.Permeator = std::make_unique<CPERMEATOR>(l.SealCatalogue);
    l.PermeatorModel = QStringLiteral("МС-50Ф");
    l.OrderingCodes = {RuleRow<LevelOrderingCodes>(1, "L")};
    // A failing operand in a permeator rule surfaces from the level's GetOrderingCode. The message
    // must name both the criterion and the operand, and the permeator's Code stays empty.
    l.Permeator->OrderingCodes = {RuleRow<PermeatorOrderingCodes>(1, "S", "Длина капилляра", "!=2")};
    try {
        l.GetOrderingCode();
        ADD_FAILURE() << "no conversion error";
    } catch (const platform::EConvertError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Длина капилляра")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("!=2")));
    }
    EXPECT_EQ(l.Permeator->Code, QString());
}

std::unique_ptr<CLEVEL> Meter(OrderingCatalogues& catalogues) {
    // Builds a level meter with one rule row and one template row and no permeator; tests attach
    // one when they need it.
    auto l = std::make_unique<CLEVEL>(catalogues.level, catalogues.permeator);
    l->TechData->LevelModel = QStringLiteral("ГУ-31");
    l->TechData->Producer = QStringLiteral("Метран");
    l->Input->SignalKind = QStringLiteral("аналоговый");
    l->OrderingCodes = {RuleRow<LevelOrderingCodes>(1, "ГУ-31")};
    l->SpecTemplates = {TemplateRow<LevelSpecTemplates>(1, "Уровнемер")};
    return l;
}

TEST(LevelJoin, AsksItsSealAndGivesTwoRows) {
    OrderingCatalogue catalogue;
    auto l = Meter(catalogue);
    l->Permeator = std::make_unique<CPERMEATOR>(l->SealCatalogue);
    l->PermeatorModel = QStringLiteral("МС-50Ф");
    l->PermeatorProducer = QStringLiteral("Метран");
    // The level meter gets no stored seal texts. The permeator's own rule and template rows are
    // filled instead, and the level is expected to ask the permeator for its code and description.
    CPERMEATOR& seal = *l->Permeator;
    seal.CapillaryLength = 12.5f;
    seal.OrderingCodes = {RuleRow<PermeatorOrderingCodes>(1, "МС50Ф")};
    PermeatorSpecTemplates t;
    t.Position = 1;
    t.ConstantValue = QStringLiteral("Капилляр <S> м");
    seal.SpecTemplates = {t};
    FormattedSpecRecord first, second;
    std::int32_t count = 0;
    // Two calls show that the joined texts do not double and that the permeator adopts its single
    // row once.
    for (int i = 0; i < 2; ++i)
        l->GetSpecText(QStringLiteral("L101"), first, second, count);
    EXPECT_EQ(l->FullCode, QStringLiteral("ГУ-31 в комплекте с МС50Ф "));
    // Level joining differs from the transmitter's: in the comment and the description, an empty
    // line and "в комплекте с\n" sit between the meter's text and the permeator's.
    EXPECT_EQ(l->FullComment, QStringLiteral("cГУ-31;\n\nв комплекте с\ncМС50Ф;\n"));
    // Mended: two decimals of the length, never cut to two significant digits.
    EXPECT_EQ(l->FullDescription, QStringLiteral("Уровнемер \n\nв комплекте с\nКапилляр 12.50 м \n"));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(first.Designation, QStringLiteral("LT101"));
    EXPECT_EQ(first.Mark, QStringLiteral("ГУ-31 "));
    EXPECT_EQ(first.Quantity, QStringLiteral("1"));
    EXPECT_EQ(first.ProducerName, QStringLiteral("Метран, Россия"));
    // As with the transmitter, the second record has no designation, names LT101 in its
    // description and has quantity "2".
    EXPECT_EQ(second.Designation, QString());
    EXPECT_EQ(second.Description,
              QStringLiteral("Мембранная система к поз. LT101\nКапилляр 12.50 м \n"));
    EXPECT_EQ(second.Mark, QStringLiteral("МС50Ф "));
    EXPECT_EQ(second.Quantity, QStringLiteral("2"));
    EXPECT_EQ(seal.AdoptedCodes.size(), 1u);

    auto alone = Meter(catalogue);
    // count still holds 2 from the loop above, so reading 1 here shows GetSpecText writes it.
    alone->GetSpecText(QStringLiteral("L101"), first, second, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(alone->FullCode, alone->OwnCode);
}

TEST(LevelPlaceholder, ChosenByTheTextBeforeTheMarker) {
    struct Case {
        const char* text;
        char separator;
        const char* result;
    };
    // The words before "<S>" choose the value. Both length labels take SensorLength (1500), and
    // the error label takes MeasurementError with two decimals in the current separator. An
    // unknown label leaves the value empty, and a second marker stays unfilled.
    for (const Case& c : {Case{"Длина сенсора: <S> мм", '.', "Длина сенсора: 1500 мм"},
                          Case{"Длина монтажной части: <S> мм", '.', "Длина монтажной части: 1500 мм"},
                          Case{"Погрешность измерения: <S> %", '.', "Погрешность измерения: 0.25 %"},
                          Case{"Погрешность измерения: <S> %", ',', "Погрешность измерения: 0,25 %"},
                          Case{"Длина: <S> мм", '.', "Длина:  мм"},
                          Case{"Длина сенсора: <S> и <S>", '.', "Длина сенсора: 1500 и <S>"}}) {
        SeparatorGuard guard{QLatin1Char(c.separator)};
        CLEVEL l(UnreadCatalogues().level, UnreadCatalogues().permeator);
        l.SensorLength = 1500;
        l.MeasurementError = 0.25f;
        EXPECT_EQ(l.ReplacePlaceholder(QString::fromUtf8(c.text)).toStdString(), c.result);
    }
    CLEVEL l(UnreadCatalogues().level, UnreadCatalogues().permeator);
    // 99.5 prints as 99.50, with the same two decimals as 0.25.
    l.MeasurementError = 99.5f;
    EXPECT_EQ(l.ReplacePlaceholder(QStringLiteral("Погрешность измерения: <S>")),
              QStringLiteral("Погрешность измерения: 99.50"));
}

TEST(SealPlaceholder, TwoDecimalsOfTheLength) {
    for (const auto& [length, text] : {std::pair{1.5f, "1.50"}, std::pair{10.0f, "10.00"},
                                       std::pair{0.5f, "0.50"}, std::pair{12.5f, "12.50"},
                                       std::pair{99.5f, "99.50"}, std::pair{100.0f, "100.00"}}) {
        // In each case the capillary length prints with two decimals, from 0.50 up to 100.00.
        CPERMEATOR s(UnreadCatalogues().permeator);
        s.CapillaryLength = length;
        EXPECT_EQ(s.ReplacePlaceholder(QStringLiteral("<S>")).toStdString(), text);
    }
}

} // namespace
