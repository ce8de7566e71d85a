/*
 * Tests CPackChecker, which walks the rows of a workbook's sheets from row 6, checks each cell
 * against its sheet's column rules, marks faulty cells, unmarks passing ones and appends one line
 * per fault to that sheet's log. FakeWorkbook and FakeWorksheet record every cell read, colour,
 * bold, clear and comment as a text in Calls, and the sheets asked for in SheetsAsked. That lets
 * the tests assert results as well as the exact order of calls. Parameterised suites cover the
 * whole-number and float range checks under both decimal separators. The rule tables from
 * CheckerRules are compared with texts built here.
 */
#include "batch/PackChecker.h"
#include "CheckerTestSupport.h"
#include "FakeWorkbook.h"
#include "batch/CheckerRules.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <limits>
#include <ostream>

using testing_support::ExpectedMessages;
using testing_support::FakeWorkbook;
using testing_support::FakeWorksheet;
using testing_support::SeparatorScope;

namespace {

// A clean temperature row (columns 1-23).
QStringList CleanTemperatureRow() {
    // Entry i holds column i + 1, for 23 columns. The row must pass every rule, as the clean check
    // in PassingCellLosesUserMarksUntouchedCellKeepsThem shows, so a test that changes one cell
    // expects only that cell's faults.
    return {"TE-1", "Контур", "Ж", "-50", "200", "1600", "О", "Н",  "120", "П",  "О",     "1",
            "А",    "",       "",  "0,5", "Б/В", "",     "",  "ДА", "-40", "50", "МЕТРАН"};
}

// One row on each sheet with a single fault in column 3.
void FaultOnEverySheet(FakeWorkbook& book, int sheets) {
    // Column 2 gets a loop name so that row 6 is walked at all. Column 3 gets "?", which
    // ModeFiveChecksAllFourSheetsInOrder expects to see logged with message 14 on every sheet.
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        book.Sheet(sheet).SetText(6, 2, QStringLiteral("Контур"));
        book.Sheet(sheet).SetText(6, 3, QStringLiteral("?"));
    }
}

// Logs are joined without a trailing break, so a non-empty log has one more line than it has
// breaks. For example, "a\nb" counts 2, and an empty log counts 0.
int LineCount(const std::array<QString, 4>& logs) {
    int lines = 0;
    for (const QString& log : logs)
        lines += log.isEmpty() ? 0 : static_cast<int>(log.count(QLatin1Char('\n'))) + 1;
    return lines;
}

// For example, TemperatureLine(6, "Тип среды (3)", 15) gives the page, record and field prefix for
// row 6 followed by ExpectedMessages()[15].
QString TemperatureLine(int row, const char* field, int message) {
    return QStringLiteral("Страница: Температура; Запись: %1; Поле: %2. Ошибка: ")
               .arg(row)
               .arg(QString::fromUtf8(field)) +
           ExpectedMessages()[message];
}

// A freshly built checker already holds the full message table, no errors and four empty logs.
TEST(PackChecker, MessagesLetterForLetter) {
    FakeWorkbook book;
    CPackChecker checker(book);
    EXPECT_EQ(checker.Messages, ExpectedMessages());
    EXPECT_EQ(checker.ErrorCount, 0);
    for (const QString& log : checker.Logs)
        EXPECT_TRUE(log.isEmpty());
}

// Row 7 gets two faults, an empty column 3 and an unknown producer in column 23. Their lines
// appear in column order, joined by one break. ErrorCount counts lines, not rows.
TEST(PackChecker, LogLinesJoinedWithoutTrailingBreak) {
    FakeWorkbook book;
    auto& sheet = book.Sheet(1);
    sheet.SetRow(6, CleanTemperatureRow());
    sheet.SetRow(7, CleanTemperatureRow());
    sheet.SetText(7, 3, QString());
    sheet.SetText(7, 23, QStringLiteral("Jumo"));

    CPackChecker checker(book);
    std::array<QString, 4> logs;
    EXPECT_FALSE(checker.Check(logs, 1));
    EXPECT_EQ(logs[0], QStringLiteral("Страница: Температура; Запись: 7; Поле: Тип среды (3). "
                                      "Ошибка: Не указано значение параметра\n"
                                      "Страница: Температура; Запись: 7; Поле: Производитель "
                                      "(23). Ошибка: Указанное значение не принадлежит "
                                      "допустимому диапазону"));
    EXPECT_EQ(checker.ErrorCount, 2);
}

