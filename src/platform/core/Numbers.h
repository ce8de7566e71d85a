#pragma once

#include <QChar>
#include <QString>

// Number <-> text with the run's decimal separator, and the small text tests that every
// subsystem uses. They live here so that the catalogue and the engines need nothing above them.

// The decimal separator of the run, taken at start-up; "." until then.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// A number text holds a sign, digits, the run's decimal separator and an exponent, with blanks
// around it; anything else (a digit group mark, the other decimal mark) raises
// platform::EConvertError, as does a value out of the double range.
double StrToFloat(const QString& text);
QString FloatToStr(double value);
// The general format with a number of significant digits: rounded to them, trailing zeros
// dropped, fixed notation while the digits before the separator do not exceed them and the
// value is not below 0.0001, else one digit, the rest and "E" with the exponent: with 3 digits
// 250 → "250", 1.6 → "1,6" (comma separator), 1000 → "1E3", 1250 → "1,25E3"; 0 → "0".
QString FloatToStrF(double value, int digits);

bool FloatEqual(float a, float b, float eps);
bool TextContains(const QString& text, const QString& part);
QString TextBefore(const QString& text, const QString& delimiter);
void TrimTrailingZeros(QString& number);
void FilterNumericKey(QChar& key);
// What a numeric field holds after a key release: the text, or the text without its last
// character when it no longer converts to a number.
QString CheckFloatText(const QString& text);

// The shortest number text, in FloatToStr's form with the run's separator, that reads back as
// the same 32-bit value: 1.6f gives "1,6" where FloatToStr of the widened value would give
// "1,60000002384186" and so match no listed "1,6".
QString FloatToShortStr(float value);
