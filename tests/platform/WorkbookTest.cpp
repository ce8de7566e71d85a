/*
 * Tests Workbook reading and editing of xlsx packages: cell texts as Excel shows their values,
 * inline-string writes placed in address order, formula and calculation-chain handling, red-bold
 * marks and notes, and what saving does to the file. Each test builds a package in its own
 * temporary folder, either zipping Parts from WorkbookParts or copying a fixture written by
 * openpyxl or LibreOffice. Edits go through Workbook::Open, Sheet and Save, and the result is read
 * back through a fresh Workbook, through office::Package as raw XML, or through the external
 * readers DumpXlsx, SofficeCsv and Soffice. Checks that need an external reader skip the test when
 * that reader returns nothing.
 */
#include "platform/office/Workbook.h"
#include "OfficeTestSupport.h"
#include "platform/office/OfficePackage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace office_test;
using office::EOfficeError;
using office::Workbook;

namespace {

// Base of every test here; each test gets a fresh instance and so a fresh temporary folder.
class WorkbookFixture : public ::testing::Test {
protected:
    // QTemporaryDir removes the folder and all files written into it when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Zips the parts into a file in the temporary folder and returns its path; the reopen test
    // calls it again with the same name and expects the new content to be read.
    QString Write(const Parts& parts, const QString& name = QStringLiteral("book.xlsx")) {
        WriteZip(Path(name), parts);
        return Path(name);
    }
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QString CopyFixture(const QString& relative) {
        const QString source = FixtureFolder() + QLatin1Char('/') + relative;
        const QString target = Path(QFileInfo(relative).fileName());
        QFile::remove(target);
        QFile::copy(source, target);
        // Sets the copy to exactly owner read and write, so saves can rewrite it whatever mode the
        // fixture file itself has.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    // Linear search of the dump's "sheets" array by "title"; with no match it returns an empty
    // object, so comparing a missing sheet before and after compares two empty objects.
    static QJsonObject SheetOf(const QJsonObject& dump, const QString& title) {
        for (const QJsonValue v : dump[QStringLiteral("sheets")].toArray())
            if (v.toObject()[QStringLiteral("title")].toString() == title)
                return v.toObject();
        return {};
    }
};

// ---------------------------------------------------------------------------------------------
// Cell texts

struct CellCase {
    // Used as the gtest parameter name by the instantiation's lambda, so it must be a valid,
    // unique identifier.
    const char* name;
    int row, column;
    // Decimal separator handed to CellText.
    char separator;
    const char* expected;
};

// Row 1 holds the text kinds: shared strings 0 to 3 in A, C, H and I, an inline string, a string
// formula, a formula with a cached number, a boolean and an empty G1. Row 2 holds plain numbers,
// one with a style index.
const char* kCellSheet =
    "<sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
    "t=\"inlineStr\"><is><t>встроенная</t></is></c>"
    "<c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"str\"><f>A1</f><v>итог</v></c>"
    "<c r=\"E1\"><f>0.1+0.2</f><v>0.30000000000000004</v></c><c r=\"F1\" t=\"b\"><v>1</v></c>"
    "<c r=\"G1\"/><c r=\"H1\" t=\"s\"><v>2</v></c><c r=\"I1\" t=\"s\"><v>3</v></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>20</v></c><c r=\"B2\"><v>0.25</v></c><c r=\"C2\"><v>-101.9</v></c>"
    "<c r=\"D2\"><v>1E10</v></c><c r=\"E2\"><v>0.30000000000000004</v></c><c r=\"F2\" "
    "s=\"1\"><v>45000</v></c>"
    "<c r=\"G2\"><v>-0</v></c></row>"
    // Rows and cells without addresses count on from the one before.
    "<row><c><v>7</v></c><c t=\"inlineStr\"><is><t>без адреса</t></is></c></row>"
    "</sheetData>";
// Shared strings 0 to 3: plain text; rich runs plus a phonetic rPh run that must not show up in
// the text; control characters written as _xHHHH_ escapes; and an escaped underscore _x005F_ that
// turns the rest into the literal text "_x0041_".
const char* kCellStrings =
    "<si><t>общая</t></si>"
    "<si><r><t>ри</t></r><r><rPr><b/></rPr><t>ч</t></r><rPh sb=\"0\" eb=\"1\"><t>ふ</t></rPh></si>"
    "<si><t>a_x0001_b_x000D_</t></si>"
    "<si><t>_x005F_x0041_</t></si>";

class CellTextTest : public WorkbookFixture, public ::testing::WithParamInterface<CellCase> {};

// Each case builds and opens its own package with the sheet and shared strings above.
TEST_P(CellTextTest, ReadsAsExcelConvertsTheValue) {
    const CellCase& c = GetParam();
    const auto book = Workbook::Open(Write(WorkbookParts({kCellSheet}, kCellStrings)));
    EXPECT_EQ(book->Sheet(1).CellText(c.row, c.column, QLatin1Char(c.separator)),
              QString::fromUtf8(c.expected));
}

// Worked cases: E1 and E2 hold 0.30000000000000004 and read as "0.3" or "0,3", rounded to fifteen
// significant digits; D2's 1E10 reads in full as "10000000000"; G2's "-0" reads as "0"; F2 has
// style 1 yet reads as the raw 45000; row 9 column 9 lies outside the data and reads as empty; row
// 3 has no addresses, so its cells become A3 and B3.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellTextTest,
    ::testing::Values(
        CellCase{"Shared", 1, 1, '.', "общая"}, CellCase{"Inline", 1, 2, '.', "встроенная"},
        CellCase{"RichWithoutPhonetic", 1, 3, '.', "рич"},
        CellCase{"FormulaString", 1, 4, '.', "итог"},
        CellCase{"FormulaCachedNumber", 1, 5, ',', "0,3"}, CellCase{"Logical", 1, 6, '.', "TRUE"},
        CellCase{"EmptyCell", 1, 7, '.', ""}, CellCase{"MissingCell", 9, 9, '.', ""},
        CellCase{"EscapedControlCharacters", 1, 8, '.',
                 "a\x01"
                 "b\r"},
        CellCase{"LiteralEscapeText", 1, 9, '.', "_x0041_"}, CellCase{"Whole", 2, 1, ',', "20"},
        CellCase{"FractionComma", 2, 2, ',', "0,25"}, CellCase{"FractionPoint", 2, 2, '.', "0.25"},
        CellCase{"Negative", 2, 3, ',', "-101,9"}, CellCase{"LargeWhole", 2, 4, '.', "10000000000"},
        CellCase{"FifteenDigitsPoint", 2, 5, '.', "0.3"},
        CellCase{"FifteenDigitsComma", 2, 5, ',', "0,3"},
        CellCase{"DateFormatNotApplied", 2, 6, '.', "45000"},
        CellCase{"NegativeZero", 2, 7, '.', "0"}, CellCase{"ImplicitAddress", 3, 1, '.', "7"},
        CellCase{"ImplicitSecondCell", 3, 2, '.', "без адреса"}),
    [](const auto& p) { return std::string(p.param.name); });

// Fixtures saved by openpyxl (workbook.xlsx) and LibreOffice (lo/workbook.xlsx) must read as the
// same texts with a comma separator.
TEST_F(WorkbookFixture, FixturesOfOtherProgramsReadAsTheirValues) {
    const QString folder = FixtureFolder();
    struct Expect {
        int column;
        const char* text;
    };
    const Expect expected[] = {{1, "текст"},  {2, "20"},          {3, "0,25"},
                               {4, "-101,9"}, {5, "10000000000"}, {6, "0,3"}};
    for (const QString& file :
         {QStringLiteral("workbook.xlsx"), QStringLiteral("lo/workbook.xlsx")}) {
        // A missing fixture counts as a failure, not a skip, and the loop goes on to the other
        // file.
        if (!QFileInfo::exists(folder + QLatin1Char('/') + file)) {
            ADD_FAILURE() << "fixture missing (is openpyxl or LibreOffice absent?): "
                          << file.toStdString();
            continue;
        }
        // Labels every failure in this iteration with the file it came from.
        SCOPED_TRACE(file.toStdString());
        const auto book = Workbook::Open(folder + QLatin1Char('/') + file);
        office::Worksheet& sheet = book->Sheet(1);
        for (const Expect& e : expected)
            EXPECT_EQ(sheet.CellText(1, e.column, QLatin1Char(',')), QString::fromUtf8(e.text));
        // The fixture's user note sits on A2.
        EXPECT_EQ(sheet.CommentText(2, 1), QStringLiteral("заметка пользователя"));
    }
    // openpyxl keeps the chart sheet apart: three worksheets, the hidden one counted.
    const auto book = Workbook::Open(folder + QStringLiteral("/workbook.xlsx"));
    // SheetCount counts worksheets: the hidden sheet is included, the chart sheet is not.
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->Sheet(2).CellText(1, 1), QStringLiteral("скрытый лист"));
    EXPECT_EQ(book->Sheet(3).CellText(3, 3), QStringLiteral("7"));
    // LibreOffice computed the formula's value when it saved.
    if (QFileInfo::exists(folder + QStringLiteral("/lo/workbook.xlsx"))) {
        // G1 holds a formula whose value LibreOffice cached, read with a comma as "0,3".
        EXPECT_EQ(Workbook::Open(folder + QStringLiteral("/lo/workbook.xlsx"))
                      ->Sheet(1)
                      .CellText(1, 7, QLatin1Char(',')),
                  QStringLiteral("0,3"));
    }
}

