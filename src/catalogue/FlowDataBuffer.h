#pragma once

#include "catalogue/FlowRecords.h"
#include "catalogue/Records.h"

#include <vector>

namespace catalogue {

// The flow lists of the in-memory data buffer, one per flow table, records held by value; the
// FlowModels and FlowTransducers records carry the name in their first field like every child
// record. No buffering run fills them: the temperature tables are the only ones buffered.
struct FlowDataBuffer {
    std::vector<FlowTechData> FlowModels;
    FlowMeterRows ModelRows;
    std::vector<FlowOrderingCodes> ModelOrderingCodes;
    std::vector<FlowSpecTemplates> ModelSpecTemplates;
    std::vector<FlowTransducerTechData> FlowTransducers;
    FlowTransducerRows TransducerRows;
    std::vector<FlowOrderingCodes> TransducerOrderingCodes;
    std::vector<FlowSpecTemplates> TransducerSpecTemplates;
};

} // namespace catalogue
