/*
 * Checks a flow meter's secondary transducer against the measuring point and builds its ordering
 * code and specification text. Check runs eleven tests in a fixed order and stops at the first
 * failure, and some of them write results back: CheckCableLength rounds the required cable length
 * up to a catalogue length, CheckExplosionProtection keeps the chosen Ex designation, category,
 * class and ambient limits, and CheckIndicator keeps the indicator's ambient limits, which
 * CheckAmbientTemperature then combines. The code texts are built on first request and cached in
 * members.
 */
#include "flow/FlowTransducer.h"
#include "catalogue/FlowCatalogue.h"
#include "flow/FlowCriteria.h"
#include "platform/core/NumberRules.h"

#include <algorithm>
#include <array>
#include <cmath>

CFlowTransducer::CFlowTransducer(CFlowBase& catalogue) : CFlowCodes(catalogue) {}

CFlowTransducer::~CFlowTransducer() = default;

void CFlowTransducer::LoadTechData(QString name) {
    Catalogue().LoadTransducerModel(name, TechData, Rows);
}

void CFlowTransducer::LoadBufferedTechData(QString name, int flag) {
    Catalogue().GetBufferedTransducerModel(name, TechData, Rows, flag);
}

// CheckAmbientTemperature runs the explosion and indicator checks again itself, so it also works
// when called alone; inside Check the second run gives the same result, since neither rows nor the
// inputs they read have changed. CheckCableLength runs before the rest and may raise
// Input.CableLength.
bool CFlowTransducer::Check() {
    return CheckFlowKind() && CheckSignalKind() && CheckOutputSignal() && CheckMeterType() &&
           CheckPowerSource() && CheckCableLength() && CheckExplosionProtection() &&
           CheckIndicator() && CheckAmbientTemperature() && CheckAccuracy() &&
           CheckDiscreteSettings();
}

// Only the two exact texts are recognised; any other flow kind fails.
bool CFlowTransducer::CheckFlowKind() const {
    return (Input.FlowKind == QStringLiteral("объемный") && TechData.Volume) ||
           (Input.FlowKind == QStringLiteral("массовый") && TechData.Mass);
}

bool CFlowTransducer::CheckSignalKind() const {
    return (Input.ControlType == QStringLiteral("аналоговый") && TechData.Analog) ||
           (Input.ControlType == QStringLiteral("дискретный") && TechData.Discrete);
}

bool CFlowTransducer::CheckOutputSignal() const {
    return std::any_of(Rows.OutputSignals.begin(), Rows.OutputSignals.end(),
                       [&](const auto& r) { return r.OutputSignal == Input.OutputSignal; });
}

bool CFlowTransducer::CheckMeterType() const {
    return (Input.MeterType == QStringLiteral("интегрированный") && TechData.Integral) ||
           (Input.MeterType == QStringLiteral("разнесенный полевой") && TechData.DistantField) ||
           (Input.MeterType == QStringLiteral("разнесенный щитовой") && TechData.DistantPanel);
}

bool CFlowTransducer::CheckPowerSource() const {
    return std::any_of(Rows.PowerSources.begin(), Rows.PowerSources.end(),
                       [&](const auto& r) { return r.PowerSource == Input.PowerSource; });
}

// With lengths listed in ascending order this picks the smallest one not below the requirement.
// Example: rows 10, 25, 50 and a requirement of 20 give 25, which replaces the requirement; a
// requirement of 60 fails; an empty list passes and leaves the requirement unchanged.
bool CFlowTransducer::CheckCableLength() {
    const auto& rows = Rows.SignalCables;
    if (rows.empty())
        return true;
    const std::int32_t required = Input.CableLength;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].CableLength >= required && (i == 0 || rows[i - 1].CableLength < required)) {
            Input.CableLength = rows[i].CableLength;
            return true;
        }
    }
    return false;
}

bool CFlowTransducer::CheckBlendCategory(const QString& rowCategory) const {
    return BlendCategoryFits(rowCategory, Input.BlendCategory);
}

bool CFlowTransducer::CheckTemperatureClass(const QString& rowClass) const {
    return TemperatureClassFits(rowClass, Input.TemperatureClass);
}

bool CFlowTransducer::CheckExplosionProtection() {
    auto& rows = Rows.ImplosionProtection;
    // Sorts the rows in place by the class text, equal classes keeping their order, so the first
    // acceptable row in that order is the one taken.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.TemperatureClass < b.TemperatureClass;
    });
    // Either intrinsic-safety designation satisfies a requirement of the other.
    const auto intrinsic = [](const QString& t) {
        return t == QStringLiteral("Exi") || t == QStringLiteral("Ex di");
    };
    const QString& required = Input.ExProtection;
    for (const auto& row : rows) {
        if (row.OutputSignal != Input.OutputSignal)
            continue;
        // A requirement without protection accepts only ordinary rows and skips the category and
        // class tests, so the stored category and class keep whatever they held before.
        if (required == QStringLiteral("без взрывозащиты")) {
            if (row.ImplosionProtection != QStringLiteral("обычное"))
                continue;
            ExDesignation = required;
        } else if ((intrinsic(required) && intrinsic(row.ImplosionProtection)) ||
                   (required == QStringLiteral("Exd") &&
                    row.ImplosionProtection == QStringLiteral("Exd"))) {
            if (!CheckBlendCategory(row.BlendCategory) ||
                !CheckTemperatureClass(row.TemperatureClass))
                continue;
            ExDesignation = row.ImplosionProtection;
            ExBlendCategory = row.BlendCategory;
            ExTemperatureClass = row.TemperatureClass;
        } else {
            continue;
        }
        // Whichever branch accepted the row, its ambient limits are kept for
        // CheckAmbientTemperature.
        ExAmbientMin = row.MinAmbientTemperature;
        ExAmbientMax = row.MaxAmbientTemperature;
        return true;
    }
    return false;
}

