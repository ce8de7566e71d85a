#include "shell/Global.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"

#include <QDir>
#include <QFileInfo>

using namespace platform;

namespace {

struct Globals {
    QString specDocumentName;
    QString connectionString;
    std::int32_t bufferedObjectCount = 0;
    std::int32_t bufferedMemorySize = 0;
};

Globals& G() {
    static Globals g;
    return g;
}

} // namespace

QString GetSpecDocumentName() { return G().specDocumentName; }
void SetSpecDocumentName(const QString& name) { G().specDocumentName = name; }
QString GetConnectionString() { return G().connectionString; }
void SetConnectionString(const QString& text) { G().connectionString = text; }

QString GetDatabasePassword() {
    try {
        Registry reg;
        if (!reg.OpenKey(QStringLiteral("\\Software\\Dravonel\\Base"), false))
            return {};
        return reg.ReadString(QStringLiteral("DatabasePassword"));
    } catch (const ERegistryException&) {
        return {};
    }
}

std::int32_t GetBufferedObjectCount() { return G().bufferedObjectCount; }
void SetBufferedObjectCount(std::int32_t count) { G().bufferedObjectCount = count; }
std::int32_t GetBufferedMemorySize() { return G().bufferedMemorySize; }
void SetBufferedMemorySize(std::int32_t bytes) { G().bufferedMemorySize = bytes; }

namespace {

bool SameNameAsciiCase(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = x - u'A' + u'a';
        if (y >= u'A' && y <= u'Z')
            y = y - u'A' + u'a';
        if (x != y)
            return false;
    }
    return true;
}

// A found entry is opened only when it is a regular file that, links followed, still lies in the
// searched folder: a catalogue row must not reach anything outside it.
bool OpenableInside(const QFileInfo& entry, const QString& rootPrefix) {
    return entry.isFile() && entry.canonicalFilePath().startsWith(rootPrefix);
}

// Depth first, in name order; true once a file of the name is met, whether it opened or not:
// only the first is opened, and a failure is told once, naming the file.
bool SearchAndOpen(const QString& folder, const QString& rootPrefix, const QString& fileName) {
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (SameNameAsciiCase(entry.fileName(), fileName) && OpenableInside(entry, rootPrefix)) {
            const QString reason = OpenFileForUser(entry.absoluteFilePath());
            if (!reason.isEmpty()) {
                // The platform's own caption of a warning, in the language of the other texts.
                ShowMessage(QStringLiteral("Предупреждение"),
                            QStringLiteral("Ошибка при открытии файла!\n%1\n%2")
                                .arg(QDir::toNativeSeparators(entry.absoluteFilePath()), reason),
                            MbOk, MsgIcon::Warning);
            }
            return true;
        }
        if (entry.isDir() && !entry.isSymLink() && !entry.isHidden() &&
            (entry.permissions() & QFile::WriteOwner)) {
            // A folder with any attribute besides "directory" (read-only, hidden) is not entered.
            if (SearchAndOpen(entry.absoluteFilePath(), rootPrefix, fileName))
                return true;
        }
    }
    return false;
}

} // namespace

void OpenFileInSubfolders(const QString& folder, const QString& fileName, bool& found) {
    // The name is one entry's name; a path, "." or ".." would name something else.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == u"." ||
        fileName == u"..")
        return;
    QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (SearchAndOpen(folder, root, fileName))
        found = true;
}

QString OpenFileForUser(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("Файл не найден.");
    if (!file.isFile())
        return QStringLiteral("Указанный путь ведет не к файлу.");
    if (!file.isReadable())
        return QStringLiteral("Нет доступа к файлу.");
    if (!OpenWithDesktop(path))
        return QStringLiteral("Не найдено приложение, которое открывает этот файл.");
    return {};
}

void ShowHelpTopic(int& topic) {
    const QString caption = QStringLiteral("Ошибка загрузки справочной системы");
    switch (ShowHelp(topic)) {
    case HelpResult::LibraryMissing:
        ShowMessage(caption, QStringLiteral("Не найдена библиотека Helper.dll!"), MbOk,
                    MsgIcon::Error);
        break;
    case HelpResult::EntryMissing:
        ShowMessage(caption, QStringLiteral("Не получен адрес функции ShowHelp()!"), MbOk,
                    MsgIcon::Error);
        break;
    case HelpResult::Shown: break;
    }
}
