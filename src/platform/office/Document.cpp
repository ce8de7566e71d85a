/*
 * Implements Document as a layer over a Package: Open keeps the main part's body node, and tables,
 * rows and cells are found lazily and cached in Impl, so that repeated 1-based cell access does
 * not rescan the tree. Lookups run TableAt, then Rows, then Cell, and each checks its index and
 * reports a missing one through Fail. Every edit (cell text, alignment, bold, underline, new rows)
 * changes the pugixml tree in place and then calls Changed, so the package knows the main part was
 * touched; Save and SaveAs hand over to the package. Walk is the shared iterative traversal, and
 * Blocks builds on it to look through content controls and custom XML.
 */
#include "platform/office/Document.h"
#include "platform/office/OfficePackage.h"

#include <QFileInfo>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace office {

namespace {

// Namespace URI against which every element test and element name in this file is made.
constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Main-part content types, used by CreateFromTemplate to choose the override written for the new
// document.
constexpr const char* kTypeDocument =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kTypeTemplate =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr const char* kTypeMacroDocument = "application/vnd.ms-word.document.macroEnabled.main+xml";
constexpr const char* kTypeMacroTemplate =
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";

// Schema order of paragraph properties and of run properties.
const std::vector<const char*> kParagraphOrder = {"pStyle",
                                                  "keepNext",
                                                  "keepLines",
                                                  "pageBreakBefore",
                                                  "framePr",
                                                  "widowControl",
                                                  "numPr",
                                                  "suppressLineNumbers",
                                                  "pBdr",
                                                  "shd",
                                                  "tabs",
                                                  "suppressAutoHyphens",
                                                  "kinsoku",
                                                  "wordWrap",
                                                  "overflowPunct",
                                                  "topLinePunct",
                                                  "autoSpaceDE",
                                                  "autoSpaceDN",
                                                  "bidi",
                                                  "adjustRightInd",
                                                  "snapToGrid",
                                                  "spacing",
                                                  "ind",
                                                  "contextualSpacing",
                                                  "mirrorIndents",
                                                  "suppressOverlap",
                                                  "jc",
                                                  "textDirection",
                                                  "textAlignment",
                                                  "textboxTightWrap",
                                                  "outlineLvl",
                                                  "divId",
                                                  "cnfStyle",
                                                  "rPr",
                                                  "sectPr",
                                                  "pPrChange"};
// Local names in the order a run-properties element lists them; passed to xml::OrderedChild when a
// property is added, so that it lands in a valid position.
const std::vector<const char*> kRunOrder = {"ins",
                                            "del",
                                            "moveFrom",
                                            "moveTo",
                                            "rStyle",
                                            "rFonts",
                                            "b",
                                            "bCs",
                                            "i",
                                            "iCs",
                                            "caps",
                                            "smallCaps",
                                            "strike",
                                            "dstrike",
                                            "outline",
                                            "shadow",
                                            "emboss",
                                            "imprint",
                                            "noProof",
                                            "snapToGrid",
                                            "vanish",
                                            "webHidden",
                                            "color",
                                            "spacing",
                                            "w",
                                            "kern",
                                            "position",
                                            "sz",
                                            "szCs",
                                            "highlight",
                                            "u",
                                            "effect",
                                            "bdr",
                                            "shd",
                                            "fitText",
                                            "vertAlign",
                                            "rtl",
                                            "cs",
                                            "em",
                                            "lang",
                                            "eastAsianLayout",
                                            "specVanish",
                                            "oMath",
                                            "rPrChange"};

// Walks the subtree below `root` in document order without recursion; `visit` returns false to
// skip a node's children.
template <typename Visit> void Walk(pugi::xml_node root, Visit visit) {
    // Trace for a root with children A (holding B) and C: A is visited and has a child, so go to
    // B; B has no next sibling, so climb to A, whose sibling is C; C has none, so climb to root
    // and stop.
    pugi::xml_node n = root.first_child();
    while (n) {
        if (visit(n) && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until an ancestor with a next sibling is found, never going above root, so
        // siblings of root are never visited.
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// Block-level children of a container, looking through content controls and custom XML but not
// into the found elements themselves.
std::vector<pugi::xml_node> Blocks(pugi::xml_node container, const char* local) {
    std::vector<pugi::xml_node> out;
    Walk(container, [&](pugi::xml_node n) {
        // A found element is recorded and not entered, so a table nested inside a found cell is
        // not listed as a body table.
        if (xml::Is(n, kW, local)) {
            out.push_back(n);
            return false;
        }
        // Only content controls and custom XML are entered; any other element, such as tblPr or
        // trPr, is skipped whole.
        return xml::Is(n, kW, "sdt") || xml::Is(n, kW, "sdtContent") || xml::Is(n, kW, "customXml");
    });
    return out;
}

pugi::xml_node FirstChild(pugi::xml_node parent, const char* local) {
    if (pugi::xml_node c = xml::Child(parent, kW, local))
        return c;
    // Prepends so that the new child, such as pPr in a paragraph or rPr in a run, comes first,
    // where the schema expects it.
    return parent.prepend_child(xml::Name(parent, kW, local).c_str());
}

void SetVal(pugi::xml_node node, const char* value) {
    const std::string name = xml::Name(node, kW, "val", true);
    // Removes every val attribute, duplicates included. A null value leaves the element with no
    // val, which for a toggle such as w:b means on.
    while (pugi::xml_attribute a = xml::Attribute(node, kW, "val"))
        node.remove_attribute(a);
    if (value)
        node.append_attribute(name.c_str()) = value;
}

// Run properties fit for a paragraph mark: revision marks and changes left out.
void CleanRunProperties(pugi::xml_node rPr) {
    // The next sibling is saved before removal so that the loop can go on past a removed child.
    for (pugi::xml_node c = rPr.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        const char* local = xml::LocalName(c.name());
        if (!std::strcmp(local, "ins") || !std::strcmp(local, "del") ||
            !std::strcmp(local, "moveFrom") || !std::strcmp(local, "moveTo") ||
            !std::strcmp(local, "rPrChange"))
            rPr.remove_child(c);
        c = next;
    }
}

} // namespace

// Per-document state. Everything cached here points into the package's tree, which stays loaded
// for the object's lifetime.
struct Document::Impl {
    std::unique_ptr<Package> package;
    std::string part;
    pugi::xml_node body;
    // The table list is built once, on first use; AppendRow and InsertRow keep the row lists in
    // step with the tree afterwards.
    bool tablesLoaded = false;
    struct Table {
        pugi::xml_node node;
        bool rowsLoaded = false;
        std::vector<pugi::xml_node> rows;
    };
    std::vector<Table> tables;
    // Each row's cells, found once: a row is written cell by cell. Rows and cells are never
    // removed, so a row's list stays true.
    std::unordered_map<const void*, std::vector<pugi::xml_node>> cells;

    void LoadTables();
    Table& TableAt(int t);
    std::vector<pugi::xml_node>& Rows(int t);
    pugi::xml_node Cell(int t, int row, int cell);
    // Marks the main part as modified in the package, so that Save writes it.
    void Changed() { package->Touch(part); }
    void ForParagraphs(pugi::xml_node tc, const std::function<void(pugi::xml_node)>& f);
    void SetRunProperty(pugi::xml_node tc, const char* local, const char* value);
};

void Document::Impl::LoadTables() {
    if (tablesLoaded)
        return;
    // Lists only the body's own tables (including those inside content controls), in document
    // order, so that table 1 is the first of them.
    for (pugi::xml_node n : Blocks(body, "tbl"))
        tables.push_back(Table{n, false, {}});
    tablesLoaded = true;
}

Document::Impl::Table& Document::Impl::TableAt(int t) {
    LoadTables();
    // Checks against the cached count, e.g. t = 3 with two tables goes to Fail before any
    // indexing.
    if (t < 1 || t > int(tables.size()))
        Fail(package->Path(),
             QStringLiteral("нет таблицы с номером %1 (таблиц: %2)").arg(t).arg(tables.size()));
    return tables[size_t(t - 1)];
}

std::vector<pugi::xml_node>& Document::Impl::Rows(int t) {
    Table& table = TableAt(t);
    if (!table.rowsLoaded) {
        // Rows are searched through content controls as well, so a row wrapped in sdt still gets
        // its own number.
        table.rows = Blocks(table.node, "tr");
        table.rowsLoaded = true;
    }
    return table.rows;
}

pugi::xml_node Document::Impl::Cell(int t, int row, int cell) {
    std::vector<pugi::xml_node>& rows = Rows(t);
    if (row < 1 || row > int(rows.size()))
        Fail(package->Path(), QStringLiteral("в таблице %1 нет строки %2 (строк: %3)")
                                  .arg(t)
                                  .arg(row)
                                  .arg(rows.size()));
    pugi::xml_node tr = rows[size_t(row - 1)];
    // Keyed by the row's internal pointer, which stays the same while the row node is not removed.
    std::vector<pugi::xml_node>& rowCells = cells[tr.internal_object()];
    // A row that has no cells gets an empty list and is therefore scanned again on each call, then
    // fails the range check.
    if (rowCells.empty())
        rowCells = Blocks(tr, "tc");
    if (cell < 1 || cell > int(rowCells.size()))
        Fail(package->Path(), QStringLiteral("в строке %1 таблицы %2 нет ячейки %3 (ячеек: %4)")
                                  .arg(row)
                                  .arg(t)
                                  .arg(cell)
                                  .arg(rowCells.size()));
    return rowCells[size_t(cell - 1)];
}

void Document::Impl::ForParagraphs(pugi::xml_node tc,
                                   const std::function<void(pugi::xml_node)>& f) {
    std::vector<pugi::xml_node> paragraphs;
    // Collects every paragraph of the cell, nested tables' paragraphs included, without entering a
    // paragraph; the callback runs only after the walk, so it may edit the tree safely.
    Walk(tc, [&](pugi::xml_node n) {
        if (xml::Is(n, kW, "p")) {
            paragraphs.push_back(n);
            return false;
        }
        return true;
    });
    for (pugi::xml_node p : paragraphs)
        f(p);
}

// Sets a run property on every run of the cell and on its paragraph marks, which later text takes.
void Document::Impl::SetRunProperty(pugi::xml_node tc, const char* local, const char* value) {
    // Writes the property into the paragraph mark too, which SetCellText falls back on when a
    // paragraph has no run, so the setting holds whether the text is written before or after.
    ForParagraphs(tc, [&](pugi::xml_node p) {
        pugi::xml_node pPr = FirstChild(p, "pPr");
        SetVal(xml::OrderedChild(xml::OrderedChild(pPr, kW, "rPr", kParagraphOrder), kW, local,
                                 kRunOrder),
               value);
        // Runs are gathered first and changed afterwards, so that adding rPr children does not
        // disturb the walk.
        std::vector<pugi::xml_node> runs;
        Walk(p, [&](pugi::xml_node n) {
            if (xml::Is(n, kW, "r")) {
                runs.push_back(n);
                return false;
            }
            return true;
        });
        for (pugi::xml_node r : runs)
            SetVal(xml::OrderedChild(FirstChild(r, "rPr"), kW, local, kRunOrder), value);
    });
    Changed();
}

// ---------------------------------------------------------------------------------------------

Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;

// A function try block: running out of memory anywhere in opening becomes FailMemory for the path.
std::unique_ptr<Document> Document::Open(const QString& path) try {
    std::unique_ptr<Document> doc(new Document());
    Impl& d = *doc->impl_;
    d.package = Package::Open(path);
    // Done right after opening, before the main part is read.
    d.package->Hold();
    d.part = d.package->MainPart();
    pugi::xml_node root =
        d.package->MainRoot(kW, "document", QStringLiteral("не является документом Word"));
    d.body = xml::Child(root, kW, "body");
    // A document element with no body is reported against the main part.
    if (!d.body)
        d.package->FailPart(d.part, QStringLiteral("нет тела документа"));
    return doc;
} catch (const std::bad_alloc&) {
    FailMemory(path, false);
}

// Works on a fresh package opened from the template and saves it under the new path, so the
// template file itself is never written.
void Document::CreateFromTemplate(const QString& templatePath, const QString& path) try {
    std::unique_ptr<Package> package = Package::Open(templatePath);
    const std::string main = package->MainPart();
    package->MainRoot(kW, "document", QStringLiteral("не является шаблоном документа Word"));
    // A macro template or a macro document becomes a macro document; every other type, the plain
    // template included, becomes the plain document type.
    const std::string type = package->ContentType(main);
    package->SetOverride(main, type == kTypeMacroTemplate   ? kTypeMacroDocument
                               : type == kTypeMacroDocument ? kTypeMacroDocument
                                                            : kTypeDocument);
    package->SaveAs(path);
} catch (const std::bad_alloc&) {
    FailMemory(path, true);
}

const QString& Document::Path() const {
    return impl_->package->Path();
}
QString Document::Name() const {
    // For example "C:/a/b/report.docx" gives "report.docx".
    return QFileInfo(Path()).fileName();
}

int Document::TableCount() {
    impl_->LoadTables();
    return int(impl_->tables.size());
}

int Document::ColumnCount(int table) {
    // A table with no tblGrid gives a null node, whose loop runs zero times, so the count is 0.
    pugi::xml_node grid = xml::Child(impl_->TableAt(table).node, kW, "tblGrid");
    int count = 0;
    for (pugi::xml_node c = grid.first_child(); c; c = c.next_sibling())
        count += xml::Is(c, kW, "gridCol") ? 1 : 0;
    return count;
}

int Document::RowCount(int table) {
    return int(impl_->Rows(table).size());
}

// Example: paragraphs holding run "A", tab, "B" and then "C" give "A\tB\nC".
QString Document::CellText(int table, int row, int cell) {
    pugi::xml_node tc = impl_->Cell(table, row, cell);
    std::string text;
    bool firstParagraph = true;
    Walk(tc, [&](pugi::xml_node n) {
        // Text nodes are skipped here; the text is taken whole from each w:t element instead.
        if (n.type() != pugi::node_element)
            return false;
        const char* local = xml::LocalName(n.name());
        if (!std::strcmp(local, "p")) {
            // The newline goes between paragraphs, so a single paragraph adds none and an empty
            // cell gives "".
            if (!firstParagraph)
                text += '\n';
            firstParagraph = false;
        } else if (!std::strcmp(local, "t")) {
            text += n.text().get();
        } else if (!std::strcmp(local, "tab")) {
            text += '\t';
        } else if (!std::strcmp(local, "br") || !std::strcmp(local, "cr")) {
            text += '\n';
        } else if (!std::strcmp(local, "pPr") || !std::strcmp(local, "rPr") ||
                   !std::strcmp(local, "tcPr") || !std::strcmp(local, "delText") ||
                   !std::strcmp(local, "instrText")) {
            return false;
        }
        return true;
    });
    return QString::fromUtf8(text);
}

bool Document::IsCellEmpty(int table, int row, int cell) {
    pugi::xml_node tc = impl_->Cell(table, row, cell);
    int paragraphs = 0;
    bool content = false;
    Walk(tc, [&](pugi::xml_node n) {
        // Non-element nodes and property blocks add nothing; a w:t counts as content only if its
        // text is non-empty.
        if (n.type() != pugi::node_element)
            return false;
        const char* local = xml::LocalName(n.name());
        if (!std::strcmp(local, "p"))
            ++paragraphs;
        else if (!std::strcmp(local, "t"))
            content = content || *n.text().get();
        else if (!std::strcmp(local, "tab") || !std::strcmp(local, "br") ||
                 !std::strcmp(local, "cr") || !std::strcmp(local, "sym") ||
                 !std::strcmp(local, "drawing") || !std::strcmp(local, "pict") ||
                 !std::strcmp(local, "object") || !std::strcmp(local, "tbl") ||
                 !std::strcmp(local, "noBreakHyphen") || !std::strcmp(local, "softHyphen"))
            content = true;
        else if (!std::strcmp(local, "pPr") || !std::strcmp(local, "rPr") ||
                 !std::strcmp(local, "tcPr"))
            return false;
        // Once content is found, nothing further is entered, but later siblings are still visited,
        // so paragraphs keep being counted.
        return !content;
    });
    // Two empty paragraphs give false, since Word would read an empty second line.
    return paragraphs == 1 && !content;
}

void Document::SetCellText(int table, int row, int cell, const QString& text) {
    Impl& d = *impl_;
    pugi::xml_node tc = d.Cell(table, row, cell);
    pugi::xml_node firstParagraph;
    // Finds the cell's first paragraph, looking through content controls but not into tcPr; once
    // it is found, every later node is skipped.
    Walk(tc, [&](pugi::xml_node n) {
        if (firstParagraph || n.type() != pugi::node_element || xml::Is(n, kW, "tcPr"))
            return false;
        if (xml::Is(n, kW, "p")) {
            firstParagraph = n;
            return false;
        }
        return true;
    });
    // The new paragraph takes the first one's properties and its first run's (else its mark's).
    // They move rather than copy: a long table is written cell by cell, and every copy would
    // stay in the document's memory as garbage once the old content goes.
    pugi::xml_node p = tc.append_child(xml::Name(tc, kW, "p").c_str());
    // The run properties the new run will take: the first run's if it has any, else the paragraph
    // mark's.
    pugi::xml_node rPr;
    if (firstParagraph) {
        pugi::xml_node pPr = xml::Child(firstParagraph, kW, "pPr");
        pugi::xml_node run;
        Walk(firstParagraph, [&](pugi::xml_node n) {
            // Stops at the first run, without looking inside pPr, so a mark's rPr is never taken
            // for a run's.
            if (!run && xml::Is(n, kW, "r"))
                run = n;
            return !run && !xml::Is(n, kW, "pPr");
        });
        rPr = xml::Child(run, kW, "rPr");
        if (!rPr)
            rPr = xml::Child(pPr, kW, "rPr");
        // All moves happen before the removal loop below, which deletes the old paragraph together
        // with whatever is left in it.
        if (pPr)
            p.append_move(pPr);
    }
    pugi::xml_node r;
    // Empty text adds no run, leaving one paragraph with only its properties, which IsCellEmpty
    // then reports as empty.
    if (!text.isEmpty()) {
        r = p.append_child(xml::Name(p, kW, "r").c_str());
        if (rPr) {
            // The mark's properties stay with the paragraph; a run's own are taken over.
            rPr = rPr.parent().parent() == p ? r.append_copy(rPr) : r.append_move(rPr);
            // The run's copy loses revision marks and change records, so that the new text is not
            // shown as tracked.
            CleanRunProperties(rPr);
        }
    }
    // Everything except the new paragraph and tcPr goes, nested tables and content controls
    // included.
    for (pugi::xml_node c = tc.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != p && !xml::Is(c, kW, "tcPr"))
            tc.remove_child(c);
        c = next;
    }
    if (r) {
        std::string pending;
        auto flush = [&] {
            if (pending.empty())
                return;
            pugi::xml_node t = r.append_child(xml::Name(r, kW, "t").c_str());
            // Keeps leading, trailing and repeated spaces, which XML would otherwise let readers
            // drop.
            t.append_attribute("xml:space") = "preserve";
            t.text().set(pending.c_str());
            pending.clear();
        };
        // Example: "a\r\nb\tc" gives t "a", br, t "b", tab, t "c"; a CR-LF pair makes one break.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                    text[i + 1] == QLatin1Char('\n'))
                    ++i;
                flush();
                r.append_child(xml::Name(r, kW, "br").c_str());
            } else if (c == QLatin1Char('\t')) {
                flush();
                r.append_child(xml::Name(r, kW, "tab").c_str());
            } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                pending += QString(text.mid(i, 2)).toStdString();
                ++i;
            } else if (xml::CanHold(c.unicode()) && !c.isSurrogate()) {
                pending += QString(c).toStdString();
            }
        }
        flush();
    }
    d.Changed();
}

