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
#include "platform/Workbook.h"
#include "temperature/TemperatureSensor.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <cstdio>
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

namespace {
TEST_P(SampleBatch, DISABLED_Probe) {
    const std::vector<std::pair<const char*, std::vector<std::pair<int, QString>>>> probes = {
        {"clean", {}},
        {"noind", {{20, "НЕТ"}}},
        {"metran", {{20, "НЕТ"}, {23, "МЕТРАН"}}},
        {"gup", {{20, "НЕТ"}, {23, "ГУП ТЕПЛОКОНТРОЛЬ"}}},
        {"jumo", {{20, "НЕТ"}, {23, "JUMO"}}},
        {"wika", {{20, "НЕТ"}, {23, "WIKA"}}},
        {"rosemount", {{20, "НЕТ"}, {23, "ROSEMOUNT"}}},
        {"yokogawa", {{20, "НЕТ"}, {23, "YOKOGAWA"}}},
        {"tesey", {{20, "НЕТ"}, {23, "ТЕСЕЙ"}}},
        {"acc1", {{20, "НЕТ"}, {16, "1"}}},
        {"acc25", {{20, "НЕТ"}, {16, "2,5"}}},
        {"acc5", {{20, "НЕТ"}, {16, "5"}}},
        {"zonesM", {{20, "НЕТ"}, {11, "М"}}},
        {"zonesM3", {{20, "НЕТ"}, {11, "М"}, {12, "3"}}},
        {"disc1", {{20, "НЕТ"}, {13, "Д"}, {14, "НР"}}},
        {"disc2", {{20, "НЕТ"}, {13, "Д"}, {14, "НР"}, {15, "НЗ"}}},
        {"disc15", {{20, "НЕТ"}, {13, "Д"}, {15, "НЗ"}}},
        {"local", {{20, "НЕТ"}, {13, "М"}}},
        {"exi", {{20, "НЕТ"}, {17, "EXI"}, {18, "IIC"}, {19, "T4"}}},
        {"exd", {{20, "НЕТ"}, {17, "EXD"}, {18, "IIB"}, {19, "T4"}}},
        {"gas", {{20, "НЕТ"}, {3, "Г"}}},
        {"hot", {{20, "НЕТ"}, {4, "0"}, {5, "600"}}},
    };
    std::vector<std::vector<QString>> rows;
    for (const auto& [name, changes] : probes)
        rows.push_back(SampleRow(name, "Контур", changes));
    MakeSourceWorkbook(source, rows);
    auto search = MakeCatalogueBatchSearch(*base, *RSettings);
    auto workbook = office::Workbook::Open(source);
    for (int r = 0; r < int(rows.size()); ++r) {
        stTTblData data;
        ReadTemperatureRow(r + 6, workbook->Sheet(1), data);
        TemperatureInputData input;
        ConvertTemperatureRow(input, data, *RSettings);
        const auto results = search(input);
        QStringList names;
        for (const auto& m : results) {
            QString code, ex;
            m->GetOrderingCode(code, ex);
            names << m->GetFullName() + " {" + code + "}";
        }
        std::printf("%s: %s\n", probes[r].first, names.join(" | ").toUtf8().constData());
    }
}
} // namespace
