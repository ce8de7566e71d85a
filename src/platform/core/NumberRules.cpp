/*
 * Converts between number texts, floats and whole counts of decimal units. StrToInt checks the
 * characters itself before Qt parses them. Every unit function goes through UnitsOfShortest, which
 * takes the shortest round-trip scientific text from std::to_chars and shifts its digits by the
 * power of ten in perUnit. DecimalUnits keeps the cut result and ExactDecimalUnits keeps only an
 * uncut one. The single-precision variants first round a double to float through SinglePrecision.
 */
#include "platform/core/NumberRules.h"
#include "platform/core/Exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using platform::EConvertError;

std::int32_t StrToInt(const QString& text) {
    const QString t = text.trimmed();
    // A sign is allowed only as the first character, and any other non-digit fails the test. So
    // "0x10", "1e3" and "1 2" are rejected here even if toInt would read them; a lone "+" passes
    // this test and fails in toInt.
    bool digits = !t.isEmpty();
    for (qsizetype i = 0; i < t.size() && digits; ++i) {
        const QChar c = t.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        digits = sign || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    if (digits) {
        bool ok = false;
        // ok stays false for a value outside 32 bits, so an overflowing text ends in the same
        // exception as a malformed one.
        const int v = t.toInt(&ok, 10);
        if (ok)
            return v;
    }
    // The message quotes the caller's text untrimmed.
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

namespace {

// Power of ten of perUnit, or -1 when it is not one.
int DecimalsOf(std::int64_t perUnit) {
    // 1000 is divided three times to reach 1 and gives 3. 250 stops at 25 and gives -1. 1 gives 0,
    // and zero or a negative perUnit gives -1 because the loop never runs.
    int decimals = 0;
    for (; perUnit > 1 && perUnit % 10 == 0; perUnit /= 10)
        ++decimals;
    return perUnit == 1 ? decimals : -1;
}

// Units of the decimal written in scientific form (shortest round trip); 'exact' tells whether
// nothing was cut.
template <class F>
std::optional<std::int64_t> UnitsOfShortest(F value, std::int64_t perUnit, bool& exact) {
    exact = false;
    const int decimals = DecimalsOf(perUnit);
    if (!std::isfinite(value) || decimals < 0)
        return std::nullopt;
    char buffer[64];
    // Scientific format with no precision writes the shortest digits that read back as the same F.
    // 0.35f becomes "3.5e-01", not the widened double's longer expansion.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return std::nullopt;
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    // value = 0.d1d2d3... × 10^(exponent + 1); units shift that by the decimals.
    const int shift = std::stoi(text.substr(e + 1)) + 1 + decimals;
    // For 0.351 with perUnit 100 the digits are "351" and the exponent is -1, so shift = -1 + 1 +
    // 2 = 2 and kept = 2. A negative shift keeps no digits, which gives 0 units.
    const int kept = std::max(0, std::min<int>(shift, static_cast<int>(digits.size())));
    // With at most 19 decimal places the count stays below 10^19 and cannot overflow uint64; the
    // int64 bound is checked next.
    if (shift > 19)
        return std::nullopt;
    std::uint64_t units = 0;
    for (int i = 0; i < kept; ++i)
        units = units * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    for (int i = kept; i < shift; ++i)
        units *= 10;
    if (units > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    // The result is exact only if every dropped digit is zero. For 0.351 the dropped "1" makes it
    // inexact, while 0.35 has nothing left over.
    exact = digits.find_first_not_of('0', static_cast<std::size_t>(kept)) == std::string::npos;
    const auto signedUnits = static_cast<std::int64_t>(units);
    // The sign is applied after the digits are cut, so negative values are also cut toward zero.
    return negative ? -signedUnits : signedUnits;
}

// The number rounded to single precision; none for NaN or a number beyond the float range.
std::optional<float> SinglePrecision(double number) {
    // The range test comes before the cast, so a double beyond the float range never reaches
    // static_cast<float>.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(number);
}

} // namespace

std::optional<std::int64_t> DecimalUnits(float value, std::int64_t perUnit) {
    bool exact = false;
    // exact is ignored, which is what makes this the cutting variant.
    return UnitsOfShortest(value, perUnit, exact);
}

std::optional<std::int64_t> DecimalUnitsAtSinglePrecision(double number, std::int64_t perUnit) {
    const std::optional<float> single = SinglePrecision(number);
    // Rounding to float first makes the double count the same shortest decimal that the float
    // field would show.
    return single ? DecimalUnits(*single, perUnit) : std::nullopt;
}

std::optional<std::int64_t> ExactDecimalUnits(double value, std::int64_t perUnit) {
    bool exact = false;
    const auto units = UnitsOfShortest(value, perUnit, exact);
    // The double's own shortest text is used, so "0.35" read from text counts 35 hundredths.
    return exact ? units : std::nullopt;
}

bool EqualsAtSinglePrecision(double number, float field) {
    const std::optional<float> single = SinglePrecision(number);
    // The comparison is done as floats, after both sides have been rounded to single precision.
    return single && *single == field;
}

std::optional<std::int32_t> TruncToInt32(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // trunc is taken before the range test, so -2147483648.7 is accepted as INT32_MIN, while
    // 2147483648.0 is refused.
    const double whole = std::trunc(value);
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}
