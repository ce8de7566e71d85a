#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace catalogue {

// Where a catalogue object finds its database: the settings' paths and the password, taken as
// values when the object is built, so that the catalogue needs nothing of the settings store.
struct ConnectionSettings {
    QString BasePath; // the catalogue file
    QString BaseDir;  // its folder
    QString BaseDSN;  // the file data source beside it
    QString Password;

    bool operator==(const ConnectionSettings&) const = default;
};

// The connection string of these settings, piece by piece in the program's fixed order. It is
// composed for its readers only: the file opened is always BasePath, whatever the other pieces
// hold.
QString ComposeConnectionString(const ConnectionSettings& settings);

// The settings current now, as the application supplies them (empty until it installs a
// source). The catalogue objects' default constructors follow them.
ConnectionSettings CurrentConnectionSettings();
// Installs the source of the current settings; returns the one it replaces.
using ConnectionSettingsSource = std::function<ConnectionSettings()>;
ConnectionSettingsSource SetConnectionSettingsSource(ConnectionSettingsSource source);

// Says that the current settings may have changed: every connection that follows them takes
// them again at its next read. Installing a source says so too.
void ConnectionSettingsChanged();
// Counts those changes, so that a connection sees whether one came since it last looked.
std::uint64_t ConnectionSettingsGeneration();

} // namespace catalogue
