#include "platform/office/OfficePackage.h"
#include "platform/core/System.h"
#include "platform/office/DeflatedPart.h"
#include "platform/office/KeptParts.h"
#include "platform/office/LockFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace office {

namespace {

PackageLimits& CurrentLimits() {
    static PackageLimits limits;
    return limits;
}

std::atomic<int>& ReopenFailure() {
    static std::atomic<int> code{0};
    return code;
}

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

// libzip's codes in the user's language; only a libzip newer than the program has others.
constexpr std::pair<int, const char*> kArchiveReasons[] = {
    {ZIP_ER_OK, "нет ошибки"},
    {ZIP_ER_MULTIDISK, "многотомные архивы не поддерживаются"},
    {ZIP_ER_RENAME, "не удаётся переименовать временный файл"},
    {ZIP_ER_CLOSE, "ошибка закрытия файла"},
    {ZIP_ER_SEEK, "ошибка перемещения по файлу"},
    {ZIP_ER_READ, "ошибка чтения"},
    {ZIP_ER_WRITE, "ошибка записи"},
    {ZIP_ER_CRC, "контрольная сумма не совпадает (данные повреждены)"},
    {ZIP_ER_ZIPCLOSED, "архив, из которого копируются данные, уже закрыт"},
    {ZIP_ER_NOENT, "элемент не найден в архиве"},
    {ZIP_ER_EXISTS, "элемент с таким именем уже есть в архиве"},
    {ZIP_ER_OPEN, "не удаётся открыть файл"},
    {ZIP_ER_TMPOPEN, "не удаётся создать временный файл"},
    {ZIP_ER_ZLIB, "повреждены сжатые данные"},
    {ZIP_ER_COMPRESSED_DATA, "повреждены сжатые данные"},
    {ZIP_ER_MEMORY, "недостаточно памяти"},
    {ZIP_ER_CHANGED, "данные изменились"},
    {ZIP_ER_COMPNOTSUPP, "способ сжатия не поддерживается"},
    {ZIP_ER_EOF, "файл неожиданно кончается"},
    {ZIP_ER_INVAL, "смещение или размер данных вне архива"},
    {ZIP_ER_INCONS, "архив повреждён"},
    {ZIP_ER_NOZIP, "архив повреждён"},
    {ZIP_ER_INTERNAL, "внутренняя ошибка библиотеки архивов"},
    {ZIP_ER_REMOVE, "не удаётся удалить файл"},
    {ZIP_ER_DELETED, "элемент удалён из архива"},
    {ZIP_ER_ENCRNOTSUPP, "способ шифрования не поддерживается"},
    {ZIP_ER_RDONLY, "архив открыт только для чтения"},
    {ZIP_ER_NOPASSWD, "элемент зашифрован"},
    {ZIP_ER_WRONGPASSWD, "элемент зашифрован"},
    {ZIP_ER_OPNOTSUPP, "действие не поддерживается"},
    {ZIP_ER_INUSE, "архив ещё используется"},
    {ZIP_ER_TELL, "не удаётся узнать положение в файле"},
    {ZIP_ER_CANCELLED, "действие прервано"},
#ifdef ZIP_ER_DATA_LENGTH
    {ZIP_ER_DATA_LENGTH, "длина данных не совпадает с указанной в архиве"},
#endif
#ifdef ZIP_ER_NOT_ALLOWED
    {ZIP_ER_NOT_ALLOWED, "действие не разрешено"},
#endif
#ifdef ZIP_ER_TRUNCATED_ZIP
    {ZIP_ER_TRUNCATED_ZIP, "архив обрезан"},
#endif
};

// What libzip reports, in the user's language, with the system's reason when it has one.
QString ArchiveReason(zip_error_t* error) {
    const int code = zip_error_code_zip(error);
    const auto known = std::find_if(std::begin(kArchiveReasons), std::end(kArchiveReasons),
                                    [code](const auto& reason) { return reason.first == code; });
    QString text = known != std::end(kArchiveReasons)
                       ? QString::fromUtf8(known->second)
                       : QStringLiteral("ошибка архива %1").arg(code);
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += QStringLiteral(": ") + platform::SystemReason(zip_error_code_system(error));
    return text;
}

QString ArchiveReason(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = ArchiveReason(&error);
    zip_error_fini(&error);
    return text;
}

std::atomic<FileRead> fileRead{&::pread};

// Up to `size` bytes at `at`, fewer only at the file's end; -1 with errno set.
qsizetype ReadAt(int fd, char* into, qsizetype size, qsizetype at) {
    const FileRead read = fileRead.load();
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = read(fd, into + done, std::size_t(size - done), off_t(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// The file from its start: the `expected` bytes and what it grew by while read, but no more than
// `limit` bytes in all; false with errno set when it cannot be read.
bool ReadFile(int fd, qsizetype expected, qsizetype limit, QByteArray& out) {
    out = QByteArray(std::min(expected + 1, limit), Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        const qsizetype got = ReadAt(fd, out.data() + size, out.size() - size, size);
        if (got < 0)
            return false;
        size += got;
        if (size < out.size() || size == limit)
            break;
        out.resize(std::min(size * 2, limit));
    }
    out.truncate(size);
    return true;
}

// The whole file from its start; false with errno set when it cannot be read.
bool ReadWhole(int fd, QByteArray& out) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 &&
           ReadFile(fd, qsizetype(st.st_size), std::numeric_limits<qsizetype>::max(), out);
}

// libzip looks for the archive's end record no further back from the file's end than its longest
// comment and the records themselves: a larger file without one there is no package, told
// without reading it.
constexpr qsizetype kEndRecordWindow = 65536 + 22 + 20;

bool MayBeAnArchive(int fd, qsizetype size) {
    if (size <= kEndRecordWindow)
        return true;
    // Most archives end in the record itself, having no comment: one look at its place.
    constexpr qsizetype kEndRecord = 22;
    char start[4];
    if (ReadAt(fd, start, 4, size - kEndRecord) == 4 && std::memcmp(start, "PK\x05\x06", 4) == 0)
        return true;
    QByteArray tail(kEndRecordWindow, Qt::Uninitialized);
    const qsizetype got = ReadAt(fd, tail.data(), tail.size(), size - tail.size());
    // A failing read, or a file shorter now, is the whole read's to tell.
    return got != tail.size() || QByteArrayView(tail).contains(QByteArrayView("PK\x05\x06"));
}

// An .xls or .doc, or a package Office encrypted, by its first bytes.
bool IsOldBinary(QByteArrayView head) {
    static const char kCompound[8] = {'\xD0', '\xCF', '\x11', '\xE0',
                                      '\xA1', '\xB1', '\x1A', '\xE1'};
    return head.startsWith(QByteArrayView(kCompound, 8));
}

// Why a file that is no package is refused, by its first bytes.
QString NotAPackage(QByteArrayView head) {
    if (IsOldBinary(head))
        return QStringLiteral("файл старого двоичного формата (.xls, .doc) или зашифрован; "
                              "читаются только книги .xlsx и документы .docx");
    return QStringLiteral("не является книгой или документом (не ZIP-архив)");
}

// An archive read from bytes in memory, which must outlive it; null with a libzip code in `error`.
zip_t* OpenArchive(const QByteArray& bytes, int& error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        error = zip_error_code_zip(&ze);
    }
    zip_error_fini(&ze);
    return archive;
}

// "a/b/../c" -> "a/c"; empty when the path leaves the package.
std::string Normalize(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string piece = path.substr(start, end - start);
        if (piece == "..") {
            if (parts.empty())
                return {};
            parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// The target of `part` written relative to the folder of `source`.
std::string RelativeTarget(const std::string& source, const std::string& part) {
    std::vector<std::string> from, to;
    auto split = [](const std::string& s, std::vector<std::string>& out) {
        size_t start = 0;
        while (start < s.size()) {
            size_t end = s.find('/', start);
            if (end == std::string::npos)
                end = s.size();
            out.push_back(s.substr(start, end - start));
            start = end + 1;
        }
    };
    split(FolderOf(source), from);
    split(part, to);
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::string out;
    for (size_t i = common; i < from.size(); ++i)
        out += "../";
    for (size_t i = common; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? "/" : "");
    return out;
}

} // namespace

void Fail(const QString& path, const QString& reason) {
    throw EOfficeError(
        QStringLiteral("Файл \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

void FailMemory(const QString& path, bool saving) {
    Fail(path, QStringLiteral("не удаётся %1: недостаточно памяти")
                   .arg(saving ? QStringLiteral("записать") : QStringLiteral("прочитать")));
}

PackageLimits Limits() {
    return CurrentLimits();
}

PackageLimits SetLimits(const PackageLimits& limits) {
    PackageLimits previous = CurrentLimits();
    CurrentLimits() = limits;
    return previous;
}

int SetReopenFailure(int zipError) {
    return ReopenFailure().exchange(zipError);
}

std::int64_t PackageLimits::MaxFileBytes() const {
    constexpr std::int64_t kField = 65535; // a name, an extra field or a comment at its longest
    // Local header, data descriptor (zip64) and central directory header, with their fields.
    constexpr std::int64_t kEntry = 30 + 24 + 46 + 5 * kField;
    // zip64 end record and locator, end record and comment.
    constexpr std::int64_t kEnd = 56 + 20 + 22 + kField;
    // zlib's bound on what deflating adds: a few bytes in a thousand and 13 bytes a part.
    const std::int64_t deflated = maxTotalBytes + (maxTotalBytes >> 12) + (maxTotalBytes >> 14) +
                                  (maxTotalBytes >> 25) + 13 * maxEntries;
    return deflated + maxEntries * kEntry + kEnd;
}

FileRead SetFileRead(FileRead read) {
    return fileRead.exchange(read);
}

// ---------------------------------------------------------------------------------------------
namespace xml {

const char* LocalName(const char* qualifiedName) {
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? colon + 1 : qualifiedName;
}

namespace {
// Documents whose namespaces are all declared on the root element: prefixes are resolved there
// at once instead of by walking up from every node, which deep nesting would make quadratic.
struct FlatDocument {
    bool flat = false;
    // Prefixes already resolved on the root: an element test asks for one at every step of a
    // walk. The values stay where they are, as namespace declarations are only ever added.
    std::vector<std::pair<std::string, const char*>> bound;
};
std::unordered_map<const void*, FlatDocument>& FlatDocuments() {
    static std::unordered_map<const void*, FlatDocument> documents;
    return documents;
}

pugi::xml_node RootElement(pugi::xml_node node) {
    pugi::xml_node n = node.root().first_child();
    while (n && n.type() != pugi::node_element)
        n = n.next_sibling();
    return n;
}
} // namespace

void Register(pugi::xml_document& doc, bool flat) {
    FlatDocuments()[doc.internal_object()] = FlatDocument{flat, {}};
}

bool DeclaresOnRootOnly(const char* text, size_t size) {
    // The root's start tag: the first "<" not opening a declaration, comment or DOCTYPE. A ">"
    // inside one of its attribute values only makes the answer "no", which is always safe.
    const char* end = text + size;
    const char* p = text;
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))))) {
        if (p + 1 < end && p[1] != '?' && p[1] != '!')
            break;
        ++p;
    }
    if (!p || p >= end)
        return true;
    const char* close = static_cast<const char*>(std::memchr(p, '>', size_t(end - p)));
    if (!close)
        return true;
    return !memmem(close, size_t(end - close), "xmlns", 5);
}

void Register(pugi::xml_document& doc) {
    bool flat = true;
    pugi::xml_node root = RootElement(doc);
    for (pugi::xml_node n = root.first_child(); n && flat;) {
        for (pugi::xml_attribute a = n.first_attribute(); a && flat; a = a.next_attribute())
            flat = std::strncmp(a.name(), "xmlns", 5) != 0;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        n = (n && n != root) ? n.next_sibling() : pugi::xml_node();
    }
    FlatDocuments()[doc.internal_object()] = FlatDocument{flat, {}};
}

std::string FlatName(pugi::xml_node context, const char* ns, const char* local) {
    const auto flat = FlatDocuments().find(context.root().internal_object());
    if (flat == FlatDocuments().end() || !flat->second.flat)
        return {};
    std::string name;
    int declarations = 0;
    for (pugi::xml_attribute a = RootElement(context).first_attribute(); a;
         a = a.next_attribute()) {
        if (std::strcmp(a.value(), ns) != 0)
            continue;
        if (std::strcmp(a.name(), "xmlns") == 0) {
            name = local;
            ++declarations;
        } else if (std::strncmp(a.name(), "xmlns:", 6) == 0) {
            name = std::string(a.name() + 6) + ":" + local;
            ++declarations;
        }
    }
    // Two prefixes for one namespace: names must be resolved one by one.
    return declarations == 1 ? name : std::string();
}

void Forget(pugi::xml_document& doc) {
    FlatDocuments().erase(doc.internal_object());
}

namespace {
constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// The namespace bound to the prefix (its first `length` characters; none for the default) where
// `node` stands, or null. Asked for every element a walk compares, so it builds no strings.
const char* NamespaceAt(pugi::xml_node node, const char* prefix, size_t length) {
    char small[64];
    std::string large;
    const char* attr = small;
    if (length == 0) {
        attr = "xmlns";
    } else if (length + 7 <= sizeof small) {
        std::memcpy(small, "xmlns:", 6);
        std::memcpy(small + 6, prefix, length);
        small[6 + length] = '\0';
    } else {
        large = "xmlns:" + std::string(prefix, length);
        attr = large.c_str();
    }
    if (length == 3 && std::strncmp(prefix, "xml", 3) == 0)
        return kXmlNamespace;
    const auto flat = FlatDocuments().find(node.root().internal_object());
    if (flat != FlatDocuments().end() && flat->second.flat) {
        auto& bound = flat->second.bound;
        for (const auto& [known, uri] : bound)
            if (known.size() == length && std::memcmp(known.data(), prefix, length) == 0)
                return uri;
        pugi::xml_attribute a = RootElement(node).attribute(attr);
        if (!a)
            return nullptr;
        bound.emplace_back(std::string(prefix, length), a.value());
        return a.value();
    }
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (n.type() != pugi::node_element)
            continue;
        if (pugi::xml_attribute a = n.attribute(attr))
            return a.value();
    }
    return nullptr;
}

// Whether the prefix stands for `ns` at the node; an unbound one only for no namespace.
bool Binds(pugi::xml_node node, const char* prefix, size_t length, const char* ns) {
    const char* uri = NamespaceAt(node, prefix, length);
    return uri ? std::strcmp(uri, ns) == 0 : !*ns;
}

bool InNamespace(pugi::xml_node node, const char* qualified, const char* ns) {
    const char* colon = std::strchr(qualified, ':');
    return Binds(node, qualified, colon ? size_t(colon - qualified) : 0, ns);
}
} // namespace

std::string NamespaceOf(pugi::xml_node node, const char* prefix) {
    const char* uri = NamespaceAt(node, prefix, std::strlen(prefix));
    return uri ? std::string(uri) : std::string();
}

bool Is(pugi::xml_node node, const char* ns, const char* local) {
    if (node.type() != pugi::node_element)
        return false;
    return std::strcmp(LocalName(node.name()), local) == 0 && InNamespace(node, node.name(), ns);
}

pugi::xml_node Child(pugi::xml_node parent, const char* ns, const char* local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (Is(c, ns, local))
            return c;
    return {};
}

pugi::xml_attribute Attribute(pugi::xml_node node, const char* ns, const char* local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (std::strcmp(LocalName(name), local) != 0)
            continue;
        if (!ns || !*ns) {
            if (!std::strchr(name, ':'))
                return a;
        } else if (std::strchr(name, ':') && InNamespace(node, name, ns)) {
            return a;
        }
    }
    return {};
}

