#pragma once

#include "shell/ConnectionFiles.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

// A private settings store, loaded as on a first run, with the process-wide catalogue objects
// made over a catalogue of the test's own; everything is put back when it ends.
class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    // Builds the catalogue from SQL text (or points at `file` as it is) and makes the catalogue
    // objects over it.
    void UseCatalogueSql(const QString& sql);
    void UseCatalogueFile(const QString& file);
    // The sample catalogue of the build, copied.
    void UseSampleCatalogue();

    QString Folder() const { return env_.Folder(); }
    QString CatalogueFile() const { return Folder() + QStringLiteral("/catalogue.mdb"); }
    CRSettings& Settings() { return *settings_; }
    // Every stored value of the settings file, "section/name=value" sorted.
    QStringList StoredValues() const;

private:
    void MakeCatalogueObjects();
    void DropCatalogueObjects();

    testing_support::IsolatedEnvironment env_;
    std::unique_ptr<CRSettings> settings_;
    CRSettings* previous_ = nullptr;
};

// The help topics that `action` asks for, with a help folder in the application's folder.
QList<int> HelpTopicsAskedBy(const std::function<void()>& action);

// Catalogue SQL with the tables the tree and the value lists read, and no rows.
QString EmptyCatalogueSql();

// A zip package holding a [Content_Types].xml with `mainType` and one part, written to `file`.
void WritePackage(const QString& file, const QByteArray& mainType);
// The [Content_Types].xml of a package, or nothing.
QByteArray ContentTypesOf(const QString& file);
