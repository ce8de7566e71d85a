// The batch temperature search without a display: row conversion, progress, and whole runs on
// generated workbooks with a stand-in search, read back by openpyxl and python-docx.
#include "BatchTestSupport.h"
#include "CheckerTestSupport.h"
#include "platform/OfficeTestSupport.h"
#include "SpecDocxSupport.h"

#include "batch/CheckerRules.h"
#include "batch/OfficeCheckerWorkbook.h"
#include "batch/OfficeInstances.h"
#include "batch/TemperatureBatch.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"
#include "platform/office/Document.h"
#include "platform/office/OfficePackage.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <optional>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <zip.h>

using namespace batch_test;

namespace {

// The workbooks' numbers and the fraction codes are written with a comma, as on the users' systems.
class CommaSeparator : public testing::Environment {
    void SetUp() override { SetDecimalSeparator(u','); }
};
const auto* const kComma = testing::AddGlobalTestEnvironment(new CommaSeparator);

stTTblData Row(const std::vector<std::pair<int, QString>>& changes = {}) {
    stTTblData data;
    const auto clean = CleanRow("TE-1", "Контур");
    for (int c = 0; c < 23; ++c)
        data.Cells[c] = clean[c];
    for (const auto& [column, text] : changes)
        data.Column(column) = text;
    return data;
}

TemperatureInputData Convert(const stTTblData& data, const stTSettings& block = {}) {
    FixedSettings settings;
    settings.Block = block;
    TemperatureInputData input;
    ConvertTemperatureRow(input, data, settings);
    return input;
}

struct ConvertCase {
    const char* name;
    std::vector<std::pair<int, QString>> cells;
    std::function<void(const TemperatureInputData&)> expect;
};

class ConvertRow : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertRow, MapsTheCells) { GetParam().expect(Convert(Row(GetParam().cells))); }

#define EXPECT_FIELD(field, value) [](const TemperatureInputData& in) { EXPECT_EQ(in.field, value); }
#define EXPECT_TEXT(field, value)                                                                  \
    [](const TemperatureInputData& in) { EXPECT_EQ(in.field, QStringLiteral(value)); }
#define EXPECT_CONTACTS(n, c1, c2)                                                                 \
    [](const TemperatureInputData& in) {                                                          \
        EXPECT_EQ(in.SetpointCount, n);                                                            \
        EXPECT_EQ(in.Contact1, QStringLiteral(c1));                                                \
        EXPECT_EQ(in.Contact2, QStringLiteral(c2));                                                \
    }

INSTANTIATE_TEST_SUITE_P(
    Cells, ConvertRow,
    testing::Values(
        ConvertCase{"Liquid", {{3, "Ж"}}, EXPECT_TEXT(Medium, "жидкость")},
        ConvertCase{"Gas", {{3, "Г"}}, EXPECT_TEXT(Medium, "газ")},
        ConvertCase{"Steam", {{3, "П"}}, EXPECT_TEXT(Medium, "пар")},
        ConvertCase{"Bulk", {{3, "С"}}, EXPECT_TEXT(Medium, "сыпучая среда")},
        ConvertCase{"Surface", {{3, "ПТ"}}, EXPECT_TEXT(Medium, "поверхность тв. тела")},
        ConvertCase{"LowerCaseMedium", {{3, "ж"}}, EXPECT_TEXT(Medium, "")},
        ConvertCase{"MinTemperature", {{4, "-50"}}, EXPECT_FIELD(MinTemperature, -50.f)},
        ConvertCase{"MaxTemperature", {{5, "200"}}, EXPECT_FIELD(MaxTemperature, 200.f)},
        ConvertCase{"EmptyNumberKeepsZero", {{5, ""}}, EXPECT_FIELD(MaxTemperature, 0.f)},
        ConvertCase{"Overpressure", {{6, "1600"}}, EXPECT_FIELD(Overpressure, 1600.f)},
        ConvertCase{"OverpressureFraction", {{6, "2,5"}}, EXPECT_FIELD(Overpressure, 2.5f)},
        ConvertCase{"Pure", {{7, "О"}}, EXPECT_FIELD(PureMedium, true)},
        ConvertCase{"NotPure", {{7, "Д"}}, EXPECT_FIELD(PureMedium, false)},
        ConvertCase{"Neutral", {{8, "Н"}}, EXPECT_TEXT(Aggressiveness, "нейтральная")},
        ConvertCase{"Weak", {{8, "С"}}, EXPECT_TEXT(Aggressiveness, "слабоагрессивная")},
        ConvertCase{"Aggressive", {{8, "А"}}, EXPECT_TEXT(Aggressiveness, "агрессивная")},
        ConvertCase{"MountLength", {{9, "120"}}, EXPECT_FIELD(MountLength, 120)},
        ConvertCase{"SimpleBody", {{10, "П"}}, EXPECT_FIELD(ComplexGeometry, false)},
        ConvertCase{"ComplexBody", {{10, "С"}}, EXPECT_FIELD(ComplexGeometry, true)},
        ConvertCase{"OneZone", {{11, "О"}}, EXPECT_FIELD(Zones, 1)},
        ConvertCase{"ManyZones", {{11, "М"}}, EXPECT_FIELD(Zones, 3)},
        ConvertCase{"Elements", {{12, "2"}}, EXPECT_FIELD(SensingElements, 2)},
        ConvertCase{"Analog", {{13, "А"}}, EXPECT_TEXT(ControlType, "аналоговый")},
        ConvertCase{"Discrete", {{13, "Д"}}, EXPECT_TEXT(ControlType, "дискретный")},
        ConvertCase{"Local", {{13, "М"}}, EXPECT_TEXT(ControlType, "местный")},
        ConvertCase{"NoSetpoint", {{14, ""}, {15, ""}}, EXPECT_CONTACTS(0, "нет", "нет")},
        ConvertCase{"SetpointInColumn14", {{14, "НР"}}, EXPECT_CONTACTS(1, "нр", "нет")},
        // The single setpoint written in the second column is kept as contact 1.
        ConvertCase{"SetpointInColumn15Only", {{15, "НЗ"}}, EXPECT_CONTACTS(1, "нз", "нет")},
        ConvertCase{"TwoSetpoints", {{14, "НЗ"}, {15, "НР"}}, EXPECT_CONTACTS(2, "нз", "нр")},
        ConvertCase{"Accuracy01", {{16, "0,1"}}, EXPECT_FIELD(Accuracy, 0.1f)},
        ConvertCase{"Accuracy02", {{16, "0,2"}}, EXPECT_FIELD(Accuracy, 0.2f)},
        ConvertCase{"Accuracy025", {{16, "0,25"}}, EXPECT_FIELD(Accuracy, 0.25f)},
        ConvertCase{"Accuracy05", {{16, "0,5"}}, EXPECT_FIELD(Accuracy, 0.5f)},
        ConvertCase{"Accuracy1", {{16, "1"}}, EXPECT_FIELD(Accuracy, 1.f)},
        ConvertCase{"Accuracy15", {{16, "1,5"}}, EXPECT_FIELD(Accuracy, 1.5f)},
        ConvertCase{"Accuracy2", {{16, "2"}}, EXPECT_FIELD(Accuracy, 2.f)},
        ConvertCase{"Accuracy25", {{16, "2,5"}}, EXPECT_FIELD(Accuracy, 2.5f)},
        ConvertCase{"Accuracy5", {{16, "5"}}, EXPECT_FIELD(Accuracy, 5.f)},
        ConvertCase{"AccuracyOther", {{16, "0.25"}}, EXPECT_FIELD(Accuracy, 5.f)},
        ConvertCase{"NoEx", {{17, "Б/В"}}, EXPECT_TEXT(ExProtection, "б/в")},
        ConvertCase{"Exi", {{17, "EXI"}}, EXPECT_TEXT(ExProtection, "Exi")},
        ConvertCase{"Exd", {{17, "EXD"}}, EXPECT_TEXT(ExProtection, "Exd")},
        ConvertCase{"GasGroup", {{18, "IIB"}}, EXPECT_TEXT(GasGroup, "IIB")},
        ConvertCase{"CyrillicGasGroup", {{18, "IIВ"}}, EXPECT_TEXT(GasGroup, "")},
        ConvertCase{"TemperatureClass", {{19, "T6"}}, EXPECT_TEXT(TemperatureClass, "T6")},
        ConvertCase{"TemperatureClassT7", {{19, "T7"}}, EXPECT_TEXT(TemperatureClass, "")},
        ConvertCase{"IndicationYes", {{20, "ДА"}}, EXPECT_TEXT(LocalIndication, "да")},
        ConvertCase{"IndicationNo", {{20, "НЕТ"}}, EXPECT_TEXT(LocalIndication, "нет")},
        ConvertCase{"MinAmbient", {{21, "-40"}}, EXPECT_FIELD(MinAmbientTemperature, -40.f)},
        ConvertCase{"MaxAmbient", {{22, "50"}}, EXPECT_FIELD(MaxAmbientTemperature, 50.f)},
        ConvertCase{"Jumo", {{23, "JUMO"}}, EXPECT_TEXT(Producer, "JUMO")},
        ConvertCase{"Rosemount", {{23, "ROSEMOUNT"}}, EXPECT_TEXT(Producer, "Rosemount")},
        ConvertCase{"Wika", {{23, "WIKA"}}, EXPECT_TEXT(Producer, "Wika")},
        ConvertCase{"Yokogawa", {{23, "YOKOGAWA"}}, EXPECT_TEXT(Producer, "Yokogawa")},
        ConvertCase{"Metran", {{23, "МЕТРАН"}}, EXPECT_TEXT(Producer, "Метран")},
        ConvertCase{"Teplokontrol",
                    {{23, "ГУП ТЕПЛОКОНТРОЛЬ"}},
                    EXPECT_TEXT(Producer, "ГУП Теплоконтроль")},
        ConvertCase{"Tesey", {{23, "ТЕСЕЙ"}}, EXPECT_TEXT(Producer, "Тесей")},
        ConvertCase{"AnyProducer", {{23, "*"}}, EXPECT_TEXT(Producer, "*")},
        ConvertCase{"UnknownProducer", {{23, "Jumo"}}, EXPECT_TEXT(Producer, "*")}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ConvertRow, BadNumberIsAConversionError) {
    EXPECT_THROW(Convert(Row({{9, "12a"}})), platform::EConvertError);
}

TEST(ConvertRow, CompletesFromTheTemperatureDefaults) {
    stTSettings block;
    block.tsensor_type = "ТС";
    block.tsensor_output_part = "выход";
    block.tsensor_form = "прямая";
    block.tsensor_nsc = "100П";
    block.tnum_of_wires = "3";
    block.tconnection_thread = "M20x1,5";
    block.toutput_discrete_signal = "реле";
    block.toutput_analog_signal = "4-20";
    block.tpower_supply = "24";
    block.tcomplete_pr_sleeve = true;
    block.tPN = 16;
    block.tcable_length = 2000;
    block.tDN = 50;
    block.tmount_length = 999;
    block.tgost_form = "ГОСТ 1";
    block.tdin_form = "DIN B";
    block.tconnection_type = "приварное";
    const TemperatureInputData in = Convert(Row(), block);
    EXPECT_EQ(in.SensorType, "ТС");
    EXPECT_EQ(in.OutputPart, "выход");
    EXPECT_EQ(in.Form, "прямая");
    EXPECT_EQ(in.Nsc, "100П");
    EXPECT_EQ(in.Wiring, "3");
    EXPECT_EQ(in.Thread, "M20x1,5");
    EXPECT_EQ(in.DiscreteSignal, "реле");
    EXPECT_EQ(in.AnalogSignal, "4-20");
    EXPECT_EQ(in.PowerSupply, "24");
    EXPECT_TRUE(in.ThermowellIncluded);
    EXPECT_EQ(in.PN, 16.f);
    EXPECT_EQ(in.CableLength, 2000);
    EXPECT_EQ(in.DN, 50);
    EXPECT_EQ(in.MountLength, 120); // from the row, never the default
    EXPECT_EQ(in.GostSurfaceForm, "ГОСТ 1");
    EXPECT_EQ(in.DinSurfaceForm, "DIN B");
    EXPECT_EQ(in.ConnectionKind, 4);
}

TEST(ConvertRow, ConnectionKindsFromTheSettings) {
    const std::pair<const char*, int> kinds[] = {{"фланцевое", 0}, {"резьбовое", 1},
                                                 {"вставное", 2},  {"прижимное", 3},
                                                 {"приварное", 4}, {"панельное", 5},
                                                 {"Панельное", 0}, {"", 0}};
    for (const auto& [text, kind] : kinds) {
        stTSettings block;
        block.tconnection_type = QString::fromUtf8(text);
        EXPECT_EQ(Convert(Row(), block).ConnectionKind, kind) << text;
    }
}

// The batch maps the texts of the check's sets with lists of its own: a text a set accepts that
// its list lacks would pass the check and be searched as if the cell held a text of no set.
// Driven by the check's sets, so a text added to one is covered here. A text the conversion reads
// makes a requirement other than a text of no set does, on a new record or on one that another
// text of the set made (the flag a text sets may be so on a new record already).
class AcceptedTexts : public testing::TestWithParam<int> {};

TEST_P(AcceptedTexts, EachConvertsToARequirementOfItsOwn) {
    const int column = GetParam();
    const QStringList& accepted = batch::RulesOfSheet(1)->Column(column).Texts;
    // What asks for what any text outside the set gets: the 5 % accuracy, any producer.
    const std::set<std::pair<int, QString>> meanTheFallback = {{16, "5"}, {23, "*"}};
    const QString outside = QStringLiteral("нечто");
    ASSERT_FALSE(accepted.isEmpty());
    ASSERT_FALSE(accepted.contains(outside));
    FixedSettings settings;
    // Empty for a text the conversion refuses (a number column's).
    const auto convert = [&](TemperatureInputData start,
                             const QString& text) -> std::optional<TemperatureInputData> {
        try {
            ConvertTemperatureRow(start, Row({{column, text}}), settings);
        } catch (const platform::EConvertError&) {
            return std::nullopt;
        }
        return start;
    };
    std::vector<TemperatureInputData> starts(1);
    for (const QString& text : accepted)
        if (const auto made = convert({}, text))
            starts.push_back(*made);
    for (const QString& text : accepted) {
        if (meanTheFallback.count({column, text}))
            continue;
        EXPECT_TRUE(std::any_of(
            starts.begin(), starts.end(),
            [&](const auto& start) { return convert(start, text) != convert(start, outside); }))
            << "column " << column << ": " << text.toStdString();
    }
}

std::vector<int> TemperatureSetColumns() {
    std::vector<int> columns;
    const batch::SheetRules& rules = *batch::RulesOfSheet(1);
    for (int column = 1; column <= rules.LastColumn(); ++column)
        if (rules.Column(column).Test == batch::CellTest::TextSet)
            columns.push_back(column);
    return columns;
}

INSTANTIATE_TEST_SUITE_P(Sets, AcceptedTexts, testing::ValuesIn(TemperatureSetColumns()),
                         [](const auto& p) { return "Column" + std::to_string(p.param); });

TEST(ReviseTexts, FromTheRowAndTheRequirement) {
    const stTTblData data = Row({{6, "2,5"}, {10, "С"}, {11, "М"}, {14, "НР"}, {7, "Д"}});
    std::array<QString, 23> texts;
    FillReviseForm(data, Convert(data), texts);
    const std::array<QString, 23> expected{
        "TE-1", "Контур", "жидкость", "-50", "200", "2,5", "обладает особыми свойствами",
        "нейтральная", "120", "сложная", "многозонное", "1", "аналоговый", "НР", "", "0,5%",
        "б/в", "", "", "да", "-40", "50", "*"};
    EXPECT_EQ(texts, expected);
    FillReviseForm(Row(), Convert(Row()), texts);
    EXPECT_EQ(texts[6], "без особых свойств");
    EXPECT_EQ(texts[9], "простая");
    EXPECT_EQ(texts[10], "однозонное");
}

TEST(BatchProgressStep, CountsMovesTheBarAndRepaints) {
    RecordingProgress progress;
    progress.Total = 3;
    StepBatchProgress(progress);
    EXPECT_EQ(progress.Done, 1);
    EXPECT_EQ(progress.Events,
              QStringList({"Bar:33", "Label:Обработано позиций: 1 из 3", "Repaint"}));

    // No total: the bar stays, the label still counts; past the total the bar is over full.
    RecordingProgress none;
    StepBatchProgress(none);
    EXPECT_EQ(none.Events, QStringList({"Label:Обработано позиций: 1 из 0", "Repaint"}));
}

class TemperatureBatchRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("source.xlsx");
        spec = dir.filePath("spec.docx");
    }
    void Run(const QString& specPath) {
        RunTemperatureBatch(source, specPath, {settings, search.Function(), chooser, progress});
    }
    QJsonObject Sheet() {
        QString why;
        const QJsonObject dump = office_test::DumpXlsx(source, &why);
        if (dump.isEmpty())
            ADD_FAILURE() << why.toStdString();
        return dump["sheets"].toArray()[0].toObject();
    }

    QTemporaryDir dir;
    QString source, spec;
    FixedSettings settings;
    FakeSearch search;
    ScriptedChooser chooser;
    RecordingProgress progress;
};

FakeModel Model(const char* name, const char* code, const char* explanation = "",
                int accessories = 0) {
    FakeModel m;
    m.Name = name;
    m.Code = code;
    m.Explanation = explanation;
    m.Accessories = accessories;
    return m;
}

TEST_F(TemperatureBatchRun, WritesCodesCommentsAndSpecificationRows) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Нет моделей", "ТЕСЕЙ"),
                                CleanRow("TE-2", "Одна модель", "WIKA"),
                                CleanRow("TE-3", "Выбор", "ROSEMOUNT"),
                                CleanRow("TE-4", "Отмена", "ROSEMOUNT"),
                                CleanRow("TE-5", "Без кода", "YOKOGAWA")});
    {   // a note left from earlier in TE-2's code cell goes, with no explanation to replace it
        auto workbook = office::Workbook::Open(source);
        workbook->Sheet(1).AddComment(7, 24, "старое");
        workbook->Save();
    }
    spec_test::CopyTemplate(spec);
    search.Fits["Wika"] = {Model("W1", "W1-CODE", "", 2)};
    search.Fits["Rosemount"] = {Model("R1", "R1-CODE", "пояснение R1"),
                                Model("R2", "R2-CODE", "пояснение R2", 1)};
    search.Fits["Yokogawa"] = {Model("Y1", "")};
    chooser.Answers = {1, -1};
    progress.Total = 5;

    Run(spec);

    ASSERT_EQ(chooser.Shown.size(), 2u);
    EXPECT_EQ(chooser.Shown[0], QStringList({"R1, полное", "R2, полное"}));
    EXPECT_EQ(chooser.Requirements[0][0], "TE-3");
    EXPECT_EQ(chooser.Requirements[0][22], "ROSEMOUNT");
    EXPECT_EQ(progress.Done, 5);
    EXPECT_TRUE(progress.Events.contains("Label:Обработано позиций: 5 из 5"));

    const QJsonObject sheet = Sheet();
    const QJsonObject cells = sheet["cells"].toObject();
    const QJsonObject comments = sheet["comments"].toObject();
    EXPECT_FALSE(cells.contains("X6"));
    EXPECT_EQ(cells["X7"].toString(), "W1-CODE");
    EXPECT_FALSE(comments.contains("X7"));
    EXPECT_EQ(cells["X8"].toString(), "R2-CODE");
    EXPECT_EQ(comments["X8"].toString(), "пояснение R2");
    EXPECT_FALSE(cells.contains("X9"));
    EXPECT_EQ(cells["X10"].toString(),
              "Отсутствуют данные о карте заказа выбранной модели Y1 в базе данных");

    // W1 with two accessories, R2 with one, Y1 alone: headings above each first row only.
    QStringList names = spec_test::NameColumn(spec).mid(2); // below the two heading rows
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    EXPECT_EQ(names,
              QStringList({"TE-2", "Одна модель -50...200 C", "W1 описание",
                           "Принадлежность 1 к поз. TE-2", "Принадлежность 2 к поз. TE-2", "TE-3",
                           "Выбор -50...200 C", "R2 описание", "Принадлежность 1 к поз. TE-3",
                           "TE-5", "Без кода -50...200 C", "Y1 описание"}));
}

TEST_F(TemperatureBatchRun, WithoutSpecificationTheWorkbookIsStillWritten) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Одна", "WIKA")});
    search.Fits["Wika"] = {Model("W1", "W1-CODE", "пояснение")};
    Run(QString());
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
    EXPECT_EQ(Sheet()["comments"].toObject()["X6"].toString(), "пояснение");
}

TEST_F(TemperatureBatchRun, NoDataRowLeavesTheFileByteIdentical) {
    MakeSourceWorkbook(source, {});
    const QByteArray before = office_test::Checksum(source);
    Run(QString());
    EXPECT_EQ(office_test::Checksum(source), before);
    EXPECT_EQ(progress.Done, 0);
    EXPECT_TRUE(progress.Events.isEmpty());
}

TEST_F(TemperatureBatchRun, RowsStopAtTheFirstEmptyLoopName) {
    auto untagged = CleanRow("", "Без позиции", "WIKA");
    auto unnamed = CleanRow("TE-3", "", "WIKA");
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA"), untagged, unnamed,
                                CleanRow("TE-4", "После пустой", "WIKA")});
    EXPECT_EQ(CountPositions(source), 2);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    progress.Total = 2;
    Run(QString());
    const QJsonObject cells = Sheet()["cells"].toObject();
    EXPECT_TRUE(cells.contains("X6"));
    EXPECT_TRUE(cells.contains("X7"));
    EXPECT_FALSE(cells.contains("X9"));
    EXPECT_EQ(progress.Done, 2);
}

TEST_F(TemperatureBatchRun, AnErrorMidwayKeepsTheRowsDone) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA"),
                                CleanRow("TE-2", "Вторая", "WIKA"),
                                CleanRow("TE-3", "Сбой", "ТЕСЕЙ")});
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    auto fits = search.Function();
    auto failing = [&](const TemperatureInputData& input) {
        if (input.Producer == "Тесей")
            throw platform::EDatabaseError("каталог недоступен");
        return fits(input);
    };
    EXPECT_THROW(RunTemperatureBatch(source, QString(), {settings, failing, chooser, progress}),
                 platform::EDatabaseError);
    const QJsonObject cells = Sheet()["cells"].toObject();
    EXPECT_EQ(cells["X6"].toString(), "W1-CODE");
    EXPECT_EQ(cells["X7"].toString(), "W1-CODE");
}