// Marking sets colour 255, then bold 1, then clears, then writes message 3 as the comment.
// Unmarking sets colour 0 and bold 0 and clears, leaving no comment.
TEST(PackChecker, MarkAndUnmarkStepsInOrder) {
    FakeWorkbook book;
    FakeWorksheet& cells = book.Sheet(1);
    CPackChecker checker(book);
    checker.MarkCell(cells, 9, 4, 3);
    EXPECT_EQ(cells.Calls,
              QStringList({"color 9 4 255", "bold 9 4 1", "clear 9 4", "comment 9 4"}));
    EXPECT_EQ(cells.Marks(9, 4)->Comment, ExpectedMessages()[3]);

    cells.Calls.clear();
    checker.UnmarkCell(cells, 9, 4);
    EXPECT_EQ(cells.Calls, QStringList({"color 9 4 0", "bold 9 4 0", "clear 9 4"}));
    EXPECT_FALSE(cells.Marks(9, 4)->Comment.has_value());
}

// The expected reads show that each row's column 2 is read first to decide whether the row exists,
// then columns 1 to 23 are read in order. Row 8 is empty, so only its column 2 is read. The "x" in
// column 4 gives row 6 a fault, so its marks are mixed.
TEST(PackChecker, EachRowReadOnceBeforeItsRules) {
    FakeWorkbook book;
    auto& sheet = book.Sheet(1);
    sheet.SetRow(6, CleanTemperatureRow());
    sheet.SetRow(7, CleanTemperatureRow());
    sheet.SetText(6, 4, QStringLiteral("x"));
    CPackChecker checker(book);
    std::array<QString, 4> logs;
    checker.Check(logs, 1);

    QStringList expectedReads;
    for (int row : {6, 7}) {
        expectedReads << QStringLiteral("read %1 2").arg(row);
        for (int column = 1; column <= 23; ++column)
            expectedReads << QStringLiteral("read %1 %2").arg(row).arg(column);
    }
    expectedReads << QStringLiteral("read 8 2");
    QStringList reads;
    for (const QString& call : sheet.Calls)
        if (call.startsWith(QStringLiteral("read ")))
            reads << call;
    EXPECT_EQ(reads, expectedReads);
    // Row 6's cells are all read before its first mark; its last call is the last cross rule's
    // (the temperature class unmarked under "Б/В"), then row 7 is read.
    EXPECT_EQ(sheet.Calls.indexOf(QStringLiteral("read 6 23")) + 1,
              sheet.Calls.indexOf(QStringLiteral("color 6 3 0")));
    EXPECT_EQ(sheet.Calls[sheet.Calls.indexOf(QStringLiteral("read 7 2")) - 1],
              QStringLiteral("clear 6 19"));
    // Row 8's empty loop name ends the walk, so nothing follows its single read.
    EXPECT_EQ(sheet.Calls.last(), QStringLiteral("read 8 2"));
}

// A "Д" in column 13 with empty columns 14 and 15 yields two faults. OnCall samples ErrorCount at
// each comment call. It finds 2 both times, so both lines are logged before either cell is marked.
TEST(PackChecker, DiscreteWithoutContactsLogsBothBeforeMarking) {
    FakeWorkbook book;
    auto& sheet = book.Sheet(1);
    sheet.SetRow(6, CleanTemperatureRow());
    sheet.SetText(6, 13, QStringLiteral("Д"));
    CPackChecker checker(book);
    QStringList linesAtMarks;
    sheet.OnCall = [&](const QString& call) {
        if (call.startsWith(QStringLiteral("comment ")))
            linesAtMarks << call + QStringLiteral(" after %1 lines").arg(checker.ErrorCount);
    };
    std::array<QString, 4> logs;
    checker.Check(logs, 1);
    EXPECT_EQ(linesAtMarks,
              QStringList({"comment 6 14 after 2 lines", "comment 6 15 after 2 lines"}));
}

// The book has five sheets. The empty loop name in row 6 stops the walk before the filled row 7,
// so Check returns true after a single read.
TEST(PackChecker, RowsEndAtFirstEmptyLoopName) {
    FakeWorkbook book(5);
    auto& first = book.Sheet(1);
    first.SetRow(7, CleanTemperatureRow()); // behind an empty row 6: never reached
    first.SetText(7, 3, QString());
    CPackChecker checker(book);
    std::array<QString, 4> logs;
    EXPECT_TRUE(checker.Check(logs, 1));
    EXPECT_EQ(first.Calls, QStringList({"read 6 2"}));

    // A row without a position tag is checked like any other.
    first.SetRow(6, CleanTemperatureRow());
    first.SetText(6, 1, QString());
    first.SetText(6, 3, QString());
    EXPECT_FALSE(checker.Check(logs, 1));
    // The first check logged nothing, so logs[0] now holds just these two lines. Row 6 is checked
    // despite its empty tag, and both rows fail column 3 with message 15.
    EXPECT_EQ(logs[0], TemperatureLine(6, "Тип среды (3)", 15) + QLatin1Char('\n') +
                           TemperatureLine(7, "Тип среды (3)", 15));

    // A sheet without rules has its rows walked and nothing checked.
    auto& fifth = book.Sheet(5);
    fifth.SetRow(6, CleanTemperatureRow());
    fifth.SetText(6, 3, QString());
    // RulesOfSheet(5) is null, so sheet 5's rows are walked by column 2 only. Nothing is checked
    // and ErrorCount stays at the two faults above.
    checker.CheckSheet(5);
    EXPECT_EQ(fifth.Calls, QStringList({"read 6 2", "read 7 2"}));
    EXPECT_EQ(checker.ErrorCount, 2);
}

