/*
 * Tests the office Document reader and editor on small .docx packages built in a temporary folder,
 * on a stored fixture and on the shipped templates. Table and Cell build WordprocessingML table
 * markup, and DocumentFixture::Write zips it into a document whose body is that markup. Tests then
 * open it with Document::Open, read or edit cells by 1-based table, row and column numbers, and
 * Save. Results are checked in two ways: by serialising word/document.xml through office::Package,
 * and by the JSON that Dump gets from DumpDocx. Dump gives an empty object and a skip reason when
 * that JSON is missing or reports an error.
 */
#include "platform/office/Document.h"
#include "OfficeTestSupport.h"
#include "platform/office/OfficePackage.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace office_test;
using office::Alignment;
using office::Document;

namespace {

// An empty text gives a cell with one bare paragraph, which Document reads as empty; any other
// text sits in a single run of that paragraph.
std::string Cell(const std::string& text) {
    return text.empty() ? "<w:tc><w:p/></w:tc>"
                        : "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

// Every grid column gets the same width, so columns sets ColumnCount whatever the rows hold. A row
// entry that already starts with "<w:tc" goes in verbatim, which lets a test pass hand-written
// cells or nested tables; any other entry is wrapped by Cell.
std::string Table(int columns, const std::vector<std::vector<std::string>>& rows) {
    std::string t = "<w:tbl><w:tblPr/><w:tblGrid>";
    for (int i = 0; i < columns; ++i)
        t += "<w:gridCol w:w=\"1000\"/>";
    t += "</w:tblGrid>";
    for (const auto& row : rows) {
        t += "<w:tr>";
        for (const std::string& c : row)
            t += c.rfind("<w:tc", 0) == 0 ? c : Cell(c);
        t += "</w:tr>";
    }
    return t + "</w:tbl>";
}

// Each test gets its own temporary folder, which goes away with the fixture, so written files
// never meet across tests.
class DocumentFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Writes a whole package whose document body is the given markup and returns its path; writing
    // the same name again replaces the earlier file.
    QString Write(const std::string& body, const QString& name = QStringLiteral("doc.docx")) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        WriteZip(path, DocumentParts(body));
        return path;
    }
    // An empty result tells the caller to skip. Either the dump gave nothing and skipWhy holds its
    // reason, or it carried an error, which is first reported as a failure here and then turned
    // into an empty object.
    QJsonObject Dump(const QString& path) {
        QString why;
        QJsonObject d = DumpDocx(path, &why);
        if (d.isEmpty())
            skipWhy = why;
        EXPECT_FALSE(d.contains(QStringLiteral("error")))
            << d[QStringLiteral("error")].toString().toStdString();
        if (d.contains(QStringLiteral("error")))
            skipWhy = QStringLiteral("reader failed");
        return d.contains(QStringLiteral("error")) ? QJsonObject() : d;
    }
    // Reason left by the last Dump that gave nothing; tests print it in their skip message.
    QString skipWhy;
};

// name becomes the suffix of the parameterised test's name through the lambda at the
// instantiation, so it must be a valid test identifier.
struct CountCase {
    const char* name;
    std::string body;
    int tables;
};

class TableCountTest : public DocumentFixture, public ::testing::WithParamInterface<CountCase> {};

// Only tables that sit directly in the body are counted, including one wrapped in a content
// control; a table nested inside a cell is not.
TEST_P(TableCountTest, CountsBodyTablesOnly) {
    EXPECT_EQ(Document::Open(Write(GetParam().body))->TableCount(), GetParam().tables);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TableCountTest,
    ::testing::Values(
        CountCase{"NoTable", "<w:p><w:r><w:t>текст</w:t></w:r></w:p>", 0},
        CountCase{"TwoTables", Table(9, {{"a"}}) + "<w:p/>" + Table(9, {{"b"}}), 2},
        CountCase{"NestedInCellNotCounted",
                  Table(1, {{"<w:tc>" + Table(2, {{"x", "y"}}) + "<w:p/></w:tc>"}}), 1},
        CountCase{"InContentControl",
                  "<w:sdt><w:sdtPr/><w:sdtContent>" + Table(9, {{"a"}}) + "</w:sdtContent></w:sdt>",
                  1}),
    [](const auto& p) { return std::string(p.param.name); });