// ---------------------------------------------------------------------------------------------
// Writes

struct WriteCase {
    const char* name;
    // Content of sheet1 from sheetData on, which lets a case put elements after the rows.
    const char* sheet;
    int row, column;
    const char* text;
    // Must occur as a substring of the saved sheet XML.
    const char* expectedRowXml; // the written row as stored, raw
};

class WriteTest : public WorkbookFixture, public ::testing::WithParamInterface<WriteCase> {};

// The write is saved inside a scope, so the book is destroyed before the file is opened again both
// as a workbook and as a raw package.
TEST_P(WriteTest, WritesAnInlineStringInOrderKeepingTheStyle) {
    const WriteCase& c = GetParam();
    const QString path = Write(WorkbookParts({c.sheet}));
    {
        const auto book = Workbook::Open(path);
        book->Sheet(1).SetCellText(c.row, c.column, QString::fromUtf8(c.text));
        book->Save();
    }
    const auto book = Workbook::Open(path);
    EXPECT_EQ(book->Sheet(1).CellText(c.row, c.column), QString::fromUtf8(c.text));
    auto package = office::Package::Open(path);
    // Serialized sheet XML, searched for the expected fragment; the full XML is printed on
    // failure.
    const std::string xml = office::xml::Serialize(package->Xml("xl/worksheets/sheet1.xml"));
    EXPECT_NE(xml.find(c.expectedRowXml), std::string::npos) << xml;
}

