// Writing the default run's files, against the same rows written with fprintf.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_support.h"
#include "files/atomic_file.h"
#include "mesh/derived_model.h"
#include "report/history_files.h"
#include "report/result_files.h"
#include "sim/simulation_run.h"

namespace kinevar {
namespace {

struct DefaultRun {
    DerivedModel model;
    CapturingSink sink;
    DefaultRun() { runSimulation(model, sink); }
};

const DefaultRun& defaultRun() {
    static const DefaultRun run;
    return run;
}

std::string scratchBase() {
    return bench::scratchBase("kinevar");
}

// The three history files and the summary, formatted and written in place.
void BM_WriteDefaultFiles(benchmark::State& state) {
    const DefaultRun& run = defaultRun();
    const std::string base = scratchBase();
    for (auto _ : state) saveResultFiles(run.model, run.sink.captured, base);
}
BENCHMARK(BM_WriteDefaultFiles)->Unit(benchmark::kMillisecond);

// The same three history files written with fprintf, the way a C program would.
void BM_WriteDefaultFilesFprintf(benchmark::State& state) {
    const DefaultRun& run = defaultRun();
    const RunHistories& h = run.sink.captured;
    const std::string base = scratchBase() + "-printf";
    for (auto _ : state) {
        for (HistoryKind kind :
             {HistoryKind::Displacement, HistoryKind::Velocity, HistoryKind::Acceleration}) {
            std::FILE* file = std::fopen((base + std::to_string(int(kind))).c_str(), "wb");
            const double* values = kind == HistoryKind::Displacement ? h.displacement.get()
                                   : kind == HistoryKind::Velocity   ? h.velocity.get()
                                                                     : h.acceleration.get();
            double t = 0.0;
            for (int k = 0; k < historyRowCount(kind, h.stepCount); ++k) {
                std::fprintf(file, "%12.8f\t", t);
                for (int j = 0; j < h.n; ++j) std::fprintf(file, "%18.7f\t", values[h.index(j, k)]);
                if (kind == HistoryKind::Acceleration)
                    std::fprintf(file, "%18.7f\t\r\n", h.contactForce[std::size_t(k)]);
                else
                    std::fputs("\r\n", file);
                t = t + h.dt;
            }
            std::fclose(file);
        }
    }
}
BENCHMARK(BM_WriteDefaultFilesFprintf)->Unit(benchmark::kMillisecond);

// Four small files put in place together over older ones, in a folder that already holds
// range(0) other files: what naming the temporaries, looking for stale ones and exchanging the
// files with the older ones cost on top of the writing.
void BM_PublishFourSmallFiles(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "kinevar-bench-publish";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < state.range(0); ++i)
        std::fclose(std::fopen((folder / ("autre" + std::to_string(i))).c_str(), "wb"));
    const auto names = resultFileNames((folder / "essai").string());
    for (auto _ : state) {
        const auto files = AtomicFile::createAll(names);
        AtomicFile* all[4];
        for (std::size_t i = 0; i < 4; ++i) {
            files[i]->stream() << "x";
            files[i]->finish();
            all[i] = files[i].get();
        }
        publishTogether(all);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PublishFourSmallFiles)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinevar
