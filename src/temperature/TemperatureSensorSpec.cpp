/*
 * Composes the sensor's ordering code, specification description, position designation and up to
 * three specification rows by joining the sensor's own texts with those of its chosen transducer
 * and thermowell. GetSpecText drives the work: it takes the designation from the tag, then calls
 * ComposeOrderingCode and ComposeSpecDescription, which store the joined texts and the
 * per-accessory copies that the accessory rows then read. Accessories arrive as SensorAccessories
 * pointers. A non-empty chosen name whose pointer is null raises std::logic_error through Chosen.
 */
#include "catalogue/TemperatureCatalogue.h"
#include "temperature/SensorCriteria.h"
#include "temperature/TemperatureSensor.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Goes before each accessory's code or description. The comment variant below ends in a newline
// rather than a blank, so each accessory's comment starts on its own line.
const QString JoinWords = QStringLiteral("в комплекте с ");
const QString CommentJoinWords = QStringLiteral("в комплекте с\n");

// A null pointer here means the caller did not pass an accessory the sensor has chosen, so the
// composition raises instead of joining an empty text.
AccessoryTexts& Chosen(AccessoryTexts* source) {
    if (!source)
        throw std::logic_error("a chosen accessory was not passed to the sensor's composition");
    return *source;
}

// The accessory stores only a short producer name, and the catalogue turns it into the full name
// shown in the row.
QString AccessoryProducer(CTemperatureBase& catalogue, AccessoryTexts& accessory) {
    QString producer;
    accessory.GetProducer(producer);
    return catalogue.GetProducerFullName(producer);
}

// Every row is counted as one piece ("шт.", "1"). Accessory rows are given an empty designation,
// so only the sensor's row carries the position.
FormattedSpecRecord SpecRow(QString designation, QString description, QString mark,
                            QString producer) {
    return {std::move(designation), std::move(description), std::move(mark), std::move(producer),
            QStringLiteral("шт."), QStringLiteral("1")};
}

} // namespace

void CTemperatureSensor::ComposeOrderingCode(const SensorAccessories& accessories) {
    // The sensor's own code is built only once. Later calls reuse OwnCode and only rejoin the
    // accessories.
    if (OwnCode.isEmpty())
        BuildOrderingCode();
    // Joined in local texts: an accessory that raises must not leave a code without it stored.
    QString code = OwnCode;
    QString comment = OwnComment;
    QString transducerCode, transducerComment, thermowellCode, thermowellComment;
    // The transducer is joined before the thermowell. With own code "A", transducer "B" and
    // thermowell "C", the result is "A" + join + "B" + join + "C".
    if (!ChosenTransducer.isEmpty()) {
        Chosen(accessories.Transducer).GetOrderingCode(transducerCode, transducerComment);
        code += JoinWords + transducerCode;
        comment += CommentJoinWords + transducerComment;
    }
    if (!ChosenThermowell.isEmpty()) {
        Chosen(accessories.Thermowell).GetOrderingCode(thermowellCode, thermowellComment);
        code += JoinWords + thermowellCode;
        comment += CommentJoinWords + thermowellComment;
    }
    // The per-accessory copies are written only after both getters have returned, so a raise from
    // the thermowell also keeps the old transducer copies.
    if (!ChosenTransducer.isEmpty()) {
        TransducerCode = transducerCode;
        TransducerComment = transducerComment;
    }
    if (!ChosenThermowell.isEmpty()) {
        ThermowellCode = thermowellCode;
        ThermowellComment = thermowellComment;
    }
    // The whole code is rebuilt on every call, so it follows the accessories passed this time.
    OrderingCode = code;
    OrderingComment = comment;
}

void CTemperatureSensor::ComposeSpecDescription(const SensorAccessories& accessories) {
    // BuildSpecDescription runs only while no composed description has been stored by a previous
    // call.
    if (SpecDescription.isEmpty())
        BuildSpecDescription();
    QString description = OwnDescription;
    QString transducerDescription, thermowellDescription;
    if (!ChosenTransducer.isEmpty()) {
        Chosen(accessories.Transducer).GetSpecDescription(transducerDescription);
        description += JoinWords + transducerDescription;
    }
    if (!ChosenThermowell.isEmpty()) {
        Chosen(accessories.Thermowell).GetSpecDescription(thermowellDescription);
        description += JoinWords + thermowellDescription;
    }
    // The copies are stored after both getters, for the same reason as in ComposeOrderingCode.
    if (!ChosenTransducer.isEmpty())
        TransducerDescription = transducerDescription;
    if (!ChosenThermowell.isEmpty())
        ThermowellDescription = thermowellDescription;
    SpecDescription = description;
}

