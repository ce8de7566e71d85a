#pragma once

#include "platform/core/Exceptions.h"
#include "platform/office/SaveGuards.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <utility>
#include <vector>

struct zip;
struct zip_error;

// The zip package under a workbook (.xlsx) or a document (.docx): parts are read on demand,
// changed parts live in memory until Save, and what the program does not know is kept as it was.
namespace office {

class LockFile;

// Every failure of the workbook and document layer; the text names the file and the reason.
// A save raises it, and not ESaveRefused, for what fails the same whatever file it writes: a part
// or the whole package beyond the caps (PackageLimits), a part of the file opened whose bytes do
// not read, lack of memory.
class EOfficeError : public platform::Exception {
public:
    using Exception::Exception;
};

// A save that failed at its target, where another file may succeed: the file may not be written
// (SaveProtection) or its name is too long (NameProtection), another program has it open
// (FindLock), changed or removed it since opening, or holds its folder; the temporary file
// cannot be made or written there, the disk is full, the rename fails. The text names the target.
// Nothing was replaced: the changes are still in memory and the file is as it was.
class ESaveRefused : public EOfficeError {
public:
    using EOfficeError::EOfficeError;
};

// A save in place that wrote the file and renamed it into place, but could not read the written
// file back: the changes are in the file. Raised by Save only; the package stays whole.
class ESavedNotReopened : public EOfficeError {
public:
    using EOfficeError::EOfficeError;
};

[[noreturn]] void Fail(const QString& path, const QString& reason);
// Lack of memory while the file at `path` was opened or read (saved, `saving`), told as Fail does:
// std::bad_alloc's own text names neither the file nor the cause.
[[noreturn]] void FailMemory(const QString& path, bool saving);

// Caps on what one package may inflate to, against zip bombs: per part and for the whole package
// (counted while inflating; the sizes the archive declares are not trusted), and on the number of
// entries. Tests lower them.
struct PackageLimits {
    std::int64_t maxPartBytes = std::int64_t(256) << 20;
    std::int64_t maxTotalBytes = std::int64_t(1) << 30;
    std::int64_t maxEntries = 10000;
    // The largest file such a package can be: every part stored (or deflated to no more than
    // zlib's bound), with the longest names, extra fields and comments the format allows. A
    // larger file is refused before it is read.
    std::int64_t MaxFileBytes() const;
};
PackageLimits Limits();
PackageLimits SetLimits(const PackageLimits& limits); // returns the previous caps
// Tests: a save in place reads the written file back as though it failed with libzip's
// `zipError` (0: as it reads). Returns the previous one.
int SetReopenFailure(int zipError);

// The pread(2) the layer reads files with; tests put in one that changes the file while it is
// read. Returns the previous one.
using FileRead = ssize_t (*)(int fd, void* buffer, std::size_t size, off_t offset);
FileRead SetFileRead(FileRead read);

namespace ns {
inline constexpr const char* kPackageRels =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* kContentTypes =
    "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr const char* kOfficeRels =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* kRelStrictOfficeDocument =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
} // namespace ns

// Namespace-aware access to pugixml nodes: pugixml matches literal "prefix:name", so prefixes are
// resolved here from the declarations in scope. Walks up the ancestors, never recursively.
namespace xml {
// The namespace a prefix ("" for the default one) stands for at a node; empty when undeclared.
std::string NamespaceOf(pugi::xml_node node, const char* prefix);
const char* LocalName(const char* qualifiedName);
bool Is(pugi::xml_node node, const char* ns, const char* local);
pugi::xml_node Child(pugi::xml_node parent, const char* ns, const char* local);
pugi::xml_attribute Attribute(pugi::xml_node node, const char* ns, const char* local);
// The qualified name for a new element or attribute of a namespace at a node: the prefix that
// is in scope there, or a new declaration on the part's root element.
std::string Name(pugi::xml_node context, const char* ns, const char* local, bool attribute = false);
// Inserts (or finds) the child `local` of namespace ns at its schema place: before the first
// existing child whose local name comes later in `order` (a child not in the list stays where it is
// and is skipped over).
pugi::xml_node OrderedChild(pugi::xml_node parent, const char* ns, const char* local,
                            const std::vector<const char*>& order);
// Documents registered here resolve prefixes from their root element when no other element
// declares a namespace; Package registers the parts it holds and forgets them when they go.
void Register(pugi::xml_document& doc);
void Register(pugi::xml_document& doc, bool flat);
// Whether a part's text declares namespaces nowhere but on its root element (a quick look at the
// text before parsing; "no" when unsure).
bool DeclaresOnRootOnly(const char* text, size_t size);
void Forget(pugi::xml_document& doc);
// The qualified name of `local` in namespace ns for a registered document whose namespaces are all
// declared on its root (so that names can be compared as they are); empty otherwise.
std::string FlatName(pugi::xml_node context, const char* ns, const char* local);
// Whether XML 1.0 can hold the character.
bool CanHold(char16_t c);
// The content of a part as a string, raw (no indentation added).
std::string Serialize(const pugi::xml_document& doc);
} // namespace xml

struct Relationship {
    std::string id;
    std::string type;
    std::string target; // absolute part name without "/"; empty for external or leaving targets
    bool external = false;
};

class Package {
public:
    // Opens the file read-only, reading it whole once; raises EOfficeError (missing, unreadable,
    // no regular file, larger than any package (PackageLimits::MaxFileBytes), not a zip, an old
    // binary or encrypted Office file, duplicate or encrypted entries, too many entries, written
    // into by another program at every read).
    static std::unique_ptr<Package> Open(const QString& path);
    // The parts of a package closed unchanged are kept for the next opening of the same file as
    // it was; this drops them, so that the next opening reads and parses from the file.
    static void ForgetClosedParts();
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const QString& Path() const { return path_; }
    // Keeps a lock file beside the file for as long as the package lives (see LockFile).
    void Hold();

