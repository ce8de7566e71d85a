#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

namespace platform {

// Typed key/value store in place of the user's registry hive. Keys are given in registry form
// ("\Software\Dravonel\TSettings"); each value keeps its type (text, whole number, binary) so
// that a missing value and a value of the wrong type are told apart as the registry tells them.
// Failures raise ERegistryException with the registry's own texts.
class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens a key below "\Software\Dravonel\"; any other key cannot be opened.
    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);

    QString ReadString(const QString& name) const;
    std::int32_t ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const;
    double ReadFloat(const QString& name) const;

    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, std::int32_t value);
    void WriteBool(const QString& name, bool value);
    void WriteFloat(const QString& name, double value);
    // Raw typed writers, for tests that need a value of a given type and size.
    void WriteBinary(const QString& name, const QByteArray& bytes);

    // Writes what was set to the backing file; raises "Failed to set data for '%s'" naming the
    // last value written when the file cannot be written, and leaves the file as it was.
    void Flush();

    // Where the store lives; tests point it at a temporary folder.
    static void SetStoreFolder(const QString& folder);
    static QString StoreFile();

private:
    QString Stored(const QString& name) const;
    void Put(const QString& name, const QString& encoded);

    std::unique_ptr<QSettings> settings_;
    QString group_;
    QString lastWritten_;
};

} // namespace platform
