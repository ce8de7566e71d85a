#pragma once

#include <QString>
#include <optional>
#include <span>

// The numeric core of the flow-meter checks: plain numbers in, plain numbers out, no catalogue
// rows and no meter object. The meter and its principle classes pick the rows and the
// requirement fields and call these.
//
// Units, unless a function says otherwise: flows m³/h for a liquid, нм3/ч for a gas (20 °C,
// 1.0332 kgf/cm²; its density is then the standard density) and kg/h for steam; pressures kPa,
// absolute; temperatures °C; density kg/m³; dynamic viscosity μ cP; kinematic viscosity ν cSt;
// speeds m/s; DN and diameters mm. Arithmetic in single precision, powers and roots in double.
//
// Densities and compressibility factors passed in must be positive; the search refuses
// requirements that are not.

namespace flow {

enum class FlowMedium { Liquid, Gas, Steam, Other };

// "жидкость", "газ", "пар"; any other text is Other.
FlowMedium MediumOf(const QString& medium);

// 4·10⁶ ÷ (3600·π) = 353.68, rounded as the catalogue's formulas have it: with Q in m³/h, D in
// mm and v in m/s, Q = v·D² ÷ 354, and with a mass flow G in kg/h and μ in cP the pipe Reynolds
// number is 354·G ÷ (μ·D).
inline constexpr float kPipeFactor = 354.0f;

// kPa → kgf/cm².
inline constexpr float kKgfPerKPa = 0.0102f;

// 293.15 K ÷ 1.0332 kgf/cm²: the standard conditions of a gas's standard density.
inline constexpr float kStandardTemperatureOverPressure = 283.73f;

// A value in source units expressed in target units: ÷ density from "кг/ч" to "м3/ч" or
// "нм3/ч", × density the other way; 0 for any other pair, equal units included.
float ConvertFlowUnits(const QString& target, const QString& source, float value, float density);

// ν (cSt) = 1000 · μ (cP) ÷ ρ (kg/m³).
float KinematicViscosity(float viscosity, float density);

// Density (kg/m³) of a gas at process conditions: pressure kPa absolute, temperature °C,
// humidity %, compressibility Z, standard density kg/m³ (20 °C, 1.0332 kgf/cm²).
// A humid gas is a mix of the dry part and of the gas saturated with vapour, the latter from the
// saturation tables, while the saturation temperature at that pressure is not below the gas
// temperature. Where the saturation polynomials are not defined (p ≤ 1 or > 220 kgf/cm²), and
// for 0 % humidity, it is the dry gas: 283.73 · ρn · p ÷ Z ÷ (T + 273.15), p in kgf/cm².
float ComputeGasDensity(float pressure, float temperature, float humidity, float compressibility,
                        float standardDensity);

// The pipe Reynolds number (whole, truncated) of a mass flow (kg/h) through an inner diameter
// (mm) at a viscosity (cP): 354·G ÷ (μ·D). For a liquid or a gas G = Q·ρ (Q in m³/h or нм3/ч
// with the standard density); for steam G is its flow as it stands.
// μ = 0 gives the largest whole number (unbounded: no Reynolds limit removes it); none for a
// diameter not above 0, whose candidate is not to be taken.
std::optional<int> ReynoldsNumber(float massFlow, float viscosity, float innerDiameter);

// A speed limit from a density: √(K ÷ ρ), m/s, with K in (m/s)²·kg/m³.
float SpeedFromDensity(float k, float density);

// The speed-limit choice of a speed-density row: "min" the smaller of the speed and the
// constant, "max" the larger, any other text the speed itself.
float ChooseSpeed(const QString& choose, float speed, float constant);

// The vortex minimum speed a liquid's viscosity allows, m/s: (μ ÷ ρ + C) × B + A, with μ ÷ ρ in
// cP per kg/m³ (that is ν ÷ 1000, cSt ÷ 1000), as the catalogue's coefficients are written.
float ViscositySpeed(float viscosity, float density, float a, float b, float c);

// The vortex-acoustic viscosity speed: B × ν ÷ D with ν in cSt and D in mm; 0 when D is not
// above 0. Kept for the candidate record; no step of the selection reads it yet.
float VortexAcousticViscositySpeed(float b, float viscosity, float density, float innerDiameter);

// Volume flow (m³/h) at a speed (m/s) through an inner diameter (mm): v·D² ÷ 354.
float VolumeFlowFromSpeed(float speed, float diameter);

// The vortex flow limit at a speed, in the requirement's units: a liquid's volume flow; a gas's
// flow at standard conditions, × ρg ÷ ρ (gas density at process conditions over the standard
// density); steam's mass flow (kg/h), × ρ. Other media: 0.
float VortexFlowFromSpeed(FlowMedium medium, float speed, float diameter, float density,
                          float gasDensity);

// The dependence of a range limit on the diameter or the speed.
enum class Dependence { Direct, Inverse, Square, InverseSquare, Unknown };

// "линейная прямопропорциональная" x, "линейная обратнопропорциональная" 1 ÷ x,
// "квадратичная прямопропорциональная" x², "квадратичная обратнопропорциональная" 1 ÷ x².
Dependence DependenceOf(const QString& text);

// The factor of x; none for an inverse dependence at x = 0, or for Unknown.
std::optional<float> DependenceFactor(Dependence dependence, float x);

// One range-limit row's flow limit: K × (factor of the DN) × (factor of the speed), in the
// requirement's units before any gas factor. An unknown DN dependence gives 0, an unknown speed
// dependence the factor 1. None when a factor would divide by 0: the candidate is not taken.
std::optional<float> UltrasonicRangeLimit(float k, const QString& dnDependence,
                                          const QString& speedDependence, float dn, float speed);

// The same for the vortex-acoustic meters, on the whole inner diameter; an unknown dependence
// counts as "линейная прямопропорциональная". None for an inner diameter not above 0.
std::optional<float> VortexAcousticRangeLimit(float k, const QString& dnDependence,
                                              const QString& speedDependence, int innerDiameter,
                                              float speed);

// Vortex pressure loss (kPa) of one pressure-loss row at the scale maximum S: a liquid with
// MediumType "жидкость" or "все типы": S²·B·ρ ÷ D⁴; a gas with "газ" or "все типы":
// S²·B·ρ² ÷ (D⁴·ρg); steam with "пар" or "все типы": S²·B ÷ (D⁴·ρ). None when the row does not
// serve the medium. D is the inner diameter, above 0.
std::optional<float> VortexPressureLoss(FlowMedium medium, const QString& mediumType, float scale,
                                        float b, float density, float gasDensity, float diameter);

// Ultrasonic and electromagnetic pressure loss of one row: a gas with MediumType "газ" or
// "все типы": S²·B·ρ² ÷ (DN⁴·ρg); otherwise, with "жидкость", "пар" or "все типы":
// S²·B·ρ ÷ DN⁴ whatever the medium. None when the row serves neither.
std::optional<float> UltrasonicPressureLoss(FlowMedium medium, const QString& mediumType,
                                            float scale, float b, float density, float gasDensity,
                                            float dn);

// Vortex-acoustic pressure loss from the range table: B × S².
float RangePressureLoss(float b, float scale);

// Vortex-acoustic pressure loss from speeds, at the candidate's maximum flow Q: a gas
// Q²·B·ρg ÷ D⁴; a liquid or steam B·Q·ρ ÷ D⁴ (Q to the first power, as the catalogue's B is
// written for it). D the whole inner diameter, above 0.
float SpeedPressureLoss(FlowMedium medium, float maxFlow, float b, float density, float gasDensity,
                        int innerDiameter);

// Pressure (kPa) a liquid needs against cavitation: K_dPN × pressure loss + K_Po × vapour
// pressure.
float CavitationPressure(float kdpn, float pressureLoss, float kpo, float vapourPressure);

// Variable-area capacity factor for a float of density ρf (kg/m³):
// liquid √((ρf − 1000)·ρ ÷ ((ρf − ρ)·1000)); gas √(ρ·1.013·(T̄ + 273.15) ÷ ((P₁ + P₂)·0.5·3.789783))
// with T̄ the mean of the whole process temperatures truncated toward zero and P₁, P₂ the
// process pressures (kPa); steam 0.84798·√(1 ÷ ρ); other media 0. 0 also where the formula has
// no value (a zero divisor, a negative radicand): no capacity row then passes.
float CapacityFactor(FlowMedium medium, float floatDensity, float density,
                     int minProcessTemperature, int maxProcessTemperature, float minPressure,
                     float maxPressure);

// The first value of the list that reaches the bound and is either the first or follows one
// below it; 0 when none does. On a list in ascending order: the smallest value not below the
// bound (the differential-pressure equivalent maximum flow, the tabulated Coriolis viscosity).
float FirstValueReaching(std::span<const float> values, float bound);

// A Coriolis range's flow restated in the units a gas's point is given in, so that the point
// meets it in one unit. A range in "кг/ч" is a mass flow; a range in a volume unit is stated in
// air (1.2 kg/m³), so the gas of standard density ρ that carries the same mass is taken. A range
// and a point in two different volume units give 0: the range cannot be met.
float CoriolisGasRangeFlow(const QString& pointUnits, const QString& rangeUnits, float value,
                           float density);

// Coriolis load (%) at the scale maximum S of a DN whose maximum flow, in the point's units, is
// Qmax: S·100 ÷ Qmax for a liquid or a gas; steam and other media 0. None when Qmax is 0 for a
// liquid or a gas: the candidate has no pressure loss.
std::optional<float> CoriolisLoad(FlowMedium medium, float scale, float maxFlow);

// Coriolis pressure loss (kPa) at load x by the row's exponent text: "1" (x + C)·B + A;
// "2" C·x² + B·x + A; "4" A + B·x + C·x² + D·x³ + E·x⁴. None for any other text.
std::optional<float> CoriolisPressureLoss(const QString& exponent, float load, float a, float b,
                                          float c, float d, float e);

} // namespace flow
