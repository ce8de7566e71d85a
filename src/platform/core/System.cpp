/*
 * Holds the process-wide settings behind the platform calls: an application folder override and
 * three installable callbacks. Each is kept in a function-local static and swapped by a setter
 * that returns the one it replaced, so a test can restore it. Also turns errno values into user
 * texts, and opens files only when they are regular, never blocking on a FIFO or a device.
 */
#include "platform/core/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString& FolderOverride() {
    static QString folder;
    return folder;
}

DesktopOpener& Opener() {
    static DesktopOpener opener;
    return opener;
}

HelpViewer& Viewer() {
    static HelpViewer viewer;
    return viewer;
}

AvailabilityQuery& Availability() {
    static AvailabilityQuery query;
    return query;
}

} // namespace

QString LocaleDecimalSeparator(const QLocale& locale) { return locale.decimalPoint(); }

QString SystemReason(int error) {
    // Related codes share one text (EACCES and EPERM, EMFILE and ENFILE, EBUSY and ETXTBSY). Any
    // code not listed gets its number and the system's strerror text.
    switch (error) {
    case ENOSPC:
        return QStringLiteral("нет места на диске");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    case EFBIG:
        return QStringLiteral("превышен допустимый размер файла");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOENT:
        return QStringLiteral("файл или папка не найдены");
    case ENOTDIR:
        return QStringLiteral("в пути есть не папка");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок");
    case ENOMEM:
        return QStringLiteral("недостаточно памяти");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EXDEV:
        return QStringLiteral("временный файл и файл на разных дисках");
    default:
        return QStringLiteral("системная ошибка %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

int OpenRegularFile(const QString& file, int flags, QString& reason) {
    const QByteArray path = QFile::encodeName(file);
    const auto notRegular = [&reason] {
        reason = QStringLiteral("это не обычный файл");
        errno = EINVAL;
        return -1;
    };
    // Looked at first, so that a FIFO is refused before it is opened; the open itself does not
    // wait, and what it opened is looked at again.
    struct stat info {};
    // A failing stat, such as for a missing file about to be made with O_CREAT, does not stop the
    // open; only an existing non-regular file is refused here.
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return notRegular();
    // O_NONBLOCK keeps the open from waiting on a FIFO that appeared between stat and open.
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        reason = SystemReason(errno);
        return -1;
    }
    // The descriptor is checked again because the path may have changed kind after the stat. errno
    // is saved before close, which may overwrite it.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        reason = SystemReason(error);
        errno = error;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    // Reads and writes of a regular file block as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString ApplicationFolder() {
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetApplicationFolder(const QString& folder) {
    QString f = folder;
    // Trailing slashes are cut but a lone "/" stays, so "/opt/app//" becomes "/opt/app". An empty
    // folder clears the override, and ApplicationFolder falls back to the executable's folder.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    FolderOverride() = f;
}

// With no opener installed, nothing is opened and false is returned.
bool OpenWithDesktop(const QString& path) { return Opener() ? Opener()(path) : false; }

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    DesktopOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

QString HelpFolder() { return ApplicationFolder() + QStringLiteral("/Help"); }

HelpResult ShowHelp(int topic) {
    // Only the application's own folder is looked at, never a search path.
    const QString folder = HelpFolder();
    // The checks run in order, each with its own result: no Help folder, then no index.html. A
    // missing topic page falls back to the index; topic 12, for example, looks for topic-12.html
    // first.
    if (!QFileInfo(folder).isDir())
        return HelpResult::LibraryMissing;
    const QString index = folder + QStringLiteral("/index.html");
    if (!QFileInfo(index).isFile())
        return HelpResult::EntryMissing;
    QString page = folder + QStringLiteral("/topic-%1.html").arg(topic);
    if (!QFileInfo(page).isFile())
        page = index;
    // Shown is returned even when no viewer is installed and nothing appears.
    if (Viewer())
        Viewer()(page, topic);
    return HelpResult::Shown;
}

HelpViewer SetHelpViewer(HelpViewer viewer) {
    HelpViewer previous = std::move(Viewer());
    Viewer() = std::move(viewer);
    return previous;
}

bool IsServerAvailable(OfficeServer server) {
    // With no query installed, every server counts as available.
    return Availability() ? Availability()(server) : true;
}

AvailabilityQuery SetAvailabilityQuery(AvailabilityQuery query) {
    AvailabilityQuery previous = std::move(Availability());
    Availability() = std::move(query);
    return previous;
}

QString OfficeFilePath(const QString& storedPath) {
    static const char* const oldKinds[] = {".xls", ".doc", ".dot"};
    for (const char* kind : oldKinds) {
        // The x is appended as is, so "Plan.XLS" becomes "Plan.XLSx". A name already ending in
        // .xlsx does not end in .xls and passes unchanged.
        if (storedPath.endsWith(QLatin1String(kind), Qt::CaseInsensitive))
            return storedPath + QLatin1Char('x');
    }
    return storedPath;
}

} // namespace platform
