#include "shell/ConnectionFiles.h"
#include "platform/Messages.h"
#include "shell/Global.h"
#include "shell/Settings.h"

#include <QFile>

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
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::ShowMessage(QStringLiteral("Ошибка инициализации"),
                              QStringLiteral("Ошибка при создании DSN-файла!"));
        return false;
    }
    out.write(DsnFileContent(baseDir, basePath, threads));
    return true;
}

void WriteStartupDsnFile() {
    WriteDsnFileTo(RSettings->GetBasePath() + QStringLiteral(".dsn"), RSettings->GetBaseDir(),
                   RSettings->GetBasePath(), DsnThreadsAtStartup);
}

QString ComposeConnectionString(const QString& basePath, const QString& baseDir,
                                const QString& baseDsn, const QString& password) {
    return catalogue::ComposeConnectionString({basePath, baseDir, baseDsn, password});
}

catalogue::ConnectionSettings CatalogueConnectionSettings() {
    if (!RSettings)
        return {};
    return {RSettings->GetBasePath(), RSettings->GetBaseDir(), RSettings->GetBaseDSN(),
            GetDatabasePassword()};
}

void InstallCatalogueSettingsSource() {
    catalogue::SetConnectionSettingsSource(&CatalogueConnectionSettings);
}

QString CurrentConnectionString() {
    return catalogue::ComposeConnectionString(CatalogueConnectionSettings());
}

void BuildConnectionString() { SetConnectionString(CurrentConnectionString()); }

QString DatabaseFileOf(const QString& connectionString) {
    // The path is written unquoted, so it runs up to the piece that follows it.
    static const QString kStart = QStringLiteral("Extended Properties=DBQ=");
    static const QString kEnd = QStringLiteral(";DefaultDir=");
    qsizetype from = connectionString.indexOf(kStart);
    if (from < 0)
        return {};
    from += kStart.size();
    const qsizetype to = connectionString.indexOf(kEnd, from);
    return to < 0 ? connectionString.mid(from) : connectionString.mid(from, to - from);
}
