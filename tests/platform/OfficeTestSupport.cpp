/*
 * Builds and damages Office Open XML packages for tests, and runs outside programs to read them.
 * WorkbookParts and DocumentParts produce ordered part lists that WriteZip stores through libzip.
 * PartsOf, DumpXlsx, DumpDocx and SofficeCsv read results back, using the Python readers and
 * LibreOffice as independent checks. The damage helpers patch raw zip bytes found by searching for
 * a part's name, so they expect the layout WriteZip gives: no archive comment and no zip64
 * records. CostOf measures the time and peak resident memory of an open call from /proc, while
 * MakeNoPackage and ShareInStickyFolder set up files that are not zips or that sit in shared
 * folders.
 */
#include "OfficeTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

namespace office_test {

// Removes any file at the path, then creates the archive and adds each part under its UTF-8 name
// in the given order. The buffer sources do not own their bytes (the last argument is 0), so
// libzip reads the caller's strings only when zip_close writes the archive. The parts must
// therefore stay alive and unchanged until this returns. Any failure throws std::runtime_error.
void WriteZip(const QString& path, const Parts& parts) {
    QFile::remove(path);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        throw std::runtime_error("cannot create zip");
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        if (zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("cannot add " + name);
    }
    if (zip_close(z) != 0)
        throw std::runtime_error("cannot write zip");
}

// Returns the hex SHA-256 of the whole file, 64 characters long. A file that cannot be opened
// gives an empty array, which never equals a real checksum.
QByteArray Checksum(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// Opens the archive read-only and inflates every entry in 64 KiB chunks. An entry's text is kept
// only when zip_fread ends by returning 0; a failed open or a read error gives "<unreadable>"
// instead. An archive that does not open gives an empty map. Results are keyed by name, so a later
// entry with a repeated name replaces the earlier one.
std::map<std::string, std::string> PartsOf(const QString& path) {
    std::map<std::string, std::string> parts;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        std::string text;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        char buffer[65536];
        zip_int64_t got = 0;
        while (f && (got = zip_fread(f, buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(got));
        parts[zip_get_name(z, zip_uint64_t(i), 0)] = f && got == 0 ? text : "<unreadable>";
        if (f)
            zip_fclose(f);
    }
    // Closes the archive without writing anything back to it.
    zip_discard(z);
    return parts;
}

// Truncates and overwrites the existing file rather than replacing it with a new one, so the same
// file object gets the new contents under its name. A short write throws.
void RewriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot rewrite " + path.toStdString());
}

void DamagePartInPlace(const QString& path, const QByteArray& part) {
    const QByteArray native = QFile::encodeName(path);
    // The times are taken before the file is opened and written, so they can be put back
    // afterwards.
    struct stat before {};
    if (::stat(native.constData(), &before) != 0)
        throw std::runtime_error("cannot stat " + path.toStdString());
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open " + path.toStdString());
    QByteArray bytes = f.readAll();
    // The part's name ends its local header; its extra field, then its data follow. The byte is
    // halfway through the data: a reader that buffers the file may still hold the data's start
    // from the part read before it, and would copy it undamaged from there.
    const qsizetype at = bytes.indexOf(part);
    // A match at offset 30 or less leaves no room for the 30-byte fixed local header in front of
    // the name. The first match is taken, so the name must not occur earlier in the file.
    if (at <= 30)
        throw std::runtime_error("no part " + part.toStdString());
    // Reads a little-endian field of `size` bytes at `offset`, as zip headers store them.
    const auto field = [&](qsizetype offset, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uchar(bytes[offset + i]);
        return qsizetype(value);
    };
    // The compressed size lies 18 bytes into the local header, which starts 30 bytes before the
    // name.
    const qsizetype compressed = field(at - 30 + 18, 4);
    // The name is followed by the extra field, whose length is in the 2 bytes just before the
    // name, and then by the data. The target is half the compressed size into the data. Example: a
    // 14-byte name at 50, no extra field and 400 compressed bytes give 50 + 14 + 0 + 200 = 264.
    const qsizetype data = at + part.size() + field(at - 2, 2) + compressed / 2;
    // Requiring at least 200 compressed bytes keeps the target at least 100 bytes past the start
    // of the data.
    if (compressed < 200 || data >= bytes.size())
        throw std::runtime_error("no data of " + part.toStdString() + " to damage");
    // XOR with 0x5a flips four bits, so the byte always differs while the file's length stays the
    // same.
    bytes[data] = char(bytes[data] ^ 0x5a);
    // The same number of bytes is written from the start without truncating, so the size is
    // unchanged.
    f.seek(0);
    f.write(bytes);
    f.close();
    // Restores the access and modification times that stat saw, so a check of size and
    // modification time finds the file as it was.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    if (::utimensat(AT_FDCWD, native.constData(), times, 0) != 0)
        throw std::runtime_error("cannot keep the times of " + path.toStdString());
}

// For Fifo, `bytes` is ignored and a named pipe is made; mkfifo fails if anything already exists
// at the path. Otherwise the file is created or truncated, then extended by ftruncate to `bytes`
// zeros without writing them. The default of 0 gives an empty file.
void MakeNoPackage(const QString& path, NoPackage kind, std::int64_t bytes) {
    const QByteArray native = QFile::encodeName(path);
    if (kind == NoPackage::Fifo) {
        if (::mkfifo(native.constData(), 0644) != 0)
            throw std::runtime_error("cannot make a FIFO at " + path.toStdString());
        return;
    }
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool made = fd >= 0 && ::ftruncate(fd, off_t(bytes)) == 0;
    // The descriptor is closed before any throw, so a failed ftruncate does not leave it open.
    if (fd >= 0)
        ::close(fd);
    if (!made)
        throw std::runtime_error("cannot make " + path.toStdString());
}

namespace {
// A line of /proc/self/status, in bytes.
std::int64_t StatusBytes(const char* field) {
    // Lines look like "VmHWM:    20480 kB". The text after the field name is trimmed, its first
    // word parsed and multiplied by 1024, so that line gives 20971520. A missing file or field
    // gives 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLongLong() *
                   1024;
    return 0;
}
} // namespace

// Resets the peak and reads the current resident size, then runs `open` on this thread while a
// helper thread waits. It reports the elapsed seconds and the new peak minus the starting size.
OpenCost CostOf(const QString& path, const std::function<void()>& open) {
    // The peak of resident memory starts again from what the process holds now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Failing to reset throws, rather than reporting a peak that may come from earlier work in the
    // process.
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        throw std::runtime_error("cannot reset the peak of resident memory");
    clear.close();
    // This is read after the reset, so VmHWM minus this value counts only the growth while `open`
    // ran.
    const std::int64_t before = StatusBytes("VmRSS:");
    std::atomic<bool> done{false};
    // The helper polls `done` every 10 ms for up to 2000 ms. If `open` is still running, it opens
    // the path write-only and non-blocking, then closes it at once. For a FIFO with a blocked
    // reader, this gives the reader end of file; with no reader, the open fails and nothing
    // happens. For a regular file, the open neither truncates nor writes.
    std::thread release([&] {
        for (int waited = 0; waited < 2000 && !done; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done)
            return;
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    // Timing starts after the helper thread is launched, so its start-up is not counted.
    const auto start = std::chrono::steady_clock::now();
    try {
        open();
    } catch (...) {
        done = true;
        release.join();
        throw;
    }
    OpenCost cost;
    // The elapsed time is taken before the thread is joined, so the join's wait is not counted.
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
    release.join();
    // VmHWM now holds the highest resident size since the reset.
    cost.peakBytes = StatusBytes("VmHWM:") - before;
    return cost;
}

namespace {
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void Put16(QByteArray& bytes, qsizetype at, unsigned value) {
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8 & 0xff);
}

unsigned Get16(const QByteArray& bytes, qsizetype at) {
    return uchar(bytes[at]) | unsigned(uchar(bytes[at + 1])) << 8;
}
} // namespace

// Sets the extra-field length in the part's local header to 65535 and leaves the central directory
// untouched. The local header then no longer agrees with the data that follows it.
void DamageLocalHeader(const QString& path, const QByteArray& part) {
    QByteArray bytes = ReadAll(path);
    // The first mention of the name is the one in the part's local header, which it ends.
    const qsizetype at = bytes.indexOf(part);
    // The 30 bytes before the name must start with the local header signature, so a first match
    // that is not a local header's name is rejected.
    if (at < 30 || bytes.mid(at - 30, 4) != QByteArray("PK\x03\x04", 4))
        throw std::runtime_error("no local header of " + part.toStdString());
    // The extra-field length is the two bytes just before the name, stored little-endian.
    Put16(bytes, at - 2, 0xffff);
    WriteAll(path, bytes);
}

void DeclareSize(const QString& path, const QByteArray& part, quint64 size) {
    QByteArray bytes = ReadAll(path);
    // A zip without comment and zip64 records, as WriteZip writes it.
    const qsizetype end = bytes.size() - 22;
    // The end record sits in the last 22 bytes only when there is no archive comment; otherwise
    // the signature check fails and this throws.
    if (end < 0 || bytes.mid(end, 4) != QByteArray("PK\x05\x06", 4))
        throw std::runtime_error("no end record in " + path.toStdString());
    // The offset of the first directory record is a little-endian 32-bit value 16 bytes into the
    // end record.
    const qsizetype directory =
        qsizetype(uchar(bytes[end + 16]) | uchar(bytes[end + 17]) << 8 |
                  uchar(bytes[end + 18]) << 16 | quint32(uchar(bytes[end + 19])) << 24);
    // Each directory record is 46 fixed bytes followed by its name, extra field and comment, whose
    // lengths sit at offsets 28, 30 and 32. `next` skips all of them.
    for (qsizetype at = directory; at < end;) {
        const unsigned name = Get16(bytes, at + 28), extra = Get16(bytes, at + 30),
                       comment = Get16(bytes, at + 32);
        const qsizetype next = at + 46 + name + extra + comment;
        // Only an exact name match counts here, unlike the substring search of the local-header
        // helpers.
        if (bytes.mid(at + 46, name) == part) {
            // The 32-bit size says "see the zip64 field", which holds the size declared.
            QByteArray field("\x01\x00\x08\x00", 4);
            // Header ID 0x0001 and data length 8, then the size as 8 little-endian bytes: 12 bytes
            // in all.
            for (int i = 0; i < 8; ++i)
                field += char(size >> (8 * i) & 0xff);
            // The field is inserted after the record's existing extra data and before its comment,
            // so only the bytes after it move.
            bytes.insert(at + 46 + name + extra, field);
            // The extra length grows by 12, from the value read before the insert.
            Put16(bytes, at + 30, extra + unsigned(field.size()));
            // Bytes 24 to 27 of a directory record hold the uncompressed size; all-ones sends
            // readers to the zip64 field.
            for (int i = 0; i < 4; ++i)
                bytes[at + 24 + i] = '\xff';
            // The end record moved 12 bytes later, and the 4-byte directory size at its offset 12
            // is rewritten. Example: with the directory at 1000 and the end at 1300, the end
            // becomes 1312 and the size 312. The directory's start offset stays, since the insert
            // lies after it.
            const qsizetype moved = end + field.size();
            const quint32 length = quint32(moved - directory);
            for (int i = 0; i < 4; ++i)
                bytes[moved + 12 + i] = char(length >> (8 * i) & 0xff);
            WriteAll(path, bytes);
            return;
        }
        at = next;
    }
    // Reached when the walk reaches the end record without finding a matching name.
    throw std::runtime_error("no directory record of " + part.toStdString());
}

namespace {
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
} // namespace

// The content types, workbook and workbook relationships are built in one loop over the sheets.
// Sheet n, counted from 1, gets part xl/worksheets/sheetn.xml, relationship rIdn and the name Лист
// followed by n. Styles and shared strings use the fixed ids rIdS and rIdT, which cannot clash
// with the numbered ones.
Parts WorkbookParts(const std::vector<std::string>& sheets, const std::string& sharedStrings,
                    const std::string& styles) {
    std::string types =
        kDecl +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    std::string book =
        kDecl +
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string rels = kDecl + "<Relationships xmlns=\"" + kRelsNs + "\">";
    Parts parts;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" "
                 "ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        book += "<sheet name=\"Лист" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel +
                "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.push_back(
            {"xl/worksheets/sheet" + n + ".xml",
             kDecl +
                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships\">" +
                 sheets[i] + "</worksheet>"});
    }
    rels += "<Relationship Id=\"rIdS\" Type=\"" + kRel + "styles\" Target=\"styles.xml\"/>";
    // Shared strings get a part, an override and a relationship only when text is given; an empty
    // string leaves all three out.
    if (!sharedStrings.empty()) {
        types += "<Override PartName=\"/xl/sharedStrings.xml\" "
                 "ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        rels += "<Relationship Id=\"rIdT\" Type=\"" + kRel +
                "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.push_back(
            {"xl/sharedStrings.xml",
             kDecl + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                 sharedStrings + "</sst>"});
    }
    // An empty `styles` gets a default style sheet with one font, two fills (none and gray125),
    // one border and one cell format.
    parts.push_back(
        {"xl/styles.xml",
         styles.empty()
             ? kDecl +
                   "<styleSheet "
                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                   "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                   "<fills count=\"2\"><fill><patternFill "
                   "patternType=\"none\"/></fill><fill><patternFill "
                   "patternType=\"gray125\"/></fill></fills>"
                   "<borders count=\"1\"><border/></borders>"
                   "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                   "borderId=\"0\"/></cellStyleXfs>"
                   "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                   "borderId=\"0\" xfId=\"0\"/></cellXfs>"
                   "</styleSheet>"
             : styles});
    types += "</Types>";
    book += "</sheets></workbook>";
    rels += "</Relationships>";
    // Each insert goes to the front, so inserting in reverse order leaves content types, package
    // relationships, workbook and workbook relationships ahead of the sheets, shared strings and
    // styles.
    parts.insert(parts.begin(), {"xl/_rels/workbook.xml.rels", rels});
    parts.insert(parts.begin(), {"xl/workbook.xml", book});
    parts.insert(
        parts.begin(),
        {"_rels/.rels", kDecl + "<Relationships xmlns=\"" + kRelsNs +
                            "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.insert(parts.begin(), {"[Content_Types].xml", types});
    return parts;
}

// Builds a package with one main part, word/document.xml. Its body is `body` followed by section
// properties setting an A4 page (11906 by 16838 twentieths of a point).
Parts DocumentParts(const std::string& body) {
    return {
        {"[Content_Types].xml",
         kDecl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" "
                 "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/word/document.xml\" "
                 "ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                 "</Types>"},
        {"_rels/.rels", kDecl + "<Relationships xmlns=\"" + kRelsNs +
                            "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                            "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
         kDecl + "<w:document " + kW + "><w:body>" + body +
             "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>"},
    };
}

// When the checker's workbook is missing, the fixture script runs through /bin/sh with the folder
// as its argument, waiting up to five minutes. Its outcome is not checked, and the folder is
// returned either way.
QString FixtureFolder() {
    const QString folder = QStringLiteral(DRAVONEL_OFFICE_FIXTURES);
    // A set left by an older script lacks the checker's workbooks.
    if (!QFileInfo::exists(folder + QStringLiteral("/checker-formulas.xlsx"))) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral(DRAVONEL_TEST_TOOLS) + QStringLiteral("/make_office_fixtures.sh"),
                 folder});
        p.waitForFinished(300000);
    }
    return folder;
}

