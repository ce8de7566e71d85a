#pragma once

#include "batch/windows/SpecInstrument.h"
#include "batch/windows/SpecWindowSupport.h"

class CFlowMeter;
class CLEVEL;
class CPressure;
class CTemperatureSensor;
class QWidget;

// The four instrument models as the save-to-specification dialog reads them. An adapter only
// refers to its model, which must outlive it. The temperature sensor's rows come with the
// transducer and thermowell it owns, each read only while it is chosen (its Chosen… name not
// empty); the pressure transmitter's and level meter's with their diaphragm seal's row; the flow
// meter's with its transducer's.
template <class Model> class SpecInstrumentOf final : public SpecInstrument {
public:
    explicit SpecInstrumentOf(Model& model) : model_(model) {}
    void GetSpecRows(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;

private:
    Model& model_;
};

using TemperatureSpecInstrument = SpecInstrumentOf<CTemperatureSensor>;
using PressureSpecInstrument = SpecInstrumentOf<CPressure>;
using LevelSpecInstrument = SpecInstrumentOf<CLEVEL>;
using FlowSpecInstrument = SpecInstrumentOf<CFlowMeter>;

template <>
void TemperatureSpecInstrument::GetSpecRows(const QString&, std::array<FormattedSpecRecord, 3>&,
                                            int&);
template <>
void PressureSpecInstrument::GetSpecRows(const QString&, std::array<FormattedSpecRecord, 3>&, int&);
template <>
void LevelSpecInstrument::GetSpecRows(const QString&, std::array<FormattedSpecRecord, 3>&, int&);
template <>
void FlowSpecInstrument::GetSpecRows(const QString&, std::array<FormattedSpecRecord, 3>&, int&);

// The temperature search's "СО...": the save-to-specification dialog for the sensor, with the
// required temperatures as the range, browsing with `chooser`. `searchWindow` (may be null) is
// hidden while the dialog is shown and shown again afterwards.
void RunSaveToSpecForTemperature(CTemperatureSensor& sensor, QWidget* searchWindow,
                                 const SpecFileChooser& chooser);
