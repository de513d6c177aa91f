#include "cli/plot_forwarding.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/commands.h"
#include "model/case_fields.h"
#include "text/number_format.h"

extern char** environ;

namespace kinevar {
namespace {

// kinevar-plot next to this executable; never looked up on PATH.
std::filesystem::path plotterPath() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()) / "kinevar-plot";
}

std::vector<std::string> caseArguments(const GearPairCase& gc) {
    std::vector<std::string> arguments;
    for (const InputField& field : inputFields()) {
        const std::string value = inputValueText(gc, field);
        arguments.push_back("--set");
        arguments.push_back(std::string(field.key) + "=" + value);
    }
    return arguments;
}

// Runs kinevar-plot with these arguments (after the program name); returns its exit code.
int runPlotter(std::vector<std::string> arguments) {
    const std::string program = plotterPath().string();
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::fflush(stdout);
    pid_t child = 0;
    const int spawnError =
        ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawnError != 0) {
        std::fprintf(stderr, "%s : erreur : impossible de lancer « %s » : %s\n", kProgram,
                     program.c_str(), std::strerror(spawnError));
        return kExitFailure;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return kExitFailure;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::fprintf(stderr, "%s : erreur : « %s » s'est arrêté sur le signal %d.\n", kProgram,
                 program.c_str(), WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return kExitFailure;
}

}  // namespace

int forwardToPlotter(const PlotRequest& request) {
    std::vector<std::string> arguments = {request.base, "-o", request.outputDir, "--format",
                                          request.format};
    if (!request.figures) arguments.push_back("--no-figures");
    if (request.gearCase)
        for (std::string& argument : caseArguments(*request.gearCase))
            arguments.push_back(argument);
    return runPlotter(std::move(arguments));
}

int forwardCampbellToPlotter(const std::string& base, const std::string& format,
                             const GearPairCase& gearCase) {
    std::vector<std::string> arguments = {"--campbell", base, "--format", format};
    for (std::string& argument : caseArguments(gearCase)) arguments.push_back(argument);
    return runPlotter(std::move(arguments));
}

int forwardSweepToPlotter(const std::string& base, const std::string& outputDir,
                          const std::string& format) {
    return runPlotter({"--sweep", base, "-o", outputDir, "--format", format});
}

}  // namespace kinevar
