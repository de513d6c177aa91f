// The whole default run as a user starts it: kinevar-cli run, as a separate process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace {

void BM_CliDefaultRun(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "kinevar-bench";
    std::filesystem::create_directories(folder);
    std::string program = KINEVAR_CLI, command = "run", option = "-o",
                base = (folder / "cli").string();
    char* argv[] = {program.data(), command.data(), option.data(), base.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start kinevar-cli");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_CliDefaultRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
