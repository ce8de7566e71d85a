#pragma once

// The two catalogues the benchmarks run on and the figures they report per model.

#include "catalogue/ConnectionSettings.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

// 0: the sample catalogue, 1: the ten-fold synthetic one, 2: the hundred-fold one for a
// benchmark built with it.
inline const char* const kFiles[] = {DRAVONEL_SAMPLE_CATALOGUE, DRAVONEL_X10_CATALOGUE,
#ifdef DRAVONEL_X100_CATALOGUE
                                     DRAVONEL_X100_CATALOGUE
#endif
};

inline int& ChosenCatalogue() {
    static int which = 0;
    return which;
}

// The settings the benchmarks' catalogue objects follow: the catalogue chosen last.
inline catalogue::ConnectionSettingsSource& CatalogueSource() {
    static catalogue::ConnectionSettingsSource source([] {
        catalogue::ConnectionSettings settings;
        settings.BasePath = QString::fromUtf8(kFiles[ChosenCatalogue()]);
        return settings;
    });
    return source;
}

// The catalogue objects over CatalogueSource() read this catalogue from now.
inline void UseCatalogue(int which) {
    ChosenCatalogue() = which;
    CatalogueSource().Changed();
}

inline void PerModel(benchmark::State& state, std::int64_t models) {
    state.counters["models"] = static_cast<double>(models);
    state.counters["per_model"] = benchmark::Counter(static_cast<double>(models),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

} // namespace bench
