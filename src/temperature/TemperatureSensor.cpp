/*
 * Loads one sensor model and composes its texts. The loaders fill Data and the two rule-row lists
 * from the catalogue. BuildOrderingCode and BuildSpecDescription compose the sensor's own code,
 * comment and description from those rows. Every rule-row criterion is checked against the
 * requirement copy and against the values the checks chose. The public joins wrap the owned
 * transducer and thermowell in adapters and pass them to the overloads that take
 * SensorAccessories.
 */
#include "temperature/TemperatureSensor.h"

#include <optional>
#include "catalogue/TemperatureCatalogue.h"
#include "temperature/SensorCriteria.h"

CTemperatureSensor::CTemperatureSensor(CTemperatureBase& catalogue,
                                       const ITemperatureSettings& settings)
    : Catalogue(catalogue), Settings(settings),
      Transducer(std::make_unique<CTemperatureTransducer>(catalogue, settings)),
      Thermowell(std::make_unique<CTemperatureThermowell>(catalogue, settings, this)) {}

CTemperatureSensor::~CTemperatureSensor() = default;

void CTemperatureSensor::SetInputData(const TemperatureInputData& data) {
    *Input = data;
}

void CTemperatureSensor::LoadTechData(const QString& name) {
    Catalogue.LoadSensorModel(name, Data);
}

void CTemperatureSensor::LoadBufferedTechData(const QString& name) {
    Catalogue.GetBufferedSensorModel(name, Data);
}

void CTemperatureSensor::LoadTechDataFromDataBuffer(const QString& name, const DravBuffer& buffer) {
    Catalogue.CopySensorModelFromBuffer(name, Data, buffer);
}

void CTemperatureSensor::LoadOrderingCodes(const QString& key) {
    Catalogue.LoadOrderingCodes(key, CTemperatureBase::SensorOrderingCodes, OrderingCodes);
}

void CTemperatureSensor::LoadSpecTemplates(const QString& key) {
    Catalogue.LoadSpecTemplates(key, CTemperatureBase::SensorSpecTemplates, SpecTemplates);
}

void CTemperatureSensor::BuildFullName() {
    FullName =
        SensorFullName(Data.TechData.TemperatureSensorModel, ChosenTransducer, ChosenThermowell);
}

void CTemperatureSensor::GetFullName(QString& out) {
    BuildFullName();
    out = FullName;
}

bool CTemperatureSensor::CheckCodeCriterion(const QString& name, const QString& value) {
    // The criterion context is rebuilt on every call, so it sees the scale, tolerance class,
    // thread and transducer chosen by the time of composition.
    return CheckSensorCriterion({*Input, Data.TechData.TemperatureSensorModel,
                                 Data.TechData.SensorPN, ScaleMin, ScaleMax, ToleranceClass,
                                 ChosenThread, ChosenTransducer, AdoptedCodes},
                                name, value);
}

void CTemperatureSensor::BuildOrderingCode() {
    // The loader ignores its argument and appends the rows stored under the model's ordering-code
    // key.
    const auto texts = composition::BuildOrderingCode(
        OrderingCodes, [&](auto&) { LoadOrderingCodes(Data.TechData.TemperatureOrderingCodeKey); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); }, AdoptedCodes);
    OwnCode = texts.Code;
    OwnComment = texts.Comment;
}

void CTemperatureSensor::BuildSpecDescription() {
    // The placeholder values are taken once, before composing, from the current requirement copy
    // and range.
    const SensorPlaceholderValues values{Input->MountLength, Input->CableLength, ScaleMin,
                                         ScaleMax,           RangeMin,           RangeMax};
    // The templates are loaded under the same ordering-code key as the codes.
    OwnDescription = composition::BuildSpecDescription(
        SpecTemplates, [&](auto&) { LoadSpecTemplates(Data.TechData.TemperatureOrderingCodeKey); },
        [&](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); },
        [&](const QString& text) { return ReplaceSensorPlaceholders(text, values); });
}

namespace {

// Runs `use` with the sensor's own transducer and thermowell as its accessories.
template <class Use> auto WithOwnAccessories(CTemperatureSensor& sensor, Use&& use) {
    // The adapters live in these optionals on this frame, so the pointers handed to use stay valid
    // for the whole call. A null candidate leaves its entry null.
    std::optional<AccessoryTextsOf<CTemperatureTransducer>> transducer;
    std::optional<AccessoryTextsOf<CTemperatureThermowell>> thermowell;
    SensorAccessories accessories;
    if (sensor.Transducer)
        accessories.Transducer = &transducer.emplace(*sensor.Transducer);
    if (sensor.Thermowell)
        accessories.Thermowell = &thermowell.emplace(*sensor.Thermowell);
    return use(accessories);
}

} // namespace

// The joins with the chosen transducer and thermowell come with the sensor's checks.
void CTemperatureSensor::ComposeOrderingCode() {
    WithOwnAccessories(*this, [this](const SensorAccessories& a) { ComposeOrderingCode(a); });
}

bool CTemperatureSensor::GetSpecDescription(QString& text) {
    return WithOwnAccessories(
        *this, [&](const SensorAccessories& a) { return GetSpecDescription(text, a); });
}

bool CTemperatureSensor::GetOrderingCode(QString& code, QString& comment) {
    // Empty texts mean not composed yet, so a join that stored nothing is tried again on the next
    // call. The result is always true.
    if (OrderingCode.isEmpty() && OrderingComment.isEmpty())
        ComposeOrderingCode();
    code = OrderingCode;
    comment = OrderingComment;
    return true;
}

void CTemperatureSensor::GetRequiredRangeText(QString& min, QString& max) const {
    min = RequiredTemperatureText(Input->MinTemperature);
    max = RequiredTemperatureText(Input->MaxTemperature);
}
