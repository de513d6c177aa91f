// Runs that cannot give a meaningful result stop with a message and write nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct DivergingCase {
    std::vector<std::string> settings;
    std::string advice;  // what the message tells the user to change
};

// Inputs far out of scale, and a time step far above the stability limit.
TEST(RunFailureTest, ARunThatStopsBeingFiniteFailsAndWritesNothing) {
    const DivergingCase cases[] = {
        {{"motorTorque=1e307"}, "motorTorque) = 1e+307"},
        {{"motorInertia=1e300"}, "motorInertia) = 1e+300"},
        {{"loadInertia=1e300"}, "loadInertia) = 1e+300"},
        {{"wheelWidthMm=1e300"}, "wheelWidthMm) = 1e+300"},
        {{"pinionDensity=1e308"}, "pinionDensity) = 1e+308"},
        {{"friction2=1e180"}, "friction2) = 1e+180"},
        {{"pointsPerTurn=3", "turnCount=1000"}, "il faut au moins 343 points par tour"},
    };
    const std::string folder = testing::scratchFolder("run-failure");
    for (const DivergingCase& c : cases) {
        std::vector<std::string> arguments = {"run", "-o", folder + "/nouveau/dossier/r"};
        for (const std::string& setting : c.settings) {
            arguments.push_back("--set");
            arguments.push_back(setting);
        }
        const testing::ProcessResult run =
            testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(run.exitCode, 1) << c.settings[0];
        EXPECT_THAT(run.err, HasSubstr("n'est plus fini")) << c.settings[0];
        EXPECT_THAT(run.err, HasSubstr(c.advice)) << c.settings[0];
        EXPECT_THAT(run.err, HasSubstr("Aucun fichier n'a été écrit")) << c.settings[0];
        // The folders made for the files are gone again.
        EXPECT_TRUE(fs::is_empty(folder)) << c.settings[0];
    }
}

}  // namespace
}  // namespace kinevar
