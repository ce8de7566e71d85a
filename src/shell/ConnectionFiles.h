#pragma once

#include "catalogue/ConnectionSettings.h"

#include <QString>

// The file data source written beside the catalogue and the connection string every catalogue
// connection is composed from.

constexpr int DsnThreadsAtStartup = 8;
constexpr int DsnThreadsFromSettings = 3;

// The 13 CRLF lines of the file data source.
QByteArray DsnFileContent(const QString& baseDir, const QString& basePath, int threads);
// Writes the file; when it cannot be created, says so ("Ошибка инициализации") and returns false.
bool WriteDsnFileTo(const QString& file, const QString& baseDir, const QString& basePath,
                    int threads);
void WriteStartupDsnFile();

QString ComposeConnectionString(const QString& basePath, const QString& baseDir,
                                const QString& baseDsn, const QString& password);
// The database paths and password of the current settings, as the catalogue objects take them
// (empty while no settings store exists).
catalogue::ConnectionSettings CatalogueConnectionSettings();
// Lets the catalogue objects built without explicit settings follow the current settings.
void InstallCatalogueSettingsSource();
// The connection string of the current settings.
QString CurrentConnectionString();
void BuildConnectionString();
// The catalogue file a connection string names (its "DBQ=" part).
QString DatabaseFileOf(const QString& connectionString);