// For these modes no sheet is asked for and no cell is touched. Check still overwrites the
// caller's "a" to "d" with the fresh checker's empty logs and reports success.
TEST(PackChecker, ModesOutsideOneToFiveCheckNothing) {
    for (int mode : {0, 6, -1}) {
        FakeWorkbook book;
        FaultOnEverySheet(book, 4);
        CPackChecker checker(book);
        std::array<QString, 4> logs{"a", "b", "c", "d"};
        EXPECT_TRUE(checker.Check(logs, mode));
        for (const QString& log : logs)
            EXPECT_TRUE(log.isEmpty());
        EXPECT_TRUE(book.SheetsAsked.empty());
        for (int sheet = 1; sheet <= 4; ++sheet)
            EXPECT_TRUE(book.Sheet(sheet).Calls.isEmpty());
    }
}

// Mode 5 asks for sheets 1 to 4 in that order and fills one log per sheet. ErrorCount equals the
// total line count. The caller's array ends up equal to checker.Logs.
TEST(PackChecker, ModeFiveChecksAllFourSheetsInOrder) {
    FakeWorkbook book;
    FaultOnEverySheet(book, 4);
    CPackChecker checker(book);
    std::array<QString, 4> logs;
    EXPECT_FALSE(checker.Check(logs, 5));
    EXPECT_EQ(book.SheetsAsked, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(checker.ErrorCount, LineCount(logs));
    const char* titles[] = {"Температура", "Давление", "Уровень", "Расход"};
    const char* firstFields[] = {"Тип среды", "Тип давления", "Параметр", "Тип расхода"};
    for (int i = 0; i < 4; ++i) {
        const QString first =
            QStringLiteral("Страница: %1; Запись: 6; Поле: %2 (3). Ошибка: ")
                .arg(QString::fromUtf8(titles[i]), QString::fromUtf8(firstFields[i])) +
            ExpectedMessages()[14];
        EXPECT_TRUE(logs[i].startsWith(first + QLatin1Char('\n'))) << logs[i].toStdString();
        EXPECT_EQ(logs[i], checker.Logs[i]);
    }
}

// Logs and ErrorCount accumulate over calls, so the same fault in column 12 is logged twice. Mode
// 0 checks nothing but still copies the accumulated logs, and it returns false because errors are
// counted.
TEST(PackChecker, SecondCheckAddsToLogsAndAnyModeCopiesThem) {
    FakeWorkbook book;
    auto& sheet = book.Sheet(1);
    sheet.SetRow(6, CleanTemperatureRow());
    sheet.SetText(6, 12, QStringLiteral("3"));
    CPackChecker checker(book);
    std::array<QString, 4> logs;
    checker.Check(logs, 1);
    checker.Check(logs, 1);
    const QString line = TemperatureLine(6, "Количество ЧЭ (12)", 14);
    EXPECT_EQ(logs[0], line + QLatin1Char('\n') + line);
    EXPECT_EQ(checker.ErrorCount, 2);

    std::array<QString, 4> copied;
    EXPECT_FALSE(checker.Check(copied, 0));
    EXPECT_EQ(copied, logs);
}

// The book has only two sheets, so asking for sheet 3 throws. Lines from sheets 1 and 2 remain in
// checker.Logs and are counted. The caller's array is never written, so it still holds "before".
TEST(PackChecker, MissingWorksheetLeavesCheckKeepingEarlierLines) {
    FakeWorkbook book(2);
    FaultOnEverySheet(book, 2);
    CPackChecker checker(book);
    std::array<QString, 4> logs{"before"};
    EXPECT_THROW(checker.Check(logs, 5), platform::Exception);
    EXPECT_EQ(book.SheetsAsked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(checker.ErrorCount, LineCount(checker.Logs));
    EXPECT_FALSE(checker.Logs[0].isEmpty());
    EXPECT_FALSE(checker.Logs[1].isEmpty());
    EXPECT_EQ(logs[0], QStringLiteral("before"));
}

// Column 3 has a test, so when it passes its cell is unmarked and loses the user's colour, bold
// and comment. Column 1 is never marked or unmarked, so its user marks stay.
TEST(PackChecker, PassingCellLosesUserMarksUntouchedCellKeepsThem) {
    FakeWorkbook book;
    auto& sheet = book.Sheet(1);
    sheet.SetRow(6, CleanTemperatureRow());
    const testing_support::CellMarks user{255, 1, QStringLiteral("Проверить")};
    sheet.PresetMarks(6, 1, user);
    sheet.PresetMarks(6, 3, user);
    CPackChecker checker(book);
    std::array<QString, 4> logs;
    EXPECT_TRUE(checker.Check(logs, 1));
    EXPECT_EQ(sheet.Marks(6, 1)->Comment, QStringLiteral("Проверить"));
    EXPECT_EQ(sheet.Marks(6, 1)->Color, 255);
    EXPECT_EQ(sheet.Marks(6, 3)->Color, 0);
    EXPECT_EQ(sheet.Marks(6, 3)->Bold, 0);
    EXPECT_FALSE(sheet.Marks(6, 3)->Comment.has_value());
}

// ---- Number tests ------------------------------------------------------------------------

struct IntCase {
    // The text is passed to IsIntInRange; min and max are inclusive bounds, and inRange is the
    // expected answer.
    const char* text;
    int min, max;
    bool inRange;
};

// Gives gtest a readable form of each case in failure output.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in [" << c.min << "; " << c.max << "]";
}

class WholeNumberTest : public ::testing::TestWithParam<IntCase> {};

// A whole number has no decimal part, so the answer must not change when SeparatorScope switches
// the decimal separator for the loop body.
TEST_P(WholeNumberTest, SameUnderBothSeparators) {
    const IntCase& c = GetParam();
    for (char separator : {'.', ','}) {
        SeparatorScope scope{QChar(QLatin1Char(separator))};
        EXPECT_EQ(CPackChecker::IsIntInRange(QString::fromUtf8(c.text), c.min, c.max), c.inRange)
            << "separator " << separator;
    }
}

// These bounds test the int edges. "2147483648" and "-2147483649" lie one past them and must be
// rejected, not wrapped.
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// The cases show inclusive bounds and that decimals under either separator are rejected.
// Surrounding spaces, hex, currency signs, exponents and non-ASCII digits are rejected too. A
// leading "+", "-0" and leading zeros are accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberTest,
    testing::Values(IntCase{"1500", -297, 1500, true}, IntCase{"-297", -297, 1500, true},
                    IntCase{"1501", -297, 1500, false}, IntCase{"-298", -297, 1500, false},
                    IntCase{"12,5", -297, 1500, false}, IntCase{"12.5", -297, 1500, false},
                    IntCase{"", -297, 1500, false}, IntCase{"-", -297, 1500, false},
                    IntCase{" 5", 0, 10, false}, IntCase{"5 ", 0, 10, false},
                    IntCase{"0x10", 0, 100, false}, IntCase{"$10", 0, 100, false},
                    IntCase{"1e2", 0, 1000, false}, IntCase{"+7", 0, 10, true},
                    IntCase{"-0", 0, 0, true}, IntCase{"007", 7, 7, true},
                    IntCase{"2147483647", 0, IntMax, true}, IntCase{"2147483648", 0, IntMax, false},
                    IntCase{"-2147483648", IntMin, 0, true},
                    IntCase{"-2147483649", IntMin, 0, false},
                    IntCase{"99999999999999999999", IntMin, IntMax, false},
                    IntCase{"１", 0, 10, false}, IntCase{"٣", 0, 10, false}));

