#include "platform/office/LockFiles.h"
#include "platform/core/System.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <pwd.h>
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

// Never waits: a FIFO or a device under the lock's name is not opened for reading.
LockState Examine(const QString& lockPath) {
    struct stat st {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) != 0)
        return LockState::None;
    QString reason;
    const int fd = platform::OpenRegularFile(lockPath, O_RDONLY, reason);
    if (fd < 0)
        return LockState::Unusable;
    char text[4096];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    if (got < 0)
        return LockState::Unusable;
    const QStringList fields = Fields(QString::fromUtf8(text, got));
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
        switch (Examine(folder + lock)) {
        case LockState::Held:
            return {folder + lock, false};
        case LockState::Unusable:
            return {folder + lock, true};
        case LockState::Own:
            if (!othersOnly)
                return {folder + lock, false};
            break;
        case LockState::None:
        case LockState::Stale:
            break;
        }
    }
    return {};
}

constexpr char kMark[] = ".~dravonel-";

bool IsRandomPart(const char* s) {
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

} // namespace

int LongestLockableName() {
    return NAME_MAX - int(std::strlen(".~lock.#"));
}

int CreateMarkedFile(const QByteArray& folder, QByteArray& name) {
    name = folder + '/' + kMark + MachineTag() + '-' + QByteArray::number(::getpid()) + "-XXXXXX";
    return ::mkostemp(name.data(), O_CLOEXEC);
}

bool IsMarkedLeftover(const char* entry) {
    const QByteArray prefix = kMark + MachineTag() + '-';
    if (std::strncmp(entry, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    const char* p = entry + prefix.size();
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

QString InUseReason(const FoundLock& lock) {
    const QString name = QDir::toNativeSeparators(lock.path);
    if (lock.unusable)
        return QStringLiteral("считается открытым другой программой: файл блокировки \"%1\" "
                              "не является обычным файлом или не читается; если файл никем не "
                              "открыт, удалите файл блокировки")
            .arg(name);
    return QStringLiteral("открыт другой программой (файл блокировки \"%1\")").arg(name);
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
    const int fd = CreateMarkedFile(QFile::encodeName(QFileInfo(target).path()), copy);
    if (fd < 0)
        return;
    struct stat st {};
    const bool written = ::fchmod(fd, 0644) == 0 &&
                         ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                         ::fstat(fd, &st) == 0;
    ::close(fd);
    // A stale lock is first moved to a name of this process's own and examined there, where no
    // other process taking it over can reach it: of two such, one moves it and the other finds
    // nothing to move or a live lock, so only one of them links its own.
    QByteArray aside;
    for (int attempt = 0; written && attempt < 3; ++attempt) {
        if (::link(copy.constData(), lock.constData()) == 0) {
            lockPath_ = lock;
            device_ = st.st_dev;
            inode_ = st.st_ino;
            break;
        }
        if (errno != EEXIST)
            break;
        const LockState state = Examine(QFile::decodeName(lock));
        if (state == LockState::None)
            continue; // released meanwhile
        if (state != LockState::Stale)
            break;
        if (aside.isEmpty()) {
            const int asideFd =
                CreateMarkedFile(QFile::encodeName(QFileInfo(target).path()), aside);
            if (asideFd < 0)
                break;
            ::close(asideFd);
        }
        if (::rename(lock.constData(), aside.constData()) != 0)
            continue; // another process moved it first
        if (Examine(QFile::decodeName(aside)) != LockState::Stale) {
            // Another process's lock, put there since it was examined: back it goes, unless a
            // third has locked the file meanwhile.
            ::link(aside.constData(), lock.constData());
            break;
        }
    }
    if (!aside.isEmpty())
        ::unlink(aside.constData());
    ::unlink(copy.constData());
}

LockFile::~LockFile() {
    struct stat st {};
    // Only our own: another program may have replaced a lock it thought stale.
    if (IsHeld() && ::lstat(lockPath_.constData(), &st) == 0 && st.st_dev == device_ &&
        st.st_ino == inode_)
        ::unlink(lockPath_.constData());
}

} // namespace office