TEST_F(TemperatureBatchRun, AFailingSpecificationKeepsTheCodes) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    QFile bad(spec);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("не документ");
    bad.close();
    EXPECT_ANY_THROW(Run(spec));
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
}

// A file that can no longer be replaced: a folder in its place makes the save's rename fail, for
// the superuser too.
void ReplaceWithFolder(const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    QFile inside(path + "/x");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
}

// Calls back on every progress label, the specification writer's included.
struct HookedProgress : RecordingProgress {
    std::function<void(const QString&)> OnLabel;
    void SetProgressLabel(const QString& text) override {
        RecordingProgress::SetProgressLabel(text);
        if (OnLabel)
            OnLabel(text);
    }
};

TEST_F(TemperatureBatchRun, TheWorkbookIsSavedBeforeTheSpecificationIsWritten) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    spec_test::CopyTemplate(spec);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    HookedProgress hooked;
    QString codeWhileWriting = "<not asked>";
    hooked.OnLabel = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Формируется спецификация")))
            codeWhileWriting = office::Workbook::Open(source)->Sheet(1).CellText(6, 24);
    };
    RunTemperatureBatch(source, spec, {settings, search.Function(), chooser, hooked});
    EXPECT_EQ(codeWhileWriting, "W1-CODE");
    EXPECT_TRUE(spec_test::NameColumn(spec).contains("W1 описание"));
}

enum class Breaks { Workbook, Specification, RowAndWorkbook };

struct SaveFailureCase {
    const char* name;
    Breaks breaks;
    std::vector<const char*> told; // in the message, "%S" the workbook's path, "%D" the document's
    bool codesKept;
    bool specWritten; // the other file's failure does not keep the rows from the specification
};

class SaveFailures : public TemperatureBatchRun,
                     public testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailures, EveryFailedFileIsNamedAndWhatWasSavedSaid) {
    const SaveFailureCase& c = GetParam();
    MakeSourceWorkbook(source,
                       {CleanRow("TE-1", "Первая", "WIKA"), CleanRow("TE-2", "Вторая", "ТЕСЕЙ")});
    spec_test::CopyTemplate(spec);
    const QByteArray specBefore = office_test::Checksum(spec);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    auto fits = search.Function();
    auto failing = [&](const TemperatureInputData& input) {
        if (input.Producer == "Тесей" && c.breaks != Breaks::Specification) {
            ReplaceWithFolder(source);
            if (c.breaks == Breaks::RowAndWorkbook)
                throw platform::EDatabaseError("каталог недоступен");
        }
        return fits(input);
    };
    HookedProgress hooked;
    hooked.OnLabel = [&](const QString& text) {
        if (c.breaks == Breaks::Specification &&
            text.startsWith(QStringLiteral("Формируется спецификация")) && QFileInfo(spec).isFile())
            ReplaceWithFolder(spec);
    };
    QString told;
    try {
        RunTemperatureBatch(source, spec, {settings, failing, chooser, hooked});
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        told = e.Message();
    }
    for (const char* part : c.told) {
        const QString expected = QString::fromUtf8(part)
                                     .replace("%S", QDir::toNativeSeparators(source))
                                     .replace("%D", QDir::toNativeSeparators(spec));
        EXPECT_TRUE(told.contains(expected)) << told.toStdString() << "\n lacks " << part;
    }
    if (c.codesKept) {
        EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
    }
    if (c.specWritten) {
        EXPECT_TRUE(spec_test::NameColumn(spec).contains("W1 описание"));
    } else if (c.breaks != Breaks::Specification) {
        EXPECT_EQ(office_test::Checksum(spec), specBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailures,
    testing::Values(SaveFailureCase{"Workbook",
                                    Breaks::Workbook,
                                    {"Файл \"%S\"", "Спецификация \"%D\" записана."},
                                    false,
                                    true},
                    SaveFailureCase{"Specification",
                                    Breaks::Specification,
                                    {"Файл \"%D\"", "Таблица исходных данных \"%S\" сохранена."},
                                    true,
                                    false},
                    // A row's error stops the run before the specification.
                    SaveFailureCase{"RowThenWorkbook",
                                    Breaks::RowAndWorkbook,
                                    {"каталог недоступен\nФайл \"%S\""},
                                    false,
                                    false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TemperatureBatchRun, EveryFittingModelIsOffered) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Много", "WIKA")});
    for (int i = 0; i < 130; ++i)
        search.Fits["Wika"].push_back(
            Model(QStringLiteral("M%1").arg(i).toUtf8().constData(), "CODE"));
    search.Fits["Wika"][120].Code = "CODE-120";
    chooser.Answers = {120};
    Run(QString());
    ASSERT_EQ(chooser.Shown.size(), 1u);
    EXPECT_EQ(chooser.Shown[0].size(), 130);
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "CODE-120");
}

// ---- A cell read alike by the check and the batch -----------------------------------------

// A one-sheet workbook with the rows from row 6: the columns in `numbers` as number cells holding
// the text as a file stores a number (a point, whatever the run's separator), the others typed.
struct SheetRow {
    std::vector<QString> texts;
    std::set<int> numbers;
};

void WriteRowsWorkbook(const QString& path, const std::vector<SheetRow>& rows) {
    std::string xml = "<sheetData>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string number = std::to_string(6 + r);
        xml += "<row r=\"" + number + "\">";
        for (std::size_t i = 0; i < rows[r].texts.size(); ++i) {
            if (rows[r].texts[i].isEmpty())
                continue;
            const std::string ref = std::string(1, char('A' + i)) + number;
            const std::string text = rows[r].texts[i].toHtmlEscaped().toStdString();
            if (rows[r].numbers.count(int(i) + 1))
                xml += "<c r=\"" + ref + "\"><v>" + text + "</v></c>";
            else
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
        }
        xml += "</row>";
    }
    office_test::WriteZip(path, office_test::WorkbookParts({xml + "</sheetData>"}));
}

struct AccuracyCell {
    std::string name;
    bool number;    // a number cell; else a text as typed
    QString value;  // as the file stores it
    float searched; // the accuracy the search receives; 0: the check refuses the cell
    QString shown;  // the refinement dialog's accuracy line
};

void PrintTo(const AccuracyCell& c, std::ostream* os) {
    *os << c.name;
}

std::vector<AccuracyCell> ListedAndOtherAccuracies() {
    const std::pair<const char*, float> listed[] = {{"0,1", 0.1f}, {"0,2", 0.2f}, {"0,25", 0.25f},
                                                    {"0,5", 0.5f}, {"1", 1.f},    {"1,5", 1.5f},
                                                    {"2", 2.f},    {"2,5", 2.5f}, {"5", 5.f}};
    std::vector<AccuracyCell> cells;
    for (const auto& [text, value] : listed) {
        const QString comma = QString::fromUtf8(text);
        QString point = comma;
        point.replace(u',', u'.');
        std::string name = comma.toStdString();
        std::replace(name.begin(), name.end(), ',', '_');
        const QString shown = comma + u'%';
        cells.push_back({"Number" + name, true, point, value, shown});
        cells.push_back({"Text" + name, false, comma, value, shown});
        if (point != comma) // a text is judged as typed: the point is not the sets' comma
            cells.push_back({"PointText" + name, false, point, 0, {}});
    }
    const AccuracyCell others[] = {
        {"NumberNotListed", true, "3", 0, {}},
        {"NumberFractionNotListed", true, "0.3", 0, {}},
        {"NumberNearAListedOne", true, "2.55", 0, {}},
        // Fifteen significant digits show the number the file could not store exactly.
        {"NumberStoredInexactly", true, "2.4999999999999996", 2.5f, "2,5%"},
        {"TextWithTrailingZero", false, "2,50", 0, {}},
        {"TextWithBlank", false, "2,5 ", 0, {}}};
    cells.insert(cells.end(), std::begin(others), std::end(others));
    return cells;
}

class AccuracyCells : public testing::TestWithParam<std::tuple<AccuracyCell, QChar>> {};

// As the batch dialog runs them: the check first, the search only over a sheet that passed.
TEST_P(AccuracyCells, TheCheckAndTheSearchReadTheSameNumber) {
    const auto& [c, separator] = GetParam();
    testing_support::SeparatorScope scope(separator);
    QTemporaryDir dir;
    const QString path = dir.filePath("accuracy.xlsx");
    std::vector<QString> row = CleanRow("TE-1", "Контур");
    row[15] = c.value;
    WriteRowsWorkbook(path, {{row, c.number ? std::set<int>{16} : std::set<int>{}}});

    ExcelInstance excel;
    office::Worksheet* worksheet = nullptr;
    OpenExcelWorksheet(excel, worksheet, path, 1);
    std::array<QString, 4> logs;
    const bool passed = batch::CheckOpenWorkbook(*excel.Workbook, 1, logs);
    EXPECT_EQ(passed, c.searched != 0) << logs[0].toStdString();
    std::vector<float> searched;
    const BatchModelSearch search = [&](const TemperatureInputData& input) {
        searched.push_back(input.Accuracy);
        BatchResultList results;
        for (const char* name : {"A", "B"})
            results.push_back(std::make_unique<FakeModel>(Model(name, "CODE")));
        return results;
    };
    FixedSettings settings;
    ScriptedChooser chooser;
    chooser.Answers = {0};
    RecordingProgress progress;
    if (passed)
        RunTemperatureBatch(excel, QString(), {settings, search, chooser, progress});
    else
        QuitExcel(excel);

    EXPECT_EQ(searched, passed ? std::vector<float>{c.searched} : std::vector<float>{});
    if (passed) {
        ASSERT_EQ(chooser.Requirements.size(), 1u);
        EXPECT_EQ(chooser.Requirements[0][15], c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, AccuracyCells,
                         testing::Combine(testing::ValuesIn(ListedAndOtherAccuracies()),
                                          testing::Values(QChar('.'), QChar(','))),
                         [](const auto& p) {
                             return std::get<0>(p.param).name +
                                    (std::get<1>(p.param) == '.' ? "_Point" : "_Comma");
                         });

class RowReading : public testing::TestWithParam<QChar> {};

// Only a number cell that the accuracy set lists with the comma reads otherwise than its text:
// the other number columns keep the run's separator, and the same values typed stay as typed.
TEST_P(RowReading, OnlyTheListedAccuracyReadsWithTheComma) {
    const QChar separator = GetParam();
    testing_support::SeparatorScope scope(separator);
    QTemporaryDir dir;
    const QString path = dir.filePath("row.xlsx");
    std::vector<QString> row = CleanRow("TE-1", "Контур");
    row[5] = "2.5";  // overpressure
    row[11] = "2";   // sensing elements, a set of whole numbers
    row[15] = "2.5"; // accuracy
    WriteRowsWorkbook(path, {{row, {4, 5, 6, 9, 12, 16, 21, 22}}, {row, {}}});
    const auto workbook = office::Workbook::Open(path);
    office::Worksheet& sheet = workbook->Sheet(1);
    stTTblData numbers, typed;
    ReadTemperatureRow(6, sheet, numbers);
    ReadTemperatureRow(7, sheet, typed);
    for (int column = 1; column <= 23; ++column) {
        if (column != 16) {
            EXPECT_EQ(numbers.Column(column), sheet.CellText(6, column)) << column;
        }
        EXPECT_EQ(typed.Column(column), row[size_t(column - 1)]) << column;
    }
    EXPECT_EQ(numbers.Column(6), QStringLiteral("2") + separator + u'5');
    EXPECT_EQ(numbers.Column(16), "2,5");

    const TemperatureInputData input = Convert(numbers);
    EXPECT_EQ(input.Overpressure, 2.5f);
    EXPECT_EQ(input.MinTemperature, -50.f);
    EXPECT_EQ(input.MountLength, 120);
    EXPECT_EQ(input.SensingElements, 2);
    EXPECT_EQ(input.MaxAmbientTemperature, 50.f);
    EXPECT_EQ(input.Accuracy, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Separators, RowReading, testing::Values(QChar('.'), QChar(',')),
                         [](const auto& p) { return p.param == '.' ? "Point" : "Comma"; });

// Damaged and contested source workbooks: each case's message and the file's checksum before
// and after the run are printed as one line of a table.
class ContestedWorkbook : public TemperatureBatchRun {
protected:
    // Runs the batch without a specification, with the fixture's search or the one given; the
    // error's text, or "" when it ran through.
    QString RunCatching(BatchModelSearch other = {}) {
        try {
            RunTemperatureBatch(source, QString(),
                                {settings, other ? other : search.Function(), chooser, progress});
        } catch (const platform::Exception& e) {
            return e.Message();
        }
        return {};
    }
    void Report(const char* name, const QByteArray& before, const QString& message) {
        std::printf("| %s | %s | %s | %s |\n", name, before.left(12).constData(),
                    office_test::Checksum(source).left(12).constData(),
                    qPrintable(message.isEmpty() ? QStringLiteral("(ran through)") : message));
    }
    // Rewrites sheet 1's XML `d` (bytes) in the file by a Python expression.
    static void RewriteSheet(const QString& path, const char* expression) {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      QStringLiteral("import re,sys,zipfile\n"
                                     "src=sys.argv[1]; z=zipfile.ZipFile(src)\n"
                                     "items=[(i,z.read(i)) for i in z.infolist()]; z.close()\n"
                                     "with zipfile.ZipFile(src,'w',zipfile.ZIP_DEFLATED) as out:\n"
                                     "  for i,d in items:\n"
                                     "    out.writestr(i, (%1) if "
                                     "i.filename=='xl/worksheets/sheet1.xml' else d)\n")
                          .arg(QString::fromUtf8(expression)),
                      path});
        ASSERT_TRUE(python.waitForFinished());
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }
    // Another program's save: a new file renamed over the workbook, as office programs save.
    void SaveByAnotherProgram() {
        const QString other = dir.filePath("other.xlsx");
        MakeSourceWorkbook(other, {CleanRow("TE-1", "Чужое сохранение", "WIKA")});
        ASSERT_EQ(
            ::rename(QFile::encodeName(other).constData(), QFile::encodeName(source).constData()),
            0);
    }
};

TEST_F(ContestedWorkbook, AnotherProgramsSaveDuringTheRunIsKept) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    const QByteArray before = office_test::Checksum(source);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    auto fits = search.Function();
    QByteArray theirs;
    auto saving = [&](const TemperatureInputData& input) {
        SaveByAnotherProgram();
        theirs = office_test::Checksum(source);
        return fits(input);
    };
    const QString message = RunCatching(saving);
    EXPECT_TRUE(message.contains("source.xlsx")) << message.toStdString();
    EXPECT_TRUE(message.contains("изменён или заменён другой программой после открытия"))
        << message.toStdString();
    EXPECT_EQ(office_test::Checksum(source), theirs);
    EXPECT_EQ(Sheet()["cells"].toObject()["B6"].toString(), "Чужое сохранение");
    Report("another program saves during the run", before, message);
}

// A backup or sync program that only touches the workbook, or changes its mode, takes nothing
// from the run: its bytes are those opened, so the codes are saved in place without a question.
TEST_F(ContestedWorkbook, ATouchDuringTheRunKeepsTheRunsResults) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    auto fits = search.Function();
    auto touching = [&](const TemperatureInputData& input) {
        const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), later, 0), 0);
        EXPECT_TRUE(QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ReadGroup));
        return fits(input);
    };
    platform::MessageRecorder messages;
    EXPECT_EQ(RunCatching(touching), QString());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
    EXPECT_EQ(Sheet()["cells"].toObject()["B6"].toString(), "Первая");
}