// A cell counts as empty only when it has one paragraph with no visible content. A centred
// paragraph with an empty text run is empty, while two bare paragraphs, or a lone break, are not.
TEST_F(DocumentFixture, GridColumnsRowsCellsAndEmptiness) {
    const std::string twoParagraphs = "<w:tc><w:p/><w:p/></w:tc>";
    const std::string emptyRun =
        "<w:tc><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t></w:t></w:r></w:p></w:tc>";
    const std::string brOnly = "<w:tc><w:p><w:r><w:br/></w:r></w:p></w:tc>";
    const std::string lines = "<w:tc><w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:tab/></w:r></"
                              "w:p><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc>";
    auto doc = Document::Open(
        Write(Table(4, {{"", twoParagraphs, emptyRun, brOnly}, {lines, "x", "", ""}})));
    EXPECT_EQ(doc->ColumnCount(1), 4);
    EXPECT_EQ(doc->RowCount(1), 2);
    EXPECT_TRUE(doc->IsCellEmpty(1, 1, 1));
    EXPECT_FALSE(doc->IsCellEmpty(1, 1, 2));
    EXPECT_TRUE(doc->IsCellEmpty(1, 1, 3));
    EXPECT_FALSE(doc->IsCellEmpty(1, 1, 4));
    // Paragraphs join with \n, a break also becomes \n and a tab becomes \t, so the cell reads a,
    // break, b, tab, paragraph end, c.
    EXPECT_EQ(doc->CellText(1, 2, 1), QStringLiteral("a\nb\t\nc"));
    EXPECT_EQ(doc->CellText(1, 2, 2), QStringLiteral("x"));
    // Row 3, column 5 and table 2 are each one past the end, so all three throw.
    EXPECT_THROW(doc->CellText(1, 3, 1), office::EOfficeError);
    EXPECT_THROW(doc->CellText(1, 1, 5), office::EOfficeError);
    EXPECT_THROW(doc->RowCount(2), office::EOfficeError);
}

