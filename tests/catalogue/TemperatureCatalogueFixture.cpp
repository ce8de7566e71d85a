/*
 * Builds throwaway catalogue databases for the temperature tests, along with the SQL that fills
 * them. The constructor places the file in its own temporary folder, points the connection
 * settings at it and runs the schema followed by the caller's rows as one script. The static
 * builders return INSERT text that gives one model a single row in each of its child tables. The
 * Counts overloads reduce a loaded model to the sizes of its lists, so a test can compare the
 * model's whole shape in one check.
 */
#include "TemperatureCatalogueFixture.h"

#include <QDir>

// dir_ is declared before settings_, so the folder exists when its path is read here, and the file
// goes away with the folder. The leading ';' of the tail closes a last statement in rows that
// lacks one; with empty rows, the script is just the schema between BEGIN and COMMIT.
TemperatureCatalogue::TemperatureCatalogue(const QString& rows) {
    settings_.BasePath = dir_.path() + QStringLiteral("/catalogue.mdb");
    settings_.BaseDir = dir_.path();
    // One transaction: the rows are many and each would sync the file on its own.
    testing_support::BuildDatabase(settings_.BasePath,
                                   QStringLiteral("BEGIN;") + Schema() + rows +
                                       QStringLiteral(";COMMIT;"));
}

// The two scripts are joined with nothing between them, sensor tables first, so each file must end
// its own last statement.
QString TemperatureCatalogue::Schema() {
    const QString dir = QStringLiteral(DRAVONEL_CATALOGUE_SCHEMA);
    return testing_support::ReadTextFile(dir + QStringLiteral("/10-temperature-sensors.sql")) +
           testing_support::ReadTextFile(dir + QStringLiteral("/20-temperature-accessories.sql"));
}

namespace {
// Only the table name is quoted here; columns and values go in as given, so callers quote them
// themselves. For example, Insert("T", "\"A\"", "'x'") gives INSERT INTO "T" ("A") VALUES ('x');
// followed by a newline.
QString Insert(const char* table, const char* columns, const QString& values) {
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3);\n")
        .arg(QLatin1String(table), QLatin1String(columns), values);
}
// Doubles every apostrophe and wraps the text in apostrophes, so O'Neil becomes 'O''Neil'; double
// quotes and semicolons are ordinary characters inside such a literal.
QString Quoted(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}
} // namespace

// Twelve inserts, one per sensor child table, with fixed values that tests read back (flange PN
// 0.1, accuracy 0.15). Some tables key on TemperatureModel rather than TemperatureSensorModel, and
// the sensor's links name the wells and transducers W-NONE and T-NONE.
QString TemperatureCatalogue::SensorChildRows(const QString& model) {
    const QString m = Quoted(model);
    return Insert("TemperatureSensors__DiscreteSettings",
                  "\"TemperatureSensorModel\",\"NumOfSettings\",\"NO1\",\"NC2\"", m + ",2,1,1") +
           Insert("TemperatureSensors__Flanges",
                  "\"TemperatureSensorModel\",\"SurfaceType\",\"PN\",\"DN\",\"DN25\"",
                  m + ",'исп.1',0.1,25,1") +
           Insert("TemperatureSensors__IP",
                  "\"TemperatureSensorModel\",\"DustProtection\",\"WaterProtection\"",
                  m + ",'6','5'") +
           Insert("TemperatureSensors__CableLengths",
                  "\"TemperatureSensorModel\",\"CableLength\"", m + ",1000") +
           Insert("TemperatureSensors__MountingLengths",
                  "\"TemperatureSensorModel\",\"MountLength\"", m + ",80") +
           Insert("TemperatureSensors__ThermoResistorsMountingLengths",
                  "\"TemperatureSensorModel\",\"MountLength\",\"3_wire_connection\"",
                  m + ",120,1") +
           Insert("TemperatureSensors__ThermoResistorsConnectionCircuits",
                  "\"TemperatureSensorModel\",\"NumOfElements\",\"4_wire_connection\"",
                  m + ",2,1") +
           Insert("TemperatureSensors__TemperatureRanges",
                  "\"TemperatureModel\",\"NSC\",\"ToleranceClass\",\"MinTemperature\","
                  "\"MaxTemperature\",\"BaseAccuracy\"",
                  m + ",'Pt100','A',-50,450,0.15") +
           Insert("TemperatureSensors__Threads", "\"TemperatureModel\",\"Thread\"",
                  m + ",'M20x1,5'") +
           Insert("TemperatureSensors__ImplosionProtection",
                  "\"TemperatureSensorModel\",\"ProtectionType\",\"MinAmbientTemperature\","
                  "\"MaxAmbientTemperature\"",
                  m + ",'Exi',-40,80") +
           Insert("TemperatureSensors__TemperatureThermowells",
                  "\"TemperatureModel\",\"ThermowellModel\"", m + ",'W-NONE'") +
           Insert("TemperatureSensors__TemperatureTransducers",
                  "\"TemperatureModel\",\"TransducerModel\"", m + ",'T-NONE'");
}

// The connection thread is stored as an empty string, not as NULL.
QString TemperatureCatalogue::ThermowellChildRows(const QString& model) {
    const QString m = Quoted(model);
    return Insert("TemperatureThermowells__Flanges", "\"ThermowellModel\",\"SurfaceName\",\"PN\"",
                  m + ",'выступ',40") +
           Insert("TemperatureThermowells__Lengths", "\"ThermowellModel\",\"MountLength\"",
                  m + ",100") +
           Insert("TemperatureThermowells__Threads",
                  "\"ThermowellModel\",\"SensorThread\",\"ConnectionThread\"",
                  m + ",'M20x1,5 наружная',''");
}

// Only the leading columns of each table are set here.
QString TemperatureCatalogue::TransducerChildRows(const QString& model) {
    const QString m = Quoted(model);
    return Insert("TemperatureTransducers__DiscreteSettings",
                  "\"TemperatureTransducerModel\",\"NumOfSettings\"", m + ",1") +
           Insert("TemperatureTransducers__ImplosionProtection",
                  "\"TemperatureTransducerModel\",\"ProtectionType\",\"MinAmbientTemperature\"",
                  m + ",'Exd',-52.5") +
           Insert("TemperatureTransducers__IP", "\"TemperatureTransducerModel\",\"DustProtection\"",
                  m + ",'6'") +
           Insert("TemperatureTransducers__TemperatureRanges",
                  "\"TemperatureTransducerModel\",\"NSC\",\"ErrorPr\",\"MinSpan\"",
                  m + ",'Pt100',0.1,10");
}

namespace {
// Lists() must return a tuple of containers; std::apply spreads it into a pack, and the sizes come
// out in the tuple's order, so lists holding 1, 0 and 2 rows give {1, 0, 2}.
template <class M> std::vector<std::size_t> CountsOf(const M& m) {
    return std::apply([](const auto&... lists) { return std::vector<std::size_t>{lists.size()...}; },
                      m.Lists());
}
} // namespace

// Non-template overloads, one per model record type, matching the declarations the header gives.
std::vector<std::size_t> Counts(const SensorModelData& m) {
    return CountsOf(m);
}

std::vector<std::size_t> Counts(const ThermowellModelData& m) {
    return CountsOf(m);
}

std::vector<std::size_t> Counts(const TransducerModelData& m) {
    return CountsOf(m);
}
