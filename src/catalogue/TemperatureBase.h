#pragma once

#include "catalogue/TemperatureCatalogue.h"

// The process-wide catalogue the application creates at start-up; engine code never reads it,
// its creators pass it in.
extern CTemperatureBase* TemperatureBase;
