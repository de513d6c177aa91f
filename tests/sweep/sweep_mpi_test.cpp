// kinevar-sweep-mpi with three processes on this machine writes the same files, byte for byte,
// as kinevar-cli sweep, and refuses what kinevar-cli refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;
using testing::ProcessResult;
using testing::readBytes;
using testing::scratchFolder;

// Open MPI's plugins leave their memory to the end of the process, which LeakSanitizer would
// report in the sanitizer build; our code is leak-checked through kinevar-cli.
const std::vector<std::string> kEnvironment = {"LC_ALL=C.UTF-8", "LSAN_OPTIONS=detect_leaks=0"};

// mpirun's arguments for three processes on this machine's cores, whatever their number; as root
// Open MPI must be told that this is meant.
std::vector<std::string> mpirunArguments(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--oversubscribe", "-n", "3"};
    if (::geteuid() == 0) arguments.insert(arguments.begin(), "--allow-run-as-root");
    arguments.push_back(KINEVAR_SWEEP_MPI);
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

ProcessResult mpiSweep(const std::vector<std::string>& options) {
    return testing::runProgram(KINEVAR_MPIEXEC, mpirunArguments(options), kEnvironment);
}

ProcessResult cliSweep(std::vector<std::string> options) {
    options.insert(options.begin(), "sweep");
    return testing::runProgram(KINEVAR_CLI, options, {"LC_ALL=C.UTF-8"});
}

TEST(SweepMpiTest, ThreeProcessesWriteTheCommandLinesBytes) {
    const std::string folder = scratchFolder("sweep-mpi");
    const std::vector<std::string> small = {"--from",  "1500", "--to",     "2500",
                                            "--count", "3",    "--linear", "--no-refine"};
    const std::vector<std::vector<std::string>> sweeps = {
        {"--vary", "motorTorque=80,100"},  // four directions over three processes
        {"--start", "static", "--count", "4"},
    };
    for (const auto& extra : sweeps) {
        std::vector<std::string> options = small;
        options.insert(options.end(), extra.begin(), extra.end());
        std::vector<std::string> mpi = options, cli = options;
        mpi.insert(mpi.end(), {"-o", folder + "/mpi"});
        cli.insert(cli.end(), {"-o", folder + "/cli"});
        const ProcessResult byMpi = mpiSweep(mpi);
        ASSERT_EQ(byMpi.exitCode, 0) << byMpi.err;
        EXPECT_THAT(byMpi.out, HasSubstr("Pic principal"));
        ASSERT_EQ(cliSweep(cli).exitCode, 0);
        for (const char* suffix : {"_sweep.csv", "_sweep.json"})
            EXPECT_EQ(readBytes(folder + "/mpi" + suffix), readBytes(folder + "/cli" + suffix))
                << suffix << " " << extra[1];
    }
}

TEST(SweepMpiTest, RefusedInputIsReportedOnceAndNothingIsWritten) {
    const std::string folder = scratchFolder("sweep-mpi-refused");
    const ProcessResult run = mpiSweep({"--count", "1", "-o", folder + "/out/x"});
    EXPECT_EQ(run.exitCode, 2);
    const std::string message = "« --count » = 1";
    const std::size_t first = run.err.find(message);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(message, first + 1), std::string::npos);
    EXPECT_THAT(run.err, HasSubstr("Usage : mpirun -n N kinevar-sweep-mpi [CAS.toml]"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/out"));
}

// Stopped once process 0 has a point done: what finished on every process is written, marked as
// cancelled, with exit code 1, as kinevar-cli does. Through mpirun, with SIGUSR1, which mpirun
// forwards to every process (a Ctrl-C makes it send SIGTERM, then SIGKILL a second later: too
// short a grace for a test on a busy machine); and SIGTERM to the program started alone, which is
// what the processes get from mpirun on a Ctrl-C, again and again until it ends.
TEST(SweepMpiTest, StoppedItWritesWhatFinished) {
    const std::string folder = testing::scratchFolder("sweep-mpi-stopped");
    // Static starts: every process has points of its own; each takes its sixty turns.
    const std::vector<std::string> sweep = {"--start",     "static",      "--count", "30",
                                            "--no-refine", "--tolerance", "1e-12"};
    struct Way {
        const char* what;
        std::string program;
        std::vector<std::string> arguments;
        int signal;
        bool repeat;  // mpirun's own end is its business: it is signalled once
    };
    std::vector<std::string> alone = sweep;
    alone.insert(alone.end(), {"-o", folder + "/alone"});
    std::vector<std::string> job = sweep;
    job.insert(job.end(), {"-o", folder + "/job"});
    const Way ways[] = {
        {"SIGUSR1 to mpirun", KINEVAR_MPIEXEC, mpirunArguments(job), SIGUSR1, false},
        {"SIGTERM to the program alone", KINEVAR_SWEEP_MPI, alone, SIGTERM, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const ProcessResult run = testing::stopProgramAfter(
            way.program, way.arguments, "points calculés", way.signal, way.repeat, kEnvironment);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr("balayage interrompu")) << run.err;
        const std::string base = way.program == KINEVAR_MPIEXEC ? "/job" : "/alone";
        EXPECT_THAT(readBytes(folder + base + "_sweep.json"), HasSubstr("\"cancelled\": true"));
        const std::string table = readBytes(folder + base + "_sweep.csv");
        const auto rows = std::count(table.begin(), table.end(), '\n');
        EXPECT_GE(rows, 2);  // the header and at least the point that was done
        EXPECT_LT(rows, 31);
    }
}

// Started alone (one process, no mpirun), the program writes its report itself: a full standard
// output is a failure, as for kinevar-cli.
TEST(SweepMpiTest, FullStandardOutputIsAnError) {
    const std::string folder = scratchFolder("sweep-mpi-full-output");
    const ProcessResult run =
        testing::runProgram("/bin/sh",
                            {"-c", "exec \"$0\" --count 3 --no-refine -o \"$1\" > /dev/full",
                             KINEVAR_SWEEP_MPI, folder + "/x"},
                            {"LC_ALL=C.UTF-8", "LSAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("impossible d'écrire sur la sortie standard"));
}

}  // namespace
}  // namespace kinevar
