#pragma once

// Helpers shared by the temperature engine's tests.

#include "catalogue/TemperatureCatalogue.h"
#include "composition/TemperatureSettings.h"
#include "support/TestSupport.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <string>

namespace temperature_test {

inline QString U(const char* text) {
    return QString::fromUtf8(text);
}

// The settings the checks read: empty defaults and the flexible-search flag as given.
class FlexibleSearch : public ITemperatureSettings {
public:
    explicit FlexibleSearch(bool on = true) : On(on) {}
    void GetTSettings(stTSettings& block) const override { block = {}; }
    bool GetTFlexibleSearch() const override { return On; }
    bool On;
};

inline const ITemperatureSettings& FactorySettings() {
    return testing_support::FactoryTemperatureSettings();
}

// A catalogue over no file, for objects whose tests never read one.
inline CTemperatureBase& NoCatalogue() {
    static CTemperatureBase none{catalogue::ConnectionSettings{}};
    return none;
}

// A case name as a parameterised test's name: each run of other characters becomes one '_'.
inline std::string TestName(const char* text) {
    std::string name(text);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    name.erase(
        std::unique(name.begin(), name.end(), [](char a, char b) { return a == '_' && b == '_'; }),
        name.end());
    return name;
}

} // namespace temperature_test
