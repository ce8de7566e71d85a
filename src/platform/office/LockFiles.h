#pragma once

#include <QByteArray>
#include <QString>

namespace office {

// Whether another program has the file open: an office suite leaves a lock file beside it,
// ".~lock.NAME#" (LibreOffice) or "~$NAME" (Microsoft Office; Word also writes "~$" in place of
// the first two characters of a longer name). Names are compared exactly, in the file's own folder
// and, for a symbolic link, in its target's folder. A lock this program left on this machine for a
// process that no longer runs holds nothing. A lock name that is no regular file that can be read
// (a FIFO, a folder, a file without read access) holds the file too: nothing can tell whose it is.
bool IsOpenElsewhere(const QString& path);

// The lock file that shows a file in use.
struct FoundLock {
    QString path;          // empty when none does
    bool unusable = false; // no regular file that can be read: only the user can remove it
    QByteArray content;    // what a readable one holds
};
// As IsOpenElsewhere; with `othersOnly` a lock this process wrote does not count.
FoundLock FindLock(const QString& path, bool othersOnly = false);
// What the lock file holds, for the user: its name, who wrote it on which machine and when as far
// as its format tells (or that it is empty), and that deleting it frees the file should the
// program that wrote it no longer run. Lower case, no full stop.
QString LockDescription(const FoundLock& lock);
// Why the file counts as in use, with LockDescription; for a message after the file's name.
QString InUseReason(const FoundLock& lock);

// The file a path names, symbolic links followed (also a dangling one, to where it points); the
// path itself made absolute when it is no link.
QString ResolvedPath(const QString& path);

// The longest file name (in bytes of the file system's encoding) whose lock file name still fits
// in a folder entry.
int LongestLockableName();

// A file this program writes beside the user's files, named ".~dravonel-MACHINE-PID-XXXXXX"
// (MACHINE a tag of this machine's name and id, PID this process, X random), made with mode 0600.
// Names the system's temporary-file routines derive from it by appending ".XXXXXX" carry the mark
// too. The descriptor, or -1 with errno set; `name` receives the path.
int CreateMarkedFile(const QByteArray& folder, QByteArray& name);
// Whether a folder entry is such a file that a process of this machine left which no longer runs;
// so is one of the earlier mark, whose MACHINE is an 8-digit tag of the machine's name alone.
bool IsMarkedLeftover(const char* entry);

// Where a LockFile stands when it calls the step hook: taking over a stale lock, the lock
// examined and found stale, or moved aside to be examined again there; releasing its own, the
// lock found still its own and about to be moved aside.
enum class LockStep { Examined, MovedAside, Releasing };
// Tests put one in to interleave other programs and other takers; none by default. Returns the
// previous one.
using LockStepHook = void (*)(LockStep step);
LockStepHook SetLockStepHook(LockStepHook hook);
// How a lock is moved aside onto a name only if it is free: renameat2 with RENAME_NOREPLACE by
// default; tests put in one that refuses as some file systems do. Returns the previous one.
using RenameNoReplace = int (*)(const char* from, const char* to);
RenameNoReplace SetRenameNoReplace(RenameNoReplace rename);

// A LibreOffice lock file beside a file this program holds, so that office suites and another
// Dravonel see it in use. Taken when no live lock is there (an existing one of another program is
// left alone and this object then holds nothing; of any number of takers of one stale lock at
// once, one gets it); removed by the destructor only while it is still the one written here, in
// place and in content. A folder that cannot be written to gets none.
class LockFile {
public:
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool IsHeld() const { return !lockPath_.isEmpty(); }

private:
    // Whether the lock at `path` is the one written here.
    bool IsOwn(const QByteArray& path) const;

    QByteArray lockPath_;
    QByteArray content_;
    unsigned long long device_ = 0, inode_ = 0;
};

} // namespace office
