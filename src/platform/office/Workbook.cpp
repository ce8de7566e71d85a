/*
 * Reads and edits spreadsheet workbooks kept as Office Open XML packages, all through a Package
 * object that owns the parts. Workbook::Open follows the workbook part's sheet entries through
 * their relationships and makes one Worksheet per worksheet, each with a Worksheet::Impl that
 * points back to the shared Workbook::Impl. A sheet's cells are indexed into vectors of XML nodes
 * on first use; Find reads that index and Ensure adds rows and cells to both the XML and the
 * index. Shared strings, styles and notes are also loaded on first use and cached, and every edit
 * calls Touch on the part it changes so that Save writes it back. Font edits work on copies of a
 * cell's font and format entries, matched against existing entries by their serialized XML; notes
 * are written twice, as a comment entry and as a drawing shape.
 */
#include "platform/office/Workbook.h"
#include "platform/core/Numbers.h"
#include "platform/office/OfficePackage.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <unordered_map>

namespace office {

namespace {

// Namespace of the spreadsheet elements: lookups below pass it with a local name, so the element
// is found whatever prefix the part uses for it.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Relationship types are compared with Relationship::type as whole strings, so only these exact
// values select a part.
constexpr const char* kRelWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kRelSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kRelStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kRelComments =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
constexpr const char* kRelVml =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
constexpr const char* kRelCalcChain =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
// Content types given to the comments and styles parts this code creates.
constexpr const char* kTypeComments =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
constexpr const char* kTypeStyles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kTypeVml = "application/vnd.openxmlformats-officedocument.vmlDrawing";
// Drawing namespaces: used to find shapes in an existing drawing, and bound to the prefixes v, o
// and x on the root of a drawing created here.
constexpr const char* kVmlV = "urn:schemas-microsoft-com:vml";
constexpr const char* kVmlO = "urn:schemas-microsoft-com:office:office";
constexpr const char* kVmlX = "urn:schemas-microsoft-com:office:excel";
// Author written into a comments part; PrepareNotes looks for an entry with this text and uses its
// position as every new note's authorId.
constexpr const char* kAuthor = "Dravonel";

// Elements of a worksheet that come after legacyDrawing in the schema's sequence.
const std::vector<const char*> kSheetOrder = {"sheetPr",
                                              "dimension",
                                              "sheetViews",
                                              "sheetFormatPr",
                                              "cols",
                                              "sheetData",
                                              "sheetCalcPr",
                                              "sheetProtection",
                                              "protectedRanges",
                                              "scenarios",
                                              "autoFilter",
                                              "sortState",
                                              "dataConsolidate",
                                              "customSheetViews",
                                              "mergeCells",
                                              "phoneticPr",
                                              "conditionalFormatting",
                                              "dataValidations",
                                              "hyperlinks",
                                              "printOptions",
                                              "pageMargins",
                                              "pageSetup",
                                              "headerFooter",
                                              "rowBreaks",
                                              "colBreaks",
                                              "customProperties",
                                              "cellWatches",
                                              "ignoredErrors",
                                              "smartTags",
                                              "drawing",
                                              "legacyDrawing",
                                              "legacyDrawingHF",
                                              "drawingHF",
                                              "picture",
                                              "oleObjects",
                                              "controls",
                                              "webPublishItems",
                                              "tableParts",
                                              "extLst",
                                              "AlternateContent"};
// Child order of a font element: OrderedChild puts a new color or b at its place in this sequence,
// not simply at the end.
const std::vector<const char*> kFontOrder = {"b",       "i",      "strike", "condense",  "extend",
                                             "outline", "shadow", "u",      "vertAlign", "sz",
                                             "color",   "name",   "family", "charset",   "scheme"};

// Row in the upper bits, column in the low 16; columns end at 16384, so they never reach the row
// bits. Row 2, column 3 gives 0x20003.
std::uint64_t CellKey(int row, int column) {
    return (std::uint64_t(row) << 16) | unsigned(column);
}

// "AB12" for row 12, column 28.
std::string CellRef(int row, int column) {
    // Four letters are enough for the last column, 16384 ("XFD"), and the n < 4 bound keeps the
    // loop inside the buffer. For column 28: (28-1)%26 = 1 gives 'B', c becomes 1, then 0%26 gives
    // 'A'; reversed, "AB".
    char letters[4];
    int n = 0;
    for (int c = column; c > 0 && n < 4; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    std::string ref(letters, letters + n);
    std::reverse(ref.begin(), ref.end());
    return ref + std::to_string(row);
}

// "AB12" -> column 28, row 12; false when the text is no reference of a cell on a sheet
// (letters, then a row number from 1).
bool ParseRef(const char* ref, int& row, int& column) {
    // Each limit is checked while the digits accumulate, so a long run of letters or digits fails
    // early and never overflows. "$B$3" skips each "$" and gives column 2, row 3; "B3x", "3" and
    // "B" fail because of the leftover text or a missing part.
    int c = 0, r = 0;
    const char* p = ref;
    while (*p == '$')
        ++p;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        // OR-ing with 0x20 lowers an upper-case letter, so "ab" and "AB" both read as column 28.
        c = c * 26 + ((*p | 0x20) - 'a' + 1);
        if (c > 16384)
            return false;
    }
    while (*p == '$')
        ++p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > 1048576)
            return false;
    }
    if (*p || c < 1 || r < 1)
        return false;
    row = r;
    column = c;
    return true;
}

