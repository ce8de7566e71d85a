/*
 * Represents one diaphragm-seal model. It reads rule rows from its catalogue under the model name
 * and composes an ordering code, comment and description through the shared composition. Each
 * criterion in those rows goes through CheckCodeCriterion, which looks the name up in two
 * function-local tables of field readers and uses the "Bang" not-equal spelling. The getters build
 * only while their text is still empty and then copy it out. Builds append to the stored texts,
 * and the "<S>" mark in description templates receives the capillary length.
 */
#include "ordering/Permeator.h"
#include "catalogue/PermeatorCatalogue.h"
#include "ordering/OrderingCriteria.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

namespace {

using ordering::NumberKind;
using Numeric = ordering::NumericName<CPERMEATOR>;
using Text = ordering::TextName<CPERMEATOR>;

// The table is built on first use and shared by every object. All rows are Decimal with zero
// tolerances, so comparisons are exact at single precision.
const std::vector<Numeric>& NumericNames() {
    static const std::vector<Numeric> table = {
        {QStringLiteral("Минимальная температура процесса"),
         [](const CPERMEATOR& p) { return double(p.Input->MinProcessTemperature); },
         NumberKind::Decimal},
        {QStringLiteral("Максимальная температура процесса"),
         [](const CPERMEATOR& p) { return double(p.Input->MaxProcessTemperature); },
         NumberKind::Decimal},
        {QStringLiteral("Длина капилляра"),
         [](const CPERMEATOR& p) { return double(p.CapillaryLength); }, NumberKind::Decimal},
        {QStringLiteral("Условное давление"),
         [](const CPERMEATOR& p) { return double(p.NominalPressure); }, NumberKind::Decimal},
    };
    return table;
}

// Any value other than "да" or "нет" never holds.
bool YesNo(bool flag, const QString& value) {
    return (value == QStringLiteral("да") && flag) || (value == QStringLiteral("нет") && !flag);
}

// "Конфигурация" runs the value through StrToInt, so a non-number raises a conversion error that
// CheckCriterion names. "DN" compares texts, so "050" does not match 50. "Кроме модели" holds for
// every model but the one named.
const std::vector<Text>& TextNames() {
    static const std::vector<Text> table = {
        {QStringLiteral("Агрессивность"),
         [](const CPERMEATOR& p, const QString& v) { return p.Input->Aggressiveness == v; }},
        {QStringLiteral("Конфигурация"),
         [](const CPERMEATOR& p, const QString& v) { return StrToInt(v) == p.Input->Configuration; }},
        {QStringLiteral("Вакуум"),
         [](const CPERMEATOR& p, const QString& v) { return YesNo(p.Input->Vacuum, v); }},
        {QStringLiteral("Присоединение к процессу"),
         [](const CPERMEATOR& p, const QString& v) { return p.Input->ProcessConnection == v; }},
        {QStringLiteral("Тип монтажа"),
         [](const CPERMEATOR& p, const QString& v) { return p.Input->MountingType == v; }},
        {QStringLiteral("Тип уплотнительной поверхности"),
         [](const CPERMEATOR& p, const QString& v) { return p.SealingSurface == v; }},
        {QStringLiteral("DN"),
         [](const CPERMEATOR& p, const QString& v) { return QString::number(p.DN) == v; }},
        // The shortest text of the 32-bit value, so "1,6" matches PN 1.6.
        {QStringLiteral("PN"),
         [](const CPERMEATOR& p, const QString& v) { return FloatToShortStr(p.NominalPressure) == v; }},
        {QStringLiteral("Модель датчика"),
         [](const CPERMEATOR& p, const QString& v) { return p.Input->InstrumentModel == v; }},
        {QStringLiteral("Модель"),
         [](const CPERMEATOR& p, const QString& v) { return p.TechData->PermeatorModel == v; }},
        {QStringLiteral("Кроме модели"),
         [](const CPERMEATOR& p, const QString& v) { return p.TechData->PermeatorModel != v; }},
    };
    return table;
}

} // namespace

// Only a reference to the catalogue is kept.
CPERMEATOR::CPERMEATOR(CPermeatorBase& catalogue) : Catalogue(catalogue) {}
CPERMEATOR::~CPERMEATOR() = default;

void CPERMEATOR::LoadOrderingCodes(QString key) {
    Catalogue.LoadOrderingCodes(key, OrderingCodes);
}

void CPERMEATOR::LoadSpecTemplates(QString key) {
    Catalogue.LoadSpecTemplates(key, SpecTemplates);
}

// An empty Code triggers a build, so a model whose build yields no code builds again at the next
// call. The result is true even then.
bool CPERMEATOR::GetOrderingCode(QString& code, QString& comment) {
    if (Code.isEmpty())
        BuildOrderingCode();
    code = Code;
    comment = Comment;
    return true;
}

bool CPERMEATOR::GetSpecDescription(QString& description) {
    if (Description.isEmpty())
        BuildSpecDescription();
    description = Description;
    return true;
}

// The results are appended rather than assigned. The loader is passed to the composition and keys
// rows by the seal model's name, and the adopted codes are passed so that option criteria can
// consult them.
bool CPERMEATOR::BuildOrderingCode() {
    const composition::CodeTexts texts = composition::BuildOrderingCode(
        OrderingCodes, [&](auto&) { LoadOrderingCodes(TechData->PermeatorModel); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        AdoptedCodes);
    Code += texts.Code;
    Comment += texts.Comment;
    return true;
}

void CPERMEATOR::SortOrderingCodes() {
    composition::SortOrderingCodes(OrderingCodes);
}

// The name is tried as an always-holding name, then as an option, then in the numeric table and
// then in the text table. An unknown name gives false.
bool CPERMEATOR::CheckCodeCriterion(QString name, QString value) const {
    return ordering::CheckCriterion(*this, NumericNames(), TextNames(), AdoptedCodes,
                                    composition::NotEqualSpelling::Bang, name, value);
}

// Reuses the same criterion check as the ordering code, and completes each template text through
// ReplacePlaceholder.
bool CPERMEATOR::BuildSpecDescription() {
    Description += composition::BuildSpecDescription(
        SpecTemplates, [&](auto&) { LoadSpecTemplates(TechData->PermeatorModel); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        [&](const QString& text) { return ReplacePlaceholder(text); });
    return true;
}

void CPERMEATOR::SortSpecTemplates() {
    composition::SortSpecTemplates(SpecTemplates);
}

// With a comma separator, a capillary length of 2.5 is written as "2,50".
QString CPERMEATOR::ReplacePlaceholder(const QString& text) const {
    return composition::ReplaceFirst(text, QStringLiteral("<S>"),
                                     ordering::TwoDecimalText(CapillaryLength));
}
