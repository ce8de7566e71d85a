#pragma once

#include "composition/TemperatureSettings.h"

namespace bench {

// Empty temperature defaults and the flexible-search flag as given.
template <bool Flexible> class SearchSettings : public ITemperatureSettings {
public:
    void GetTSettings(stTSettings&) const override {}
    bool GetTFlexibleSearch() const override { return Flexible; }
};

} // namespace bench
