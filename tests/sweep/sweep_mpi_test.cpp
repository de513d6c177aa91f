// kinevar-sweep-mpi with three processes on this machine writes the same files, byte for byte,
// as kinevar-cli sweep, and refuses what kinevar-cli refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;
using testing::ProcessResult;
using testing::readBytes;
using testing::scratchFolder;

// mpirun with three processes on this machine's cores, whatever their number; as root Open MPI
// must be told that this is meant.
ProcessResult mpiSweep(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--oversubscribe", "-n", "3"};
    if (::geteuid() == 0) arguments.insert(arguments.begin(), "--allow-run-as-root");
    arguments.push_back(KINEVAR_SWEEP_MPI);
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Open MPI's plugins leave their memory to the end of the process, which LeakSanitizer would
    // report in the sanitizer build; our code is leak-checked through kinevar-cli.
    return testing::runProgram(KINEVAR_MPIEXEC, arguments,
                               {"LC_ALL=C.UTF-8", "LSAN_OPTIONS=detect_leaks=0"});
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
    EXPECT_FALSE(std::filesystem::exists(folder + "/out"));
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
