#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The requirement of a measuring point as the refinement dialogs list it: one line per text,
// label + text + unit; some lines only when their text is not empty. A text longer than 1000
// characters is shown by its first 1000 and "…".

// The 23 texts of a temperature row (text n belongs to column n): 19 to 23 lines.
QStringList TemperatureRequirementLines(const std::array<QString, 23>& texts);
// The 29 texts of a level row (texts 1-25 columns 1-25, 26-29 columns 28-31). Texts 5 and 6
// are numbers, written with at most three significant digits; raises platform::EConvertError
// when they do not convert.
QStringList LevelRequirementLines(const std::array<QString, 29>& texts);