TEST_F(ContestedWorkbook, ASecondRunMeetsTheFirstRunsLock) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    const QByteArray before = office_test::Checksum(source);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    auto fits = search.Function();
    bool seenOpen = false;
    QString secondMessage = QStringLiteral("(not run)");
    auto second = [&](const TemperatureInputData& input) {
        // What the second run's path check asks first; run anyway, its save makes the first
        // run's save meet a changed file.
        seenOpen = IsWorkbookOpenInExcel(source);
        FixedSettings otherSettings;
        FakeSearch otherSearch;
        otherSearch.Fits["Wika"] = {Model("W2", "W2-CODE")};
        ScriptedChooser otherChooser;
        RecordingProgress otherProgress;
        RunTemperatureBatch(source, QString(),
                            {otherSettings, otherSearch.Function(), otherChooser, otherProgress});
        secondMessage = QString();
        return fits(input);
    };
    const QString message = RunCatching(second);
    EXPECT_TRUE(seenOpen);
    EXPECT_TRUE(secondMessage.isEmpty());
    EXPECT_TRUE(message.contains("изменён или заменён другой программой после открытия"))
        << message.toStdString();
    // One run's codes, and the run that lost says so.
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W2-CODE");
    Report("two runs at once (the second despite the lock)", before, message);
}

TEST_F(ContestedWorkbook, ALinkedWorkbookIsWrittenThroughTheLink) {
    QDir(dir.path()).mkdir("real");
    const QString target = dir.filePath("real/source.xlsx");
    MakeSourceWorkbook(target, {CleanRow("TE-1", "Первая", "WIKA")});
    ASSERT_TRUE(QFile::link(target, source));
    const QByteArray before = office_test::Checksum(target);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    const QString message = RunCatching();
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_TRUE(QFileInfo(source).isSymLink());
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
    Report("a symbolic link to the workbook", before, message);
}

TEST_F(ContestedWorkbook, ColumnBToTheLastRowIsRefusedBeforeTheRun) {
    MakeSourceWorkbook(source, {});
    {
        auto workbook = office::Workbook::Open(source);
        office::Worksheet& sheet = workbook->Sheet(1);
        for (int row = 6; row <= office::Worksheet::kRowCount; ++row)
            sheet.SetCellText(row, 2, QStringLiteral("к"));
        workbook->Save();
        // The rows are walked to the sheet's end and no further.
        EXPECT_EQ(CountSheetRows(*workbook, 1), office::Worksheet::kRowCount - 5);
    }
    const QByteArray before = office_test::Checksum(source);
    const QString message = RunCatching();
    EXPECT_TRUE(message.contains(QStringLiteral("больше %1 строк данных").arg(MaxBatchRows())))
        << message.toStdString();
    EXPECT_EQ(progress.Done, 0);
    EXPECT_EQ(office_test::Checksum(source), before);
    Report("column B filled to row 1,048,576", before, message);
}

// Every row of the largest sheet a run takes marked by the check: the file saved with the marks
// is one the next check reads. The caps are lowered so that the bound is small; the relation is
// the one at the reader's usual caps.
TEST_F(ContestedWorkbook, MarksOnEveryRowUpToTheBoundReopenAndCheck) {
    const office::PackageLimits usual = office::Limits();
    EXPECT_EQ(MaxBatchRows(), 23831);
    const office::PackageLimits previous =
        office::SetLimits({usual.maxPartBytes / 256, usual.maxTotalBytes / 256, usual.maxEntries});
    const int bound = MaxBatchRows();
    EXPECT_EQ(bound, 93);
    // Column 2 alone filled: every rule of the row fails.
    std::vector<QString> faulty(23);
    faulty[1] = QStringLiteral("Контур");
    MakeSourceWorkbook(source, std::vector<std::vector<QString>>(size_t(bound), faulty));
    std::array<QString, 4> logs;
    {
        auto workbook = office::Workbook::Open(source);
        EXPECT_NO_THROW(RefuseOversizedSheet(*workbook, 1));
        EXPECT_FALSE(batch::CheckOpenWorkbook(*workbook, 1, logs));
        EXPECT_NO_THROW(workbook->Save());
    }
    {
        auto workbook = office::Workbook::Open(source);
        std::array<QString, 4> again;
        EXPECT_NO_THROW(EXPECT_FALSE(batch::CheckOpenWorkbook(*workbook, 1, again)));
        EXPECT_EQ(again, logs);
        // One row more is refused before the check.
        workbook->Sheet(1).SetCellText(6 + bound, 2, QStringLiteral("Контур"));
        EXPECT_THROW(RefuseOversizedSheet(*workbook, 1), platform::Exception);
    }
    office::SetLimits(previous);
}

// Rows sharing one long text of a small file: a text longer than a cell holds is refused at
// once, naming sheet and cell; one a cell holds costs one copy, not one per row.
struct SharedTextCase {
    const char* name;
    int length;
    bool refused;
};

// Bytes the allocator hands out now, freed blocks not counted (nor, in the instrumented build,
// those it keeps back from reuse).
#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
std::int64_t LiveHeapBytes() {
    return std::int64_t(__sanitizer_get_current_allocated_bytes());
}
#else
std::int64_t LiveHeapBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
}
#endif

class RowsSharingOneText : public TemperatureBatchRun,
                           public testing::WithParamInterface<SharedTextCase> {};

