/*
 * Checks that the save-to-specification dialog writes each instrument kind's rows into a fresh
 * copy of the built template. Builder functions fill temperature, pressure, level and flow models
 * with rule and template rows. Adapt wraps each model in its SpecInstrument adapter and keeps the
 * model alive. Each KindCase pairs a builder with the heading and row cells the document should
 * then hold. The parameterised test fills the form, clicks OK and reads the document back through
 * python-docx. A separate test drives the temperature runner and inspects and closes the dialog
 * from a timer callback.
 */
#include "CatalogueFixture.h"
#include "FlowEngineSupport.h"
#include "SpecDocxSupport.h"
#include "batch/windows/SaveToSpecForm.h"
#include "batch/windows/SpecInstruments.h"
#include "catalogue/FlowCatalogue.h"
#include "catalogue/LevelCatalogue.h"
#include "catalogue/PermeatorCatalogue.h"
#include "catalogue/PressureCatalogue.h"
#include "catalogue/TemperatureCatalogue.h"
#include "flow/FlowMeter.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"
#include "platform/core/Messages.h"
#include "shell/Global.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"
#include "temperature/TemperatureSensor.h"
#include "temperature/TemperatureThermowell.h"
#include "temperature/TemperatureTransducer.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

using namespace spec_test;
using platform::MessageRecorder;