// True when `at` starts a seven-character "_xHHHH_" with four hex digits of either case; the first
// check returns false when the closing "_" would lie past the end.
bool IsHex4(const QString& s, qsizetype at) {
    if (at + 6 >= s.size() || s[at] != QLatin1Char('_') || s[at + 1] != QLatin1Char('x') ||
        s[at + 6] != QLatin1Char('_'))
        return false;
    for (int i = 2; i < 6; ++i) {
        const char16_t c = s[at + i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// Workbook strings carry characters XML cannot hold as _xHHHH_; a literal "_x0041_" is stored
// with its "_" escaped, so that it reads back unchanged.
QString Decode(const char* utf8) {
    // Texts without "_x" cannot hold an escape and are returned without the copying loop.
    QString s = QString::fromUtf8(utf8);
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (IsHex4(s, i)) {
            // "_x0009_" becomes a tab; the loop's ++i plus 6 skips all seven characters. "_x005F_"
            // becomes "_", which is how Encode's escaped underscore comes back: "_x005F_x0041_"
            // reads as "_" followed by the literal "x0041_".
            out += QChar(char16_t(s.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Four upper-case hex digits padded with zeros: character 0x1 gives "_x0001_".
QString Escape(char16_t c) {
    return QStringLiteral("_x%1_").arg(
        QString::number(unsigned(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Whether Encode must change anything: most texts go out as they are.
bool NeedsEscapes(const QString& text) {
    // A "_" needs work only when it starts something IsHex4 accepts; a control character, a
    // character xml::CanHold rejects, any surrogate or "\r" needs it too. A valid surrogate pair
    // also sends the text down the slow path, where Encode copies the pair unchanged.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0xD800 && c != u'_')
            continue; // what nearly every character is
        if (c == u'_' ? IsHex4(text, i) : !xml::CanHold(c) || QChar::isSurrogate(c) || c == 0xD)
            return true;
    }
    return false;
}

// Builds the output only for the texts NeedsEscapes picks; all others are converted directly.
std::string Encode(const QString& text) {
    if (!NeedsEscapes(text))
        return text.toStdString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the "_" is replaced and the loop then copies the rest as usual: "_x0041_" goes out
        // as "_x005F_x0041_", which Decode turns back into "_x0041_".
        if (IsHex4(text, i)) {
            out += QLatin1String("_x005F_"); // the literal "_" of a text that looks escaped
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!xml::CanHold(c.unicode()) || c.isSurrogate() || c.unicode() == 0xD) {
            out += Escape(c.unicode()); // "\r" too: XML readers turn it into "\n"
        } else {
            out += c;
        }
    }
    return out.toStdString();
}

// The text of a string item (plain or rich), phonetic runs left out.
QString StringItemText(pugi::xml_node item) {
    // Direct "t" children are matched by local name alone and a run's "t" through xml::Child;
    // other children, such as phonetic runs, add nothing. The runs are joined before decoding.
    std::string text;
    for (pugi::xml_node n = item.first_child(); n; n = n.next_sibling()) {
        const char* local = xml::LocalName(n.name());
        if (std::strcmp(local, "t") == 0)
            text += n.text().get();
        else if (std::strcmp(local, "r") == 0)
            if (pugi::xml_node t = xml::Child(n, kMain, "t"))
                text += t.text().get();
    }
    return Decode(text.c_str());
}

// A whole number of up to 15 digits written plainly ("-50", "1600") reads as it is written.
bool IsPlainWholeNumber(const char* value) {
    // One leading "-" is skipped; then 1 to 15 digits with nothing after, no leading zero except
    // "0" itself, and not "-0". "1600" and "-50" pass; "007", "-0", "1e3" and a 16-digit number do
    // not.
    const char* p = value + (*value == '-');
    const size_t digits = std::strspn(p, "0123456789");
    return digits > 0 && digits <= 15 && !p[digits] && (*p != '0' || digits == 1) &&
           !(*value == '-' && *p == '0');
}

// Plain whole numbers come back as written; any other value is parsed as a double and printed with
// 15 significant digits, so 0.30000000000000004 reads "0.3", and with ',' as separator "0,3". Text
// that is no number is returned as it is.
QString NumberText(const char* value, QChar separator) {
    if (IsPlainWholeNumber(value))
        return QString::fromLatin1(value);
    bool ok = false;
    // trimmed() lets a value with surrounding spaces still parse as a number.
    double d = QByteArray(value).trimmed().toDouble(&ok);
    if (!ok)
        return QString::fromUtf8(value);
    // Turns -0.0 into 0, so "-0.0" reads "0".
    if (d == 0)
        d = 0; // no "-0"
    // The C locale prints '.' and no group separators whatever the user's locale, so only the
    // replace below brings in the wanted separator.
    static const QLocale c = QLocale::c();
    QString s = c.toString(d, 'g', 15);
    if (separator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), separator);
    return s;
}

// One reference of a formula moved by (rows, columns) as a copy of its cell moves it: parts
// written with "$" stay. `columnPart` or `rowPart` is empty for a whole-row or whole-column
// reference. False when it falls off the sheet.
bool MoveReference(std::string& out, const std::string& columnPart, const std::string& rowPart,
                   int rows, int columns) {
    // `out` receives the moved text only after both parts are on the sheet, so a false return
    // leaves it untouched. Column "B" and row "$3" moved by 2 rows and 1 column give "C$3": the
    // column goes 2+1=3, the fixed row stays.
    std::string moved;
    if (!columnPart.empty()) {
        const bool fixed = columnPart[0] == '$';
        int column = 0;
        for (size_t i = fixed ? 1 : 0; i < columnPart.size(); ++i)
            column = column * 26 + ((columnPart[i] | 0x20) - 'a' + 1);
        if (!fixed)
            column += columns;
        if (column < 1 || column > 16384)
            return false;
        std::string letters;
        for (int c = column; c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), char('A' + (c - 1) % 26));
        moved += (fixed ? "$" : "") + letters;
    }
    if (!rowPart.empty()) {
        const bool fixed = rowPart[0] == '$';
        // The row part holds digits only, after an optional "$", so strtol reads all of it.
        long row = std::strtol(rowPart.c_str() + (fixed ? 1 : 0), nullptr, 10);
        if (!fixed)
            row += rows;
        if (row < 1 || row > 1048576)
            return false;
        moved += (fixed ? "$" : "") + std::to_string(row);
    }
    out += moved;
    return true;
}

// A word of a formula split as a reference: "$AB$12" into "$AB" and "$12"; a whole column ("AB")
// has no row part, a whole row ("12") no column part. False when the word is no reference.
bool SplitReference(const std::string& word, std::string& columnPart, std::string& rowPart) {
    // "$AB$12" splits into "$AB" and "$12", "AB" into "AB" and nothing, "12" or "$12" into nothing
    // and the whole word. A short function or name such as "SUM" also splits as a column;
    // MoveFormula skips it when "(" follows or when no matching second part follows a ":".
    auto alpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    size_t from = !word.empty() && word[0] == '$' ? 1 : 0;
    size_t lettersEnd = from;
    while (lettersEnd < word.size() && alpha(word[lettersEnd]))
        ++lettersEnd;
    const size_t letters = lettersEnd - from;
    size_t digitsFrom = lettersEnd;
    // A "$" after the letters belongs to the row part only when digits come after it; "AB$" alone
    // is no reference.
    if (letters && digitsFrom < word.size() && word[digitsFrom] == '$')
        ++digitsFrom;
    size_t end = digitsFrom;
    while (end < word.size() && digit(word[end]))
        ++end;
    const size_t digits = end - digitsFrom;
    // Rejected: trailing characters ("A1B"), more than three letters ("TRUE", "ABCD1"), an empty
    // word, and letters plus a "$" with no digits.
    if (end != word.size() || letters > 3 || (!letters && !digits) ||
        (letters && !digits && digitsFrom != lettersEnd))
        return false;
    columnPart = letters ? word.substr(0, lettersEnd) : std::string();
    // With letters the row part starts at lettersEnd and so keeps its "$"; without letters the
    // whole word, "$" included, is the row part.
    rowPart = letters ? word.substr(lettersEnd) : word;
    return true;
}

// The formula of a cell `rows` below and `columns` right of the one holding `formula`, as a shared
// formula gives it: relative references move, "$" parts, names, functions, texts and other sheets'
// names stay. A reference moved off the sheet becomes #REF!, as office suites write it.
std::string MoveFormula(const std::string& formula, int rows, int columns) {
    std::string out;
    out.reserve(formula.size() + 8);
    // Dots, "\", "$" and bytes from 0x80 count as word characters, so "2.5", dotted names and
    // non-ASCII names are read whole and not partly taken as references.
    auto isWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
               c == '\\' || static_cast<unsigned char>(c) >= 0x80;
    };
    size_t i = 0;
    const size_t n = formula.size();
    // Copies from the opening quote through the closing one; a doubled quote inside is an escaped
    // quote and does not end the text, so 'It''s' is copied whole.
    auto copyQuoted = [&](char quote) {
        out += formula[i++];
        while (i < n) {
            out += formula[i];
            if (formula[i++] == quote) {
                if (i < n && formula[i] == quote)
                    out += formula[i++];
                else
                    break;
            }
        }
    };
    while (i < n) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {
            copyQuoted(c);
        } else if (c == '[') {
            // Table columns and other workbooks' indexes are no cell references.
            int depth = 0;
            // Counts bracket depth, so a nested "Table1[[#This Row],[Col]]" is copied whole and
            // "#This" is not taken for an error value.
            do {
                depth += formula[i] == '[' ? 1 : formula[i] == ']' ? -1 : 0;
                out += formula[i++];
            } while (i < n && depth > 0);
        } else if (c == '#') {
            // Error values such as "#REF!", "#N/A" or "#DIV/0!" are copied whole, so their letters
            // and digits are not read as references.
            do
                out += formula[i++];
            while (i < n && (std::isalnum(static_cast<unsigned char>(formula[i])) ||
                             formula[i] == '/' || formula[i] == '!' || formula[i] == '?'));
        } else if (isWord(c)) {
            size_t end = i;
            while (end < n && isWord(formula[end]))
                ++end;
            const std::string word = formula.substr(i, end - i);
            // Spaces are skipped only to look ahead: "SUM (A1)" still counts as a function call
            // and "Sheet1 !" as a sheet name.
            size_t next = end;
            while (next < n && formula[next] == ' ')
                ++next;
            std::string column, row, column2, row2;
            // A word before "(" is a function and one before "!" a sheet name; both stay, while
            // the reference after "!" is moved in its own turn.
            const bool named = next < n && (formula[next] == '(' || formula[next] == '!');
            if (named || !SplitReference(word, column, row)) {
                out += word;
                i = end;
                continue;
            }
            // "A:C" and "1:3" are references only as ranges; "A1" on its own is one.
            size_t secondEnd = end;
            std::string second;
            if (end < n && formula[end] == ':') {
                secondEnd = end + 1;
                while (secondEnd < n && isWord(formula[secondEnd]))
                    ++secondEnd;
                second = formula.substr(end + 1, secondEnd - end - 1);
            }
            // A whole column or row must be followed by ":" and a second word of the same kind;
            // otherwise it stays, so the number "12" or the name "ABC" is kept. "A:C" moved by one
            // column becomes "B:D".
            const bool whole = column.empty() || row.empty();
            if (whole && !(SplitReference(second, column2, row2) &&
                           column2.empty() == column.empty() && row2.empty() == row.empty())) {
                out += word;
                i = end;
                continue;
            }
            std::string moved;
            bool onSheet = MoveReference(moved, column, row, rows, columns);
            // Both ends of a whole-column or whole-row range are moved, and the range becomes one
            // "#REF!" if either end leaves the sheet. A cell range like "A1:B2" takes the other
            // branch: each end is a word of its own and the ":" is copied between them.
            if (whole) {
                moved += ':';
                onSheet = onSheet && MoveReference(moved, column2, row2, rows, columns);
                i = secondEnd;
            } else {
                i = end;
            }
            // "A1+$B$1*SUM(C1:C3)" moved one row down gives "A2+$B$1*SUM(C2:C4)"; "A1" moved up
            // one row gives "#REF!".
            out += onSheet ? moved : std::string("#REF!");
        } else {
            out += formula[i++];
        }
    }
    return out;
}

// xml:space="preserve" keeps leading and trailing spaces and line breaks in the text when readers
// load it.
void SetPlainText(pugi::xml_node parent, const std::string& name, const std::string& text) {
    pugi::xml_node t = parent.append_child(name.c_str());
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text.c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------------

struct Workbook::Impl {
    // The package owns every part; `part` names the workbook part whose relationships lead to
    // strings, styles and the calculation chain.
    std::unique_ptr<Package> package;
    std::string part;
    std::vector<std::unique_ptr<Worksheet>> sheets;

    bool stringsLoaded = false;
    std::string stringsPart;
    // The string items by index, gathered on the first SharedString call.
    std::vector<pugi::xml_node> strings;
    // Each item's text once read: a sheet repeats the same few texts in every row. The layer
    // never edits the shared strings.
    std::vector<QString> stringTexts;
    // Separate flags, because an empty text is a valid cached value and cannot itself mean "not
    // read yet".
    std::vector<bool> stringRead;

    bool stylesLoaded = false;
    std::string stylesPart;
    // Entries are indexed by serialized XML so that an edited font or format equal to an existing
    // one reuses it; xfList and fontList give the entries by number.
    pugi::xml_node fonts, cellXfs;
    std::vector<pugi::xml_node> fontList, xfList;
    std::unordered_map<std::string, int> fontKeys, xfKeys;
    // Holds a copy of one node at a time so that serialization covers that node alone.
    pugi::xml_document scratch;
    // Format index and font edit -> the resulting format index: a mark repeated on many cells
    // of one format costs a lookup.
    std::map<std::pair<unsigned, std::uint64_t>, int> editedFormats;
    // The chain is dropped at most once per open workbook.
    bool calcChainDropped = false;

    [[noreturn]] void FailPart(const std::string& p, const QString& reason) const {
        package->FailPart(p, reason);
    }
    QString SharedString(const char* index);
    // False when the workbook has no styles and `create` does not ask for the minimal set.
    bool LoadStyles(bool create);
    int FindOrAdd(pugi::xml_node container, std::vector<pugi::xml_node>& list,
                  std::unordered_map<std::string, int>& keys, pugi::xml_node candidate);
    void DropCalcChain();
};

struct Worksheet::Impl {
    Workbook::Impl* book = nullptr;
    std::string part;
    QString sheetName;
    // Counts every sheet entry of the workbook, chart sheets included, starting at 1.
    int position = 0; // among all sheets of the workbook, for drawing ids

    bool indexed = false;
    pugi::xml_node sheetData;
    // Rows and cells by number: constant-time access.
    std::vector<pugi::xml_node> rows;
    std::vector<std::vector<pugi::xml_node>> cells;
    // True when each row element has its "r"; a row without one is read as the previous row plus
    // one, which an inserted row would shift.
    bool rowsNumbered = false;
    bool cellsAddressed = false; // every cell has its address
    // Qualified names of the sheet's elements when the part declares its namespaces on the root
    // only (compared directly); empty otherwise (resolved node by node).
    std::string nameRow, nameC, nameV, nameIs, nameT;
    // Compares the qualified name directly when Index found one, otherwise resolves the namespace
    // of the node.
    bool Named(pugi::xml_node n, const std::string& flat, const char* local) const {
        return flat.empty() ? xml::Is(n, kMain, local) : std::strcmp(n.name(), flat.c_str()) == 0;
    }
    pugi::xml_node ChildNamed(pugi::xml_node parent, const std::string& flat,
                              const char* local) const {
        return flat.empty() ? xml::Child(parent, kMain, local) : parent.child(flat.c_str());
    }

    bool notesLoaded = false;
    std::string commentsPart, vmlPart;
    // Notes by cell; those whose reference names no cell are only counted.
    std::unordered_map<std::uint64_t, pugi::xml_node> comments;
    // Notes whose reference is no single cell, such as "A1:B2"; while any remain, the comments
    // part is kept.
    int otherComments = 0;

    void Index();
    // Gives each cell sharing the formula of the master cell (row, column) a copy of its own,
    // moved to its place, so that overwriting the master loses none of them.
    void UnshareFormula(int row, int column, pugi::xml_node master);
    pugi::xml_node Find(int row, int column);
    pugi::xml_node Ensure(int row, int column);
    void CheckAddress(int row, int column) const;
    void CheckLength(int row, int column, const QString& text) const;
    // The cell's format and font; for an edit, a workbook without them gets the defaults first.
    pugi::xml_node FontOf(pugi::xml_node cell, pugi::xml_node& xf, bool forEdit);
    // `change` names the edit (what and to which value) so that its result per format is kept.
    void EditFont(int row, int column, std::uint64_t change,
                  const std::function<void(pugi::xml_node)>& edit);
    void LoadNotes();
    void RemoveNote(int row, int column);
    void DropUnusedNoteParts();
    pugi::xml_node VmlRoot();
    // The drawing's note shapes by cell, found once per drawing.
    bool shapesLoaded = false;
    std::unordered_map<std::uint64_t, pugi::xml_node> shapes;
    // Shapes that are no cell notes; while any remain, the drawing is kept.
    int otherShapes = 0;
    // Whether the drawing has the shape type "_x0000_t202" that new note shapes refer to.
    bool haveNoteType = false;
    // Highest number found after "_x0000_s" in a shape id; each new shape takes the next one.
    long long lastShapeId = 0;
    void LoadShapes();
    // What adding a note needs, found with the first one: where comments go, under which
    // names, and the last shape added, whose copy makes the next note's shape.
    struct NoteWriter {
        pugi::xml_node list, vml;
        int authorId = 0;
        std::string comment, text, t;
        std::string v, o, x; // the drawing's prefixes, "v:" and the like
        pugi::xml_node lastShape;
    };
    // Reset whenever its parts are dropped, so that no prepared node of a removed part is used
    // again.
    std::optional<NoteWriter> noteWriter;
    NoteWriter& PrepareNotes();
};

// The first shared-strings relationship that is not external wins. A named part missing from the
// package fails under its own name; with none named, the usual sharedStrings.xml beside the
// workbook part is reported.
QString Workbook::Impl::SharedString(const char* index) {
    if (!stringsLoaded) {
        stringsLoaded = true;
        for (const Relationship& r : package->Relationships(part))
            if (!r.external && r.type == kRelSharedStrings && stringsPart.empty())
                stringsPart = r.target;
        // Named but not in the file: the reader must hear which part is missing.
        if (!stringsPart.empty() && !package->HasPart(stringsPart))
            FailPart(stringsPart, QStringLiteral("отсутствует"));
        // None named: the part a workbook keeps them in is the one missing.
        if (stringsPart.empty())
            FailPart(part.substr(0, part.rfind('/') + 1) + "sharedStrings.xml",
                     QStringLiteral("отсутствует"));
        {
            // Only "si" children count, so other children of the root do not shift the numbering.
            pugi::xml_node root = package->Xml(stringsPart).document_element();
            for (pugi::xml_node si = root.first_child(); si; si = si.next_sibling())
                if (xml::Is(si, kMain, "si"))
                    strings.push_back(si);
        }
        stringTexts.resize(strings.size());
        stringRead.resize(strings.size());
    }
    // An index that is no number, negative or past the last item fails the part: with 3 items, "3"
    // fails and "2" reads the last.
    char* end = nullptr;
    const long long i = std::strtoll(index, &end, 10);
    if (end == index || i < 0 || i >= static_cast<long long>(strings.size()))
        FailPart(stringsPart.empty() ? part : stringsPart,
                 QStringLiteral("нет общей строки с номером %1").arg(QString::fromUtf8(index)));
    // Each item is read and decoded once, however many cells name it.
    if (!stringRead[size_t(i)]) {
        stringTexts[size_t(i)] = StringItemText(strings[size_t(i)]);
        stringRead[size_t(i)] = true;
    }
    return stringTexts[size_t(i)];
}

// Returns false without setting stylesLoaded, so a later edit that passes `create` can still make
// the part.
bool Workbook::Impl::LoadStyles(bool create) {
    if (stylesLoaded)
        return true;
    stylesPart = package->RelatedPart(part, kRelStyles);
    if (stylesPart.empty() && !create)
        return false;
    stylesLoaded = true;
    if (stylesPart.empty()) {
        // A workbook without styles gets the minimal set every reader expects.
        stylesPart = package->UnusedPartName("xl/styles", ".xml");
        if (stylesPart == "xl/styles1.xml" && !package->HasPart("xl/styles.xml"))
            stylesPart = "xl/styles.xml";
        pugi::xml_document& doc = package->CreateXml(stylesPart, kTypeStyles);
        const char* text =
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders "
            "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/>"
            "</cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\" xfId=\"0\"/></cellXfs></styleSheet>";
        // Parsed into a separate document and copied in, because the package's document starts
        // empty.
        pugi::xml_document parsed;
        parsed.load_string(text);
        doc.append_copy(parsed.document_element());
        package->AddRelationship(part, kRelStyles, stylesPart);
    }
    pugi::xml_node root = package->Xml(stylesPart).document_element();
    // Finds the section, or inserts it at its place in the schema's order and marks the part
    // changed.
    auto section = [&](const char* name, const std::vector<const char*>& order) {
        pugi::xml_node n = xml::Child(root, kMain, name);
        if (!n) {
            n = xml::OrderedChild(root, kMain, name, order);
            package->Touch(stylesPart);
        }
        return n;
    };
    static const std::vector<const char*> kStyleOrder = {
        "numFmts",    "fonts", "fills",       "borders", "cellStyleXfs", "cellXfs",
        "cellStyles", "dxfs",  "tableStyles", "colors",  "extLst"};
    fonts = section("fonts", kStyleOrder);
    cellXfs = section("cellXfs", kStyleOrder);
    // emplace keeps the first index for equal entries already in the file, so a later duplicate is
    // never chosen for reuse.
    auto index = [&](pugi::xml_node container, const char* local, std::vector<pugi::xml_node>& list,
                     std::unordered_map<std::string, int>& keys) {
        for (pugi::xml_node n = container.first_child(); n; n = n.next_sibling()) {
            if (!xml::Is(n, kMain, local))
                continue;
            scratch.reset();
            scratch.append_copy(n);
            keys.emplace(xml::Serialize(scratch), int(list.size()));
            list.push_back(n);
        }
        scratch.reset();
    };
    index(fonts, "font", fontList, fontKeys);
    index(cellXfs, "xf", xfList, xfKeys);
    return true;
}

// The index of an entry equal to the candidate, which has just been appended to the container as
// its last child: dropped again when an equal entry exists, kept as a new entry otherwise.
int Workbook::Impl::FindOrAdd(pugi::xml_node container, std::vector<pugi::xml_node>& list,
                              std::unordered_map<std::string, int>& keys,
                              pugi::xml_node candidate) {
    // The key is the candidate serialized on its own, the same way LoadStyles keyed the existing
    // entries.
    scratch.reset();
    scratch.append_copy(candidate);
    const std::string key = xml::Serialize(scratch);
    scratch.reset();
    // An equal entry exists: the candidate is removed again and that entry's index is returned, so
    // repeated marks do not grow the style part.
    if (auto it = keys.find(key); it != keys.end()) {
        container.remove_child(candidate);
        return it->second;
    }
    // Puts the new entry right after the last known one, whatever else the container holds after
    // it; with no entries yet it stays where it was appended.
    if (!list.empty())
        container.insert_move_after(candidate, list.back());
    const int index = int(list.size());
    list.push_back(candidate);
    keys.emplace(key, index);
    (container.attribute("count") ? container.attribute("count")
                                  : container.append_attribute("count"))
        .set_value(int(list.size()));
    package->Touch(stylesPart);
    return index;
}

// Removes every calcChain relationship of the workbook and its part when present, once per
// workbook.
void Workbook::Impl::DropCalcChain() {
    if (calcChainDropped)
        return;
    calcChainDropped = true;
    for (const Relationship& r : package->Relationships(part)) {
        if (r.type != kRelCalcChain)
            continue;
        package->RemoveRelationship(part, r.id);
        if (!r.target.empty() && package->HasPart(r.target))
            package->RemovePart(r.target);
    }
}

// ---------------------------------------------------------------------------------------------

Workbook::Workbook() : impl_(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;

// The function try block turns running out of memory anywhere in the open into FailMemory for this
// path.
std::unique_ptr<Workbook> Workbook::Open(const QString& path) try {
    std::unique_ptr<Workbook> book(new Workbook());
    Impl& d = *book->impl_;
    d.package = Package::Open(path);
    d.package->Hold();
    d.part = d.package->MainPart();
    // Fails unless the main part's root is a spreadsheet "workbook" element.
    pugi::xml_node root =
        d.package->MainRoot(kMain, "workbook", QStringLiteral("не является книгой Excel"));
    // Relationships by id, so each sheet entry finds its target in one lookup.
    std::map<std::string, Relationship> rels;
    for (Relationship& r : d.package->Relationships(d.part))
        rels.emplace(r.id, std::move(r));
    int position = 0;
    for (pugi::xml_node s = xml::Child(xml::Child(root, kMain, "sheets"), kMain, "sheet"); s;
         s = s.next_sibling()) {
        if (!xml::Is(s, kMain, "sheet"))
            continue;
        // Counted before the type check, so each worksheet keeps its place among all sheet
        // entries.
        ++position;
        const auto it = rels.find(xml::Attribute(s, ns::kOfficeRels, "id").value());
        if (it == rels.end() || it->second.type != kRelWorksheet)
            continue; // chart and dialog sheets are no worksheets
        auto impl = std::make_unique<Worksheet::Impl>();
        impl->book = &d;
        impl->part = it->second.target;
        impl->position = position;
        impl->sheetName = QString::fromUtf8(s.attribute("name").value());
        // An empty target fails the open, naming the sheet.
        if (impl->part.empty())
            Fail(path, QStringLiteral("лист \"%1\" указывает за пределы файла")
                           .arg(QString::fromUtf8(s.attribute("name").value())));
        d.sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(std::move(impl))));
    }
    return book;
} catch (const std::bad_alloc&) {
    FailMemory(path, false);
}

const QString& Workbook::Path() const {
    return impl_->package->Path();
}
QString Workbook::Name() const {
    return QFileInfo(Path()).fileName();
}
int Workbook::SheetCount() const {
    return int(impl_->sheets.size());
}

// Sheets are numbered from 1; any other number fails and reports how many there are.
Worksheet& Workbook::Sheet(int n) {
    if (n < 1 || n > SheetCount())
        Fail(Path(),
             QStringLiteral("нет листа с номером %1 (листов: %2)").arg(n).arg(SheetCount()));
    return *impl_->sheets[size_t(n - 1)];
}

// Out of memory while saving becomes FailMemory with the flag for a save.
void Workbook::Save() try {
    impl_->package->Save();
} catch (const std::bad_alloc&) {
    FailMemory(Path(), true);
}

void Workbook::SaveAs(const QString& path) try {
    impl_->package->SaveAs(path);
} catch (const std::bad_alloc&) {
    FailMemory(path, true);
}

// ---------------------------------------------------------------------------------------------

Worksheet::Worksheet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Worksheet::~Worksheet() = default;

// The sheet's grid: rows 1 to 1048576, columns 1 to 16384.
void Worksheet::Impl::CheckAddress(int row, int column) const {
    if (row < 1 || row > 1048576 || column < 1 || column > 16384)
        Fail(book->package->Path(),
             QStringLiteral("нет ячейки (%1, %2) на листе").arg(row).arg(column));
}

// Runs once per sheet. A root that is no worksheet fails the part; a missing sheetData is inserted
// at its schema place and the part marked changed.
void Worksheet::Impl::Index() {
    if (indexed)
        return;
    pugi::xml_node root = book->package->Xml(part).document_element();
    if (!xml::Is(root, kMain, "worksheet"))
        book->FailPart(part, QStringLiteral("не является листом"));
    sheetData = xml::Child(root, kMain, "sheetData");
    if (!sheetData) {
        sheetData = xml::OrderedChild(root, kMain, "sheetData", kSheetOrder);
        book->package->Touch(part);
    }
    // Each name is empty unless the part declares its namespaces on the root only; Named and
    // ChildNamed then compare the qualified name directly.
    nameRow = xml::FlatName(sheetData, kMain, "row");
    nameC = xml::FlatName(sheetData, kMain, "c");
    nameV = xml::FlatName(sheetData, kMain, "v");
    nameIs = xml::FlatName(sheetData, kMain, "is");
    nameT = xml::FlatName(sheetData, kMain, "t");
    int lastRow = 0;
    rowsNumbered = true;
    cellsAddressed = true;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
        if (!Named(r, nameRow, "row"))
            continue;
        const pugi::xml_attribute rowRef = r.attribute("r");
        // A row without "r" follows the one before: rows "3" and then one unnumbered give 3 and 4.
        // Text that is no number reads as 0 and fails the range check.
        const int number = rowRef ? rowRef.as_int() : lastRow + 1;
        rowsNumbered = rowsNumbered && rowRef;
        if (number < 1 || number > 1048576)
            book->FailPart(part, QStringLiteral("неверный номер строки %1").arg(number));
        lastRow = number;
        // Both vectors grow together, so cells[n] exists whenever rows[n] does.
        if (size_t(number) >= rows.size()) {
            rows.resize(size_t(number) + 1);
            cells.resize(size_t(number) + 1);
        }
        rows[size_t(number)] = r;
        std::vector<pugi::xml_node>& line = cells[size_t(number)];
        int lastColumn = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!Named(c, nameC, "c"))
                continue;
            // A cell without "r" takes the column after the previous cell; more than 16384 of them
            // push the column past the limit checked below.
            int row = number, column = lastColumn + 1;
            const pugi::xml_attribute ref = c.attribute("r");
            cellsAddressed = cellsAddressed && ref;
            // A cell filed under another row would be read in place of that row's own.
            if (ref && (!ParseRef(ref.value(), row, column) || row != number))
                book->FailPart(part, QStringLiteral("файл повреждён: ячейка с адресом \"%1\" в "
                                                    "строке %2")
                                         .arg(QString::fromUtf8(ref.value()))
                                         .arg(number));
            if (column < 1 || column > 16384)
                book->FailPart(part, QStringLiteral("файл повреждён: в строке %1 больше %2 ячеек")
                                         .arg(number)
                                         .arg(16384));
            lastColumn = column;
            if (size_t(column) >= line.size())
                line.resize(size_t(column) + 1);
            // Which of the two a reader takes is anybody's guess.
            if (line[size_t(column)])
                book->FailPart(part, QStringLiteral("файл повреждён: ячейка \"%1\" повторяется в "
                                                    "строке %2")
                                         .arg(QString::fromStdString(CellRef(number, column)))
                                         .arg(number));
            line[size_t(column)] = c;
        }
    }
    indexed = true;
}

// The address is checked before indexing; past the indexed rows or columns the result is a null
// node.
pugi::xml_node Worksheet::Impl::Find(int row, int column) {
    CheckAddress(row, column);
    Index();
    if (size_t(row) >= cells.size() || size_t(column) >= cells[size_t(row)].size())
        return {};
    return cells[size_t(row)][size_t(column)];
}

// An existing cell is returned untouched; only a new cell marks the part changed.
pugi::xml_node Worksheet::Impl::Ensure(int row, int column) {
    if (pugi::xml_node c = Find(row, column))
        return c;
    Package& package = *book->package;
    package.Touch(part);
    if (size_t(row) >= rows.size()) {
        rows.resize(size_t(row) + 1);
        cells.resize(size_t(row) + 1);
    }
    pugi::xml_node r = rows[size_t(row)];
    if (r) {
        if (!r.attribute("r"))
            r.prepend_attribute("r") = row;
    } else {
        // Rows written without numbers would shift: number them all before inserting.
        if (!rowsNumbered) {
            for (size_t n = 1; n < rows.size(); ++n)
                if (rows[n] && !rows[n].attribute("r"))
                    rows[n].prepend_attribute("r") = int(n);
            rowsNumbered = true;
        }
        pugi::xml_node next;
        // The new row goes before the next existing row, keeping rows in ascending order, or at
        // the end when none follows.
        for (size_t n = size_t(row) + 1; n < rows.size() && !next; ++n)
            next = rows[n];
        const std::string name = xml::Name(sheetData, kMain, "row");
        r = next ? sheetData.insert_child_before(name.c_str(), next)
                 : sheetData.append_child(name.c_str());
        r.append_attribute("r") = row;
        rows[size_t(row)] = r;
    }
    // spans is dropped because the new cell may lie outside the span it records.
    r.remove_attribute("spans");
    std::vector<pugi::xml_node>& line = cells[size_t(row)];
    pugi::xml_node before;
    // With every cell addressed, the index gives the next cell to the right directly.
    if (cellsAddressed) {
        // The next cell to the right, as the index has it.
        for (size_t c = size_t(column) + 1; c < line.size() && !before; ++c)
            before = line[c];
    } else {
        // Cells of the row in order; those without an address get theirs first.
        int lastColumn = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!Named(c, nameC, "c"))
                continue;
            // Giving unaddressed cells their column before the insert keeps them in place;
            // otherwise the new cell would shift their counted positions.
            int rr = row, cc = lastColumn + 1;
            if (c.attribute("r"))
                ParseRef(c.attribute("r").value(), rr, cc);
            else
                c.prepend_attribute("r") = CellRef(row, cc).c_str();
            lastColumn = cc;
            if (cc > column && !before)
                before = c;
        }
    }
    // The row's extensions come last.
    if (!before && xml::Is(r.last_child(), kMain, "extLst"))
        before = r.last_child();
    const std::string name = nameC.empty() ? xml::Name(r, kMain, "c") : nameC;
    pugi::xml_node cell =
        before ? r.insert_child_before(name.c_str(), before) : r.append_child(name.c_str());
    cell.append_attribute("r") = CellRef(row, column).c_str();
    // A new cell takes the row's style, as Excel shows it.
    if (r.attribute("customFormat").as_bool() && r.attribute("s"))
        cell.append_attribute("s") = r.attribute("s").value();
    if (size_t(column) >= line.size())
        line.resize(size_t(column) + 1);
    line[size_t(column)] = cell;
    return cell;
}

