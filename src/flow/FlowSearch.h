#pragma once

#include "flow/Flow.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CFlowBase;
class CFlowMeter;

// A model that fits the measuring point, kept for its texts and specification rows.
struct FlowSearchFit {
    std::unique_ptr<CFlowMeter> Meter;
    QString FullName;
    QString Model;
    QString Method;
    std::int32_t DN = 0;
    // The scale the description shows, in the requirement's units.
    float ScaleMin = 0;
    float ScaleMax = 0;
    float PressureLoss = 0; // kPa
    QString Transducer;     // empty without one
    QString OrderingCode;
};

// A model that does not fit, with the step of its check that rejected it.
struct FlowSearchRejection {
    QString Model;
    QString Method;
    QString FailedCheck;
};

struct FlowSearchResult {
    std::vector<FlowSearchFit> Fits;
    std::vector<FlowSearchRejection> Rejected;
};

// Checks every model of the flow catalogue, in its tree order, against one measuring point:
// each is loaded from the catalogue's buffer when it is buffered, else from the database. Fits
// keep their meter with its code composed. Requirements the checks cannot compute with raise
// EFlowInputError before any model is read; a catalogue error ends the search and reaches the
// caller as it was raised.
FlowSearchResult SearchFlowMeters(CFlowBase& catalogue, const FlowInputData& input);

// Places every flow meter of the catalogue and every transducer they name in its buffers, with
// their ordering-code and template rows, so that searches read no model and compose no code
// from the database.
void BufferFlowModels(CFlowBase& catalogue);
