/*
 * Represents one pressure-transmitter model chosen for one measuring point, optionally with a
 * diaphragm seal whose texts are stored on the object. CheckCodeCriterion evaluates rule-row
 * criteria against two function-local tables and uses the "BangEquals" not-equal spelling. The own
 * code, comment and description are built once, while their text is still empty; the full texts
 * are rebuilt from them at every getter call, with the seal texts joined unless the model codes
 * its seal separately. GetSpecText opens read transactions on both catalogues before any row is
 * loaded, then emits the transmitter's row and, when a seal is attached, a second row for the
 * seal.
 */
#include "ordering/Pressure.h"
#include "catalogue/PermeatorCatalogue.h"
#include "catalogue/PressureCatalogue.h"
#include "ordering/OrderingCriteria.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <optional>

namespace {

using ordering::NumberKind;
using Numeric = ordering::NumericName<CPressure>;
using Text = ordering::TextName<CPressure>;

// These texts are compared with PressureType here, in the pressure mapping functions and in
// ScaleText, so a change must match the input data.
const QString kDifferential = QStringLiteral("разность давлений");
const QString kVacuum = QStringLiteral("разрежение");

// The process pressure a pressure type means: the line pressure for a differential point, the
// vacuum magnitudes turned into pressures for a vacuum point.
double MinProcessPressure(const CPressure& p) {
    // For vacuum, both limits are magnitudes, so 10…60 kPa of vacuum maps to a minimum process
    // pressure of −60.
    if (p.Input->PressureType == kDifferential)
        return p.Input->MinWorkingPressure;
    if (p.Input->PressureType == kVacuum)
        return -p.Input->MaxPressure;
    return p.Input->MinPressure;
}

// Mirrors the minimum: 10…60 kPa of vacuum gives a maximum of −10.
double MaxProcessPressure(const CPressure& p) {
    if (p.Input->PressureType == kDifferential)
        return p.Input->MaxWorkingPressure;
    if (p.Input->PressureType == kVacuum)
        return -p.Input->MinPressure;
    return p.Input->MaxPressure;
}

// Ambient temperatures are compared as whole numbers. Scale and accuracy are cut to thousandths,
// so an accuracy of 0.075f meets "<=0.075" at 75 on both sides.
const std::vector<Numeric>& NumericNames() {
    static const std::vector<Numeric> table = {
        {QStringLiteral("Минимальная температура окр среды, С"),
         [](const CPressure& p) { return double(p.Input->MinAmbientTemperature); },
         NumberKind::Whole},
        {QStringLiteral("Максимальная температура окр среды, С"),
         [](const CPressure& p) { return double(p.Input->MaxAmbientTemperature); },
         NumberKind::Whole},
        {QStringLiteral("Шкала, кПа (макс)"), [](const CPressure& p) { return double(p.ScaleMax); },
         NumberKind::Thousandths},
        {QStringLiteral("Максимальная температура процесса, С"),
         [](const CPressure& p) { return double(p.Input->MaxProcessTemperature); },
         NumberKind::Decimal},
        {QStringLiteral("Минимальная температура процесса, С"),
         [](const CPressure& p) { return double(p.Input->MinProcessTemperature); },
         NumberKind::Decimal},
        {QStringLiteral("Минимальное давление процесса, кПа"), MinProcessPressure,
         NumberKind::Decimal},
        {QStringLiteral("Максимальное давление процесса, кПа"), MaxProcessPressure,
         NumberKind::Decimal},
        {QStringLiteral("Точность измерения, %"),
         [](const CPressure& p) { return double(p.Input->Accuracy); }, NumberKind::Thousandths},
    };
    return table;
}

// "б/о" holds only when none of the four flags is set, and an unlisted value never holds.
bool MediumPropertyHolds(const PressureInputData& in, const QString& v) {
    if (v == QStringLiteral("вязкая"))
        return in.Viscous;
    if (v == QStringLiteral("налипающая"))
        return in.Sticking;
    if (v == QStringLiteral("кристаллизующаяся"))
        return in.Crystallising;
    if (v == QStringLiteral("с твёрдыми включениями"))
        return in.SolidInclusions;
    if (v == QStringLiteral("б/о"))
        return !in.Viscous && !in.Sticking && !in.Crystallising && !in.SolidInclusions;
    return false;
}

// Modes 1 and 2 both count as fitted; any other mode satisfies neither "да" nor "нет".
bool RemoteDiaphragmHolds(std::int32_t mode, const QString& v) {
    if (v == QStringLiteral("да"))
        return mode == 1 || mode == 2;
    return v == QStringLiteral("нет") && mode == 0;
}

const std::vector<Text>& TextNames() {
    static const std::vector<Text> table = {
        {QStringLiteral("Модель"),
         [](const CPressure& p, const QString& v) { return p.TechData->ModelName == v; }},
        {QStringLiteral("Кроме модели"),
         [](const CPressure& p, const QString& v) { return p.TechData->ModelName != v; }},
        {QStringLiteral("DN"),
         [](const CPressure& p, const QString& v) { return StrToInt(v) == p.Input->DN; }},
        {QStringLiteral("PN"),
         [](const CPressure& p, const QString& v) {
             // Both sides pass through TruncToInt32 and must produce equal results. A value that
             // gives no result never holds.
             const auto number = TruncToInt32(StrToFloat(v));
             return number && number == TruncToInt32(p.Input->PN);
         }},
        {QStringLiteral("Выходной сигнал"),
         [](const CPressure& p, const QString& v) { return p.Input->OutputSignal == v; }},
        {QStringLiteral("Присоединительная резьба"),
         [](const CPressure& p, const QString& v) { return p.Input->ConnectionThread == v; }},
        {QStringLiteral("Тип присоединения"),
         [](const CPressure& p, const QString& v) { return p.Input->ConnectionType == v; }},
        {QStringLiteral("Тип уплотнительной поверхности"),
         [](const CPressure& p, const QString& v) {
             // A match on either of the two sealing surfaces is enough.
             return p.Input->SealingSurface2 == v || p.Input->SealingSurface1 == v;
         }},
        {QStringLiteral("Свойства среды"),
         [](const CPressure& p, const QString& v) { return MediumPropertyHolds(*p.Input, v); }},
        {QStringLiteral("Агрессивность"),
         [](const CPressure& p, const QString& v) { return p.Input->Aggressiveness == v; }},
        {QStringLiteral("Монтаж"),
         [](const CPressure& p, const QString& v) { return p.Input->Mounting == v; }},
        {QStringLiteral("Выносная мембрана"),
         [](const CPressure& p, const QString& v) { return RemoteDiaphragmHolds(p.RemoteDiaphragm, v); }},
        {QStringLiteral("Взрывозащита"),
         [](const CPressure& p, const QString& v) { return p.Input->ExProtection == v; }},
        {QStringLiteral("Тип давления"),
         [](const CPressure& p, const QString& v) { return p.Input->PressureType == v; }},
        {QStringLiteral("Индикация по месту"),
         [](const CPressure& p, const QString& v) { return p.Input->LocalIndication == v; }},
        {QStringLiteral("Тип среды"),
         [](const CPressure& p, const QString& v) { return p.Input->MediumType == v; }},
        {QStringLiteral("Тип контакта 1"),
         [](const CPressure& p, const QString& v) { return p.Input->ContactType1 == v; }},
        {QStringLiteral("Тип контакта 2"),
         [](const CPressure& p, const QString& v) { return p.Input->ContactType2 == v; }},
    };
    return table;
}

} // namespace

