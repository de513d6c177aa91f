// The whole default run as a user starts it: kinevar-cli run, as a separate process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program with its arguments until it ends, once per iteration.
void runProgram(benchmark::State& state, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is checked by the programs: it must be writable.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::string scratchBase(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / "kinevar-bench";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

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
