/*
 * Implements the plain-number formulas the meter's principles call: flow-unit conversion, gas
 * density with the water-saturation tables, Reynolds numbers, speed and flow limits, range limits
 * from dependence texts, pressure losses by medium and row type, capacity factors and the Coriolis
 * load curve. The functions share no state. Text arguments are matched exactly against fixed
 * catalogue words, and a text that matches none falls to Other, Unknown, 0 or none. A result that
 * cannot be formed (a zero divisor, an unknown dependence, a row that does not serve the medium)
 * comes back as std::nullopt where the caller must drop the candidate, and as 0 elsewhere.
 */
#include "flow/FlowHydraulics.h"

#include "flow/WaterSaturation.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace flow {

namespace {

// Catalogue medium words compared verbatim by MediumOf and the pressure-loss functions, so any
// other spelling gives Other or no row.
const QString kLiquid = QStringLiteral("жидкость");
const QString kGas = QStringLiteral("газ");
const QString kSteam = QStringLiteral("пар");
// A pressure-loss row with this MediumType serves whichever of the three media the requirement
// has.
const QString kAllTypes = QStringLiteral("все типы");

// Both volume units count as volume, so ConvertFlowUnits handles them alike and never converts one
// into the other.
bool IsVolumeUnits(const QString& units) {
    return units == QStringLiteral("м3/ч") || units == QStringLiteral("нм3/ч");
}

// Square rounds back to float; Fourth keeps the double, so the pressure-loss divisions that use D⁴
// run in double.
float Square(float x) { return static_cast<float>(std::pow(double(x), 2)); }
double Fourth(float x) { return std::pow(double(x), 4); }

} // namespace

FlowMedium MediumOf(const QString& medium) {
    if (medium == kLiquid)
        return FlowMedium::Liquid;
    if (medium == kGas)
        return FlowMedium::Gas;
    if (medium == kSteam)
        return FlowMedium::Steam;
    return FlowMedium::Other;
}

// Only kg/h against a volume unit converts: 3600 кг/ч at 900 kg/m³ gives 4 м3/ч, and 4 м3/ч back
// gives 3600. Equal units return 0 rather than the value.
float ConvertFlowUnits(const QString& target, const QString& source, float value, float density) {
    const QString mass = QStringLiteral("кг/ч");
    if (IsVolumeUnits(target) && source == mass)
        return value / density;
    if (target == mass && IsVolumeUnits(source))
        return value * density;
    return 0.0f;
}

// Example: 1 cP at 1000 kg/m³ gives 1 cSt.
float KinematicViscosity(float viscosity, float density) { return 1000.0f * viscosity / density; }

float ComputeGasDensity(float pressure, float temperature, float humidity, float compressibility,
                        float standardDensity) {
    // The pressure in kgf/cm², the unit the saturation functions and the density formula take; 100
    // kPa gives 1.02.
    const float p = kKgfPerKPa * pressure;
    // Humidity in % becomes the fraction φ, so 60 gives 0.6.
    const float phi = 0.01f * humidity;
    const float k = kStandardTemperatureOverPressure * standardDensity;

    // The gas saturated with vapour, while water at this pressure boils no lower than T.
    float saturated = 0.0f;
    // A temperature outside the saturation tables gives no row; the saturated term then stays 0
    // and the dry formula is used.
    const std::optional<int> row = SaturationRow(temperature);
    if (row) {
        const std::optional<float> ts = SaturationTemperature(p);
        if (ts && *ts >= temperature)
            saturated = (p - SaturationPressure(*row)) * k / (273.15f + temperature) /
                            compressibility +
                        SaturatedSteamDensity(*row);
    }
    // The dry share (1 − φ)·p at the ideal-gas density plus φ of the saturated density; φ = 0 or
    // no saturated value falls through to the dry density.
    if (phi != 0.0f && saturated != 0.0f)
        return k * (p - phi * p) / (273.15f + temperature) / compressibility + phi * saturated;
    // Example: p = 1.02, Z = 1, ρn = 1.2, T = 20 give k = 340.476 and 340.476·1.02 ÷ 293.15 ≈
    // 1.185 kg/m³.
    return k * p / compressibility / (temperature + 273.15f);
}