// Column 24 is X, so (6, 24) gives X6. A new cell goes between A2 and C2, and a new row 5 between
// rows 1 and 9. An existing style s is kept, with t added after it. Unnumbered rows get r="1",
// r="2" when written. Empty text leaves only the address and style. Edge blanks and line breaks
// need xml:space="preserve", control characters become _xHHHH_, a literal "_x0041_" gets its
// underscore escaped, and a new cell goes before the row's extLst.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteTest,
    ::testing::Values(
        WriteCase{"IntoEmptySheet", "<sheetData/>", 6, 24, "Код",
                  "<row r=\"6\"><c r=\"X6\" t=\"inlineStr\"><is><t "
                  "xml:space=\"preserve\">Код</t></is></c></row>"},
        WriteCase{"BetweenCellsKeepingStyle",
                  "<sheetData><row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"C2\" "
                  "s=\"0\"><v>3</v></c></row></sheetData>",
                  2, 2, "b",
                  "<c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"inlineStr\"><is><t "
                  "xml:space=\"preserve\">b</t></is></c><c r=\"C2\" s=\"0\">"},
        WriteCase{
            "OverNumberWithStyle",
            "<sheetData><row r=\"1\"><c r=\"A1\" s=\"0\"><v>5</v></c></row></sheetData>", 1, 1, "x",
            "<c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><t xml:space=\"preserve\">x</t></is></c>"},
        WriteCase{
            "RowBetweenRows",
            "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"9\"><c "
            "r=\"A9\"><v>9</v></c></row></sheetData>",
            5, 1, "five",
            "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"5\"><c r=\"A5\" "
            "t=\"inlineStr\"><is><t xml:space=\"preserve\">five</t></is></c></row><row r=\"9\">"},
        WriteCase{"RowsWithoutNumbersGetThem",
                  "<sheetData><row><c><v>1</v></c></row><row><c><v>2</v></c></row></sheetData>", 2,
                  2, "y", "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\" t=\"inlineStr\">"},
        WriteCase{
            "EmptyTextEmptiesTheCell",
            "<sheetData><row r=\"1\"><c r=\"A1\" s=\"0\" t=\"s\"><v>0</v></c></row></sheetData>", 1,
            1, "", "<c r=\"A1\" s=\"0\"/>"},
        WriteCase{"EdgeBlanksAndLines", "<sheetData/>", 1, 1, "  a\nb  ",
                  "<t xml:space=\"preserve\">  a\nb  </t>"},
        WriteCase{"ControlCharactersEscaped", "<sheetData/>", 1, 1,
                  "a\x01"
                  "b\r",
                  "<t xml:space=\"preserve\">a_x0001_b_x000D_</t>"},
        WriteCase{"LiteralEscapeKept", "<sheetData/>", 1, 1, "_x0041_",
                  "<t xml:space=\"preserve\">_x005F_x0041_</t>"},
        WriteCase{"BeforeTheRowsExtensions",
                  "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><extLst/></row></sheetData>", 1,
                  3, "c",
                  "<c r=\"A1\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t "
                  "xml:space=\"preserve\">c</t></is></c><extLst/></row>"}),
    [](const auto& p) { return std::string(p.param.name); });

// A1 holds a formula listed in a calculation chain; B1 holds a plain number.
TEST_F(WorkbookFixture, OverwrittenFormulaDropsTheCalculationChain) {
    Parts parts = WorkbookParts({"<sheetData><row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c><c "
                                 "r=\"B1\"><v>1</v></c></row></sheetData>"});
    // The chain part is added, and the loop below registers it in the workbook relationships and
    // content types as a real package would.
    parts.push_back(
        {"xl/calcChain.xml",
         "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c "
         "r=\"A1\" i=\"1\"/></calcChain>"});
    for (auto& [name, data] : parts) {
        // Each insert goes just before the closing tag, which the generated parts contain.
        if (name == "xl/_rels/workbook.xml.rels")
            data.insert(data.find("</Relationships>"),
                        "<Relationship Id=\"rIdC\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/calcChain\" Target=\"calcChain.xml\"/>");
        if (name == "[Content_Types].xml")
            data.insert(data.find("</Types>"),
                        "<Override PartName=\"/xl/calcChain.xml\" "
                        "ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
    }
    const QString path = Write(parts);
    {
        const auto book = Workbook::Open(path);
        // B1 is not in the chain, so this save keeps xl/calcChain.xml, as checked next.
        book->Sheet(1).SetCellText(1, 2, QStringLiteral("no formula here")); // keeps the chain
        book->Save();
        // The package is opened from disk while the book is still open, so this reads what the
        // first save wrote.
        EXPECT_TRUE(office::Package::Open(path)->HasPart("xl/calcChain.xml"));
        // Overwriting formula cell A1 makes the next save drop the chain.
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("text"));
        book->Save();
    }
    auto package = office::Package::Open(path);
    EXPECT_FALSE(package->HasPart("xl/calcChain.xml"));
    // The calcChain content type is no longer given for that name, and the workbook has no
    // calcChain relationship.
    EXPECT_EQ(package->ContentType("xl/calcChain.xml"), "application/xml");
    EXPECT_EQ(package->RelatedPart(
                  "xl/workbook.xml",
                  "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain"),
              "");
    EXPECT_EQ(Workbook::Open(path)->Sheet(1).CellText(1, 1), QStringLiteral("text"));
}

