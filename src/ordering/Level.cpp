/*
 * Composes the ordering code and specification text of a level-meter model from the catalogue's
 * rule rows. CheckCodeCriterion looks each rule's name up in two fixed tables and hands both to
 * ordering::CheckCriterion. One table maps numeric criteria to a value read from the meter, with
 * an optional kind and tolerances; the other maps text criteria to a predicate. BuildOrderingCode
 * and BuildSpecDescription pass that check and a loader of the model's rule rows to the
 * composition helpers. GetOrderingCode and GetSpecDescription build once and append the seal's
 * texts, and GetSpecText turns everything into one or two specification rows.
 */
#include "ordering/Level.h"
#include "catalogue/LevelCatalogue.h"
#include "catalogue/PermeatorCatalogue.h"
#include "ordering/OrderingCriteria.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <optional>

namespace {

using ordering::NumberKind;
using ordering::Tolerances;
using Numeric = ordering::NumericName<CLEVEL>;
using Text = ordering::TextName<CLEVEL>;

constexpr Tolerances kHundredth{0.01f, 0.01f, 0.01f};

// Division that rounds toward negative infinity where C++ truncates toward zero. Example:
// FloorDiv(-7, 2) is -3, then minus 1, giving -4. A zero remainder or equal signs leave the
// quotient as it is.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Ceiling by negating the floor of the negated dividend: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// Built once on first use. The names must match the rule rows letter for letter. Entries that give
// no kind or tolerances leave those members at their default values.
const std::vector<Numeric>& NumericNames() {
    static const std::vector<Numeric> table = {
        {QStringLiteral("Минимальный измеряемый уровень, м"),
         [](const CLEVEL& l) { return double(l.Input->MinLevel); }, NumberKind::Decimal,
         kHundredth},
        {QStringLiteral("Максимальный измеряемый уровень, м"),
         [](const CLEVEL& l) { return double(l.Input->MaxLevel); }, NumberKind::Decimal,
         kHundredth},
        {QStringLiteral("Максимальное давление процесса, кПа"),
         [](const CLEVEL& l) { return double(l.Input->MaxProcessPressure); }},
        {QStringLiteral("Шкала, кПа (макс)"), [](const CLEVEL& l) { return double(l.ScaleMax); }},
        {QStringLiteral("Минимальная температура процесса, С"),
         [](const CLEVEL& l) { return double(l.Input->MinProcessTemperature); }},
        {QStringLiteral("Максимальная температура процесса, С"),
         [](const CLEVEL& l) { return double(l.Input->MaxProcessTemperature); }},
        {QStringLiteral("Высота ёмкости, м"), [](const CLEVEL& l) { return double(l.Input->TankHeight); }},
        {QStringLiteral("Диэлектрическая проницаемость"),
         [](const CLEVEL& l) { return double(l.Input->DielectricConstant); }, NumberKind::Decimal,
         kHundredth},
        {QStringLiteral("Составная высоты ёмкости (дес. м)"),
         [](const CLEVEL& l) { return double(SplitTankHeight(l.Input->TankHeight).Tens); }},
        {QStringLiteral("Составная высоты ёмкости (ед. м)"),
         [](const CLEVEL& l) { return double(SplitTankHeight(l.Input->TankHeight).Units); }},
        {QStringLiteral("Составная высоты ёмкости (дес. см)"),
         [](const CLEVEL& l) { return double(SplitTankHeight(l.Input->TankHeight).Tenths); }},
        {QStringLiteral("Разность D-H, м"),
         [](const CLEVEL& l) { return double(l.Input->TankHeight - l.Input->MaxLevel); },
         NumberKind::Decimal, Tolerances{0, 0.01f, 0}},
        {QStringLiteral("Давление гидрост. столба заполн. жидкости, кПа"),
         [](const CLEVEL& l) { return double(l.FillFluidPressure); }},
        {QStringLiteral("Разность Pf-Pmax, кПа"),
         [](const CLEVEL& l) { return double(l.DifferencePfPmax); }},
        {QStringLiteral("Разность P2-Pf, кПа"), [](const CLEVEL& l) { return double(l.DifferenceP2Pf); }},
        {QStringLiteral("Разность Pf-P1, кПа"), [](const CLEVEL& l) { return double(l.DifferencePfP1); }},
        {QStringLiteral("Длина сенсора, мм"), [](const CLEVEL& l) { return double(l.SensorLength); }},
        {QStringLiteral("Максимальный диапазон измерения уровня, м"),
         [](const CLEVEL& l) { return double(l.Input->MaxLevel - l.Input->MinLevel); },
         NumberKind::Decimal, kHundredth},
        {QStringLiteral("Минимальная температура окр среды, С"),
         [](const CLEVEL& l) { return double(l.Input->MinAmbientTemperature); }, NumberKind::Whole},
        {QStringLiteral("Максимальная температура окр среды, С"),
         [](const CLEVEL& l) { return double(l.Input->MaxAmbientTemperature); }, NumberKind::Whole},
        {QStringLiteral("Точность измерения, %"), [](const CLEVEL& l) { return double(l.Input->Accuracy); },
         NumberKind::Decimal, Tolerances{0.001f, 0.001f, 0.001f}},
    };
    return table;
}

// A value passes when the flag it names is set. Several flags can hold at once, and any other
// value fails.
bool MediumPropertyHolds(const LevelInputData& in, const QString& v) {
    return (in.NoSpecialProperties && v == QStringLiteral("б/о")) ||
           (in.Viscous && v == QStringLiteral("вязкая")) ||
           (in.Sticking && v == QStringLiteral("налипающая")) ||
           (in.Crystallising && v == QStringLiteral("кристаллизующаяся")) ||
           (in.SolidInclusions && v == QStringLiteral("с твёрдыми включениями"));
}

// Accepts every value, so rules keyed on these names never filter a meter out.
bool Always(const CLEVEL&, const QString&) {
    return true;
}

// Most predicates compare the rule's value exactly, case included, with one input field.
const std::vector<Text>& TextNames() {
    static const std::vector<Text> table = {
        {QStringLiteral("Тип монтажа"),
         [](const CLEVEL& l, const QString& v) { return l.Input->MountingType == v; }},
        {QStringLiteral("Выносная мембрана"),
         [](const CLEVEL& l, const QString& v) {
             // Only "да" and "нет" can match, keyed on whether RemoteDiaphragm is empty; any other
             // value fails.
             return (v == QStringLiteral("да") && !l.RemoteDiaphragm.isEmpty()) ||
                    (v == QStringLiteral("нет") && l.RemoteDiaphragm.isEmpty());
         }},
        {QStringLiteral("Агрессивность"),
         [](const CLEVEL& l, const QString& v) { return l.Input->Aggressiveness == v; }},
        {QStringLiteral("Тип уровня"),
         [](const CLEVEL& l, const QString& v) { return l.Input->LevelType == v; }},
        {QStringLiteral("Тип среды"),
         [](const CLEVEL& l, const QString& v) { return l.Input->MediumType == v; }},
        {QStringLiteral("Взрывозащита"),
         [](const CLEVEL& l, const QString& v) { return l.Input->ExProtection == v; }},
        {QStringLiteral("Свойства среды"),
         [](const CLEVEL& l, const QString& v) { return MediumPropertyHolds(*l.Input, v); }},
        {QStringLiteral("Индикация по месту"),
         [](const CLEVEL& l, const QString& v) { return l.Input->LocalIndication == v; }},
        {QStringLiteral("Напряжение питания"),
         [](const CLEVEL& l, const QString& v) { return l.Input->SupplyVoltage == v; }},
        {QStringLiteral("DN"),
         [](const CLEVEL& l, const QString& v) { return QString::number(l.Input->DN) == v; }},
        // The shortest text of the 32-bit value, so "1,6" matches PN 1.6.
        {QStringLiteral("PN"),
         [](const CLEVEL& l, const QString& v) { return FloatToShortStr(l.Input->PN) == v; }},
        {QStringLiteral("Тип уплотнительной поверхности"),
         [](const CLEVEL& l, const QString& v) {
             // Either of the two sealing surfaces satisfies the rule.
             return l.Input->SealingSurface1 == v || l.Input->SealingSurface2 == v;
         }},
        {QStringLiteral("Тип контакта 1"),
         [](const CLEVEL& l, const QString& v) { return l.Input->ContactType1 == v; }},
        {QStringLiteral("Тип контакта 2"),
         [](const CLEVEL& l, const QString& v) { return l.Input->ContactType2 == v; }},
        {QStringLiteral("Количество символов"), Always},
        {QStringLiteral("Заполняющий символ"), Always},
        {QStringLiteral("Место вставки символа"), Always},
        {QStringLiteral("Термоизолятор"),
         [](const CLEVEL& l, const QString&) { return l.ThermalInsulator; }},
        {QStringLiteral("Модель"),
         [](const CLEVEL& l, const QString& v) { return l.TechData->LevelModel == v; }},
        {QStringLiteral("Кроме модели"),
         [](const CLEVEL& l, const QString& v) { return l.TechData->LevelModel != v; }},
        {QStringLiteral("Присоединительная резьба"),
         [](const CLEVEL& l, const QString& v) { return l.Input->ConnectionThread == v; }},
        {QStringLiteral("Выходной сигнал"),
         [](const CLEVEL& l, const QString& v) { return l.Input->OutputSignal == v; }},
        {QStringLiteral("Тип присоединения"),
         [](const CLEVEL& l, const QString& v) { return l.Input->ConnectionType == v; }},
    };
    return table;
}

} // namespace