std::string Name(pugi::xml_node context, const char* ns, const char* local, bool attribute) {
    // A prefix declared in scope (the default namespace serves elements only).
    for (pugi::xml_node n = context; n; n = n.parent()) {
        if (n.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (std::strcmp(a.value(), ns) != 0)
                continue;
            const char* name = a.name();
            if (std::strncmp(name, "xmlns:", 6) == 0) {
                const char* prefix = name + 6;
                if (Binds(context, prefix, std::strlen(prefix), ns))
                    return std::string(prefix) + ":" + local;
            } else if (!attribute && std::strcmp(name, "xmlns") == 0 && Binds(context, "", 0, ns)) {
                return local;
            }
        }
    }
    pugi::xml_node root = RootElement(context);
    const char* base = std::strstr(ns, "relationships") ? "r" : "ns";
    std::string prefix = base;
    for (int i = 1; !NamespaceOf(context, prefix.c_str()).empty() ||
                    root.attribute(("xmlns:" + prefix).c_str());
         ++i)
        prefix = base + std::to_string(i);
    root.append_attribute(("xmlns:" + prefix).c_str()).set_value(ns);
    return prefix + ":" + local;
}

pugi::xml_node OrderedChild(pugi::xml_node parent, const char* ns, const char* local,
                            const std::vector<const char*>& order) {
    if (pugi::xml_node existing = Child(parent, ns, local))
        return existing;
    auto rank = [&](const char* name) -> int {
        for (size_t i = 0; i < order.size(); ++i)
            if (std::strcmp(order[i], name) == 0)
                return int(i);
        return -1;
    };
    const int mine = rank(local);
    const std::string name = Name(parent, ns, local);
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const int theirs = rank(LocalName(c.name()));
        if (theirs > mine)
            return parent.insert_child_before(name.c_str(), c);
    }
    return parent.append_child(name.c_str());
}

