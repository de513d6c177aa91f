// Speed of the solver: a whole default integration per step, the hand-written yardstick, and
// the 8 x 8 inverse alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "linalg/invert.h"
#include "model/derive_parameters.h"
#include "sim/simulation_run.h"
#include "yardstick/hand_written_step.h"

namespace kinevar {
namespace {

using bench::DiscardingSink;

GearPairCase defaultCase() {
    GearPairCase c;
    deriveParameters(c);
    return c;
}

// Time per solver step, start-up, storage and post-pass included (10,000 steps per run).
void BM_SolverStep(benchmark::State& state) {
    const GearPairCase c = defaultCase();
    const DerivedModel model(c);
    DiscardingSink sink;
    for (auto _ : state) benchmark::DoNotOptimize(runSimulation(model, sink));
    state.SetItemsProcessed(state.iterations() * (c.pointsPerTurn * c.turnCount));
}
BENCHMARK(BM_SolverStep)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenStep(benchmark::State& state) {
    const GearPairCase c = defaultCase();
    const int stepCount = c.pointsPerTurn * c.turnCount + 2;
    for (auto _ : state) {
        RunHistories histories;
        yardstick::handWrittenRun(c, stepCount, histories);
        benchmark::DoNotOptimize(histories.contactForce.get());
    }
    state.SetItemsProcessed(state.iterations() * (stepCount - 2));
}
BENCHMARK(BM_HandWrittenStep)->Unit(benchmark::kMicrosecond);

void BM_InvertMatrix(benchmark::State& state) {
    // The left-hand matrix of a default step: M / dt^2 + C / (2 dt).
    const GearPairCase c = defaultCase();
    double M[64] = {}, C[64] = {}, K[64] = {}, A[64], B[64];
    c.assembleMassMatrix(8, M);
    const double friction[3] = {0.0, 0.0, 0.0};
    c.assembleDampingStiffness(8, C, K, 1000.0, c.kMax, friction, 0.1);
    for (int i = 0; i < 64; ++i) A[i] = M[i] / (c.timeStep * c.timeStep) + C[i] / (2 * c.timeStep);
    for (auto _ : state) {
        double work[64];
        for (int i = 0; i < 64; ++i) work[i] = A[i];
        benchmark::DoNotOptimize(invertMatrix(work, B, 8));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InvertMatrix);

}  // namespace
}  // namespace kinevar
