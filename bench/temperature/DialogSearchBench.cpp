// The dialog's "Поиск" over the buffered catalogue, the sample (0) and the ten-fold one (1): the
// search service alone, and beside it the same search with the dialog's progress label (set
// after every model, painted at most every 50 ms) on a shown window, offscreen.
#include "BenchCatalogue.h"
#include "catalogue/DravBuffer.h"
#include "catalogue/TemperatureBase.h"
#include "temperature/DialogRequest.h"
#include "temperature/TemperatureModelSearch.h"
#include "temperature/windows/DialogSearch.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

using bench::kFiles;
using bench::PerModel;

// Turns a UTF-8 literal into a QString; every dialog text below goes through it.
const auto u = [](const char* text) { return QString::fromUtf8(text); };

// Fixed sensor settings for the search, with flexible search off.
class Defaults : public ITemperatureSettings {
public:
    // Fills every text field with a fixed choice and sets the four numeric ones.
    void GetTSettings(stTSettings& t) const override {
        t.tsensor_output_part = u("с клеммной головкой");
        t.tsensor_form = u("прямая");
        t.tsensor_nsc = u("ХА");
        t.tnum_of_wires = u("четырехпроводная");
        t.tconnection_thread = u("M20x1,5 наружная");
        t.toutput_discrete_signal = u("Релейный индуктивный");
        t.toutput_analog_signal = u("естественный");
        t.tpower_supply = u("без доп. ИП");
        t.tgost_form = u("исп.1 ГОСТ 12815-80");
        t.tconnection_type = u("резьбовое");
        t.tPN = 40;
        t.tDN = 50;
        t.tcable_length = 1000;
        t.tmount_length = 100;
    }
    bool GetTFlexibleSearch() const override { return false; }
};

// The dialog's point: an analog liquid point, 0…400 °C, 1 MPa, 1 %.
TemperatureInputData Point(const ITemperatureSettings& settings) {
    // The dialog's fields are filled as texts and then converted, together with the settings'
    // defaults, into the requirements the search takes.
    TemperatureDialogInputs in;
    in.Producer = u("*");
    in.Medium = u("жидкость");
    in.ControlType = u("аналоговый");
    in.Zones = in.SensingElements = u("1");
    in.Aggressiveness = 0;
    in.ExProtection = 0;
    in.Geometry = u("простая");
    in.LocalIndication = u("нет");
    in.MinTemperature = u("0");
    in.MaxTemperature = u("400");
    in.MinAmbientTemperature = u("-20");
    in.MaxAmbientTemperature = u("40");
    in.MinOverpressure = u("0");
    in.MaxOverpressure = u("1000");
    in.Accuracy = u("1");
    stTSettings defaults;
    settings.GetTSettings(defaults);
    TemperatureInputData requirements;
    FillTemperatureRequest(in, defaults, requirements);
    return requirements;
}

// The catalogue is buffered once, untimed. The window is shown and its events processed before the
// loop, so the first paint falls outside the timing.
template <bool WithLabel> void Search(benchmark::State& state) {
    catalogue::ConnectionSettings settings;
    settings.BasePath = QString::fromUtf8(kFiles[state.range(0)]);
    CTemperatureBase base(settings);
    BufferTemperatureModels(base, settings, nullptr);
    const Defaults defaults;
    const TemperatureInputData point = Point(defaults);
    QWidget window;
    // The label is owned by the window through its parent.
    auto* label = new QLabel(&window);
    (new QVBoxLayout(&window))->addWidget(label);
    window.resize(600, 60);
    window.show();
    QApplication::processEvents();
    std::int64_t models = 0, selected = 0;
    for (auto _ : state) {
        // A new search service per pass, so no state carries between passes.
        TemperatureModelSearch search(base, defaults);
        QStringList reports;
        // Only the labelled variant goes through the dialog's progress label; the other runs the
        // service directly.
        const auto found = WithLabel ? SearchWithProgress(search, point, reports, *label)
                                     : search.Run(point, &reports);
        // The model count and the number selected are taken from the last pass.
        models = search.ModelNames().size();
        selected = static_cast<std::int64_t>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    PerModel(state, models);
    state.counters["selected"] = static_cast<double>(selected);
}

} // namespace

// The two instantiations get readable names and run on both catalogues.
BENCHMARK(Search<false>)->Name("BM_ServiceAlone")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Search<true>)
    ->Name("BM_DialogSearchWithLabel")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The platform is set before the QApplication is made, since the platform plugin is chosen at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