bool CanHold(char16_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

std::string Serialize(const pugi::xml_document& doc) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    doc.save(writer, "", kSaveOptions, pugi::encoding_utf8);
    return std::move(writer.out);
}

} // namespace xml

// ---------------------------------------------------------------------------------------------

Package::Package(const QString& path) : path_(path) {}

Package::~Package() {
    if (pristine_ && !identity_.empty() && !parsed_.empty()) {
        kept::Parts parts;
        for (auto& [key, doc] : parsed_)
            if (const auto sum = EntrySum(key))
                parts[key] = {std::move(doc), sum->first, sum->second};
        kept::Keep(std::move(identity_), std::move(parts));
    }
    for (auto& [key, doc] : parsed_)
        if (doc)
            xml::Forget(*doc);
    if (archive_)
        zip_discard(archive_);
}

std::unique_ptr<Package> Package::Open(const QString& path) try {
    std::unique_ptr<Package> package(new Package(path));
    package->Load();
    package->TakeClosedParts();
    return package;
} catch (const std::bad_alloc&) {
    FailMemory(path, false);
}

std::optional<std::pair<std::uint32_t, std::uint64_t>>
Package::EntrySum(const std::string& key) const {
    const auto entry = byKey_.find(key);
    zip_stat_t zs;
    zip_stat_init(&zs);
    if (entry == byKey_.end() ||
        zip_stat_index(archive_, zip_uint64_t(entries_[entry->second].index), 0, &zs) != 0 ||
        (zs.valid & (ZIP_STAT_CRC | ZIP_STAT_SIZE)) != (ZIP_STAT_CRC | ZIP_STAT_SIZE))
        return std::nullopt;
    return std::make_pair(std::uint32_t(zs.crc), std::uint64_t(zs.size));
}

void Package::ForgetClosedParts() {
    kept::Forget();
}

void Package::TakeClosedParts() {
    // The same file still; each part is taken only if the archive still holds it as it was.
    for (auto& [key, part] : kept::Take(identity_)) {
        if (EntrySum(key) == std::make_pair(part.crc, part.size))
            parsed_[key] = std::move(part.doc);
        else
            xml::Forget(*part.doc);
    }
}

void Package::Load() {
    // Never waits: a FIFO or a device in the file's place is not opened for reading.
    QString reason;
    const int fd = platform::OpenRegularFile(path_, O_RDONLY, reason);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ENOENT)
            Fail(path_, QStringLiteral("файл не найден"));
        if (error == EINVAL && ::stat(QFile::encodeName(path_).constData(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            Fail(path_, QStringLiteral("это папка, а не файл"));
        if (error == EINVAL)
            Fail(path_, NotAPackage({}));
        Fail(path_, QStringLiteral("не удаётся прочитать: ") + reason);
    }
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const auto failRead = [this](int error) {
        Fail(path_, QStringLiteral("не удаётся прочитать: ") + platform::SystemReason(error));
    };
    // One read serves the digest and every later read of a part, and is what a save copies the
    // parts it did not change from: another program's later writes reach none of them. What is
    // opened is what was read: a file written into while it was read is read again, for its
    // bytes may be neither the old file nor the new one.
    constexpr int kReads = 3;
    const std::int64_t bound = CurrentLimits().MaxFileBytes();
    struct stat before {};
    struct stat after {};
    for (int attempt = 1;; ++attempt) {
        if (::fstat(fd, &before) != 0)
            failRead(errno);
        if (before.st_size > bound)
            Fail(path_, QStringLiteral("занимает %1 байт, а книга или документ, которые программа "
                                       "читает, не больше %2 байт")
                            .arg(std::int64_t(before.st_size))
                            .arg(bound));
        if (!MayBeAnArchive(fd, qsizetype(before.st_size))) {
            char head[8] = {};
            const qsizetype got = ReadAt(fd, head, sizeof head, 0);
            Fail(path_, NotAPackage(QByteArrayView(head, std::max<qsizetype>(got, 0))));
        }
        if (!ReadFile(fd, qsizetype(before.st_size), qsizetype(bound) + 1, bytes_))
            failRead(errno);
        if (::fstat(fd, &after) != 0)
            failRead(errno);
        if (FileIdentity(before) == FileIdentity(after))
            break;
        if (attempt == kReads)
            Fail(path_, QStringLiteral("другая программа записывала в него во время каждого из %1 "
                                       "чтений; откройте его, когда она закончит")
                            .arg(kReads));
    }
    if (IsOldBinary(bytes_))
        Fail(path_, NotAPackage(bytes_));

    int error = 0;
    archive_ = OpenArchive(bytes_, error);
    if (!archive_) {
        if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS)
            Fail(path_, NotAPackage(bytes_));
        Fail(path_, QStringLiteral("не удаётся открыть архив: ") + ArchiveReason(error));
    }
    opened_ = {FileIdentity(after), ContentSum(bytes_.constData(), std::size_t(bytes_.size()))};
    identity_ = opened_.identity;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count > CurrentLimits().maxEntries)
        Fail(path_, QStringLiteral("слишком много элементов в архиве (%1)").arg(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t zs;
        zip_stat_init(&zs);
        if (zip_stat_index(archive_, zip_uint64_t(i), 0, &zs) != 0 || !zs.name)
            Fail(path_, QStringLiteral("повреждён архив"));
        std::string name = zs.name;
        if ((zs.valid & ZIP_STAT_ENCRYPTION_METHOD) && zs.encryption_method != ZIP_EM_NONE)
            Fail(path_,
                 QStringLiteral("элемент \"%1\" зашифрован").arg(QString::fromStdString(name)));
        if (!name.empty() && name.back() == '/')
            continue; // folder entries carry nothing
        std::string key = Lower(name);
        if (!key.empty() && key.front() == '/')
            key.erase(0, 1);
        if (!byKey_.emplace(key, entries_.size()).second)
            Fail(path_, QStringLiteral("элемент \"%1\" повторяется в архиве")
                            .arg(QString::fromStdString(name)));
        entries_.push_back({i, name});
    }
    if (!HasPart("[Content_Types].xml"))
        Fail(path_,
             QStringLiteral("не является книгой или документом (нет описания типов частей)"));
}

