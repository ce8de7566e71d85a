#pragma once

#include "ShellFixture.h"
#include "support/TestSupport.h"
#include "temperature/windows/WindowServices.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The catalogue of the window tests: the schema and four models.

inline QString SchemaSql() {
    QString sql;
    const QDir dir(QStringLiteral(DRAVONEL_CATALOGUE_SCHEMA));
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        sql += testing_support::ReadTextFile(dir.filePath(file)) + QLatin1Char('\n');
    return sql;
}

// Four models: ТСП-1 and ТСП-10 differ in Gas and Zones only; the apostrophe model in its
// method as well; the last is of another producer.
inline const char* kModelsSql = R"(
INSERT INTO "TemperatureSensors" ("TemperatureSensorModel", "TemperatureSensorSeries", "Producer",
  "Method", "ControlType", "NSC", "Liquid", "Gas", "Zones", "Sensors", "MinAmbientTemperature",
  "MaxAmbientTemperature") VALUES
 ('ТСП-1', 'ТСП', 'Альфа', 'терморезистивный', 'аналоговый', '100П', 1, 0, 1, 1, -40, 85),
 ('ТСП-10', 'ТСП', 'Альфа', 'терморезистивный', 'аналоговый', '100П', 1, 1, 2, 1, -40, 85),
 ('ТС''П', 'ТС''П', 'Альфа', 'термоэлектрический', 'аналоговый', '100П', 1, 1, 2, 1, -40, 85),
 ('ТХА-2', 'ТХА', 'Бета', 'термоэлектрический', 'аналоговый', 'ХА(K)', 0, 1, 1, 2, -50, 70);
INSERT INTO "TemperatureSensors__TemperatureRanges" ("TemperatureModel", "NSC", "MinTemperature",
  "MaxTemperature") VALUES ('ТСП-1', '100П', -50, 200), ('ТСП-10', '100П', -50, 300),
  ('ТСП-10', '100П', 0, 500), ('ТХА-2', 'ХА(K)', -40, 800);
INSERT INTO "Temperature__Pictures" VALUES ('ТСП-1', 'tsp1.png', 'общий вид'),
  ('ТСП-10', 'scheme.pdf', 'чертёж'), ('ТХА-2', 'missing.png', 'нет файла');
)";

// What the windows take in these tests: the catalogue the settings name; a test sets the other
// services it watches.
inline TemperatureWindowServices CatalogueOnlyServices() {
    return {CatalogueSettingsSource(), {}, {}};
}

// A suite over that catalogue, built once: the windows only read it.
class WindowCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        testing_support::BuildDatabase(File(), SchemaSql() + QString::fromUtf8(kModelsSql));
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static QString File() { return folder_->filePath(QStringLiteral("catalogue.mdb")); }
    void SetUp() override { fixture.UseCatalogueFile(File()); }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    ShellFixture fixture;
};
