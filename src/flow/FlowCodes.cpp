/*
 * Fetches a model key's ordering-code and specification-template rule rows from the catalogue and
 * runs the shared composition over them. The composition tests each criterion through the
 * subclass's CheckCodeCriterion and returns texts that are appended to the caller's strings.
 */
#include "flow/FlowCodes.h"
#include "catalogue/FlowCatalogue.h"
#include "platform/core/Numbers.h"

void CFlowCodes::LoadOrderingCodes(const QString& key, std::uint8_t kind) {
    Catalogue().LoadOrderingCodes(key, kind, CodeRows);
}

void CFlowCodes::LoadSpecTemplates(const QString& key, std::uint8_t kind) {
    Catalogue().LoadSpecTemplates(key, kind, TemplateRows);
}

void CFlowCodes::SortOrderingCodes(FlowOrderingCodesList& rows) {
    composition::SortOrderingCodes(rows);
}

void CFlowCodes::SortSpecTemplates(FlowSpecTemplatesList& rows) {
    composition::SortSpecTemplates(rows);
}

bool CFlowCodes::BuildOrderingCode(const QString& key, std::uint8_t kind, QString& code,
                                   QString& explanation) {
    // The loader callback ignores the list it is handed and fills CodeRows through
    // LoadOrderingCodes, so it only fits a composition that is given CodeRows, as here.
    const auto texts = composition::BuildOrderingCode(
        CodeRows, [&](FlowOrderingCodesList&) { LoadOrderingCodes(key, kind); },
        [this](const QString& name, const QString& value) {
            return CheckCodeCriterion(name, value);
        },
        AdoptedRows);
    code += texts.Code;
    explanation += texts.Comment;
    return true;
}

QString ScaleText(float scaleMin, float scaleMax) {
    return FloatToStrF(scaleMin, 15) + QStringLiteral("...") + FloatToStrF(scaleMax, 3);
}

bool CFlowCodes::BuildSpecDescription(const QString& key, std::uint8_t kind,
                                      QString& description, float scaleMin, float scaleMax) {
    // The scale is formatted once before composing, so every accepted template receives the same
    // scale text.
    const QString scale = ScaleText(scaleMin, scaleMax);
    description += composition::BuildSpecDescription(
        TemplateRows, [&](FlowSpecTemplatesList&) { LoadSpecTemplates(key, kind); },
        [this](const QString& name, const QString& value) {
            return CheckCodeCriterion(name, value);
        },
        [&](const QString& text) {
            return composition::ReplaceFirst(text, QStringLiteral("<F>"), scale);
        });
    return true;
}
