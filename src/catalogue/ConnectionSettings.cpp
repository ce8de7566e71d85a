#include "catalogue/ConnectionSettings.h"

#include <utility>

namespace catalogue {

namespace {
ConnectionSettingsSource& Source() {
    static ConnectionSettingsSource source;
    return source;
}
std::uint64_t generation = 0;
} // namespace

QString ComposeConnectionString(const ConnectionSettings& s) {
    return QStringLiteral("Provider=MSDASQL.1;Password=") + s.Password +
           QStringLiteral(";Persist Security Info=True;Extended Properties=") +
           QStringLiteral("DBQ=") + s.BasePath + QStringLiteral(";") +
           QStringLiteral("DefaultDir=") + s.BaseDir + QStringLiteral(";") +
           QStringLiteral("Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;") +
           QStringLiteral("FILEDSN=") + s.BaseDSN + QStringLiteral(";");
}

ConnectionSettings CurrentConnectionSettings() {
    return Source() ? Source()() : ConnectionSettings{};
}

ConnectionSettingsSource SetConnectionSettingsSource(ConnectionSettingsSource source) {
    ConnectionSettingsChanged();
    return std::exchange(Source(), std::move(source));
}

void ConnectionSettingsChanged() { ++generation; }

std::uint64_t ConnectionSettingsGeneration() { return generation; }

} // namespace catalogue
