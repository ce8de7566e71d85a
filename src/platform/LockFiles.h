#pragma once

#include <QString>

namespace office {

// Whether another program has the file open: an office suite leaves a lock file beside it,
// ".~lock.NAME#" (LibreOffice) or "~$NAME" (Microsoft Office; Word also writes "~$" in place of
// the first two characters of a longer name). Names are compared exactly, in the file's own folder.
bool IsOpenElsewhere(const QString& path);

} // namespace office
