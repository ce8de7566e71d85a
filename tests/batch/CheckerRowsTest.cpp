// One row per case on a sheet of an in-memory workbook: the texts that differ from a clean row,
// the exact log lines, and the final marks of every tested cell.
#include "CheckerTestSupport.h"
#include "FakeWorkbook.h"
#include "batch/PackChecker.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

using testing_support::ExpectedMessages;
using testing_support::FakeWorkbook;

namespace {

// One expected log line: the field as the checker prints it, and an index into ExpectedMessages.
struct Line {
    const char* field; // "Тип среды (3)"
    int message;
};

// One test case. Each cell overrides one column of the sheet's clean row in row 6, columns counted
// from 1. Lines lists the expected log lines in order. Marked and untouched decide the expected
// state of each column's marks. Separator is the separator the run uses.
struct RowCase {
    const char* name;
    int sheet;
    std::vector<std::pair<int, QString>> cells{}; // over the sheet's clean row
    std::vector<Line> lines{};
    // A column is found here by its number, so order does not matter. A column can be logged but
    // absent from this list, as in the UnmarkedAgain cases, where it must end black with no
    // comment.
    std::vector<std::pair<int, int>> marked{}; // column, message; other tested columns unmarked
    // Given when a case changes which columns the checker tests. For example, an empty list where
    // sheet 2's type "П" makes columns 8 and 9 tested, or {14, 15, 18, 19} where emptied optional
    // columns are skipped.
    std::optional<std::vector<int>> untouched = std::nullopt; // the clean row's when not given
    char separator = '.';
};

// Lets googletest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// A sheet's title as it appears in log lines, a row that passes every rule, and the columns that
// row leaves untested.
struct Sheet {
    const char* title;
    QStringList clean; // column 1 first
    std::vector<int> untouched;
};

// The clean rows are the base of every case; each case only states what differs from them. The
// untouched lists hold the columns the clean row leaves unchecked. On sheet 2, these are columns 8
// and 9, which only type "П" brings in. On sheet 3, columns 12 and 14, which only "Р" brings in.
// On sheet 4, columns 16 to 18, which only medium "Г" brings in.
const Sheet& SheetOf(int sheet) {
    static const Sheet sheets[] = {
        {"Температура",
         {"TE-101", "Контур 1", "Ж", "-50", "200", "1600", "О", "Н",  "120", "П",  "О",     "1",
          "А",      "",         "",  "0,5", "Б/В", "",     "",  "ДА", "-40", "50", "МЕТРАН"},
         {}},
        {"Давление",
         {"PT-1", "Контур 2", "И", "Ж", "кПа",  "0",     "1600", "", "", "-40", "150", "Т, Н", "С",
          "А",    "",         "",  "О", "НИЖЕ", "0,075", "Б/В",  "", "", "НЕТ", "-40", "50",   "*"},
         {8, 9}},
        {"Уровень",
         {"LT-1",     "Контур 3", "У",   "Ж",  "0", "100", "20",  "80", "0",     "1600", "1000",
          "",         "80",       "",    "10", "О", "Н",   "С",   "А",  "",      "",     "НЕТ",
          "НА ТРУБЕ", "0,5",      "Б/В", "",   "",  "ДА",  "-40", "50", "VALCOM"},
         {12, 14}},
        {"Расход",
         {"FT-1", "Контур 4", "О", "Ж",   "м3/ч", "1", "100", "10", "90",  "100", "600",
          "998",  "1",        "3", "50",  "",     "",  "",    "О",  "Н",   "100", "50",
          "А",    "",         "",  "0,5", "Б/В",  "",  "",    "ДА", "-40", "50",  "ВЗЛЕТ"},
         {16, 17, 18}},
    };
    // Sheets are numbered 1 to 4; the index is not checked.
    return sheets[sheet - 1];
}

// The only row written and checked, which is why every expected line names record 6.
constexpr int Row = 6;

class CheckerRows : public ::testing::TestWithParam<RowCase> {};

// Writes the clean row, applies the case's cells, and checks only the case's sheet. The log must
// equal the expected lines joined by newlines, in order. The return value is true exactly when no
// line is expected. ErrorCount counts lines, not columns: a column that fails twice, like
// PascalEmptyFailsTwice with 15 then 14, counts two but keeps a single mark, carrying the later
// message.
TEST_P(CheckerRows, LogsAndMarks) {
    const RowCase& c = GetParam();
    const Sheet& sheet = SheetOf(c.sheet);
    testing_support::SeparatorScope separator{QChar(QLatin1Char(c.separator))};
    FakeWorkbook book;
    auto& cells = book.Sheet(c.sheet);
    cells.SetRow(Row, sheet.clean);
    for (const auto& [column, text] : c.cells)
        cells.SetText(Row, column, text);

    CPackChecker checker(book);
    std::array<QString, 4> logs;
    const bool clean = checker.Check(logs, c.sheet);

    QStringList expected;
    for (const Line& l : c.lines)
        expected.append(QStringLiteral("Страница: ") + QString::fromUtf8(sheet.title) +
                        QStringLiteral("; Запись: 6; Поле: ") + QString::fromUtf8(l.field) +
                        QStringLiteral(". Ошибка: ") + ExpectedMessages()[l.message]);
    EXPECT_EQ(logs[c.sheet - 1], expected.join(QLatin1Char('\n')));
    EXPECT_EQ(clean, c.lines.empty());
    EXPECT_EQ(checker.ErrorCount, static_cast<int>(c.lines.size()));
    // Checking one sheet must leave every other sheet's log empty.
    for (int other = 1; other <= 4; ++other) {
        if (other != c.sheet) {
            EXPECT_TRUE(logs[other - 1].isEmpty());
        }
    }

    const std::vector<int>& untouched = c.untouched ? *c.untouched : sheet.untouched;
    for (int column = 1; column <= sheet.clean.size(); ++column) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        const auto* marks = cells.Marks(Row, column);
        const auto marked = std::find_if(c.marked.begin(), c.marked.end(),
                                         [&](const auto& m) { return m.first == column; });
        // Columns 1 and 2 and the untouched columns must never have been written: marks is null,
        // not merely black.
        if (column <= 2 || std::count(untouched.begin(), untouched.end(), column)) {
            EXPECT_EQ(marks, nullptr);
        } else if (marked != c.marked.end()) {
            ASSERT_NE(marks, nullptr);
            EXPECT_EQ(marks->Color, 255);
            EXPECT_EQ(marks->Bold, 1);
            EXPECT_EQ(marks->Comment, ExpectedMessages()[marked->second]);
        } else {
            ASSERT_NE(marks, nullptr);
            EXPECT_EQ(marks->Color, 0);
            EXPECT_EQ(marks->Bold, 0);
            EXPECT_FALSE(marks->Comment.has_value());
        }
    }
}

// Test names come from the case names. These must be unique within each suite, while the same name
// may repeat across the Temperature, Pressure, Level and Flow prefixes.
std::string CaseName(const testing::TestParamInfo<RowCase>& info) {
    return info.param.name;
}

// Builds oversized texts, such as a 5000-digit number or a producer name of 120000 characters.
QString Repeat(const char* text, int times) {
    return QString::fromUtf8(text).repeated(times);
}

// ---- Temperature -------------------------------------------------------------------------

const RowCase TemperatureCases[] = {
    {.name = "Clean", .sheet = 1},
    {.name = "EmptyRowSeventeenMissingValues",
     .sheet = 1,
     .cells = {{3, ""},  {4, ""},  {5, ""},  {6, ""},  {7, ""},  {8, ""},  {9, ""},
               {10, ""}, {11, ""}, {12, ""}, {13, ""}, {14, ""}, {15, ""}, {16, ""},
               {17, ""}, {18, ""}, {19, ""}, {20, ""}, {21, ""}, {22, ""}, {23, ""}},
     .lines = {{"Тип среды (3)", 15},
               {"Мин температура процесса (4)", 15},
               {"Макс температура процесса (5)", 15},
               {"Давление контролируемой среды (6)", 15},
               {"Свойства среды (7)", 15},
               {"Степень агрессивности (8)", 15},
               {"Монтажная длина (9)", 15},
               {"Геометрия оборудования (10)", 15},
               {"Исполнение по зонам (11)", 15},
               {"Количество ЧЭ (12)", 15},
               {"Тип контроля (13)", 15},
               {"Точность измерения (16)", 15},
               {"Взрывозащита (17)", 15},
               {"Индикация по месту (20)", 15},
               {"Мин температура окр среды (21)", 15},
               {"Макс температура окр среды (22)", 15},
               {"Производитель (23)", 15}},
     .marked = {{3, 15},
                {4, 15},
                {5, 15},
                {6, 15},
                {7, 15},
                {8, 15},
                {9, 15},
                {10, 15},
                {11, 15},
                {12, 15},
                {13, 15},
                {16, 15},
                {17, 15},
                {20, 15},
                {21, 15},
                {22, 15},
                {23, 15}},
     .untouched = std::vector<int>{14, 15, 18, 19}},
    {.name = "BoundsPassMinAboveMax",
     .sheet = 1,
     .cells = {{4, "1500"},
               {5, "-297"},
               {6, "100000"},
               {9, "20000"},
               {12, "2"},
               {21, "100"},
               {22, "-65"},
               {23, "*"}}},
    {.name = "LowerBoundsAndPressure",
     .sheet = 1,
     .cells = {{4, "-297"}, {5, "1500"}, {6, "-101"}, {9, "0"}, {21, "-65"}, {22, "100"}}},
    {.name = "BoundsFail",
     .sheet = 1,
     .cells =
         {{4, "-298"}, {5, "1501"}, {6, "100001"}, {9, "-1"}, {12, "3"}, {21, "-66"}, {22, "101"}},
     .lines = {{"Мин температура процесса (4)", 14},
               {"Макс температура процесса (5)", 14},
               {"Давление контролируемой среды (6)", 14},
               {"Монтажная длина (9)", 14},
               {"Количество ЧЭ (12)", 14},
               {"Мин температура окр среды (21)", 14},
               {"Макс температура окр среды (22)", 14}},
     .marked = {{4, 14}, {5, 14}, {6, 14}, {9, 14}, {12, 14}, {21, 14}, {22, 14}}},
    {.name = "FractionsInWholeColumnsUnderComma",
     .sheet = 1,
     .cells = {{6, "0,6"}, {4, "12,5"}, {16, "0,25"}},
     .lines = {{"Мин температура процесса (4)", 14}, {"Давление контролируемой среды (6)", 14}},
     .marked = {{4, 14}, {6, 14}},
     .separator = ','},
    {.name = "AccuracyNumberUnderPointFails",
     .sheet = 1,
     .cells = {{16, "0.25"}, {9, "12.0"}},
     .lines = {{"Монтажная длина (9)", 14}, {"Точность измерения (16)", 14}},
     .marked = {{9, 14}, {16, 14}}},
    {.name = "AccuracyOutsideList",
     .sheet = 1,
     .cells = {{16, "0,3"}},
     .lines = {{"Точность измерения (16)", 14}},
     .marked = {{16, 14}},
     .separator = ','},
    {.name = "NumbersThatDoNotConvert",
     .sheet = 1,
     .cells =
         {{4, "1e400"}, {5, "NaN"}, {6, "0x10"}, {9, " 5"}, {21, "1e1"}, {22, Repeat("9", 5000)}},
     .lines = {{"Мин температура процесса (4)", 14},
               {"Макс температура процесса (5)", 14},
               {"Давление контролируемой среды (6)", 14},
               {"Монтажная длина (9)", 14},
               {"Мин температура окр среды (21)", 14},
               {"Макс температура окр среды (22)", 14}},
     .marked = {{4, 14}, {5, 14}, {6, 14}, {9, 14}, {21, 14}, {22, 14}}},
    {.name = "CaseBlanksAndLookAlikes",
     .sheet = 1,
     .cells = {{3, " Ж"}, {7, "о"}, {8, "H"}, {10, "C"}, {20, "ДА "}, {23, "Jumo"}},
     .lines = {{"Тип среды (3)", 14},
               {"Свойства среды (7)", 14},
               {"Степень агрессивности (8)", 14},
               {"Геометрия оборудования (10)", 14},
               {"Индикация по месту (20)", 14},
               {"Производитель (23)", 14}},
     .marked = {{3, 14}, {7, 14}, {8, 14}, {10, 14}, {20, 14}, {23, 14}}},
    {.name = "VeryLongTextAndSurfaceMedium",
     .sheet = 1,
     .cells = {{3, "ПТ"}, {23, Repeat("МЕТРАН", 20000)}},
     .lines = {{"Производитель (23)", 14}},
     .marked = {{23, 14}}},
    {.name = "ProducerWithBlank", .sheet = 1, .cells = {{23, "ГУП ТЕПЛОКОНТРОЛЬ"}}},
    {.name = "AnalogWithContact",
     .sheet = 1,
     .cells = {{14, "НР"}, {15, "XX"}},
     .lines = {{"Тип контакта 1 (14)", 1}},
     .marked = {{14, 1}}},
    {.name = "LocalWithContact2",
     .sheet = 1,
     .cells = {{13, "М"}, {15, "НЗ"}},
     .lines = {{"Тип контакта 2 (15)", 2}},
     .marked = {{15, 2}}},
    {.name = "DiscreteWithoutContacts",
     .sheet = 1,
     .cells = {{13, "Д"}},
     .lines = {{"Тип контакта 1 (14)", 0}, {"Тип контакта 2 (15)", 0}},
     .marked = {{14, 0}, {15, 0}}},
    {.name = "DiscreteUnlistedContactUnmarkedAgain",
     .sheet = 1,
     .cells = {{13, "Д"}, {14, "НО"}, {15, "НР"}},
     .lines = {{"Тип контакта 1 (14)", 14}}},
    {.name = "DiscreteWithContacts", .sheet = 1, .cells = {{13, "Д"}, {14, "НР"}, {15, "НЗ"}}},
    {.name = "ControlTypeOutsideSetLeavesContacts",
     .sheet = 1,
     .cells = {{13, "A"}, {14, "НР"}, {15, "НЗ"}},
     .lines = {{"Тип контроля (13)", 14}},
     .marked = {{13, 14}},
     .untouched = std::vector<int>{14, 15}},
    {.name = "ProtectedWithoutCategory",
     .sheet = 1,
     .cells = {{17, "EXI"}, {19, "T4"}},
     .lines = {{"Категория смеси (18)", 14}, {"Категория смеси (18)", 3}},
     .marked = {{18, 3}}},
    {.name = "ProtectedWithoutEither",
     .sheet = 1,
     .cells = {{17, "EXD"}},
     .lines = {{"Категория смеси (18)", 14},
               {"Температурный класс (19)", 14},
               {"Категория смеси (18)", 3},
               {"Температурный класс (19)", 4}},
     .marked = {{18, 3}, {19, 4}}},
    {.name = "ProtectedUnlistedCategoryUnmarkedAgain",
     .sheet = 1,
     .cells = {{17, "EXD"}, {18, "IID"}, {19, "Т4"}},
     .lines = {{"Категория смеси (18)", 14}, {"Температурный класс (19)", 14}}},
    {.name = "ProtectedComplete", .sheet = 1, .cells = {{17, "EXI"}, {18, "IIC"}, {19, "T4"}}},
    {.name = "UnprotectedWithCategoryAndClass",
     .sheet = 1,
     .cells = {{18, "IIB"}, {19, "T9"}},
     .lines = {{"Категория смеси (18)", 5}, {"Температурный класс (19)", 6}},
     .marked = {{18, 5}, {19, 6}}},
    {.name = "ProtectionOutsideSetLeavesCategory",
     .sheet = 1,
     .cells = {{17, "ЕXI"}, {18, "IIB"}},
     .lines = {{"Взрывозащита (17)", 14}},
     .marked = {{17, 14}},
     .untouched = std::vector<int>{18, 19}},
};

// The temperature cases expect the following. Blanking columns 3 to 23 logs 17 lines with message
// 15 and skips columns 14, 15, 18 and 19. Bounds hold at -297 to 1500 for columns 4 and 5, -101 to
// 100000 for column 6, -65 to 100 for columns 21 and 22, and up to 2 for column 12; one step
// beyond each bound fails. A minimum above its maximum is accepted. Texts must match exactly, so a
// leading blank, a trailing blank, small letters or Latin look-alike letters each fail with
// message 14.
INSTANTIATE_TEST_SUITE_P(Temperature, CheckerRows, testing::ValuesIn(TemperatureCases), CaseName);

// ---- Pressure ----------------------------------------------------------------------------

const RowCase PressureCases[] = {
    {.name = "Clean", .sheet = 2},
    {.name = "WorkingLimitsDemandedForP",
     .sheet = 2,
     .cells = {{3, "П"}, {9, "abc"}},
     .lines = {{"Мин предельное рабочее давление (8)", 15},
               {"Макс предельное рабочее давление (9)", 14}},
     .marked = {{8, 15}, {9, 14}},
     .untouched = std::vector<int>{}},
    {.name = "WorkingLimitsIgnoredOtherwise", .sheet = 2, .cells = {{3, "ИР"}, {8, "abc"}}},
    {.name = "ProcessTemperatureBounds", .sheet = 2, .cells = {{10, "1000"}, {11, "-297"}}},
    {.name = "ProcessTemperatureOutside",
     .sheet = 2,
     .cells = {{10, "-298"}, {11, "1001"}},
     .lines = {{"Мин температура процесса (10)", 14}, {"Макс температура процесса (11)", 14}},
     .marked = {{10, 14}, {11, 14}}},
    {.name = "ProcessTemperatureFraction",
     .sheet = 2,
     .cells = {{10, "20,5"}},
     .lines = {{"Мин температура процесса (10)", 14}},
     .marked = {{10, 14}},
     .separator = ','},
    {.name = "PropertyTextsExact",
     .sheet = 2,
     .cells = {{12, "Н, Т"}, {13, "А"}},
     .lines = {{"Свойства среды (12)", 14}},
     .marked = {{12, 14}}},
    {.name = "PropertyTextJoinedWithoutBlank",
     .sheet = 2,
     .cells = {{12, "Т,Н"}},
     .lines = {{"Свойства среды (12)", 14}},
     .marked = {{12, 14}}},
    {.name = "AllFourProperties", .sheet = 2, .cells = {{12, "Т, Н, К, В"}}},
    {.name = "DiscreteWithoutContacts",
     .sheet = 2,
     .cells = {{14, "Д"}},
     .lines = {{"Тип контакта 1 (15)", 0}, {"Тип контакта 2 (16)", 0}},
     .marked = {{15, 0}, {16, 0}}},
    {.name = "DiscreteUnlistedContactUnmarkedAgain",
     .sheet = 2,
     .cells = {{14, "Д"}, {15, "нр"}},
     .lines = {{"Тип контакта 1 (15)", 14}}},
    {.name = "AnalogWithContact",
     .sheet = 2,
     .cells = {{15, "НР"}},
     .lines = {{"Тип контакта 1 (15)", 1}},
     .marked = {{15, 1}}},
    {.name = "ControlTypeOutsideSet",
     .sheet = 2,
     .cells = {{14, "Z"}, {15, "НР"}},
     .lines = {{"Тип контроля (14)", 14}},
     .marked = {{14, 14}},
     .untouched = std::vector<int>{8, 9, 15, 16}},
    {.name = "SensorPlaceMissing",
     .sheet = 2,
     .cells = {{18, ""}},
     .lines = {{"Расположение датчика (18)", 15}},
     .marked = {{18, 15}}},
    {.name = "ProtectedWithoutCategory",
     .sheet = 2,
     .cells = {{20, "EXI"}, {22, "T1"}},
     .lines = {{"Категория смеси (21)", 14}, {"Категория смеси (21)", 3}},
     .marked = {{21, 3}}},
    {.name = "ProtectedUnlistedClassUnmarkedAgain",
     .sheet = 2,
     .cells = {{20, "EXD"}, {21, "IIA"}, {22, "T7"}},
     .lines = {{"Температурный класс (22)", 14}}},
    {.name = "UnprotectedWithCategory",
     .sheet = 2,
     .cells = {{21, "IIA"}},
     .lines = {{"Категория смеси (21)", 5}},
     .marked = {{21, 5}}},
    {.name = "KiloPascalAboveUnitBounds",
     .sheet = 2,
     .cells = {{6, "2000000"}},
     .lines = {{"Мин контролируемое давление (6)", 14}},
     .marked = {{6, 14}}},
    {.name = "PascalBelowColumnBoundsKeepsMark",
     .sheet = 2,
     .cells = {{5, "Па"}, {6, "-500"}},
     .lines = {{"Мин контролируемое давление (6)", 14}},
     .marked = {{6, 14}}},
    {.name = "MegaPascalMinusHalfPasses",
     .sheet = 2,
     .cells = {{5, "МПа"}, {6, "-0,5"}, {7, "1000"}},
     .separator = ','},
    {.name = "MegaPascalBelowAndAbove",
     .sheet = 2,
     .cells = {{5, "МПа"}, {6, "-1"}, {7, "1001"}},
     .lines = {{"Мин контролируемое давление (6)", 14}, {"Макс контролируемое давление (7)", 14}},
     .marked = {{6, 14}, {7, 14}}},
    {.name = "KiloPascalCutTowardZero", .sheet = 2, .cells = {{6, "-101.9"}, {7, "1000000.9"}}},
    {.name = "PascalEmptyFailsTwice",
     .sheet = 2,
     .cells = {{5, "Па"}, {6, ""}},
     .lines = {{"Мин контролируемое давление (6)", 15}, {"Мин контролируемое давление (6)", 14}},
     .marked = {{6, 14}}},
    {.name = "UnitOutsideSetSelectsNoBounds",
     .sheet = 2,
     .cells = {{5, "кпа"}, {6, "2000000"}},
     .lines = {{"Единицы измерения (5)", 14}},
     .marked = {{5, 14}}},
    {.name = "NumbersThatDoNotConvertFailBothTests",
     .sheet = 2,
     .cells = {{6, "1e400"}, {7, "NaN"}},
     .lines = {{"Мин контролируемое давление (6)", 14},
               {"Макс контролируемое давление (7)", 14},
               {"Мин контролируемое давление (6)", 14},
               {"Макс контролируемое давление (7)", 14}},
     .marked = {{6, 14}, {7, 14}}},
    {.name = "IndicationInSmallLetters",
     .sheet = 2,
     .cells = {{23, "да"}, {26, "Siemens"}},
     .lines = {{"Индикация по месту (23)", 14}, {"Производитель (26)", 14}},
     .marked = {{23, 14}, {26, 14}}},
    {.name = "LatinCInAggressiveness",
     .sheet = 2,
     .cells = {{13, "C"}, {26, "МИДАУС"}},
     .lines = {{"Степень агрессивности (13)", 14}},
     .marked = {{13, 14}}},
};