std::string Package::Key(const std::string& name) const {
    std::string key = Lower(name);
    if (!key.empty() && key.front() == '/')
        key.erase(0, 1);
    return key;
}

bool Package::HasPart(const std::string& name) const {
    const std::string key = Key(name);
    if (removed_.count(key))
        return false;
    return byKey_.count(key) || parsed_.count(key);
}

void Package::FailPart(const std::string& part, const QString& reason) const {
    Fail(path_, QStringLiteral("часть \"%1\": %2").arg(QString::fromStdString(part), reason));
}

QString Package::ReadFailure(zip_error_t* error) const {
    return QStringLiteral("не читается: ") + ArchiveReason(error);
}

void Package::Hold() {
    if (!lock_)
        lock_ = std::make_unique<LockFile>(path_);
}

// Inflates an entry into memory that pugixml then owns, so the text is parsed where it lies. The
// archive's declared size only sizes the first allocation; the caps count what really comes out.
std::pair<char*, size_t> Package::ReadEntry(const std::string& name) {
    const auto it = byKey_.find(Key(name));
    if (it == byKey_.end() || removed_.count(Key(name)))
        FailPart(name, QStringLiteral("отсутствует"));
    const PackageLimits limits = CurrentLimits();
    const zip_uint64_t index = zip_uint64_t(entries_[it->second].index);
    zip_stat_t zs;
    zip_stat_init(&zs);
    zip_stat_index(archive_, index, 0, &zs);
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file)
        FailPart(name, ReadFailure(zip_get_error(archive_)));
    const auto allocate = pugi::get_memory_allocation_function();
    const auto deallocate = pugi::get_memory_deallocation_function();
    size_t capacity =
        (zs.valid & ZIP_STAT_SIZE)
            ? size_t(std::min<std::int64_t>(std::int64_t(zs.size), limits.maxPartBytes))
            : 0;
    capacity = std::max<size_t>(capacity, 4096);
    char* data = static_cast<char*>(allocate(capacity));
    if (!data) {
        zip_fclose(file);
        FailMemory(path_, false);
    }
    size_t size = 0;
    auto fail = [&](const QString& reason) {
        deallocate(data);
        zip_fclose(file);
        FailPart(name, reason);
    };
    for (;;) {
        if (size == capacity) {
            const size_t grown = capacity * 2;
            char* bigger = static_cast<char*>(allocate(grown));
            if (!bigger)
                fail(QStringLiteral("не хватает памяти"));
            std::memcpy(bigger, data, size);
            deallocate(data);
            data = bigger;
            capacity = grown;
        }
        const zip_int64_t n = zip_fread(file, data + size, capacity - size);
        if (n < 0)
            fail(ReadFailure(zip_file_get_error(file)));
        if (n == 0)
            break;
        inflated_ += n;
        size += size_t(n);
        if (std::int64_t(size) > limits.maxPartBytes || inflated_ > limits.maxTotalBytes)
            fail(QStringLiteral("слишком велика после распаковки (предел %1 байт)")
                     .arg(std::int64_t(size) > limits.maxPartBytes ? limits.maxPartBytes
                                                                   : limits.maxTotalBytes));
    }
    zip_fclose(file);
    return {data, size};
}

pugi::xml_document& Package::Xml(const std::string& name) try {
    const std::string key = Key(name);
    if (auto it = parsed_.find(key); it != parsed_.end() && !removed_.count(key))
        return *it->second;
    auto doc = std::make_unique<pugi::xml_document>();
    const auto [data, size] = ReadEntry(name);
    const bool flat = xml::DeclaresOnRootOnly(data, size);
    // pugixml never expands a DTD and parses without recursion; it owns the buffer from here.
    const pugi::xml_parse_result result = doc->load_buffer_inplace_own(data, size, kParseOptions);
    if (result.status == pugi::status_out_of_memory)
        FailMemory(path_, false);
    if (!result)
        FailPart(name, QStringLiteral("ошибка XML (%1, позиция %2)")
                           .arg(QString::fromUtf8(result.description()))
                           .arg(result.offset));
    xml::Register(*doc, flat);
    return *(parsed_[key] = std::move(doc));
} catch (const std::bad_alloc&) {
    FailMemory(path_, false);
}

void Package::Touch(const std::string& name) {
    pristine_ = false;
    // Edits come in runs on one part: that part is marked already.
    if (!lastTouched_.empty() && name == lastTouched_)
        return;
    changed_[Key(name)] = true;
    lastTouched_ = name;
}

pugi::xml_document& Package::CreateXml(const std::string& name, const std::string& contentType) {
    pristine_ = false;
    const std::string key = Key(name);
    removed_.erase(key);
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    if (!byKey_.count(key))
        names_[key] = name;
    changed_[key] = true;
    xml::Register(*doc); // the parts made here declare their namespaces on the root
    if (auto old = parsed_.find(key); old != parsed_.end())
        xml::Forget(*old->second);
    pugi::xml_document& result = *(parsed_[key] = std::move(doc));
    if (!contentType.empty())
        SetOverride(name, contentType);
    return result;
}

void Package::RemovePart(const std::string& name) {
    pristine_ = false;
    const std::string key = Key(name);
    const std::string rels = RelsName(name);
    RemoveOverride(name);
    removed_[key] = true;
    changed_.erase(key);
    lastTouched_.clear();
    if (auto it = parsed_.find(key); it != parsed_.end()) {
        xml::Forget(*it->second);
        parsed_.erase(it);
    }
    if (HasPart(rels))
        RemovePart(rels);
}

