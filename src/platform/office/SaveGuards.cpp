/*
 * Checks that come before a save replaces a file, and the folder lock held while it does.
 * SaveProtection and NameProtection give a reason when the target may not be written.
 * ContentChanged compares a FileState's stat identity, then a content digest, with the file now.
 * CheckWritable and CheckReplaceable turn these findings into ESaveRefused through Refuse and
 * LeftAsItWas. FolderSaveLock takes a shared flock on the folder, first trying for an exclusive
 * one under which it removes leftover files.
 */
#include "platform/office/SaveGuards.h"
#include "platform/core/System.h"
#include "platform/office/LockFiles.h"
#include "platform/office/OfficePackage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office {

namespace {

// Atomic so that SetFolderFlock can put in another function while a lock is being taken; every
// FolderSaveLock loads it once.
std::atomic<FlockFunction> folderFlock{&::flock};

// Empty when `path` may be written (a file) or written into (a folder).
QString EntryProtection(const QByteArray& native, const struct stat& st, bool folder) {
    // The superuser passes access() whatever the mode: for it the owner's bit decides.
    if (::geteuid() == 0 && (st.st_mode & S_IWUSR) == 0)
        return QStringLiteral("запись запрещена владельцем");
    // A folder needs both write and search permission for a file to be created and renamed inside
    // it.
    if (::access(native.constData(), folder ? W_OK | X_OK : W_OK) != 0)
        return platform::SystemReason(errno);
    return {};
}

// A digest of a file's bytes, read from the start; empty when they cannot be read.
QByteArray ContentSum(int fd) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // Reads 1 MiB at a time with pread from offset 0, so the descriptor's own position neither
    // matters nor moves; EINTR retries the same offset.
    std::vector<char> buffer(std::size_t(1) << 20);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            return hash.result();
        hash.addData(QByteArrayView(buffer.data(), got));
        at += got;
    }
}

const QString kNotWritten = QStringLiteral("изменения не записаны");

} // namespace

// The name's length is counted in bytes of the local file name encoding, after ResolvedPath, so a
// link is judged by the name of the file it points to.
QString NameProtection(const QString& path) {
    const int nameBytes = int(QFile::encodeName(QFileInfo(ResolvedPath(path)).fileName()).size());
    if (nameBytes <= LongestLockableName())
        return {};
    return QStringLiteral("имя файла слишком длинное (%1 байт, допускается не более %2): рядом с "
                          "файлом не поместится имя его файла блокировки; сократите имя")
        .arg(nameBytes)
        .arg(LongestLockableName());
}

QString SaveProtection(const QString& path) {
    if (QString reason = NameProtection(path); !reason.isEmpty())
        return reason;
    const QFileInfo info(ResolvedPath(path));
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    struct stat fileStat {};
    // A missing file (ENOENT) is not a refusal, because a save may create it; any other stat error
    // is.
    const bool exists = ::stat(file.constData(), &fileStat) == 0;
    if (!exists && errno != ENOENT)
        return platform::SystemReason(errno);
    if (exists && S_ISDIR(fileStat.st_mode))
        return QStringLiteral("это папка, а не файл");
    if (exists)
        if (QString reason = EntryProtection(file, fileStat, false); !reason.isEmpty())
            return reason;
    const QString folder = info.absolutePath();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const QString inFolder = QStringLiteral("папка \"%1\": ").arg(QDir::toNativeSeparators(folder));
    struct stat folderStat {};
    if (::stat(nativeFolder.constData(), &folderStat) != 0)
        return inFolder + platform::SystemReason(errno);
    if (QString reason = EntryProtection(nativeFolder, folderStat, true); !reason.isEmpty())
        return inFolder + reason;
    // In a folder such as /tmp only the owner of a file (or of the folder) may rename over it.
    const uid_t user = ::geteuid();
    // Applies only to a file that already exists, in a folder with the sticky bit, for a user
    // other than the superuser who owns neither the file nor the folder.
    if (exists && (folderStat.st_mode & S_ISVTX) && user != 0 && fileStat.st_uid != user &&
        folderStat.st_uid != user)
        return inFolder + QStringLiteral("заменять в ней файлы других пользователей запрещено, а "
                                         "этот файл принадлежит другому пользователю");
    return {};
}

// Seven values: device, inode, size, then modification and status-change times in seconds and
// nanoseconds; index 2, the size, is what ContentChanged compares before hashing.
std::vector<std::int64_t> FileIdentity(const struct stat& st) {
    return {std::int64_t(st.st_dev),          std::int64_t(st.st_ino),
            std::int64_t(st.st_size),         std::int64_t(st.st_mtim.tv_sec),
            std::int64_t(st.st_mtim.tv_nsec), std::int64_t(st.st_ctim.tv_sec),
            std::int64_t(st.st_ctim.tv_nsec)};
}

QByteArray ContentSum(const char* data, std::size_t size) {
    return QCryptographicHash::hash(QByteArrayView(data, qsizetype(size)),
                                    QCryptographicHash::Blake2b_256);
}

