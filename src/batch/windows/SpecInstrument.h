#pragma once

#include "composition/FormattedSpecRecord.h"

#include <QString>
#include <array>

// What the save-to-specification dialog asks of an instrument model: its specification rows for
// a position tag, the instrument first, then its accessories, without a gap. The temperature
// sensor, the pressure transmitter, the level meter and the flow meter each give it from their
// own GetSpecText.
class SpecInstrument {
public:
    virtual ~SpecInstrument() = default;
    // Fills rows[0 .. count-1] (count 1 to 3) and leaves the others as they were.
    virtual void GetSpecRows(const QString& positionTag, std::array<FormattedSpecRecord, 3>& rows,
                             int& count) = 0;
};