TEST_P(RowsSharingOneText, StaysSmallAndQuick) {
    const SharedTextCase& c = GetParam();
    search.Fits["*"] = {Model("W1", "W1-CODE")};
    // The heap the run holds once its records are complete, above what it began with.
    QByteArray before;
    const auto run = [&](int rows, QString& message) {
        std::string data = "<sheetData>";
        for (int r = 6; r < 6 + rows; ++r) {
            const std::string n = std::to_string(r);
            data += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>TE-" + n +
                    "</t></is></c><c r=\"B" + n + "\" t=\"s\"><v>0</v></c></row>";
        }
        office_test::WriteZip(source,
                              office_test::WorkbookParts(
                                  {data + "</sheetData>"},
                                  "<si><t>" + std::string(size_t(c.length), 'x') + "</t></si>"));
        spec_test::CopyTemplate(spec);
        before = office_test::Checksum(source);
        HookedProgress hooked;
        std::int64_t held = 0;
        hooked.OnLabel = [&](const QString& text) {
            if (!held && text.startsWith(QStringLiteral("Формируется спецификация")))
                held = LiveHeapBytes();
        };
        const std::int64_t start = LiveHeapBytes();
        message.clear();
        try {
            RunTemperatureBatch(source, spec, {settings, search.Function(), chooser, hooked});
        } catch (const platform::Exception& e) {
            message = e.Message();
        }
        return held - start;
    };
    QString message;
    std::int64_t fewRows = 0;
    if (!c.refused)
        fewRows = run(200, message);
    QElapsedTimer timer;
    timer.start();
    const std::int64_t manyRows = run(2000, message);
    const double seconds = timer.elapsed() / 1000.0;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = double(usage.ru_maxrss) / 1024.0;
    std::printf("| %s | %.1f s | peak %.0f MB | records of 200 rows %.1f MB, of 2,000 %.1f MB |\n",
                c.name, seconds, peakMb, double(fewRows) / (1 << 20), double(manyRows) / (1 << 20));
#ifdef __SANITIZE_ADDRESS__
    // The instrumented debug build runs some ten times slower and keeps shadow memory besides.
    constexpr double kTimeFactor = 10.0, kMemoryFactor = 2.0;
#else
    constexpr double kTimeFactor = 1.0, kMemoryFactor = 1.0;
#endif
    EXPECT_LT(seconds, 30.0 * kTimeFactor);
    EXPECT_LT(peakMb, 1024.0 * kMemoryFactor);
    if (c.refused) {
        EXPECT_TRUE(message.contains(QStringLiteral("в ячейке B6 листа \"Лист1\" текст длиной %1 "
                                                    "знаков")
                                         .arg(c.length)))
            << message.toStdString();
        EXPECT_EQ(office_test::Checksum(source), before);
        return;
    }
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(office::Workbook::Open(source)->Sheet(1).CellText(2005, 24), "W1-CODE");
    auto doc = office::Document::Open(spec);
    EXPECT_EQ(doc->CellText(1, 4, 2).size(), c.length + 6); // the loop name with its range
    // A row's own copy of the text would hold 64 KB; shared, a row holds its small record. The
    // heap counts what the program asked for, in the instrumented build too.
    EXPECT_LT((manyRows - fewRows) / 1800, 8 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowsSharingOneText,
                         testing::Values(SharedTextCase{"TenMegabytes", 10 << 20, true},
                                         SharedTextCase{"AsLongAsACellHolds", 32767, false}),
                         [](const auto& p) { return std::string(p.param.name); });

std::string Repeated(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The specification's size is foreseen from the texts the rows take into it: a run whose
// specification the reader could not take back is refused before it starts, naming the longest
// text; a line break costs what its elements do. Without a specification nothing is measured.
struct SpecBoundCase {
    const char* name;
    int rows; // 0: as many as a run takes
    std::string text;
    bool withSpecification;
    bool refused;
    int column = 2; // of the text: the loop name, or the position
};
void PrintTo(const SpecBoundCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecificationBound : public TemperatureBatchRun,
                           public testing::WithParamInterface<SpecBoundCase> {};

TEST_P(SpecificationBound, RefusesARunWhoseSpecificationCannotBeRead) {
    const SpecBoundCase& c = GetParam();
    const int rows = c.rows > 0 ? c.rows : MaxBatchRows();
    WriteRowsSharingText(source, rows, c.text, c.column);
    QString message;
    try {
        RefuseOversizedSheet(*office::Workbook::Open(source), 1, c.withSpecification);
    } catch (const platform::Exception& e) {
        message = e.Message();
    }
    if (!c.refused) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        return;
    }
    const qsizetype length = QString::fromStdString(c.text).size();
    for (const QString& part :
         {QStringLiteral("спецификация по %1 строкам данных листа 1").arg(rows),
          QStringLiteral("больше %1 байт").arg(office::Limits().maxPartBytes),
          QStringLiteral("в ячейке %1 (%2 знаков)").arg(c.column == 1 ? "A6" : "B6").arg(length)})
        EXPECT_TRUE(message.contains(part))
            << message.toStdString() << "\n lacks " << part.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecificationBound,
    testing::Values(
        // The run: two bytes a letter.
        SpecBoundCase{"CyrillicCellOn4500Rows", 4500, Repeated("ж", 32767), true, true},
        SpecBoundCase{"LatinCellOn4500RowsFits", 4500, std::string(32767, 'x'), true, false},
        // A position is written in its heading, the designation and each accessory's row.
        SpecBoundCase{"LatinPositionOn3000Rows", 3000, std::string(32767, 'x'), true, true, 1},
        SpecBoundCase{"NoSpecificationNoBound", 4500, Repeated("ж", 32767), false, false},
        SpecBoundCase{"LineBreaksOn300Rows", 300, std::string(32767, '\n'), true, true},
        SpecBoundCase{"AmpersandsOn1500Rows", 1500, std::string(32767, '&'), true, true},
        SpecBoundCase{"OrdinaryRowsUpToTheRowBound", 0, "Контур подачи пара", true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The model is chosen after the estimate, so the estimate must hold for the most a row can write:
// this model writes the position as a sensor can at its longest (its first character and two
// letters before it: "1-A" gives "1IS1-A") in its designation and after each accessory's lead,
// with the sample catalogue's texts of a thermocouple, its transducer and its thermowell.
class LongestRowsModel final : public BatchTemperatureModel {
public:
    explicit LongestRowsModel(int accessories) : accessories_(accessories) {}
    QString GetFullName() const override { return QStringLiteral("YS 32"); }
    QString GetModelName() const override { return GetFullName(); }
    void GetOrderingCode(QString& code, QString& explanation) override {
        code = QString::fromUtf8(kCode);
        explanation.clear();
    }
    void GetSpecText(const QString& tag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override {
        const QString designation = Designation(tag);
        const QString yokogawa = QStringLiteral("ООО «Йокогава Инструментс Евразия»");
        const auto row = [](QString designated, QString description, const char* code,
                            QString producer) {
            return FormattedSpecRecord{std::move(designated),   std::move(description),
                                       QString::fromUtf8(code), std::move(producer),
                                       QStringLiteral("шт."),   QStringLiteral("1")};
        };
        rows[0] = row(designation,
                      QStringLiteral("Преобразователь термоэлектрический YS 32 \nНСХ ХА, класс "
                                     "допуска 2 \nРабочий диапазон -40...1100 °C \nМонтажная "
                                     "длина 120 мм \nСхема подключения: четырехпроводная "
                                     "\nОбщепромышленное исполнение \nУсловное давление PN 40 "
                                     "\nКлиматическое исполнение У2 \n"),
                      kCode, yokogawa);
        rows[1] = row({},
                      QStringLiteral("Нормирующий преобразователь к поз. ") + designation +
                          QStringLiteral("\nПреобразователь температуры YT-40 для монтажа в "
                                         "головку \nдиапазон -50...200 °C \nвыход 4-20 мА \n"),
                      "YT40-I D N /LCD /4W ", yokogawa);
        rows[2] = row({},
                      QStringLiteral("Защитная гильза к поз. ") + designation +
                          QStringLiteral("\nГильза защитная серии TW4 \nдлина погружения 120 мм "
                                         "\nрезьба присоединения M20x1,5 \n"),
                      "ГЗ-102 1 М20 L 40 ", QStringLiteral("АО «Метран-Термо»"));
        count = 1 + accessories_;
    }
    static QString Designation(const QString& tag) {
        return tag.left(1) + QStringLiteral("IS") + tag;
    }

private:
    static constexpr const char* kCode = "YS 32 О ХА(K)-2 4пр 120 М20 08Х18 ТУ YS 30 ";
    int accessories_;
};

// A long text in the position (column 1) or the loop name (column 2), a model with none, one or
// both accessories: the largest run the estimate takes writes a specification the reader takes
// back, and not much less than it could at the most a row writes; one row more is refused before
// any search, the workbook and the specification unchanged. The caps are lowered, so that the
// bound is small; the texts have escapes and line breaks.
struct LargestRunCase {
    const char* name;
    int column;
    int accessories;
};
void PrintTo(const LargestRunCase& c, std::ostream* os) {
    *os << c.name;
}

class LargestSpecification : public TemperatureBatchRun,
                             public testing::WithParamInterface<LargestRunCase> {};

TEST_P(LargestSpecification, IsSavedAndReadBackAndOneRowMoreIsRefusedBeforeTheRun) {
    const LargestRunCase& c = GetParam();
    const office::PackageLimits usual = office::Limits();
    const struct Restore {
        office::PackageLimits previous;
        ~Restore() { office::SetLimits(previous); }
    } restore{
        office::SetLimits({usual.maxPartBytes / 256, usual.maxTotalBytes / 256, usual.maxEntries})};
    const std::string text = Repeated("Контур & <пар>\n", 400);
    const auto refused = [&](int rows) {
        WriteRowsSharingText(source, rows, text, c.column);
        try {
            RefuseOversizedSheet(*office::Workbook::Open(source), 1, true);
        } catch (const platform::Exception&) {
            return true;
        }
        return false;
    };
    int taken = 1, over = MaxBatchRows();
    ASSERT_TRUE(refused(over)) << "the row bound comes first";
    while (over - taken > 1) {
        const int middle = (taken + over) / 2;
        (refused(middle) ? over : taken) = middle;
    }
    ASSERT_FALSE(refused(taken));

    int searched = 0;
    QByteArray sourceBefore, specBefore;
    const auto run = [&](int rows) {
        WriteRowsSharingText(source, rows, text, c.column);
        spec_test::CopyTemplate(spec);
        sourceBefore = office_test::Checksum(source);
        specBefore = office_test::Checksum(spec);
        searched = 0;
        try {
            RunTemperatureBatch(source, spec,
                                {settings,
                                 [&](const TemperatureInputData&) {
                                     ++searched;
                                     BatchResultList results;
                                     results.push_back(
                                         std::make_unique<LongestRowsModel>(c.accessories));
                                     return results;
                                 },
                                 chooser, progress});
        } catch (const platform::Exception& e) {
            return e.Message();
        }
        return QString();
    };

    QString message = run(taken + 1);
    EXPECT_TRUE(message.contains(QStringLiteral("спецификация по %1 строкам").arg(taken + 1)))
        << message.toStdString();
    EXPECT_EQ(searched, 0);
    EXPECT_EQ(progress.Done, 0);
    EXPECT_EQ(office_test::Checksum(source), sourceBefore);
    EXPECT_EQ(office_test::Checksum(spec), specBefore);

    message = run(taken);
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(searched, taken);
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import sys,zipfile; print(zipfile.ZipFile(sys.argv[1])"
                                      ".getinfo('word/document.xml').file_size)",
                                      spec});
    ASSERT_TRUE(python.waitForFinished());
    const qint64 written = python.readAllStandardOutput().trimmed().toLongLong();
    const std::int64_t cap = office::Limits().maxPartBytes;
    std::printf("| %s | %d rows taken | document %lld of %lld bytes |\n", c.name, taken,
                static_cast<long long>(written), static_cast<long long>(cap));
    EXPECT_LE(written, cap);
    if (c.accessories == 2) {
        EXPECT_GE(written, cap * 3 / 4);
    }
    // The last data row's texts as written: the position heading, the loop name with its range,
    // the designation, and each accessory naming the position.
    const QString shared = QString::fromStdString(text);
    const QString position = c.column == 1 ? shared : QStringLiteral("TE-%1").arg(5 + taken);
    const QString loopName = (c.column == 2 ? shared : QStringLiteral("Контур %1").arg(5 + taken)) +
                             QStringLiteral(" -50...200 C");
    auto doc = office::Document::Open(spec);
    const int rowsPerPosition = 3 + c.accessories;
    ASSERT_EQ(doc->RowCount(1), 3 + taken * rowsPerPosition);
    const int last = 3 + (taken - 1) * rowsPerPosition;
    EXPECT_EQ(doc->CellText(1, last, 2), position);
    EXPECT_EQ(doc->CellText(1, last + 1, 2), loopName);
    const QString designation = LongestRowsModel::Designation(position);
    EXPECT_EQ(doc->CellText(1, last + 2, 1), designation);
    for (int k = 1; k <= c.accessories; ++k)
        EXPECT_TRUE(doc->CellText(1, last + 2 + k, 2)
                        .contains(QStringLiteral(" к поз. ") + designation + u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Cases, LargestSpecification,
                         testing::Values(LargestRunCase{"PositionAlone", 1, 0},
                                         LargestRunCase{"PositionWithTransducer", 1, 1},
                                         LargestRunCase{"PositionWithBoth", 1, 2},
                                         LargestRunCase{"LoopNameAlone", 2, 0},
                                         LargestRunCase{"LoopNameWithTransducer", 2, 1},
                                         LargestRunCase{"LoopNameWithBoth", 2, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// What becomes of the run's results when a file cannot take them at the end, with the answer for
// another file ready: a file the save is refused (changed, locked, protected, no room, gone) is
// asked about and the results go where the user says, the refused file staying as it was left;
// what the results themselves make fail (a part over the reader's cap, a damaged part of the file
// opened) is told once, without the question; a file written that only could not be read back is
// told as written. Each file is written whatever became of the other.
enum class Cause {
    Nothing,
    WorkbookSavedByAnother,     // a new file renamed over it, as office programs save
    WorkbookRewrittenInPlace,   // other contents written into it where it lies, as copy tools do
    WorkbookPartDamagedInPlace, // a byte of a part the run leaves alone, size and times kept
    WorkbookHeaderDamaged,      // before the run: the local header of a part the run leaves alone
    WorkbookHeaderDamagedAndOpenedElsewhere,
    WorkbookRenameRefused,   // on a nearly full memory file system, for another cause
    WorkbookNotReadBack,     // written, but reading the written file back fails
    WorkbookOpenedElsewhere, // another program's lock beside it
    WorkbookMadeReadOnly,    // the owner's write bit taken away
    WorkbookFolderFull,      // its folder on a memory file system filled up
    WorkbookReplacedByCopy,  // the same bytes, a new file (what sync programs do)
    WorkbookDeleted,
    WorkbookPartOverCap,     // the run's notes make a part larger than the reader takes
    WorkbookTouchedPartOverCap,
    SpecificationSavedByAnother,  // while the rows are written
    SpecificationOpenedElsewhere, // before the end of the run
    SpecificationOverCap,
    SpecificationDeleted, // before the end of the run: it no longer opens
    SpecificationDamaged,
    SpecificationMadeAFolder,
};
enum class Holds { Own, Elsewhere, Nothing }; // where a file's results are afterwards

struct RefusedCase {
    const char* name;
    Cause cause;
    std::vector<const char*> answers; // file names in the folder, "" for a cancelled dialog
    int asked;
    // In the question (when asked) and in the run's error (none: it ran through): "%S" the
    // workbook, "%D" the specification, "%E" the file answered last, "%C" the lowered cap.
    std::vector<const char*> question;
    std::vector<const char*> error;
    Holds workbook, specification;
    const char* spoken = nullptr;       // never in the error nor in a message
    const char* specTemplate = nullptr; // instead of the program's
    std::vector<const char*> told = {}; // in the one message shown when nothing is asked
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// What another program leaves beside a file it opens: the workbook, which the run holds under its
// own lock, is opened by a program of the other kind.
QString OtherProgramsLock(const QString& path, bool workbook) {
    const QFileInfo info(path);
    return workbook ? info.path() + QStringLiteral("/~$") + info.fileName()
                    : info.path() + QStringLiteral("/.~lock.") + info.fileName() + u'#';
}

void LockByAnotherProgram(const QString& lockPath) {
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(",alice,otherhost,14.12.2026 10:00,file:///home/alice;");
}

// A memory file system of 1 MB mounted for the test's lifetime.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder);
        mounted_ =
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    void Fill() const {
        QFile fill(folder_ + QStringLiteral("/fill"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, '\0');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }

private:
    QString folder_;
    bool mounted_ = false;
};

// Lowers the reader's cap on a part for its lifetime.
struct LoweredPartCap {
    explicit LoweredPartCap(std::int64_t bytes)
        : usual(office::SetLimits(
              {bytes, office::Limits().maxTotalBytes, office::Limits().maxEntries})) {}
    ~LoweredPartCap() { office::SetLimits(usual); }
    office::PackageLimits usual;
};

class RefusedSaves : public ContestedWorkbook, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaves, PutTheResultsWhereTheUserSays) {
    const RefusedCase& c = GetParam();
    const bool workbookCause =
        c.cause >= Cause::WorkbookSavedByAnother && c.cause <= Cause::WorkbookTouchedPartOverCap;
    std::optional<SmallDisk> disk;
    if (c.cause == Cause::WorkbookFolderFull || c.cause == Cause::WorkbookRenameRefused) {
        disk.emplace(dir.filePath("disk"));
        if (!disk->Mounted())
            GTEST_SKIP() << "no memory file system can be mounted here";
        source = dir.filePath("disk/source.xlsx");
    }
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    if (c.cause == Cause::WorkbookHeaderDamaged ||
        c.cause == Cause::WorkbookHeaderDamagedAndOpenedElsewhere)
        office_test::DamageLocalHeader(source, "xl/worksheets/sheet3.xml");
    // The workbook mounted over itself, which no rename may replace.
    struct Pinned {
        QByteArray path;
        ~Pinned() {
            if (!path.isEmpty())
                ::umount2(path.constData(), MNT_DETACH);
        }
    } pinned;
    struct NotReadBack {
        std::optional<int> previous;
        void Set(int code) { previous = office::SetReopenFailure(code); }
        void Reset() {
            if (previous)
                office::SetReopenFailure(*std::exchange(previous, std::nullopt));
        }
        ~NotReadBack() { Reset(); }
    } notReadBack;
    spec_test::CopyTemplate(spec);
    const QString refusedPath = workbookCause ? source : spec;
    const auto openedParts = office_test::PartsOf(source);
    // The refused file as the other program leaves it: as before the run unless it changes it.
    QByteArray sourceLeft = office_test::Checksum(source);
    QByteArray specLeft = office_test::Checksum(spec);
    // The comment a long explanation makes is the largest part the run writes into the workbook.
    const bool workbookOverCap =
        c.cause == Cause::WorkbookPartOverCap || c.cause == Cause::WorkbookTouchedPartOverCap;
    constexpr std::int64_t kWorkbookCap = 20000, kSpecificationCap = 6000;
    search.Fits["Wika"] = {
        Model("W1", "W1-CODE", workbookOverCap ? std::string(30000, 'x').c_str() : "")};
    auto fits = search.Function();
    std::optional<LoweredPartCap> cap;
    bool done = false;
    auto duringTheRows = [&](const TemperatureInputData& input) {
        if (std::exchange(done, true))
            return fits(input);
        switch (c.cause) {
        case Cause::WorkbookSavedByAnother:
            SaveByAnotherProgram();
            sourceLeft = office_test::Checksum(source);
            break;
        case Cause::WorkbookRewrittenInPlace: {
            const QString other = dir.filePath("other.xlsx");
            MakeSourceWorkbook(other, {CleanRow("TE-1", "Чужое", "WIKA")});
            QFile theirs(other);
            EXPECT_TRUE(theirs.open(QIODevice::ReadOnly));
            office_test::RewriteInPlace(source, theirs.readAll());
            sourceLeft = office_test::Checksum(source);
            break;
        }
        case Cause::WorkbookPartDamagedInPlace:
            office_test::DamagePartInPlace(source, "xl/worksheets/sheet3.xml");
            sourceLeft = office_test::Checksum(source);
            break;
        case Cause::WorkbookOpenedElsewhere:
        case Cause::WorkbookHeaderDamagedAndOpenedElsewhere:
            LockByAnotherProgram(OtherProgramsLock(source, true));
            break;
        case Cause::WorkbookRenameRefused: {
            const QByteArray native = QFile::encodeName(source);
            if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0)
                pinned.path = native;
            EXPECT_FALSE(pinned.path.isEmpty()) << "cannot mount the workbook over itself";
            break;
        }
        case Cause::WorkbookNotReadBack:
            notReadBack.Set(ZIP_ER_MEMORY);
            break;
        case Cause::WorkbookMadeReadOnly:
            EXPECT_TRUE(QFile(source).setPermissions(QFile::ReadOwner | QFile::ReadGroup));
            break;
        case Cause::WorkbookFolderFull:
            disk->Fill();
            break;
        case Cause::WorkbookDeleted:
            EXPECT_TRUE(QFile::remove(source));
            sourceLeft.clear();
            break;
        case Cause::WorkbookReplacedByCopy: {
            const QString copy = dir.filePath("copy.xlsx");
            EXPECT_TRUE(QFile::copy(source, copy));
            EXPECT_EQ(::rename(QFile::encodeName(copy).constData(),
                               QFile::encodeName(source).constData()),
                      0);
            break;
        }
        case Cause::WorkbookTouchedPartOverCap: {
            const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), later, 0), 0);
            [[fallthrough]];
        }
        case Cause::WorkbookPartOverCap:
            cap.emplace(kWorkbookCap);
            break;
        case Cause::SpecificationOpenedElsewhere:
            LockByAnotherProgram(OtherProgramsLock(spec, false));
            break;
        case Cause::SpecificationDeleted:
            EXPECT_TRUE(QFile::remove(spec));
            specLeft.clear();
            break;
        case Cause::SpecificationDamaged: {
            QFile damaged(spec);
            EXPECT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("PK\x03\x04 не документ");
            damaged.close();
            specLeft = office_test::Checksum(spec);
            break;
        }
        case Cause::SpecificationMadeAFolder:
            ReplaceWithFolder(spec);
            specLeft.clear();
            break;
        default:
            break;
        }
        return fits(input);
    };
    HookedProgress hooked;
    bool writing = false;
    hooked.OnLabel = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Формируется спецификация")) ||
            std::exchange(writing, true))
            return;
        cap.reset(); // the workbook is saved: the specification is read and written as usual
        notReadBack.Reset();
        if (c.cause == Cause::SpecificationSavedByAnother) {
            const QString other = dir.filePath("other.docx");
            spec_test::MakeTable(other, 9, {"-", "-", "чужая строка"});
            ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                               QFile::encodeName(spec).constData()),
                      0);
            specLeft = office_test::Checksum(spec);
        } else if (c.cause == Cause::SpecificationOverCap) {
            cap.emplace(kSpecificationCap);
        }
    };
    std::deque<const char*> answers(c.answers.begin(), c.answers.end());
    int asked = 0;
    auto ask = [&](const QString& refused) -> std::optional<QString> {
        ++asked;
        EXPECT_EQ(refused, refusedPath);
        if (answers.empty() || !*answers.front())
            return std::nullopt;
        const QString name = QString::fromUtf8(answers.front());
        answers.pop_front();
        return dir.filePath(name);
    };
    QString elsewhere = c.answers.empty() ? QString() : dir.filePath(c.answers.back());
    if (!elsewhere.isEmpty() && QFileInfo(elsewhere).suffix().isEmpty())
        elsewhere += workbookCause ? ".xlsx" : ".docx";
    const auto expanded = [&](const char* part) {
        return QString::fromUtf8(part)
            .replace("%S", QDir::toNativeSeparators(source))
            .replace("%D", QDir::toNativeSeparators(spec))
            .replace("%E", QDir::toNativeSeparators(elsewhere))
            .replace("%C", QString::number(workbookOverCap ? kWorkbookCap : kSpecificationCap));
    };

    platform::MessageRecorder messages;
    BatchSaved saved;
    QString error;
    try {
        saved = RunTemperatureBatch(
            source, spec,
            {settings, duringTheRows, chooser, hooked, ask,
             c.specTemplate ? QString::fromUtf8(c.specTemplate) : spec_test::TemplatePath()});
    } catch (const platform::Exception& e) {
        error = e.Message();
    }
    cap.reset();
    QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_EQ(asked, c.asked);
    if (c.asked > 0) {
        ASSERT_FALSE(messages.Messages().empty());
        const QString question = messages.Texts()[0];
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(refusedPath)))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("Результаты работы не потеряны")));
        for (const char* part : c.question)
            EXPECT_TRUE(question.contains(expanded(part)))
                << question.toStdString() << "\n lacks " << part;
    } else if (!c.told.empty()) {
        ASSERT_EQ(messages.Messages().size(), 1U) << messages.Texts().join(u'|').toStdString();
        for (const char* part : c.told)
            EXPECT_TRUE(messages.Texts()[0].contains(expanded(part)))
                << messages.Texts()[0].toStdString() << "\n lacks " << part;
    } else {
        EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join(u'|').toStdString();
    }
    if (c.error.empty()) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    for (const char* part : c.error)
        EXPECT_TRUE(error.contains(expanded(part))) << error.toStdString() << "\n lacks " << part;
    if (c.spoken) {
        QStringList said = messages.Texts();
        said << error;
        for (const QString& text : said)
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.spoken))) << text.toStdString();
    }

    // Where the results are; the paths the run hands back when it ran through.
    const bool ranThrough = error.isEmpty();
    const auto hasCode = [](const QString& path) {
        const QJsonArray sheets = office_test::DumpXlsx(path)["sheets"].toArray();
        if (sheets.isEmpty())
            return false;
        const QJsonObject cells = sheets[0].toObject()["cells"].toObject();
        return cells["X6"].toString() == "W1-CODE" && cells["B6"].toString() == "Первая";
    };
    const auto hasRows = [](const QString& path) {
        return QFileInfo(path).isFile() && spec_test::NameColumn(path).contains("W1 описание");
    };
    const auto checksum = [](const QString& path) {
        return QFileInfo(path).isFile() ? office_test::Checksum(path) : QByteArray();
    };
    // Where one file's results went: its own file, the other file named, or nowhere.
    auto expectHeld = [&](Holds holds, const QString& own, const QString& savedAs,
                          const QByteArray& left, const auto& holdsResults) {
        const QString target = holds == Holds::Own ? own : elsewhere;
        if (holds != Holds::Nothing) {
            EXPECT_TRUE(holdsResults(target)) << target.toStdString();
            EXPECT_EQ(ranThrough ? savedAs : target, target);
        }
        if (holds != Holds::Own) {
            EXPECT_EQ(checksum(own), left) << own.toStdString();
        }
    };
    expectHeld(c.workbook, source, saved.Workbook, sourceLeft, hasCode);
    if (c.workbook == Holds::Elsewhere) {
        // The parts as opened, whatever another program wrote into the workbook since; the run's
        // codes are in the sheet.
        const auto written = office_test::PartsOf(elsewhere);
        EXPECT_EQ(written.size(), openedParts.size());
        for (const auto& [name, text] : openedParts) {
            if (name != "xl/worksheets/sheet1.xml") {
                EXPECT_TRUE(written.count(name) && written.at(name) == text) << name;
            }
        }
    }
    expectHeld(c.specification, spec, saved.Specification, specLeft, hasRows);
    // An answer no file took is not made; the refused file's own name, once freed, is its own.
    if (c.workbook != Holds::Elsewhere && c.specification != Holds::Elsewhere &&
        !c.answers.empty() && *c.answers.back() && elsewhere != source && elsewhere != spec) {
        EXPECT_FALSE(QFileInfo::exists(elsewhere)) << elsewhere.toStdString();
    }
    if (c.cause == Cause::WorkbookOpenedElsewhere ||
        c.cause == Cause::SpecificationOpenedElsewhere) {
        EXPECT_TRUE(QFileInfo::exists(OtherProgramsLock(refusedPath, workbookCause)));
    }
}

