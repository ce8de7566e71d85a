#include "support/TestSupport.h"
#include "platform/Registry.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace testing_support {

IsolatedEnvironment::IsolatedEnvironment() {
    QDir().mkpath(AppFolder());
    QDir().mkpath(StoreFolder());
    platform::Registry::SetStoreFolder(StoreFolder());
    platform::SetApplicationFolder(AppFolder());
}

IsolatedEnvironment::~IsolatedEnvironment() { platform::SetApplicationFolder(QString()); }

void BuildDatabase(const QString& file, const QString& sql) {
    QFile::remove(file);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create test database");
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + message);
}

QString ReadTextFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace testing_support
