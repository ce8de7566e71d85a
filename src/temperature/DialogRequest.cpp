/*
 * Checks and converts the temperature search dialog's text inputs. ValidateTemperatureRequest
 * tests them in a fixed order and stops at the first failure, which it shows as a message.
 * FillTemperatureRequest then copies the inputs, together with the temperature defaults, into
 * TemperatureInputData; its conversions assume validation has passed. AccuracyListTexts builds the
 * accuracy choices, and ParseResultNumber reads the leading number of a result line.
 */
#include "temperature/DialogRequest.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "platform/core/Numbers.h"

#include <array>
#include <optional>

using platform::MsgIcon;

namespace {

const QString kCaption = QStringLiteral("Ошибка ввода данных");

// Always returns false, so that callers can write `return Fail(...)`.
bool Fail(const QString& text, MsgIcon icon = MsgIcon::Stop) {
    platform::ShowMessage(kCaption, text, platform::MbOk, icon);
    return false;
}

// A 32-bit whole number, or nothing (an empty text and an overflow included).
std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    // Base 10 only: "12.5", " 12" and an out-of-range value all fail.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Only a conversion error becomes "nothing"; any other exception passes through to the caller.
std::optional<double> Number(const QString& text) {
    try {
        return StrToFloat(text);
    } catch (const platform::EConvertError&) {
        return std::nullopt;
    }
}

// Any choice other than exactly "НЗ", including an empty one, gives "нр".
QString ContactOf(const QString& choice) {
    return choice == u"НЗ" ? QStringLiteral("нз") : QStringLiteral("нр");
}

} // namespace

QStringList AccuracyListTexts() {
    static constexpr std::array kAccuracies{0.1, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45,
                                            0.5, 1.0, 1.5,  2.0, 2.5,  5.0};
    QStringList texts;
    for (double value : kAccuracies) {
        // Two significant digits in fixed notation, cut to five characters.
        QString text = QString::number(QString::number(value, 'g', 2).toDouble(), 'f', 7);
        text.replace(QLatin1Char('.'), DecimalSeparator());
        text.truncate(5);
        TrimTrailingZeros(text);
        texts.append(text);
    }
    return texts;
}

// The order decides which message appears: missing choices, then whole-number temperatures, then
// process min/max order, then overpressure parsing, then the pressure and ambient order, then the
// ranges.
bool ValidateTemperatureRequest(const TemperatureDialogInputs& in) {
    const QString missing =
        QStringLiteral("Для продолжения работы должны быть указаны\nвсе требования к средству "
                       "измерения!");
    for (const QString* choice : {&in.Producer, &in.Medium, &in.ControlType, &in.Accuracy,
                                  &in.Geometry, &in.LocalIndication, &in.SensingElements,
                                  &in.Zones}) {
        if (choice->isEmpty())
            return Fail(missing, MsgIcon::None);
    }
    // -1 means no aggressiveness was chosen. ExProtection is not checked here; a -1 there becomes
    // "б/в" when the request is filled.
    if (in.Aggressiveness < 0)
        return Fail(missing, MsgIcon::None);
    // Gas group and temperature class are required only for Exi (1) and Exd (2).
    if ((in.ExProtection == 1 || in.ExProtection == 2) &&
        (in.GasGroup.isEmpty() || in.TemperatureClass.isEmpty()))
        return Fail(missing, MsgIcon::None);

    const auto min = WholeNumber(in.MinTemperature), max = WholeNumber(in.MaxTemperature);
    const auto ambientMin = WholeNumber(in.MinAmbientTemperature),
               ambientMax = WholeNumber(in.MaxAmbientTemperature);
    if (!min || !max || !ambientMin || !ambientMax)
        return Fail(QStringLiteral("Значение температуры должно быть задано целым числом!"
                                   "                                \nПерепроверьте введенные "
                                   "данные"));

    const QString order =
        QStringLiteral("Максимальное значение параметра не может быть\nменьше минимального "
                       "значения!");
    if (*min > *max)
        return Fail(order);
    const auto lower = Number(in.MinOverpressure), upper = Number(in.MaxOverpressure);
    if (!lower || !upper)
        return Fail(QStringLiteral("Один из параметров контроля и эксплуатации задан "
                                   "неверно!\nПерепроверьте введенные данные"));
    if (*lower > *upper || *ambientMin > *ambientMax)
        return Fail(order);

    // The bounds are inclusive: -297 and 1500 pass, while -298 fails.
    if (*min < -297 || *max > 1500)
        return Fail(QStringLiteral("Допустимые пределы измеряемых температур [-297; 1500] гр С!"));
    if (*ambientMin < -65 || *ambientMax > 130)
        return Fail(QStringLiteral("Допустимые пределы температур окр. среды [-65; 130] гр С!"));
    for (double limit : {*lower, *upper}) {
        // Both overpressure limits must lie within [-101.3; 1000000] kPa, bounds included.
        if (limit < -101.3 || limit > 1000000)
            return Fail(QStringLiteral(
                "Допустимые пределы избыточного давления [-101.3; 1 000 000] кПа"));
    }
    return true;
}

