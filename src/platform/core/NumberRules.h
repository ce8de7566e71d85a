#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Numeric rules shared by every instrument kind's criteria: whole-number texts, the decimal a
// single-precision field holds, and truncation that never casts a value with no whole number.

// A signed decimal integer of 32 bits, blanks around it allowed; raises platform::EConvertError
// naming the text.
std::int32_t StrToInt(const QString& text);

// The whole hundredths (perUnit 100) or thousandths (1000) of the shortest decimal that
// reproduces the float, cut toward zero: 0.35f gives 35 hundredths, 0.5004f 500 thousandths,
// where widening to double first gives 34 and 349. Empty for a value that is not finite or
// whose units do not fit 64 bits. perUnit is a power of ten.
std::optional<std::int64_t> DecimalUnits(float value, std::int64_t perUnit);

// The same for a number read from text that is compared with a single-precision field: the
// number is first rounded to single precision, as the field was, so both sides count the same
// decimal. "0.29" gives 290 thousandths where 0.29 × 1000 in double precision gives 289.99…,
// and "12345.6789" gives 12345679, as the field 12345.6789f does. Empty beyond the float range.
std::optional<std::int64_t> DecimalUnitsAtSinglePrecision(double number, std::int64_t perUnit);

// The same for a number read from text, but only when it is a whole number of units: "0.35"
// is 35 hundredths, "0.351" is none.
std::optional<std::int64_t> ExactDecimalUnits(double value, std::int64_t perUnit);

// A decimal number read from text equals a single-precision field when it rounds to the same
// float: "1.6" equals 1.6f. Never for NaN or a number beyond the float range.
bool EqualsAtSinglePrecision(double number, float field);

// The value cut toward zero, or empty when it is not finite or lies beyond 32 bits.
std::optional<std::int32_t> TruncToInt32(double value);
