#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct stat;

// What a save must find before it writes a file and again before it renames it into place: the
// contract of a save, in one place. Every refusal here raises ESaveRefused (OfficePackage.h) and
// leaves the file as it was.
namespace office {

// Why a file cannot be saved at `path` (written anew beside it and renamed over it, through a
// symbolic link to the file it names); empty when it can. A missing file needs only its folder.
// For the superuser, whom the system lets write anything, the owner's write bits of the file and
// the folder decide: a read-only file is never replaced. Includes NameProtection.
QString SaveProtection(const QString& path);
// Why the file's name cannot be saved under: too long for the lock file beside it to be named
// (LongestLockableName); empty when it can. Another name is the cure, not write access.
QString NameProtection(const QString& path);

// A file as it was opened or last saved: device, inode, size and times, and a digest of its bytes.
struct FileState {
    std::vector<std::int64_t> identity;
    QByteArray sum; // empty when the bytes could not be read
};
std::vector<std::int64_t> FileIdentity(const struct stat& st);
QByteArray ContentSum(const char* data, std::size_t size);
// Whether the file at `path` is gone or holds other bytes than `state`. New times, mode or inode
// with the same bytes (a touch, a copy put in its place) change nothing.
bool ContentChanged(const QString& path, const FileState& state);

[[noreturn]] void Refuse(const QString& path, const QString& reason);
// Whether a file (not a folder) is at `path`: only such a file is told it is left as it was.
bool FileIsThere(const QString& path);
// The clause after a refusal's reason: "; файл оставлен как есть" followed by `then` when the file
// is there (FileIsThere), "; " and `then` alone when it is not; empty for neither.
QString LeftAsItWas(const QString& path, const QString& then = {});

// Before anything is written and again before the rename: the name, the user's right to replace the
// file and its folder.
void CheckWritable(const QString& target);
// Before writing and again before the rename: no other program holds `target` (FindLock), and
// with `unchangedSince` the file holds what it did then.
void CheckReplaceable(const QString& target, const FileState* unchangedSince);

// Saves into one folder hold a shared lock on it. The save that gets it alone first removes the
// files a killed save or lock of this machine left (see IsMarkedLeftover); files of running
// processes, of other machines or users and every other name stay. Another program holding the
// folder is waited for a short while only, so that the program never freezes behind it. A folder
// that cannot be opened or locked (file systems without locks, or one whose locking is interrupted
// throughout the wait) is saved into unguarded.
class FolderSaveLock {
public:
    static constexpr int kWaitMs = 2000;

    explicit FolderSaveLock(const QByteArray& folder);
    ~FolderSaveLock();
    FolderSaveLock(const FolderSaveLock&) = delete;
    FolderSaveLock& operator=(const FolderSaveLock&) = delete;

    // False only when another program held the folder throughout the wait.
    bool IsHeld() const { return held_; }

private:
    void RemoveLeftovers();
    int fd_ = -1;
    bool held_ = false;
};

// The flock(2) the folder lock calls; tests put one in that fails. Returns the previous one.
using FlockFunction = int (*)(int fd, int operation);
FlockFunction SetFolderFlock(FlockFunction flock);

} // namespace office