std::string Package::UnusedPartName(const std::string& prefix, const std::string& suffix) const {
    for (int i = 1;; ++i) {
        std::string name = prefix + std::to_string(i) + suffix;
        if (!HasPart(name))
            return name;
    }
}

std::vector<std::string> Package::PartNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (!removed_.count(Key(e.name)))
            out.push_back(e.name);
    for (const auto& [key, name] : names_)
        if (!removed_.count(key))
            out.push_back(name);
    return out;
}

std::string Package::RelsName(const std::string& source) {
    if (source.empty())
        return "_rels/.rels";
    const size_t slash = source.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : source.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? source : source.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

std::vector<Relationship> Package::Relationships(const std::string& source) {
    std::vector<Relationship> out;
    const std::string rels = RelsName(source);
    if (!HasPart(rels))
        return out;
    pugi::xml_node root = Xml(rels).document_element();
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
        if (!xml::Is(r, ns::kPackageRels, "Relationship"))
            continue;
        Relationship rel;
        rel.id = r.attribute("Id").value();
        rel.type = r.attribute("Type").value();
        rel.external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
        if (!rel.external) {
            const std::string target = r.attribute("Target").value();
            // Leaving the package makes the target missing.
            const std::string folder = FolderOf(source);
            rel.target = target.rfind('/', 0) == 0
                             ? Normalize(target.substr(1))
                             : Normalize(folder.empty() ? target : folder + "/" + target);
        }
        out.push_back(std::move(rel));
    }
    return out;
}

std::string Package::RelatedPart(const std::string& source, const std::string& type) {
    for (const Relationship& r : Relationships(source))
        if (!r.external && r.type == type && !r.target.empty() && HasPart(r.target))
            return r.target;
    return {};
}

std::string Package::AddRelationship(const std::string& source, const std::string& type,
                                     const std::string& target) {
    const std::string rels = RelsName(source);
    pugi::xml_node root;
    if (HasPart(rels)) {
        root = Xml(rels).document_element();
    } else {
        root = CreateXml(rels, "").append_child("Relationships");
        root.append_attribute("xmlns") = ns::kPackageRels;
        SetDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    }
    std::string id;
    for (int i = 1;; ++i) {
        id = "rId" + std::to_string(i);
        bool used = false;
        for (pugi::xml_node r = root.first_child(); r && !used; r = r.next_sibling())
            used = id == r.attribute("Id").value();
        if (!used)
            break;
    }
    pugi::xml_node r = root.append_child(xml::Name(root, ns::kPackageRels, "Relationship").c_str());
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = RelativeTarget(source, target).c_str();
    Touch(rels);
    return id;
}

void Package::RemoveRelationship(const std::string& source, const std::string& id) {
    const std::string rels = RelsName(source);
    if (!HasPart(rels))
        return;
    pugi::xml_node root = Xml(rels).document_element();
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
        if (id == r.attribute("Id").value()) {
            root.remove_child(r);
            Touch(rels);
            return;
        }
    }
}

std::string Package::MainPart() {
    for (const Relationship& r : Relationships(""))
        if (!r.external &&
            (r.type == ns::kRelOfficeDocument || r.type == ns::kRelStrictOfficeDocument) &&
            !r.target.empty() && HasPart(r.target))
            return r.target;
    Fail(path_, QStringLiteral("не является книгой или документом (нет главной части)"));
}

pugi::xml_node Package::MainRoot(const char* ns, const char* local, const QString& notThis) {
    pugi::xml_node root = Xml(MainPart()).document_element();
    if (!xml::Is(root, ns, local))
        Fail(path_, notThis);
    return root;
}

std::string Package::ContentType(const std::string& part) {
    pugi::xml_node root = Xml("[Content_Types].xml").document_element();
    const std::string key = Key(part);
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (xml::Is(n, ns::kContentTypes, "Override") &&
            Key(n.attribute("PartName").value()) == key)
            return n.attribute("ContentType").value();
    const size_t dot = key.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : key.substr(dot + 1);
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (xml::Is(n, ns::kContentTypes, "Default") &&
            Lower(n.attribute("Extension").value()) == ext)
            return n.attribute("ContentType").value();
    return {};
}

void Package::SetOverride(const std::string& part, const std::string& contentType) {
    pugi::xml_node root = Xml("[Content_Types].xml").document_element();
    const std::string key = Key(part);
    Touch("[Content_Types].xml");
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (xml::Is(n, ns::kContentTypes, "Override") &&
            Key(n.attribute("PartName").value()) == key) {
            n.attribute("ContentType").set_value(contentType.c_str());
            return;
        }
    }
    pugi::xml_node n = root.append_child(xml::Name(root, ns::kContentTypes, "Override").c_str());
    n.append_attribute("PartName") = ("/" + part).c_str();
    n.append_attribute("ContentType") = contentType.c_str();
}

void Package::RemoveOverride(const std::string& part) {
    if (!HasPart("[Content_Types].xml"))
        return;
    pugi::xml_node root = Xml("[Content_Types].xml").document_element();
    const std::string key = Key(part);
    for (pugi::xml_node n = root.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (xml::Is(n, ns::kContentTypes, "Override") &&
            Key(n.attribute("PartName").value()) == key) {
            root.remove_child(n);
            Touch("[Content_Types].xml");
        }
        n = next;
    }
}

void Package::SetDefault(const std::string& extension, const std::string& contentType) {
    pugi::xml_node root = Xml("[Content_Types].xml").document_element();
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (xml::Is(n, ns::kContentTypes, "Default") &&
            Lower(n.attribute("Extension").value()) == Lower(extension))
            return;
    const std::string name = xml::Name(root, ns::kContentTypes, "Default");
    pugi::xml_node first = root.first_child();
    pugi::xml_node n =
        first ? root.insert_child_before(name.c_str(), first) : root.append_child(name.c_str());
    n.append_attribute("Extension") = extension.c_str();
    n.append_attribute("ContentType") = contentType.c_str();
    Touch("[Content_Types].xml");
}

