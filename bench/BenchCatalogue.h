#pragma once

// The two catalogues the benchmarks run on and the figures they report per model.

#include "platform/Registry.h"
#include "platform/System.h"
#include "shell/Settings.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

// 0: the sample catalogue, 1: the ten-fold synthetic one.
inline const char* const kFiles[] = {DRAVONEL_SAMPLE_CATALOGUE, DRAVONEL_X10_CATALOGUE};

// The settings point at one catalogue while its objects are made.
inline void UseCatalogue(int which) {
    static QTemporaryDir store;
    static bool ready = false;
    if (!ready) {
        platform::Registry::SetStoreFolder(store.path());
        platform::SetApplicationFolder(store.path());
        RSettings = new CRSettings;
        ready = true;
    }
    RSettings->SetBasePath(QString::fromUtf8(kFiles[which]));
}

inline void PerModel(benchmark::State& state, std::int64_t models) {
    state.counters["models"] = static_cast<double>(models);
    state.counters["per_model"] = benchmark::Counter(static_cast<double>(models),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

} // namespace bench
