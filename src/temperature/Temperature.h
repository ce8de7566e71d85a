#pragma once

#include "catalogue/Records.h"
#include "temperature/TemperatureInputData.h"

#include <QString>
#include <array>
#include <memory>
#include <utility>

// Nominal pressures in kPa, ascending; both 6300 and 6400 (and 63000, 64000) are members.
extern const std::array<float, 21> StandardPressureSeries;
// Instrument scales (minimum, maximum) in °C, in the order they are tried.
extern const std::array<std::pair<int, int>, 19> StandardScaleTable;

// Base of the temperature engine objects: each owns its copy of the requirements, which its
// checks rewrite; the caller's record is never changed.
class CTemperature {
public:
    CTemperature();
    ~CTemperature();
    CTemperature(const CTemperature&) = delete;
    CTemperature& operator=(const CTemperature&) = delete;

    // The PN the process connection must withstand after temperature derating, or 0 when no
    // derating curve applies to a model with these media flags.
    float GetRequiredPN(bool& nonAggressive, bool& weakAggressive, bool& aggressive) const;
    bool GasGroupFits(const QString& deviceGroup) const;
    bool TemperatureClassFits(const QString& deviceClass) const;
    // The first standard scale covering the required range; outputs untouched when none does.
    void GetStandardScale(int& min, int& max) const;

    // Whether a thread text names its kind ("наружная" or "внутренняя"), and the text before
    // its first kind word (the space before it kept; the whole text when it names none).
    static bool ThreadHasKind(const QString& thread);
    static QString ThreadWithoutKind(const QString& thread);

    // The rule-row order of the code composition, shared by the three temperature kinds: by
    // Position, then by "Приоритет" inside a Position. A priority that is not a whole number
    // raises platform::EConvertError.
    static void SortOrderingCodes(TemperatureOrderingCodesList& rows);
    static void SortSpecTemplates(TemperatureSpecTemplatesList& rows);

    // The object's own copy of the requirements; never null.
    std::unique_ptr<TemperatureInputData> Input;
};