// A missing or unstattable file counts as changed. Identical identities count as unchanged with no
// read. A different size, or no stored digest, counts as changed. Only otherwise are the bytes
// hashed: a file touched with the same bytes is unchanged, and one whose read fails gives an empty
// digest and so counts as changed.
bool ContentChanged(const QString& path, const FileState& state) {
    struct stat now {};
    if (::stat(QFile::encodeName(path).constData(), &now) != 0)
        return true;
    const std::vector<std::int64_t> identity = FileIdentity(now);
    if (identity == state.identity)
        return false;
    // Other times, mode or inode: the bytes decide.
    if (state.sum.isEmpty() || state.identity.size() < 3 || identity[2] != state.identity[2])
        return true;
    QString reason;
    const int fd = platform::OpenRegularFile(path, O_RDONLY, reason);
    if (fd < 0)
        return true;
    const QByteArray sum = ContentSum(fd);
    ::close(fd);
    return sum != state.sum;
}

void Refuse(const QString& path, const QString& reason) {
    throw ESaveRefused(
        QStringLiteral("Файл \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

bool FileIsThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// With `then` empty and the file missing this returns an empty string; when the file is there, the
// note that it was left as it was comes first.
QString LeftAsItWas(const QString& path, const QString& then) {
    if (FileIsThere(path))
        return QStringLiteral("; файл оставлен как есть") +
               (then.isEmpty() ? then : QStringLiteral(", ") + then);
    return then.isEmpty() ? then : QStringLiteral("; ") + then;
}

// NameProtection is tried first, so a name too long is reported without the "not writable" prefix
// that SaveProtection's reasons get.
void CheckWritable(const QString& target) {
    if (const QString reason = NameProtection(target); !reason.isEmpty())
        Refuse(target, reason + LeftAsItWas(target, kNotWritten));
    if (const QString reason = SaveProtection(target); !reason.isEmpty())
        Refuse(target, QStringLiteral("недоступен для записи: ") + reason +
                           LeftAsItWas(target, kNotWritten));
}

// A null `unchangedSince` skips the change check and leaves only the lock check.
void CheckReplaceable(const QString& target, const FileState* unchangedSince) {
    if (const FoundLock lock = FindLock(target, true); !lock.path.isEmpty())
        Refuse(target, InUseReason(lock) + LeftAsItWas(target, kNotWritten));
    // Another program's save since opening (office programs save by renaming, too) is never
    // overwritten.
    if (unchangedSince && ContentChanged(target, *unchangedSince)) {
        // For a file that is gone, the message does not say it was left as it was.
        if (!QFileInfo::exists(target))
            Refuse(target, QStringLiteral("удалён другой программой во время работы; изменения не "
                                          "записаны"));
        Refuse(target, QStringLiteral("изменён или заменён другой программой после открытия") +
                           LeftAsItWas(target, kNotWritten));
    }
}

FlockFunction SetFolderFlock(FlockFunction flock) {
    return folderFlock.exchange(flock);
}

FolderSaveLock::FolderSaveLock(const QByteArray& folder) {
    constexpr int kPauseMs = 20;
    constexpr int kRetries = 4; // an interruption is retried at once a few times before a pause
    fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        // held_ set true here means the save goes ahead with no guard at all.
        held_ = true; // a folder that cannot be listed is saved into unguarded
        return;
    }
    const FlockFunction lock = folderFlock.load();
    // LOCK_NB keeps each attempt from blocking; an EINTR is retried up to kRetries times at once,
    // and any other result ends the attempt.
    auto take = [&](int operation) {
        int result = -1;
        for (int i = 0;
             i < kRetries && (result = lock(fd_, operation | LOCK_NB)) != 0 && errno == EINTR;
             ++i) {
        }
        return result;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        // The exclusive lock succeeds only when no other process holds the folder, so leftovers
        // are never removed from under a save in progress.
        if (take(LOCK_EX) == 0)
            RemoveLeftovers();
        // Taken on the same descriptor, LOCK_SH turns a held exclusive lock into a shared one,
        // which lets other saves into the folder proceed alongside.
        if (take(LOCK_SH) == 0) {
            held_ = true;
            return;
        }
        // Only a hold is another program's; a file system without locks (ENOLCK, EINVAL on some
        // network and FUSE mounts), or one that is interrupted throughout the wait, guards nothing
        // and stops nothing.
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            held_ = true;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // At the deadline, a wait spent only on EINTR lets the save go on; one blocked by
            // another holder (EWOULDBLOCK) leaves held_ false.
            held_ = error != EWOULDBLOCK;
            return;
        }
        ::usleep(kPauseMs * 1000);
    }
}

// Closing the descriptor releases the flock taken on it.
FolderSaveLock::~FolderSaveLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

void FolderSaveLock::RemoveLeftovers() {
    // Lists through a duplicate, so that closedir does not close fd_, which still holds the lock.
    const int listing = ::dup(fd_);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    // Names are collected first and unlinked only after the listing is closed, so that the folder
    // is never changed while readdir walks it; only regular files (not links) owned by the
    // effective user are taken, and failed unlinks are ignored.
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        if (IsMarkedLeftover(e->d_name) &&
            ::fstatat(fd_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            stale.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& file : stale)
        ::unlinkat(fd_, file.c_str(), 0);
}

} // namespace office