namespace {

// Works for any row type with Position, Value and Comment; the comment is "c" plus the value, so
// RuleRow(1, "ГУ-31") gets comment "cГУ-31".
template <class Row> Row RuleRow(std::int32_t position, const char* value) {
    Row row;
    row.Position = position;
    row.Value = QString::fromUtf8(value);
    row.Comment = QStringLiteral("c") + row.Value;
    return row;
}

// Fills only ConstRecord, the template field the pressure and level row types use.
template <class Row> Row TemplateRow(std::int32_t position, const char* text) {
    Row row;
    row.Position = position;
    row.ConstRecord = QString::fromUtf8(text);
    return row;
}

// Flow rows have their own types, and their template text field is Record, hence these separate
// helpers.
FlowOrderingCodes FlowCode(int position, const char* value) {
    FlowOrderingCodes row;
    row.Position = position;
    row.Value = QString::fromUtf8(value);
    row.Comment = QStringLiteral("c") + row.Value;
    return row;
}

FlowSpecTemplates FlowTemplate(int position, const char* text) {
    FlowSpecTemplates row;
    row.Position = position;
    row.Record = QString::fromUtf8(text);
    return row;
}

// A sensor with its own rule rows; its transducer and thermowell hold their texts already.
// The catalogue objects the models are given; they follow the current settings.
struct Catalogues {
    // Transmitter and LevelMeter take both their own catalogue and the permeator one; the sensor
    // takes only the temperature one.
    CTemperatureBase temperature{CatalogueSettingsSource()};
    CPressureBase pressure{CatalogueSettingsSource()};
    CPermeatorBase permeator{CatalogueSettingsSource()};
    CLevelBase level{CatalogueSettingsSource()};
    CFlowBase flow{CatalogueSettingsSource()};
};

// The transducer and thermowell always get their codes, comments, descriptions and producers. The
// flags only set ChosenTransducer and ChosenThermowell, so the cases show that the choice alone
// decides which extra rows are written.
std::unique_ptr<CTemperatureSensor> Sensor(CTemperatureBase& base, bool transducer,
                                           bool thermowell) {
    auto s =
        std::make_unique<CTemperatureSensor>(base, testing_support::FactoryTemperatureSettings());
    s->Data.TechData.TemperatureSensorModel = QStringLiteral("ТСП-101");
    s->Data.TechData.Producer = QStringLiteral("JUMO");
    s->Input->ControlType = QStringLiteral("аналоговый");
    s->Input->AnalogSignal = QStringLiteral("4-20 мА");
    // Non-whole limits let the dialog test see them cut to whole numbers: -50.7 becomes "-50" and
    // 150.2 becomes "150".
    s->Input->MinTemperature = -50.7f;
    s->Input->MaxTemperature = 150.2f;
    TemperatureOrderingCodes code;
    code.Position = 1;
    code.Value = QStringLiteral("ТСП-101");
    code.Comment = QStringLiteral("Термопреобразователь");
    s->OrderingCodes = {code};
    TemperatureSpecTemplates text;
    text.Position = 1;
    text.RecordValue = QStringLiteral("Термопреобразователь сопротивления");
    s->SpecTemplates = {text};
    s->Transducer->OrderingCode = QStringLiteral("НП-1 4-20 ");
    s->Transducer->OrderingComment = QStringLiteral("НП-1;\n");
    s->Transducer->SpecDescription = QStringLiteral("Преобразователь \n");
    s->Transducer->Data.TechData.Producer = QStringLiteral("Rosemount");
    s->Thermowell->OrderingCode = QStringLiteral("ГЗ-1 120 ");
    s->Thermowell->OrderingComment = QStringLiteral("ГЗ-1;\n");
    s->Thermowell->SpecDescription = QStringLiteral("Гильза \n");
    s->Thermowell->Data.TechData.Producer = QStringLiteral("Wika");
    if (transducer)
        s->ChosenTransducer = QStringLiteral("НП-1");
    if (thermowell)
        s->ChosenThermowell = QStringLiteral("ГЗ-1");
    return s;
}

// With a seal, the seal's code, comment and description live on the transmitter's own Permeator*
// fields. The permeator object is only created over SealCatalogue.
std::unique_ptr<CPressure> Transmitter(Catalogues& c, bool seal) {
    auto p = std::make_unique<CPressure>(c.pressure, c.permeator);
    p->TechData->ModelName = QStringLiteral("ПДМ-11");
    p->TechData->Producer = QStringLiteral("Метран");
    p->Input->SignalKind = QStringLiteral("аналоговый");
    p->Input->PressureType = QStringLiteral("разность давлений");
    p->OrderingCodes = {RuleRow<PressureOrderingCodes>(1, "ПДМ-11")};
    p->SpecTemplates = {TemplateRow<PressureSpecTemplates>(1, "Датчик разности давлений")};
    if (seal) {
        p->Permeator = std::make_unique<CPERMEATOR>(p->SealCatalogue);
        p->PermeatorModel = QStringLiteral("МС-50Ф");
        p->PermeatorProducer = QStringLiteral("Wika");
        p->PermeatorCode = QStringLiteral("МС50Ф ");
        p->PermeatorComment = QStringLiteral("seal;\n");
        p->PermeatorDescription = QStringLiteral("Мембранный разделитель \n");
    }
    return p;
}

// Unlike the transmitter, the seal's rule and template rows go on the permeator object itself, so
// the written seal text "Разделитель" comes from its ConstantValue.
std::unique_ptr<CLEVEL> LevelMeter(Catalogues& c, bool seal) {
    auto l = std::make_unique<CLEVEL>(c.level, c.permeator);
    l->TechData->LevelModel = QStringLiteral("ГУ-31");
    l->TechData->Producer = QStringLiteral("Yokogawa");
    l->Input->SignalKind = QStringLiteral("аналоговый");
    l->OrderingCodes = {RuleRow<LevelOrderingCodes>(1, "ГУ-31")};
    l->SpecTemplates = {TemplateRow<LevelSpecTemplates>(1, "Уровнемер")};
    if (seal) {
        l->Permeator = std::make_unique<CPERMEATOR>(l->SealCatalogue);
        l->PermeatorModel = QStringLiteral("МС-50Ф");
        l->PermeatorProducer = QStringLiteral("Метран");
        l->Permeator->OrderingCodes = {RuleRow<PermeatorOrderingCodes>(1, "МС50Ф")};
        PermeatorSpecTemplates t;
        t.Position = 1;
        t.ConstantValue = QStringLiteral("Разделитель");
        l->Permeator->SpecTemplates = {t};
    }
    return l;
}

// Input and defaults come from the flow support helpers before the producer and rows are set.
// Transducer rows and names are set only when asked.
std::unique_ptr<CFlowMeter> FlowMeter(bool transducer, CFlowBase& base) {
    auto m = std::make_unique<CFlowMeter>(base);
    m->SetInputData(LiquidPoint());
    FillGoodMeter(*m);
    m->TechData.Producer = QStringLiteral("Метран");
    m->CodeRows = {FlowCode(1, "V-1")};
    m->TemplateRows = {FlowTemplate(1, "Вихревой расходомер")};
    if (transducer) {
        m->Transducer->CodeRows = {FlowCode(1, "ВТ-1")};
        m->Transducer->TemplateRows = {FlowTemplate(1, "Вычислитель")};
        m->TransducerName = QStringLiteral("ВТ-1");
        m->TransducerProducer = QStringLiteral("JUMO");
    }
    return m;
}

// One model of a kind behind its adapter; the model lives as long as the sample.
struct Sample {
    // shared_ptr<void> keeps the typed deleter, so the right destructor runs. Instrument is
    // declared after Model, so it is destroyed first and never outlives the model it was built
    // over.
    std::shared_ptr<void> Model;
    std::unique_ptr<SpecInstrument> Instrument;
};

template <class Model, class Adapter> Sample Adapt(std::unique_ptr<Model> model) {
    Sample sample;
    // The adapter is built before the unique_ptr is moved into the shared_ptr. The object's
    // address doesn't change, so the adapter's view of it stays valid.
    sample.Instrument = std::make_unique<Adapter>(*model);
    sample.Model = std::shared_ptr<Model>(std::move(model));
    return sample;
}

// Columns 1, 2, 3, 5, 6 and 7 of a written row.
using Row = std::array<const char*, 6>;

// kind runs 1 to 4 and picks the form's instrument slot. position is typed into Edit1, heading is
// the expected row-4 column-2 text, and rows are the expected cells of the following rows.
struct KindCase {
    const char* name;
    int kind;
    std::function<Sample(Catalogues&)> make;
    const char* position;
    const char* heading;
    std::vector<Row> rows;
};

// Lets gtest print a case by its name.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The sample catalogue as the four kinds' catalogues (producers' full names), the built template
// and a fresh document.
class SaveToSpecModels : public ::testing::Test {
protected:
    // Points at the sample catalogue and the built template and clears the spec document name.
    // Then it copies the template into the temporary directory, so every test writes into an
    // untouched document.
    void SetUp() override {
        fixture_.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        RSettings->SetSpecTemplatePath(TemplatePath());
        SetSpecDocumentName(QString());
        spec = dir_.path() + "/spec.docx";
        CopyTemplate(spec);
    }
    void TearDown() override {
        // The name is cleared again so the next test starts without one.
        SetSpecDocumentName(QString());
    }

