/*
 * Writes the file data source beside the catalogue and composes the connection string from the
 * current settings, resolving relative paths against the executable's folder. One static settings
 * source is shared by every catalogue object CreateCatalogueObjects makes. ApplyCatalogueSettings
 * compares the composed string with the stored one. Only on a change does it store the new string,
 * signal the source, and release the buffered models with their counts.
 */
#include "shell/ConnectionFiles.h"
#include "catalogue/FlowBase.h"
#include "catalogue/LevelBase.h"
#include "catalogue/PermeatorBase.h"
#include "catalogue/PressureBase.h"
#include "catalogue/ServiceBase.h"
#include "catalogue/TemperatureBase.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"
#include "shell/Global.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

QByteArray DsnFileContent(const QString& baseDir, const QString& basePath, int threads) {
    const QString lines[] = {
        QStringLiteral("[ODBC]"),
        QStringLiteral("DRIVER=Driver do Microsoft Access (*.mdb)"),
        QStringLiteral("UID=admin"),
        QStringLiteral("UserCommitSync=Yes"),
        QStringLiteral("Threads=%1").arg(threads),
        QStringLiteral("SafeTransactions=0"),
        QStringLiteral("PageTimeout=5"),
        QStringLiteral("MaxScanRows=8"),
        QStringLiteral("MaxBufferSize=2048"),
        QStringLiteral("FIL=MS Access"),
        QStringLiteral("DriverId=25"),
        QStringLiteral("DefaultDir=") + baseDir,
        QStringLiteral("DBQ=") + basePath,
    };
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool WriteDsnFileTo(const QString& file, const QString& baseDir, const QString& basePath,
                    int threads) {
    const QString target = ResolvedPath(file);
    const QByteArray bytes = DsnFileContent(baseDir, basePath, threads);
    QString reason;
    // A FIFO or a device in its place would hold the program or take the text elsewhere.
    const int fd = platform::OpenRegularFile(target, O_WRONLY | O_CREAT, reason);
    if (fd >= 0) {
        QFile out;
        if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            reason = out.errorString();
        } else if (!out.resize(0) || out.write(bytes) != bytes.size() || !out.flush()) {
            reason = out.errorString();
        }
    }
    // No reason left after these steps means the text was written and flushed.
    if (reason.isEmpty())
        return true;
    platform::ShowMessage(QStringLiteral("Ошибка инициализации"),
                          QStringLiteral("Ошибка при создании DSN-файла!\n\"%1\": %2")
                              .arg(QDir::toNativeSeparators(target), reason));
    return false;
}

void WriteStartupDsnFile() {
    // Named after the database path plus ".dsn", e.g. "data/cat.mdb" → "data/cat.mdb.dsn", so it
    // sits beside the catalogue. RSettings must exist here.
    WriteDsnFileTo(RSettings->GetBasePath() + QStringLiteral(".dsn"), RSettings->GetBaseDir(),
                   RSettings->GetBasePath(), DsnThreadsAtStartup);
}

QString ResolvedPath(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // Example: folder /opt/app and "../db/cat.mdb" give /opt/db/cat.mdb. An empty path stays
    // empty, not the folder itself.
    return QDir::cleanPath(QDir(platform::ApplicationFolder()).absoluteFilePath(path));
}

QString ComposeConnectionString(const QString& basePath, const QString& baseDir,
                                const QString& baseDsn, const QString& password) {
    return catalogue::ComposeConnectionString({basePath, baseDir, baseDsn, password});
}

catalogue::ConnectionSettings CatalogueConnectionSettings() {
    if (!RSettings)
        return {};
    return {ResolvedPath(RSettings->GetBasePath()), ResolvedPath(RSettings->GetBaseDir()),
            ResolvedPath(RSettings->GetBaseDSN()), GetDatabasePassword()};
}

catalogue::ConnectionSettingsSource& CatalogueSettingsSource() {
    // Built once, on first call, with CatalogueConnectionSettings as its function; it lives until
    // the program exits.
    static catalogue::ConnectionSettingsSource source(&CatalogueConnectionSettings);
    return source;
}

QString CurrentConnectionString() {
    return catalogue::ComposeConnectionString(CatalogueConnectionSettings());
}

void BuildConnectionString() { SetConnectionString(CurrentConnectionString()); }

void ApplyCatalogueSettings() {
    const QString connection = CurrentConnectionString();
    // An unchanged string notifies no one and keeps the buffered models.
    if (connection == GetConnectionString())
        return;
    SetConnectionString(connection);
    CatalogueSettingsSource().Changed();
    // Models held from the file read before would answer searches for the new one.
    FreeBufferedModels();
    SetBufferedObjectCount(0);
    SetBufferedMemorySize(0);
}

void FreeBufferedModels() {
    if (TemperatureBase)
        TemperatureBase->FreeBuffer();
    if (PressureBase)
        PressureBase->FreeBuffer();
    if (LevelBase)
        LevelBase->FreeBuffer();
    if (FlowBase)
        FlowBase->FreeBuffer();
}

QString DatabaseFileOf(const QString& connectionString) {
    // The path is written unquoted, so it runs up to the piece that follows it.
    static const QString kStart = QStringLiteral("Extended Properties=DBQ=");
    static const QString kEnd = QStringLiteral(";DefaultDir=");
    qsizetype from = connectionString.indexOf(kStart);
    if (from < 0)
        return {};
    from += kStart.size();
    const qsizetype to = connectionString.indexOf(kEnd, from);
    // Example: "Extended Properties=DBQ=C:\db\cat.mdb;DefaultDir=C:\db" gives "C:\db\cat.mdb".
    // Without a following ";DefaultDir=" the rest of the string is taken; only the first "DBQ="
    // counts.
    return to < 0 ? connectionString.mid(from) : connectionString.mid(from, to - from);
}

void CreateCatalogueObjects() {
    // Every catalogue object follows the settings: a database path confirmed later is read at
    // once.
    const catalogue::ConnectionSettingsSource& source = CatalogueSettingsSource();
    // All six take the same source object, so one Changed() call reaches every one of them.
    TemperatureBase = new CTemperatureBase(source);
    PressureBase = new CPressureBase(source);
    PermeatorBase = new CPermeatorBase(source);
    LevelBase = new CLevelBase(source);
    FlowBase = new CFlowBase(source);
    ServiceBase = new CServiceBase(source);
}
