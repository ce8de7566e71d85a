#include "platform/office/LockFiles.h"
#include "platform/core/System.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office {

namespace {

constexpr char kOwner[] = "Dravonel";
constexpr char kProcess[] = "dravonel-pid:";

QString HostName() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return QString::fromLocal8Bit(host);
}

QString UserName() {
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

// LibreOffice's fields are separated by "," and end with ";"; both are escaped with "\".
QString Escaped(QString field) {
    field.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    field.replace(QLatin1Char(','), QLatin1String("\\,"));
    field.replace(QLatin1Char(';'), QLatin1String("\\;"));
    return field;
}

QStringList Fields(const QString& text) {
    QStringList fields(QString{});
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size())
            fields.last() += text[++i];
        else if (c == QLatin1Char(','))
            fields << QString();
        else if (c == QLatin1Char(';'))
            break;
        else
            fields.last() += c;
    }
    return fields;
}

// A tag of this machine: its name and, where the system keeps one, its id, so that a folder
// shared between machines (or containers of one name) keeps the files of processes this machine
// cannot see.
const QByteArray& MachineTag() {
    static const QByteArray tag = [] {
        QByteArray id;
        for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            QFile f(QString::fromLatin1(file));
            if (f.open(QIODevice::ReadOnly) && !(id = f.read(256).trimmed()).isEmpty())
                break;
        }
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : HostName().toUtf8() + '\0' + id)
            hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        return QByteArray::number(qulonglong(hash), 16).rightJustified(16, '0');
    }();
    return tag;
}

// The tag marks carried before the machine's id was added: this machine's name alone. What a
// killed process of that version left is removed by the same rules.
const QByteArray& EarlierHostTag() {
    static const QByteArray tag = [] {
        std::uint32_t hash = 2166136261u;
        for (const char c : HostName().toUtf8())
            hash = (hash ^ std::uint8_t(c)) * 16777619u;
        return QByteArray::number(hash, 16).rightJustified(8, '0');
    }();
    return tag;
}

enum class LockState {
    None,     // no such file
    Stale,    // ours, for a process of this machine that has ended (killed, crashed)
    Own,      // written by this process
    Held,     // another program's, or ours for a process that still runs
    Unusable, // no regular file that can be read
};

// Unsure (no such process id, or another user's process) counts as running.
bool IsRunning(long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    return !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

// A lock file opened for reading, closed at the end of the scope; fd is -1 for anything but a
// regular file that can be opened.
struct OpenLock {
    explicit OpenLock(const QByteArray& path) {
        QString reason;
        fd = platform::OpenRegularFile(QFile::decodeName(path), O_RDONLY, reason);
    }
    ~OpenLock() {
        if (fd >= 0)
            ::close(fd);
    }
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;
    int fd = -1;
};

// What a lock file says, read from its start: 4 KiB hold any lock format's fields. False when
// it cannot be read.
bool ReadLock(int fd, QByteArray& text) {
    text.resize(4096);
    ssize_t got;
    while ((got = ::pread(fd, text.data(), size_t(text.size()), 0)) < 0 && errno == EINTR) {
    }
    if (got < 0)
        return false;
    text.truncate(got);
    return true;
}

LockState StateOf(const QByteArray& text) {
    const QStringList fields = Fields(QString::fromUtf8(text));
    if (fields.size() < 5 || fields[0] != QLatin1String(kOwner) || fields[2] != HostName() ||
        !fields[4].startsWith(QLatin1String(kProcess)))
        return LockState::Held;
    // "PID@MACHINE"; a lock of an earlier version has no machine tag, and the host name decides.
    const QString process = fields[4].mid(int(sizeof kProcess) - 1);
    const qsizetype at = process.indexOf(QLatin1Char('@'));
    bool ok = false;
    const long pid = process.left(at).toLong(&ok);
    if (!ok || (at >= 0 && process.mid(at + 1) != QLatin1String(MachineTag())))
        return LockState::Held;
    if (pid == long(::getpid()))
        return LockState::Own;
    return IsRunning(pid) ? LockState::Held : LockState::Stale;
}

// Never waits: a FIFO or a device under the lock's name is not opened for reading. `content`
// receives what a readable lock holds.
LockState Examine(const QString& lockPath, QByteArray* content = nullptr) {
    struct stat st {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) != 0)
        return LockState::None;
    const OpenLock lock(QFile::encodeName(lockPath));
    QByteArray text;
    if (lock.fd < 0 || !ReadLock(lock.fd, text))
        return LockState::Unusable;
    if (content)
        *content = text;
    return StateOf(text);
}

