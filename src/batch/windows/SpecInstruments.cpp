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

void TemperatureSpecInstrument::GetSpecRows(const QString& positionTag,
                                            std::array<FormattedSpecRecord, 3>& rows, int& count) {
    std::optional<AccessoryTextsOf<CTemperatureTransducer>> transducer;
    std::optional<AccessoryTextsOf<CTemperatureThermowell>> thermowell;
    SensorAccessories accessories;
    if (!sensor_.ChosenTransducer.isEmpty() && sensor_.Transducer)
        accessories.Transducer = &transducer.emplace(*sensor_.Transducer);
    if (!sensor_.ChosenThermowell.isEmpty() && sensor_.Thermowell)
        accessories.Thermowell = &thermowell.emplace(*sensor_.Thermowell);
    std::int32_t given = 0;
    sensor_.GetSpecText(positionTag, rows[0], rows[1], rows[2], given, accessories);
    count = given;
}

void PressureSpecInstrument::GetSpecRows(const QString& positionTag,
                                         std::array<FormattedSpecRecord, 3>& rows, int& count) {
    std::int32_t given = 0;
    transmitter_.GetSpecText(positionTag, rows[0], rows[1], given);
    count = given;
}

void LevelSpecInstrument::GetSpecRows(const QString& positionTag,
                                      std::array<FormattedSpecRecord, 3>& rows, int& count) {
    std::int32_t given = 0;
    meter_.GetSpecText(positionTag, rows[0], rows[1], given);
    count = given;
}

void FlowSpecInstrument::GetSpecRows(const QString& positionTag,
                                     std::array<FormattedSpecRecord, 3>& rows, int& count) {
    meter_.GetSpecText(positionTag, rows[0], rows[1], rows[2], count);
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
