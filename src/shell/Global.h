#pragma once

#include "platform/core/Numbers.h"

#include <QString>
#include <cstdint>

// Values shared by the whole run, and the opening of files and help topics. The number and text
// helpers are platform/Numbers.h.

QString GetSpecDocumentName();
void SetSpecDocumentName(const QString& name);
QString GetConnectionString();
void SetConnectionString(const QString& text);
// The catalogue password is a setting ("Base", "DatabasePassword"), never a built-in value;
// it is only ever placed into connection strings.
QString GetDatabasePassword();
std::int32_t GetBufferedObjectCount();
void SetBufferedObjectCount(std::int32_t count);
std::int32_t GetBufferedMemorySize();
void SetBufferedMemorySize(std::int32_t bytes);

// Hands the first regular file of that name (Latin letters in any case) in the folder and its
// subfolders, depth first in name order, to the desktop's application, and sets found when there
// is one. A failed open is reported once, naming the file and the reason. A name that is a path,
// and a link that leads out of the folder, open nothing.
void OpenFileInSubfolders(const QString& folder, const QString& fileName, bool& found);
// Hands the file to the desktop's application; the reason in the user's words when it is not
// there, cannot be read or nothing opens it, empty when it opened.
QString OpenFileForUser(const QString& path);
void ShowHelpTopic(int& topic);

// Help topics of the windows.
namespace HelpTopic {
constexpr int Contents = 25, Index = 26, Search = 27, CheckResult = 6, Buffering = 9,
              TemperatureSearch = 18, BatchSearch = 19, Criteria = 20, OrderInfo = 20,
              SpecRecord = 21, Settings = 22;
}
