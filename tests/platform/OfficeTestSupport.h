#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Helpers of the workbook and document tests: packages written part by part, the independent
// readers (openpyxl, python-docx, LibreOffice) and file checksums.
namespace office_test {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Writes a zip of the parts in order (deflated).
void WriteZip(const QString& path, const Parts& parts);
QByteArray Checksum(const QString& path);
// Every part of a package, inflated, by name; a part that does not inflate reads "<unreadable>".
std::map<std::string, std::string> PartsOf(const QString& path);

// Another program writing into the file where it lies (a copy or sync tool), not beside it:
// `bytes` in place of its contents; or one byte halfway through a part's deflated data changed,
// the file's size and times kept.
void RewriteInPlace(const QString& path, const QByteArray& bytes);
void DamagePartInPlace(const QString& path, const QByteArray& part);
// A file damaged from the start, its central directory whole: the part's local header claims an
// extra field of 65535 bytes; or its directory record declares `size` bytes for it.
void DamageLocalHeader(const QString& path, const QByteArray& part);
void DeclareSize(const QString& path, const QByteArray& part, quint64 size);

// Files no package is: `bytes` zeros, sparse (they take no disk), or a FIFO.
enum class NoPackage { Zeros, Fifo };
void MakeNoPackage(const QString& path, NoPackage kind, std::int64_t bytes = 0);
// What `open` costs: the most memory the process held while it ran above what it held before,
// and the seconds it took. A FIFO it still waits on after two seconds is let go by a writer that
// opens and closes it, so that a reader blocking on it fails the test instead of hanging it.
struct OpenCost {
    std::int64_t peakBytes = 0;
    double seconds = 0;
};
OpenCost CostOf(const QString& path, const std::function<void()>& open);

// A minimal workbook: the given sheets' XML (inside <worksheet>), optional shared strings
// (inside <sst>) and styles (whole part, or a default set).
Parts WorkbookParts(const std::vector<std::string>& sheets, const std::string& sharedStrings = "",
                    const std::string& styles = "");
// A minimal document whose body holds `body` (before the section properties).
Parts DocumentParts(const std::string& body);

inline const char* kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// A file name of `bytes` bytes in UTF-8 ending in `extension` (Cyrillic letters take two bytes).
QString NameOfBytes(int bytes, const QString& extension);
// Makes the file writable by all in a folder writable by all and sticky, as /tmp is, and the
// folder above passable: for another user, a file there that only its owner may replace.
void ShareInStickyFolder(const QString& file);

// The fixtures made by tests/tools/make_office_fixtures.sh (made here when missing or incomplete).
QString FixtureFolder();

// The readers, run through /usr/bin/python3; an empty object (and a reason) when absent.
QJsonObject DumpXlsx(const QString& path, QString* why = nullptr);
QJsonObject DumpDocx(const QString& path, QString* why = nullptr);
// LibreOffice converts a file into `format` in `outFolder` with a private profile; false (and a
// reason) when LibreOffice is absent or fails.
bool Soffice(const QString& file, const QString& format, const QString& outFolder, QString* why);
// The lines of the first sheet as LibreOffice exports it to CSV (UTF-8, comma-separated, cells
// with a comma quoted); empty (and a reason) when LibreOffice is absent or fails.
QStringList SofficeCsv(const QString& file, QString* why);

} // namespace office_test