bool CFlowTransducer::CheckIndicator() {
    // No indicator clears the limits to 0, which CheckAmbientTemperature reads as no limit; any
    // answer other than the two expected texts fails.
    if (Input.LocalIndication == QStringLiteral("нет")) {
        IndicatorAmbientMin = 0;
        IndicatorAmbientMax = 0;
        return true;
    }
    if (Input.LocalIndication != QStringLiteral("да"))
        return false;
    // The first row that has an indicator supplies its limits.
    for (const auto& row : Rows.Indicators) {
        if (row.Indicator) {
            IndicatorAmbientMin = row.MinAmbientTemperature;
            IndicatorAmbientMax = row.MaxAmbientTemperature;
            return true;
        }
    }
    return false;
}

bool CFlowTransducer::CheckAmbientTemperature() {
    if (!CheckExplosionProtection() || !CheckIndicator())
        return false;
    std::int32_t low = ExAmbientMin;
    std::int32_t high = ExAmbientMax;
    // A nonzero indicator bound narrows the Ex range. Example: Ex -40..60 with indicator -20..50
    // gives -20..50, so a point needing -30..40 fails because -20 is above -30.
    if (IndicatorAmbientMin != 0 && IndicatorAmbientMin > low)
        low = IndicatorAmbientMin;
    if (IndicatorAmbientMax != 0 && IndicatorAmbientMax < high)
        high = IndicatorAmbientMax;
    return low <= Input.MinAmbientTemperature && high >= Input.MaxAmbientTemperature;
}

// Root-sum-square in double: a meter accuracy of 0.3 and an own accuracy of 0.4 combine to 0.5,
// which passes only when the required accuracy is at least 0.5.
bool CFlowTransducer::CheckAccuracy() const {
    const double meter = MeterAccuracy;
    const double own = TechData.BaseAccuracy;
    const auto combined = static_cast<float>(std::sqrt(meter * meter + own * own));
    return combined <= Input.Accuracy;
}

bool CFlowTransducer::CheckDiscreteSettings() const {
    // Only discrete control needs a fitting settings row; any other control type passes.
    if (Input.ControlType != QStringLiteral("дискретный"))
        return true;
    return std::any_of(Rows.DiscreteSettings.begin(), Rows.DiscreteSettings.end(),
                       [&](const auto& r) {
                           return DiscreteRowFits(r.NumOfSettings, r.NO1, r.NC1, r.NO2, r.NC2,
                                                  Input);
                       });
}

bool CFlowTransducer::GetOrderingCode(QString& code, QString& explanation) {
    // Builds only while the code is empty, so a build that raised is tried again on the next call.
    if (OrderingCode.isEmpty())
        BuildOrderingCode(TechData.FlowTransducerOC, 2, OrderingCode, CodeText);
    code = OrderingCode;
    explanation = CodeText;
    return true;
}

bool CFlowTransducer::GetSpecDescription(QString& description) {
    if (SpecDescription.isEmpty())
        BuildSpecDescription(TechData.FlowTransducerOC, 3, SpecDescription, 0, 0);
    description = SpecDescription;
    return true;
}

// Conversion errors reach the caller.
bool CFlowTransducer::CheckCodeCriterion(QString name, QString value) {
    using namespace flowcriteria;
    // Answers in a fixed order: the leading step, then numeric criteria, then the input's text
    // criteria, then the names below; an unknown name does not hold.
    if (const auto leading = LeadingStepHolds(name, value, AdoptedRows))
        return *leading;
    if (const NumericName* numeric = FindNumeric(name)) {
        Quantity quantity = InputQuantity(Input, numeric->Quantity);
        // For pressure loss the criterion compares with the point's allowed maximum loss.
        if (numeric->Quantity == Numeric::PressureLoss)
            quantity = Input.MaxPressureLoss;
        return NumericHolds(*numeric, quantity, value);
    }
    if (const auto text = InputTextHolds(Input, name, value))
        return *text;
    if (name == QStringView(u"Тип уплотнительной поверхности"))
        return value == Input.SealingSurface;
    if (name == QStringView(u"Модель") || name == QStringView(u"Модель преобразователя"))
        return value == TechData.FlowTransducer;
    // For a requirement without protection this holds the requirement's own text.
    if (name == QStringView(u"Взрывозащита"))
        return value == ExDesignation;
    if (name == QStringView(u"Температурный класс"))
        return value == ExTemperatureClass;
    return false;
}