// Both catalogues are held by reference.
CPressure::CPressure(CPressureBase& catalogue, CPermeatorBase& sealCatalogue)
    : Catalogue(catalogue), SealCatalogue(sealCatalogue) {}
CPressure::~CPressure() = default;

void CPressure::LoadOrderingCodes(QString key) {
    Catalogue.LoadOrderingCodes(key, OrderingCodes);
}

void CPressure::LoadSpecTemplates(QString key) {
    Catalogue.LoadSpecTemplates(key, SpecTemplates);
}

// The full texts are reassigned at each call, so repeated calls do not pile up the seal's texts.
void CPressure::GetOrderingCode() {
    if (OwnCode.isEmpty())
        BuildOrderingCode();
    FullCode = OwnCode;
    FullComment = OwnComment;
    // The seal is joined only when one is attached and the model does not code it separately.
    if (!PermeatorModel.isEmpty() && !TechData->SeparatePermeatorCode) {
        FullCode += QStringLiteral("в комплекте с ") + PermeatorCode;
        FullComment += PermeatorComment;
    }
}

// Follows the same rule as GetOrderingCode, with a line break after "в комплекте с".
void CPressure::GetSpecDescription() {
    if (OwnDescription.isEmpty())
        BuildSpecDescription();
    FullDescription = OwnDescription;
    if (!PermeatorModel.isEmpty() && !TechData->SeparatePermeatorCode)
        FullDescription += QStringLiteral("в комплекте с\n ") + PermeatorDescription;
}

