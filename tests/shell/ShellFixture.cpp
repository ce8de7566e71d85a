/*
 * Implements the shell fixture and the helper functions shared by the shell tests. The fixture
 * installs its own CRSettings as the process-wide RSettings, loaded inside an isolated environment
 * and pointed at a catalogue file of the test's own. Catalogue objects are dropped and rebuilt
 * whenever the catalogue changes, and on destruction they are deleted and the previous RSettings
 * is put back. The helpers record which help topics an action asks for, give the SQL of an empty
 * catalogue, and write and read minimal zip packages through libzip.
 */
#include "ShellFixture.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"
#include "shell/ConnectionFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <zip.h>

// Members are initialised in declaration order, so env_ already isolates the store before Load
// writes the first-run defaults; the base path is changed in memory only and not saved.
ShellFixture::ShellFixture() : settings_(std::make_unique<CRSettings>()), previous_(RSettings) {
    RSettings = settings_.get();
    settings_->Load();
    settings_->SetBasePath(CatalogueFile());
}

// Catalogue objects go first, while the fixture's settings are still installed; after the body,
// the settings object is destroyed before the environment.
ShellFixture::~ShellFixture() {
    DropCatalogueObjects();
    RSettings = previous_;
}

void ShellFixture::DropCatalogueObjects() {
    // Takes each global by reference so it is both deleted and nulled; deleting a null pointer
    // does nothing, so dropping twice is harmless.
    auto drop = [](auto*& object) {
        delete object;
        object = nullptr;
    };
    drop(TemperatureBase);
    drop(PressureBase);
    drop(PermeatorBase);
    drop(LevelBase);
    drop(FlowBase);
    drop(ServiceBase);
}

void ShellFixture::MakeCatalogueObjects() {
    // Dropping first means objects made over an earlier catalogue are deleted rather than
    // overwritten.
    DropCatalogueObjects();
    CreateCatalogueObjects();
}

void ShellFixture::UseCatalogueSql(const QString& sql) {
    // Rebuilds the fixture's own catalogue file from the SQL, then switches everything over to it.
    testing_support::BuildDatabase(CatalogueFile(), sql);
    UseCatalogueFile(CatalogueFile());
}

void ShellFixture::UseCatalogueFile(const QString& file) {
    // Save stores the path before the catalogue objects are made again.
    settings_->SetBasePath(file);
    settings_->Save();
    MakeCatalogueObjects();
}

void ShellFixture::UseSampleCatalogue() {
    // QFile::copy does not overwrite an existing file, so any earlier catalogue is removed first.
    QFile::remove(CatalogueFile());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONEL_SAMPLE_CATALOGUE), CatalogueFile()));
    UseCatalogueFile(CatalogueFile());
}

QStringList ShellFixture::StoredValues() const {
    // Keys come back as section/name and values are turned into text, so the list compares as
    // plain strings; sorting makes it independent of the order in the file.
    QSettings stored(platform::Registry::StoreFile(), QSettings::IniFormat);
    QStringList values;
    for (const QString& key : stored.allKeys())
        values << key + QLatin1Char('=') + stored.value(key).toString();
    values.sort();
    return values;
}

QList<int> HelpTopicsAskedBy(const std::function<void()>& action) {
    // An empty index.html is created in the help folder before the action runs.
    QDir().mkpath(platform::HelpFolder());
    QFile index(platform::HelpFolder() + QStringLiteral("/index.html"));
    EXPECT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    QList<int> topics;
    // The recording viewer replaces the current one while the action runs, and the previous viewer
    // is put back afterwards.
    platform::HelpViewer previous =
        platform::SetHelpViewer([&topics](const QString&, int topic) { topics << topic; });
    action();
    platform::SetHelpViewer(std::move(previous));
    return topics;
}