void Document::SetCellAlignment(int table, int row, int cell, Alignment alignment) {
    Impl& d = *impl_;
    pugi::xml_node tc = d.Cell(table, row, cell);
    d.ForParagraphs(tc, [&](pugi::xml_node p) {
        // Sets jc in each paragraph's pPr, paragraphs of nested tables included.
        pugi::xml_node jc = xml::OrderedChild(FirstChild(p, "pPr"), kW, "jc", kParagraphOrder);
        // Any value other than Center, Left included, writes "left".
        SetVal(jc, alignment == Alignment::Center ? "center" : "left");
    });
    d.Changed();
}

void Document::SetCellBold(int table, int row, int cell, bool bold) {
    // Bold writes w:b with no val, meaning on; not bold writes val "0", which overrides a bold
    // style.
    impl_->SetRunProperty(impl_->Cell(table, row, cell), "b", bold ? nullptr : "0");
}

void Document::SetCellUnderlineOff(int table, int row, int cell) {
    impl_->SetRunProperty(impl_->Cell(table, row, cell), "u", "none");
}

namespace {

// Gives `tc` the properties of the cell `from` (the same cell or one of the row copied) and one
// empty paragraph shaped like from's first: no vertical merge; the mark takes the first run's
// properties.
void EmptyCell(pugi::xml_node tc, pugi::xml_node from) {
    // When emptying a cell in place, tc and from are the same and its tcPr is already there.
    if (tc != from)
        if (pugi::xml_node tcPr = xml::Child(from, kW, "tcPr"))
            tc.append_copy(tcPr);
    if (pugi::xml_node tcPr = xml::Child(tc, kW, "tcPr"))
        while (pugi::xml_node v = xml::Child(tcPr, kW, "vMerge"))
            tcPr.remove_child(v);
    // The shape source is read before the old content is removed below, since from may be tc
    // itself.
    pugi::xml_node p0 = xml::Child(from, kW, "p");
    pugi::xml_node pPr = xml::Child(p0, kW, "pPr");
    pugi::xml_node rPr = xml::Child(xml::Child(p0, kW, "r"), kW, "rPr");
    pugi::xml_node p = tc.append_child(xml::Name(tc, kW, "p").c_str());
    if (pPr)
        p.append_copy(pPr);
    if (rPr) {
        pugi::xml_node props = FirstChild(p, "pPr");
        // The mark's old properties are replaced by those of the first run, so text written later
        // looks like the old first run.
        if (pugi::xml_node old = xml::Child(props, kW, "rPr"))
            props.remove_child(old);
        pugi::xml_node mark = xml::OrderedChild(props, kW, "rPr", kParagraphOrder);
        for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling())
            mark.append_copy(c);
        CleanRunProperties(mark);
    }
    // The new paragraph is the last child, so the loop ends at it; everything before it except
    // tcPr is removed.
    for (pugi::xml_node c = tc.first_child(); c != p;) {
        pugi::xml_node next = c.next_sibling();
        if (!xml::Is(c, kW, "tcPr"))
            tc.remove_child(c);
        c = next;
    }
}

