/*
 * Evaluates the value of a numeric criterion against one field of an object, by one of three
 * number kinds. It also rethrows conversion errors with the criterion's name and value, and builds
 * the number texts, position designations and seal rows that the ordering kinds write.
 * NumericCriterionHolds leans on ToleranceOf only for the Decimal kind, after an exact comparison
 * has failed. The text helpers pass their numbers through WithRunSeparator, so every number they
 * print uses the run's decimal separator.
 */
#include "ordering/OrderingCriteria.h"
#include "platform/core/NumberRules.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <optional>

namespace ordering {

namespace {

// Operators other than the three listed get 0, so the Decimal kind's tolerance fallback never
// widens them.
float ToleranceOf(composition::CompareOp op, const Tolerances& tolerance) {
    switch (op) {
    case composition::CompareOp::Equal:
        return tolerance.Equal;
    case composition::CompareOp::LessEqual:
        return tolerance.LessEqual;
    case composition::CompareOp::GreaterEqual:
        return tolerance.GreaterEqual;
    default:
        return 0;
    }
}

// QString::number always writes a point; with a comma separator, 0.25 becomes "0,25".
QString WithRunSeparator(QString text) {
    text.replace(QLatin1Char('.'), DecimalSeparator());
    return text;
}

} // namespace

bool NumericCriterionHolds(double field, QString value, NumberKind kind, const Tolerances& tolerance,
                           composition::NotEqualSpelling spelling) {
    // None means the value carries no operator, and such a criterion never holds.
    const composition::CompareOp op = composition::CutOperator(value, spelling);
    if (op == composition::CompareOp::None)
        return false;
    switch (kind) {
    case NumberKind::Whole:
        // A number that does not convert raises platform::EConvertError, which CheckCriterion
        // rewraps with the criterion's name.
        return composition::Compare(field, op, StrToInt(value));
    case NumberKind::Thousandths: {
        // One rule on both sides: the float's shortest decimal, cut. 0.35f counts 350
        // thousandths, not 349; "=0.0625" meets a field of 0.0625 at 62 rather than rounding
        // up to 63; "=12345.6789" meets the field typed so, both at 12345679.
        const auto number = DecimalUnitsAtSinglePrecision(StrToFloat(value), 1000);
        // The field is narrowed to float first, so it is measured at the precision it is stored
        // in. If either side yields no units, the criterion fails.
        const auto own = DecimalUnits(static_cast<float>(field), 1000);
        return number && own &&
               composition::Compare(static_cast<double>(*own), op, static_cast<double>(*number));
    }
    case NumberKind::Decimal: {
        // At single precision: "=12.3" is the 32-bit 12.3 the field holds.
        const float number = static_cast<float>(StrToFloat(value));
        const float own = static_cast<float>(field);
        // The exact test comes first. The tolerance is tried only when it is positive: with an
        // Equal tolerance of 0.5, "=20" holds for a field of 20.4 because |20.4 − 20| = 0.4 ≤ 0.5.
        if (composition::Compare(own, op, number))
            return true;
        const float t = ToleranceOf(op, tolerance);
        return t > 0 && std::fabs(own - number) <= t;
    }
    }
    // Reached only for a kind outside the enumeration.
    return false;
}

void RaiseNamingCriterion(const QString& name, const QString& value,
                          const platform::EConvertError& error) {
    // A new exception is thrown in place of the caught one, with the criterion's name and value
    // prefixed to the original message.
    throw platform::EConvertError(QStringLiteral("Критерий \"%1\" со значением \"%2\": %3")
                                      .arg(name, value, error.Message()));
}

QString FiveDigitText(double value) {
    return WithRunSeparator(QString::number(value, 'g', 5));
}

QString TwoDecimalText(double value) {
    return WithRunSeparator(QString::number(value, 'f', 2));
}

QString PositionDesignation(const QString& tag, const QString& signalKind,
                            const QString& localIndication, bool keepDifferential) {
    if (tag.isEmpty())
        return {};
    // With keepDifferential, an analog "PD12" gives "P", then "D", then "T", then "12", which is
    // "PDT12". A discrete "P12" with local indication "да" gives "PIS12".
    QString designation = tag.left(1);
    if (signalKind == QStringLiteral("аналоговый")) {
        if (keepDifferential && tag.size() > 1 && tag.at(1) == QLatin1Char('D'))
            designation += QLatin1Char('D');
        // A tag starting with T gets E, so an analog "T5" becomes "TE5". Any other first letter
        // gets T.
        designation += tag.at(0) == QLatin1Char('T') ? QLatin1Char('E') : QLatin1Char('T');
    } else if (signalKind == QStringLiteral("дискретный")) {
        designation += localIndication == QStringLiteral("да") ? QStringLiteral("IS")
                                                               : QStringLiteral("S");
    }
    // The whole rest of the tag from its first digit is copied, so a tag without digits keeps only
    // the letters.
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (tag.at(i) >= QLatin1Char('0') && tag.at(i) <= QLatin1Char('9')) {
            designation += tag.mid(i);
            break;
        }
    }
    return designation;
}

FormattedSpecRecord SealSpecRow(const QString& designation, const QString& sealDescription,
                                const QString& sealCode, const QString& producerName,
                                const QString& quantity) {
    // Unlike the transmitter's row in CPressure::GetSpecText, the leading field is empty, and the
    // designation appears inside the description text instead.
    return {QString(),
            QStringLiteral("Мембранная система к поз. ") + designation + QLatin1Char('\n') +
                sealDescription,
            sealCode,
            producerName,
            QStringLiteral("шт."),
            quantity};
}

} // namespace ordering