// The master's own text is the formula; dependents share it by the same "si" and have no text of
// their own.
void Worksheet::Impl::UnshareFormula(int row, int column, pugi::xml_node master) {
    const std::string formula = master.text().get();
    const std::string si = master.attribute("si").value();
    // The cells that may share it: the master's range, or the whole sheet when it names none.
    int top = 1, left = 1, bottom = int(cells.size()) - 1, right = 16384;
    // A "ref" of "B2:B10" limits the scan to rows 2 to 10 of column B; a single cell gives a
    // one-cell range; a range that does not parse leaves the whole sheet. The bottom is capped at
    // the last indexed row.
    const std::string range = master.attribute("ref").value();
    const size_t colon = range.find(':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (ParseRef(range.substr(0, colon).c_str(), r1, c1) &&
        (colon == std::string::npos ? (r2 = r1, c2 = c1, true)
                                    : ParseRef(range.substr(colon + 1).c_str(), r2, c2))) {
        top = std::min(r1, r2);
        bottom = std::min(std::max(r1, r2), bottom);
        left = std::min(c1, c2);
        right = std::max(c1, c2);
    }
    for (int r = std::max(top, 1); r <= bottom; ++r) {
        const std::vector<pugi::xml_node>& line = cells[size_t(r)];
        for (int c = left; c <= right && size_t(c) < line.size(); ++c) {
            if (!line[size_t(c)] || (r == row && c == column))
                continue;
            pugi::xml_node f = xml::Child(line[size_t(c)], kMain, "f");
            // Only shared formulas with the master's "si" and no text of their own are given
            // copies; the master itself is skipped.
            if (!f || std::strcmp(f.attribute("t").value(), "shared") != 0 ||
                si != f.attribute("si").value() || *f.text().get())
                continue;
            f.remove_attribute("t");
            f.remove_attribute("si");
            f.remove_attribute("ref");
            // Master B2 holding "A2*2" gives dependent B5 the formula MoveFormula("A2*2", 3, 0) =
            // "A5*2".
            f.text().set(MoveFormula(formula, r - row, c - column).c_str());
        }
    }
    book->package->Touch(part);
}