// The results are appended to the own texts, and rows are keyed by OCKey rather than by the model
// name.
bool CPressure::BuildOrderingCode() {
    const composition::CodeTexts texts = composition::BuildOrderingCode(
        OrderingCodes, [&](auto&) { LoadOrderingCodes(TechData->OCKey); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        AdoptedCodes);
    OwnCode += texts.Code;
    OwnComment += texts.Comment;
    return true;
}

void CPressure::SortOrderingCodes() {
    composition::SortOrderingCodes(OrderingCodes);
}

// Uses a different not-equal spelling from the seal's check, so the same rule text can read
// differently for the two kinds.
bool CPressure::CheckCodeCriterion(QString name, QString value) const {
    return ordering::CheckCriterion(*this, NumericNames(), TextNames(), AdoptedCodes,
                                    composition::NotEqualSpelling::BangEquals, name, value);
}

bool CPressure::BuildSpecDescription() {
    OwnDescription += composition::BuildSpecDescription(
        SpecTemplates, [&](auto&) { LoadSpecTemplates(TechData->OCKey); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        [&](const QString& text) {
            // The "<S>" mark receives the scale text built for the pressure type.
            return composition::ReplaceFirst(text, QStringLiteral("<S>"), ScaleText());
        });
    return true;
}

void CPressure::SortSpecTemplates() {
    composition::SortSpecTemplates(SpecTemplates);
}

// For vacuum, ScaleMin 0 and ScaleMax 100 give "0...-100 кПа". For "избыточное-разрежение",
// ScaleMin −100 and ScaleMax 250 give "-100...150 кПа", because the upper bound is their sum.
QString CPressure::ScaleText() const {
    const QString min = ordering::FiveDigitText(ScaleMin);
    const QString& type = Input->PressureType;
    if (type == kVacuum)
        return min + QStringLiteral("...-") + ordering::FiveDigitText(ScaleMax) +
               QStringLiteral(" кПа");
    if (type == QStringLiteral("абсолютное"))
        return min + QStringLiteral("...") + ordering::FiveDigitText(ScaleMax) +
               QStringLiteral(" кПа (абс.)");
    if (type == QStringLiteral("избыточное-разрежение"))
        return min + QStringLiteral("...") + ordering::FiveDigitText(ScaleMax + ScaleMin) +
               QStringLiteral(" кПа");
    return min + QStringLiteral("...") + ordering::FiveDigitText(ScaleMax) + QStringLiteral(" кПа");
}

bool CPressure::GetSpecText(QString tag, FormattedSpecRecord& first, FormattedSpecRecord& second,
                            std::int32_t& count) {
    // The code, the description and the producers' names read one state of the catalogue.
    catalogue::ReadTransaction reads(Catalogue.DatabaseConnection());
    // The second transaction exists only with a seal. Both live until the function returns,
    // covering the builds and the producer lookups.
    std::optional<catalogue::ReadTransaction> sealReads;
    if (!PermeatorModel.isEmpty())
        sealReads.emplace(SealCatalogue.DatabaseConnection());
    const QString designation = GetPositionDesignation(tag);
    // These may load rule rows, which is why they run after the transactions are open. The rows
    // below take the own texts, so the seal is not repeated inside the first row.
    GetOrderingCode();
    GetSpecDescription();
    first = {designation,
             OwnDescription,
             OwnCode,
             Catalogue.GetProducerFullName(TechData->Producer),
             QStringLiteral("шт."),
             QStringLiteral("1")};
    // Count tells the caller how many of the two records are filled.
    count = 1;
    if (!PermeatorModel.isEmpty()) {
        // A differential point gets two seals, and any other type gets one.
        second = ordering::SealSpecRow(
            designation, PermeatorDescription, PermeatorCode,
            SealCatalogue.GetProducerFullName(PermeatorProducer),
            Input->PressureType == kDifferential ? QStringLiteral("2") : QStringLiteral("1"));
        count = 2;
    }
    return true;
}

QString CPressure::GetPositionDesignation(QString tag) const {
    // Differential letters are kept, so an analog "PD12" gives "PDT12".
    return ordering::PositionDesignation(tag, Input->SignalKind, Input->LocalIndication, true);
}