// For pressure, the unit in column 5 chooses the bounds for columns 6 and 7. Under "кПа", 2000000
// fails, while -101.9 and 1000000.9 pass after being cut toward zero. Under "МПа", -0,5 and 1000
// pass, while -1 and 1001 fail. An unknown unit such as "кпа" fails by itself and applies no
// bounds. A number that does not convert fails both tests, so each such column is logged twice.
INSTANTIATE_TEST_SUITE_P(Pressure, CheckerRows, testing::ValuesIn(PressureCases), CaseName);

// ---- Level -------------------------------------------------------------------------------

const RowCase LevelCases[] = {
    {.name = "Clean", .sheet = 3},
    {.name = "InterfaceLevelWithoutLowerMedium",
     .sheet = 3,
     .cells = {{3, "Р"}},
     .lines = {{"Плотность нижней среды (12)", 7},
               {"Диэлектрическая проницаемость нижней среды (14)", 8}},
     .marked = {{12, 7}, {14, 8}},
     .untouched = std::vector<int>{}},
    {.name = "InterfaceLevelBounds",
     .sheet = 3,
     .cells = {{3, "Р"}, {12, "5000"}, {14, "100,9"}},
     .untouched = std::vector<int>{},
     .separator = ','},
    {.name = "InterfaceLevelOutside",
     .sheet = 3,
     .cells = {{3, "Р"}, {12, "199"}, {14, "101"}},
     .lines = {{"Плотность нижней среды (12)", 14},
               {"Диэлектрическая проницаемость нижней среды (14)", 14}},
     .marked = {{12, 14}, {14, 14}},
     .untouched = std::vector<int>{}},
    {.name = "LevelLeavesLowerMedium", .sheet = 3, .cells = {{12, "abc"}, {14, "abc"}}},
    {.name = "HeightAndPropertiesMissing",
     .sheet = 3,
     .cells = {{15, ""}, {16, ""}},
     .lines = {{"Высота емкости (15)", 15}, {"Свойства среды (16)", 15}},
     .marked = {{15, 15}, {16, 15}}},
    {.name = "NumberColumnsCutTowardZero",
     .sheet = 3,
     .cells = {{5, "-0,5"}, {6, "100,9"}, {13, "0"}, {15, "100"}},
     .separator = ','},
    {.name = "NumberColumnsOutside",
     .sheet = 3,
     .cells = {{5, "-1"}, {6, "101"}, {13, "-1"}, {15, "101"}},
     .lines = {{"Мин уровень (5)", 14},
               {"Макс уровень (6)", 14},
               {"Диэлектрическая проницаемость среды (13)", 14},
               {"Высота емкости (15)", 14}},
     .marked = {{5, 14}, {6, 14}, {13, 14}, {15, 14}}},
    {.name = "PressureAndDensityBounds",
     .sheet = 3,
     .cells = {{9, "-101"}, {10, "40000"}, {11, "200"}}},
    {.name = "PressureAndDensityOutside",
     .sheet = 3,
     .cells = {{9, "-102"}, {10, "40001"}, {11, "5001"}},
     .lines = {{"Мин давление процесса (9)", 14},
               {"Макс давление процесса (10)", 14},
               {"Плотность среды (11)", 14}},
     .marked = {{9, 14}, {10, 14}, {11, 14}}},
    {.name = "DensityFraction",
     .sheet = 3,
     .cells = {{11, "1000.5"}},
     .lines = {{"Плотность среды (11)", 14}},
     .marked = {{11, 14}}},
    {.name = "DiscreteWithoutContacts",
     .sheet = 3,
     .cells = {{19, "Д"}},
     .lines = {{"Тип контакта 1 (20)", 0}, {"Тип контакта 2 (21)", 0}},
     .marked = {{20, 0}, {21, 0}}},
    {.name = "DiscreteUnlistedContactUnmarkedAgain",
     .sheet = 3,
     .cells = {{19, "Д"}, {20, "NO"}},
     .lines = {{"Тип контакта 1 (20)", 14}}},
    {.name = "LocalWithContact2",
     .sheet = 3,
     .cells = {{19, "М"}, {21, "НЗ"}},
     .lines = {{"Тип контакта 2 (21)", 2}},
     .marked = {{21, 2}}},
    {.name = "ProtectedComplete", .sheet = 3, .cells = {{25, "EXD"}, {26, "IIB"}, {27, "T4"}}},
    {.name = "ProtectedWithoutClass",
     .sheet = 3,
     .cells = {{25, "EXI"}, {26, "IIA"}},
     .lines = {{"Температурный класс (27)", 14}, {"Температурный класс (27)", 4}},
     .marked = {{27, 4}}},
    {.name = "UnprotectedWithClass",
     .sheet = 3,
     .cells = {{27, "T3"}},
     .lines = {{"Температурный класс (27)", 6}},
     .marked = {{27, 6}}},
    {.name = "MountingTextExact",
     .sheet = 3,
     .cells = {{23, "НА  ТРУБЕ"}, {22, "есть"}},
     .lines = {{"Внутренние преграды (22)", 14}, {"Тип монтажа (23)", 14}},
     .marked = {{22, 14}, {23, 14}}},
    {.name = "MountingSmallLetters",
     .sheet = 3,
     .cells = {{23, "на трубе"}},
     .lines = {{"Тип монтажа (23)", 14}},
     .marked = {{23, 14}}},
    {.name = "ProducerOutsideSet",
     .sheet = 3,
     .cells = {{31, "P + F"}},
     .lines = {{"Производитель (31)", 14}},
     .marked = {{31, 14}}},
    {.name = "ProducerMissing",
     .sheet = 3,
     .cells = {{31, ""}, {24, "0,075"}},
     .lines = {{"Производитель (31)", 15}},
     .marked = {{31, 15}}},
};