// A new empty row shaped like `source`, placed next to it. Only the row's frame and the cells'
// properties are copied: a filled row copied whole would leave its text behind as garbage.
pugi::xml_node EmptyRowLike(pugi::xml_node source, bool after) {
    // The new row goes into the source row's own parent, so a row inside a content control gets
    // its sibling there.
    pugi::xml_node parent = source.parent();
    pugi::xml_node row = after ? parent.insert_child_after(source.name(), source)
                               : parent.insert_child_before(source.name(), source);
    for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
        row.append_copy(a);
    for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling()) {
        if (xml::Is(c, kW, "tc")) {
            pugi::xml_node tc = row.append_child(c.name());
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
                tc.append_copy(a);
            EmptyCell(tc, c);
            continue;
        }
        // Properties, and cells inside content controls or custom XML, emptied in the copy.
        pugi::xml_node copy = row.append_copy(c);
        // A copied trPr loses tblHeader, so the new row does not repeat as a heading row on every
        // page.
        if (xml::Is(copy, kW, "trPr"))
            while (pugi::xml_node h = xml::Child(copy, kW, "tblHeader"))
                copy.remove_child(h);
        // Cells found in the copy are emptied in place, keeping their own properties.
        for (pugi::xml_node tc : Blocks(copy, "tc"))
            EmptyCell(tc, tc);
    }
    return row;
}

} // namespace

