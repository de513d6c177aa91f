#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/golden.h"

extern char** environ;

namespace kinevar::testing {

namespace {

// Runs the program to its end; `watch`, when given, is called with the standard error's path and
// the child's id until it returns false or the child ends.
ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment,
                  const std::function<bool(const std::string&, pid_t)>& watch) {
    static int counter = 0;
    const auto folder = std::filesystem::path(KINEVAR_TEST_TMP) / "process";
    std::filesystem::create_directories(folder);
    const std::string stem =
        (folder / (std::to_string(::getpid()) + "-" + std::to_string(++counter))).string();
    const std::string outPath = stem + ".out", errPath = stem + ".err";

    std::vector<std::string> argumentStore = {program};
    argumentStore.insert(argumentStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentStore) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> environmentStore;
    for (char** entry = environ; *entry; ++entry) environmentStore.emplace_back(*entry);
    environmentStore.insert(environmentStore.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& entry : environmentStore) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ProcessResult result;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        bool ended = false;
        while (watch && !ended && watch(errPath, child))
            ended = waitpid(child, &status, WNOHANG) != 0;
        if (!ended) waitpid(child, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

}  // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    return run(program, arguments, environment, {});
}

ProcessResult stopProgramAfter(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& marker,
                               int signal, bool repeat,
                               const std::vector<std::string>& environment) {
    bool seen = false, sent = false;
    return run(program, arguments, environment, [&](const std::string& errPath, pid_t child) {
        if (!seen) seen = readBytes(errPath).find(marker) != std::string::npos;
        if (seen && (repeat || !sent)) sent = ::kill(child, signal) == 0;
        ::usleep(2000);  // a poll, not a wait for anything: the loop ends with the child
        return true;
    });
}

}  // namespace kinevar::testing
