/*
 * Checks flow's water saturation tables and functions against reference data. The CSV's fixed rows
 * must be kept exactly, and every table row must lie within 0.3 % of IAPWS-IF97. The
 * saturation-temperature polynomials are tested across their ranges and at their edges, along with
 * the rounding from a temperature to its table row.
 */
#include "HydraulicsReference.h"
#include "flow/WaterSaturation.h"

#include <gtest/gtest.h>

using namespace flow;

namespace {

// The rows the data file marks "fixed" are the program's reference values, kept exactly; the
// others are checked against IAPWS-IF97 below.
TEST(WaterSaturationTest, TablesKeepTheFixedRowsExactly) {
    const QStringList lines =
        testing_support::ReadTextFile(QStringLiteral(DRAVONEL_SATURATION_CSV))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int rows = 0;
    int fixed = 0;
    for (const QString& line : lines) {
        // Comment lines and the header line are skipped.
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QStringLiteral("celsius")))
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        // Data lines are numbered from zero without gaps, so a line's index is the table row it
        // describes.
        ASSERT_EQ(f[0].toInt(), rows);
        if (f[3].trimmed() == QStringLiteral("fixed")) {
            // The tables hold integers, compared with the CSV's second and third columns read as
            // int.
            EXPECT_EQ(SaturationPressureTable[rows], f[1].toInt()) << rows;
            EXPECT_EQ(SaturatedSteamDensityTable[rows], f[2].toInt()) << rows;
            ++fixed;
        }
        ++rows;
    }
    EXPECT_EQ(rows, kSaturationRows);
    EXPECT_EQ(fixed, 10);
    // Both tables must rise strictly from each row to the next.
    for (int i = 1; i < kSaturationRows; ++i) {
        EXPECT_GT(SaturationPressureTable[i], SaturationPressureTable[i - 1]) << i;
        EXPECT_GT(SaturatedSteamDensityTable[i], SaturatedSteamDensityTable[i - 1]) << i;
    }
    // The program's reference rows at both ends and at the normal boiling point.
    EXPECT_EQ(SaturationPressureTable[0], 6228);
    EXPECT_EQ(SaturatedSteamDensityTable[0], 4847);
    EXPECT_EQ(SaturationPressureTable[100], 1033200);
    EXPECT_EQ(SaturatedSteamDensityTable[100], 597700);
    EXPECT_EQ(SaturationPressureTable[374], 225220000);
    EXPECT_EQ(SaturatedSteamDensityTable[374], 277000000);
}

TEST(WaterSaturationTest, TablesFollowIF97Within0_3Percent) {
    const auto pressures = ReferenceRows(QStringLiteral("psat"));
    const auto densities = ReferenceRows(QStringLiteral("steam_density"));
    // The reference file holds 374 rows of each kind. The tolerance scales with the value, at 0.3
    // % of it.
    ASSERT_EQ(pressures.size(), 374u);
    ASSERT_EQ(densities.size(), 374u);
    for (const auto& r : pressures)
        EXPECT_NEAR(SaturationPressure(int(r.x[0])), r.value, 0.003 * r.value) << r.x[0] << " °C";
    for (const auto& r : densities)
        EXPECT_NEAR(SaturatedSteamDensity(int(r.x[0])), r.value, 0.003 * r.value)
            << r.x[0] << " °C";
}

TEST(WaterSaturationTest, SaturationTemperatureFollowsIF97) {
    const auto rows = ReferenceRows(QStringLiteral("tsat"));
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        const std::optional<float> ts = SaturationTemperature(float(r.x[0]));
        ASSERT_TRUE(ts) << r.x[0];
        // The low-pressure polynomial is the coarse one.
        EXPECT_NEAR(*ts, r.value, r.x[0] < 14 ? 2.0 : 0.1) << r.x[0] << " kgf/cm2";
    }
}

TEST(WaterSaturationTest, SaturationTemperatureAtTheRangesEdges) {
    EXPECT_NEAR(*SaturationTemperature(1.0335f), 100.0f, 0.05f);
    EXPECT_NEAR(*SaturationTemperature(5.0f), 151.1f, 0.05f);
    EXPECT_NEAR(*SaturationTemperature(220.0f), 372.1f, 0.05f);
    // 14 kgf/cm² belongs to the middle polynomial; the low one ends above it.
    EXPECT_NEAR(*SaturationTemperature(14.0f), 194.18f, 0.01f);
    EXPECT_GT(*SaturationTemperature(13.99f), 195.0f);
    // At 1 kgf/cm² and below, or above 220, there is no temperature, while 1.0335 is already
    // inside the range.
    EXPECT_FALSE(SaturationTemperature(1.0f));
    EXPECT_FALSE(SaturationTemperature(0.5f));
    EXPECT_FALSE(SaturationTemperature(220.01f));
    EXPECT_FALSE(SaturationTemperature(-3.0f));
}

TEST(WaterSaturationTest, RowIsTheTemperatureRoundedHalfUp) {
    // 99.6 rounds up to row 100 and 99.4 down to 99. Row 374 is the last, so 374.0 has a row and
    // 374.2 has none.
    EXPECT_EQ(SaturationRow(99.6f), 100);
    EXPECT_EQ(SaturationRow(99.4f), 99);
    EXPECT_EQ(SaturationRow(0.0f), 0);
    EXPECT_EQ(SaturationRow(374.0f), 374);
    EXPECT_FALSE(SaturationRow(374.2f));
    EXPECT_FALSE(SaturationRow(-0.1f));
    // The float functions scale the integer tables down: row 100 holds 1033200 and gives 1.0332.
    EXPECT_FLOAT_EQ(SaturationPressure(100), 1.0332f);
    EXPECT_FLOAT_EQ(SaturatedSteamDensity(20), 0.01729f);
}

} // namespace
