#include "temperature/TemperatureModelSearch.h"

#include "catalogue/TemperatureBase.h"
#include "platform/StringList.h"

TemperatureModelSearch::TemperatureModelSearch(CTemperatureBase& catalogue,
                                               const ITemperatureSettings& settings)
    : Catalogue(catalogue), Settings(settings) {
    if (Catalogue.IsBuffered()) {
        QString name;
        for (std::int32_t i = 0; Catalogue.GetBufferedSensorName(i, name) >= 0; ++i)
            Names.append(name);
    } else {
        platform::StringList names;
        Catalogue.GetSensorModelNames(names);
        Names = names.ToStringList();
    }
}

TemperatureModelSearch::~TemperatureModelSearch() = default;

TemperatureModelSearch::SensorList TemperatureModelSearch::Run(const TemperatureInputData&,
                                                               QStringList*, const Progress&) {
    return {};
}
