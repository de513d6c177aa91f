#include "cmdline/plot_forwarding.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cmdline/exit_codes.h"
#include "model/case_fields.h"
#include "report/history_transfer.h"
#include "text/number_format.h"

extern char** environ;

namespace kinevar {
namespace {

// The program that starts the chart program, as its messages name it.
constexpr const char* kProgram = "kinevar-cli";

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

// Writes all of `size` bytes to a pipe. A plotter that ends without reading them all (it refused
// its arguments) closes the pipe: the write then fails with EPIPE instead of the signal that
// would end this program, and the plotter's own exit code tells why.
bool writeToPipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = true;
    while (size > 0) {
        const ssize_t count = ::write(fd, data, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            written = false;
            break;
        }
        data += count;
        size -= std::size_t(count);
    }
    if (!written) {
        // Take the pending signal away before it is unblocked.
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

// Runs kinevar-plot with these arguments (after the program name), with `histories` on its
// standard input when given; returns its exit code.
int runPlotter(std::vector<std::string> arguments, const RunHistories* histories = nullptr) {
    const std::string program = plotterPath().string();
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (histories) {
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            std::fprintf(stderr, "%s : erreur : impossible d'ouvrir un tube vers « %s » : %s\n",
                         kProgram, program.c_str(), std::strerror(errno));
            posix_spawn_file_actions_destroy(&actions);
            return kExitFailure;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    }

    std::fflush(stdout);
    pid_t child = 0;
    const int spawnError =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (histories) ::close(pipeEnds[0]);
    if (spawnError != 0) {
        if (histories) ::close(pipeEnds[1]);
        std::fprintf(stderr, "%s : erreur : impossible de lancer « %s » : %s\n", kProgram,
                     program.c_str(), std::strerror(spawnError));
        return kExitFailure;
    }
    if (histories) {
        const int fd = pipeEnds[1];
        writeHistoryStream(*histories, [fd](const char* data, std::size_t size) {
            return writeToPipe(fd, data, size);
        });
        ::close(fd);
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
    const RunHistories* histories = request.gearCase ? request.histories : nullptr;
    if (histories) {
        arguments.push_back("--histories");
        arguments.push_back("-");
    }
    if (request.gearCase)
        for (std::string& argument : caseArguments(*request.gearCase))
            arguments.push_back(argument);
    return runPlotter(std::move(arguments), histories);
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

int forwardComparisonToPlotter(const std::vector<std::string>& bases, const std::string& outputDir,
                               const std::string& format) {
    std::vector<std::string> arguments = {"--compare"};
    arguments.insert(arguments.end(), bases.begin(), bases.end());
    arguments.insert(arguments.end(), {"-o", outputDir, "--format", format});
    return runPlotter(std::move(arguments));
}

int forwardMeshToPlotter(const MeshPlotRequest& request) {
    std::string torques;
    for (double percent : request.torquePercents)
        torques += (torques.empty() ? "" : ",") + shortestText(percent);
    std::vector<std::string> arguments = {"--mesh", request.base, "--torques", torques};
    if (!request.vary.empty()) arguments.insert(arguments.end(), {"--vary", request.vary});
    for (std::string& argument : caseArguments(*request.entered)) arguments.push_back(argument);
    return runPlotter(std::move(arguments));
}

int forwardReportToPlotter(const ReportForwarding& request) {
    std::vector<std::string> arguments = {"--report", request.base};
    if (!request.caseName.empty())
        arguments.insert(arguments.end(), {"--case-name", request.caseName});
    if (!request.sweepBase.empty())
        arguments.insert(arguments.end(), {"--report-sweep", request.sweepBase});
    if (!request.runBase.empty())
        arguments.insert(arguments.end(), {"--report-run", request.runBase});
    for (std::string& argument : caseArguments(*request.entered)) arguments.push_back(argument);
    return runPlotter(std::move(arguments));
}

}  // namespace kinevar