namespace {
// Runs the Python checker with the command and path, waiting up to two minutes. Without
// /usr/bin/python3 the result is empty. A non-zero exit puts standard error into `why` when it is
// given. On success, standard output is parsed as JSON, and output that is not a JSON object also
// comes back empty.
QJsonObject Dump(const char* command, const QString& path, QString* why) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3"))) {
        if (why)
            *why = QStringLiteral("/usr/bin/python3 is absent");
        return {};
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(DRAVONEL_TEST_TOOLS) + QStringLiteral("/office_check.py"),
             QString::fromLatin1(command), path});
    p.waitForFinished(120000);
    const QByteArray out = p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0) {
        if (why)
            *why = QString::fromUtf8(err);
        // A missing reader module is a skip; a reader that fails on our file is a failure.
        if (err.contains("ModuleNotFoundError"))
            return {};
        return QJsonObject{{QStringLiteral("error"), QString::fromUtf8(err)}};
    }
    return QJsonDocument::fromJson(out).object();
}
} // namespace

// Runs the checker's workbook dump; DumpDocx below runs the document dump.
QJsonObject DumpXlsx(const QString& path, QString* why) {
    return Dump("dump-xlsx", path, why);
}
QJsonObject DumpDocx(const QString& path, QString* why) {
    return Dump("dump-docx", path, why);
}

