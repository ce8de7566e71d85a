// The checker on real workbooks: the rows of tests/tools/checker_rows.json written as text here,
// as number and formula cells by openpyxl and re-saved by LibreOffice (tests/tools/
// make_office_fixtures.sh); the marks read back by openpyxl and LibreOffice.
#include "CheckerTestSupport.h"
#include "FakeWorkbook.h"
#include "batch/OfficeCheckerWorkbook.h"
#include "batch/PackChecker.h"
#include "platform/office/OfficePackage.h"
#include "platform/OfficeTestSupport.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace office_test;
using testing_support::ExpectedMessages;
using testing_support::SeparatorScope;

namespace {

// Rows from row 6, column 1 first, of worksheets 1-4.
using SheetRows = std::vector<QStringList>;

// Loads checker_rows.json once, on the first call, into a function-local static that every test
// shares. Each entry of "sheets" becomes one SheetRows, and each row's array becomes a list of
// texts in column order. If the file cannot be opened, it throws, so any test that needs the rows
// fails instead of checking nothing.
const std::vector<SheetRows>& Rows() {
    static const std::vector<SheetRows> rows = [] {
        QFile f(QStringLiteral(DRAVONEL_TEST_TOOLS) + QStringLiteral("/checker_rows.json"));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("checker_rows.json is missing");
        std::vector<SheetRows> sheets;
        // The order of the "sheets" array gives the worksheet number: index s is worksheet s + 1
        // everywhere in this file.
        for (const auto sheet :
             QJsonDocument::fromJson(f.readAll())[QStringLiteral("sheets")].toArray()) {
            SheetRows& sheetRows = sheets.emplace_back();
            for (const auto row : sheet[QStringLiteral("rows")].toArray())
                sheetRows.push_back(row.toVariant().toStringList());
        }
        return sheets;
    }();
    return rows;
}

// Turns a 1-based column into spreadsheet letters, treating them as base 26 with no zero digit,
// then appends the row. For example, column 28, row 6: c = 28 gives (27 % 26) = 1, so 'B', and c
// becomes 27 / 26 = 1; that gives 'A', and c becomes 0. The result is "AB6". Column 26 gives "Z"
// alone, because 25 / 26 = 0.
QString Reference(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Escapes &, <, > and quotes so that a row text keeps the inline-string XML well formed.
std::string Escaped(const QString& text) {
    return text.toHtmlEscaped().toStdString();
}

// The rows as inline strings; `rowsPerSheet` limits each sheet to its first rows.
Parts TextWorkbook(size_t rowsPerSheet = 1000, size_t sheetCount = 4) {
    // Builds one sheetData per sheet. With sheetCount 2, sheets 3 and 4 are absent, which the
    // missing-worksheet test relies on. A rowsPerSheet of 1 keeps only each sheet's first row,
    // which the support data treats as the clean row.
    std::vector<std::string> sheets;
    for (size_t s = 0; s < sheetCount; ++s) {
        const SheetRows& rows = Rows()[s];
        std::string xml = "<sheetData>";
        for (size_t i = 0; i < rows.size() && i < rowsPerSheet; ++i) {
            // Row i of the JSON lands on spreadsheet row 6 + i, the first data row the checker
            // reads.
            const int row = 6 + int(i);
            xml += "<row r=\"" + std::to_string(row) + "\">";
            // An empty text writes no cell at all, so blank columns are absent from the XML, as in
            // a sheet where the user left them empty.
            for (int column = 1; column <= rows[i].size(); ++column)
                if (!rows[i][column - 1].isEmpty())
                    xml += "<c r=\"" + Reference(row, column).toStdString() +
                           "\" t=\"inlineStr\"><is><t>" + Escaped(rows[i][column - 1]) +
                           "</t></is></c>";
            xml += "</row>";
        }
        sheets.push_back(xml + "</sheetData>");
    }
    return WorkbookParts(sheets);
}

// The same rows in an in-memory workbook: the marks the checker leaves on every cell.
struct FakeRun {
    // Holds the rows written as texts; the checker leaves its marks in it, and SavedMarks compares
    // them cell by cell.
    testing_support::FakeWorkbook book;
    // One log per worksheet, filled by Check in sheet order.
    std::array<QString, 4> logs;
};

// Builds the reference result: the same rows, as plain texts in an in-memory workbook, checked
// with the same argument 5 that CheckFile passes, so the two sets of logs can be compared
// directly. The run is returned whole, so callers can read the marks as well as the logs.
std::unique_ptr<FakeRun> CheckFake() {
    auto run = std::make_unique<FakeRun>();
    for (size_t s = 0; s < Rows().size(); ++s)
        for (size_t i = 0; i < Rows()[s].size(); ++i)
            run->book.Sheet(int(s) + 1).SetRow(6 + int(i), Rows()[s][i]);
    CPackChecker checker(run->book);
    checker.Check(run->logs, 5);
    return run;
}

// Opens the file, checks all four sheets and saves when asked.
std::array<QString, 4> CheckFile(const QString& path, bool save = false) {
    // The checker reads and marks cells only through the OfficeCheckerWorkbook adapter. The
    // workbook is saved only when asked, so a plain check leaves the file as it was;
    // CheckWithoutSaving depends on this.
    const auto book = office::Workbook::Open(path);
    batch::OfficeCheckerWorkbook cells(*book);
    CPackChecker checker(cells);
    std::array<QString, 4> logs;
    checker.Check(logs, 5);
    if (save)
        book->Save();
    return logs;
}

// Each test gets a fresh temporary folder and runs with the comma as its separator, the separator
// in which the shared rows are written.
class CheckerOffice : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SeparatorScope comma{QLatin1Char(',')};

    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Copies a fixture into the temporary folder and gives the copy owner read and write
    // permission, so that saving into it does not depend on the source file's permissions.
    // QFile::copy will not overwrite, so each name is used once per test.
    QString Copy(const QString& source, const QString& name) const {
        QFile::copy(source, Path(name));
        QFile(Path(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return Path(name);
    }
    QString Fixture(const QString& name) const { return FixtureFolder() + QLatin1Char('/') + name; }
};

// Builds one expected log line from the sheet title, the spreadsheet row, the field name and the
// text at index `message` of ExpectedMessages. The last arg fills %3 and %4 in one pass, so a '%'
// inside the field name is never substituted again.
QString Line(const char* title, int row, const char* field, int message) {
    return QStringLiteral("Страница: %1; Запись: %2; Поле: %3. Ошибка: %4")
        .arg(QString::fromUtf8(title))
        .arg(row)
        .arg(QString::fromUtf8(field), ExpectedMessages()[message]);
}

// The checker must give the same logs whether a cell holds inline text, a number or a formula
// result, and whoever wrote the file. The fake run on texts is the reference. The text workbook is
// checked first; then come the openpyxl fixture and, when present, the LibreOffice re-saves.
TEST_F(CheckerOffice, NumberFormulaAndSharedStringCellsGiveTheLogsOfText) {
    const QString text = Path(QStringLiteral("text.xlsx"));
    WriteZip(text, TextWorkbook());
    const auto expected = CheckFake()->logs;
    // If the text workbook already disagrees, the number and formula comparisons below mean
    // nothing, so the test stops here.
    ASSERT_EQ(CheckFile(text), expected);
    // Numbers the rules must read as the comma texts: fractions, bounds, 1e10, a cut -101,9.
    EXPECT_TRUE(expected[0].contains(Line("Температура", 7, "Макс температура процесса (5)", 14)));
    EXPECT_TRUE(expected[0].contains(Line("Температура", 8, "Количество ЧЭ (12)", 14)));
    // These spot checks keep the reference from being trivially empty. Row 6 of every sheet holds
    // the clean row, so no line may name it.
    EXPECT_FALSE(expected[0].contains(QStringLiteral("Запись: 6")));
    EXPECT_TRUE(expected[1].contains(Line("Давление", 7, "Макс контролируемое давление (7)", 14)));
    EXPECT_FALSE(expected[1].contains(Line("Давление", 7, "Мин контролируемое давление (6)", 14)));
    EXPECT_TRUE(expected[2].contains(Line("Уровень", 7, "Плотность нижней среды (12)", 7)));
    EXPECT_TRUE(expected[3].contains(Line("Расход", 7, "Z-фактор (16)", 11)));
    EXPECT_TRUE(expected[3].contains(Line("Расход", 7, "Влажность газа (18)", 14)));

    EXPECT_EQ(CheckFile(Fixture(QStringLiteral("checker-numbers.xlsx"))), expected);
    const QString numbers = Fixture(QStringLiteral("lo/checker-numbers.xlsx"));
    const QString formulas = Fixture(QStringLiteral("lo/checker-formulas.xlsx"));
    // The LibreOffice re-saves are optional fixtures; without them the test skips, ending here
    // after the checks above.
    if (!QFileInfo::exists(numbers) || !QFileInfo::exists(formulas))
        GTEST_SKIP() << "LibreOffice did not re-save the fixtures";
    EXPECT_EQ(CheckFile(numbers), expected);
    EXPECT_EQ(CheckFile(formulas), expected);
}

// A copy of the number fixture is checked and saved, then read back through DumpXlsx. Each cell's
// font and comment must match the marks the fake run left on the same cell.
TEST_F(CheckerOffice, SavedMarksAreReadByOpenpyxlAndLibreOffice) {
    const QString path = Copy(Fixture(QStringLiteral("checker-numbers.xlsx")), QStringLiteral("marked.xlsx"));
    CheckFile(path, true);
    QString why;
    const QJsonObject dump = DumpXlsx(path, &why);
    // An empty dump means the reader could not run, so the test skips with the reason. A dump that
    // holds "error" means it ran and failed, which is a failure.
    if (dump.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_FALSE(dump.contains(QStringLiteral("error"))) << why.toStdString();

    const auto fake = CheckFake();
    int marked = 0;
    const QJsonArray sheets = dump[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 4);
    for (int s = 1; s <= 4; ++s) {
        const QJsonObject fonts = sheets[s - 1][QStringLiteral("fonts")].toObject();
        const QJsonObject comments = sheets[s - 1][QStringLiteral("comments")].toObject();
        const SheetRows& rows = Rows()[size_t(s - 1)];
        for (int row = 6; row < 6 + int(rows.size()); ++row)
            for (int column = 1; column <= rows[row - 6].size(); ++column) {
                const QString ref = Reference(row, column);
                SCOPED_TRACE(testing::Message() << "sheet " << s << " " << ref.toStdString());
                const auto* marks = fake->book.Sheet(s).Marks(row, column);
                const QJsonObject font = fonts[ref].toObject();
                // A cell the checker never marked must carry no comment. The exception is A6 on
                // the first sheet, which holds the user's own note, checked below.
                if (!marks) {
                    if (ref != QStringLiteral("A6") || s != 1) {
                        EXPECT_FALSE(comments.contains(ref));
                    }
                } else if (marks->Color == 255) {
                    ++marked;
                    EXPECT_EQ(font[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
                    EXPECT_TRUE(font[QStringLiteral("bold")].toBool());
                    EXPECT_EQ(comments[ref].toString(), marks->Comment.value_or(QString()));
                } else {
                    EXPECT_EQ(font[QStringLiteral("color")].toString(), QStringLiteral("FF000000"));
                    EXPECT_FALSE(font[QStringLiteral("bold")].toBool());
                    EXPECT_FALSE(comments.contains(ref));
                }
            }
    }
    // Guards against a loop that compared nothing because the fixture happened to have no
    // failures.
    EXPECT_GT(marked, 20);

    // The user's marks: a passing cell loses them, a failing one takes the message (and keeps its
    // italic), an untested one keeps them.
    const QJsonObject first = sheets[0].toObject();
    const auto font = [&](const char* ref) {
        return first[QStringLiteral("fonts")][QLatin1String(ref)].toObject();
    };
    // C6 carried user marks in the fixture and passes, so both colour and bold are reset. D7
    // fails, so it turns red and takes message 14 while keeping its italic. A6 is never tested, so
    // the user's red and note survive.
    EXPECT_EQ(font("C6")[QStringLiteral("color")].toString(), QStringLiteral("FF000000"));
    EXPECT_FALSE(font("C6")[QStringLiteral("bold")].toBool());
    EXPECT_FALSE(first[QStringLiteral("comments")].toObject().contains(QStringLiteral("C6")));
    EXPECT_EQ(font("D7")[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_TRUE(font("D7")[QStringLiteral("italic")].toBool());
    EXPECT_EQ(first[QStringLiteral("comments")][QStringLiteral("D7")].toString(),
              ExpectedMessages()[14]);
    EXPECT_EQ(font("A6")[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(first[QStringLiteral("comments")][QStringLiteral("A6")].toString(),
              QStringLiteral("позиция пользователя"));

    // LibreOffice: every note (the messages and the user's one) hidden.
    const QString out = Path(QStringLiteral("lo"));
    QDir().mkpath(out);
    // Converts the saved workbook to flat ODS in `out`; when LibreOffice is unavailable, the test
    // skips with the reason.
    if (!Soffice(path, QStringLiteral("fods"), out, &why))
        GTEST_SKIP() << why.toStdString();
    QFile f(out + QStringLiteral("/marked.fods"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString flat = QString::fromUtf8(f.readAll());
    // One annotation per marked cell plus A6's user note, none of them shown, and the red font
    // still visible to LibreOffice.
    EXPECT_EQ(flat.count(QStringLiteral("<office:annotation")), marked + 1);
    EXPECT_FALSE(flat.contains(QStringLiteral("office:display=\"true\"")));
    EXPECT_TRUE(flat.contains(ExpectedMessages()[14]));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:color=\"#ff0000\"")));
}

// Workbook A has only each sheet's first, clean row and logs nothing. Workbook B, the fixture,
// logs errors on sheet 1. Without Save, neither file may change by a single byte, even though the
// checker marked cells in memory.
TEST_F(CheckerOffice, CheckWithoutSavingLeavesTheFileByteIdentical) {
    const QString clean = Path(QStringLiteral("clean.xlsx"));
    WriteZip(clean, TextWorkbook(1));
    const QString faulty = Copy(Fixture(QStringLiteral("checker-numbers.xlsx")), QStringLiteral("faulty.xlsx"));
    for (const QString& path : {clean, faulty}) {
        const QByteArray before = Checksum(path);
        const auto logs = CheckFile(path);
        EXPECT_EQ(logs[0].isEmpty(), path == clean);
        EXPECT_EQ(Checksum(path), before) << path.toStdString();
    }
}

// Counts the fonts and cellXfs entries in styles.xml after a check and save. A second check and
// save, or two checks on one open workbook followed by one save, must add no entries. This means
// the checker reuses the styles it created before.
TEST_F(CheckerOffice, CheckingAgainAddsNoStyles) {
    const QString path = Copy(Fixture(QStringLiteral("checker-numbers.xlsx")), QStringLiteral("twice.xlsx"));
    const auto styles = [&] {
        const auto package = office::Package::Open(path);
        // The first child of styles.xml is its root element, whose fonts and cellXfs lists are
        // counted.
        const pugi::xml_node sheet = package->Xml("xl/styles.xml").first_child();
        const auto count = [&](const char* name) {
            const auto list = sheet.child(name).children();
            return std::distance(list.begin(), list.end());
        };
        return std::make_pair(count("fonts"), count("cellXfs"));
    };
    const auto logs = CheckFile(path, true);
    const auto once = styles();
    EXPECT_EQ(CheckFile(path, true), logs);
    EXPECT_EQ(styles(), once);
    {
        // Twice on one open workbook, then saved.
        const auto book = office::Workbook::Open(path);
        batch::OfficeCheckerWorkbook cells(*book);
        std::array<QString, 4> again;
        CPackChecker(cells).Check(again, 5);
        CPackChecker(cells).Check(again, 5);
        book->Save();
    }
    EXPECT_EQ(styles(), once);
}

// The workbook has only sheets 1 and 2, so Check throws when it reaches sheet 3. By then
// checker.Logs already holds the same logs for sheets 1 and 2 as the fake run. The caller's logs
// array stays empty, because the throw comes before the logs are handed out.
TEST_F(CheckerOffice, MissingWorksheetLeavesCheckWithTheLayersError) {
    const QString path = Path(QStringLiteral("two.xlsx"));
    WriteZip(path, TextWorkbook(1000, 2));
    const auto book = office::Workbook::Open(path);
    batch::OfficeCheckerWorkbook cells(*book);
    CPackChecker checker(cells);
    std::array<QString, 4> logs;
    EXPECT_THROW(checker.Check(logs, 5), office::EOfficeError);
    const auto expected = CheckFake()->logs;
    EXPECT_EQ(checker.Logs[0], expected[0]);
    EXPECT_EQ(checker.Logs[1], expected[1]);
    EXPECT_TRUE(logs[0].isEmpty());
    // A missing sheet throws each time it is asked for. A present one comes back as the same
    // object on every call.
    EXPECT_THROW(cells.Worksheet(3), office::EOfficeError);
    EXPECT_EQ(&cells.Worksheet(2), &cells.Worksheet(2));
}

// A set of numbers lists the same number whether the workbook holds it as a number cell, shown
// with the run's separator, or as the text the template shows; a text is judged as typed.
struct SetCellCase {
    const char* name;
    int sheet;
    int column;
    const char* field;
    bool number; // a number cell; else an inline string
    const char* value;
    // The expected result of Check. When false, the sheet's log must be exactly one line, with
    // message 14 for `field` in row 6.
    bool passes;
};

// Each case runs under both separators.
class CheckerSetCells : public ::testing::TestWithParam<std::tuple<SetCellCase, QChar>> {};

// Only the case's sheet has a row: row 6, the sheet's first shared row with the one cell under
// test replaced. The other sheets have empty sheetData. A number cell is written as <v> with a
// point, whatever the run's separator, just as the file format stores numbers. A text cell is
// written exactly as typed.
TEST_P(CheckerSetCells, ANumberCellIsTheSameNumberUnderEitherSeparator) {
    const auto& [c, separator] = GetParam();
    SeparatorScope scope(separator);
    std::vector<std::string> sheets(4, "<sheetData/>");
    // The sheet's first shared row passes every rule; only the cell under test changes.
    const QStringList& clean = Rows()[size_t(c.sheet - 1)][0];
    std::string xml = "<sheetData><row r=\"6\">";
    for (int column = 1; column <= clean.size(); ++column) {
        const std::string ref = Reference(6, column).toStdString();
        if (column == c.column && c.number)
            xml += "<c r=\"" + ref + "\"><v>" + c.value + "</v></c>";
        else if (column == c.column)
            xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + c.value + "</t></is></c>";
        else if (!clean[column - 1].isEmpty())
            xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + Escaped(clean[column - 1]) +
                   "</t></is></c>";
    }
    sheets[size_t(c.sheet - 1)] = xml + "</row></sheetData>";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/set.xlsx");
    WriteZip(path, WorkbookParts(sheets));

    const auto book = office::Workbook::Open(path);
    batch::OfficeCheckerWorkbook cells(*book);
    CPackChecker checker(cells);
    std::array<QString, 4> logs;
    // Check on a single sheet returns whether it passed; on a mismatch, the log is printed.
    EXPECT_EQ(checker.Check(logs, c.sheet), c.passes) << logs[size_t(c.sheet - 1)].toStdString();
    const char* titles[] = {"Температура", "Давление", "Уровень", "Расход"};
    EXPECT_EQ(logs[size_t(c.sheet - 1)],
              c.passes ? QString() : Line(titles[c.sheet - 1], 6, c.field, 14));
}

const char* const kTemperatureAccuracy = "Точность измерения (16)";

// There are 14 cases under two separators, 28 tests in all. A number cell passes or fails alike
// under '.' and ','. A text is compared as written. For example, "2,5" as text passes under both
// separators, while "2.5" and "2,50" as text fail under both.
INSTANTIATE_TEST_SUITE_P(
    Sets, CheckerSetCells,
    ::testing::Combine(
        ::testing::Values(
            SetCellCase{"Fraction", 1, 16, kTemperatureAccuracy, true, "2.5", true},
            SetCellCase{"FractionAsText", 1, 16, kTemperatureAccuracy, false, "2,5", true},
            SetCellCase{"FractionBelowOne", 1, 16, kTemperatureAccuracy, true, "0.25", true},
            SetCellCase{"Whole", 1, 16, kTemperatureAccuracy, true, "1", true},
            SetCellCase{"WholeAsText", 1, 16, kTemperatureAccuracy, false, "5", true},
            SetCellCase{"UnlistedWhole", 1, 16, kTemperatureAccuracy, true, "3", false},
            SetCellCase{"UnlistedFraction", 1, 16, kTemperatureAccuracy, true, "2.55", false},
            SetCellCase{"PointText", 1, 16, kTemperatureAccuracy, false, "2.5", false},
            SetCellCase{"TrailingZeroText", 1, 16, kTemperatureAccuracy, false, "2,50", false},
            SetCellCase{"SensingElements", 1, 12, "Количество ЧЭ (12)", true, "2", true},
            SetCellCase{"SensingElementsFraction", 1, 12, "Количество ЧЭ (12)", true, "1.5",
                        false},
            SetCellCase{"PressureThousandths", 2, 19, "Точность измерения (19)", true, "0.075",
                        true},
            SetCellCase{"LevelFraction", 3, 24, "Точность измерения (24)", true, "1.5", true},
            SetCellCase{"FlowQuarter", 4, 26, "Точность измерения (26)", true, "0.25", true}),
        ::testing::Values(QChar('.'), QChar(','))),
    [](const auto& p) {
        // Gives each test a unique name such as Fraction_Point or Fraction_Comma, since the same
        // case runs once per separator.
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) == '.' ? "_Point" : "_Comma");
    });

} // namespace