// Formats numbers with the separator DecimalSeparator returns.
QString Worksheet::CellText(int row, int column) {
    return CellText(row, column, DecimalSeparator());
}

// A text read from the file longer than kMaxCellText fails as a damaged part.
void Worksheet::Impl::CheckLength(int row, int column, const QString& text) const {
    if (text.size() > kMaxCellText)
        book->FailPart(part, QStringLiteral("файл повреждён: в ячейке %1 листа \"%2\" текст длиной "
                                            "%3 знаков, а ячейка вмещает не больше %4")
                                 .arg(QString::fromStdString(CellRef(row, column)), sheetName)
                                 .arg(text.size())
                                 .arg(kMaxCellText));
}

// A missing cell or one without a value reads as empty; lengths are checked on the string types
// only.
QString Worksheet::CellText(int row, int column, QChar decimalSeparator) {
    pugi::xml_node c = impl_->Find(row, column);
    if (!c)
        return {};
    const auto checked = [&](QString text) {
        impl_->CheckLength(row, column, text);
        return text;
    };
    const char* type = c.attribute("t").value();
    // An inline string without an "is" element falls through to its "v", decoded below.
    if (std::strcmp(type, "inlineStr") == 0) {
        if (pugi::xml_node is = impl_->ChildNamed(c, impl_->nameIs, "is"))
            return checked(StringItemText(is));
    }
    pugi::xml_node v = impl_->ChildNamed(c, impl_->nameV, "v");
    if (!v)
        return {};
    const char* value = v.text().get();
    // "s" is an index into the shared strings, loaded on first use.
    if (std::strcmp(type, "s") == 0)
        return checked(impl_->book->SharedString(value));
    if (std::strcmp(type, "str") == 0 || std::strcmp(type, "inlineStr") == 0)
        return checked(Decode(value));
    // Only "1" and "true" read as TRUE; any other value reads as FALSE.
    if (std::strcmp(type, "b") == 0)
        return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0
                   ? QStringLiteral("TRUE")
                   : QStringLiteral("FALSE");
    // Error and date values are returned as stored.
    if (std::strcmp(type, "e") == 0 || std::strcmp(type, "d") == 0)
        return QString::fromUtf8(value);
    if (!*value)
        return {};
    return NumberText(value, decimalSeparator);
}