    CatalogueFixture fixture_;
    QTemporaryDir dir_;

public:
    Catalogues catalogues;
    QString spec;
};

class SpecInstruments : public SaveToSpecModels,
                        public ::testing::WithParamInterface<KindCase> {};

TEST_P(SpecInstruments, OkWritesTheModelsRowsUnderTheHeadings) {
    const KindCase& c = GetParam();
    Sample sample = c.make(catalogues);
    TForm6 form;
    form.QuantityKind = c.kind;
    // Order matches kind: 1 temperature, 2 pressure, 3 level, 4 flow; only that one slot is set.
    SpecInstrument** members[] = {&form.TemperatureInstrument, &form.PressureInstrument,
                                  &form.LevelInstrument, &form.FlowInstrument};
    *members[c.kind - 1] = sample.Instrument.get();
    // The range goes into the heading after the contour text. RangeUnit appears only in the flow
    // heading ("0...16м3/ч", no space); the other kinds expect "C", "кПа" and "м".
    form.RangeMin = "0";
    form.RangeMax = "16";
    form.RangeUnit = "м3/ч";
    form.SpecPath = spec;
    form.Edit1->setText(QString::fromUtf8(c.position));
    form.RichEdit1->setPlainText("Контур\nР-1");
    MessageRecorder messages;
    // Button1 is OK; a successful write shows exactly one message.
    form.Button1->click();
    ASSERT_EQ(messages.Texts(), QStringList({"Запись в спецификацию завершена!"}));

    const QJsonArray rows = Dump(spec)["rows"].toArray();
    // The template's two rows, the two headings, the model's rows and the empty row it ends in.
    ASSERT_EQ(rows.size(), 2 + 2 + int(c.rows.size()) + 1);
    // Rows are counted from 0 and columns from 1, as in the Row comment.
    auto text = [&](int row, int column) {
        return rows[row].toArray()[column - 1].toObject()["text"].toString();
    };
    // Rows 0 and 1 belong to the template, so the position heading is row 2 and the contour
    // heading row 3.
    EXPECT_EQ(text(2, 2), QString::fromUtf8(c.position));
    EXPECT_EQ(text(3, 2), QString::fromUtf8(c.heading));
    for (size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const int row = 4 + int(i);
        // Column 4 is not checked.
        const int columns[] = {1, 2, 3, 5, 6, 7};
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(text(row, columns[k]), QString::fromUtf8(c.rows[i][k])) << columns[k];
    }
    // The table ends in an empty row after the model's rows.
    EXPECT_EQ(text(4 + int(c.rows.size()), 2), QString());
}

// Shared by the three temperature cases.
const char* const kHeadingC = "Контур\nР-1 0...16 C";

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecInstruments,
    ::testing::Values(
        KindCase{"TemperatureWithTransducerNoThermowell", 1,
                 [](Catalogues& c) {
                     // The typed position becomes the tag: "T-101" gives "TE101" when a transducer
                     // is chosen and "TT101" when the sensor stands alone. Descriptions end in "
                     // \n", marks in a space, producers are written by their catalogue full names,
                     // and a companion row leaves column 1 empty and names its main tag.
                     return Adapt<CTemperatureSensor, TemperatureSpecInstrument>(
                         Sensor(c.temperature, true, false));
                 },
                 "T-101", kHeadingC,
                 {Row{"TE101", "Термопреобразователь сопротивления \n", "ТСП-101 ",
                      "ООО «Юмо Термотехника»", "шт.", "1"},
                  Row{"", "Нормирующий преобразователь к поз. TE101\nПреобразователь \n",
                      "НП-1 4-20 ", "АО «Роузмаунт Сенсорс»", "шт.", "1"}}},
        KindCase{"TemperatureWithBoth", 1,
                 [](Catalogues& c) {
                     // When both are chosen, the thermowell row comes before the transducer row.
                     return Adapt<CTemperatureSensor, TemperatureSpecInstrument>(
                         Sensor(c.temperature, true, true));
                 },
                 "T-101", kHeadingC,
                 {Row{"TE101", "Термопреобразователь сопротивления \n", "ТСП-101 ",
                      "ООО «Юмо Термотехника»", "шт.", "1"},
                  Row{"", "Защитная гильза к поз. TE101\nГильза \n", "ГЗ-1 120 ",
                      "ООО «Вика Термометрия»", "шт.", "1"},
                  Row{"", "Нормирующий преобразователь к поз. TE101\nПреобразователь \n",
                      "НП-1 4-20 ", "АО «Роузмаунт Сенсорс»", "шт.", "1"}}},
        KindCase{"TemperatureAlone", 1,
                 [](Catalogues& c) {
                     return Adapt<CTemperatureSensor, TemperatureSpecInstrument>(
                         Sensor(c.temperature, false, false));
                 },
                 "T-101", kHeadingC,
                 {Row{"TT101", "Термопреобразователь сопротивления \n", "ТСП-101 ",
                      "ООО «Юмо Термотехника»", "шт.", "1"}}},
        KindCase{"PressureWithSeal", 2,
                 [](Catalogues& c) {
                     // "P-7" becomes "PT7". The seal row's quantity is 2, not 1.
                     return Adapt<CPressure, PressureSpecInstrument>(Transmitter(c, true));
                 },
                 "P-7", "Контур\nР-1 0...16 кПа",
                 {Row{"PT7", "Датчик разности давлений \n", "ПДМ-11 ", "Метран, Россия", "шт.",
                      "1"},
                  Row{"", "Мембранная система к поз. PT7\nМембранный разделитель \n", "МС50Ф ",
                      "Wika, Германия", "шт.", "2"}}},
        KindCase{"LevelWithSeal", 3,
                 [](Catalogues& c) {
                     // The level seal yields the same "МС50Ф " mark and quantity 2 as the pressure
                     // seal, though its rows come from the permeator object.
                     return Adapt<CLEVEL, LevelSpecInstrument>(LevelMeter(c, true));
                 },
                 "L-8", "Контур\nР-1 0...16 м",
                 {Row{"LT8", "Уровнемер \n", "ГУ-31 ", "Yokogawa, Япония", "шт.", "1"},
                  Row{"", "Мембранная система к поз. LT8\nРазделитель \n", "МС50Ф ",
                      "Метран, Россия", "шт.", "2"}}},
        KindCase{"LevelAlone", 3,
                 [](Catalogues& c) {
                     return Adapt<CLEVEL, LevelSpecInstrument>(LevelMeter(c, false));
                 },
                 "L-8", "Контур\nР-1 0...16 м",
                 {Row{"LT8", "Уровнемер \n", "ГУ-31 ", "Yokogawa, Япония", "шт.", "1"}}},
        KindCase{"FlowWithTransducer", 4,
                 [](Catalogues& c) {
                     // "F-9" becomes "FT9", and the transducer row's text starts from its own
                     // template row.
                     return Adapt<CFlowMeter, FlowSpecInstrument>(FlowMeter(true, c.flow));
                 },
                 "F-9", "Контур\nР-1 0...16м3/ч",
                 {Row{"FT9", "Вихревой расходомер \n", "V-1 ",
                      "Производственная группа «Метран»", "шт.", "1"},
                  Row{"", "Преобразователь расхода к поз. FT9\nВычислитель \n", "ВТ-1 ",
                      "Jumo Mess- und Regeltechnik", "шт.", "1"}}},
        KindCase{"FlowWithoutTransducer", 4,
                 [](Catalogues& c) {
                     return Adapt<CFlowMeter, FlowSpecInstrument>(FlowMeter(false, c.flow));
                 },
                 "F-9", "Контур\nР-1 0...16м3/ч",
                 {Row{"FT9", "Вихревой расходомер \n", "V-1 ",
                      "Производственная группа «Метран»", "шт.", "1"}}}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

} // namespace

// The search window is hidden while the dialog is up; the dialog gets the sensor and its required
// temperatures cut to whole numbers.
TEST_F(SaveToSpecModels, TheTemperatureRunnerHidesTheSearchWindowWhileTheDialogIsUp) {
    auto sensor = Sensor(catalogues.temperature, true, false);
    QWidget search;
    search.show();
    bool checked = false;
    // Runs once the runner's event loop is showing the dialog. It picks the visible TForm6 among
    // the top-level windows.
    QTimer::singleShot(0, [&] {
        TForm6* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TForm6*>(w); f && f->isVisible())
                form = f;
        ASSERT_NE(form, nullptr);
        // Closed whatever the checks find.
        struct Closer {
            TForm6* f;
            ~Closer() { f->Button2->click(); }
        } closer{form};
        // Set only once a form is found, so the final check fails when no dialog appeared.
        checked = true;
        EXPECT_FALSE(search.isVisible());
        EXPECT_EQ(form->QuantityKind, 1);
        EXPECT_EQ(form->RangeMin, "-50");
        EXPECT_EQ(form->RangeMax, "150");
        ASSERT_NE(form->TemperatureInstrument, nullptr);
        // GetSpecRows fills at most three rows and reports how many. With only a transducer chosen
        // there are 2, and the second one's mark is the transducer code.
        std::array<FormattedSpecRecord, 3> rows;
        int count = 0;
        form->TemperatureInstrument->GetSpecRows("T-1", rows, count);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(rows[1].Mark, "НП-1 4-20 ");
    });
    RunSaveToSpecForTemperature(*sensor, &search, ChooseSpecFileByDialog);
    EXPECT_TRUE(checked);
    // The search window is shown again once the runner returns.
    EXPECT_TRUE(search.isVisible());
}
