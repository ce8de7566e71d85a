#include "batch/windows/SpecInstruments.h"
#include "batch/windows/SaveToSpecForm.h"
#include "flow/FlowMeter.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"
#include "temperature/TemperatureSensor.h"
#include "temperature/TemperatureThermowell.h"
#include "temperature/TemperatureTransducer.h"

#include <QWidget>
#include <optional>

namespace {

// The transmitter's and the level meter's rows: their own, then the seal's.
template <class Model>
void TwoRows(Model& model, const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
             int& count) {
    std::int32_t given = 0;
    model.GetSpecText(positionTag, rows[0], rows[1], given);
    count = given;
}

} // namespace

template <>
void TemperatureSpecInstrument::GetSpecRows(const QString& positionTag,
                                            std::array<FormattedSpecRecord, 3>& rows, int& count) {
    std::optional<AccessoryTextsOf<CTemperatureTransducer>> transducer;
    std::optional<AccessoryTextsOf<CTemperatureThermowell>> thermowell;
    SensorAccessories accessories;
    if (!model_.ChosenTransducer.isEmpty() && model_.Transducer)
        accessories.Transducer = &transducer.emplace(*model_.Transducer);
    if (!model_.ChosenThermowell.isEmpty() && model_.Thermowell)
        accessories.Thermowell = &thermowell.emplace(*model_.Thermowell);
    std::int32_t given = 0;
    model_.GetSpecText(positionTag, rows[0], rows[1], rows[2], given, accessories);
    count = given;
}

template <>
void PressureSpecInstrument::GetSpecRows(const QString& positionTag,
                                         std::array<FormattedSpecRecord, 3>& rows, int& count) {
    TwoRows(model_, positionTag, rows, count);
}

template <>
void LevelSpecInstrument::GetSpecRows(const QString& positionTag,
                                      std::array<FormattedSpecRecord, 3>& rows, int& count) {
    TwoRows(model_, positionTag, rows, count);
}

template <>
void FlowSpecInstrument::GetSpecRows(const QString& positionTag,
                                     std::array<FormattedSpecRecord, 3>& rows, int& count) {
    model_.GetSpecText(positionTag, rows[0], rows[1], rows[2], count);
}

void RunSaveToSpecForTemperature(CTemperatureSensor& sensor, QWidget* searchWindow) {
    TemperatureSpecInstrument instrument(sensor);
    TForm6 form;
    form.QuantityKind = 1;
    form.TemperatureInstrument = &instrument;
    sensor.GetRequiredRangeText(form.RangeMin, form.RangeMax);
    if (searchWindow)
        searchWindow->hide();
    form.exec();
    if (searchWindow)
        searchWindow->show();
}