// The address and length are checked before Ensure, so a refused text creates no cell and leaves
// the sheet as it was.
void Worksheet::SetCellText(int row, int column, const QString& text) {
    Impl& d = *impl_;
    d.CheckAddress(row, column);
    if (text.size() > kMaxCellText)
        Fail(d.book->package->Path(),
             QStringLiteral("текст для ячейки %1 листа \"%2\" длиннее %3 знаков; ячейка не "
                            "изменена")
                 .arg(QString::fromStdString(CellRef(row, column)), d.sheetName)
                 .arg(kMaxCellText));
    pugi::xml_node c = d.Ensure(row, column);
    bool hadFormula = false;
    // Every child but extLst goes: formula, value and inline string, which the new text replaces.
    for (pugi::xml_node n = c.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        const char* local = xml::LocalName(n.name());
        if (std::strcmp(local, "f") == 0) {
            hadFormula = true;
            // A shared master with a range and a formula hands copies to its dependents before its
            // "f" is removed; removed first, they would lose the formula.
            if (std::strcmp(n.attribute("t").value(), "shared") == 0 && n.attribute("ref") &&
                *n.text().get())
                d.UnshareFormula(row, column, n);
        }
        if (std::strcmp(local, "extLst") != 0)
            c.remove_child(n);
        n = next;
    }
    // Value and cell metadata refer to the old value.
    c.remove_attribute("vm");
    c.remove_attribute("cm");
    // An empty text leaves the cell without type or value, a blank that keeps its style.
    if (text.isEmpty()) {
        c.remove_attribute("t");
    } else {
        (c.attribute("t") ? c.attribute("t") : c.append_attribute("t")).set_value("inlineStr");
        const std::string isName = d.nameIs.empty() ? xml::Name(c, kMain, "is") : d.nameIs;
        // The "is" goes first, before any kept extLst.
        pugi::xml_node is = c.first_child() ? c.insert_child_before(isName.c_str(), c.first_child())
                                            : c.append_child(isName.c_str());
        SetPlainText(is, d.nameT.empty() ? xml::Name(is, kMain, "t") : d.nameT, Encode(text));
    }
    d.book->package->Touch(d.part);
    // The calculation chain would name a cell that no longer has a formula.
    if (hadFormula)
        d.book->DropCalcChain(); // it would name a cell that no longer has a formula
}