QString LibreOfficeLock(const QString& path) {
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

FoundLock LockBeside(const QString& path, bool othersOnly) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return {};
    const QString folder = info.path() + QLatin1Char('/');
    const QString candidates[] = {
        QStringLiteral(".~lock.") + name + QLatin1Char('#'),
        QStringLiteral("~$") + name,
        QStringLiteral("~$") + name.mid(2),
    };
    for (const QString& lock : candidates) {
        if (lock.size() <= 2)
            continue;
        QByteArray content;
        switch (Examine(folder + lock, &content)) {
        case LockState::Held:
            return {folder + lock, false, content};
        case LockState::Unusable:
            return {folder + lock, true, {}};
        case LockState::Own:
            if (!othersOnly)
                return {folder + lock, false, content};
            break;
        case LockState::None:
        case LockState::Stale:
            break;
        }
    }
    return {};
}

constexpr char kMark[] = ".~dravonel-";

std::atomic<LockStepHook> stepHook{nullptr};

int RenameOntoFreeName(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::atomic<RenameNoReplace> renameNoReplace{&RenameOntoFreeName};

void Step(LockStep step) {
    if (const LockStepHook hook = stepHook.load())
        hook(step);
}

// A field of a lock as the user may read it: printable, on one line, not too long.
QString Readable(QString field) {
    field.removeIf([](QChar c) { return !c.isPrint(); });
    field = field.simplified();
    constexpr int kLongest = 64;
    if (field.size() > kLongest)
        field = field.left(kLongest - 1) + QChar(0x2026);
    return field;
}

// Microsoft Office's lock: the name's length in one byte and the name in an 8-bit code page of
// the writer's; at byte 54 (Word) or 55 (Excel, PowerPoint) the length again in two bytes and the
// name in UTF-16LE, which alone is read. Empty when the lock is not laid out so.
QString MicrosoftOwner(const QByteArray& content) {
    const int length = content.isEmpty() ? 0 : std::uint8_t(content[0]);
    if (length == 0 || length > 52)
        return {};
    for (const int at : {54, 55}) {
        if (content.size() < at + 2 + 2 * length || std::uint8_t(content[at]) != length ||
            content[at + 1] != 0)
            continue;
        QString name;
        for (int i = at + 2; i < at + 2 + 2 * length; i += 2)
            name += QChar(char16_t(std::uint8_t(content[i]) | std::uint8_t(content[i + 1]) << 8));
        return name;
    }
    return {};
}

// Who wrote a lock, on which machine and when, as far as its format tells.
QStringList Writer(const QString& lockPath, const QByteArray& content) {
    QStringList parts;
    if (QFileInfo(lockPath).fileName().startsWith(QLatin1String("~$"))) {
        if (const QString owner = Readable(MicrosoftOwner(content)); !owner.isEmpty())
            parts << owner;
        return parts;
    }
    // LibreOffice's: the user's name, the system user, the machine, the time.
    const QStringList fields = Fields(QString::fromUtf8(content));
    const QString labels[] = {QString(), QStringLiteral("пользователь "),
                              QStringLiteral("компьютер "), QString()};
    for (int i = 0; i < 4 && i < fields.size(); ++i)
        if (const QString field = Readable(fields[i]); !field.isEmpty())
            parts << labels[i] + field;
    return parts;
}

bool IsRandomPart(const char* s) {
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// A name of this process's mark in `folder`, its last six characters to be made unique.
QByteArray MarkedName(const QByteArray& folder) {
    return folder + '/' + kMark + MachineTag() + '-' + QByteArray::number(::getpid()) + "-XXXXXX";
}

// Moves `from` to a new name of this process's mark in `folder`, where no other program looks;
// false when `from` could not be moved (gone meanwhile). The name is taken only if free: renaming
// over a file makes ext4 write the renamed file's data out first, which costs a lock's release
// more than all the rest of an open.
bool MoveAside(const QByteArray& from, const QByteArray& folder, QByteArray& aside) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 16; ++attempt) {
        aside = MarkedName(folder);
        std::uint64_t bits = QRandomGenerator::global()->generate64();
        for (qsizetype i = aside.size() - 6; i < aside.size(); ++i, bits /= 62)
            aside[i] = kAlphabet[bits % 62];
        if (renameNoReplace.load()(from.constData(), aside.constData()) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    aside.clear();
    // A file system that cannot refuse to replace: a new file of the mark, replaced.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    const int fd = CreateMarkedFile(folder, aside);
    if (fd >= 0) {
        ::close(fd);
        if (::rename(from.constData(), aside.constData()) == 0)
            return true;
        const int error = errno;
        ::unlink(aside.constData());
        errno = error;
    }
    aside.clear();
    return false;
}

} // namespace

LockStepHook SetLockStepHook(LockStepHook hook) {
    return stepHook.exchange(hook);
}

RenameNoReplace SetRenameNoReplace(RenameNoReplace rename) {
    return renameNoReplace.exchange(rename);
}

int LongestLockableName() {
    return NAME_MAX - int(std::strlen(".~lock.#"));
}

int CreateMarkedFile(const QByteArray& folder, QByteArray& name) {
    name = MarkedName(folder);
    return ::mkostemp(name.data(), O_CLOEXEC);
}

bool IsMarkedLeftover(const char* entry) {
    const char* p = nullptr;
    for (const QByteArray* tag : {&MachineTag(), &EarlierHostTag()}) {
        const QByteArray prefix = kMark + *tag + '-';
        if (std::strncmp(entry, prefix.constData(), size_t(prefix.size())) == 0) {
            p = entry + prefix.size();
            break;
        }
    }
    if (!p)
        return false;
    long pid = 0;
    int digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)) && digits < 10; ++p, ++digits)
        pid = pid * 10 + (*p - '0');
    if (digits == 0 || *p != '-' || !IsRandomPart(p + 1))
        return false;
    p += 7;
    if (*p == '.' && IsRandomPart(p + 1))
        p += 7;
    return *p == '\0' && pid != long(::getpid()) && !IsRunning(pid);
}

