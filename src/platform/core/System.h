#pragma once

#include <QLocale>
#include <QString>
#include <functional>

namespace platform {

// The decimal separator of the user's regional settings, as text; may be longer than one
// character.
QString LocaleDecimalSeparator(const QLocale& locale = QLocale::system());

// The folder of the running executable, without a closing "/"; tests may set another.
QString ApplicationFolder();
void SetApplicationFolder(const QString& folder);

// The system's reason for an errno value in the user's language; the system's own text, with
// its number, only for rare errors.
QString SystemReason(int error);
// Opens a file with open(2) flags without ever blocking on a FIFO or a device: only a regular
// file is opened (O_CREAT makes a missing one). The descriptor, or -1 with errno set and the
// reason given ("это не обычный файл" for any other kind of file).
int OpenRegularFile(const QString& file, int flags, QString& reason);

// Opens a file with the desktop's default application; tests replace it.
using DesktopOpener = std::function<bool(const QString& path)>;
bool OpenWithDesktop(const QString& path);
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// Help pages live only in the application's own "Help" folder; its "index.html" is the entry
// every topic can fall back on.
enum class HelpResult { Shown, LibraryMissing, EntryMissing };
using HelpViewer = std::function<void(const QString& pageFile, int topic)>;
HelpResult ShowHelp(int topic);
HelpViewer SetHelpViewer(HelpViewer viewer);
QString HelpFolder();

} // namespace platform

namespace platform {

// Which office program the original asked for; here the built-in workbook and document layers
// (and the desktop's application for the catalogue) stand in for them.
enum class OfficeServer { Workbook, Document, Database };

// Whether a server is there. The built-in layers always are; tests install a query that reports
// one missing, so the program's behaviour for that case stays testable.
using AvailabilityQuery = std::function<bool(OfficeServer server)>;
bool IsServerAvailable(OfficeServer server);
AvailabilityQuery SetAvailabilityQuery(AvailabilityQuery query);

// The file our layers use for a stored template or document path: ".xls" becomes ".xlsx",
// ".doc" ".docx", ".dot" ".dotx" (any letter case); other names are returned as they are.
// The stored value itself never changes.
QString OfficeFilePath(const QString& storedPath);

} // namespace platform