QString EmptyCatalogueSql() {
    return QStringLiteral(
        "CREATE TABLE \"Producers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);"
        "CREATE TABLE \"TemperatureSensors\" (\"TemperatureSensorModel\" TEXT, "
        "\"TemperatureSensorSeries\" TEXT, \"Producer\" TEXT);"
        "CREATE TABLE \"PressureProducers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);"
        "CREATE TABLE \"PressureModels\" (\"ModelName\" TEXT, \"PressureSeries\" TEXT, "
        "\"Producer\" TEXT);"
        "CREATE TABLE \"LevelProducers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);"
        "CREATE TABLE \"LevelModels\" (\"LevelModel\" TEXT, \"LevelSeries\" TEXT, "
        "\"Producer\" TEXT);"
        "CREATE TABLE \"FlowProducers\" (\"Producer\" TEXT, \"ProducerFullName\" TEXT);"
        "CREATE TABLE \"FlowModels\" (\"FlowModel\" TEXT, \"FlowSeries\" TEXT, \"Producer\" TEXT);"
        "CREATE TABLE \"SERVICE__PN\" (\"PN\" REAL);"
        "CREATE TABLE \"SERVICE__OutputSignals\" (\"Signal\" TEXT, \"Type\" TEXT);"
        "CREATE TABLE \"SERVICE__PowerSources\" (\"PowerSource\" TEXT);"
        "CREATE TABLE \"TemperatureSensors__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
        "CREATE TABLE \"PressureModels__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
        "CREATE TABLE \"Permeators__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
        "CREATE TABLE \"LevelModels__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
        "CREATE TABLE \"FlowModels__Flanges\" (\"SurfaceName\" TEXT, \"DN\" REAL);"
        "CREATE TABLE \"TemperatureSensors__Threads\" (\"Thread\" TEXT);"
        "CREATE TABLE \"TemperatureThermowells__Threads\" (\"ConnectionThread\" TEXT);"
        "CREATE TABLE \"PressureModels__Threads\" (\"Thread\" TEXT);"
        "CREATE TABLE \"LevelModels__Threads\" (\"Thread\" TEXT);"
        "CREATE TABLE \"FlowModels__Threads\" (\"Thread\" TEXT);");
}

void WritePackage(const QString& file, const QByteArray& mainType) {
    QFile::remove(file);
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    // zip_source_buffer with freep 0 neither copies nor frees the bytes, and libzip reads them at
    // zip_close, so every buffer must outlive that call: the fixed parts are static and types
    // lives until the end of the function.
    static const QByteArray part =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";
    static const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"main.xml\"/></Relationships>";
    const QByteArray types =
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
        "Extension=\"rels\" ContentType=\"application/"
        "vnd.openxmlformats-package.relationships+xml\"/><Override PartName=\"/main.xml\" "
        "ContentType=\"" + mainType + "\"/></Types>";
    for (const auto& [name, data] :
         {std::pair<const char*, const QByteArray*>{"[Content_Types].xml", &types},
          {"_rels/.rels", &rels},
          {"main.xml", &part}}) {
        zip_source_t* source = zip_source_buffer(zip, data->constData(), data->size(), 0);
        // A failing ASSERT here returns from this helper only.
        ASSERT_GE(zip_file_add(zip, name, source, 0), 0);
    }
    // The entries are actually written here; a non-zero result means the package was not produced.
    ASSERT_EQ(zip_close(zip), 0);
}

QByteArray ContentTypesOf(const QString& file) {
    int code = 0;
    // A file that cannot be opened as a zip gives an empty result, the same as a package without
    // the entry.
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return {};
    QByteArray data;
    if (zip_file_t* entry = zip_fopen(zip, "[Content_Types].xml", 0)) {
        char buffer[4096];
        zip_int64_t got = 0;
        // zip_fread returns 0 at the end and a negative value on error; either ends the loop and
        // keeps what was read.
        while ((got = zip_fread(entry, buffer, sizeof buffer)) > 0)
            data.append(buffer, got);
        zip_fclose(entry);
    }
    // zip_discard closes the read-only archive without writing anything.
    zip_discard(zip);
    return data;
}
