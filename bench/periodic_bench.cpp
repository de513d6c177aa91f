// Speed of the periodic mesh model: whole runs with histories beside the classic run, and the
// step alone, dense and fast, as a sweep uses it.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "model/derive_parameters.h"
#include "sim/phase_stepper.h"
#include "sim/simulation_run.h"
#include "sim/static_start.h"

namespace kinevar {
namespace {

using bench::DiscardingSink;

GearPairCase periodicCase() {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;
    deriveParameters(c);
    return c;
}

// Time per step of a default run (10,000 steps) with its histories and post-pass, as
// BM_SolverStep measures the classic run.
void BM_PeriodicRunStep(benchmark::State& state) {
    const GearPairCase c = periodicCase();
    const DerivedModel model(c);
    const auto method = static_cast<StepMethod>(state.range(0));
    DiscardingSink sink;
    for (auto _ : state) benchmark::DoNotOptimize(runSimulation(model, sink, {}, nullptr, method));
    state.SetItemsProcessed(state.iterations() * (c.pointsPerTurn * c.turnCount));
    state.SetLabel(method == StepMethod::Dense ? "dense" : "fast");
}
BENCHMARK(BM_PeriodicRunStep)
    ->Arg(int(StepMethod::Dense))
    ->Arg(int(StepMethod::Fast))
    ->Unit(benchmark::kMicrosecond);

// The step alone, without histories: what each point of a speed sweep costs per step.
void BM_PeriodicStep(benchmark::State& state) {
    const GearPairCase c = periodicCase();
    const auto method = static_cast<StepMethod>(state.range(0));
    const DerivedModel model(c);
    const StartState start = staticStart(model, c.omega);
    constexpr int kSteps = 10000;
    for (auto _ : state) {
        PhaseStepper<PeriodicLaw> stepper(model, std::get<PeriodicLaw>(model.law()), method,
                                          c.timeStep);
        stepper.start(start.displacement, start.velocity);
        StepValues values;
        for (int s = 0; s < kSteps; ++s) stepper.step(values);
        benchmark::DoNotOptimize(values.force);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.SetLabel(method == StepMethod::Dense ? "dense" : "fast");
}
BENCHMARK(BM_PeriodicStep)
    ->Arg(int(StepMethod::Dense))
    ->Arg(int(StepMethod::Fast))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinevar
