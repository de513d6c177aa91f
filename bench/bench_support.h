// What the benchmark programs share: a sink that keeps nothing, a scratch folder, and running
// one of the project's programs as a separate process.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sim/integrate_response.h"

namespace kinevar::bench {

// Receives a run's histories and lets them go (the compiler may not skip computing them).
class DiscardingSink : public ResultSink {
public:
    void saveResults(RunHistories& histories) override {
        benchmark::DoNotOptimize(histories.displacement.get());
    }
};

// `name` in a folder of the system's temporary folder, created if need be.
std::string scratchBase(const std::string& name);

// Runs a program with its arguments until it ends, once per iteration, its standard output and
// error sent to /dev/null (they are checked by the programs: they must be writable). Stops the
// benchmark with an error when the program cannot start or fails. Returns its peak resident
// memory [kB] over the iterations.
long runProgram(benchmark::State& state, std::vector<std::string> arguments);

}  // namespace kinevar::bench