// The same formatting before or after the text gives the same cell.
TEST_F(DocumentFixture, TextAlignmentBoldAndUnderlineInEitherOrder) {
    // Existing cell width, paragraph spacing, run font, italic and underline, plus a second
    // paragraph, show what SetCellText and the formatting calls keep and what they replace.
    const std::string formatted =
        "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:spacing "
        "w:after=\"0\"/></w:pPr>"
        "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/><w:i/><w:u "
        "w:val=\"single\"/></w:rPr><w:t>old</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>second paragraph</w:t></w:r></w:p></w:tc>";
    const QString path = Write(Table(3, {{formatted, formatted, ""}, {formatted, formatted, ""}}));
    // Leading spaces, a newline, control character 1 and a trailing space test how text is stored;
    // the expected text differs only by dropping the control character.
    const QString text = QStringLiteral("  Датчик\nвторая строка\x01 ");
    {
        auto doc = Document::Open(path);
        // Row 1: text first, then formatting; row 2: formatting first, then text.
        doc->SetCellText(1, 1, 1, text);
        doc->SetCellAlignment(1, 1, 1, Alignment::Center);
        doc->SetCellBold(1, 1, 1, true);
        doc->SetCellUnderlineOff(1, 1, 1);
        doc->SetCellBold(1, 2, 1, true);
        doc->SetCellUnderlineOff(1, 2, 1);
        doc->SetCellAlignment(1, 2, 1, Alignment::Center);
        doc->SetCellText(1, 2, 1, text);
        // Column 2: not bold, left.
        doc->SetCellText(1, 1, 2, QStringLiteral("x"));
        doc->SetCellAlignment(1, 1, 2, Alignment::Left);
        doc->SetCellBold(1, 1, 2, false);
        // Setting empty text must leave the cell empty after the reload.
        doc->SetCellText(1, 1, 3, QString());
        doc->Save();
    }
    auto doc = Document::Open(path);
    const QString expected = QStringLiteral("  Датчик\nвторая строка ");
    EXPECT_EQ(doc->CellText(1, 1, 1), expected);
    EXPECT_EQ(doc->CellText(1, 2, 1), expected);
    EXPECT_TRUE(doc->IsCellEmpty(1, 1, 3));
    auto package = office::Package::Open(path);
    const std::string xml = office::xml::Serialize(package->Xml("word/document.xml"));
    // Returns the markup of cell n, counted from 0. Searching for "<w:tc>" with its closing
    // bracket skips <w:tcPr> and <w:tcW>. With three columns per row, n = 3 is row 2, cell 1.
    auto cellXml = [&](int n) {
        size_t at = 0;
        for (int i = 0; i <= n; ++i)
            at = xml.find("<w:tc>", at + 1);
        return xml.substr(at, xml.find("</w:tc>", at) - at);
    };
    EXPECT_EQ(cellXml(0), cellXml(3)); // row 1 cell 1 and row 2 cell 1
    // The first run's Arial font and italic survive, bold is added, and underline is set to none
    // instead of being removed.
    EXPECT_NE(cellXml(0).find("<w:rFonts w:ascii=\"Arial\"/><w:b/><w:i/><w:u w:val=\"none\"/>"),
              std::string::npos)
        << cellXml(0);
    EXPECT_NE(cellXml(0).find("<w:tcPr><w:tcW"), std::string::npos);

    const QJsonObject dump = Dump(path);
    if (dump.isEmpty())
        GTEST_SKIP() << "python-docx absent: " << skipWhy.toStdString();
    ASSERT_FALSE(dump.contains(QStringLiteral("error")))
        << dump[QStringLiteral("error")].toString().toStdString();
    const QJsonArray rows =
        dump[QStringLiteral("tables")].toArray()[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2);
    for (int r = 0; r < 2; ++r) {
        const QJsonObject c = rows[r].toArray()[0].toObject();
        EXPECT_EQ(c[QStringLiteral("text")].toString(), expected);
        // One paragraph holding one break shows that the newline became a break and that the
        // second original paragraph is gone.
        EXPECT_EQ(c[QStringLiteral("paragraphs")].toInt(), 1);
        EXPECT_EQ(c[QStringLiteral("align")].toInt(), 1); // centre
        EXPECT_EQ(c[QStringLiteral("breaks")].toInt(), 1);
        EXPECT_EQ(c[QStringLiteral("bold")].toArray(), QJsonArray({true}));
        EXPECT_EQ(c[QStringLiteral("underline")].toArray(), QJsonArray({false}));
    }
    const QJsonObject c2 = rows[0].toArray()[1].toObject();
    EXPECT_EQ(c2[QStringLiteral("align")].toInt(), 0);
    EXPECT_EQ(c2[QStringLiteral("bold")].toArray(), QJsonArray({false}));
}

