/*
 * Converts numbers to and from text using a process-wide decimal separator held in
 * g_decimalSeparator. Every conversion here reads that separator at call time, so
 * SetDecimalSeparator changes all later results. Parsing goes through NormalisedNumber, which
 * checks the text's shape and rewrites the separator to '.' before QLocale::c() reads it. Output
 * is made in the C locale, and its '.' is then swapped for the separator. The remaining helpers
 * test or trim texts and filter keys for numeric edit fields, and CheckFloatText reuses StrToFloat
 * as its test.
 */
#include "platform/core/Numbers.h"
#include "platform/core/Exceptions.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using platform::EConvertError;

namespace {
// Shared by every function in this file. It holds '.' until SetDecimalSeparator is called.
QChar g_decimalSeparator = QLatin1Char('.');
}

QChar DecimalSeparator() { return g_decimalSeparator; }
void SetDecimalSeparator(QChar separator) { g_decimalSeparator = separator; }

namespace {

// Sign, digits with at most one of the run's separator, an optional exponent; blanks around
// are ignored. Any other mark (a group separator, the other decimal mark, "0x", "inf") makes
// the text no number. Returns the text with "." as its decimal mark, or an empty text.
QString NormalisedNumber(const QString& text, QChar separator) {
    const QString t = text.trimmed();
    QString out;
    out.reserve(t.size());
    qsizetype i = 0;
    // Copies a run of ASCII digits into out and returns how many were copied, so callers can
    // require at least one.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            out += t[i++];
        return i - start;
    };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        out += t[i++];
    // Digits on either side of the separator both count, so "1," and ",5" are accepted, but a bare
    // "," or "-" is not.
    qsizetype mantissa = digits();
    if (i < t.size() && t[i] == separator) {
        out += QLatin1Char('.');
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return {};
    // After a mantissa with ',' as separator, "-1,5e3" becomes "-1.5e3". An "e" with no digits
    // after it, as in "1e", makes the whole text invalid.
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        out += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            out += t[i++];
        if (digits() == 0)
            return {};
    }
    // Leftover characters, such as a second separator in "1,2,3" or a trailing "x", reject the
    // text.
    return i == t.size() ? out : QString();
}

} // namespace

double StrToFloat(const QString& text) {
    const QString number = NormalisedNumber(text, DecimalSeparator());
    bool ok = false;
    // An empty normalised text leaves ok false, so it reaches the exception without being parsed.
    const double v = number.isEmpty() ? 0 : QLocale::c().toDouble(number, &ok);
    // The finiteness test turns a value such as "1e400", which is beyond double range, into a
    // conversion error.
    if (ok && std::isfinite(v))
        return v;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

QString FloatToStr(double value) {
    // 15 significant digits in C-locale 'g' form, with the '.' replaced afterwards so the output
    // matches what StrToFloat accepts.
    QString s = QLocale::c().toString(value, 'g', 15);
    if (DecimalSeparator() != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), DecimalSeparator());
    return s;
}

