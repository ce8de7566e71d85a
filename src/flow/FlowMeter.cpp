/*
 * Implements the meter's loading, its criterion lookup and the composition of its codes, names and
 * specification rows. The loaders fill TechData and Rows from the catalogue and then pick
 * BaseAccuracy by the required medium, so Input must be set before loading. CheckCodeCriterion
 * resolves a name against the shared step, numeric and input-text tables first, then against the
 * meter's own results from Check. The Compose methods cache the meter's own code and description,
 * append the transducer's part, and the getters compose only while the full texts are still empty.
 */
#include "flow/FlowMeter.h"
#include "catalogue/FlowCatalogue.h"
#include "composition/FormattedSpecRecord.h"
#include "flow/FlowCriteria.h"
#include "platform/core/NumberRules.h"

// The transducer is built on the same catalogue the meter's codes read.
CFlowMeter::CFlowMeter(CFlowBase& catalogue)
    : CFlowCodes(catalogue), Transducer(std::make_unique<CFlowTransducer>(catalogue)) {}

CFlowMeter::~CFlowMeter() = default;

void CFlowMeter::LoadTechData(QString name) {
    Catalogue().LoadMeterModel(name, TechData, Rows);
    TakeBaseAccuracy();
}

void CFlowMeter::LoadBufferedTechData(QString name, bool flag) {
    Catalogue().GetBufferedMeterModel(name, TechData, Rows, flag);
    TakeBaseAccuracy();
}

void CFlowMeter::LoadTechDataFromDataBuffer(QString name,
                                            const catalogue::FlowDataBuffer& buffer) {
    Catalogue().CopyMeterModelFromBuffer(name, TechData, Rows, buffer);
    TakeBaseAccuracy();
}

void CFlowMeter::TakeBaseAccuracy() {
    if (Input.Medium == QStringLiteral("жидкость"))
        BaseAccuracy = TechData.BaseAccuracyLiquid;
    else if (Input.Medium == QStringLiteral("газ"))
        BaseAccuracy = TechData.BaseAccuracyGas;
    else if (Input.Medium == QStringLiteral("пар"))
        BaseAccuracy = TechData.BaseAccuracyVapour;
}

// ---- Criteria -----------------------------------------------------------------------------

bool CFlowMeter::CheckCodeCriterion(QString name, QString value) {
    using namespace flowcriteria;
    // The tests run in a fixed order, and the first one that knows the name decides; later names
    // are reached only when no earlier test answers.
    return composition::UnderPolicy(composition::ConversionPolicy::FailSilently, [&] {
        if (const auto leading = LeadingStepHolds(name, value, AdoptedRows))
            return *leading;
        if (const NumericName* numeric = FindNumeric(name)) {
            // The value starts from the requirement, and for the scale, the equivalent flows, the
            // pressure loss and the DN flows the meter's own results from Check replace it.
            Quantity quantity = InputQuantity(Input, numeric->Quantity);
            switch (numeric->Quantity) {
            case Numeric::Scale: quantity = ScaleWhole; break;
            case Numeric::EqMaxFlow: quantity = EqMaxFlow; break;
            case Numeric::EqMinFlow: quantity = EqMinFlow; break;
            case Numeric::PressureLoss: quantity = PressureLoss; break;
            case Numeric::DNMaxFlow: quantity = DNMaxFlow; break;
            case Numeric::DNMinFlow: quantity = DNMinFlow; break;
            default: break;
            }
            return NumericHolds(*numeric, quantity, value);
        }
        if (const auto text = InputTextHolds(Input, name, value))
            return *text;
        if (name == QStringView(u"Тип уплотнительной поверхности"))
            return value == Input.TighteningSurface.SurfaceType ||
                   value == Input.TighteningSurface.SurfaceName;
        if (name == QStringView(u"DN расходомера"))
            return StrToInt(value) == ChosenDN;
        if (name == QStringView(u"Модель") || name == QStringView(u"Модель расходомера"))
            return value == TechData.FlowModel;
        if (name == QStringView(u"Кроме модели расходомера"))
            return value != TechData.FlowModel;
        if (name == QStringView(u"Модель преобразователя"))
            return value == TransducerName;
        if (name == QStringView(u"Кроме модели преобразователя"))
            return value != TransducerName;
        if (name == QStringView(u"Взрывозащита"))
            return value == ExDesignation;
        if (name == QStringView(u"Температурный класс"))
            return value == ExTemperatureClass;
        // A name no test knows makes the criterion false.
        return false;
    });
}

// ---- Codes and texts ----------------------------------------------------------------------

