// The whole default run as a user starts it: kinevar-cli run, as a separate process.
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {

using kinevar::bench::runProgram;
using kinevar::bench::scratchBase;

// kinevar-cli run of the default case: start-up, checks, run, safe writing of the four files.
void BM_CliDefaultRun(benchmark::State& state) {
    runProgram(state, {KINEVAR_CLI, "run", "-o", scratchBase("cli")});
}
BENCHMARK(BM_CliDefaultRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work in a minimal program: derive, run, write the files straight to their names.
void BM_MinimalDefaultRun(benchmark::State& state) {
    runProgram(state, {KINEVAR_MINIMAL_RUN, scratchBase("minimal")});
}
BENCHMARK(BM_MinimalDefaultRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