QString FloatToStrF(double value, int digits) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    // Digits are clamped to 1..18, so a zero or negative request still gives one significant
    // digit.
    digits = std::clamp(digits, 1, 18);
    char buffer[64];
    // Rounding is left to printf. With 3 digits, 1250 gives "1.25e+03", which becomes the mantissa
    // "125" with exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            mantissa += text[i];
    const int exponent = std::stoi(text.substr(e + 1));
    // Trailing zeros are dropped from the digit string only. For 250 the mantissa "250" becomes
    // "25", and the fixed branch pads the zero back.
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const QString separator(DecimalSeparator());
    QString out = negative ? QStringLiteral("-") : QString();
    // Fixed notation is used while the whole part fits the requested digits and the value is at
    // least 1e-4. For 1250 with 3 digits, 3 + 1 = 4 > 3, so the result is "1,25E3".
    if (exponent + 1 <= digits && exponent >= -4) {
        if (exponent >= 0) {
            std::string whole = mantissa.substr(0, std::min<std::size_t>(mantissa.size(),
                                                                         exponent + 1));
            // Pads the whole part with zeros: for 250, "25" is padded to three places.
            whole.append(static_cast<std::size_t>(exponent + 1) - whole.size(), '0');
            out += QString::fromStdString(whole);
            if (mantissa.size() > static_cast<std::size_t>(exponent + 1))
                out += separator + QString::fromStdString(mantissa.substr(exponent + 1));
        } else {
            // For 0.00125 the exponent is -3, so two zeros follow "0," and then "125", giving
            // "0,00125".
            out += QStringLiteral("0") + separator +
                   QString(-exponent - 1, QLatin1Char('0')) + QString::fromStdString(mantissa);
        }
        return out;
    }
    out += QChar::fromLatin1(mantissa.front());
    if (mantissa.size() > 1)
        out += separator + QString::fromStdString(mantissa.substr(1));
    return out + QStringLiteral("E") + QString::number(exponent);
}

bool FloatEqual(float a, float b, float eps) {
    // The difference is taken in double so that subtracting the floats does not round it. A
    // difference exactly equal to eps still counts as equal.
    return !(std::fabs(static_cast<double>(a) - static_cast<double>(b)) > eps);
}

bool TextContains(const QString& text, const QString& part) {
    // An empty text or empty part is never contained, unlike QString::contains, which finds an
    // empty part in any text.
    if (text.isEmpty() || part.isEmpty())
        return false;
    return text.contains(part, Qt::CaseSensitive);
}

QString TextBefore(const QString& text, const QString& delimiter) {
    if (delimiter.isEmpty())
        return {};
    const qsizetype at = text.indexOf(delimiter);
    // Also empty when the delimiter is at position 0, because there is nothing before it.
    if (at <= 0)
        return {};
    return text.left(at);
}

void TrimTrailingZeros(QString& number) {
    if (number.isEmpty())
        return;
    // Strips every trailing '0' and then at most one separator: "2,500" becomes "2,5" and "3,0"
    // becomes "3".
    while (!number.isEmpty() && number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (!number.isEmpty() && number.endsWith(DecimalSeparator()))
        number.chop(1);
}

void FilterNumericKey(QChar& key) {
    const char16_t c = key.unicode();
    // Allows digits, the run's separator, '.', '-', code 8 and codes 35 through 40. Any other key
    // is replaced by QChar(27).
    const bool passes = (c >= u'0' && c <= u'9') || key == DecimalSeparator() || c == 8 ||
                        c == u'.' || c == u'-' || (c >= 35 && c <= 40);
    if (!passes)
        key = QChar(27);
    // A '.' passes the first test but is still replaced when the run uses another separator.
    if (key == QLatin1Char('.') && DecimalSeparator() != QLatin1Char('.'))
        key = QChar(27);
}

QString CheckFloatText(const QString& text) {
    // A lone minus is kept so that a negative number can be typed, even though it does not yet
    // convert.
    if (text == QLatin1String("-"))
        return text;
    try {
        StrToFloat(text);
        return text;
    } catch (const EConvertError&) {
        // Only the last character is removed, on the assumption that the text converted before
        // that character was typed.
        return text.left(text.size() - 1);
    }
}

QString FloatToShortStr(float value) {
    if (!std::isfinite(value))
        return FloatToStr(value);
    // The fewest significant digits that give the same float back; that decimal, as a double,
    // has no further digits for FloatToStr to show.
    for (int digits = 1; digits < 9; ++digits) {
        const double shortest = QLocale::c().toString(double(value), 'g', digits).toDouble();
        if (static_cast<float>(shortest) == value)
            return FloatToStr(shortest);
    }
    // Nine significant digits round-trip any finite float, so the loop stops before this.
    return FloatToStr(QLocale::c().toString(double(value), 'g', 9).toDouble());
}