// Rows marked [office layer] hold only with the save layer's part of the same mend: a full
// folder refused as ESaveRefused, a file replaced by an identical copy taken as the one opened,
// and a touch no longer blamed for a failure of the contents.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSaves,
    testing::Values(
        RefusedCase{"NothingHappensNothingIsAsked",
                    Cause::Nothing,
                    {"elsewhere.xlsx"},
                    0,
                    {},
                    {},
                    Holds::Own,
                    Holds::Own},
        RefusedCase{"WorkbookChangedDuringTheRun",
                    Cause::WorkbookSavedByAnother,
                    {"elsewhere.xlsx"},
                    1,
                    {"изменён или заменён другой программой после открытия; файл оставлен как "
                     "есть",
                     "Файл \"%S\" останется как есть."},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        RefusedCase{"WorkbookRewrittenInPlaceDuringTheRun",
                    Cause::WorkbookRewrittenInPlace,
                    {"elsewhere.xlsx"},
                    1,
                    {"изменён или заменён другой программой"},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        RefusedCase{"WorkbookPartDamagedInPlaceDuringTheRun",
                    Cause::WorkbookPartDamagedInPlace,
                    {"elsewhere.xlsx"},
                    1,
                    {"изменён или заменён другой программой"},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        // A part of the file opened that does not copy fails whatever file is written.
        RefusedCase{"WorkbookPartDamagedFromTheStartIsToldOnce",
                    Cause::WorkbookHeaderDamaged,
                    {"elsewhere.xlsx"},
                    0,
                    {},
                    {"Файл \"%S\"", "часть \"xl/worksheets/sheet3.xml\": повреждена",
                     "Результаты в файл \"%S\" не записаны.", "Спецификация \"%D\" записана."},
                    Holds::Nothing,
                    Holds::Own},
        RefusedCase{"WorkbookPartDamagedFromTheStartAndOpenedElsewhereIsAskedOnce",
                    Cause::WorkbookHeaderDamagedAndOpenedElsewhere,
                    {"elsewhere.xlsx", "another.xlsx"},
                    1,
                    {"открыт другой программой"},
                    {"Файл \"%S\"", "часть \"xl/worksheets/sheet3.xml\": повреждена",
                     "Результаты в файл \"%S\" не записаны.", "Спецификация \"%D\" записана."},
                    Holds::Nothing,
                    Holds::Own},
        RefusedCase{"WorkbookRenameRefusedOnANearlyFullDisk",
                    Cause::WorkbookRenameRefused,
                    {"elsewhere.xlsx"},
                    1,
                    {"не удаётся записать: файл занят"},
                    {},
                    Holds::Elsewhere,
                    Holds::Own,
                    "нет места"},
        RefusedCase{"WorkbookWrittenButNotReadBackIsSaved",
                    Cause::WorkbookNotReadBack,
                    {"elsewhere.xlsx"},
                    0,
                    {},
                    {},
                    Holds::Own,
                    Holds::Own,
                    "не записаны",
                    nullptr,
                    {"Файл \"%S\": изменения записаны", "Результаты в файл \"%S\" записаны."}},
        RefusedCase{"WorkbookOpenedElsewhereDuringTheRun",
                    Cause::WorkbookOpenedElsewhere,
                    {"elsewhere.xlsx"},
                    1,
                    {},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        RefusedCase{"WorkbookMadeReadOnlyDuringTheRun",
                    Cause::WorkbookMadeReadOnly,
                    {"elsewhere.xlsx"},
                    1,
                    {"недоступен для записи"},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        // [office layer] no room in the folder is the folder's, not the results'.
        RefusedCase{"WorkbookFolderFull",
                    Cause::WorkbookFolderFull,
                    {"elsewhere.xlsx"},
                    1,
                    {"нет места на диске"},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        // [office layer] the bytes are those opened: saved in place.
        RefusedCase{"WorkbookReplacedByAnIdenticalCopy",
                    Cause::WorkbookReplacedByCopy,
                    {"elsewhere.xlsx"},
                    0,
                    {},
                    {},
                    Holds::Own,
                    Holds::Own},
        // The specification is still written, and the message says so.
        RefusedCase{"CancelledSaysTheResultsAreNotWritten",
                    Cause::WorkbookSavedByAnother,
                    {""},
                    1,
                    {},
                    {"Результаты в файл \"%S\" не записаны.", "Спецификация \"%D\" записана."},
                    Holds::Nothing,
                    Holds::Own},
        // A file gone is not said to stay as it is, and its name takes its results back.
        RefusedCase{"WorkbookDeletedTakesItsOwnNameBack",
                    Cause::WorkbookDeleted,
                    {"source.xlsx"},
                    1,
                    {"удалён другой программой во время работы"},
                    {},
                    Holds::Own,
                    Holds::Own,
                    "как есть"},
        // The run's own files do not take the results; a name without extension gets it.
        RefusedCase{"TheRunsOwnFilesAreNotTaken",
                    Cause::WorkbookSavedByAnother,
                    {"source.xlsx", "elsewhere"},
                    2,
                    {},
                    {},
                    Holds::Elsewhere,
                    Holds::Own},
        RefusedCase{"WorkbookPartOverTheCapIsToldOnce",
                    Cause::WorkbookPartOverCap,
                    {"elsewhere.xlsx"},
                    0,
                    {},
                    {"Файл \"%S\"", "заняла бы больше %C байт",
                     "Результаты в файл \"%S\" не записаны.", "Спецификация \"%D\" записана."},
                    Holds::Nothing,
                    Holds::Own},
        // [office layer] a touch changed nothing of the file: the cap is the cause.
        RefusedCase{"TouchedWorkbookPartOverTheCapNamesTheCap",
                    Cause::WorkbookTouchedPartOverCap,
                    {"elsewhere.xlsx"},
                    0,
                    {},
                    {"Файл \"%S\"", "заняла бы больше %C байт", "Спецификация \"%D\" записана."},
                    Holds::Nothing,
                    Holds::Own,
                    "изменён другой программой"},
        RefusedCase{"SpecificationChangedWhileWritten",
                    Cause::SpecificationSavedByAnother,
                    {"elsewhere.docx"},
                    1,
                    {},
                    {},
                    Holds::Own,
                    Holds::Elsewhere},
        RefusedCase{"SpecificationOpenedElsewhereDuringTheRun",
                    Cause::SpecificationOpenedElsewhere,
                    {"elsewhere.docx"},
                    1,
                    {"(записан: пользователь alice, компьютер otherhost, 14.12.2026 10:00); если "
                     "записавшая его программа уже не работает, удалите файл блокировки, и файл "
                     "освободится"},
                    {},
                    Holds::Own,
                    Holds::Elsewhere},
        RefusedCase{
            "SpecificationCancelledSaysTheWorkbookIsSaved",
            Cause::SpecificationSavedByAnother,
            {""},
            1,
            {},
            {"Результаты в файл \"%D\" не записаны.", "Таблица исходных данных \"%S\" сохранена."},
            Holds::Own,
            Holds::Nothing},
        RefusedCase{"SpecificationOverTheCapIsToldOnce",
                    Cause::SpecificationOverCap,
                    {"elsewhere.docx"},
                    0,
                    {},
                    {"Файл \"%D\"", "заняла бы больше %C байт",
                     "Результаты в файл \"%D\" не записаны.",
                     "Таблица исходных данных \"%S\" сохранена."},
                    Holds::Own,
                    Holds::Nothing},
        // A specification that no longer opens gives its rows to a new one from the template.
        RefusedCase{"SpecificationDeletedDuringTheRun",
                    Cause::SpecificationDeleted,
                    {"elsewhere.docx"},
                    1,
                    {"файл не найден"},
                    {},
                    Holds::Own,
                    Holds::Elsewhere},
        RefusedCase{"SpecificationDeletedTakesItsOwnNameBack",
                    Cause::SpecificationDeleted,
                    {"spec"},
                    1,
                    {"файл не найден"},
                    {},
                    Holds::Own,
                    Holds::Own,
                    "как есть"},
        // A file still there is one of the run's: refused, asked again.
        RefusedCase{"SpecificationDamagedDuringTheRun",
                    Cause::SpecificationDamaged,
                    {"spec.docx", "elsewhere"},
                    2,
                    {"%D"},
                    {},
                    Holds::Own,
                    Holds::Elsewhere},
        RefusedCase{"SpecificationMadeUnreadableDuringTheRun",
                    Cause::SpecificationMadeAFolder,
                    {"elsewhere.docx"},
                    1,
                    {"это папка, а не файл"},
                    {},
                    Holds::Own,
                    Holds::Elsewhere},
        RefusedCase{"SpecificationDeletedAndNoTemplate",
                    Cause::SpecificationDeleted,
                    {"elsewhere.docx"},
                    0,
                    {},
                    {"файл не найден", "Не найден шаблон спецификации",
                     "Результаты в файл \"%D\" не записаны.",
                     "Таблица исходных данных \"%S\" сохранена."},
                    Holds::Own,
                    Holds::Nothing,
                    nullptr,
                    "/nonexistent/spec.dot"}),
    [](const auto& p) { return std::string(p.param.name); });

// Files no workbook or document is, that would take all the run's memory or hold it for good if
// read. Chosen as the source, the run stops at once naming it; put in the specification's place
// during the run, the specification is asked about as a deleted one is and its rows go where the
// user says. Either way the run returns, for no more memory than a run on usual files.
struct NoPackageCase {
    const char* name;
    office_test::NoPackage kind;
    std::int64_t bytes;
    const char* reason;
};
void PrintTo(const NoPackageCase& c, std::ostream* os) {
    *os << c.name;
}

class NoPackageInTheRun : public ContestedWorkbook,
                          public testing::WithParamInterface<std::tuple<bool, NoPackageCase>> {};

TEST_P(NoPackageInTheRun, IsToldAndTheRunReturns) {
    const auto& [asSpecification, c] = GetParam();
    const QString& replaced = asSpecification ? spec : source;
    const QString elsewhere = dir.filePath("elsewhere.docx");
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    auto fits = search.Function();
    platform::MessageRecorder messages;
    int asked = 0;
    QString error;
    const auto run = [&](bool replace) {
        MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
        QFile::remove(spec);
        spec_test::CopyTemplate(spec);
        if (replace && !asSpecification) {
            QFile::remove(source);
            office_test::MakeNoPackage(source, c.kind, c.bytes);
        }
        bool done = false;
        auto duringTheRows = [&](const TemperatureInputData& input) {
            if (replace && !std::exchange(done, true)) {
                EXPECT_TRUE(QFile::remove(spec));
                office_test::MakeNoPackage(spec, c.kind, c.bytes);
            }
            return fits(input);
        };
        auto ask = [&](const QString& refused) -> std::optional<QString> {
            ++asked;
            EXPECT_EQ(refused, spec);
            return elsewhere;
        };
        messages.Clear();
        asked = 0;
        error.clear();
        return office_test::CostOf(replaced, [&] {
            try {
                RunTemperatureBatch(source, spec,
                                    {settings, duringTheRows, chooser, progress, ask,
                                     spec_test::TemplatePath()});
            } catch (const platform::Exception& e) {
                error = e.Message();
            }
        });
    };
    const office_test::OpenCost usual = run(false);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const office_test::OpenCost cost = run(true);
    std::printf("| %s | peak %.1f MB (usual files %.1f MB) | %.2f s (usual %.2f s) | %s |\n",
                testing::UnitTest::GetInstance()->current_test_info()->name(),
                double(cost.peakBytes) / (1 << 20), double(usual.peakBytes) / (1 << 20),
                cost.seconds, usual.seconds,
                qPrintable(asSpecification ? messages.Texts().value(0) : error));
    EXPECT_LT(cost.seconds, usual.seconds + 1.0);
    EXPECT_LT(cost.peakBytes, usual.peakBytes + (std::int64_t(4) << 20));
    if (!asSpecification) {
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(source))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_EQ(asked, 0);
        return;
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(asked, 1);
    ASSERT_FALSE(messages.Texts().isEmpty());
    const QString question = messages.Texts()[0];
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(spec))) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromUtf8(c.reason))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Результаты работы не потеряны")));
    EXPECT_TRUE(spec_test::NameColumn(elsewhere).contains("W1 описание"));
    EXPECT_EQ(Sheet()["cells"].toObject()["X6"].toString(), "W1-CODE");
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoPackageInTheRun,
    testing::Combine(
        testing::Bool(),
        testing::Values(
            NoPackageCase{"Zeros1500MB", office_test::NoPackage::Zeros, 1500000000,
                          "не ZIP-архив"},
            NoPackageCase{"Sparse30GB", office_test::NoPackage::Zeros, std::int64_t(30) << 30,
                          "занимает 32212254720 байт"},
            NoPackageCase{"Fifo", office_test::NoPackage::Fifo, 0, "не ZIP-архив"})),
    [](const auto& p) {
        return std::string(std::get<0>(p.param) ? "Specification" : "Source") +
               std::get<1>(p.param).name;
    });

TEST_F(ContestedWorkbook, ACellReferenceOfAnotherRowIsDamage) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA")});
    // "A6" rewritten as "A0" in the file, as a faulty program left it.
    RewriteSheet(source, "d.replace(b'r=\"A6\"', b'r=\"A0\"')");
    const QByteArray before = office_test::Checksum(source);
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    const QString message = RunCatching();
    EXPECT_TRUE(message.contains("xl/worksheets/sheet1.xml")) << message.toStdString();
    EXPECT_TRUE(message.contains("ячейка с адресом \"A0\" в строке 6")) << message.toStdString();
    EXPECT_EQ(office_test::Checksum(source), before);
    Report("\"A0\" in row 6", before, message);
}

// Column 24 holding a shared formula whose master the run overwrites: the rows it skips keep
// their formulas and values.
TEST_F(ContestedWorkbook, SharedFormulaInColumn24KeepsTheRowsNotWritten) {
    MakeSourceWorkbook(source, {CleanRow("TE-1", "Первая", "WIKA"),
                                CleanRow("TE-2", "Вторая", "ТЕСЕЙ"),
                                CleanRow("TE-3", "Третья", "ТЕСЕЙ")});
    RewriteSheet(
        source,
        "re.sub(rb'(<row r=\"([678])\".*?)</row>', lambda m: m.group(1) + b'<c r=\"X' + "
        "m.group(2) + b'\" t=\"str\">' + (b'<f t=\"shared\" ref=\"X6:X8\" si=\"0\">A6&amp;"
        "\" \"&amp;B6</f>' if m.group(2) == b'6' else b'<f t=\"shared\" si=\"0\"/>') + b'<v>' "
        "+ {b'6': 'TE-1 Первая', b'7': 'TE-2 Вторая', b'8': 'TE-3 Третья'}[m.group(2)]"
        ".encode() + b'</v></c></row>', d, flags=re.S)");
    search.Fits["Wika"] = {Model("W1", "W1-CODE")};
    Run(QString());
    const QJsonObject cells = Sheet()["cells"].toObject();
    EXPECT_EQ(cells["X6"].toString(), "W1-CODE");
    EXPECT_EQ(cells["X7"].toString(), "=A7&\" \"&B7");
    EXPECT_EQ(cells["X8"].toString(), "=A8&\" \"&B8");

    QString why;
    const QStringList lines = office_test::SofficeCsv(source, &why);
    if (lines.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_GE(lines.size(), 8);
    // Column 24 is each row's last.
    EXPECT_TRUE(lines[6].endsWith(",TE-2 Вторая")) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].endsWith(",TE-3 Третья")) << lines[7].toStdString();
}

} // namespace