// Rows 6 to 10 with numbers in A and B and two shared formulas, in X (master X6) and Y (master
// Y6), their values cached as Excel leaves them.
QString SharedFormulaSheet() {
    // Only X and Y carry formulas; the cached values are worked out here to match them.
    QString data = QStringLiteral("<sheetData>");
    // Running total of row numbers 6..r, the value of SUM($A$6:Ar) in row r.
    int sum = 0;
    for (int r = 6; r <= 10; ++r) {
        sum += r;
        const QString n = QString::number(r);
        // Only X6 and Y6 hold the formula text and ref; the others carry just the shared index si.
        const bool master = r == 6;
        // Column A holds r and column B holds 10r.
        data += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%1</v></c><c r=\"B%1\"><v>%2</v></c>")
                    .arg(r)
                    .arg(10 * r);
        // Cached X value is r + 2*10r + $A$6 + sum + B$6 = r + 20r + 6 + sum + 60; for r = 9 that
        // is 9 + 180 + 6 + 30 + 60 = 285.
        data += QStringLiteral("<c r=\"X%1\">").arg(r) +
                (master ? QStringLiteral("<f t=\"shared\" ref=\"X6:X10\" si=\"0\">"
                                         "A6+B6*2+$A$6+SUM($A$6:A6)+B$6</f>")
                        : QStringLiteral("<f t=\"shared\" si=\"0\"/>")) +
                QStringLiteral("<v>%1</v></c>").arg(r + 20 * r + 6 + sum + 60);
        // Y is a string formula: "A6 ok", then COUNT(A:A) = 5, then column A of its own row, so
        // row 9 caches "A6 ok59". The literal "A6 ok" must never be shifted.
        data +=
            QStringLiteral("<c r=\"Y%1\" t=\"str\">").arg(r) +
            (master ? QStringLiteral("<f t=\"shared\" ref=\"Y6:Y10\" si=\"1\">"
                                     "IF(A6&gt;0,\"A6 ok\",B6)&amp;COUNT(A:A)&amp;'Лист1'!A6</f>")
                    : QStringLiteral("<f t=\"shared\" si=\"1\"/>")) +
            QStringLiteral("<v>A6 ok5%1</v></c></row>").arg(n);
    }
    return data + QStringLiteral("</sheetData>");
}