void FillTemperatureRequest(const TemperatureDialogInputs& in, const stTSettings& defaults,
                            TemperatureInputData& r) {
    r.Producer = in.Producer;
    // A control type that starts with "дискретный" and contains "(2" gives two setpoints; any
    // other discrete text gives one; a non-discrete type gives none.
    if (in.ControlType.startsWith(u"дискретный")) {
        r.ControlType = QStringLiteral("дискретный");
        r.SetpointCount = in.ControlType.contains(u"(2") ? 2 : 1;
    } else {
        r.ControlType = in.ControlType;
        r.SetpointCount = 0;
    }
    r.Medium = in.Medium;
    static const char16_t* kEx[] = {u"б/в", u"Exi", u"Exd"};
    r.ExProtection = QString::fromUtf16(in.ExProtection > 0 && in.ExProtection < 3
                                            ? kEx[in.ExProtection]
                                            : kEx[0]);
    r.GasGroup = in.GasGroup;
    r.TemperatureClass = in.TemperatureClass;
    r.LocalIndication = in.LocalIndication;
    r.Contact1 = ContactOf(in.Contact1);
    r.Contact2 = ContactOf(in.Contact2);
    // The contacts chosen in the dialog are overridden: with no setpoints both become "нр", and
    // with one setpoint the second becomes "нет".
    if (r.SetpointCount == 0)
        r.Contact1 = r.Contact2 = QStringLiteral("нр");
    else if (r.SetpointCount == 1)
        r.Contact2 = QStringLiteral("нет");
    static const char16_t* kAggressiveness[] = {u"нейтральная", u"слабоагрессивная",
                                                u"агрессивная"};
    // An index outside 0..2 leaves r.Aggressiveness as it was.
    if (in.Aggressiveness >= 0 && in.Aggressiveness < 3)
        r.Aggressiveness = QString::fromUtf16(kAggressiveness[in.Aggressiveness]);

    r.SensorType = defaults.tsensor_type;
    r.OutputPart = defaults.tsensor_output_part;
    r.Form = defaults.tsensor_form;
    r.Nsc = defaults.tsensor_nsc;
    r.Wiring = defaults.tnum_of_wires;
    r.Thread = defaults.tconnection_thread;
    r.DiscreteSignal = defaults.toutput_discrete_signal;
    r.AnalogSignal = defaults.toutput_analog_signal;
    r.PowerSupply = defaults.tpower_supply;
    r.PureMedium = !in.SpecialProperties;
    r.ThermowellIncluded = defaults.tcomplete_pr_sleeve;
    r.PN = defaults.tPN;

    // Validation has passed, so every number converts.
    r.MinTemperature = float(in.MinTemperature.toInt());
    r.MaxTemperature = float(in.MaxTemperature.toInt());
    // Only the upper overpressure is stored; the lower one is checked during validation but not
    // kept.
    r.Overpressure = float(StrToFloat(in.MaxOverpressure));
    r.Accuracy = float(StrToFloat(in.Accuracy));
    r.MinAmbientTemperature = float(in.MinAmbientTemperature.toInt());
    r.MaxAmbientTemperature = float(in.MaxAmbientTemperature.toInt());
    r.Zones = in.Zones.toInt();
    r.SensingElements = in.SensingElements.toInt();
    r.MountLength = defaults.tmount_length;
    r.CableLength = defaults.tcable_length;
    r.DN = defaults.tDN;
    r.ComplexGeometry = in.Geometry == u"сложная";
    static const char16_t* kConnections[] = {u"фланцевое", u"резьбовое", u"вставное",
                                             u"прижимное", u"приварное", u"панельное"};
    // The loop does not break, so the last match would win; ConnectionKind is the position in this
    // list, and the sensor criteria read it with the same order, where 1 is "резьбовое".
    for (std::uint8_t kind = 0; kind < std::size(kConnections); ++kind) {
        if (defaults.tconnection_type == QStringView(kConnections[kind]))
            r.ConnectionKind = kind;
    }
    r.GostSurfaceForm = defaults.tgost_form;
    r.DinSurfaceForm = defaults.tdin_form;
}

// "12 abc" gives 12; "abc def" gives 0 because the text before the blank does not convert; "12"
// alone gives 0 because it has no blank.
int ParseResultNumber(const QString& line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return 0;
    return line.left(blank).toInt();
}
