#pragma once

#include "shell/SettingsBlocks.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class CRSettings;
class ITemperatureSettings;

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

// Limits the size of any file the process writes while it lives: writes past the limit fail
// (EFBIG) instead of raising SIGXFSZ. A real write failure, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long long previousSoft_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

// Every value a settings object holds, as "name=value" texts, for comparing two of them.
QStringList SettingsSnapshot(const CRSettings& settings);

// Takes the four search blocks of the settings, lets the test change them and stores them as
// the settings dialog does (SetSearchSettings).
struct SearchBlocks {
    stTSettings t;
    stPSettings p;
    stLSettings l;
    stFSettings f;
};
void ChangeSearchSettings(CRSettings& settings, const std::function<void(SearchBlocks&)>& change);

// The temperature settings of a test that reads none: empty defaults, every flag off.
const ITemperatureSettings& FactoryTemperatureSettings();

// Builds an SQLite file from SQL text (several statements); throws on an SQL error.
void BuildDatabase(const QString& file, const QString& sql);
// Runs SQL text on the file as it is, as another program changing the catalogue would.
void ExecuteSql(const QString& file, const QString& sql);
QString ReadTextFile(const QString& path);
// Overwrites with zeros a leaf page of the table half-way through its rows, so that reading the
// table fails there (the file is damaged, not the schema). The table needs several leaf pages.
void DamageTableMidway(const QString& file, const QString& table);
// Runs `check` in a child process under the unprivileged user "nobody" when the tests run as
// root (root ignores file modes), else in this process; true when it returned true.
bool RunUnprivileged(const std::function<bool()>& check);

} // namespace testing_support
