/*
 * Composes the connection string by joining fixed text with the settings' password, catalogue
 * path, folder and data source file in that order, each value inserted as it stands.
 */
#include "catalogue/ConnectionSettings.h"

namespace catalogue {

QString ComposeConnectionString(const ConnectionSettings& s) {
    return QStringLiteral("Provider=MSDASQL.1;Password=") + s.Password +
           QStringLiteral(";Persist Security Info=True;Extended Properties=") +
           QStringLiteral("DBQ=") + s.BasePath + QStringLiteral(";") +
           QStringLiteral("DefaultDir=") + s.BaseDir + QStringLiteral(";") +
           QStringLiteral("Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;") +
           QStringLiteral("FILEDSN=") + s.BaseDSN + QStringLiteral(";");
}

} // namespace catalogue
