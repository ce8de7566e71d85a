#pragma once

#include <QString>
#include <functional>

namespace catalogue {
class ConnectionSettingsSource;
}
class CTemperatureSensor;
class QWidget;

// What the temperature windows need of the application: the settings their catalogue reads
// follow and the windows of other subsystems they open. The application makes it; each window
// keeps a reference and hands it to the windows it opens.
struct TemperatureWindowServices {
    const catalogue::ConnectionSettingsSource& CatalogueSettings;
    // The ordering information on a category and model, from the information window.
    std::function<void(const QString& category, const QString& model)> OpenOrderInformation;
    // The save-to-specification dialog for the sensor chosen in the search dialog.
    std::function<void(CTemperatureSensor& sensor, QWidget* owner)> SaveToSpecification;
};
