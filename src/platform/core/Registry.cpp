/*
 * Keeps registry-style typed values in one INI-like text file, with one section for each key path
 * below a fixed root. OpenKey loads the whole file once into Content. Reads and writes then work
 * on that in-memory copy, and Put and DeleteValue also record each change in pending_. Flush,
 * which CloseKey and the destructor also call, rereads the file under StoreLock, applies only the
 * pending changes, and replaces the file atomically. StoreLock is counted per process, so nested
 * holders share one QLockFile.
 */
#include "platform/core/Registry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Values by section, then by name, in their stored (typed) form.
struct Registry::Content {
    // Stored values keep their type tag, for example "dword:5"; the Read methods check the tag.
    std::map<QString, std::map<QString, QString>> sections;
    // Set when any line could not be parsed. It makes Flush rewrite the file even with nothing
    // pending, which drops the unreadable lines.
    bool damaged = false;
};

namespace {

// Stored form of a value: a type tag, a colon, the data.
const QString kText = QStringLiteral("sz:");
// Data for an integer, written in decimal.
const QString kDword = QStringLiteral("dword:");
// Data for binary bytes and doubles, written as lowercase hex.
const QString kBinary = QStringLiteral("hex:");
// Keys must begin with this prefix, matched case-insensitively. Whatever follows it becomes the
// section name.
const QString kRoot = QStringLiteral("Software\\Dravonel");

// An empty folder means the standard generic configuration location (see StoreFile).
QString& StoreFolder() {
    static QString folder;
    return folder;
}

// Raises ERegistryException with the value name placed into the Latin-1 pattern.
[[noreturn]] void Fail(const char* pattern, const QString& name) {
    throw ERegistryException(QString::fromLatin1(pattern).arg(name));
}

// The patterns below are UTF-8, so they are decoded with fromUtf8. The path is shown with native
// separators, followed by the reason.
[[noreturn]] void FailFile(const char* pattern, const QString& file, const QString& reason) {
    throw ERegistryException(
        QString::fromUtf8(pattern).arg(QDir::toNativeSeparators(file), reason));
}

// %1 is the file and %2 the reason, for read and write failures.
const char* kCannotRead = "Не удалось прочитать файл настроек \"%1\": %2";
const char* kCannotWrite = "Не удалось записать файл настроек \"%1\": %2";

// Reason text used when the path exists but is not a regular file.
QString NotRegularReason() { return QStringLiteral("это не обычный файл"); }

bool IsHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The INI value syntax of the settings files: plain text, or double-quoted text with
// backslash escapes (as QSettings writes it). Returns nothing for an unfinished quote.
std::optional<QString> UnescapedValue(const QString& raw) {
    const QString text = raw.trimmed();
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Quotes only toggle quoting and are dropped. Escapes are decoded inside and outside
        // quotes, so "a\tb" in quotes gives a tab between a and b.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        // A backslash as the last character is kept literally.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar e = text[++i];
        switch (e.unicode()) {
        case 'a': out += QChar(7); break;
        case 'b': out += QChar(8); break;
        case 'f': out += QChar(12); break;
        case 'n': out += QChar(10); break;
        case 'r': out += QChar(13); break;
        case 't': out += QChar(9); break;
        case 'v': out += QChar(11); break;
        // Reads every following hex digit, however many there are, which is why EscapedValue also
        // escapes a hex digit that follows a \x escape.
        case 'x': {
            char32_t code = 0;
            while (i + 1 < text.size() && IsHexDigit(text[i + 1]))
                code = code * 16 + char32_t(QString(text[++i]).toUInt(nullptr, 16));
            out += QString::fromUcs4(&code, 1);
            break;
        }
        default:
            // Octal escapes likewise run on over every following octal digit.
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                char32_t code = char32_t(e.unicode() - u'0');
                while (i + 1 < text.size() && text[i + 1] >= QLatin1Char('0') &&
                       text[i + 1] <= QLatin1Char('7'))
                    code = code * 8 + char32_t(text[++i].unicode() - u'0');
                out += QString::fromUcs4(&code, 1);
            } else {
                out += e; // \\ \" \' \? and anything else stand for themselves
            }
        }
    }
    // An odd number of quotes makes the line unreadable, and ReadStore marks the store damaged.
    if (quoted)
        return std::nullopt;
    return out;
}

QString EscapedValue(const QString& value) {
    // A value is written bare only if it has no surrounding blanks, no control characters and none
    // of the INI special marks. Anything else is quoted.
    bool plain = value.trimmed() == value;
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral(",;=\"\\#[]").contains(c))
            plain = false;
    if (plain)
        return value;
    QString out = QStringLiteral("\"");
    bool escapeDigit = false;
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == u'\n') {
            out += QStringLiteral("\\n");
        } else if (u == u'\r') {
            out += QStringLiteral("\\r");
        } else if (u == u'\t') {
            out += QStringLiteral("\\t");
        } else if (u < 0x20 || u == 0x7F || (escapeDigit && IsHexDigit(c))) {
            // A hex escape runs on over hex digits, so a digit after one is escaped as well.
            out += QStringLiteral("\\x%1").arg(u, 0, 16);
            // For "\x01" followed by "a", this gives \x1\x61. Without the second escape the reader
            // would take "1a" as one code.
            escapeDigit = true;
            continue;
        } else {
            out += c;
        }
        escapeDigit = false;
    }
    return out + QLatin1Char('"');
}

