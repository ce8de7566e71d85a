#pragma once

// The two catalogues the benchmarks run on and the figures they report per model.

#include "catalogue/ConnectionSettings.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

// 0: the sample catalogue, 1: the ten-fold synthetic one.
inline const char* const kFiles[] = {DRAVONEL_SAMPLE_CATALOGUE, DRAVONEL_X10_CATALOGUE};

// The catalogue objects made next read this catalogue.
inline void UseCatalogue(int which) {
    catalogue::SetConnectionSettingsSource([which] {
        catalogue::ConnectionSettings settings;
        settings.BasePath = QString::fromUtf8(kFiles[which]);
        return settings;
    });
}

inline void PerModel(benchmark::State& state, std::int64_t models) {
    state.counters["models"] = static_cast<double>(models);
    state.counters["per_model"] = benchmark::Counter(static_cast<double>(models),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

} // namespace bench
