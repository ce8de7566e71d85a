#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QLockFile;

namespace platform {

// Typed key/value store in place of the user's registry hive. Keys are given in registry form
// ("\Software\Dravonel\TSettings"); each value keeps its type (text, whole number, binary) so
// that a missing value and a value of the wrong type are told apart as the registry tells them.
// Failures raise ERegistryException with the registry's own texts.
//
// The store is one INI-style file. A Registry reads it once, when its first key is opened;
// keys opened later on the same object share that reading, and what is written to any of them
// reaches the file in one piece: a new file renamed over the old one.
class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens a key below "\Software\Dravonel\"; any other key cannot be opened. The first key
    // opened reads the store; a store that exists but cannot be read (no regular file, no
    // permission) raises ERegistryException naming the file and the system's reason.
    bool OpenKey(const QString& key, bool canCreate);
    // Writes what is pending, silently; Flush reports failures.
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

    // Writes every value set on this object since the last flush, merged into the file as it
    // now is, and rewrites a damaged file clean. On failure it raises ERegistryException naming
    // the file and the system's reason; the file is left exactly as it was and the pending
    // values are dropped.
    void Flush();

    // What the reading found: no value at all (a first run), or lines that are no value.
    bool StoreEmpty() const;
    bool StoreDamaged() const;

    // Where the store lives; tests point it at a temporary folder.
    static void SetStoreFolder(const QString& folder);
    static QString StoreFile();

    struct Content;

private:
    QString Stored(const QString& name) const;
    void Put(const QString& name, const QString& encoded);

    std::unique_ptr<Content> content_;
    // Writes not yet flushed, by section and name; no value means deleted.
    std::map<std::pair<QString, QString>, std::optional<QString>> pending_;
    QString group_;
};

// Holds the store's lock file for its lifetime, so that another instance never reads a store
// this one is half-way through deciding and writing. Holders nest within the process; where the
// lock file cannot be made (an unwritable folder) the holder goes on without it.
class StoreLock {
public:
    StoreLock();
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
};

} // namespace platform
