#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// Values shared by the whole run, and small text and number helpers used across the program.

QString GetSpecDocumentName();
void SetSpecDocumentName(const QString& name);
QString GetConnectionString();
void SetConnectionString(const QString& text);
// The catalogue password is a setting ("Base", "DatabasePassword"), never a built-in value;
// it is only ever placed into connection strings.
QString GetDatabasePassword();
std::int32_t GetBufferedObjectCount();
void SetBufferedObjectCount(std::int32_t count);
std::int32_t GetBufferedMemorySize();
void SetBufferedMemorySize(std::int32_t bytes);

// The decimal separator of the run, taken at start-up; "." until then.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// Number <-> text with the run's decimal separator. StrToFloat raises EConvertError.
double StrToFloat(const QString& text);
QString FloatToStr(double value);

bool FloatEqual(float a, float b, float eps);
bool TextContains(const QString& text, const QString& part);
QString TextBefore(const QString& text, const QString& delimiter);
void TrimTrailingZeros(QString& number);
void FilterNumericKey(QChar& key);
// What a numeric field holds after a key release: the text, or the text without its last
// character when it no longer converts to a number.
QString CheckFloatText(const QString& text);
void OpenFileInSubfolders(const QString& folder, const QString& fileName, bool& found);
void ShowHelpTopic(int& topic);

// Help topics of the windows.
namespace HelpTopic {
constexpr int Contents = 25, Index = 26, Search = 27, CheckResult = 6, Buffering = 9,
              TemperatureSearch = 18, BatchSearch = 19, Criteria = 20, OrderInfo = 20,
              SpecRecord = 21, Settings = 22;
}