// The table gets a plain row "a","b" and then this hand-written row, so rows 3 and 4 are appended
// copies of the hand-written row.
TEST_F(DocumentFixture, AppendedRowIsAnEmptiedCopyOfTheLast) {
    const std::string last = "<w:tr><w:trPr><w:tblHeader/><w:trHeight w:val=\"300\"/></w:trPr>"
                             "<w:tc><w:tcPr><w:vMerge w:val=\"restart\"/><w:tcW "
                             "w:w=\"1000\"/></w:tcPr><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
                             "<w:r><w:rPr><w:b/></w:rPr><w:t>шапка</w:t></w:r></"
                             "w:p><w:p><w:r><w:t>ещё</w:t></w:r></w:p></w:tc>"
                             "<w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr>";
    std::string body = Table(2, {{"a", "b"}});
    body.insert(body.find("</w:tbl>"), last);
    const QString path = Write(body);
    {
        auto doc = Document::Open(path);
        // AppendRow returns the 1-based index of the new row.
        EXPECT_EQ(doc->AppendRow(1), 3);
        EXPECT_EQ(doc->AppendRow(1), 4);
        EXPECT_TRUE(doc->IsCellEmpty(1, 4, 1));
        EXPECT_TRUE(doc->IsCellEmpty(1, 4, 2));
        doc->SetCellText(1, 4, 1, QStringLiteral("новая"));
        doc->Save();
    }
    auto package = office::Package::Open(path);
    const std::string xml = office::xml::Serialize(package->Xml("word/document.xml"));
    // rfind of "<w:tr>" lands on the start of the last appended row; "<w:trPr>" does not match it.
    const std::string appended = xml.substr(xml.rfind("<w:tr>"));
    // The copy drops the header-repeat and vertical-merge marks but keeps the row height.
    EXPECT_EQ(appended.find("tblHeader"), std::string::npos);
    EXPECT_EQ(appended.find("vMerge"), std::string::npos);
    EXPECT_NE(appended.find("<w:trHeight w:val=\"300\"/>"), std::string::npos);
    // The bold of the first run is carried into the paragraph mark's properties as well as into a
    // run. As a result, the emptied copy keeps its centring and bold, and text later typed into
    // row 4 comes out bold.
    EXPECT_NE(
        appended.find("<w:pPr><w:jc "
                      "w:val=\"center\"/><w:rPr><w:b/></w:rPr></w:pPr><w:r><w:rPr><w:b/></w:rPr>"),
        std::string::npos)
        << appended;
    // The first and last positions being equal means tblHeader occurs exactly once, in the
    // hand-written row.
    EXPECT_EQ(xml.find("tblHeader"), xml.rfind("tblHeader")); // the original row keeps its own
    const QJsonObject dump = Dump(path);
    if (dump.isEmpty())
        GTEST_SKIP() << "python-docx absent: " << skipWhy.toStdString();
    const QJsonArray rows =
        dump[QStringLiteral("tables")].toArray()[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4);
    ASSERT_EQ(rows[3].toArray().size(), 2);
    // Row 3 (index 2) was appended but never filled, so it reads empty.
    EXPECT_EQ(rows[2].toArray()[0].toObject()[QStringLiteral("text")].toString(), QString());
    EXPECT_EQ(rows[3].toArray()[0].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("новая"));
    EXPECT_EQ(rows[3].toArray()[0].toObject()[QStringLiteral("bold")].toArray(),
              QJsonArray({true}));
}

// The fixture is copied first so that the stored file stays unchanged.
TEST_F(DocumentFixture, PythonDocxDocumentIsEditedAndReadBack) {
    const QString source = FixtureFolder() + QStringLiteral("/document.docx");
    ASSERT_TRUE(QFileInfo::exists(source)) << "fixture missing (python-docx absent?)";
    const QString path = dir.path() + QStringLiteral("/spec.docx");
    QFile::copy(source, path);
    const QByteArray sum = Checksum(path);
    { Document::Open(path)->SetCellText(1, 3, 2, QStringLiteral("dropped")); }
    EXPECT_EQ(Checksum(path), sum);
    {
        auto doc = Document::Open(path);
        ASSERT_EQ(doc->TableCount(), 1);
        EXPECT_EQ(doc->ColumnCount(1), 9);
        EXPECT_EQ(doc->CellText(1, 1, 1), QStringLiteral("Заголовок 1"));
        EXPECT_TRUE(doc->IsCellEmpty(1, 3, 2));
        EXPECT_FALSE(doc->IsCellEmpty(1, 3, 1));
        doc->SetCellText(1, 3, 2, QStringLiteral("Термопреобразователь\nЗащитная гильза"));
        doc->SetCellAlignment(1, 3, 2, Alignment::Left);
        const int row = doc->AppendRow(1);
        doc->SetCellText(1, row, 1, QStringLiteral("TE-101"));
        doc->SetCellAlignment(1, row, 1, Alignment::Center);
        doc->Save();
    }
    const QJsonObject dump = Dump(path);
    if (dump.isEmpty())
        GTEST_SKIP() << "python-docx absent: " << skipWhy.toStdString();
    const QJsonArray rows =
        dump[QStringLiteral("tables")].toArray()[0].toObject()[QStringLiteral("rows")].toArray();
    // Four rows means the fixture held three, and AppendRow added a fourth with all nine cells.
    ASSERT_EQ(rows.size(), 4);
    ASSERT_EQ(rows[3].toArray().size(), 9);
    EXPECT_EQ(rows[2].toArray()[1].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("Термопреобразователь\nЗащитная гильза"));
    // The other cell of the edited row keeps its own text.
    EXPECT_EQ(rows[2].toArray()[0].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("жирный"));
    EXPECT_EQ(rows[3].toArray()[0].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("TE-101"));
    EXPECT_EQ(rows[3].toArray()[0].toObject()[QStringLiteral("align")].toInt(), 1);
    // A paragraph placed before the table survives the edits.
    EXPECT_EQ(dump[QStringLiteral("paragraphs")].toArray().first().toString(),
              QStringLiteral("Перед таблицей"));
}