FoundLock FindLock(const QString& path, bool othersOnly) {
    if (FoundLock found = LockBeside(path, othersOnly); !found.path.isEmpty())
        return found;
    const QString real = ResolvedPath(path);
    if (real == QFileInfo(path).absoluteFilePath())
        return {};
    return LockBeside(real, othersOnly);
}

QString LockDescription(const FoundLock& lock) {
    const QString name =
        QStringLiteral("файл блокировки \"%1\"").arg(QDir::toNativeSeparators(lock.path));
    if (lock.unusable)
        return name + QStringLiteral(" не является обычным файлом или не читается; если файл "
                                     "никем не открыт, удалите файл блокировки");
    QString holds = QStringLiteral(" пуст");
    if (!lock.content.isEmpty()) {
        const QStringList writer = Writer(lock.path, lock.content);
        holds = writer.isEmpty() ? QStringLiteral(" (кем он записан, не указано)")
                                 : QStringLiteral(" (записан: ") +
                                       writer.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return name + holds +
           QStringLiteral("; если записавшая его программа уже не работает, удалите файл "
                          "блокировки, и файл освободится");
}

QString InUseReason(const FoundLock& lock) {
    return (lock.unusable ? QStringLiteral("считается открытым другой программой: ")
                          : QStringLiteral("открыт другой программой: ")) +
           LockDescription(lock);
}

QString ResolvedPath(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    // As the system follows links, at most 40 in a row.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return current;
        current = QDir::cleanPath(target);
    }
    return current;
}

bool IsOpenElsewhere(const QString& path) {
    return !FindLock(path).path.isEmpty();
}