// Reads the store without ever blocking on a FIFO or a device: only a regular file is read.
// A missing file is an empty store.
Registry::Content ReadStore(const QString& file) {
    Registry::Content content;
    QString reason;
    // The open fails for a path that is not a regular file, so a FIFO or device is reported as an
    // error instead of being read.
    const int fd = OpenRegularFile(file, O_RDONLY, reason);
    if (fd < 0) {
        // errno is checked right after the failed open, so only a file that does not exist counts
        // as empty.
        if (errno == ENOENT)
            return content;
        FailFile(kCannotRead, file, reason);
    }
    QFile f;
    // With AutoCloseHandle, QFile owns the descriptor once open succeeds; if open fails the
    // descriptor is closed here.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        FailFile(kCannotRead, file, f.errorString());
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        FailFile(kCannotRead, file, f.errorString());

    // A line that is no section, no value and not blank makes the file damaged; what can be
    // read is read all the same.
    std::map<QString, QString>* section = nullptr;
    // Lines may end in "\n" or "\r\n".
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A new stateless decoder for each line, so a bad byte sequence damages only its own line.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = QString(utf8(line)).trimmed();
        if (utf8.hasError() || text.contains(QChar(0))) {
            content.damaged = true;
            continue;
        }
        if (text.isEmpty())
            continue;
        // "[]" is not a section header. It falls through to value parsing, has no '=', and marks
        // the store damaged.
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')) &&
            text.size() > 2) {
            section = &content.sections[text.mid(1, text.size() - 2)];
            continue;
        }
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        // eq > 0 rejects a line that begins with '=', since it has no name.
        const QString name = eq > 0 ? text.left(eq).trimmed() : QString();
        const std::optional<QString> value =
            name.isEmpty() ? std::nullopt : UnescapedValue(text.mid(eq + 1));
        // A value before any section header is counted as damaged, not read. A repeated name keeps
        // its last value.
        if (!section || !value) {
            content.damaged = true;
            continue;
        }
        (*section)[name] = *value;
    }
    return content;
}

