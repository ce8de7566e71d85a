/*
 * Builds small .xlsx packages for the benchmarks by writing the XML parts by hand and zipping them
 * with libzip. WriteWorkbook wraps a caller's sheet data and shared-string items in the fixed
 * package parts and hands them to WriteZip. ColumnLetters turns column numbers into the letters of
 * cell references. TypedCells builds the cell elements and the matching <si> items in one pass, so
 * the indices in the cells line up with the order of the items.
 */
#pragma once

#include <QFile>
#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

// Generated workbooks of the workbook benchmarks, written as Excel writes them: one worksheet,
// texts as shared strings.
namespace bench_office {

inline void WriteZip(const QString& path,
                     const std::vector<std::pair<std::string, std::string>>& parts) {
    // ZIP_TRUNCATE replaces any archive already at the path. Each buffer source is made with freep
    // 0, so libzip reads the strings of `parts` only when zip_close writes the archive, and
    // `parts` is still in scope at that point.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : parts)
        zip_file_add(z, name.c_str(), zip_source_buffer(z, data.data(), data.size(), 0), 0);
    zip_close(z);
}

inline std::string ColumnLetters(int column) {
    // This is bijective base 26: each step takes the last letter from (c - 1) % 26 and continues
    // with (c - 1) / 26. For 28, the first step gives 'B' and c becomes 1, the second gives 'A'
    // and c becomes 0, so the result is "AB"; 26 gives "Z" alone.
    std::string s;
    for (int c = column; c > 0; c = (c - 1) / 26)
        s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

// The cells of a sheet typed into Excel: texts as shared strings, whole numbers as number cells.
class TypedCells {
public:
    // The cell element of the text at the reference ("B6").
    std::string Cell(const std::string& ref, const std::string& text) {
        // Only text made of digits and minus signs, such as "-182", becomes a number cell; "0,5"
        // holds a comma and goes to the shared strings.
        if (text.find_first_not_of("-0123456789") == std::string::npos)
            return "<c r=\"" + ref + "\"><v>" + text + "</v></c>";
        // The new index is the map's size before insertion, so distinct texts get 0, 1, 2 in order
        // of first use. A repeated text keeps its first index and adds no second <si>, which keeps
        // items_ in index order.
        const auto [at, added] = strings_.emplace(text, int(strings_.size()));
        if (added)
            items_ += "<si><t>" + text + "</t></si>";
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(at->second) + "</v></c>";
    }
    // The <si> items of the texts given so far.
    const std::string& SharedStrings() const { return items_; }

private:
    std::map<std::string, int> strings_;
    std::string items_;
};

// A workbook of one worksheet titled `title`: `sheetData` is the sheet's <sheetData> element,
// `sharedStrings` the <si> items.
inline void WriteWorkbook(const QString& path, const std::string& title,
                          const std::string& sheetData, const std::string& sharedStrings) {
    // The sheet's r:id rId1 resolves through xl/_rels/workbook.xml.rels, where rId1 targets the
    // worksheet and rId2 the shared strings. The package-level rId1 in _rels/.rels is a separate
    // relationship that points at the workbook.
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    WriteZip(path,
             {
                 {"[Content_Types].xml",
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
                      type +
                      "sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" +
                      type +
                      "worksheet+xml\"/>"
                      "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" +
                      type + "sharedStrings+xml\"/></Types>"},
                 {"_rels/.rels", "<Relationships xmlns=\"" + rels +
                                     "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                                     "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                     "</Relationships>"},
                 {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                         "\"><sheets><sheet name=\"" + title +
                                         "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                 {"xl/_rels/workbook.xml.rels",
                  "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                      "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                      "<Relationship Id=\"rId2\" Type=\"" +
                      rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
                 {"xl/worksheets/sheet1.xml",
                  "<worksheet xmlns=\"" + main + "\">" + sheetData + "</worksheet>"},
                 {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"},
             });
}

} // namespace bench_office