TEST_F(WorkbookFixture, OverwrittenSharedFormulaMasterLeavesTheOthersTheirFormulas) {
    const QString path = Write(WorkbookParts({SharedFormulaSheet().toStdString()}));
    {
        const auto book = Workbook::Open(path);
        office::Worksheet& sheet = book->Sheet(1);
        // Overwrites both masters, X6 and Y6.
        sheet.SetCellText(6, 24, QStringLiteral("код"));
        sheet.SetCellText(6, 25, QStringLiteral("код 2"));
        // X8 held only a reference to the shared formula.
        sheet.SetCellText(8, 24, QStringLiteral("другой")); // one that shared it
        // X9 is not touched and still reads its cached value, the 285 worked out above.
        EXPECT_EQ(sheet.CellText(9, 24), QStringLiteral("285"));
        book->Save();
    }
    QString why;
    // An empty dump means openpyxl could not be run; why then says why, and the test skips.
    const QJsonObject dump = DumpXlsx(path, &why);
    if (dump.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QJsonObject cells =
        SheetOf(dump, QStringLiteral("Лист1"))[QStringLiteral("cells")].toObject();
    // Relative references moved to each cell, "$" parts, texts and sheet names as they were.
    EXPECT_EQ(cells["X6"].toString(), QStringLiteral("код"));
    // X7 now carries its own formula: relative parts move from row 6 to 7, while $A$6, the $A$6
    // start of the SUM and B$6 stay.
    EXPECT_EQ(cells["X7"].toString(), QStringLiteral("=A7+B7*2+$A$6+SUM($A$6:A7)+B$6"));
    EXPECT_EQ(cells["X8"].toString(), QStringLiteral("другой"));
    EXPECT_EQ(cells["X10"].toString(), QStringLiteral("=A10+B10*2+$A$6+SUM($A$6:A10)+B$6"));
    EXPECT_EQ(cells["Y6"].toString(), QStringLiteral("код 2"));
    // Only relative references shift: A6 becomes A9, including the sheet-qualified one, while the
    // quoted "A6 ok" and the whole-column A:A stay.
    EXPECT_EQ(cells["Y9"].toString(),
              QStringLiteral("=IF(A9>0,\"A6 ok\",B9)&COUNT(A:A)&'Лист1'!A9"));

    // LibreOffice reads the formulas' values.
    const QStringList lines = SofficeCsv(path, &why);
    if (lines.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_GE(lines.size(), 10);
    // A row's CSV line, columns X and Y at zero-based positions 23 and 24; this holds while no
    // earlier field contains a comma.
    auto cellsOf = [&](int row) { return lines[row - 1].split(QLatin1Char(',')).mid(23, 2); };
    // LibreOffice recomputes row 7: 7 + 140 + 6 + 13 + 60 = 226.
    EXPECT_EQ(cellsOf(7), QStringList({"226", "A6 ok57"}));
    EXPECT_EQ(cellsOf(8), QStringList({"другой", "A6 ok58"}));
    // Row 10: 10 + 200 + 6 + 40 + 60 = 316.
    EXPECT_EQ(cellsOf(10), QStringList({"316", "A6 ok510"}));
}

// ---------------------------------------------------------------------------------------------
// Marks and notes

struct MarkCase {
    const char* name;
    int row, column;
    // Only A2, the fixture cell with the user's colour and note, has italic, and it must survive
    // the marking.
    bool italicKept; // the user's own font had italic
};

class MarkTest : public WorkbookFixture, public ::testing::WithParamInterface<MarkCase> {};

// Marks a cell red and bold with a note, checks this through openpyxl, then unmarks it and checks
// that colour, bold and note are gone.
TEST_P(MarkTest, RedBoldWithNoteThenBackToBlack) {
    const MarkCase& c = GetParam();
    const QString path = CopyFixture(QStringLiteral("workbook.xlsx"));
    {
        const auto book = Workbook::Open(path);
        office::Worksheet& s = book->Sheet(1);
        // openpyxl reads 255 back as FFFF0000 and, further down, 0 as FF000000.
        s.SetFontColor(c.row, c.column, 255);
        s.SetFontBold(c.row, c.column, true);
        // Clearing first leaves the cell with just the new note; A2 already carries a user note.
        s.ClearComments(c.row, c.column);
        s.AddComment(c.row, c.column, QStringLiteral("Не указано значение параметра"));
        EXPECT_TRUE(s.FontBold(c.row, c.column));
        EXPECT_EQ(s.FontColor(c.row, c.column), 255);
        book->Save();
    }
    QString why;
    QJsonObject dump = DumpXlsx(path, &why);
    if (dump.isEmpty())
        GTEST_SKIP() << "openpyxl absent: " << why.toStdString();
    // An "error" key means openpyxl failed to read the saved file.
    ASSERT_FALSE(dump.contains(QStringLiteral("error")))
        << dump[QStringLiteral("error")].toString().toStdString();
    // A single letter, which covers columns A to Z; the cases use 1 to 3.
    const QString ref = QChar('A' + c.column - 1) + QString::number(c.row);
    QJsonObject font =
        SheetOf(dump, QStringLiteral("Данные"))[QStringLiteral("fonts")].toObject()[ref].toObject();
    EXPECT_EQ(font[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_TRUE(font[QStringLiteral("bold")].toBool());
    // The marked font must keep the italic of the user's font.
    EXPECT_EQ(font[QStringLiteral("italic")].toBool(), c.italicKept);
    EXPECT_EQ(SheetOf(dump, QStringLiteral("Данные"))[QStringLiteral("comments")]
                  .toObject()[ref]
                  .toString(),
              QStringLiteral("Не указано значение параметра"));

    {
        const auto book = Workbook::Open(path);
        office::Worksheet& s = book->Sheet(1);
        // Undoes the marks: colour 0, not bold, no note.
        s.SetFontColor(c.row, c.column, 0);
        s.SetFontBold(c.row, c.column, false);
        s.ClearComments(c.row, c.column);
        book->Save();
    }
    dump = DumpXlsx(path);
    font =
        SheetOf(dump, QStringLiteral("Данные"))[QStringLiteral("fonts")].toObject()[ref].toObject();
    EXPECT_EQ(font[QStringLiteral("color")].toString(), QStringLiteral("FF000000"));
    EXPECT_FALSE(font[QStringLiteral("bold")].toBool());
    EXPECT_FALSE(
        SheetOf(dump, QStringLiteral("Данные"))[QStringLiteral("comments")].toObject().contains(
            ref));
}

INSTANTIATE_TEST_SUITE_P(Cells, MarkTest,
                         ::testing::Values(MarkCase{"PlainTextCell", 1, 1, false},
                                           MarkCase{"UsersColouredCommentedCell", 2, 1, true},
                                           MarkCase{"NumberCell", 1, 2, false},
                                           MarkCase{"CellThatDidNotExist", 12, 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Edits sheet 1 and compares openpyxl dumps before and after, then lets LibreOffice read the notes
// and marks.
TEST_F(WorkbookFixture, EditsKeepEverythingUntouchedAndLibreOfficeSeesHiddenNotes) {
    const QString path = CopyFixture(QStringLiteral("workbook.xlsx"));
    QString why;
    const QJsonObject before = DumpXlsx(path, &why);
    if (before.isEmpty())
        GTEST_SKIP() << "openpyxl absent: " << why.toStdString();
    {
        const auto book = Workbook::Open(path);
        office::Worksheet& s = book->Sheet(1);
        // Rows 6 to 9 get a text and a note in X and a red-bold mark in C.
        for (int row = 6; row <= 9; ++row) {
            s.SetCellText(row, 24, QStringLiteral("код %1").arg(row));
            s.AddComment(row, 24, QStringLiteral("пояснение %1").arg(row));
            s.SetFontColor(row, 3, 255);
            s.SetFontBold(row, 3, true);
        }
        book->Save();
    }
    const QJsonObject after = DumpXlsx(path);
    ASSERT_FALSE(after.contains(QStringLiteral("error")))
        << after[QStringLiteral("error")].toString().toStdString();
    // Untouched sheets, cells, styles, merges, formulas and the chart sheet stay as they were.
    for (const QString& title : {QStringLiteral("Скрытый"), QStringLiteral("Последний")})
        EXPECT_EQ(SheetOf(before, title), SheetOf(after, title)) << title.toStdString();
    // The chart sheets, listed apart from the worksheets in the dump, must not change.
    EXPECT_EQ(before[QStringLiteral("chartsheets")], after[QStringLiteral("chartsheets")]);
    QJsonObject b = SheetOf(before, QStringLiteral("Данные")),
                a = SheetOf(after, QStringLiteral("Данные"));
    EXPECT_EQ(b[QStringLiteral("merges")], a[QStringLiteral("merges")]);
    EXPECT_EQ(b[QStringLiteral("fills")], a[QStringLiteral("fills")]);
    // The keys come from the before dump, so cells the edits created are not compared here.
    for (const QString& ref : b[QStringLiteral("cells")].toObject().keys()) {
        EXPECT_EQ(b[QStringLiteral("cells")].toObject()[ref],
                  a[QStringLiteral("cells")].toObject()[ref])
            << ref.toStdString();
        EXPECT_EQ(b[QStringLiteral("fonts")].toObject()[ref],
                  a[QStringLiteral("fonts")].toObject()[ref])
            << ref.toStdString();
    }
    EXPECT_EQ(a[QStringLiteral("cells")].toObject()[QStringLiteral("X7")].toString(),
              QStringLiteral("код 7"));
    EXPECT_EQ(a[QStringLiteral("comments")].toObject()[QStringLiteral("X9")].toString(),
              QStringLiteral("пояснение 9"));
    // The user's note on A2 stays.
    EXPECT_EQ(a[QStringLiteral("comments")].toObject()[QStringLiteral("A2")].toString(),
              QStringLiteral("заметка пользователя"));

    // LibreOffice reads the notes as hidden and the marks as red and bold.
    const QString out = Path(QStringLiteral("lo"));
    QDir().mkpath(out);
    // Converts the saved workbook to a flat ODS file in out, skipping the test when the conversion
    // fails.
    if (!Soffice(path, QStringLiteral("fods"), out, &why))
        GTEST_SKIP() << why.toStdString();
    // If the file cannot be opened, readAll gives an empty array and the checks below fail.
    const QString flat = QString::fromUtf8([&] {
        QFile f(out + QStringLiteral("/workbook.fods"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_TRUE(flat.contains(QStringLiteral("пояснение 8")));
    // Five annotations in all, four of them the notes added on X6 to X9.
    EXPECT_EQ(flat.count(QStringLiteral("<office:annotation")), 5);
    // No annotation is displayed, so every note is hidden.
    EXPECT_FALSE(flat.contains(QStringLiteral("office:display=\"true\"")));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:color=\"#ff0000\"")));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:font-weight=\"bold\"")));
}

TEST_F(WorkbookFixture, MarkingAgainAddsNoStylesAndTheLastNoteTakesItsParts) {
    const QString path = Write(WorkbookParts(
        {"<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
         "header=\"0.3\" footer=\"0.3\"/><tableParts count=\"0\"/>"}));
    // Checksum of the file before any edit, compared at the end.
    const QByteArray pristine = Checksum(path);
    // Marks or unmarks the 150 cells C6:E55, then saves once.
    auto markAll = [&](bool mark) {
        const auto book = Workbook::Open(path);
        office::Worksheet& s = book->Sheet(1);
        for (int row = 6; row < 56; ++row)
            for (int column = 3; column <= 5; ++column) {
                // Clearing before adding keeps each cell to one note.
                s.SetFontColor(row, column, mark ? 255 : 0);
                s.SetFontBold(row, column, mark);
                s.ClearComments(row, column);
                if (mark)
                    s.AddComment(row, column, QStringLiteral("m"));
            }
        book->Save();
    };
    // Counts the fonts written as <font> or <font/> and the cell formats starting with "<xf " in
    // the serialized styles part.
    auto styleCounts = [&] {
        auto package = office::Package::Open(path);
        const std::string styles = office::xml::Serialize(package->Xml("xl/styles.xml"));
        auto count = [&](const std::string& what) {
            size_t n = 0;
            // Every occurrence is counted, since each search restarts one character after the last
            // hit.
            for (size_t at = styles.find(what); at != std::string::npos;
                 at = styles.find(what, at + 1))
                ++n;
            return n;
        };
        return std::make_pair(count("<font>") + count("<font/>"), count("<xf "));
    };
    markAll(true);
    const auto marked = styleCounts();
    // Marking again must reuse the styles the first marking made.
    markAll(true);
    EXPECT_EQ(styleCounts(), marked);
    markAll(false);
    const auto unmarked = styleCounts();
    markAll(true);
    // Marking and unmarking again must return to the counts of the first unmarking, so neither
    // direction adds styles.
    markAll(false);
    EXPECT_EQ(styleCounts(), unmarked);

    // No note left: no comments part, drawing, relationship or reference remains.
    auto package = office::Package::Open(path);
    // With every note cleared, no part name may refer to comments or VML drawings.
    for (const std::string& name : package->PartNames()) {
        EXPECT_EQ(name.find("comments"), std::string::npos) << name;
        EXPECT_EQ(name.find(".vml"), std::string::npos) << name;
    }
    const std::string sheet = office::xml::Serialize(package->Xml("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(sheet.find("legacyDrawing"), std::string::npos);
    EXPECT_EQ(office::xml::Serialize(package->Xml("[Content_Types].xml")).find("vml"),
              std::string::npos);
    // The cells and fonts created by marking stay in the file, now black and regular, so it
    // differs from the start.
    EXPECT_NE(pristine, Checksum(path)); // fonts and cells stay, black and regular
}

// The workbook is rebuilt without xl/styles.xml, its relationship and its content-type override.
TEST_F(WorkbookFixture, WorkbookWithoutStylesGetsTheMinimalSetWhenMarked) {
    Parts parts;
    for (auto& [name, data] :
         WorkbookParts({"<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"})) {
        if (name == "xl/styles.xml")
            continue;
        if (name == "xl/_rels/workbook.xml.rels")
            data.erase(data.find("<Relationship Id=\"rIdS\""),
                       data.find("</Relationships>") - data.find("<Relationship Id=\"rIdS\""));
        if (name == "[Content_Types].xml")
            data.erase(data.find("<Override PartName=\"/xl/styles.xml\""),
                       data.find("/>", data.find("<Override PartName=\"/xl/styles.xml\"")) + 2 -
                           data.find("<Override PartName=\"/xl/styles.xml\""));
        parts.push_back({name, data});
    }
    const QString path = Write(parts);
    const QByteArray sum = Checksum(path);
    {
        const auto book = Workbook::Open(path);
        // Reading the font of a workbook without styles must not create any, so the save below
        // leaves the bytes unchanged.
        EXPECT_FALSE(book->Sheet(1).FontBold(1, 1)); // a read adds nothing
        book->Save();
    }
    EXPECT_EQ(Checksum(path), sum);
    {
        const auto book = Workbook::Open(path);
        // Marking is what makes the save add a styles part.
        book->Sheet(1).SetFontColor(1, 1, 255);
        book->Sheet(1).SetFontBold(1, 1, true);
        book->Save();
    }
    QString why;
    const QJsonObject dump = DumpXlsx(path, &why);
    if (dump.isEmpty())
        GTEST_SKIP() << "openpyxl absent: " << why.toStdString();
    // Font of A1 on the first sheet in the dump.
    const QJsonObject font = dump[QStringLiteral("sheets")]
                                 .toArray()[0]
                                 .toObject()[QStringLiteral("fonts")]
                                 .toObject()[QStringLiteral("A1")]
                                 .toObject();
    EXPECT_EQ(font[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_TRUE(font[QStringLiteral("bold")].toBool());
}

TEST_F(WorkbookFixture, LegacyDrawingTakesItsSchemaPlace) {
    // The sheet already has a drawing and tableParts, so the new legacyDrawing has to go between
    // them.
    const QString path = Write(WorkbookParts(
        {"<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
         "header=\"0.3\" footer=\"0.3\"/><drawing r:id=\"rIdX\"/><tableParts count=\"0\"/>"}));
    {
        const auto book = Workbook::Open(path);
        book->Sheet(1).AddComment(1, 1, QStringLiteral("n"));
        book->Save();
    }
    auto package = office::Package::Open(path);
    const std::string sheet = office::xml::Serialize(package->Xml("xl/worksheets/sheet1.xml"));
    // A missing element gives npos, the largest value, so a missing drawing or tableParts also
    // fails the order checks.
    const size_t drawing = sheet.find("<drawing "), legacy = sheet.find("<legacyDrawing "),
                 tables = sheet.find("<tableParts ");
    ASSERT_NE(legacy, std::string::npos);
    EXPECT_LT(drawing, legacy);
    EXPECT_LT(legacy, tables);
    // The note reads back through the workbook.
    EXPECT_EQ(Workbook::Open(path)->Sheet(1).CommentText(1, 1), QStringLiteral("n"));
}

// ---------------------------------------------------------------------------------------------
// Closing, saving and bad input

TEST_F(WorkbookFixture, ClosingWithoutSavingOrSavingNothingLeavesTheFileIdentical) {
    // A book edited and dropped without Save, and one read then saved, must both leave the file's
    // bytes as they were.
    const QString path = CopyFixture(QStringLiteral("workbook.xlsx"));
    const QByteArray sum = Checksum(path);
    {
        const auto book = Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("changed"));
        book->Sheet(1).AddComment(1, 1, QStringLiteral("n"));
    }
    // Destroying the book without Save wrote nothing.
    EXPECT_EQ(Checksum(path), sum);
    {
        const auto book = Workbook::Open(path);
        book->Sheet(1).CellText(1, 1);
        // Save after a mere read leaves the bytes unchanged, as checked next.
        book->Save();
    }
    EXPECT_EQ(Checksum(path), sum);
}

TEST_F(WorkbookFixture, SaveKeepsPermissionsAndUnchangedEntriesBytes) {
    const QString path = CopyFixture(QStringLiteral("workbook.xlsx"));
    // Group read is added so the check below sees whether saves keep the file's mode.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        const auto book = Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("changed"));
        book->Save();
        // Further edits after a save go on from the file as written.
        book->Sheet(1).SetCellText(1, 2, QStringLiteral("again"));
        book->Save();
    }
    // Only these four bits are compared: owner read and write and group read set, others' read
    // clear.
    EXPECT_EQ(QFile(path).permissions() &
                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto book = Workbook::Open(path);
    EXPECT_EQ(book->Sheet(1).CellText(1, 1), QStringLiteral("changed"));
    EXPECT_EQ(book->Sheet(1).CellText(1, 2), QStringLiteral("again"));
    EXPECT_EQ(book->Sheet(2).CellText(1, 1), QStringLiteral("скрытый лист"));
    // No temporary file left; the open workbook's lock file lies beside it.
    const QString name = QFileInfo(path).fileName();
    // The book opened above is still alive, so its lock file is present; no temporary file from
    // the two saves remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".~lock." + name + "#", name}));
}

TEST_F(WorkbookFixture, ReopeningReadsTheFileAsItIsNow) {
    // Workbook whose A1 holds the given inline text.
    auto sheetWith = [](const char* text) {
        return WorkbookParts({std::string("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                          "<is><t>") +
                              text + "</t></is></c></row></sheetData>"});
    };
    const QString path = Write(sheetWith("one"));
    // Opens a fresh workbook on every call and reads A1.
    auto firstCell = [&] { return Workbook::Open(path)->Sheet(1).CellText(1, 1); };
    EXPECT_EQ(firstCell(), QStringLiteral("one"));
    {
        // Edited but not saved: what the next opening reads is the file.
        const auto book = Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("unsaved"));
    }
    EXPECT_EQ(firstCell(), QStringLiteral("one"));
    {
        const auto book = Workbook::Open(path);
        book->Sheet(1).SetCellText(1, 1, QStringLiteral("saved"));
        book->Save();
    }
    EXPECT_EQ(firstCell(), QStringLiteral("saved"));
    // Rewritten in place by another program, as long as before, maybe within the same tick of
    // the file clock.
    Write(sheetWith("other"));
    // "other" and "again" have the same length, so the rewrites may leave size and timestamp as
    // they were, and each open must still read the new text.
    EXPECT_EQ(firstCell(), QStringLiteral("other"));
    Write(sheetWith("again"));
    EXPECT_EQ(firstCell(), QStringLiteral("again"));
}

TEST_F(WorkbookFixture, LargePartsDeflatedInManyBlocksReadBack) {
    // Texts that hardly compress, so the sheet deflates to several blocks.
    const QString path = Write(WorkbookParts({"<sheetData/>"}));
    // 4000 rows by 6 columns, 24000 cells.
    const int rows = 4000, columns = 6;
    // Mixes row and column with large multipliers and prints the results in base 36, so
    // neighbouring texts share little and compress badly.
    auto text = [](int r, int c) {
        return QString::number(quint64(r) * 2654435761u ^ quint64(c) * 40503u * 977u, 36) +
               QString::number(quint64(r * 31 + c) * 11400714819323198485ull, 36);
    };
    {
        const auto book = Workbook::Open(path);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c)
                book->Sheet(1).SetCellText(r, c, text(r, c));
        book->Save();
    }
    // Over 150 KiB shows that the texts stayed hard to compress.
    EXPECT_GT(QFileInfo(path).size(), 150 * 1024);
    const auto book = Workbook::Open(path);
    int wrong = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            wrong += book->Sheet(1).CellText(r, c) != text(r, c);
    EXPECT_EQ(wrong, 0);
    // An independent reader checks the archive's sums and reads the same texts.
    const QJsonObject dump = DumpXlsx(path);
    // Without openpyxl this independent check is left out and the test still passes.
    if (dump.isEmpty())
        return;
    ASSERT_FALSE(dump.contains(QStringLiteral("error")))
        << dump[QStringLiteral("error")].toString().toStdString();
    const QJsonObject cells = dump[QStringLiteral("sheets")]
                                  .toArray()
                                  .first()
                                  .toObject()[QStringLiteral("cells")]
                                  .toObject();
    // The dump must hold all 24000 cells.
    EXPECT_EQ(cells.size(), rows * columns);
    // F4000, the last cell written, must match.
    EXPECT_EQ(cells[QStringLiteral("F4000")].toString(), text(rows, columns));
}

} // namespace