QByteArray Serialised(const Registry::Content& content) {
    QString text;
    for (const auto& [section, values] : content.sections) {
        // Empty sections, for example those left after every value was deleted, are not written.
        if (values.empty())
            continue;
        // A blank line separates sections. std::map writes sections and names in sorted order.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section + QStringLiteral("]\n");
        for (const auto& [name, value] : values)
            text += name + QLatin1Char('=') + EscapedValue(value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// One new file, flushed to the disk and renamed over the old one: after a failure the old file
// is untouched.
void WriteStore(const QString& file, const Registry::Content& content) {
    const QFileInfo info(file);
    // Refuses to replace a directory, FIFO or similar path with a file.
    if (info.exists() && !info.isFile())
        FailFile(kCannotWrite, file, NotRegularReason());
    if (!QDir().mkpath(info.absolutePath()))
        FailFile(kCannotWrite, file,
                 QStringLiteral("не удалось создать папку \"%1\"")
                     .arg(QDir::toNativeSeparators(info.absolutePath())));
    const QByteArray bytes = Serialised(content);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        FailFile(kCannotWrite, file, out.errorString());
    // fsync runs before commit, so the data is on disk before the rename makes it the store.
    if (out.write(bytes) != bytes.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        const QString reason = out.error() != QFileDevice::NoError ? out.errorString()
                                                                   : SystemReason(errno);
        // Discards the temporary file so the old store stays as it was.
        out.cancelWriting();
        FailFile(kCannotWrite, file, reason);
    }
    if (!out.commit())
        FailFile(kCannotWrite, file, out.errorString());
    // Syncs the directory so the rename itself is durable. If the directory cannot be opened, this
    // step is skipped without error.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// depth counts live StoreLock objects in the process. file is set only while the outermost one
// holds the lock file.
struct LockState {
    int depth = 0;
    std::unique_ptr<QLockFile> file;
};

LockState& Lock() {
    static LockState state;
    return state;
}

} // namespace

StoreLock::StoreLock() {
    LockState& state = Lock();
    // Nested locks only count. ReadStore inside Flush, or OpenKey under an outer lock, therefore
    // does not try to take the lock file a second time.
    if (state.depth++ > 0)
        return;
    const QString file = Registry::StoreFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    // Waits up to 10000 ms. If the lock is still held elsewhere, file stays empty and the caller
    // carries on without it.
    if (lock->tryLock(10000))
        state.file = std::move(lock);
}

StoreLock::~StoreLock() {
    LockState& state = Lock();
    // The outermost lock to end destroys the QLockFile, which releases it.
    if (--state.depth == 0)
        state.file.reset();
}

Registry::Registry() = default;
// Closing flushes pending changes, so a Registry that goes out of scope still writes them.
Registry::~Registry() { CloseKey(); }

void Registry::SetStoreFolder(const QString& folder) { StoreFolder() = folder; }

QString Registry::StoreFile() {
    QString folder = StoreFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Dravonel/Dravonel.conf");
}

bool Registry::OpenKey(const QString& key, bool canCreate) {
    // A missing key is never an error here, because sections are created on first write.
    Q_UNUSED(canCreate);
    QString path = key;
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    if (!path.startsWith(kRoot, Qt::CaseInsensitive))
        return false;
    path = path.mid(kRoot.size());
    // The root must be followed by a backslash or nothing, so a name that merely starts with the
    // root text is refused.
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('\\')))
        return false;
    // Subkeys become '/'-separated section names: root\Options\Grid selects section
    // "Options/Grid".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // The root key alone has no section and is refused.
    if (path.isEmpty())
        return false;
    // The file is read only on the first open. Opening another key later switches group_ but keeps
    // the loaded content and the pending changes.
    if (!content_) {
        StoreLock lock;
        content_ = std::make_unique<Content>(ReadStore(StoreFile()));
    }
    group_ = path;
    return true;
}

void Registry::CloseKey() {
    if (!content_)
        return;
    try {
        // Flush errors are swallowed here, since the destructor calls this. Changes that failed to
        // write are lost.
        Flush();
    } catch (const ERegistryException&) {
    }
    content_.reset();
    pending_.clear();
    group_.clear();
}

// Returns the tagged form, or an empty text when nothing is open or the value is missing.
QString Registry::Stored(const QString& name) const {
    if (!content_)
        return {};
    const auto section = content_->sections.find(group_);
    if (section == content_->sections.end())
        return {};
    const auto value = section->second.find(name);
    return value == section->second.end() ? QString() : value->second;
}

bool Registry::ValueExists(const QString& name) const {
    if (!content_)
        return false;
    const auto section = content_->sections.find(group_);
    return section != content_->sections.end() && section->second.count(name) > 0;
}

bool Registry::DeleteValue(const QString& name) {
    if (!ValueExists(name))
        return false;
    // Removed from memory now. The nullopt entry makes Flush erase the value from the file as
    // well.
    content_->sections[group_].erase(name);
    pending_[{group_, name}] = std::nullopt;
    return true;
}

QString Registry::ReadString(const QString& name) const {
    // A missing string reads as empty, while missing integers and floats throw.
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
    // Parsed as 64 bits and then range-checked, so "dword:3000000000" raises a read failure
    // instead of wrapping.
    qlonglong v = s.mid(kDword.size()).toLongLong(&ok);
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
    // More than 8 bytes is reported as a failed read; fewer than 8 as the wrong type.
    if (bytes.size() > 8)
        Fail("Failed to get data for '%1'", name);
    if (bytes.size() != 8)
        Fail("Invalid data type for '%1'", name);
    // Stored little-endian, as the registry holds a REG_BINARY double.
    std::uint64_t bits = 0;
    // Byte 0 ends up least significant, the same order that WriteFloat writes.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    double value;
    // The bits are copied, not converted, so the double comes back exactly as written.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Registry::Put(const QString& name, const QString& encoded) {
    // Writing needs an open key.
    if (!content_)
        Fail("Failed to set data for '%1'", name);
    content_->sections[group_][name] = encoded;
    // Only the last write for a section and name is kept for Flush.
    pending_[{group_, name}] = encoded;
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
    // Nothing pending and nothing damaged leaves the file untouched.
    if (!content_ || (pending_.empty() && !content_->damaged))
        return;
    StoreLock lock;
    const QString file = StoreFile();
    auto pending = std::move(pending_);
    // A moved-from map has a valid but unspecified state, so it is cleared to make sure it is
    // empty.
    pending_.clear();
    // Merged into the file as it is now, so values another instance wrote meanwhile stay.
    Content current = ReadStore(file);
    // Starts from the current file, not from content_, so only this object's own changes override
    // the file.
    Content merged = current;
    merged.damaged = false;
    // A deleted name is erased. If its section is left empty, Serialised omits the section.
    for (const auto& [key, value] : pending) {
        if (value)
            merged.sections[key.first][key.second] = *value;
        else
            merged.sections[key.first].erase(key.second);
    }
    try {
        WriteStore(file, merged);
    } catch (const ERegistryException&) {
        // Nothing is retried later: what the file holds is what this object now reads.
        *content_ = std::move(current);
        // The file was just read, so the damaged flag is cleared. A later Flush with nothing
        // pending then does not rewrite the file.
        content_->damaged = false;
        throw;
    }
    *content_ = std::move(merged);
}

// A section that is present but empty does not count, so a store whose values were all deleted is
// empty.
bool Registry::StoreEmpty() const {
    if (!content_)
        return true;
    for (const auto& [section, values] : content_->sections)
        if (!values.empty())
            return false;
    return true;
}

bool Registry::StoreDamaged() const { return content_ && content_->damaged; }

} // namespace platform
