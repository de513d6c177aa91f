// Speed of the speed sweep: one point, the default 100-speed sweep in this process on 1 and 2
// workers, and the sweep as a user starts it (kinevar-cli sweep, and kinevar-sweep-mpi on 1, 2
// and 3 processes). Points per second are reported as items per second; the process rows also
// report the peak memory of the process, which must not grow with the points or the turns.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "mesh/derived_model.h"
#include "sweep/parallel_sweep.h"

namespace kinevar {
namespace {

using bench::scratchBase;

SweepPlan defaultPlan(const SweepSettings& settings) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;
    const DerivedModel model = derive(c).model;
    SweepPlan plan;
    plan.settings = settings;
    plan.baseCase = model.gearCase();
    plan.curves.push_back(prepareSweepCurve(model, settings));
    return plan;
}

// One point at 2000 rpm from the static start, until it settles.
void BM_SweepPoint(benchmark::State& state) {
    SweepSettings settings;
    settings.method = static_cast<StepMethod>(state.range(0));
    const SweepPlan plan = defaultPlan(settings);
    int windows = 0;
    for (auto _ : state) {
        const PointResult point = runSweepPoint(plan.curves[0], settings, 2000.0, nullptr);
        windows = point.windows;
        benchmark::DoNotOptimize(point.kv);
    }
    state.counters["windows"] = windows;
    state.SetLabel(settings.method == StepMethod::Dense ? "dense" : "fast");
}
BENCHMARK(BM_SweepPoint)
    ->Arg(int(StepMethod::Fast))
    ->Arg(int(StepMethod::Dense))
    ->Unit(benchmark::kMillisecond);

// The default sweep, up and down: 100 speeds from 300 to 10000 rpm, with or without the points
// around the crossings, on 1 or 2 workers.
void BM_DefaultSweep(benchmark::State& state) {
    SweepSettings settings;
    const int jobs = int(state.range(0));
    settings.refine = state.range(1) != 0;
    settings.method = static_cast<StepMethod>(state.range(2));
    const SweepPlan plan = defaultPlan(settings);
    for (auto _ : state) benchmark::DoNotOptimize(runSweepInParallel(plan, jobs).cancelled);
    state.SetItemsProcessed(state.iterations() * sweepPointCount(plan));
    state.SetLabel(std::to_string(jobs) + (jobs > 1 ? " workers, " : " worker, ") +
                   (settings.method == StepMethod::Dense ? "dense" : "fast") +
                   (settings.refine ? ", refined" : ""));
}
BENCHMARK(BM_DefaultSweep)
    ->Args({1, 0, int(StepMethod::Fast)})
    ->Args({2, 0, int(StepMethod::Fast)})
    ->Args({1, 1, int(StepMethod::Fast)})
    ->Args({2, 1, int(StepMethod::Fast)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_DefaultSweep)
    ->Args({2, 0, int(StepMethod::Dense)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Runs a program until it ends, once per iteration; reports its peak resident memory and the
// points it computes.
void runProgram(benchmark::State& state, std::vector<std::string> arguments, int points) {
    const long peakKb = bench::runProgram(state, std::move(arguments));
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.SetItemsProcessed(state.iterations() * points);
}

// kinevar-cli sweep of the default case as a user starts it: 100 speeds up and down, without and
// with the refinement, fast and dense; and 25 or 400 speeds, and every point held for 60 turns
// (a tolerance none reaches), to show that memory does not grow with points or turns.
void BM_CliSweep(benchmark::State& state) {
    std::vector<std::string> arguments = {KINEVAR_CLI, "sweep", "-o", scratchBase("sweep")};
    const int count = int(state.range(0));
    arguments.insert(arguments.end(), {"--count", std::to_string(count)});
    std::string label = std::to_string(count) + " speeds";
    if (state.range(1) == 0) {
        arguments.push_back("--no-refine");
    } else {
        label += ", refined";
    }
    if (state.range(2) != 0) {
        arguments.push_back("--dense");
        label += ", dense";
    }
    if (state.range(3) != 0) {
        arguments.insert(arguments.end(), {"--tolerance", "1e-12"});
        label += ", 60 turns a point";
    }
    state.SetLabel(label);
    SweepSettings settings;
    settings.count = count;
    settings.refine = state.range(1) != 0;
    runProgram(state, arguments, sweepPointCount(defaultPlan(settings)));
}
BENCHMARK(BM_CliSweep)
    ->Args({100, 0, 0, 0})
    ->Args({100, 1, 0, 0})
    ->Args({25, 0, 0, 0})
    ->Args({400, 0, 0, 0})
    ->Args({25, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CliSweep)
    ->Args({100, 0, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KINEVAR_SWEEP_MPI
// kinevar-sweep-mpi on 1, 2 and 3 processes of this machine: 300 speeds, every point from the
// static start so that the points spread over every process (mpirun itself takes about 0.4 s).
void BM_MpiSweep(benchmark::State& state) {
    const std::string processes = std::to_string(state.range(0));
    std::vector<std::string> arguments = {KINEVAR_MPIEXEC, "--oversubscribe", "-n", processes};
    if (::geteuid() == 0) arguments.insert(arguments.begin() + 1, "--allow-run-as-root");
    arguments.insert(arguments.end(), {KINEVAR_SWEEP_MPI, "--no-refine", "--count", "300",
                                       "--start", "static", "-o", scratchBase("mpi")});
    state.SetLabel(processes + " processes, static starts");
    runProgram(state, arguments, 300);
}
BENCHMARK(BM_MpiSweep)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same static-start sweep on kinevar-cli with 1 and 2 workers, for comparison.
void BM_CliStaticSweep(benchmark::State& state) {
    const std::string jobs = std::to_string(state.range(0));
    state.SetLabel(jobs + " workers, static starts");
    runProgram(state,
               {KINEVAR_CLI, "sweep", "--no-refine", "--count", "300", "--start", "static",
                "--jobs", jobs, "-o", scratchBase("static")},
               300);
}
BENCHMARK(BM_CliStaticSweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace kinevar
