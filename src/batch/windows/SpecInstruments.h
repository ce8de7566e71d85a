#pragma once

#include "batch/windows/SpecInstrument.h"

class CFlowMeter;
class CLEVEL;
class CPressure;
class CTemperatureSensor;
class QWidget;

// The four instrument models as the save-to-specification dialog reads them. Each adapter only
// refers to its model, which must outlive it.

// The sensor's rows with the transducer and thermowell it owns, each read only while it is
// chosen (its Chosen… name not empty).
class TemperatureSpecInstrument final : public SpecInstrument {
public:
    explicit TemperatureSpecInstrument(CTemperatureSensor& sensor) : sensor_(sensor) {}
    void GetSpecRows(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;

private:
    CTemperatureSensor& sensor_;
};

// The transmitter's row, then its diaphragm seal's.
class PressureSpecInstrument final : public SpecInstrument {
public:
    explicit PressureSpecInstrument(CPressure& transmitter) : transmitter_(transmitter) {}
    void GetSpecRows(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;

private:
    CPressure& transmitter_;
};

// The level meter's row, then its diaphragm seal's.
class LevelSpecInstrument final : public SpecInstrument {
public:
    explicit LevelSpecInstrument(CLEVEL& meter) : meter_(meter) {}
    void GetSpecRows(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;

private:
    CLEVEL& meter_;
};

// The flow meter's row, then its transducer's.
class FlowSpecInstrument final : public SpecInstrument {
public:
    explicit FlowSpecInstrument(CFlowMeter& meter) : meter_(meter) {}
    void GetSpecRows(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                     int& count) override;

private:
    CFlowMeter& meter_;
};

// The temperature search's "СО...": the save-to-specification dialog for the sensor, with the
// required temperatures as the range. `searchWindow` (may be null) is hidden while the dialog
// is shown and shown again afterwards.
void RunSaveToSpecForTemperature(CTemperatureSensor& sensor, QWidget* searchWindow);