// Splits the height by integer division of the height scaled by 10⁶. Example: 23.4 m gives
// 23,400,000, so Tens = 10·2 = 20, Units = 24 − 20 = 4, Tenths = 234 − 230 = 4. For exactly 20 m,
// Units is 0 because the ceiling is 20 itself.
TankHeightParts SplitTankHeight(float height) {
    constexpr std::int64_t kMicro = 1'000'000;
    const auto micro = DecimalUnits(height, kMicro);
    // No scaled value leaves all three parts at zero.
    if (!micro)
        return {};
    TankHeightParts parts;
    parts.Tens = 10 * FloorDiv(*micro, 10 * kMicro);
    parts.Units = CeilDiv(*micro, kMicro) - parts.Tens;
    parts.Tenths = FloorDiv(*micro, kMicro / 10) - 10 * FloorDiv(*micro, kMicro);
    return parts;
}

CLEVEL::CLEVEL(CLevelBase& catalogue, CPermeatorBase& sealCatalogue)
    : Catalogue(catalogue), SealCatalogue(sealCatalogue) {}
CLEVEL::~CLEVEL() = default;

void CLEVEL::LoadOrderingCodes(QString key) {
    Catalogue.LoadOrderingCodes(key, OrderingCodes);
}

void CLEVEL::LoadSpecTemplates(QString key) {
    Catalogue.LoadSpecTemplates(key, SpecTemplates);
}