// ---------------------------------------------------------------------------------------------

pugi::xml_node Worksheet::Impl::FontOf(pugi::xml_node cell, pugi::xml_node& xf, bool forEdit) {
    // For reading, a workbook without styles or without entries gives a null font; for an edit,
    // LoadStyles creates the minimal set and missing entries are added below.
    Workbook::Impl& b = *book;
    if (!b.LoadStyles(forEdit) || (!forEdit && (b.xfList.empty() || b.fontList.empty())))
        return {};
    if (b.xfList.empty()) {
        pugi::xml_node x = b.cellXfs.append_child(xml::Name(b.cellXfs, kMain, "xf").c_str());
        x.append_attribute("numFmtId") = 0;
        x.append_attribute("fontId") = 0;
        x.append_attribute("fillId") = 0;
        x.append_attribute("borderId") = 0;
        b.FindOrAdd(b.cellXfs, b.xfList, b.xfKeys, x);
    }
    if (b.fontList.empty()) {
        pugi::xml_node f = b.fonts.append_child(xml::Name(b.fonts, kMain, "font").c_str());
        b.FindOrAdd(b.fonts, b.fontList, b.fontKeys, f);
    }
    // An "s" past the last format uses format 0: s="7" with 5 formats reads format 0 and its font.
    const unsigned s = cell ? cell.attribute("s").as_uint() : 0;
    xf = b.xfList[s < b.xfList.size() ? s : 0];
    const unsigned fontId = xf.attribute("fontId").as_uint();
    return b.fontList[fontId < b.fontList.size() ? fontId : 0];
}

// The cell is created if needed, its font and format copied, edited, and matched against existing
// entries; the result is remembered per (format, change).
void Worksheet::Impl::EditFont(int row, int column, std::uint64_t change,
                               const std::function<void(pugi::xml_node)>& edit) {
    pugi::xml_node cell = Ensure(row, column);
    pugi::xml_node xf;
    pugi::xml_node font = FontOf(cell, xf, true);
    Workbook::Impl& b = *book;
    const unsigned format = cell.attribute("s").as_uint();
    auto setFormat = [&](int xfId) {
        // Already in that format (a cell unmarked again): nothing to write.
        if (unsigned(xfId) == format && (xfId != 0 || !cell.attribute("s")))
            return;
        if (xfId == 0)
            cell.remove_attribute("s");
        else
            (cell.attribute("s") ? cell.attribute("s") : cell.append_attribute("s"))
                .set_value(xfId);
        b.package->Touch(part);
    };
    // Only a valid format number is looked up and remembered; an out-of-range "s" goes through the
    // copy below each time.
    if (format < b.xfList.size())
        if (const auto known = b.editedFormats.find({format, change});
            known != b.editedFormats.end())
            return setFormat(known->second);
    // Edited as copies in place, so that new names find the part's own prefixes.
    pugi::xml_node f = b.fonts.append_copy(font);
    edit(f);
    const int fontId = b.FindOrAdd(b.fonts, b.fontList, b.fontKeys, f);
    // The format copy points to the font found and gets applyFont="1".
    pugi::xml_node x = b.cellXfs.append_copy(xf);
    (x.attribute("fontId") ? x.attribute("fontId") : x.append_attribute("fontId"))
        .set_value(fontId);
    (x.attribute("applyFont") ? x.attribute("applyFont") : x.append_attribute("applyFont"))
        .set_value(1);
    const int xfId = b.FindOrAdd(b.cellXfs, b.xfList, b.xfKeys, x);
    if (format < b.xfList.size())
        b.editedFormats[{format, change}] = xfId;
    setFormat(xfId);
}

