/*
 * Collects the catalogue's sensor model names once, at construction. Run then builds one
 * CTemperatureSensor per name, gives it a copy of the requirements, loads its data from the
 * buffered models or the database, and keeps it when the strict or flexible chain passes. A
 * rejected sensor is dropped, first appending its failure report when a report list is given. The
 * progress callback receives the running counts after each model.
 */
#include "temperature/TemperatureModelSearch.h"

#include "catalogue/TemperatureCatalogue.h"
#include "platform/core/StringList.h"

#include <optional>

TemperatureModelSearch::TemperatureModelSearch(CTemperatureBase& catalogue,
                                               const ITemperatureSettings& settings)
    : Catalogue(catalogue), Settings(settings) {
    if (Catalogue.IsBuffered()) {
        QString name;
        // The buffered names are read by index until the catalogue returns a negative result.
        for (std::int32_t i = 0; Catalogue.GetBufferedSensorName(i, name) >= 0; ++i)
            Names.append(name);
    } else {
        platform::StringList names;
        Catalogue.GetSensorModelNames(names);
        Names = names.ToStringList();
    }
}

TemperatureModelSearch::~TemperatureModelSearch() = default;

TemperatureModelSearch::SensorList
TemperatureModelSearch::Run(const TemperatureInputData& requirements, QStringList* reports,
                            const Progress& progress) {
    const bool buffered = Catalogue.IsBuffered();
    // Every model load of the run sees one state of the file, and SQLite locks it once.
    std::optional<catalogue::ReadTransaction> reads;
    // A database run opens one read transaction, which ends when Run returns or throws. A buffered
    // run opens none.
    if (!buffered)
        reads.emplace(Catalogue.DatabaseConnection());
    SensorList selected;
    std::int32_t tested = 0;
    for (const QString& name : Names) {
        auto sensor = std::make_unique<CTemperatureSensor>(Catalogue, Settings);
        sensor->SetInputData(requirements);
        if (buffered)
            sensor->LoadBufferedTechData(name);
        else
            sensor->LoadTechData(name);
        const bool passes =
            Settings.GetTFlexibleSearch() ? sensor->CheckFlexible() : sensor->Check();
        ++tested;
        if (passes)
            selected.push_back(std::move(sensor));
        else if (reports)
            sensor->ReportFailedChecks(*reports);
        if (progress)
            progress(tested, static_cast<std::int32_t>(selected.size()));
    }
    return selected;
}
