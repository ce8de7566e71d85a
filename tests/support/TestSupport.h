#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

// A private settings store and application folder for one test; restored when it ends.
class IsolatedEnvironment {
public:
    IsolatedEnvironment();
    ~IsolatedEnvironment();
    QString Folder() const { return dir_.path(); }
    QString AppFolder() const { return dir_.path() + QStringLiteral("/app"); }
    QString StoreFolder() const { return dir_.path() + QStringLiteral("/config"); }

private:
    QTemporaryDir dir_;
};

// Builds an SQLite file from SQL text (several statements); throws on an SQL error.
void BuildDatabase(const QString& file, const QString& sql);
QString ReadTextFile(const QString& path);

} // namespace testing_support