// Composes only when nothing is stored yet, so later calls return the stored text whatever
// accessories are passed. Unlike GetSpecText, it does not recompose. It always returns true.
bool CTemperatureSensor::GetSpecDescription(QString& text, const SensorAccessories& accessories) {
    if (SpecDescription.isEmpty())
        ComposeSpecDescription(accessories);
    text = SpecDescription;
    return true;
}

// The designation is the tag's first letter, then letters for the control type, then the tag's
// tail from its first digit. For tag "TT12" with analog "4-20 мА": "TT12" when no transducer is
// chosen, "TE12" when one is chosen.
QString CTemperatureSensor::GetPositionDesignation(const QString& tag) const {
    // The batch passes position cells its checker does not require.
    if (tag.isEmpty())
        return {};
    QString designation = tag.left(1);
    const QString& control = Input->ControlType;
    const bool transducerChosen = !ChosenTransducer.isEmpty();
    if (control == u"аналоговый") {
        // These are output signals the sensor itself provides. Only one of them, with no
        // transducer chosen, earns the letter 'T'.
        static const std::array<QString, 5> ownOutputs = {
            QStringLiteral("4-20 мА"), QStringLiteral("4-20 мА + HART"),
            QStringLiteral("4-20 мА активный"), QStringLiteral("4-20 мА активный + HART"),
            QStringLiteral("RS-485")};
        const bool ownOutput = std::find(ownOutputs.begin(), ownOutputs.end(),
                                         Input->AnalogSignal) != ownOutputs.end();
        // An analog signal in neither the own list nor "естественный", with no transducer chosen,
        // adds no letter.
        if (ownOutput && !transducerChosen)
            designation += QLatin1Char('T');
        else if (Input->AnalogSignal == u"естественный" || transducerChosen)
            designation += QLatin1Char('E');
    } else if (control == u"дискретный") {
        // A discrete position gets "IS" when local indication is requested or the sensor's data
        // has an indicator, and "S" otherwise.
        designation += (Input->LocalIndication == u"да" || Data.TechData.Indicator)
                           ? QStringLiteral("IS")
                           : QStringLiteral("S");
    } else if (control == u"местный") {
        designation += QLatin1Char('I');
    }
    // Everything from the first ASCII digit to the end is copied, including later non-digits:
    // "TE-5a" ends in "5a". A tag with no digit gets no number part.
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (tag[i] >= u'0' && tag[i] <= u'9') {
            designation += tag.mid(i);
            break;
        }
    }
    return designation;
}

bool CTemperatureSensor::GetSpecText(QString tag, FormattedSpecRecord& first,
                                     FormattedSpecRecord& second, FormattedSpecRecord& third,
                                     std::int32_t& count, const SensorAccessories& accessories) {
    const QString designation = GetPositionDesignation(tag);
    // Both compositions run on every call, which refreshes the accessory copies read by the rows
    // below.
    ComposeOrderingCode(accessories);
    ComposeSpecDescription(accessories);
    // Rows are filled as sensor, thermowell, then transducer, the reverse of the join order.
    // Unused output rows are left untouched, so count (1 to 3) says how many are valid.
    const std::array<FormattedSpecRecord*, 3> rows = {&first, &second, &third};
    std::size_t given = 0;
    *rows[given++] = SpecRow(designation, OwnDescription, OwnCode,
                             Catalogue.GetProducerFullName(Data.TechData.Producer));
    if (!ChosenThermowell.isEmpty()) {
        *rows[given++] = SpecRow(
            {}, QStringLiteral("Защитная гильза к поз. ") + designation + u'\n' + ThermowellDescription,
            ThermowellCode, AccessoryProducer(Catalogue, Chosen(accessories.Thermowell)));
    }
    if (!ChosenTransducer.isEmpty()) {
        *rows[given++] =
            SpecRow({},
                    QStringLiteral("Нормирующий преобразователь к поз. ") + designation + u'\n' +
                        TransducerDescription,
                    TransducerCode, AccessoryProducer(Catalogue, Chosen(accessories.Transducer)));
    }
    // The count is the number of rows written. It is 3 only when both accessories are chosen.
    count = static_cast<std::int32_t>(given);
    return true;
}