std::optional<int> ReynoldsNumber(float massFlow, float viscosity, float innerDiameter) {
    // Written as !(D > 0) so a NaN diameter is refused as well.
    if (!(innerDiameter > 0.0f))
        return std::nullopt;
    // Tested before the division, so μ = 0 never divides by zero.
    if (viscosity == 0.0f)
        return INT_MAX;
    // Example: G = 1000 kg/h, μ = 1 cP, D = 50 mm give 354·1000 ÷ 50 = 7080.
    const float re = kPipeFactor * massFlow / (viscosity * innerDiameter);
    // Outside the int range (or not a number) the truncation would be undefined.
    if (!(re < 2147483648.0f))
        return re < 0.0f ? INT_MIN : INT_MAX;
    if (!(re > -2147483648.0f))
        return INT_MIN;
    return static_cast<int>(re);
}

float SpeedFromDensity(float k, float density) {
    // The quotient is taken in float and the root in double; K = 10000, ρ = 100 give √100 = 10
    // m/s.
    return static_cast<float>(std::sqrt(double(k / density)));
}

float ChooseSpeed(const QString& choose, float speed, float constant) {
    // Case-sensitive match on "min" and "max".
    if (choose == QStringLiteral("min"))
        return std::min(speed, constant);
    if (choose == QStringLiteral("max"))
        return std::max(speed, constant);
    return speed;
}

float ViscositySpeed(float viscosity, float density, float a, float b, float c) {
    // Example: μ = 1, ρ = 1000, C = 0, B = 100, A = 0.2 give 0.001·100 + 0.2 = 0.3 m/s.
    return (viscosity / density + c) * b + a;
}

float VortexAcousticViscositySpeed(float b, float viscosity, float density, float innerDiameter) {
    if (!(innerDiameter > 0.0f))
        return 0.0f;
    return b * KinematicViscosity(viscosity, density) / innerDiameter;
}

float VolumeFlowFromSpeed(float speed, float diameter) {
    // Example: 1 m/s through 100 mm gives 10000 ÷ 354 ≈ 28.25 m³/h.
    return speed * Square(diameter) / kPipeFactor;
}

float VortexFlowFromSpeed(FlowMedium medium, float speed, float diameter, float density,
                          float gasDensity) {
    const float d2 = Square(diameter);
    switch (medium) {
    case FlowMedium::Liquid:
        return speed * d2 / kPipeFactor;
    case FlowMedium::Gas:
        // Example: 28.25 m³/h actual at ρg = 5 against ρ = 1.2 gives about 117.7 нм3/ч.
        return gasDensity * speed * d2 / (kPipeFactor * density);
    case FlowMedium::Steam:
        return speed * d2 * density / kPipeFactor;
    case FlowMedium::Other:
        break;
    }
    return 0.0f;
}

Dependence DependenceOf(const QString& text) {
    // Exact match of the four catalogue phrases; any other text is Unknown, which each range-limit
    // function handles in its own way.
    if (text == QStringLiteral("линейная прямопропорциональная"))
        return Dependence::Direct;
    if (text == QStringLiteral("линейная обратнопропорциональная"))
        return Dependence::Inverse;
    if (text == QStringLiteral("квадратичная прямопропорциональная"))
        return Dependence::Square;
    if (text == QStringLiteral("квадратичная обратнопропорциональная"))
        return Dependence::InverseSquare;
    return Dependence::Unknown;
}

std::optional<float> DependenceFactor(Dependence dependence, float x) {
    switch (dependence) {
    case Dependence::Direct:
        return x;
    case Dependence::Square:
        return Square(x);
    case Dependence::Inverse:
        // Only the inverse forms divide, so only they test x for 0.
        if (x == 0.0f)
            return std::nullopt;
        return 1.0f / x;
    case Dependence::InverseSquare:
        if (x == 0.0f)
            return std::nullopt;
        return 1.0f / Square(x);
    case Dependence::Unknown:
        break;
    }
    return std::nullopt;
}