void Package::RemoveDefault(const std::string& extension) {
    pugi::xml_node root = Xml("[Content_Types].xml").document_element();
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (xml::Is(n, ns::kContentTypes, "Default") &&
            Lower(n.attribute("Extension").value()) == Lower(extension)) {
            root.remove_child(n);
            Touch("[Content_Types].xml");
            return;
        }
    }
}

bool Package::IsChanged() const {
    return !changed_.empty() || !removed_.empty();
}

void Package::Save() {
    if (!IsChanged())
        return;
    QByteArray written = WriteTo(path_, true);
    // The archive just written becomes the one read from; parsed parts stay as they are. Should
    // it not open, the package keeps reading from the bytes opened with its changes on top: the
    // same contents, which a later save writes again.
    int error = ReopenFailure().load();
    zip_t* reopened = error == 0 ? OpenArchive(written, error) : nullptr;
    if (!reopened)
        throw ESavedNotReopened(
            QStringLiteral("Файл \"%1\": изменения записаны, но записанный файл не удаётся "
                           "прочитать снова: %2")
                .arg(QDir::toNativeSeparators(path_), ArchiveReason(error)));
    zip_discard(archive_);
    archive_ = reopened;
    bytes_ = std::move(written);
    entries_.clear();
    byKey_.clear();
    for (const auto& [key, gone] : removed_)
        if (auto it = parsed_.find(key); it != parsed_.end()) {
            xml::Forget(*it->second);
            parsed_.erase(it);
        }
    removed_.clear();
    changed_.clear();
    lastTouched_.clear();
    names_.clear();
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, zip_uint64_t(i), 0);
        if (name && *name && name[std::strlen(name) - 1] != '/') {
            byKey_.emplace(Key(name), entries_.size());
            entries_.push_back({i, name});
        }
    }
}

void Package::SaveAs(const QString& path) {
    WriteTo(path, false);
}

// One part of the archive a save writes: an entry copied as it was opened, or a part the program
// wrote, deflated beforehand.
struct Package::SaveItem {
    std::string name;
    const Entry* copied = nullptr;
    const pugi::xml_document* written = nullptr;
    std::unique_ptr<DeflatedPart> deflated;
    zip_source_t* source = nullptr; // what a copy reads from, once the archive written owns it
};

// Where a save writes, held for as long as it runs: the file (through a symbolic link to the one
// it names), its folder's save lock and the temporary file beside it, removed unless renamed
// into place.
struct Package::SaveTarget {
    QString target; // as the caller named it: messages name it
    QByteArray native;
    QByteArray folder;
    std::unique_ptr<FolderSaveLock> folderLock;
    QByteArray temp;

    ~SaveTarget() {
        if (!temp.isEmpty())
            ::unlink(temp.constData());
    }
    // Writing at the target failed, by the system's `error`: another file may well be written.
    // A full disk is told as such, and only when the failing call says so.
    [[noreturn]] void FailWrite(const QString& reason, int error) const {
        Refuse(target,
               QStringLiteral("не удаётся записать: ") +
                   (error == ENOSPC || error == EDQUOT ? platform::SystemReason(error) : reason));
    }
    [[noreturn]] void FailWrite(int error) const {
        FailWrite(platform::SystemReason(error), error);
    }
    // As FailWrite for what libzip reports of the files it makes, writes and renames; the rest
    // (memory, the archive's own bookkeeping) fails whatever the file.
    [[noreturn]] void FailArchive(zip_error_t* error) const {
        if (zip_error_system_type(error) != ZIP_ET_SYS)
            Fail(target, QStringLiteral("не удаётся записать: ") + ArchiveReason(error));
        FailWrite(ArchiveReason(error), zip_error_code_system(error));
    }
};

QByteArray Package::WriteTo(const QString& target, bool inPlace) {
    SaveTarget to;
    to.target = target;
    Preflight(to, inPlace);
    std::vector<SaveItem> items = BuildItems(to);
    RefuseOversize(items, to);
    QByteArray written = WriteArchive(items, to, inPlace);
    Commit(to, inPlace, written);
    return written;
}

void Package::Preflight(SaveTarget& to, bool inPlace) const {
    const QString& target = to.target;
    const QFileInfo info(ResolvedPath(target));
    to.native = QFile::encodeName(info.absoluteFilePath());
    to.folder = QFile::encodeName(info.absolutePath());
    CheckWritable(target);
    to.folderLock = std::make_unique<FolderSaveLock>(to.folder);
    if (!to.folderLock->IsHeld())
        Refuse(target, QStringLiteral("папка \"%1\" занята другой программой дольше %2 с")
                               .arg(QDir::toNativeSeparators(info.absolutePath()))
                               .arg(FolderSaveLock::kWaitMs / 1000) +
                           LeftAsItWas(target, QStringLiteral("изменения не записаны — повторите "
                                                              "сохранение позже")));
    CheckReplaceable(target, inPlace ? &opened_ : nullptr);
    const int fd = CreateMarkedFile(to.folder, to.temp);
    if (fd < 0) {
        const int reason = errno;
        to.temp.clear();
        to.FailWrite(reason);
    }
    ::close(fd);
}