// The new row is placed right after the last cached row and pushed onto the cache, so its number
// is the new row count.
int Document::AppendRow(int table) {
    Impl& d = *impl_;
    std::vector<pugi::xml_node>& rows = d.Rows(table);
    // With no row to copy, the table cannot grow.
    if (rows.empty())
        Fail(Path(), QStringLiteral("в таблице %1 нет строк").arg(table));
    rows.push_back(EmptyRowLike(rows.back(), true));
    d.Changed();
    return int(rows.size());
}

int Document::InsertRow(int table, int row) {
    Impl& d = *impl_;
    std::vector<pugi::xml_node>& rows = d.Rows(table);
    if (row < 1 || row > int(rows.size()))
        Fail(Path(), QStringLiteral("в таблице %1 нет строки %2 (строк: %3)")
                         .arg(table)
                         .arg(row)
                         .arg(rows.size()));
    // Example: three rows, InsertRow(t, 2) puts the new row at index 1; old row 2 becomes row 3,
    // and 4 is returned.
    rows.insert(rows.begin() + (row - 1), EmptyRowLike(rows[size_t(row - 1)], false));
    d.Changed();
    return int(rows.size());
}

void Document::Save() try {
    // Out of memory while saving is reported through FailMemory for the document's own path.
    impl_->package->Save();
} catch (const std::bad_alloc&) {
    FailMemory(Path(), true);
}

void Document::SaveAs(const QString& path) try {
    // Failures are reported against the target path, not the document's own file.
    impl_->package->SaveAs(path);
} catch (const std::bad_alloc&) {
    FailMemory(path, true);
}

} // namespace office
