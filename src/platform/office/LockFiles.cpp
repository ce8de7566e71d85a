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
    const QString target = ResolvedPath(path);
    const QByteArray lock = QFile::encodeName(LibreOfficeLock(target));
    const QByteArray bytes =
        (QStringList{QLatin1String(kOwner), Escaped(UserName()), Escaped(HostName()),
                     QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                     QLatin1String(kProcess) + QString::number(::getpid())}
             .join(QLatin1Char(',')) +
         QLatin1Char(';'))
            .toUtf8();
    // The lock appears whole, linked from a written copy: one killed half-written would read as
    // another program's for good. The copy is named as a save's temporary file, so the next save
    // removes it when a kill leaves it behind.
    const QFileInfo info(target);
    QByteArray copy = QFile::encodeName(info.path()) + "/." + QFile::encodeName(info.fileName()) +
                      ".XXXXXX";
    const int fd = ::mkstemp(copy.data());
    if (fd < 0)
        return;
    struct stat st {};
    const bool written = ::fchmod(fd, 0644) == 0 &&
                         ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                         ::fstat(fd, &st) == 0;
    ::close(fd);
    for (int attempt = 0; written && attempt < 2; ++attempt) {
        if (::link(copy.constData(), lock.constData()) == 0) {
            lockPath_ = lock;
            device_ = st.st_dev;
            inode_ = st.st_ino;
            break;
        }
        if (!(errno == EEXIST && attempt == 0 && IsStale(QFile::decodeName(lock)) &&
              ::unlink(lock.constData()) == 0))
            break;
    }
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