std::vector<Package::SaveItem> Package::BuildItems(const SaveTarget& to) const {
    // Entries in archive order, then new parts; each part the program wrote is written and
    // deflated on a thread of its own first, for a large sheet alone would otherwise take most
    // of the save.
    std::vector<SaveItem> items;
    for (const Entry& e : entries_) {
        const std::string key = Key(e.name);
        if (removed_.count(key))
            continue;
        const auto parsed = parsed_.find(key);
        if (changed_.count(key) && parsed != parsed_.end())
            items.push_back({e.name, nullptr, parsed->second.get(), nullptr});
        else
            items.push_back({e.name, &e, nullptr, nullptr});
    }
    for (const auto& [key, name] : names_)
        if (const auto parsed = parsed_.find(key); !removed_.count(key) && parsed != parsed_.end())
            items.push_back({name, nullptr, parsed->second.get(), nullptr});
    std::vector<SaveItem*> toWrite;
    for (SaveItem& item : items)
        if (item.written)
            toWrite.push_back(&item);
    const std::int64_t cap = CurrentLimits().maxPartBytes;
    try {
        ParallelFor(toWrite.size(), [&](std::size_t i) {
            SaveItem& item = *toWrite[i];
            item.deflated = std::make_unique<DeflatedPart>();
            item.deflated->Cap(zip_uint64_t(cap));
            item.written->save(*item.deflated, "", kSaveOptions, pugi::encoding_utf8);
        });
    } catch (const std::bad_alloc&) {
        Fail(to.target, QStringLiteral("не удаётся записать: недостаточно памяти"));
    }
    return items;
}

void Package::RefuseOversize(const std::vector<SaveItem>& items, const SaveTarget& to) const {
    // A file is written only when its reader takes it back: the same caps as on reading. The sizes
    // a copied part declares may be anything: they add up without wrapping.
    const PackageLimits limits = CurrentLimits();
    std::uint64_t total = 0;
    const auto add = [&total](std::uint64_t size) {
        total = size > ~std::uint64_t(0) - total ? ~std::uint64_t(0) : total + size;
    };
    for (const SaveItem& item : items) {
        if (item.deflated && item.deflated->OverCap())
            Fail(to.target, QStringLiteral("часть \"%1\" заняла бы больше %2 байт, а больше "
                                           "программа не читает")
                                    .arg(QString::fromStdString(item.name))
                                    .arg(limits.maxPartBytes) +
                                LeftAsItWas(to.target));
        zip_stat_t zs;
        zip_stat_init(&zs);
        if (item.deflated)
            add(item.deflated->Size());
        else if (zip_stat_index(archive_, zip_uint64_t(item.copied->index), 0, &zs) == 0 &&
                 (zs.valid & ZIP_STAT_SIZE))
            add(zs.size);
    }
    if (total > std::uint64_t(limits.maxTotalBytes))
        Fail(to.target, QStringLiteral("после распаковки файл занял бы больше %1 байт, а больше "
                                       "программа не читает")
                                .arg(limits.maxTotalBytes) +
                            LeftAsItWas(to.target));
}

QByteArray Package::WriteArchive(std::vector<SaveItem>& items, const SaveTarget& to,
                                 bool readBack) const {
    int error = 0;
    zip_t* out = zip_open(to.temp.constData(), ZIP_TRUNCATE, &error);
    if (!out) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        to.FailArchive(&ze);
    }
    auto failArchive = [&] {
        zip_error_t ze;
        zip_error_init(&ze);
        zip_error_set(&ze, zip_error_code_zip(zip_get_error(out)),
                      zip_error_code_system(zip_get_error(out)));
        zip_discard(out);
        to.FailArchive(&ze);
    };
    for (SaveItem& item : items) {
        zip_source_t* src = nullptr;
        zip_stat_t zs;
        zip_stat_init(&zs);
        if (item.deflated) {
            if (!item.deflated->Finish()) {
                zip_discard(out);
                Fail(to.target, QStringLiteral("не удаётся записать: ошибка сжатия"));
            }
            src = item.deflated->Source(out);
        } else {
            // From the bytes opened: whatever another program wrote since reaches no save.
            zip_stat_index(archive_, zip_uint64_t(item.copied->index), 0, &zs);
            src = zip_source_zip(out, archive_, zip_uint64_t(item.copied->index), ZIP_FL_COMPRESSED,
                                 0, -1);
            item.source = src;
        }
        const zip_int64_t index =
            src ? zip_file_add(out, item.name.c_str(), src,
                               item.deflated ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS)
                : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            item.source = nullptr;
            failArchive();
        }
        // Same method as the source, so its compressed bytes are copied unchanged.
        if (item.copied && (zs.valid & ZIP_STAT_COMP_METHOD))
            zip_set_file_compression(out, zip_uint64_t(index), zs.comp_method, 0);
    }
    if (zip_close(out) != 0) {
        // A copied part whose bytes in the file opened do not read (a damaged local header) fails
        // the same whatever file is written: it is the opened file's, not the target's.
        for (const SaveItem& item : items) {
            zip_error_t* copyError = item.source ? zip_source_error(item.source) : nullptr;
            if (copyError && zip_error_code_zip(copyError) != ZIP_ER_OK) {
                const QString reason = ArchiveReason(copyError);
                zip_discard(out);
                FailPart(item.name, QStringLiteral("повреждена в этом файле (%1) и не копируется "
                                                   "ни в один файл; изменения не записаны")
                                        .arg(reason));
            }
        }
        failArchive();
    }

    // Flush with the permissions of the file replaced; a save in place keeps what it wrote, for
    // it becomes what the package reads from.
    const int fd = ::open(to.temp.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        to.FailWrite(errno);
    struct stat st {};
    mode_t mode = 0666 & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    if (::stat(to.native.constData(), &st) == 0)
        mode = st.st_mode & 07777;
    QByteArray written;
    const bool synced =
        ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 && (!readBack || ReadWhole(fd, written));
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        to.FailWrite(syncError);
    return written;
}

void Package::Commit(SaveTarget& to, bool inPlace, const QByteArray& written) {
    // What another program or the user did while the file was written counts as well.
    CheckWritable(to.target);
    CheckReplaceable(to.target, inPlace ? &opened_ : nullptr);
    if (::rename(to.temp.constData(), to.native.constData()) != 0)
        to.FailWrite(errno);
    to.temp.clear();
    struct stat st {};
    if (inPlace && ::stat(to.native.constData(), &st) == 0)
        opened_ = {FileIdentity(st), ContentSum(written.constData(), std::size_t(written.size()))};
    const int dfd = ::open(to.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace office
