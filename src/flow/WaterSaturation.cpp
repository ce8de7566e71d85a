/*
 * Gives the saturation temperature of water for a pressure through three fitted polynomials,
 * picked by pressure band. It also reads saturation pressure and steam density from integer-scaled
 * tables by whole-degree row.
 */
#include "flow/WaterSaturation.h"

#include <cmath>

namespace flow {

namespace {

// c0 + c1·p − c2·p² + c3·p³ − c4·p⁴ + c5·p⁵, powers in double precision.
float Polynomial(const std::array<double, 6>& c, double p) {
    double sum = c[0];
    for (int n = 1; n < 6; ++n)
        sum += (n % 2 ? 1.0 : -1.0) * c[n] * std::pow(p, n);
    return static_cast<float>(sum);
}

constexpr std::array<double, 6> kLow = {70.02713,  35.15915,   6.688188,
                                        0.7907871, 0.04780123, 0.001136312};
constexpr std::array<double, 6> kMiddle = {128.6002,    6.588142,    0.1753553,
                                           0.003246337, 3.290172e-5, 1.374127e-7};
constexpr std::array<double, 6> kHigh = {179.15,      2.305613,    0.01599463,
                                         7.913207e-5, 2.187322e-7, 2.515758e-10};

} // namespace

std::optional<float> SaturationTemperature(float pressure) {
    // The bands are above 1 to below 14, 14 to 64 inclusive, and above 64 to 220. Any other
    // pressure, NaN included, yields no value.
    if (pressure > 1.0f && pressure < 14.0f)
        return Polynomial(kLow, pressure);
    if (pressure >= 14.0f && pressure <= 64.0f)
        return Polynomial(kMiddle, pressure);
    if (pressure > 64.0f && pressure <= 220.0f)
        return Polynomial(kHigh, pressure);
    return std::nullopt;
}

std::optional<int> SaturationRow(float temperature) {
    // The negated range test makes NaN fail as well.
    if (!(temperature >= 0.0f && temperature <= 374.0f))
        return std::nullopt;
    // Adding 0.5 before the cast rounds half up for non-negative T: 99.5 gives row 100, 99.49
    // gives row 99.
    return static_cast<int>(temperature + 0.5f);
}

float SaturationPressure(int row) {
    // at() throws std::out_of_range for a row outside 0…374.
    return static_cast<float>(SaturationPressureTable.at(row)) * 1e-6f;
}

float SaturatedSteamDensity(int row) {
    return static_cast<float>(SaturatedSteamDensityTable.at(row)) * 1e-6f;
}

} // namespace flow
