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
        const std::string value = field.type == FieldType::Integer
                                      ? std::to_string(gc.*(field.integer))
                                      : shortestText(gc.*(field.real));
        arguments.push_back("--set");
        arguments.push_back(std::string(field.key) + "=" + value);
    }
    return arguments;
}

}  // namespace

int forwardToPlotter(const std::string& base, const std::string& outputDir,
                     const std::string& format, const GearPairCase* gearCase) {
    const std::string program = plotterPath().string();
    std::vector<std::string> arguments = {program, base, "-o", outputDir, "--format", format};
    if (gearCase)
        for (std::string& argument : caseArguments(*gearCase)) arguments.push_back(argument);

    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::fflush(stdout);
    pid_t child = 0;
    const int spawnError =
        ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawnError != 0) {
        std::fprintf(stderr, "kinevar-cli : erreur : impossible de lancer « %s » : %s\n",
                     program.c_str(), std::strerror(spawnError));
        return kExitFailure;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return kExitFailure;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kExitFailure;
}

}  // namespace kinevar
