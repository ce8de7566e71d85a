#pragma once

#include "catalogue/ConnectionSettings.h"

#include <QString>

// The file data source written beside the catalogue and the connection string every catalogue
// connection is composed from.

constexpr int DsnThreadsAtStartup = 8;
constexpr int DsnThreadsFromSettings = 3;

// The 13 CRLF lines of the file data source.
QByteArray DsnFileContent(const QString& baseDir, const QString& basePath, int threads);
// Writes the file (a relative path taken from the executable's folder); only a regular file is
// written. When it cannot be, says so ("Ошибка инициализации"), naming the file and the reason,
// and returns false.
bool WriteDsnFileTo(const QString& file, const QString& baseDir, const QString& basePath,
                    int threads);
void WriteStartupDsnFile();

// A stored path as the program uses it: a relative one is taken from the executable's folder,
// never from the current one.
QString ResolvedPath(const QString& path);

QString ComposeConnectionString(const QString& basePath, const QString& baseDir,
                                const QString& baseDsn, const QString& password);
// The database paths (resolved) and password of the current settings, as the catalogue objects
// take them (empty while no settings store exists).
catalogue::ConnectionSettings CatalogueConnectionSettings();
// The source the catalogue objects that follow the current settings read: the application hands
// it to each catalogue object and window connection it creates.
catalogue::ConnectionSettingsSource& CatalogueSettingsSource();
// The six process-wide catalogue objects, in start-up's order, each stored in its global.
void CreateCatalogueObjects();
// The connection string of the current settings.
QString CurrentConnectionString();
void BuildConnectionString();
// Puts the current settings' database paths in force at once when they differ from those of
// ConnectionString: it is composed again, every catalogue reader following the settings reads
// the new file from its next read, and the models buffered from the old one are released, their
// counts with them.
void ApplyCatalogueSettings();
// Releases the models the temperature, pressure, level and flow catalogue objects hold in memory.
void FreeBufferedModels();
// The catalogue file a connection string names (its "DBQ=" part).
QString DatabaseFileOf(const QString& connectionString);
