#pragma once

#include "composition/CodeComposition.h"

#include <QString>
#include <utility>

// The thermowell's and transducer's texts: built from their own rule rows on the first request
// that finds them empty, then handed out as they are.
namespace accessory {

template <class Accessory>
bool GetOrderingCode(Accessory& a, const QString& key, QString& code, QString& comment) {
    if (a.OrderingCode.isEmpty()) {
        const auto texts = composition::BuildOrderingCode(
            a.OrderingCodes, [&](auto&) { a.LoadOrderingCodes(key); },
            [&](const QString& n, const QString& v) { return a.CheckCodeCriterion(n, v); },
            a.AdoptedCodes);
        a.OrderingCode = texts.Code;
        a.OrderingComment = texts.Comment;
    }
    code = a.OrderingCode;
    comment = a.OrderingComment;
    return true;
}

template <class Accessory, class Replace>
bool GetSpecDescription(Accessory& a, const QString& key, Replace&& replace, QString& text) {
    if (a.SpecDescription.isEmpty())
        a.SpecDescription = composition::BuildSpecDescription(
            a.SpecTemplates, [&](auto&) { a.LoadSpecTemplates(key); },
            [&](const QString& n, const QString& v) { return a.CheckCodeCriterion(n, v); },
            std::forward<Replace>(replace));
    text = a.SpecDescription;
    return true;
}

} // namespace accessory
