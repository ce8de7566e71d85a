/*
 * Each struct holds the default requirements and search flags of one quantity, pressure, level and
 * flow, as plain values. The settings form copies a whole block from CRSettings, overwrites the
 * fields it has controls for, and hands the block back through SetSearchSettings. Numbers start at
 * zero and flags at false.
 */
#pragma once

#include "composition/TemperatureSettings.h"

#include <QString>
#include <cstdint>

// Default requirements and search flags of one measured quantity. The two flange-face texts of
// each block are derived from its sealing surface and PN and are never stored.

struct stPSettings {
    QString pconnection;
    // Whole DN. The form reads it from the DN list through TextToInt, so "50" becomes 50.
    std::int32_t pDN = 0;
    // PN parsed from the selected text of the PN list, for example "2,5" or "16", through
    // TextToFloat.
    float pPN = 0;
    QString psurfacetype;
    QString pdin_form;
    QString pgost_form;
    QString pthread;
    QString poutput_analog_signal;
    QString poutput_discrete_signal;
    QString ppowervoltage;
    float pminpowervoltage = 0;
    QString ppermcontype;
    float ppermcapillary_length = 0;
    bool pflexible_search = false;
    bool pcache = false;
};

struct stLSettings {
    QString lconnection;
    std::int32_t lDN = 0;
    float lPN = 0;
    QString lsurfacetype;
    QString ldin_form;
    QString lgost_form;
    QString lthread;
    // The form shows this in its Edit1 field with three decimals and accepts only values in (0;
    // 100].
    float lx = 0;
    // Entered as a real number and cut toward zero before it is kept here, so "7.9" is stored as
    // 7.
    std::int32_t labsaccuracyd = 0;
    QString loutput_analog_signal;
    QString loutput_discrete_signal;
    QString lpowervoltage;
    // The form sets this to 24 on every confirmation, whatever was stored before.
    float lminpowervoltage = 0;
    QString lpermcontype;
    bool lflexible_search = false;
    QString lmount_type;
    // These five lengths are indexed by the position in the form's ComboBox7: position 0 is this
    // field, through position 4, which is lsensorlengtht. The form edits one at a time.
    std::int32_t lsensorlengths = 0;
    std::int32_t lsensorlengthu = 0;
    std::int32_t lsensorlengthg = 0;
    std::int32_t lsensorlengthc = 0;
    std::int32_t lsensorlengtht = 0;
    bool lcache = false;
};

struct stFSettings {
    QString fmeter_type;
    QString fconnection_thread;
    QString foutput_discrete_signal;
    QString foutput_analog_signal;
    QString fpower_supply;
    QString fsurface_type;
    QString fdin_form;
    QString fgost_form;
    QString fconnection_type;
    float fPN = 0;
    std::int32_t fDN = 0;
    std::int32_t fcable_length = 0;
    bool fflexible_search = false;
    bool fcache = false;
};
