#pragma once

#include <QByteArray>
#include <QString>

namespace office {

// Whether another program has the file open: an office suite leaves a lock file beside it,
// ".~lock.NAME#" (LibreOffice) or "~$NAME" (Microsoft Office; Word also writes "~$" in place of
// the first two characters of a longer name). Names are compared exactly, in the file's own folder
// and, for a symbolic link, in its target's folder. A lock this program left on this machine for a
// process that no longer runs holds nothing.
bool IsOpenElsewhere(const QString& path);

// The file a path names, symbolic links followed (also a dangling one, to where it points); the
// path itself made absolute when it is no link.
QString ResolvedPath(const QString& path);

// A LibreOffice lock file beside a file this program holds, so that office suites and another
// Dravonel see it in use. Taken when no live lock is there (an existing one of another program is
// left alone and this object then holds nothing); removed by the destructor when it is still the
// one written here. A folder that cannot be written to gets none.
class LockFile {
public:
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool IsHeld() const { return !lockPath_.isEmpty(); }

private:
    QByteArray lockPath_;
    unsigned long long device_ = 0, inode_ = 0;
};

} // namespace office
