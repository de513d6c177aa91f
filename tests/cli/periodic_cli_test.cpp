// The periodic mesh model from the command line: its files, its fast step and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* kSuffixes[] = {"_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt"};

std::string data(const std::string& path) {
    return std::string(KINEVAR_TEST_DATA) + "/" + path;
}

testing::ProcessResult cli(const std::vector<std::string>& arguments) {
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
}

// The contact force column of an acceleration file.
std::vector<double> forces(const std::string& path) {
    std::istringstream in(testing::readBytes(path));
    std::string line;
    std::vector<double> values;
    for (int header = 0; header < 6; ++header) std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        double value = 0.0;
        for (int column = 0; column < 10; ++column) row >> value;
        values.push_back(value);
    }
    return values;
}

TEST(PeriodicCliTest, WritesTheGoldenFilesAndTheFastStepAgrees) {
    const std::string folder = testing::scratchFolder("periodic-cli");
    const testing::ProcessResult dense =
        cli({"run", data("cases/periodic700.toml"), "-o", folder + "/dense"});
    ASSERT_EQ(dense.exitCode, 0) << dense.err;
    EXPECT_THAT(dense.out, HasSubstr("Modèle d'engrènement périodique: rho =   0.57000000"));
    for (const char* suffix : kSuffixes)
        EXPECT_EQ(testing::compareWithGolden(folder + "/dense" + suffix,
                                             data("golden/periodic700") + suffix),
                  "");

    const testing::ProcessResult fast =
        cli({"run", data("cases/periodic700.toml"), "-o", folder + "/fast", "--fast"});
    ASSERT_EQ(fast.exitCode, 0) << fast.err;
    EXPECT_EQ(testing::readBytes(folder + "/fast_sommaire.txt"),
              testing::readBytes(folder + "/dense_sommaire.txt"));
    const std::vector<double> a = forces(folder + "/dense_acc.txt");
    const std::vector<double> b = forces(folder + "/fast_acc.txt");
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-3) << "row " << i;
}

// The free play is the backlash projected on the line of action: 0.75082 mm x cos(21.018 deg).
TEST(PeriodicCliTest, DeriveGivesTheFreePlayAlongTheLineOfAction) {
    const testing::ProcessResult derived = cli({"derive"});
    ASSERT_EQ(derived.exitCode, 0) << derived.err;
    EXPECT_THAT(derived.out, HasSubstr("freePlay                 = 0.0007008638922574223 m      "
                                       "jeu libre du modèle périodique, max(0, jeu × cos αw)\n"));
}

TEST(PeriodicCliTest, RefusesWhatTheModelCannotTake) {
    struct Row {
        std::vector<std::string> arguments;
        std::string named;  // the key or flag, and the value, as the message shows them
    };
    const Row rows[] = {
        {{"--set", "meshModel=helical"}, "« meshModel » = helical"},
        {{"--set", "meshModel=periodic", "--set", "singleContactRatio=0"},
         "singleContactRatio) = 0"},
        {{"--set", "meshModel=periodic", "--set", "singleContactRatio=1.5"},
         "singleContactRatio) = 1.5"},
        {{"--set", "meshModel=periodic", "--set", "transitionWidth=-0.1"},
         "transitionWidth) = -0.1"},
        {{"--set", "meshModel=periodic", "--set", "transitionWidth=0.5"}, "transitionWidth) = 0.5"},
        {{"--set", "tensileContact=yes"}, "« tensileContact » = yes"},
        {{"--fast"}, "--fast"},
    };
    const std::string folder = testing::scratchFolder("periodic-refused");
    for (const Row& row : rows) {
        std::vector<std::string> arguments = {"run", "-o", folder + "/r"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const testing::ProcessResult run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << row.named;
        EXPECT_THAT(run.err, HasSubstr(row.named));
        EXPECT_TRUE(fs::is_empty(folder)) << row.named;
    }
}

}  // namespace
}  // namespace kinevar
