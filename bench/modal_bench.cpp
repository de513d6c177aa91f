// Speed of the modal analysis of the default case: the whole of what kinevar-cli modes computes
// (undamped modes at three stiffness levels, damped modes, crossings), its two eigenproblems
// alone, and the highest frequency that every case check asks for.
#include <benchmark/benchmark.h>

#include "modal/modal_analysis.h"
#include "model/derive_parameters.h"
#include "sim/stability.h"

namespace kinevar {
namespace {

GearPairCase defaultCase() {
    GearPairCase c;
    deriveParameters(c);
    return c;
}

void BM_ModalAnalysis(benchmark::State& state) {
    const GearPairCase c = defaultCase();
    const DerivedModel model(c);
    for (auto _ : state) benchmark::DoNotOptimize(analyseModes(model));
}
BENCHMARK(BM_ModalAnalysis)->Unit(benchmark::kMicrosecond);

void BM_NaturalModes(benchmark::State& state) {
    const GearPairCase c = defaultCase();
    for (auto _ : state) benchmark::DoNotOptimize(naturalModes(c, c.kMax));
}
BENCHMARK(BM_NaturalModes)->Unit(benchmark::kMicrosecond);

void BM_DampedModes(benchmark::State& state) {
    const GearPairCase c = defaultCase();
    const double mean = meshStiffnessLevels(DerivedModel(c).law()).mean;
    for (auto _ : state) benchmark::DoNotOptimize(dampedModes(c, mean));
}
BENCHMARK(BM_DampedModes)->Unit(benchmark::kMicrosecond);

void BM_HighestNaturalFrequency(benchmark::State& state) {
    const GearPairCase c = defaultCase();
    const DerivedModel model(c);
    for (auto _ : state) benchmark::DoNotOptimize(highestNaturalFrequency(model));
}
BENCHMARK(BM_HighestNaturalFrequency)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinevar
