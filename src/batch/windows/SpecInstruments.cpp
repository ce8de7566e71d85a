/*
 * Gives each of the four instrument adapters its own way of filling the dialog's rows, and opens
 * the save-to-specification dialog for a temperature sensor. The pressure and level adapters share
 * TwoRows, the flow adapter hands its model all three rows, and the temperature adapter defers to
 * GetChosenSpecRows.
 */
#include "batch/windows/SpecInstruments.h"
#include "batch/SensorBatchModel.h"
#include "batch/windows/SaveToSpecForm.h"
#include "flow/FlowMeter.h"
#include "ordering/Level.h"
#include "ordering/Pressure.h"
#include "temperature/TemperatureSensor.h"

#include <QWidget>

namespace {

// The transmitter's and the level meter's rows: their own, then the seal's.
template <class Model>
void TwoRows(Model& model, const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
             int& count) {
    // The model reports its count through a std::int32_t, copied into the int count afterwards;
    // rows[2] is never passed, so it keeps what it held.
    std::int32_t given = 0;
    model.GetSpecText(positionTag, rows[0], rows[1], given);
    count = given;
}

} // namespace

template <>
void TemperatureSpecInstrument::GetSpecRows(const QString& positionTag,
                                            std::array<FormattedSpecRecord, 3>& rows, int& count) {
    GetChosenSpecRows(model_, positionTag, rows, count);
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
    // The flow meter may fill all three rows and writes count itself.
    model_.GetSpecText(positionTag, rows[0], rows[1], rows[2], count);
}

void RunSaveToSpecForTemperature(CTemperatureSensor& sensor, QWidget* searchWindow,
                                 const SpecFileChooser& chooser) {
    // The adapter lives on this stack frame and the form keeps only a pointer to it; exec returns
    // before either goes away.
    TemperatureSpecInstrument instrument(sensor);
    TForm6 form;
    form.ChooseFile = chooser;
    form.QuantityKind = 1;
    form.TemperatureInstrument = &instrument;
    // The range is read before exec, so the dialog opens with RangeMin and RangeMax already set.
    sensor.GetRequiredRangeText(form.RangeMin, form.RangeMax);
    if (searchWindow)
        searchWindow->hide();
    form.exec();
    if (searchWindow)
        searchWindow->show();
}