namespace {

std::optional<float> RangeLimit(float k, std::optional<float> dnFactor,
                                std::optional<float> speedFactor) {
    // One missing factor makes the whole limit none, so a single row with no value rejects the
    // candidate.
    if (!dnFactor || !speedFactor)
        return std::nullopt;
    return k * *dnFactor * *speedFactor;
}

Dependence KnownOrDirect(const QString& text) {
    const Dependence d = DependenceOf(text);
    // Unknown becomes Direct, so a missing dependence text never makes the vortex-acoustic limit
    // fail.
    return d == Dependence::Unknown ? Dependence::Direct : d;
}

} // namespace

std::optional<float> UltrasonicRangeLimit(float k, const QString& dnDependence,
                                          const QString& speedDependence, float dn, float speed) {
    const Dependence onDN = DependenceOf(dnDependence);
    const Dependence onSpeed = DependenceOf(speedDependence);
    // An unknown DN dependence passes 0, which zeroes the limit, and an unknown speed dependence
    // passes 1; e.g. K = 2, a linear direct DN dependence at DN 50 and an unknown speed dependence
    // give 2·50·1 = 100.
    return RangeLimit(k, onDN == Dependence::Unknown ? 0.0f : DependenceFactor(onDN, dn),
                      onSpeed == Dependence::Unknown ? 1.0f : DependenceFactor(onSpeed, speed));
}

std::optional<float> VortexAcousticRangeLimit(float k, const QString& dnDependence,
                                              const QString& speedDependence, int innerDiameter,
                                              float speed) {
    // Refused here so a zero or negative diameter never reaches an inverse factor.
    if (innerDiameter <= 0)
        return std::nullopt;
    return RangeLimit(k,
                      DependenceFactor(KnownOrDirect(dnDependence), float(innerDiameter)),
                      DependenceFactor(KnownOrDirect(speedDependence), speed));
}

namespace {

// S²·B·ρ² ÷ (D⁴·ρg)
float GasPressureLoss(float scale, float b, float density, float gasDensity, float diameter) {
    // Widened to double before the first multiplication, so the whole product and quotient run in
    // double.
    return static_cast<float>(double(Square(scale)) * b * Square(density) /
                              (Fourth(diameter) * gasDensity));
}

// S²·B·ρ ÷ D⁴
float LiquidPressureLoss(float scale, float b, float density, float diameter) {
    return static_cast<float>(double(Square(scale)) * b * density / Fourth(diameter));
}

} // namespace

std::optional<float> VortexPressureLoss(FlowMedium medium, const QString& mediumType, float scale,
                                        float b, float density, float gasDensity, float diameter) {
    // "все типы" lets a row serve any of the three media; Other matches no branch and gives none.
    const bool all = mediumType == kAllTypes;
    if (medium == FlowMedium::Liquid && (all || mediumType == kLiquid))
        return LiquidPressureLoss(scale, b, density, diameter);
    if (medium == FlowMedium::Gas && (all || mediumType == kGas))
        return GasPressureLoss(scale, b, density, gasDensity, diameter);
    if (medium == FlowMedium::Steam && (all || mediumType == kSteam))
        return static_cast<float>(double(Square(scale)) * b / (Fourth(diameter) * density));
    return std::nullopt;
}

std::optional<float> UltrasonicPressureLoss(FlowMedium medium, const QString& mediumType,
                                            float scale, float b, float density, float gasDensity,
                                            float dn) {
    const bool all = mediumType == kAllTypes;
    if (medium == FlowMedium::Gas && (all || mediumType == kGas))
        return GasPressureLoss(scale, b, density, gasDensity, dn);
    // No medium test here, so a gas whose row reads "жидкость" or "пар" also takes the liquid
    // formula.
    if (all || mediumType == kLiquid || mediumType == kSteam)
        return LiquidPressureLoss(scale, b, density, dn);
    return std::nullopt;
}

float RangePressureLoss(float b, float scale) { return b * Square(scale); }

float SpeedPressureLoss(FlowMedium medium, float maxFlow, float b, float density, float gasDensity,
                        int innerDiameter) {
    // The whole diameter is raised to D⁴ once in double; a gas squares the flow, other media take
    // it to the first power.
    const double d4 = Fourth(static_cast<float>(innerDiameter));
    if (medium == FlowMedium::Gas)
        return static_cast<float>(double(Square(maxFlow)) * b * gasDensity / d4);
    return static_cast<float>(double(b) * maxFlow * density / d4);
}