LockFile::LockFile(const QString& path) {
    const QString target = ResolvedPath(path);
    const QByteArray lock = QFile::encodeName(LibreOfficeLock(target));
    const QByteArray folder = QFile::encodeName(QFileInfo(target).path());
    const QByteArray bytes =
        (QStringList{QLatin1String(kOwner), Escaped(UserName()), Escaped(HostName()),
                     QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                     QLatin1String(kProcess) + QString::number(::getpid()) + QLatin1Char('@') +
                         QLatin1String(MachineTag())}
             .join(QLatin1Char(',')) +
         QLatin1Char(';'))
            .toUtf8();
    // The lock appears whole, linked from a written copy: one killed half-written would read as
    // another program's for good. The copy carries this process's mark, so no save removes it
    // while this process runs, and the next save removes it when a kill leaves it behind.
    QByteArray copy;
    const int fd = CreateMarkedFile(folder, copy);
    if (fd < 0)
        return;
    struct stat st {};
    const bool written = ::fchmod(fd, 0644) == 0 &&
                         ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                         ::fstat(fd, &st) == 0;
    ::close(fd);
    // A stale lock is taken over by one taker at a time: each holds it (flock) while it looks at
    // it, and one that finds it held leaves it to that one, which takes it or finds it live. So no
    // taker moves aside a lock another has just put in its place. The one whose turn it is moves
    // the lock to a name of its own and examines it there, where no other program can reach it:
    // what is not stale after all goes back.
    QByteArray aside;
    for (int attempt = 0; written && attempt < 3; ++attempt) {
        if (::link(copy.constData(), lock.constData()) == 0) {
            lockPath_ = lock;
            content_ = bytes;
            device_ = st.st_dev;
            inode_ = st.st_ino;
            break;
        }
        if (errno != EEXIST)
            break;
        const OpenLock found(lock);
        if (found.fd < 0) {
            struct stat gone {};
            if (::lstat(lock.constData(), &gone) != 0 && errno == ENOENT)
                continue; // released meanwhile
            break;
        }
        // A file system without locks leaves only the examination aside.
        if (::flock(found.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            break;
        struct stat opened {};
        struct stat named {};
        if (::fstat(found.fd, &opened) != 0 || ::stat(lock.constData(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
            continue; // replaced or released meanwhile
        QByteArray text;
        if (!ReadLock(found.fd, text) || StateOf(text) != LockState::Stale)
            break;
        Step(LockStep::Examined);
        if (!aside.isEmpty())
            ::unlink(aside.constData()); // a stale lock moved aside before
        if (!MoveAside(lock, folder, aside))
            continue; // removed meanwhile
        Step(LockStep::MovedAside);
        if (Examine(QFile::decodeName(aside)) != LockState::Stale) {
            // Another program's lock, put there since it was examined: back it goes, unless a
            // third has locked the file meanwhile.
            ::link(aside.constData(), lock.constData());
            break;
        }
    }
    if (!aside.isEmpty())
        ::unlink(aside.constData());
    ::unlink(copy.constData());
}

bool LockFile::IsOwn(const QByteArray& path) const {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device_ ||
        st.st_ino != inode_)
        return false;
    const OpenLock lock(path);
    QByteArray text;
    return lock.fd >= 0 && ReadLock(lock.fd, text) && text == content_;
}

LockFile::~LockFile() {
    // Another program may have written its own lock over this one, in place or by replacing it:
    // that stays. It is moved aside and looked at there, so that one written meanwhile is not
    // removed unseen but put back.
    if (!IsHeld() || !IsOwn(lockPath_))
        return;
    Step(LockStep::Releasing);
    QByteArray aside;
    if (!MoveAside(lockPath_, lockPath_.left(lockPath_.lastIndexOf('/')), aside)) {
        // No name aside to be had: removed where it is, if still ours as seen now.
        if (errno != ENOENT && IsOwn(lockPath_))
            ::unlink(lockPath_.constData());
        return;
    }
    if (!IsOwn(aside))
        ::link(aside.constData(), lockPath_.constData());
    ::unlink(aside.constData());
}

} // namespace office
