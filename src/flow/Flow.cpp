/*
 * Implements the checks and number rules that every flow model shares. The Check predicates
 * compare the requirements in Input with the flags of the loaded TechData, and BlendCategoryFits
 * and TemperatureClassFits rank texts in fixed ordered sets. ComputeNominalPressure derates the
 * maximum pressure by temperature and aggressiveness, then rounds it up the nominal-pressure
 * series; RoundScale rounds a flow up the scale series. Both series are built once as
 * function-local statics. FirstRefused is the single ordered validation behind both
 * UnusableInputField and RefuseUnusableInput, so they name the same field.
 */
#include "flow/Flow.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>

namespace {

const QString kLiquid = QStringLiteral("жидкость");
const QString kGas = QStringLiteral("газ");
const QString kVapour = QStringLiteral("пар");

// Index of a text in an ordered set, -1 outside it.
template <std::size_t N>
int RankIn(const std::array<const char*, N>& set, const QString& text) {
    // The match is exact and case-sensitive, and the returned index is the rank that the Fits
    // functions compare.
    for (std::size_t i = 0; i < N; ++i)
        if (text == QLatin1String(set[i]))
            return static_cast<int>(i);
    return -1;
}

constexpr std::array<const char*, 3> kGroups = {"IIA", "IIB", "IIC"};
constexpr std::array<const char*, 6> kClasses = {"T1", "T2", "T3", "T4", "T5", "T6"};

} // namespace

// Example: a row rated IIC meets a required IIB (1 <= 2), but a row of IIA does not. An empty or
// unknown required text ranks -1 and rejects every row.
bool BlendCategoryFits(const QString& rowCategory, const QString& required) {
    const int row = RankIn(kGroups, rowCategory);
    const int need = RankIn(kGroups, required);
    return row >= 0 && need >= 0 && need <= row;
}

// Example: a T6 row meets a required T4 (3 <= 5).
bool TemperatureClassFits(const QString& rowClass, const QString& required) {
    const int row = RankIn(kClasses, rowClass);
    const int need = RankIn(kClasses, required);
    return row >= 0 && need >= 0 && need <= row;
}

// The series is ascending in kPa, which the lower_bound in ComputeNominalPressure needs. Divided
// by 100, it gives PN 1 to 1000.
const std::array<float, 21>& NominalPressureSeries() {
    static const std::array<float, 21> series = {
        100,   160,   250,   400,   600,   1000,  1600,  2500,  4000,  6300,   6400,
        10000, 16000, 25000, 32000, 40000, 50000, 63000, 64000, 80000, 100000};
    return series;
}

const std::array<float, 101>& ScaleSeries() {
    // Each value is its decimal rounded once to single precision, so a flow of 1.6 read into a
    // float finds 1.6 itself and not the next value.
    static const std::array<float, 101> series = [] {
        // Exponents -3 to 6 times these 10 mantissas fill entries 0 to 99 in ascending order, from
        // 0.001 to 8e6. Index 100 takes 1e7.
        constexpr std::array<const char*, 10> mantissas = {"1",   "1.25", "1.6", "2", "2.5",
                                                           "3.2", "4",    "5",   "6.3", "8"};
        std::array<float, 101> values{};
        std::size_t i = 0;
        for (int k = -3; k <= 6; ++k)
            for (const char* m : mantissas)
                values[i++] = std::stof(std::string(m) + "e" + std::to_string(k));
        values[i] = 1e7F;
        return values;
    }();
    return series;
}

bool CFlow::CheckProducer() const {
    // A required producer of "*" accepts every model.
    return Input.Producer == QLatin1String("*") || Input.Producer == TechData.Producer;
}

bool CFlow::CheckFlowKind() const {
    // A FlowKind outside these two texts rejects every model.
    return (Input.FlowKind == QStringLiteral("объемный") && TechData.Volume) ||
           (Input.FlowKind == QStringLiteral("массовый") && TechData.Mass);
}

bool CFlow::CheckControlType() const {
    return (Input.ControlType == QStringLiteral("аналоговый") && TechData.Analog) ||
           (Input.ControlType == QStringLiteral("дискретный") && TechData.Discrete) ||
           (Input.ControlType == QStringLiteral("местный") && TechData.Local);
}

bool CFlow::CheckMedium() const {
    return (Input.Medium == kLiquid && TechData.Liquid) ||
           (Input.Medium == kGas && TechData.Gas) || (Input.Medium == kVapour && TechData.Vapour);
}

bool CFlow::CheckMediumProperties() const {
    // A property the requirement does not ask for never rejects. One it asks for needs the model's
    // flag: for example, Abrasive required and not offered gives false.
    const auto covered = [](bool required, bool offered) { return !required || offered; };
    return covered(Input.Ordinary, TechData.Ordinary) &&
           covered(Input.Viscous, TechData.Viscous) &&
           covered(Input.Sticking, TechData.Sticking) &&
           covered(Input.Crystallizable, TechData.Crystallizable) &&
           covered(Input.Abrasive, TechData.Abrasive) &&
           covered(Input.SolidInclusions, TechData.SolidInclusions) &&
           covered(Input.Sanitary, TechData.Sanitary);
}

bool CFlow::CheckBlendCategory(const QString& rowCategory) const {
    return BlendCategoryFits(rowCategory, Input.BlendCategory);
}

bool CFlow::CheckTemperatureClass(const QString& rowClass) const {
    return TemperatureClassFits(rowClass, Input.TemperatureClass);
}