float CavitationPressure(float kdpn, float pressureLoss, float kpo, float vapourPressure) {
    // Example: K_dPN = 2, loss 10 kPa, K_Po = 1.3, vapour pressure 3 kPa give 20 + 3.9 = 23.9 kPa.
    return kdpn * pressureLoss + kpo * vapourPressure;
}

namespace {

// √(numerator ÷ denominator), or 0 where that has no value.
float RootOfRatio(double numerator, double denominator) {
    if (denominator == 0.0)
        return 0.0f;
    const double ratio = numerator / denominator;
    // !(ratio >= 0) also turns a NaN ratio into 0.
    if (!(ratio >= 0.0))
        return 0.0f;
    return static_cast<float>(std::sqrt(ratio));
}

} // namespace

float CapacityFactor(FlowMedium medium, float floatDensity, float density,
                     int minProcessTemperature, int maxProcessTemperature, float minPressure,
                     float maxPressure) {
    switch (medium) {
    case FlowMedium::Liquid:
        // The products are formed in float, then widened; ρf = 8000, ρ = 1000 give 7000·1000 ÷
        // (7000·1000) = 1.
        return RootOfRatio(float((floatDensity - 1000.0f) * density),
                           float((floatDensity - density) * 1000.0f));
    case FlowMedium::Gas: {
        // The mean in whole degrees, as the requirement holds them.
        const int mean = (minProcessTemperature + maxProcessTemperature) / 2;
        return RootOfRatio(float(density * 1.013f * (float(mean) + 273.15f)),
                           float((minPressure + maxPressure) * 0.5f * 3.789783f));
    }
    case FlowMedium::Steam:
        // RootOfRatio gives 0 for ρ = 0 instead of an infinity.
        return 0.84798f * RootOfRatio(1.0, density);
    case FlowMedium::Other:
        break;
    }
    return 0.0f;
}

float FirstValueReaching(std::span<const float> values, float bound) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value equal to the bound reaches it, and the i == 0 clause lets the first element
        // match without a predecessor; on an unsorted list, e.g. {1, 9, 8} with bound 8, the
        // result is 9.
        if (values[i] >= bound && (i == 0 || values[i - 1] < bound))
            return values[i];
    }
    return 0.0f;
}

float CoriolisGasRangeFlow(const QString& pointUnits, const QString& rangeUnits, float value,
                           float density) {
    constexpr float kAirDensity = 1.2f;
    const QString mass = QStringLiteral("кг/ч");
    // Passes a range in kg/h against a point in any unit, or a range in a volume unit when the
    // point is in the same unit or in kg/h.
    if (rangeUnits != mass && !(IsVolumeUnits(rangeUnits) && (pointUnits == rangeUnits ||
                                                              pointUnits == mass)))
        return 0.0f;
    // Example: a range of 100 нм3/ч of air is 120 kg/h; for a point in нм3/ч with ρ = 0.8 that
    // gives 150, for a point in кг/ч it stays 120.
    const float kilograms = rangeUnits == mass ? value : value * kAirDensity;
    return pointUnits == mass ? kilograms : kilograms / density;
}

std::optional<float> CoriolisLoad(FlowMedium medium, float scale, float maxFlow) {
    if (medium != FlowMedium::Liquid && medium != FlowMedium::Gas)
        return 0.0f;
    if (maxFlow == 0.0f)
        return std::nullopt;
    // Example: a scale of 50 against a Qmax of 200 gives 25 %.
    return scale * 100.0f / maxFlow;
}

std::optional<float> CoriolisPressureLoss(const QString& exponent, float load, float a, float b,
                                          float c, float d, float e) {
    // The load is widened once, so exponents "2" and "4" evaluate in double while "1" stays in
    // float.
    const double x = load;
    if (exponent == QStringLiteral("1"))
        return (load + c) * b + a;
    if (exponent == QStringLiteral("2"))
        return static_cast<float>(c * std::pow(x, 2) + b * x + a);
    if (exponent == QStringLiteral("4"))
        return static_cast<float>(a + b * x + c * std::pow(x, 2) + d * std::pow(x, 3) +
                                  e * std::pow(x, 4));
    return std::nullopt;
}

} // namespace flow