// Converts with the soffice found on PATH, using a fresh profile in a temporary folder that is
// removed when this returns, so runs share no profile. Unlike the dumps, this writes `why` without
// a null check, so callers must pass one. It waits up to five minutes.
bool Soffice(const QString& file, const QString& format, const QString& outFolder, QString* why) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *why = QStringLiteral("LibreOffice (soffice) is absent");
        return false;
    }
    QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/dravonel-lo-XXXXXX"));
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                      QStringLiteral("--outdir"), outFolder, file});
    p.waitForFinished(300000);
    if (p.exitCode() != 0) {
        *why = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

QStringList SofficeCsv(const QString& file, QString* why) {
    QTemporaryDir out;
    // The filter options ask for comma-separated fields, double-quote text delimiters and UTF-8
    // output, as the header describes.
    if (!Soffice(file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), out.path(), why))
        return {};
    // The output is expected under the input's complete base name, which keeps everything before
    // the last dot, so a.b.xlsx gives a.b.csv.
    QFile csv(out.path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() +
              QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("LibreOffice wrote no CSV file");
        return {};
    }
    // Splitting on newlines keeps empty parts, so a file ending in a newline gives a last empty
    // string.
    return QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
}

// Fills the bytes left after the extension with д (U+0434, two UTF-8 bytes each), plus one a when
// the count is odd. Example: 10 bytes with .docx leaves 5, giving two д and one a, so 4 + 1 + 5 =
// 10 bytes.
QString NameOfBytes(int bytes, const QString& extension) {
    const int left = bytes - int(extension.toUtf8().size());
    return QString(left / 2, QChar(0x0434)) + QString(left % 2, u'a') + extension;
}

// Sets the parent folder to 0755 so others can pass through it, and the file's folder to 01777,
// where all may write but the sticky bit lets only owners remove or rename their entries. The file
// itself gets 0666.
void ShareInStickyFolder(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    ::chmod(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 01777);
    ::chmod(QFile::encodeName(file).constData(), 0666);
}

} // namespace office_test
