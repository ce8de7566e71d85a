/*
 * Holds a temperature requirement and derives device data from it. GetRequiredPN derates the
 * required overpressure by a temperature factor chosen by medium and device resistance, then
 * rounds it up on the standard pressure series. GetStandardScale picks the first standard scale
 * row that spans the required temperatures, and the fit checks compare ordered gas-group and
 * temperature-class grades. Sorting is handed on to the composition helpers.
 */
#include "temperature/Temperature.h"
#include "composition/CodeComposition.h"
#include "platform/core/Numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

// Sorted ascending, in kPa, which the lower_bound search needs; GetRequiredPN divides the chosen
// step by 100, so 1600 gives 16.
const std::array<float, 21> StandardPressureSeries = {
    100,   160,   250,   400,   600,   1000,  1600,  2500,  4000,  6300,  6400,
    10000, 16000, 25000, 32000, 40000, 50000, 63000, 64000, 80000, 100000};

// The first four rows start at -50; GetStandardScale skips them when both temperatures are
// non-negative.
const std::array<std::pair<int, int>, 19> StandardScaleTable = {{
    {-50, 50}, {-50, 100}, {-50, 150}, {-50, 200}, {0, 50},   {0, 100}, {0, 150},
    {0, 200},  {0, 300},   {0, 400},   {0, 500},   {0, 600},  {0, 700}, {0, 800},
    {0, 900},  {0, 1000},  {0, 1100},  {0, 1200},  {0, 1300},
}};

namespace {

// Derating of the connection's pressure with temperature. The factor is single precision, as
// the catalogue's PN steps were worked out with it: in double 1440 kPa at 250 °C lands just
// above 1600 and needs PN 25.
float NeutralFactor(float t) {
    if (t <= 200)
        return 1;
    // At 300 °C the factor is 1 - 0.002 * 100 = 0.8; at 350 °C both pieces give 0.7.
    if (t <= 350)
        return static_cast<float>(1 - 0.002 * (t - 200));
    return static_cast<float>(0.7 - 0.0012 * (t - 350));
}

float AggressiveFactor(float t) {
    struct Step {
        float upTo;
        double start, from, slope;
    };
    static constexpr Step steps[] = {
        {350, 1, 200, 0.0008},    {400, 0.88, 350, 0.0012},  {435, 0.82, 400, 0.0014},
        {500, 0.77, 435, 0.0015}, {540, 0.67, 500, 0.00175}, {600, 0.6, 540, 0.0022},
        {650, 0.47, 600, 0.0026}, {700, 0.34, 650, 0.0024},  {750, 0.22, 700, 0.00282},
    };
    if (t <= 200)
        return 1;
    // The steps are in ascending upTo, so the first one reached applies: at 420 °C it is 0.82 -
    // 0.0014 * 20 = 0.792. Above 750 °C the factor stays at 0.079.
    for (const Step& s : steps)
        if (t <= s.upTo)
            return static_cast<float>(s.start - s.slope * (t - s.from));
    return 0.079f;
}

// A device grade of an ordered scale covers every required grade up to its own.
bool CoversUpTo(const QStringList& scale, const QString& device, const QString& required) {
    // With device IIB, a required IIA is covered but IIC is not; a grade missing from the scale,
    // an empty one included, fails.
    const qsizetype d = scale.indexOf(device);
    const qsizetype r = scale.indexOf(required);
    return d >= 0 && r >= 0 && r <= d;
}

} // namespace

CTemperature::CTemperature() : Input(std::make_unique<TemperatureInputData>()) {}
CTemperature::~CTemperature() = default;

// The three flags are only read here, never written.
float CTemperature::GetRequiredPN(bool& nonAggressive, bool& weakAggressive,
                                  bool& aggressive) const {
    const TemperatureInputData& in = *Input;
    const float t = in.MaxTemperature;
    const bool neutral = in.Aggressiveness == QStringLiteral("нейтральная");
    const bool corrosive = in.Aggressiveness == QStringLiteral("слабоагрессивная") ||
                           in.Aggressiveness == QStringLiteral("агрессивная");
    const bool resists = weakAggressive || aggressive;
    if (!std::isfinite(in.Overpressure))
        return 0;
    float k = 0;
    // Neutral media rated non-aggressive use the neutral curve up to 450 °C. Corrosive media need
    // a resistant device, as do neutral media from 450 to 1500 °C, and both use the aggressive
    // curve; every other case gives 0.
    if (neutral && nonAggressive && t <= 450)
        k = NeutralFactor(t);
    else if ((corrosive && resists) || (neutral && resists && t > 450 && t <= 1500))
        k = AggressiveFactor(t);
    else
        return 0;

    // At 300 °C with 1200 kPa in a neutral medium, 1200 / 0.8 = 1500, which rounds up to 1600 and
    // gives 16; a value above 100000 is kept as computed.
    float p = in.Overpressure / k;
    if (p <= StandardPressureSeries.front()) {
        p = StandardPressureSeries.front();
    } else {
        const auto at =
            std::lower_bound(StandardPressureSeries.begin(), StandardPressureSeries.end(), p);
        if (at != StandardPressureSeries.end())
            p = *at;
    }
    return p / 100.0f;
}

bool CTemperature::GasGroupFits(const QString& deviceGroup) const {
    static const QStringList groups = {QStringLiteral("IIA"), QStringLiteral("IIB"),
                                       QStringLiteral("IIC")};
    return CoversUpTo(groups, deviceGroup, Input->GasGroup);
}

bool CTemperature::TemperatureClassFits(const QString& deviceClass) const {
    static const QStringList classes = {QStringLiteral("T1"), QStringLiteral("T2"),
                                        QStringLiteral("T3"), QStringLiteral("T4"),
                                        QStringLiteral("T5"), QStringLiteral("T6")};
    return CoversUpTo(classes, deviceClass, Input->TemperatureClass);
}

// min and max stay unchanged when no row fits. For 20..250 the rows from {0, 50} on are tried and
// {0, 300} is the first that spans it; for -20..120 the result is {-50, 150}.
void CTemperature::GetStandardScale(int& min, int& max) const {
    const float low = Input->MinTemperature;
    const float high = Input->MaxTemperature;
    const std::size_t first = (low >= 0 && high >= 0) ? 4 : 0;
    for (std::size_t i = first; i < StandardScaleTable.size(); ++i) {
        const auto [rowMin, rowMax] = StandardScaleTable[i];
        if (rowMin <= low && rowMax >= high) {
            min = rowMin;
            max = rowMax;
            return;
        }
    }
}

bool CTemperature::ThreadHasKind(const QString& thread) {
    return TextContains(thread, QStringLiteral("наружная")) ||
           TextContains(thread, QStringLiteral("внутренняя"));
}

QString CTemperature::ThreadWithoutKind(const QString& thread) {
    const QString outer = QStringLiteral("наружная");
    const QString inner = QStringLiteral("внутренняя");
    // "наружная" is tested first, so a text holding both words is cut before that one.
    return TextContains(thread, outer)   ? TextBefore(thread, outer)
           : TextContains(thread, inner) ? TextBefore(thread, inner)
                                         : thread;
}

void CTemperature::SortOrderingCodes(TemperatureOrderingCodesList& rows) {
    composition::SortOrderingCodes(rows);
}

void CTemperature::SortSpecTemplates(TemperatureSpecTemplatesList& rows) {
    composition::SortSpecTemplates(rows);
}
