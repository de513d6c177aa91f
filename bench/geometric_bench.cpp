// Speed of the tooth-geometry mesh model beside the periodic one, in pairs: building its tables
// for the default case, the step alone (dense and fast) with and without tip relief, and a
// 100-speed sweep on one worker.
#include <benchmark/benchmark.h>

#include "mesh/derived_model.h"
#include "sim/static_start.h"
#include "sim/stepper_for.h"
#include "sweep/parallel_sweep.h"

namespace kinevar {
namespace {

// 0: periodic; 1: geometric; 2: geometric with long linear relief on both gears.
GearPairCase caseOf(int variant) {
    GearPairCase c;
    c.meshModel = variant == 0 ? MeshModelKind::Periodic : MeshModelKind::Geometric;
    if (variant == 2) c.pinionTipReliefUm = c.wheelTipReliefUm = 10.0;
    return c;
}

const char* labelOf(int variant) {
    return variant == 0 ? "periodic" : variant == 1 ? "geometric" : "geometric, relief";
}

// The derivation of the default case, the tables of the geometric law included.
void BM_GeometricModelBuild(benchmark::State& state) {
    const GearPairCase c = caseOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(derive(c).model.meq());
    state.SetLabel(labelOf(int(state.range(0))));
}
BENCHMARK(BM_GeometricModelBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The step alone, as a sweep point takes it: 10,000 steps from the static start.
void BM_MeshModelStep(benchmark::State& state) {
    const int variant = int(state.range(0));
    const auto method = static_cast<StepMethod>(state.range(1));
    const DerivedModel model = derive(caseOf(variant)).model;
    const GearPairCase& c = model.gearCase();
    const StartState start = staticStart(model, c.omega);
    constexpr int kSteps = 10000;
    for (auto _ : state) {
        withStepper(model, method, c.timeStep, [&](auto& stepper) {
            stepper.start(start.displacement, start.velocity);
            StepValues values;
            for (int s = 0; s < kSteps; ++s) stepper.step(values);
            benchmark::DoNotOptimize(values.force);
            return 0;
        });
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.SetLabel(std::string(labelOf(variant)) +
                   (method == StepMethod::Dense ? ", dense" : ", fast"));
}
BENCHMARK(BM_MeshModelStep)
    ->ArgsProduct({{0, 1, 2}, {int(StepMethod::Dense), int(StepMethod::Fast)}})
    ->Unit(benchmark::kMicrosecond);

// The default 100-speed sweep, up and down, without refinement, on one worker.
void BM_MeshModelSweep(benchmark::State& state) {
    const int variant = int(state.range(0));
    SweepSettings settings;
    settings.refine = false;
    const DerivedModel model = derive(caseOf(variant)).model;
    SweepPlan plan;
    plan.settings = settings;
    plan.baseCase = model.gearCase();
    plan.curves.push_back(prepareSweepCurve(model, settings));
    for (auto _ : state) benchmark::DoNotOptimize(runSweepInParallel(plan, 1).cancelled);
    state.SetItemsProcessed(state.iterations() * sweepPointCount(plan));
    state.SetLabel(labelOf(variant));
}
BENCHMARK(BM_MeshModelSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kinevar
