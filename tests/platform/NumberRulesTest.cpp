/*
 * Tests the number rules that turn floats and doubles into whole counts of decimal units, compare
 * a double with a single-precision value, truncate doubles to 32-bit integers and read integers
 * from text. Every conversion here reports an impossible result as an empty optional, except
 * StrToInt, which throws platform::EConvertError with a fixed message naming the text.
 */
#include "platform/core/NumberRules.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// units is the expected count of value in steps of 1/perUnit; empty means no count can be given.
struct UnitsCase {
    float value;
    std::int64_t perUnit;
    std::optional<std::int64_t> units;
};

class DecimalUnitsOfFloat : public ::testing::TestWithParam<UnitsCase> {};

// Widened to double and multiplied, 0.35f gives 34 hundredths and 349 thousandths.
TEST_P(DecimalUnitsOfFloat, CountsTheDecimalTheFloatHolds) {
    EXPECT_EQ(DecimalUnits(GetParam().value, GetParam().perUnit), GetParam().units)
        << GetParam().value;
}

// 1e-5 at hundredths gives 0 instead of failing. 3e15 at thousandths gives 3e18, which fits
// std::int64_t, while 1e17 gives 1e20, which does not, so that case is empty, as are NaN and both
// infinities.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalUnitsOfFloat,
    ::testing::Values(UnitsCase{0.35f, 100, 35}, UnitsCase{0.35f, 1000, 350},
                      UnitsCase{0.45f, 100, 45}, UnitsCase{0.1f, 1000, 100},
                      UnitsCase{0.5004f, 1000, 500}, UnitsCase{0.5004f, 100, 50},
                      UnitsCase{-0.35f, 100, -35}, UnitsCase{5.0f, 100, 500},
                      UnitsCase{0.0f, 100, 0}, UnitsCase{1e-5f, 100, 0},
                      UnitsCase{1234567.0f, 1000, 1234567000},
                      UnitsCase{3e15f, 1000, 3000000000000000000},
                      UnitsCase{1e17f, 1000, std::nullopt}, UnitsCase{kNaN, 100, std::nullopt},
                      UnitsCase{kInf, 100, std::nullopt}, UnitsCase{-kInf, 1000, std::nullopt}));

// Unlike DecimalUnits, a value that is not a whole number of units, such as 0.351 in hundredths,
// gives nothing.
TEST(ExactDecimalUnits, OnlyAWholeNumberOfUnitsCounts) {
    EXPECT_EQ(ExactDecimalUnits(0.35, 100), 35);
    EXPECT_EQ(ExactDecimalUnits(0.29, 100), 29); // 0.29 × 100 is 28.999… in double
    EXPECT_EQ(ExactDecimalUnits(2.5, 100), 250);
    EXPECT_EQ(ExactDecimalUnits(-1.5, 100), -150);
    EXPECT_EQ(ExactDecimalUnits(0.351, 100), std::nullopt);
    EXPECT_EQ(ExactDecimalUnits(std::nan(""), 100), std::nullopt);
}

// 1.6 and 1.6f differ as doubles, as the third check shows, yet they match when compared at float
// precision. NaN never matches, and neither does a huge finite double against infinity.
TEST(EqualsAtSinglePrecision, ComparesAsTheFieldIsStored) {
    EXPECT_TRUE(EqualsAtSinglePrecision(1.6, 1.6f));
    EXPECT_TRUE(EqualsAtSinglePrecision(6.3, 6.3f));
    EXPECT_FALSE(1.6 == static_cast<double>(1.6f));
    EXPECT_FALSE(EqualsAtSinglePrecision(1.7, 1.6f));
    EXPECT_FALSE(EqualsAtSinglePrecision(1e300, kInf));
    EXPECT_FALSE(EqualsAtSinglePrecision(std::nan(""), kNaN));
}

// -0.9 truncates to 0 and -2147483648.9 to the int32 minimum, while 2147483648.0 is one past the
// maximum and is refused.
TEST(TruncToInt32, CutsTowardZeroAndRefusesWhatHasNoWholeNumber) {
    EXPECT_EQ(TruncToInt32(-20.0), -20);
    EXPECT_EQ(TruncToInt32(16.9), 16);
    EXPECT_EQ(TruncToInt32(-0.9), 0);
    EXPECT_EQ(TruncToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(TruncToInt32(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(TruncToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(TruncToInt32(std::nan("")), std::nullopt);
    EXPECT_EQ(TruncToInt32(-std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(StrToInt, ReadsSignedDecimalIntegersOnly) {
    EXPECT_EQ(StrToInt(QStringLiteral("120")), 120);
    EXPECT_EQ(StrToInt(QStringLiteral(" -40 ")), -40);
    EXPECT_EQ(StrToInt(QStringLiteral("+7")), 7);
    // None of these is a plain signed decimal that fits int32; each must throw, with the message
    // quoting the text exactly as given.
    for (const char* bad : {"", "-", "1.5", "1,5", "0x10", "1e3", "12a", "2147483648", "abc"}) {
        try {
            StrToInt(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(bad)));
        }
    }
}

} // namespace