namespace {
// "FFRRGGBB" of a BGR number.
std::array<char, 9> Argb(unsigned color) {
    std::array<char, 9> argb{};
    std::snprintf(argb.data(), argb.size(), "FF%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return argb;
}

void SetColor(pugi::xml_node font, unsigned color) {
    // Every attribute of the color goes, such as a theme or index, so the rgb alone sets it.
    pugi::xml_node c = xml::OrderedChild(font, kMain, "color", kFontOrder);
    while (c.first_attribute())
        c.remove_attribute(c.first_attribute());
    c.append_attribute("rgb") = Argb(color).data();
}

void SetBold(pugi::xml_node font, bool bold) {
    // Every "b" is removed first, then one without val is added when bold; a "b" without val means
    // bold.
    for (pugi::xml_node b; (b = xml::Child(font, kMain, "b"));)
        font.remove_child(b);
    if (bold)
        xml::OrderedChild(font, kMain, "b", kFontOrder);
}
} // namespace

void Worksheet::SetFontColor(int row, int column, unsigned color) {
    // The change code puts the kind of edit in the upper 32 bits (1 color, 2 bold, 3 both) and its
    // value below, so each distinct edit of one format is remembered on its own.
    impl_->EditFont(row, column, (std::uint64_t(1) << 32) | color,
                    [&](pugi::xml_node font) { SetColor(font, color); });
}

void Worksheet::SetFontBold(int row, int column, bool bold) {
    impl_->EditFont(row, column, (std::uint64_t(2) << 32) | (bold ? 1u : 0u),
                    [&](pugi::xml_node font) { SetBold(font, bold); });
}

void Worksheet::SetFont(int row, int column, unsigned color, bool bold) {
    // The color's 24 bits are shifted left one to make room for the bold bit: 0x123456 and bold
    // give (3 << 32) | 0x2468AD.
    impl_->EditFont(row, column,
                    (std::uint64_t(3) << 32) | ((color & 0xFFFFFFu) << 1) | (bold ? 1u : 0u),
                    [&](pugi::xml_node font) {
                        SetColor(font, color);
                        SetBold(font, bold);
                    });
}

// No styles, no "b", or a "b" with val "0" or "false" reads as not bold; a "b" without val reads
// as bold.
bool Worksheet::FontBold(int row, int column) {
    pugi::xml_node xf;
    pugi::xml_node b = xml::Child(impl_->FontOf(impl_->Find(row, column), xf, false), kMain, "b");
    if (!b)
        return false;
    const char* val = b.attribute("val").value();
    return !(std::strcmp(val, "0") == 0 || std::strcmp(val, "false") == 0);
}

// Only an 8-digit "rgb" gives a color, returned with red in the low byte: "FF563412" gives
// 0x123456. A font without one, or a workbook without styles, gives -1.
long long Worksheet::FontColor(int row, int column) {
    pugi::xml_node xf;
    pugi::xml_node c =
        xml::Child(impl_->FontOf(impl_->Find(row, column), xf, false), kMain, "color");
    const char* rgb = c.attribute("rgb").value();
    if (std::strlen(rgb) != 8)
        return -1;
    const unsigned argb = unsigned(std::strtoul(rgb, nullptr, 16));
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------------------------

void Worksheet::Impl::LoadNotes() {
    if (notesLoaded)
        return;
    // Index runs first, so a part that is no worksheet fails before its notes are read.
    Index();
    Package& package = *book->package;
    commentsPart = package.RelatedPart(part, kRelComments);
    vmlPart = package.RelatedPart(part, kRelVml);
    if (!commentsPart.empty()) {
        pugi::xml_node list =
            xml::Child(package.Xml(commentsPart).document_element(), kMain, "commentList");
        for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
            if (!xml::Is(c, kMain, "comment"))
                continue;
            int row = 0, column = 0;
            // References that are no single cell, such as "A1:B2", are only counted.
            if (ParseRef(c.attribute("ref").value(), row, column) && row > 0 && column > 0)
                comments[CellKey(row, column)] = c;
            else
                ++otherComments;
        }
    }
    notesLoaded = true;
}

pugi::xml_node Worksheet::Impl::VmlRoot() {
    return book->package->Xml(vmlPart).document_element();
}

// Removes the cell's comment and its shape in the drawing, marking each part changed only when
// something was removed.
void Worksheet::Impl::RemoveNote(int row, int column) {
    LoadNotes();
    Package& package = *book->package;
    if (auto it = comments.find(CellKey(row, column)); it != comments.end()) {
        it->second.parent().remove_child(it->second);
        comments.erase(it);
        package.Touch(commentsPart);
    }
    if (vmlPart.empty())
        return;
    LoadShapes();
    if (auto it = shapes.find(CellKey(row, column)); it != shapes.end()) {
        // The next note must not copy a shape that is no longer in the drawing.
        if (noteWriter && noteWriter->lastShape == it->second)
            noteWriter->lastShape = {};
        it->second.parent().remove_child(it->second);
        shapes.erase(it);
        package.Touch(vmlPart);
    }
}

void Worksheet::Impl::LoadShapes() {
    if (shapesLoaded)
        return;
    // Every field is reset because DropUnusedNoteParts clears shapesLoaded, and a new drawing may
    // be loaded later.
    shapesLoaded = true;
    shapes.clear();
    otherShapes = 0;
    haveNoteType = false;
    lastShapeId = 0;
    pugi::xml_node root = VmlRoot();
    for (pugi::xml_node s = root.first_child(); s; s = s.next_sibling()) {
        if (xml::Is(s, kVmlV, "shapetype") &&
            std::strcmp(s.attribute("id").value(), "_x0000_t202") == 0)
            haveNoteType = true;
        if (!xml::Is(s, kVmlV, "shape"))
            continue;
        const char* id = s.attribute("id").value();
        if (std::strncmp(id, "_x0000_s", 8) == 0)
            lastShapeId = std::max(lastShapeId, std::atoll(id + 8));
        pugi::xml_node data = xml::Child(s, kVmlX, "ClientData");
        // ClientData counts rows and columns from 0, so a note shape at Row 4, Column 2 belongs to
        // cell (5, 3).
        const int row = xml::Child(data, kVmlX, "Row").text().as_int(-1);
        const int column = xml::Child(data, kVmlX, "Column").text().as_int(-1);
        if (data && std::strcmp(data.attribute("ObjectType").value(), "Note") == 0 && row >= 0 &&
            column >= 0)
            shapes[CellKey(row + 1, column + 1)] = s;
        else
            ++otherShapes;
    }
    // With no numbered shape, ids start from the idmap block times 1024, or the sheet's position
    // when it has none: idmap data="2" makes the first new shape "_x0000_s2049".
    if (!lastShapeId) {
        const long long block =
            std::atoll(xml::Child(xml::Child(root, kVmlO, "shapelayout"), kVmlO, "idmap")
                           .attribute("data")
                           .value());
        lastShapeId = (block > 0 ? block : position) * 1024;
    }
}

void Worksheet::Impl::DropUnusedNoteParts() {
    Package& package = *book->package;
    // Removes each relationship of that type to the target, with any legacyDrawing element that
    // names its id, and then the part itself.
    auto dropRelated = [&](const char* type, const std::string& target) {
        for (const Relationship& r : package.Relationships(part)) {
            if (r.type == type && r.target == target) {
                package.RemoveRelationship(part, r.id);
                // The sheet's reference to the drawing goes with it.
                pugi::xml_node root = package.Xml(part).document_element();
                for (pugi::xml_node n = root.first_child(); n;) {
                    pugi::xml_node next = n.next_sibling();
                    if (xml::Is(n, kMain, "legacyDrawing") &&
                        r.id == xml::Attribute(n, ns::kOfficeRels, "id").value())
                        root.remove_child(n);
                    n = next;
                }
                package.Touch(part);
            }
        }
        package.RemovePart(target);
    };
    // The comments part goes only when no note is left in it, the uncounted ones included.
    if (!commentsPart.empty() && comments.empty() && otherComments == 0) {
        noteWriter.reset();
        dropRelated(kRelComments, commentsPart);
        commentsPart.clear();
    }
    if (!vmlPart.empty()) {
        LoadShapes();
        if (shapes.empty() && otherShapes == 0) {
            noteWriter.reset();
            dropRelated(kRelVml, vmlPart);
            vmlPart.clear();
            shapesLoaded = false;
            bool otherVml = false;
            for (const std::string& name : package.PartNames())
                otherVml = otherVml || QString::fromStdString(name).endsWith(QLatin1String(".vml"),
                                                                             Qt::CaseInsensitive);
            // The default content type for ".vml" is removed only when no part name in the package
            // still ends with ".vml", in either case.
            if (!otherVml)
                package.RemoveDefault("vml");
        }
    }
}

// The address is checked even when the sheet has no notes.
void Worksheet::ClearComments(int row, int column) {
    impl_->CheckAddress(row, column);
    impl_->LoadNotes();
    // A sheet without note parts has nothing to remove or drop.
    if (impl_->commentsPart.empty() && impl_->vmlPart.empty())
        return;
    impl_->RemoveNote(row, column);
    impl_->DropUnusedNoteParts();
}

QString Worksheet::CommentText(int row, int column) {
    impl_->CheckAddress(row, column);
    impl_->LoadNotes();
    const auto it = impl_->comments.find(CellKey(row, column));
    // A cell without a note reads as empty.
    return it == impl_->comments.end() ? QString()
                                       : StringItemText(xml::Child(it->second, kMain, "text"));
}

// Runs its work once; later calls return the same writer until DropUnusedNoteParts resets it.
Worksheet::Impl::NoteWriter& Worksheet::Impl::PrepareNotes() {
    if (noteWriter)
        return *noteWriter;
    Package& package = *book->package;
    NoteWriter w;
    if (commentsPart.empty()) {
        commentsPart = package.UnusedPartName("xl/comments", ".xml");
        pugi::xml_node root =
            package.CreateXml(commentsPart, kTypeComments).append_child("comments");
        root.append_attribute("xmlns") = kMain;
        root.append_child("authors");
        root.append_child("commentList");
        package.AddRelationship(part, kRelComments, commentsPart);
    }
    pugi::xml_node root = package.Xml(commentsPart).document_element();
    pugi::xml_node authors = xml::Child(root, kMain, "authors");
    if (!authors)
        authors = root.prepend_child(xml::Name(root, kMain, "authors").c_str());
    bool known = false;
    // authorId counts the authors before the one matching kAuthor; with no match it equals their
    // total, the index of the author appended: two other authors give authorId 2.
    for (pugi::xml_node a = authors.first_child(); a && !known; a = a.next_sibling()) {
        if (!xml::Is(a, kMain, "author"))
            continue;
        known = std::strcmp(a.text().get(), kAuthor) == 0;
        w.authorId += known ? 0 : 1;
    }
    if (!known) {
        authors.append_child(xml::Name(authors, kMain, "author").c_str()).text().set(kAuthor);
        package.Touch(commentsPart);
    }
    w.list = xml::Child(root, kMain, "commentList");
    // A missing commentList goes right after authors.
    if (!w.list)
        w.list = authors.parent().insert_child_after(xml::Name(root, kMain, "commentList").c_str(),
                                                     authors);
    w.comment = xml::Name(w.list, kMain, "comment");
    w.text = xml::Name(w.list, kMain, "text");
    w.t = xml::Name(w.list, kMain, "t");

    // A new drawing declares v, o and x on its root, records the sheet's position as its idmap,
    // and gets a relationship and a legacyDrawing element placed in the sheet's schema order.
    if (vmlPart.empty()) {
        vmlPart = package.UnusedPartName("xl/drawings/vmlDrawing", ".vml");
        pugi::xml_document& doc = package.CreateXml(vmlPart, "");
        pugi::xml_node x = doc.append_child("xml");
        x.append_attribute("xmlns:v") = kVmlV;
        x.append_attribute("xmlns:o") = kVmlO;
        x.append_attribute("xmlns:x") = kVmlX;
        pugi::xml_node layout = x.append_child("o:shapelayout");
        layout.append_attribute("v:ext") = "edit";
        pugi::xml_node idmap = layout.append_child("o:idmap");
        idmap.append_attribute("v:ext") = "edit";
        idmap.append_attribute("data") = position;
        package.SetDefault("vml", kTypeVml);
        const std::string id = package.AddRelationship(part, kRelVml, vmlPart);
        pugi::xml_node sheet = package.Xml(part).document_element();
        pugi::xml_node legacy = xml::OrderedChild(sheet, kMain, "legacyDrawing", kSheetOrder);
        legacy.append_attribute(xml::Name(legacy, ns::kOfficeRels, "id", true).c_str()) =
            id.c_str();
        package.Touch(part);
    }
    w.vml = VmlRoot();
    // The name of a dummy "_" in that namespace gives the drawing's prefix with its colon once the
    // "_" is cut off.
    auto prefix = [&](const char* ns) {
        const std::string name = xml::Name(w.vml, ns, "_");
        return name.substr(0, name.size() - 1);
    };
    w.v = prefix(kVmlV);
    w.o = prefix(kVmlO);
    w.x = prefix(kVmlX);
    LoadShapes();
    // The note shape type is added once, when the drawing lacks it.
    if (!haveNoteType) {
        haveNoteType = true;
        pugi::xml_document t;
        const std::string markup =
            "<" + w.v + "shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" " + w.o +
            "spt=\"202\" path=\"m,l,21600r21600,l21600,xe\"><" + w.v +
            "stroke joinstyle=\"miter\"/><" + w.v + "path gradientshapeok=\"t\" " + w.o +
            "connecttype=\"rect\"/></" + w.v + "shapetype>";
        t.load_string(markup.c_str());
        w.vml.append_copy(t.first_child());
        package.Touch(vmlPart);
    }
    noteWriter = std::move(w);
    return *noteWriter;
}

void Worksheet::AddComment(int row, int column, const QString& text) {
    Impl& d = *impl_;
    d.CheckAddress(row, column);
    // An existing note of the cell is removed first, so each cell keeps at most one.
    d.RemoveNote(row, column);
    Package& package = *d.book->package;
    Impl::NoteWriter& w = d.PrepareNotes();

    pugi::xml_node comment = w.list.append_child(w.comment.c_str());
    comment.append_attribute("ref") = CellRef(row, column).c_str();
    comment.append_attribute("authorId") = w.authorId;
    SetPlainText(comment.append_child(w.text.c_str()), w.t, Encode(text));
    d.comments[CellKey(row, column)] = comment;
    package.Touch(d.commentsPart);

    // Each shape takes the number after the highest seen, so ids do not repeat within the drawing.
    const std::string id = "_x0000_s" + std::to_string(++d.lastShapeId);
    // The anchor spans from the note's column to two columns right, and from two rows above to two
    // below, clamped at 0: row 5, column 3 gives "3, 15, 3, 10, 5, 15, 7, 4".
    const std::string anchor =
        std::to_string(column) + ", 15, " + std::to_string(std::max(0, row - 2)) + ", 10, " +
        std::to_string(column + 2) + ", 15, " + std::to_string(row + 2) + ", 4";
    pugi::xml_node shape;
    // lastShape is only set by this method, so its ClientData children exist under these prefixed
    // names; only id, anchor, row and column change.
    if (w.lastShape) {
        // A copy within the drawing shares the texts it does not change.
        shape = w.vml.append_copy(w.lastShape);
        shape.attribute("id").set_value(id.c_str());
        pugi::xml_node data = shape.child((w.x + "ClientData").c_str());
        data.child((w.x + "Anchor").c_str()).text().set(anchor.c_str());
        // Row and Column are stored from 0.
        data.child((w.x + "Row").c_str()).text().set(row - 1);
        data.child((w.x + "Column").c_str()).text().set(column - 1);
    } else {
        const std::string& v = w.v;
        const std::string& o = w.o;
        const std::string& xp = w.x;
        const std::string markup =
            "<" + v + "shape id=\"" + id + "\" type=\"#_x0000_t202\" " +
            "style=\"position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;"
            "height:59.25pt;z-index:1;visibility:hidden\" fillcolor=\"#ffffe1\" " +
            o + "insetmode=\"auto\"><" + v + "fill color2=\"#ffffe1\"/><" + v +
            "shadow on=\"t\" color=\"black\" obscured=\"t\"/><" + v + "path " + o +
            "connecttype=\"none\"/><" + v +
            "textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></" + v +
            "textbox><" + xp + "ClientData ObjectType=\"Note\"><" + xp + "MoveWithCells/><" + xp +
            "SizeWithCells/><" + xp + "Anchor>" + anchor + "</" + xp + "Anchor><" + xp +
            "AutoFill>False</" + xp + "AutoFill><" + xp + "Row>" + std::to_string(row - 1) + "</" +
            xp + "Row><" + xp + "Column>" + std::to_string(column - 1) + "</" + xp + "Column></" +
            xp + "ClientData></" + v + "shape>";
        // The markup is parsed into the drawing root; if parsing fails, the note is refused.
        if (!w.vml.append_buffer(markup.data(), markup.size(), pugi::parse_default,
                                 pugi::encoding_utf8))
            Fail(package.Path(), QStringLiteral("не удаётся добавить примечание"));
        shape = w.vml.last_child();
    }
    w.lastShape = shape;
    d.shapes[CellKey(row, column)] = shape;
    package.Touch(d.vmlPart);
}

} // namespace office