// For level, the type "Р" makes columns 12 and 14 required, with messages 7 and 8. Column 12 then
// accepts 200 to 5000 and column 14 accepts up to 100,9. Under any other type, both columns are
// ignored, even when they hold "abc". Columns 5, 6, 13 and 15 cut toward zero, so -0,5 and 100,9
// pass, while -1 and 101 fail.
INSTANTIATE_TEST_SUITE_P(Level, CheckerRows, testing::ValuesIn(LevelCases), CaseName);

// ---- Flow --------------------------------------------------------------------------------

const RowCase FlowCases[] = {
    {.name = "Clean", .sheet = 4},
    {.name = "SteamSkipsLiquidAndGasColumns",
     .sheet = 4,
     .cells = {{4, "П"}, {14, "x"}, {15, ""}, {16, "x"}, {17, "x"}, {18, "x"}},
     .lines = {{"Единицы измерения (5)", 9}},
     .marked = {{5, 9}},
     .untouched = std::vector<int>{14, 15, 16, 17, 18}},
    {.name = "SteamMassInKilograms",
     .sheet = 4,
     .cells = {{3, "М"}, {4, "П"}, {5, "кг/ч"}},
     .untouched = std::vector<int>{14, 15, 16, 17, 18}},
    {.name = "LiquidWithoutVapourPressure",
     .sheet = 4,
     .cells = {{14, ""}},
     .lines = {{"Абс давление насыщ паров жидкости (14)", 15}},
     .marked = {{14, 15}}},
    {.name = "GasWithoutGasColumns",
     .sheet = 4,
     .cells = {{4, "Г"}, {5, "нм3/ч"}, {14, "x"}, {15, "x"}},
     .lines = {{"Z-фактор (16)", 11},
               {"Показатель адиабаты (17)", 12},
               {"Влажность газа (18)", 13}},
     .marked = {{16, 11}, {17, 12}, {18, 13}},
     .untouched = std::vector<int>{14, 15}},
    {.name = "GasColumnsBounds",
     .sheet = 4,
     .cells = {{4, "Г"}, {5, "нм3/ч"}, {16, "10,9"}, {17, "11"}, {18, "12,5"}},
     .lines = {{"Показатель адиабаты (17)", 14}, {"Влажность газа (18)", 14}},
     .marked = {{17, 14}, {18, 14}},
     .untouched = std::vector<int>{14, 15},
     .separator = ','},
    {.name = "MediumInSmallLetters",
     .sheet = 4,
     .cells = {{4, "ж"}, {5, "кг/ч"}},
     .lines = {{"Тип среды (4)", 14}},
     .marked = {{4, 14}},
     .untouched = std::vector<int>{14, 15, 16, 17, 18}},
    {.name = "TemperatureBounds",
     .sheet = 4,
     .cells = {{8, "-297"}, {9, "1000"}, {31, "-65"}, {32, "100"}}},
    {.name = "TemperatureOutside",
     .sheet = 4,
     .cells = {{8, "-298"}, {9, "1001"}, {31, "-66"}, {32, "101"}},
     .lines = {{"Мин температура процесса (8)", 14},
               {"Макс температура процесса (9)", 14},
               {"Мин температура окр среды (31)", 14},
               {"Макс температура окр среды (32)", 14}},
     .marked = {{8, 14}, {9, 14}, {31, 14}, {32, 14}}},
    {.name = "AccuracyWithoutPointTwoAndProducerCase",
     .sheet = 4,
     .cells = {{26, "0,2"}, {33, "krohne"}},
     .lines = {{"Точность измерения (26)", 14}, {"Производитель (33)", 14}},
     .marked = {{26, 14}, {33, 14}}},
    {.name = "DiscreteWithoutContacts",
     .sheet = 4,
     .cells = {{23, "Д"}},
     .lines = {{"Тип контакта 1 (24)", 0}, {"Тип контакта 2 (25)", 0}},
     .marked = {{24, 0}, {25, 0}}},
    {.name = "DiscreteUnlistedContactUnmarkedAgain",
     .sheet = 4,
     .cells = {{23, "Д"}, {24, "HP"}, {25, "НР"}},
     .lines = {{"Тип контакта 1 (24)", 14}}},
    {.name = "AnalogWithContact2",
     .sheet = 4,
     .cells = {{25, "НЗ"}},
     .lines = {{"Тип контакта 2 (25)", 1}},
     .marked = {{25, 1}}},
    {.name = "ProtectedWithoutCategory",
     .sheet = 4,
     .cells = {{27, "EXD"}, {29, "T1"}},
     .lines = {{"Категория смеси (28)", 14}, {"Категория смеси (28)", 3}},
     .marked = {{28, 3}}},
    {.name = "UnprotectedWithCategory",
     .sheet = 4,
     .cells = {{28, "IIA"}},
     .lines = {{"Категория смеси (28)", 5}},
     .marked = {{28, 5}}},
    {.name = "LiquidVolumeWithoutUnit",
     .sheet = 4,
     .cells = {{5, ""}},
     .lines = {{"Единицы измерения (5)", 15}, {"Единицы измерения (5)", 9}},
     .marked = {{5, 9}}},
    {.name = "LiquidMassInCubicMetres",
     .sheet = 4,
     .cells = {{3, "М"}},
     .lines = {{"Единицы измерения (5)", 10}},
     .marked = {{5, 10}}},
    {.name = "LiquidMassInKilograms", .sheet = 4, .cells = {{3, "М"}, {5, "кг/ч"}}},
    {.name = "FlowTypeMissingAppliesNoUnitRule",
     .sheet = 4,
     .cells = {{3, ""}, {5, "кг/ч"}},
     .lines = {{"Тип расхода (3)", 15}},
     .marked = {{3, 15}}},
    {.name = "GasVolumeInCubicMetres",
     .sheet = 4,
     .cells = {{4, "Г"}, {16, "1"}, {17, "1,4"}, {18, "0"}},
     .lines = {{"Единицы измерения (5)", 9}},
     .marked = {{5, 9}},
     .untouched = std::vector<int>{14, 15},
     .separator = ','},
    {.name = "GasMassInNormalCubicMetres",
     .sheet = 4,
     .cells = {{3, "М"}, {4, "Г"}, {5, "нм3/ч"}, {16, "1"}, {17, "1"}, {18, "100"}},
     .lines = {{"Единицы измерения (5)", 10}},
     .marked = {{5, 10}},
     .untouched = std::vector<int>{14, 15}},
    {.name = "PropertyTextsOutsideTheSixty",
     .sheet = 4,
     .cells = {{19, "Н, К"}},
     .lines = {{"Свойства среды (19)", 14}},
     .marked = {{19, 14}}},
    {.name = "PropertyTextAllSix", .sheet = 4, .cells = {{19, "Т, Н, К, С, В, А"}}},
    {.name = "DiameterAndPressureLossBounds",
     .sheet = 4,
     .cells = {{21, "10001"}, {22, "10000.9"}, {6, "1000001"}, {12, "-0.9"}},
     .lines = {{"Мин расход (6)", 14}, {"Ду трубопровода (21)", 14}},
     .marked = {{6, 14}, {21, 14}}},
};

// For flow, medium "П" skips columns 14 to 18 and rejects "м3/ч" with message 9. Flow type "М"
// needs "кг/ч", otherwise message 10. Medium "Г" needs columns 16 to 18, with messages 11 to 13,
// and leaves 14 and 15 untouched. An empty flow type applies no unit rule. Property texts must be
// one of the accepted lists: "Т, Н, К, С, В, А" passes, while "Н, К" fails.
INSTANTIATE_TEST_SUITE_P(Flow, CheckerRows, testing::ValuesIn(FlowCases), CaseName);

} // namespace
