// The batch over a generated workbook on the sample catalogue with the catalogue's own search,
// the settings as a first run leaves them; buffered and read from the database alike.
#include "BatchTestSupport.h"
#include "CatalogueFixture.h"
#include "SpecDocxSupport.h"
#include "platform/OfficeTestSupport.h"

#include "batch/SensorBatchModel.h"
#include "batch/TemperatureBatch.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureCatalogue.h"
#include "platform/core/Messages.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batch_test;

namespace {

class SampleBatch : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("source.xlsx");
        spec = dir.filePath("spec.docx");
        {   // factory defaults, as on a first run, with the strict search
            platform::MessageRecorder quiet;
            RSettings->Load();
        }
        RSettings->GetTSettings(settings.Block);
        settings.Block.tflexible_search = false;
        fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        base = std::make_unique<CTemperatureBase>(CatalogueSettingsSource());
        if (GetParam())
            BufferTemperatureModels(*base, CatalogueConnectionSettings(), nullptr);
    }

    void Run(const QString& specPath) {
        RunTemperatureBatch(source, specPath,
                            {settings, MakeCatalogueBatchSearch(*base, settings), chooser,
                             progress});
    }
    QJsonObject Cells() {
        QString why;
        const QJsonObject dump = office_test::DumpXlsx(source, &why);
        if (dump.isEmpty())
            ADD_FAILURE() << why.toStdString();
        return dump["sheets"].toArray()[0].toObject()["cells"].toObject();
    }

    CatalogueFixture fixture;
    QTemporaryDir dir;
    QString source, spec;
    std::unique_ptr<CTemperatureBase> base;
    FixedSettings settings;
    ScriptedChooser chooser;
    RecordingProgress progress;
};

// A clean row changed to the sample's analog threaded point (0...400 C, 1 %, 100 mm, no local
// indication, -20...40 C around), then by the changes given (column numbers from 1).
std::vector<QString> SampleRow(const QString& tag, const QString& loopName,
                               const std::vector<std::pair<int, QString>>& changes = {}) {
    std::vector<QString> row = CleanRow(tag, loopName);
    const std::pair<int, QString> point[] = {{4, "0"},   {5, "400"}, {6, "1000"}, {9, "100"},
                                             {16, "1"},  {20, "НЕТ"}, {21, "-20"}, {22, "40"}};
    for (const auto& [column, text] : point)
        row[std::size_t(column) - 1] = text;
    for (const auto& [column, text] : changes)
        row[std::size_t(column) - 1] = text;
    return row;
}

// The first line of each written row's name cell, below the two heading rows.
QStringList SpecNames(const QString& spec) {
    QStringList names;
    for (const QString& cell : spec_test::NameColumn(spec).mid(2))
        names << cell.section(u'\n', 0, 0).trimmed();
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

// Rows with several fits (the choice asked), one, none, two setpoints and one setpoint written in
// column 15 only (the discrete model), and an intrinsically safe point.
TEST_P(SampleBatch, CodesOfTheFittingModels) {
    MakeSourceWorkbook(source,
                       {SampleRow("TE-1", "Две модели"),
                        SampleRow("TE-2", "Метран", {{23, "МЕТРАН"}}),
                        SampleRow("TE-3", "Нет моделей", {{23, "ТЕСЕЙ"}}),
                        SampleRow("TS-4", "Две уставки", {{13, "Д"}, {14, "НР"}, {15, "НЗ"}}),
                        SampleRow("TS-5", "Уставка 2", {{13, "Д"}, {15, "НР"}}),
                        SampleRow("TE-6", "Искробезопасная", {{17, "EXI"}, {18, "IIB"}, {19, "T4"}})});
    spec_test::CopyTemplate(spec);
    chooser.Answers = {1, 0};
    progress.Total = 6;
    Run(spec);

    ASSERT_EQ(chooser.Shown.size(), 2u);
    EXPECT_EQ(chooser.Shown[0], QStringList({"ТХА-301", "YS 32"}));
    EXPECT_EQ(chooser.Shown[1], QStringList({"ТХА-301", "ТХА-303Exd", "YS 32"}));
    EXPECT_EQ(progress.Done, 6);
    const QJsonObject cells = Cells();
    EXPECT_EQ(cells["X6"].toString(), "YS 32 О ХА(K)-2 4пр 120 М20 08Х18 ТУ YS 30 ");
    EXPECT_EQ(cells["X7"].toString(), "ТХА-301 О ХА(K)-2 1ЧЭ 120 М20 08Х18 ТУ ТХА-300 ");
    EXPECT_FALSE(cells.contains("X8"));
    EXPECT_EQ(cells["X9"].toString(), "О 1ЧЭ Lспец М20 08Х18 ТУ ТХА-300 ");
    EXPECT_EQ(cells["X10"].toString(), "О 1ЧЭ Lспец М20 08Х18 ТУ ТХА-300 ");
    EXPECT_EQ(cells["X11"].toString(), "ТХА-301 Exia ХА(K)-2 1ЧЭ 120 М20 КВ-i 08Х18 ТУ ТХА-300 ");
    EXPECT_EQ(SpecNames(spec),
              QStringList({"TE-1", "Две модели 0...400 C", "Преобразователь термоэлектрический YS 32",
                           "TE-2", "Метран 0...400 C",
                           "Преобразователь термоэлектрический ТХА-301", "TS-4",
                           "Две уставки 0...400 C", "Рабочий диапазон 0...400 °C", "TS-5",
                           "Уставка 2 0...400 C", "Рабочий диапазон 0...400 °C", "TE-6",
                           "Искробезопасная 0...400 C",
                           "Преобразователь термоэлектрический ТХА-301"}));
}

// The run's settings reach the search: a three-zone point on a welded ХК thermocouple, and a point
// completed with a thermowell, whose row follows the sensor's.
TEST_P(SampleBatch, SettingsOfTheRunShapeTheFits) {
    MakeSourceWorkbook(source, {SampleRow("TE-1", "Три зоны", {{9, "1000"}, {11, "М"}, {12, "3"}})});
    settings.Block.tsensor_nsc = "ХК";
    settings.Block.tconnection_type = "приварное";
    Run({});
    EXPECT_EQ(Cells()["X6"].toString(), "ТП-Т 42 О ХК(L)-2 МЗ 1000 ПР 08Х18 ТУ ТП-Т 40 ");

    MakeSourceWorkbook(source, {SampleRow("TE-2", "С гильзой")});
    spec_test::CopyTemplate(spec);
    RSettings->GetTSettings(settings.Block);
    settings.Block.tflexible_search = false;
    settings.Block.tcomplete_pr_sleeve = true;
    Run(spec);
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_EQ(Cells()["X6"].toString(),
              "YS 32 О ХА(K)-2 4пр 120 М20 08Х18 ТУ YS 30 в комплекте с ГЗ-102 1 М20 L 40 ");
    EXPECT_EQ(SpecNames(spec),
              QStringList({"TE-2", "С гильзой 0...400 C", "Преобразователь термоэлектрический YS 32",
                           "Защитная гильза к поз. TE2"}));
}

INSTANTIATE_TEST_SUITE_P(BufferedOrNot, SampleBatch, testing::Bool(),
                         [](const auto& p) { return p.param ? "Buffered" : "Database"; });

} // namespace
