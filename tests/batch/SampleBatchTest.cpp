// The batch over a generated workbook on the sample catalogue with the catalogue's own search,
// the settings as a first run leaves them; buffered and read from the database alike.
#include "BatchTestSupport.h"
#include "CatalogueFixture.h"
#include "SpecDocxSupport.h"
#include "platform/OfficeTestSupport.h"

#include "batch/SensorBatchModel.h"
#include "batch/TemperatureBatch.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "platform/Messages.h"
#include "temperature/TemperatureSensor.h"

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
        {   // factory defaults, as on a first run
            platform::MessageRecorder quiet;
            RSettings->Load();
        }
        fixture.UsePath(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE));
        base = std::make_unique<CTemperatureBase>();
        saved = std::exchange(TemperatureBase, base.get());
        if (GetParam())
            BufferTemperatureModels(*base, catalogue::CurrentConnectionSettings(), nullptr);
    }
    void TearDown() override { TemperatureBase = saved; }

    void Run(const QString& specPath) {
        RunTemperatureBatch(source, specPath,
                            {*RSettings, MakeCatalogueBatchSearch(*base, *RSettings), chooser,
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
    CTemperatureBase* saved = nullptr;
    ScriptedChooser chooser;
    RecordingProgress progress;
};

// A row of the sheet with the columns given changed (column numbers from 1).
std::vector<QString> SampleRow(const QString& tag, const QString& loopName,
                               const std::vector<std::pair<int, QString>>& changes) {
    std::vector<QString> row = CleanRow(tag, loopName);
    for (const auto& [column, text] : changes)
        row[std::size_t(column) - 1] = text;
    return row;
}

TEST_P(SampleBatch, CodesOfTheFittingModels) {
    MakeSourceWorkbook(source, {SampleRow("TE-1", "Нет моделей", {{23, "ТЕСЕЙ"}})});
    spec_test::CopyTemplate(spec);
    Run(spec);
    EXPECT_EQ(progress.Done, 1);
    const QJsonObject cells = Cells();
    EXPECT_FALSE(cells.contains("X6"));
}

INSTANTIATE_TEST_SUITE_P(BufferedOrNot, SampleBatch, testing::Bool(),
                         [](const auto& info) { return info.param ? "Buffered" : "Database"; });

} // namespace