    // Part names are absolute without the leading "/", e.g. "xl/workbook.xml"; compared without
    // regard to letter case, as the package format says.
    bool HasPart(const std::string& name) const;
    // The parsed part (read and parsed on the first call); a missing or malformed part raises
    // EOfficeError naming it. The document may be edited; call Touch so that Save writes it.
    pugi::xml_document& Xml(const std::string& name);
    void Touch(const std::string& name);
    // A new, empty part with its content-type override.
    pugi::xml_document& CreateXml(const std::string& name, const std::string& contentType);
    // Drops a part with its content-type override and its own relationships part.
    void RemovePart(const std::string& name);
    // "prefix" + the lowest number from 1 that gives an unused part name + "suffix".
    std::string UnusedPartName(const std::string& prefix, const std::string& suffix) const;
    // Every part's name, in archive order then new parts.
    std::vector<std::string> PartNames() const;

    // Relationships of a part ("" for the package's own). A missing relationships part is none.
    std::vector<Relationship> Relationships(const std::string& source);
    // The first internal target of a type that exists in the package, or "".
    std::string RelatedPart(const std::string& source, const std::string& type);
    // Adds a relationship with a relative target; returns its new id.
    std::string AddRelationship(const std::string& source, const std::string& type,
                                const std::string& target);
    void RemoveRelationship(const std::string& source, const std::string& id);
    // The main part the package's relationships name; raises EOfficeError when there is none.
    std::string MainPart();
    // The root element of the main part, which must be `local` of namespace ns; otherwise
    // EOfficeError says the file is `notThis` ("не является книгой Excel").
    pugi::xml_node MainRoot(const char* ns, const char* local, const QString& notThis);

    std::string ContentType(const std::string& part);
    void SetOverride(const std::string& part, const std::string& contentType);
    void RemoveOverride(const std::string& part);
    void SetDefault(const std::string& extension, const std::string& contentType);
    void RemoveDefault(const std::string& extension);

    bool IsChanged() const;
    // Writes the changes: a new archive in the file's folder (the parts not changed copied as
    // they were opened, whatever is in the file now), flushed to disk, then renamed over the file
    // with its permissions; a symbolic link is written through to the file it names. Nothing
    // changed, nothing written. A file another program removed or wrote other bytes into since it
    // was opened is not overwritten (new times, mode or inode with the same bytes change nothing).
    // Just before writing, and again before the rename, the file must be one the user may write
    // (CheckWritable) that no other program holds (CheckReplaceable); a folder another program
    // keeps locked is waited for briefly. Failures at the target raise ESaveRefused, those of the
    // content EOfficeError (a part of the file opened that does not copy names the part); either
    // way the file is untouched. A written file that cannot be read back raises ESavedNotReopened.
    void Save();
    // The same into another file (replaced atomically when it exists); always written, with the
    // same refusals but for changes since opening.
    void SaveAs(const QString& path);

    [[noreturn]] void FailPart(const std::string& part, const QString& reason) const;

private:
    explicit Package(const QString& path);
    void Load();
    std::pair<char*, size_t> ReadEntry(const std::string& name);
    std::string Key(const std::string& name) const;
    // A save's steps, in order; WriteTo returns the bytes written in place (none for another
    // file).
    struct SaveItem;
    struct SaveTarget;
    QByteArray WriteTo(const QString& target, bool inPlace);
    void Preflight(SaveTarget& to, bool inPlace) const;
    std::vector<SaveItem> BuildItems(const SaveTarget& to) const;
    void RefuseOversize(const std::vector<SaveItem>& items, const SaveTarget& to) const;
    QByteArray WriteArchive(std::vector<SaveItem>& items, const SaveTarget& to,
                            bool readBack) const;
    void Commit(SaveTarget& to, bool inPlace, const QByteArray& written);
    QString ReadFailure(zip_error* error) const;
    static std::string RelsName(const std::string& source);

    struct Entry {
        std::int64_t index;
        std::string name; // as stored in the archive
    };
    QString path_;
    QByteArray bytes_; // the file as opened or last saved, which archive_ reads
    ::zip* archive_ = nullptr;
    std::vector<Entry> entries_;                    // archive order
    std::unordered_map<std::string, size_t> byKey_; // lower-case name -> entries_ index
    std::map<std::string, std::unique_ptr<pugi::xml_document>> parsed_; // by key
    std::map<std::string, std::string> names_;                          // key -> name for new parts
    std::map<std::string, bool> changed_;                               // key -> written by Save
    std::string lastTouched_; // the name Touch last marked, while changed_ still holds it
    std::map<std::string, bool> removed_; // key
    std::int64_t inflated_ = 0;
    // The file as it was when opened, so that a later open can tell it unchanged.
    std::vector<std::int64_t> identity_;
    FileState opened_; // the file as opened, or as last saved
    std::unique_ptr<LockFile> lock_;
    bool pristine_ = true; // nothing created, changed or removed since opening
    void TakeClosedParts();
    // The checksum and size the archive gives for a part, when it gives both.
    std::optional<std::pair<std::uint32_t, std::uint64_t>> EntrySum(const std::string& key) const;
};

} // namespace office