void CLEVEL::GetOrderingCode() {
    // The code is built only while OwnCode is empty, and later calls reuse it. The seal's suffix
    // goes into FullCode, never into OwnCode.
    if (OwnCode.isEmpty())
        BuildOrderingCode();
    FullCode = OwnCode;
    FullComment = OwnComment;
    // The seal's texts are joined only when a seal model is set and its object exists; otherwise
    // the full texts equal the meter's own.
    if (!PermeatorModel.isEmpty() && Permeator) {
        Permeator->GetOrderingCode(PermeatorCode, PermeatorComment);
        FullCode += QStringLiteral("в комплекте с ") + PermeatorCode;
        FullComment += QStringLiteral("\nв комплекте с\n") + PermeatorComment;
    }
}

void CLEVEL::GetSpecDescription() {
    if (OwnDescription.isEmpty())
        BuildSpecDescription();
    FullDescription = OwnDescription;
    if (!PermeatorModel.isEmpty() && Permeator) {
        Permeator->GetSpecDescription(PermeatorDescription);
        FullDescription += QStringLiteral("\nв комплекте с\n") + PermeatorDescription;
    }
}

bool CLEVEL::BuildOrderingCode() {
    // The second lambda reloads the rule rows by the model's key when the helper asks for them.
    // Each rule is checked through CheckCodeCriterion, and AdoptedCodes is passed along.
    const composition::CodeTexts texts = composition::BuildOrderingCode(
        OrderingCodes, [&](auto&) { LoadOrderingCodes(TechData->LevelModelOCKey); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        AdoptedCodes);
    // Appends rather than assigns; GetOrderingCode calls this only while OwnCode is empty.
    OwnCode += texts.Code;
    OwnComment += texts.Comment;
    return true;
}

void CLEVEL::SortOrderingCodes() {
    composition::SortOrderingCodes(OrderingCodes);
}

bool CLEVEL::CheckCodeCriterion(QString name, QString value) const {
    // The code and the description share this check against the static tables above.
    return ordering::CheckCriterion(*this, NumericNames(), TextNames(), AdoptedCodes,
                                    composition::NotEqualSpelling::Bang, name, value);
}

bool CLEVEL::BuildSpecDescription() {
    OwnDescription += composition::BuildSpecDescription(
        SpecTemplates, [&](auto&) { LoadSpecTemplates(TechData->LevelModelOCKey); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        [&](const QString& text) { return ReplacePlaceholder(text); });
    return true;
}

void CLEVEL::SortSpecTemplates() {
    composition::SortSpecTemplates(SpecTemplates);
}

QString CLEVEL::ReplacePlaceholder(const QString& text) const {
    // Only the first marker is replaced, and its value depends on the exact text before it. That
    // value is the error with two decimals or the sensor length as a whole number; any other
    // prefix gets an empty value. Example: "Длина сенсора: <S> мм" with SensorLength 250 yields
    // "Длина сенсора: 250 мм".
    static const QString marker = QStringLiteral("<S>");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return text;
    const QString before = text.left(at);
    QString value;
    if (before == QStringLiteral("Погрешность измерения: "))
        value = ordering::TwoDecimalText(MeasurementError);
    else if (before == QStringLiteral("Длина сенсора: ") ||
             before == QStringLiteral("Длина монтажной части: "))
        value = QString::number(SensorLength);
    return composition::ReplaceFirst(text, marker, value);
}

bool CLEVEL::GetSpecText(QString tag, FormattedSpecRecord& first, FormattedSpecRecord& second,
                         std::int32_t& count) {
    // The code, the description and the producers' names read one state of the catalogue.
    catalogue::ReadTransaction reads(Catalogue.DatabaseConnection());
    // The seal's catalogue is read inside a transaction only when a seal is attached. Both
    // transactions end when the method returns.
    std::optional<catalogue::ReadTransaction> sealReads;
    if (!PermeatorModel.isEmpty())
        sealReads.emplace(SealCatalogue.DatabaseConnection());
    const QString designation = GetPositionDesignation(tag);
    // These calls fill OwnCode and OwnDescription and, when the seal object exists, the seal's
    // code and description used below.
    GetOrderingCode();
    GetSpecDescription();
    // The meter's row carries its own texts, not the Full ones, since the seal gets a row of its
    // own.
    first = {designation,
             OwnDescription,
             OwnCode,
             Catalogue.GetProducerFullName(TechData->Producer),
             QStringLiteral("шт."),
             QStringLiteral("1")};
    count = 1;
    if (!PermeatorModel.isEmpty()) {
        // Quantity "2" whatever the meter: kept as the rows have always carried it.
        second = ordering::SealSpecRow(designation, PermeatorDescription, PermeatorCode,
                                       SealCatalogue.GetProducerFullName(PermeatorProducer),
                                       QStringLiteral("2"));
        // count tells the caller whether second was filled; with no seal, second is left
        // untouched.
        count = 2;
    }
    return true;
}

QString CLEVEL::GetPositionDesignation(QString tag) const {
    return ordering::PositionDesignation(tag, Input->SignalKind, Input->LocalIndication, false);
}