void CFlowMeter::ComposeOrderingCode() {
    // The meter's own code is built once and reused; only the transducer part and the joined texts
    // are redone on each call.
    if (OrderingCode.isEmpty())
        BuildOrderingCode(TechData.FlowOCKey, 0, OrderingCode, CodeText);
    QString code = OrderingCode;
    QString text = CodeText;
    if (!TransducerName.isEmpty() && Transducer) {
        // The transducer's criteria may raise; the full texts are joined only after its part,
        // so a failed demand leaves them as they were and the next one composes again.
        Transducer->GetOrderingCode(TransducerOrderingCode, TransducerCodeText);
        code += QStringLiteral("в комплекте с ") + TransducerOrderingCode;
        text += QStringLiteral("в комплекте с\n") + TransducerCodeText;
    }
    FullOrderingCode = code;
    FullCodeText = text;
}

void CFlowMeter::ComposeSpecDescription() {
    if (SpecDescription.isEmpty()) {
        // RoundScale fills ScaleMin and ScaleMax from the required maximum flow before the
        // description uses them; once the description is cached, later calls skip both.
        RoundScale(Input.MaxFlow, ScaleMin, ScaleMax);
        BuildSpecDescription(TechData.FlowOCKey, 1, SpecDescription, ScaleMin, ScaleMax);
    }
    QString description = SpecDescription;
    if (!TransducerName.isEmpty() && Transducer) {
        Transducer->GetSpecDescription(TransducerSpecDescription);
        description += QStringLiteral("в комплекте с ") + TransducerSpecDescription;
    }
    FullSpecDescription = description;
}

void CFlowMeter::ComposeFullName() {
    FullName = TechData.FlowModel;
    if (!TransducerName.isEmpty())
        FullName += QStringLiteral(", преобразователь ") + TransducerName;
}

bool CFlowMeter::GetOrderingCode(QString& code, QString& explanation) {
    // Composes only while both are empty, so later calls return the cached texts even if
    // TransducerName changes.
    if (FullOrderingCode.isEmpty() && FullCodeText.isEmpty())
        ComposeOrderingCode();
    code = FullOrderingCode;
    explanation = FullCodeText;
    return true;
}

bool CFlowMeter::GetSpecDescription(QString& description) {
    // Same caching for the description: composed only while the full text is empty.
    if (FullSpecDescription.isEmpty())
        ComposeSpecDescription();
    description = FullSpecDescription;
    return true;
}

QString CFlowMeter::GetFullName() {
    // Rebuilt on every call, so the name follows the current TransducerName.
    ComposeFullName();
    return FullName;
}

QString CFlowMeter::GetPositionDesignation(const QString& tag) const {
    if (tag.isEmpty())
        return {};
    // The tag's first letter, a suffix chosen by ControlType, then the tag from its first digit
    // on: "F101" with "аналоговый" gives "FT101", "T5" gives "TE5", and "F101" with "дискретный"
    // and indication "да" gives "FIS101".
    QString designation = tag.left(1);
    if (Input.ControlType == QStringLiteral("аналоговый"))
        designation += tag.at(0) == QLatin1Char('T') ? QStringLiteral("E") : QStringLiteral("T");
    else if (Input.ControlType == QStringLiteral("дискретный"))
        designation += Input.LocalIndication == QStringLiteral("да") ? QStringLiteral("IS")
                                                                      : QStringLiteral("S");
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (tag.at(i) >= QLatin1Char('0') && tag.at(i) <= QLatin1Char('9')) {
            designation += tag.mid(i);
            break;
        }
    }
    return designation;
}

bool CFlowMeter::GetSpecText(const QString& tag, FormattedSpecRecord& row1,
                             FormattedSpecRecord& row2, FormattedSpecRecord&, int& count) {
    const QString designation = GetPositionDesignation(tag);
    // Composed again on each call; row 1 takes the meter's own code and description, not the full
    // texts joined with the transducer's.
    ComposeOrderingCode();
    ComposeSpecDescription();
    row1 = {designation, SpecDescription, OrderingCode,
            Catalogue().GetProducerFullName(TechData.Producer), QStringLiteral("шт."),
            QStringLiteral("1")};
    count = 1;
    // A paired transducer adds a second row tied to the meter by the designation, and count tells
    // the caller how many rows were filled; the third row is left untouched.
    if (!TransducerName.isEmpty()) {
        row2 = {QString(),
                QStringLiteral("Преобразователь расхода к поз. ") + designation +
                    QStringLiteral("\n") + TransducerSpecDescription,
                TransducerOrderingCode, Catalogue().GetProducerFullName(TransducerProducer),
                QStringLiteral("шт."), QStringLiteral("1")};
        count = 2;
    }
    return true;
}