// Each case fixes its own separator, because a float text that uses the other one is no number.
struct FloatCase {
    char separator;
    const char* text;
    float min, max;
    bool inRange;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in [" << c.min << "; " << c.max << "] under '" << c.separator
        << "'";
}

class NumberTest : public ::testing::TestWithParam<FloatCase> {};

// The value is truncated toward zero before the comparison. For example, "-101,9" becomes -101,
// inside [-101.3; 0], and "100,9" becomes 100, inside [0; 100]. "-0.9" becomes 0, inside [0; 10],
// but "-1" stays below -0.1013.
TEST_P(NumberTest, CutTowardZeroThenCompared) {
    const FloatCase& c = GetParam();
    SeparatorScope scope{QChar(QLatin1Char(c.separator))};
    EXPECT_EQ(CPackChecker::IsFloatInRange(QString::fromUtf8(c.text), c.min, c.max), c.inRange);
}

// Unlike whole numbers, exponents are accepted here, in either case. Overflowing exponents, NaN,
// inf, hex and texts with two separators are rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTest,
    testing::Values(
        FloatCase{',', "-101,9", -101.3f, 0, true}, FloatCase{'.', "-101.9", -101.3f, 0, true},
        FloatCase{',', "-102", -101.3f, 0, false}, FloatCase{',', "0,7", 0, 0, true},
        FloatCase{'.', "0.7", 0, 0, true}, FloatCase{',', "100,9", 0, 100, true},
        FloatCase{'.', "100.9", 0, 100, true}, FloatCase{'.', "101", 0, 100, false},
        FloatCase{',', "-0,5", -0.1013f, 1000, true}, FloatCase{'.', "-1", -0.1013f, 1000, false},
        FloatCase{'.', "-0.9", 0, 10, true}, FloatCase{',', "10,9", 0, 10, true},
        FloatCase{',', "11", 0, 10, false},
        FloatCase{'.', "10000000000", -101, 10000000000.0f, true},
        FloatCase{'.', "10000000001", -101, 10000000000.0f, false},
        FloatCase{'.', "1e10", -101, 10000000000.0f, true}, FloatCase{',', "1E3", 0, 1000, true},
        // The other separator makes the text no number.
        FloatCase{',', "0.5", -10, 10, false}, FloatCase{'.', "5,5", -10, 10, false},
        FloatCase{'.', "", -10, 10, false}, FloatCase{',', "", -10, 10, false},
        FloatCase{'.', "abc", -10, 10, false}, FloatCase{'.', "1e400", -1e30f, 1e30f, false},
        FloatCase{'.', "-1e400", -1e30f, 1e30f, false}, FloatCase{'.', "NaN", -10, 10, false},
        FloatCase{',', "nan", -10, 10, false}, FloatCase{'.', "inf", 0, 1e30f, false},
        FloatCase{'.', "0x10", 0, 100, false}, FloatCase{',', "1,2,3", 0, 1000, false}));