float CFlow::ComputeNominalPressure() const {
    const std::int32_t t = Input.MaxProcessTemperature;
    const float d = static_cast<float>(t);
    const bool neutral = Input.Aggressivity == QStringLiteral("нейтральная");
    const bool aggressive = Input.Aggressivity == QStringLiteral("слабоагрессивная") ||
                            Input.Aggressivity == QStringLiteral("агрессивная");
    float k = 1.0F;
    // Neutral media up to 425 °C use their own curve: k is 1 up to 200, falls to 0.7 at 350, then
    // drops by 0.0012 per degree. Neutral media above 425 and both aggressive texts use the
    // steeper table below, and any other Aggressivity leaves k at 1. Example: neutral at 300 gives
    // k = 0.8, so 1000 kPa becomes 1250.
    if (neutral && t <= 425) {
        if (t > 200 && t <= 350)
            k = 1.0F - 0.002F * (d - 200);
        else if (t > 350)
            k = 0.7F - 0.0012F * (d - 350);
    } else if (aggressive || neutral) {
        // The branches meet at their bounds; for example, at 400 the branch above gives 0.88 -
        // 0.0012·50 = 0.82, where the next one starts. Above 750, k stays at 0.079.
        if (t > 750)
            k = 0.079F;
        else if (t > 700)
            k = 0.22F - 0.00282F * (d - 700);
        else if (t > 650)
            k = 0.34F - 0.0024F * (d - 650);
        else if (t > 600)
            k = 0.47F - 0.0026F * (d - 600);
        else if (t > 540)
            k = 0.6F - 0.0022F * (d - 540);
        else if (t > 500)
            k = 0.67F - 0.00175F * (d - 500);
        else if (t > 435)
            k = 0.77F - 0.0015F * (d - 435);
        else if (t > 400)
            k = 0.82F - 0.0014F * (d - 400);
        else if (t > 350)
            k = 0.88F - 0.0012F * (d - 350);
        else if (t > 200)
            k = 1.0F - 0.0008F * (d - 200);
    }
    float p = Input.MaxPressure / k;
    if (std::isnan(p))
        return p; // fails every comparison, as the invalid operation fails the pressure check
    const auto& series = NominalPressureSeries();
    // Continuing the example, 1250 kPa rounds up to 1600, which is PN 16. A pressure at or below
    // 100 kPa gives PN 1, and one above 100000 kPa is not rounded.
    if (p <= series.front()) {
        p = series.front();
    } else {
        const auto above = std::lower_bound(series.begin(), series.end(), p);
        if (above != series.end())
            p = *above;
    }
    // A division keeps 6300 kPa at PN 63, where multiplying by 0.01 could land below it.
    return p / 100.0F;
}

void CFlow::RoundScale(float maxFlow, float& scaleMin, float& scaleMax) const {
    // ScaleMin is 0 on every path. Without IsScale, the maxFlow argument is ignored.
    scaleMin = 0;
    if (!TechData.IsScale) {
        scaleMax = Input.MaxFlow;
        return;
    }
    if (std::isnan(maxFlow))
        return;
    const auto& series = ScaleSeries();
    // Example: 1.7 gives 2, and 1.6 gives 1.6.
    const auto at = std::lower_bound(series.begin(), series.end(), maxFlow);
    if (at != series.end())
        scaleMax = *at;
}

// The field is also kept on its own for Field().
EFlowInputError::EFlowInputError(const QString& field, const QString& value)
    : platform::Exception(QStringLiteral("Требования к расходомеру: недопустимое значение %1 = %2")
                              .arg(field, value)),
      field_(field) {}

namespace {

std::pair<QString, QString> Refused(const char* field, float value) {
    return {QString::fromLatin1(field), FloatToShortStr(value)};
}

// The first refused field and its value. The flows and the units come before the media's own
// fields: every principle divides by or compares with them.
std::optional<std::pair<QString, QString>> FirstRefused(const FlowInputData& input) {
    // Each test is written negated, so a NaN fails it and is refused too: a NaN Density gives
    // ("Density", its text). The order of the tests decides which field is reported when several
    // are bad.
    if (!(input.Density > 0))
        return Refused("Density", input.Density);
    if (!(input.Viscosity >= 0))
        return Refused("Viscosity", input.Viscosity);
    // Compressibility and Humidity are checked only when Medium is the gas text.
    if (input.Medium == kGas && !(input.Compressibility > 0))
        return Refused("Compressibility", input.Compressibility);
    if (input.FlowUnits != QStringLiteral("м3/ч") && input.FlowUnits != QStringLiteral("нм3/ч") &&
        input.FlowUnits != QStringLiteral("кг/ч"))
        return std::pair{QStringLiteral("FlowUnits"), input.FlowUnits};
    if (!(input.MinFlow > 0))
        return Refused("MinFlow", input.MinFlow);
    if (!(input.MaxFlow > 0))
        return Refused("MaxFlow", input.MaxFlow);
    if (input.Medium == kGas && !(input.Humidity >= 0 && input.Humidity <= 100))
        return Refused("Humidity", input.Humidity);
    return std::nullopt;
}

} // namespace

QString UnusableInputField(const FlowInputData& input) {
    const auto refused = FirstRefused(input);
    return refused ? refused->first : QString();
}

void RefuseUnusableInput(const FlowInputData& input) {
    // Only the first refused field is raised, so later bad fields go unreported until it is
    // corrected.
    if (const auto refused = FirstRefused(input))
        throw EFlowInputError(refused->first, refused->second);
}
