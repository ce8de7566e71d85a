#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The saturation line of water and steam in technical units, as the humid-gas density needs it.

namespace flow {

// One row per whole degree Celsius, 0 … 374.
inline constexpr int kSaturationRows = 375;

// Generated at build time from data/flow/water-saturation.csv; both rise strictly.
// Saturation pressure of water, kgf/cm² × 10⁶.
extern const std::array<std::int32_t, kSaturationRows> SaturationPressureTable;
// Density of saturated steam, kg/m³ × 10⁶.
extern const std::array<std::int32_t, kSaturationRows> SaturatedSteamDensityTable;

// Saturation temperature tₛ (°C) of water at p (kgf/cm², absolute), from the three fitted
// polynomials; none outside 1 < p ≤ 220, where they are not defined.
std::optional<float> SaturationTemperature(float pressure);

// The table row of a temperature T (°C): T rounded half up; none outside 0 ≤ T ≤ 374.
std::optional<int> SaturationRow(float temperature);

// The table values of a row (0 … 374) in their units: kgf/cm² and kg/m³.
float SaturationPressure(int row);
float SaturatedSteamDensity(int row);

} // namespace flow
