/*
 * Emulates registry keys over QSettings in the native format and user scope, with every value
 * stored as text tagged by its type. OpenKey maps a backslash key below the root onto a settings
 * group, and every read or write needs a key opened first. Reads check that the value exists and
 * carries the expected tag before they decode it. All writes pass through Put, which records the
 * name so that Flush can report it. CloseKey, which also runs on destruction, ends the group and
 * syncs the file.
 */
#include "platform/Registry.h"
#include "platform/Exceptions.h"

#include <QSettings>
#include <QStandardPaths>
#include <cstring>

namespace platform {

namespace {

// Stored form of a value: a type tag, a colon, the data.
const QString kText = QStringLiteral("sz:");
const QString kDword = QStringLiteral("dword:");
const QString kBinary = QStringLiteral("hex:");
// Matched without regard to case at the start of the key in OpenKey.
const QString kRoot = QStringLiteral("Software\\Dravonel");

QString& StoreFolder() {
    static QString folder;
    return folder;
}

[[noreturn]] void Fail(const char* pattern, const QString& name) {
    throw ERegistryException(QString::fromLatin1(pattern).arg(name));
}

} // namespace

Registry::Registry() = default;
Registry::~Registry() { CloseKey(); }

void Registry::SetStoreFolder(const QString& folder) {
    StoreFolder() = folder;
    // Redirects every later QSettings of this format and scope, so it must be called before
    // OpenKey for it to take effect.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

QString Registry::StoreFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dravonel"),
                     QStringLiteral("Dravonel"))
        .fileName();
}

// Example: "\Software\Dravonel\TSettings" loses its leading backslash and the root, leaving
// "\TSettings", which becomes the group "TSettings". A key equal to the root alone leaves nothing
// and is refused, as is "Software\DravonelX", whose remainder does not begin with a separator. Any
// accepted key opens whether or not it holds values, whatever canCreate says.
bool Registry::OpenKey(const QString& key, bool canCreate) {
    Q_UNUSED(canCreate);
    // Ends and syncs any key already open, so one Registry holds one key at a time.
    CloseKey();
    QString path = key;
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    if (!path.startsWith(kRoot, Qt::CaseInsensitive))
        return false;
    path = path.mid(kRoot.size());
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('\\')))
        return false;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty())
        return false;
    settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Dravonel"),
                                            QStringLiteral("Dravonel"));
    group_ = path;
    settings_->beginGroup(group_);
    return true;
}

void Registry::CloseKey() {
    if (!settings_)
        return;
    settings_->endGroup();
    settings_->sync();
    settings_.reset();
    group_.clear();
}

// Returns the raw tagged text, or empty when no key is open or the value is missing.
QString Registry::Stored(const QString& name) const {
    if (!settings_)
        return {};
    QVariant v = settings_->value(name);
    if (!v.isValid())
        return {};
    return v.toString();
}

bool Registry::ValueExists(const QString& name) const {
    return settings_ && settings_->contains(name);
}

bool Registry::DeleteValue(const QString& name) {
    if (!ValueExists(name))
        return false;
    settings_->remove(name);
    return true;
}

// Unlike the integer and float readers, a missing value yields an empty string instead of an
// exception.
QString Registry::ReadString(const QString& name) const {
    if (!ValueExists(name))
        return {};
    QString s = Stored(name);
    if (!s.startsWith(kText))
        Fail("Invalid data type for '%1'", name);
    return s.mid(kText.size());
}

std::int32_t Registry::ReadInteger(const QString& name) const {
    if (!ValueExists(name))
        Fail("Failed to get data for '%1'", name);
    QString s = Stored(name);
    if (!s.startsWith(kDword))
        Fail("Invalid data type for '%1'", name);
    bool ok = false;
    qlonglong v = s.mid(kDword.size()).toLongLong(&ok);
    // Parsing as 64-bit lets out-of-range text be caught: "dword:4294967295" parses but exceeds
    // INT32_MAX and fails.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        Fail("Failed to get data for '%1'", name);
    return static_cast<std::int32_t>(v);
}

bool Registry::ReadBool(const QString& name) const { return ReadInteger(name) != 0; }

double Registry::ReadFloat(const QString& name) const {
    if (!ValueExists(name))
        Fail("Failed to get data for '%1'", name);
    QString s = Stored(name);
    if (!s.startsWith(kBinary))
        Fail("Invalid data type for '%1'", name);
    QByteArray bytes = QByteArray::fromHex(s.mid(kBinary.size()).toLatin1());
    // More than eight bytes is reported as a failure to get data, fewer as a wrong type; only
    // exactly eight decode.
    if (bytes.size() > 8)
        Fail("Failed to get data for '%1'", name);
    if (bytes.size() != 8)
        Fail("Invalid data type for '%1'", name);
    // Stored little-endian, as the registry holds a REG_BINARY double.
    unsigned char raw[8];
    for (int i = 0; i < 8; ++i)
        raw[i] = static_cast<unsigned char>(bytes[i]);
    std::uint64_t bits = 0;
    // Rebuilds the bits with raw[7] as the most significant byte, so the bytes 01 00 00 00 00 00
    // 00 00 give bits == 1.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | raw[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Registry::Put(const QString& name, const QString& encoded) {
    if (!settings_)
        Fail("Failed to set data for '%1'", name);
    settings_->setValue(name, encoded);
    // Recorded before the status check so that a later Flush can name the value that was last
    // written.
    lastWritten_ = name;
    if (settings_->status() != QSettings::NoError)
        Fail("Failed to set data for '%1'", name);
}

void Registry::WriteString(const QString& name, const QString& value) { Put(name, kText + value); }

void Registry::WriteInteger(const QString& name, std::int32_t value) {
    Put(name, kDword + QString::number(value));
}

void Registry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void Registry::WriteFloat(const QString& name, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    WriteBinary(name, bytes);
}

void Registry::WriteBinary(const QString& name, const QByteArray& bytes) {
    Put(name, kBinary + QString::fromLatin1(bytes.toHex()));
}

void Registry::Flush() {
    if (!settings_)
        return;
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        Fail("Failed to set data for '%1'", lastWritten_);
}

} // namespace platform