// ---- Rule tables -------------------------------------------------------------------------

// "О", then every combination of letters in their order, counted as binary numbers with the
// first letter highest, less the texts left out.
QStringList Combinations(const QStringList& letters, const QStringList& leftOut) {
    // The list starts with "О" on its own, and combinations follow.
    QStringList texts{QStringLiteral("О")};
    const int n = static_cast<int>(letters.size());
    // bits runs from 1 to 2^n - 1, and letter i is taken when bit n-1-i is set. For example,
    // letters {"Т", "Н"} give "О", "Н", "Т", "Т, Н".
    for (int bits = 1; bits < (1 << n); ++bits) {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            if (bits & (1 << (n - 1 - i)))
                parts << letters[i];
        const QString text = parts.join(QStringLiteral(", "));
        if (!leftOut.contains(text))
            texts << text;
    }
    return texts;
}

// The sets must match in content and order: 1 + 15 = 16 texts for four letters, and 1 + 63 - 4 =
// 60 for six letters less the four left out.
TEST(CheckerRules, PropertyTextSets) {
    EXPECT_EQ(batch::PropertyTexts16(), Combinations({"Т", "Н", "К", "В"}, {}));
    EXPECT_EQ(batch::PropertyTexts60(), Combinations({"Т", "Н", "К", "С", "В", "А"},
                                                     {"Н, С, В, А", "Н, К", "Н, К, А", "Н, К, В"}));
    EXPECT_EQ(batch::PropertyTexts60().size(), 60);
}

// Only sheets 1 to 4 have rules, ending at columns 23, 26, 31 and 33. Columns 1 and 2 name the
// position and the loop. Every column from 3 on carries a test.
TEST(CheckerRules, SheetsAndTheirLastColumns) {
    EXPECT_EQ(batch::RulesOfSheet(0), nullptr);
    EXPECT_EQ(batch::RulesOfSheet(5), nullptr);
    const int last[] = {23, 26, 31, 33};
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const batch::SheetRules* rules = batch::RulesOfSheet(sheet);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->LastColumn(), last[sheet - 1]);
        EXPECT_EQ(rules->Column(1).Field, QStringLiteral("Позиция"));
        EXPECT_EQ(rules->Column(2).Field, QStringLiteral("Наименование контура"));
        for (int column = 3; column <= rules->LastColumn(); ++column)
            EXPECT_NE(rules->Column(column).Test, batch::CellTest::None) << column;
    }
}

} // namespace
