#pragma once

#include "catalogue/ConnectionSettings.h"
#include "catalogue/TemperatureRecords.h"
#include "support/TestSupport.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

// A temperature catalogue built from the schema and a test's rows, reached by explicit
// connection settings (no settings store).
class TemperatureCatalogue {
public:
    // The schema of the 22 model tables and the rule tables, then the given SQL.
    explicit TemperatureCatalogue(const QString& rows = {});
    catalogue::ConnectionSettings Settings() const { return settings_; }
    QString File() const { return settings_.BasePath; }
    QString Folder() const { return dir_.path(); }

    static QString Schema();
    // One row for the model in each child table of the sensor, well or transducer.
    static QString SensorChildRows(const QString& model);
    static QString ThermowellChildRows(const QString& model);
    static QString TransducerChildRows(const QString& model);

private:
    QTemporaryDir dir_;
    catalogue::ConnectionSettings settings_;
};

// List lengths in the loaders' argument order.
std::vector<std::size_t> Counts(const SensorModelData& m);
std::vector<std::size_t> Counts(const ThermowellModelData& m);
std::vector<std::size_t> Counts(const TransducerModelData& m);
