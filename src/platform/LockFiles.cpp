/*
 * Checks the file's folder for the lock files office suites leave beside an open document; any one
 * present counts as open elsewhere.
 */
#include "platform/LockFiles.h"

#include <QFileInfo>

namespace office {

bool IsOpenElsewhere(const QString& path) {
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
    // The size test drops a bare "~$", which is what the third candidate becomes for a name of two
    // characters or fewer, such as "ab".
    for (const QString& lock : candidates)
        if (lock.size() > 2 && QFileInfo(folder + lock).isFile())
            return true;
    return false;
}

} // namespace office
