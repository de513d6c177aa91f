// Every run writes the case that produced it; the case file runs again to the same bytes and
// lets plot find the case on its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

testing::ProcessResult cli(const std::vector<std::string>& arguments) {
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
}

TEST(RunCaseFileTest, RunsAgainToTheSameFilesAndGivesPlotItsCase) {
    const std::string folder = testing::scratchFolder("run-case-file");
    // Inputs the derivation normalises (tooth count, sign of the speed), and the periodic model.
    const testing::ProcessResult first =
        cli({"run", "-o", folder + "/a", "--set", "pinionTeeth=12", "--set", "inputSpeedRpm=-1500",
             "--set", "centerDistanceMm=117", "--set", "loadTorque=222.2222222222222", "--set",
             "meshModel=periodic", "--set", "turnCount=1", "--set", "pointsPerTurn=1000"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.out, HasSubstr(folder + "/a_cas.toml"));
    const std::string text = testing::readBytes(folder + "/a_cas.toml");
    EXPECT_THAT(text, HasSubstr("pinionTeeth = 18"));
    EXPECT_THAT(text, HasSubstr("inputSpeedRpm = 1500.0"));
    EXPECT_THAT(text, HasSubstr("meshModel = \"periodic\""));

    const testing::ProcessResult again = cli({"run", folder + "/a_cas.toml", "-o", folder + "/b"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    for (const char* suffix : {"_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt", "_cas.toml"})
        EXPECT_EQ(testing::readBytes(folder + "/a" + suffix),
                  testing::readBytes(folder + "/b" + suffix))
            << suffix;

    // The charts need kinevar-plot, which builds without the window and its libraries are not built
    // with the sanitizers.
    if (!fs::exists(fs::path(KINEVAR_CLI).parent_path() / "kinevar-plot")) return;
    const testing::ProcessResult plot = cli({"plot", folder + "/a"});
    ASSERT_EQ(plot.exitCode, 0) << plot.err;
    EXPECT_THAT(plot.err, HasSubstr("a_cas.toml"));
    EXPECT_THAT(testing::readBytes(folder + "/a_chiffres.txt"), Not(HasSubstr("non disponible")));
}

}  // namespace
}  // namespace kinevar
