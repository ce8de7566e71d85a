#pragma once

#include "catalogue/FlowRecords.h"

#include <QString>

namespace catalogue {

// What the flow catalogue reads of a flow-meter object placed in its buffer. The flow engine's
// meter implements it; the catalogue owns placed objects and deletes them through it.
class BufferedFlowMeter {
public:
    virtual ~BufferedFlowMeter() = default;
    virtual QString GetModelName() const = 0;
    virtual const FlowTechData& BufferedTechData() const = 0;
    virtual const FlowMeterRows& BufferedRows() const = 0;
};

// The same for a flow transducer.
class BufferedFlowTransducer {
public:
    virtual ~BufferedFlowTransducer() = default;
    virtual QString GetTransducerName() const = 0;
    virtual const FlowTransducerTechData& BufferedTechData() const = 0;
    virtual const FlowTransducerRows& BufferedRows() const = 0;
};

} // namespace catalogue
