/*
 * Tests text-to-number conversion under a decimal separator that SetDecimalSeparator sets for the
 * whole run, along with FloatToStr, TrimTrailingZeros, the key filter and small text helpers. The
 * separator is shared state, so every fixture's TearDown puts '.' back. WithSeparator runs each of
 * its tests once per separator and writes inputs through N. NumberTexts checks StrToFloat through
 * Converted and checks what CheckFloatText keeps.
 */
#include "platform/core/Numbers.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct NumberCase {
    const char* text;
    std::optional<double> underPoint; // no value: a conversion error
    std::optional<double> underComma;
};

// Lets gtest print a failing case as its quoted text.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NumberTexts : public ::testing::TestWithParam<NumberCase> {
protected:
    void TearDown() override { SetDecimalSeparator('.'); }
};

// Turns the conversion error into an empty optional so that a case can compare it with an expected
// value.
std::optional<double> Converted(const QString& text) {
    try {
        return StrToFloat(text);
    } catch (const platform::EConvertError&) {
        return std::nullopt;
    }
}

// Runs each case under both decimal separators of the run.
class WithSeparator : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    void TearDown() override { SetDecimalSeparator('.'); }
    // Writes a number text with the separator of the run.
    QString N(const char* text) const {
        // Under ',' the input "0.50" becomes "0,50".
        return QString::fromLatin1(text).replace('.', GetParam());
    }
    QChar sep() const { return GetParam(); }
};

} // namespace

// Only the run's separator may stand beside sign, digits and exponent; a numeric field keeps
// what converts and loses its last character otherwise.
TEST_P(NumberTexts, ConvertUnderEachSeparatorAndTheFieldKeepsOnlyNumbers) {
    const NumberCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    for (auto [separator, expected] :
         {std::pair{QChar('.'), c.underPoint}, std::pair{QChar(','), c.underComma}}) {
        SetDecimalSeparator(separator);
        const std::optional<double> value = Converted(text);
        ASSERT_EQ(value.has_value(), expected.has_value())
            << "separator " << char(separator.unicode());
        if (expected) {
            EXPECT_DOUBLE_EQ(*value, *expected);
        }
        // When the text does not convert, its last character is cut, so "12#" becomes "12". A lone
        // "-" is kept whole even though it does not convert.
        const QString kept = expected || text == "-" ? text : text.left(text.size() - 1);
        EXPECT_EQ(CheckFloatText(text), kept) << "separator " << char(separator.unicode());
    }
}

// The separator that is not the run's is never read as grouping: "1,000" fails under '.' and is
// 1.0 under ','. Hex, inf, nan, a bare exponent, an overflowing exponent and inner spaces all fail
// under both separators.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTexts,
    ::testing::Values(
        NumberCase{"1,000", std::nullopt, 1.0}, NumberCase{"1.000", 1.0, std::nullopt},
        NumberCase{"12,345,678", std::nullopt, std::nullopt},
        NumberCase{"12,5", std::nullopt, 12.5}, NumberCase{"12.5", 12.5, std::nullopt},
        NumberCase{"1e3", 1000.0, 1000.0}, NumberCase{"-0,5", std::nullopt, -0.5},
        NumberCase{"+2E-1", 0.2, 0.2}, NumberCase{" 7 ", 7.0, 7.0},
        NumberCase{"", std::nullopt, std::nullopt}, NumberCase{"-", std::nullopt, std::nullopt},
        NumberCase{"1,2,3", std::nullopt, std::nullopt},
        NumberCase{"0x10", std::nullopt, std::nullopt},
        NumberCase{"inf", std::nullopt, std::nullopt},
        NumberCase{"nan", std::nullopt, std::nullopt}, NumberCase{"1e", std::nullopt, std::nullopt},
        NumberCase{"1e999", std::nullopt, std::nullopt},
        NumberCase{"7 7", std::nullopt, std::nullopt},
        NumberCase{"12#", std::nullopt, std::nullopt},
        NumberCase{"1.5.", std::nullopt, std::nullopt},
        // The last character goes, not the one that spoiled the number.
        NumberCase{"1#.5", std::nullopt, std::nullopt}));

// There is no digit grouping: 1000 is written with no separator at all.
TEST(NumberTexts, FloatToStrWritesTheRunsSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToStr(2.5), "2,5");
    EXPECT_EQ(FloatToStr(1000), "1000");
    SetDecimalSeparator('.');
    EXPECT_EQ(FloatToStr(2.5), "2.5");
}

// A difference of exactly eps counts as equal, so the bound is inclusive.
TEST(SmallFunctions, FloatEqualTreatsADifferenceOfEpsAsEqual) {
    EXPECT_TRUE(FloatEqual(0.0001f, 0.0f, 0.0001f));
    EXPECT_FALSE(FloatEqual(0.00011f, 0.0f, 0.0001f));
    EXPECT_TRUE(FloatEqual(-5.0f, -5.0f, 0.0f));
}

// TextContains is case-sensitive and false for an empty needle or haystack. TextBefore gives the
// text before the first separator, or empty when the separator is missing or empty.
TEST(SmallFunctions, TextTests) {
    EXPECT_TRUE(TextContains("Ex ia IIC T6", "IIC"));
    EXPECT_FALSE(TextContains("Ex ia IIC T6", "iic"));
    EXPECT_FALSE(TextContains("abc", ""));
    EXPECT_FALSE(TextContains("", "a"));
    EXPECT_EQ(TextBefore("abc", "x"), "");
    EXPECT_EQ(TextBefore("a;b;c", ";"), "a");
    EXPECT_EQ(TextBefore(";b", ";"), "");
    EXPECT_EQ(TextBefore("abc", ""), "");
    EXPECT_EQ(TextBefore(QStringLiteral("ТСП-100 / Pt"), " /"), QStringLiteral("ТСП-100"));
}

// Trailing zeros after the separator are dropped, and so is the separator when nothing follows it;
// empty text stays empty.
TEST_P(WithSeparator, TrimTrailingZeros) {
    for (auto [in, out] : {std::pair{"0.50", "0.5"}, {"1.00", "1"}, {"0.25", "0.25"},
                           {"10.00", "10"}, {"0.00", "0"}, {"", ""}}) {
        QString text = N(in);
        TrimTrailingZeros(text);
        EXPECT_EQ(text, N(out)) << in;
    }
}

// Digits, '-', '#', '(' and control code 8 pass through unchanged, as does the run's separator.
// Every other character, including '.' when the separator is ',', is replaced by ESC (27).
TEST_P(WithSeparator, NumericKeyFilter) {
    auto filtered = [](QChar c) {
        FilterNumericKey(c);
        return c;
    };
    const QChar esc(27);
    for (QChar c : {QChar('0'), QChar('9'), QChar('-'), QChar('#'), QChar('('), QChar(8)})
        EXPECT_EQ(filtered(c), c) << int(c.unicode());
    EXPECT_EQ(filtered(sep()), sep());
    EXPECT_EQ(filtered('a'), esc);
    EXPECT_EQ(filtered(QChar(0x0436)), esc);
    EXPECT_EQ(filtered(')'), esc);
    EXPECT_EQ(filtered('.'), sep() == '.' ? QChar('.') : esc);
}

INSTANTIATE_TEST_SUITE_P(Separators, WithSeparator, ::testing::Values(QChar('.'), QChar(',')));