// Creating from the template must leave the template file unchanged. The new package's main part
// must carry the plain document content type, not a template one.
TEST_F(DocumentFixture, TemplateMakesADocumentWithOneNineColumnTable) {
    const QString templ = QStringLiteral(DRAVONEL_TEMPLATES) + QStringLiteral("/spec.dotx");
    const QString path = dir.path() + QStringLiteral("/new.docx");
    const QByteArray sum = Checksum(templ);
    Document::CreateFromTemplate(templ, path);
    EXPECT_EQ(Checksum(templ), sum);
    auto package = office::Package::Open(path);
    EXPECT_EQ(package->ContentType(package->MainPart()),
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    auto doc = Document::Open(path);
    ASSERT_EQ(doc->TableCount(), 1);
    EXPECT_EQ(doc->ColumnCount(1), 9);
    EXPECT_EQ(doc->RowCount(1), 3);
    EXPECT_EQ(doc->CellText(1, 1, 2), QStringLiteral("Техпараметр"));
    EXPECT_EQ(doc->CellText(1, 2, 9), QStringLiteral("9"));
    EXPECT_TRUE(doc->IsCellEmpty(1, 3, 2));
    const QJsonObject dump = Dump(path);
    if (dump.isEmpty())
        GTEST_SKIP() << "python-docx absent: " << skipWhy.toStdString();
    ASSERT_FALSE(dump.contains(QStringLiteral("error")))
        << dump[QStringLiteral("error")].toString().toStdString();
    ASSERT_EQ(dump[QStringLiteral("tables")].toArray().size(), 1);
    EXPECT_EQ(
        dump[QStringLiteral("tables")].toArray()[0].toObject()[QStringLiteral("columns")].toInt(),
        9);
    // The page of the created document must be in landscape orientation.
    EXPECT_TRUE(dump[QStringLiteral("landscape")].toBool());
    EXPECT_EQ(dump[QStringLiteral("a4")].toArray(), QJsonArray({10692130, 7560310}));
}

// Row 4 of each sheet holds field names and row 5 numbers the columns, so the largest number in
// row 5 is that sheet's column count. No cell may lie below row 5.
TEST_F(DocumentFixture, WorkbookTemplateHasFourSheetsWithFieldNames) {
    QString why;
    const QJsonObject dump =
        DumpXlsx(QStringLiteral(DRAVONEL_TEMPLATES) + QStringLiteral("/input.xlsx"), &why);
    if (dump.isEmpty())
        GTEST_SKIP() << "openpyxl absent: " << why.toStdString();
    const QJsonArray sheets = dump[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 4);
    const char* titles[] = {"Температура", "Давление", "Уровень", "Расход"};
    const int columns[] = {24, 26, 31, 33};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject s = sheets[i].toObject();
        EXPECT_EQ(s[QStringLiteral("title")].toString(), QString::fromUtf8(titles[i]));
        const QJsonObject cells = s[QStringLiteral("cells")].toObject();
        EXPECT_EQ(cells[QStringLiteral("A4")].toString(), QStringLiteral("Позиция"));
        EXPECT_EQ(cells[QStringLiteral("B4")].toString(), QStringLiteral("Наименование контура"));
        int last = 0;
        // References ending in "15" are left out of the row-5 scan.
        for (const QString& ref : cells.keys())
            if (ref.endsWith(QLatin1String("5")) && !ref.endsWith(QLatin1String("15")))
                last = std::max(last, cells[ref].toInt());
        EXPECT_EQ(last, columns[i]);
        for (const QString& ref : cells.keys())
            EXPECT_LT(ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt(), 6)
                << ref.toStdString();
    }
    EXPECT_EQ(
        sheets[0].toObject()[QStringLiteral("cells")].toObject()[QStringLiteral("X4")].toString(),
        QStringLiteral("Код заказа"));
    EXPECT_EQ(
        sheets[3].toObject()[QStringLiteral("cells")].toObject()[QStringLiteral("P4")].toString(),
        QStringLiteral("Z-фактор"));
}

} // namespace
