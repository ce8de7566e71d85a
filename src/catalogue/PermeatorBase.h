#pragma once

#include "catalogue/PermeatorCatalogue.h"

// The process-wide catalogue the application creates at start-up; engine code never reads it,
// its creators pass it in.
extern CPermeatorBase* PermeatorBase;
