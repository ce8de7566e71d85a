#pragma once

#include <QString>
#include <cstdint>

// The temperature block of the settings store: the default requirements of a temperature
// measuring point and its search flags. The two flange-face texts are derived from the sealing
// surface and PN and are never stored.
struct stTSettings {
    QString tsensor_type;
    QString tsensor_output_part;
    QString tsensor_form;
    QString tsensor_nsc;
    QString tnum_of_wires;
    QString tconnection_thread;
    QString toutput_discrete_signal;
    QString toutput_analog_signal;
    QString tpower_supply;
    QString tsurface_type;
    QString tdin_form;
    QString tgost_form;
    QString tconnection_type;
    float tPN = 0;
    std::int32_t tDN = 0;
    std::int32_t tcable_length = 0;
    std::int32_t tmount_length = 0;
    bool tcomplete_pr_sleeve = false;
    bool tflexible_search = false;
    bool tcache = false;
};

// What the temperature engine and its searches read of the settings store; the store
// implements it, so the engine needs nothing of the shell.
class ITemperatureSettings {
public:
    virtual ~ITemperatureSettings() = default;
    // A copy of the whole temperature block.
    virtual void GetTSettings(stTSettings& block) const = 0;
    // The flexible-search flag as it is at the moment of the call.
    virtual bool GetTFlexibleSearch() const = 0;
};
