#include "platform/office/LockFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <csignal>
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

// A lock written by this program on this machine for a process that has ended (killed, crashed).
bool IsStale(const QString& lockPath) {
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList fields = Fields(QString::fromUtf8(file.read(4096)));
    if (fields.size() < 5 || fields[0] != QLatin1String(kOwner) || fields[2] != HostName() ||
        !fields[4].startsWith(QLatin1String(kProcess)))
        return false;
    bool ok = false;
    const long pid = fields[4].mid(int(sizeof kProcess) - 1).toLong(&ok);
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString LibreOfficeLock(const QString& path) {
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

bool LockedBeside(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return false;
    const QString folder = info.path() + QLatin1Char('/');
    const QString candidates[] = {
        QStringLiteral(".~lock.") + name + QLatin1Char('#'),
        QStringLiteral("~$") + name,
        QStringLiteral("~$") + name.mid(2),
    };
    for (const QString& lock : candidates)
        if (lock.size() > 2 && QFileInfo(folder + lock).isFile() && !IsStale(folder + lock))
            return true;
    return false;
}

} // namespace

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
    if (LockedBeside(path))
        return true;
    const QString real = ResolvedPath(path);
    return real != QFileInfo(path).absoluteFilePath() && LockedBeside(real);
}

LockFile::LockFile(const QString& path) {
    const QByteArray lock = QFile::encodeName(LibreOfficeLock(ResolvedPath(path)));
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && !(errno == EEXIST && attempt == 0 && IsStale(QFile::decodeName(lock)) &&
                        ::unlink(lock.constData()) == 0))
            return;
    }
    const QString entry =
        QStringList{QLatin1String(kOwner), Escaped(UserName()), Escaped(HostName()),
                    QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                    QLatin1String(kProcess) + QString::number(::getpid())}
            .join(QLatin1Char(',')) +
        QLatin1Char(';');
    const QByteArray bytes = entry.toUtf8();
    struct stat st {};
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                         ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(lock.constData());
        return;
    }
    lockPath_ = lock;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

LockFile::~LockFile() {
    struct stat st {};
    // Only our own: another program may have replaced a lock it thought stale.
    if (IsHeld() && ::lstat(lockPath_.constData(), &st) == 0 && st.st_dev == device_ &&
        st.st_ino == inode_)
        ::unlink(lockPath_.constData());
}

} // namespace office