#include "batch/RequirementLines.h"

namespace {

std::array<QString, 23> TemperatureTexts() {
    return {"TE-1", "Контур", "жидкость", "-50", "200", "1600", "без особых свойств",
            "нейтральная", "120", "простая", "однозонное", "1", "дискретный", "НР", "НЗ", "0,5%",
            "Exi", "IIB", "T4", "да", "-40", "50", "МЕТРАН"};
}

TEST(RequirementLines, TemperatureAllTwentyThree) {
    EXPECT_EQ(TemperatureRequirementLines(TemperatureTexts()),
              QStringList({"Позиция : TE-1", "Наименование контура : Контур",
                           "Тип среды : жидкость",
                           "Минимальная измеряемая температура : -50 град С",
                           "Максимальная измеряемая температура : 200 град С",
                           "Максимальное избыточное давление процесса : 1600 кПа",
                           "Особые свойства среды : без особых свойств",
                           "Агрессивность среды : нейтральная", "Монтажная длина : 120 мм",
                           "Геометрия оборудования : простая", "Исполнение по зонам : однозонное",
                           "Количество чувствительных элементов : 1",
                           "Тип контроля : дискретный", "Тип контакта уставки 1 : НР",
                           "Тип контакта уставки 2 : НЗ", "Точность измерения : 0,5%",
                           "Вид взрывозащиты : Exi", "Категория взрывоопасной смеси : IIB",
                           "Температурный класс : T4", "Индикация по месту : да",
                           "Минимальная температура окружающей среды : -40 град С",
                           "Максимальная температура окружающей среды : 50 град С",
                           "Производитель : МЕТРАН"}));
}

TEST(RequirementLines, TemperatureOptionalLinesLeftOutWhenEmpty) {
    // Contacts 14, 15 and the mixture category and class 18, 19 are the only optional lines.
    const std::pair<std::vector<int>, int> cases[] = {
        {{}, 23}, {{13}, 22}, {{14}, 22}, {{17, 18}, 21}, {{13, 14, 17, 18}, 19}, {{0, 2}, 23}};
    for (const auto& [emptied, count] : cases) {
        auto texts = TemperatureTexts();
        for (int index : emptied)
            texts[index].clear();
        const QStringList lines = TemperatureRequirementLines(texts);
        EXPECT_EQ(lines.size(), count);
        if (std::find(emptied.begin(), emptied.end(), 0) != emptied.end()) {
            EXPECT_EQ(lines[0], "Позиция : ");
        }
    }
}

TEST(RequirementLines, LevelPressureLinesAndThreeDigitLevels) {
    std::array<QString, 29> texts;
    for (int n = 0; n < 29; ++n)
        texts[n] = QString::number(n + 1);
    texts[4] = "0,12345";
    texts[5] = "12,5";
    texts[11].clear();
    texts[19].clear();
    const QStringList lines = LevelRequirementLines(texts);
    EXPECT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[4], "Минимальный уровень : 0,123 м");
    EXPECT_EQ(lines[5], "Максимальный уровень : 12,5 м");
    EXPECT_EQ(lines[8], "Минимальное давление процесса : 9 кПа");
    EXPECT_EQ(lines[9], "Максимальное давление процесса : 10 кПа");
    EXPECT_TRUE(lines.contains("Точность измерения : не хуже 24%"));
    texts[4] = "много";
    EXPECT_THROW(LevelRequirementLines(texts), platform::EConvertError);
}

} // namespace
