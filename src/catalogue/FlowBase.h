#pragma once

#include "catalogue/FlowCatalogue.h"

// The process-wide catalogue the application creates at start-up; engine code never reads it,
// its creators pass it in.
extern CFlowBase* FlowBase;
