// Inputs the chosen mesh model does not read, from the command line: a family over one is
// refused, a setting of one is warned about; and the sweep's summary says why K_v tends to 1/ρ
// at low speed with a rectangular stiffness wave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

testing::ProcessResult cli(const std::vector<std::string>& arguments) {
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
}

TEST(UnreadInputsCliTest, AFamilyOverAnInputTheModelDoesNotReadIsRefused) {
    const std::string folder = testing::scratchFolder("unread-vary");
    const struct {
        std::vector<std::string> arguments;
        std::string says;  // the input and the model
    } rows[] = {
        {{"--vary", "wheelDampingCoef=0.05,0.1,0.2"}, "wheelDampingCoef) n'est lue par aucun"},
        {{"--vary", "pinionYoung=1e11,2e11"},
         "pinionYoung) n'est lue que par le modèle d'engrènement géométrique, pas par le modèle "
         "périodique de ce cas"},
        {{"--set", "meshModel=geometric", "--vary", "maxMeshStiffness=2e8,3e8"},
         "pas par le modèle géométrique de ce cas (meshModel = geometric)"},
        {{"--set", "meshModel=classic", "--vary", "transitionWidth=0,0.1"},
         "pas par le modèle classique de ce cas (meshModel = classic)"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"sweep", "-o", folder + "/b"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const testing::ProcessResult sweep = cli(arguments);
        EXPECT_EQ(sweep.exitCode, 2) << row.says;
        EXPECT_THAT(sweep.err, HasSubstr("« --vary » = "));
        EXPECT_THAT(sweep.err, HasSubstr(row.says));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(UnreadInputsCliTest, SettingAnInputTheModelDoesNotReadIsWarnedAbout) {
    const struct {
        std::vector<std::string> settings;
        std::string warned;  // "" when nothing is
    } rows[] = {
        {{"shaft1Density=7000"}, "--set shaft1Density=7000 : l'entrée"},
        {{"singleContactRatio=0.6"}, "singleContactRatio) n'est lue que par le modèle"},
        {{"meshModel=periodic", "singleContactRatio=0.6"}, ""},
        {{"pinionDampingCoef=0.05"}, ""},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"derive"};
        for (const std::string& setting : row.settings) {
            arguments.push_back("--set");
            arguments.push_back(setting);
        }
        const testing::ProcessResult derive = cli(arguments);
        EXPECT_EQ(derive.exitCode, 0) << derive.err;
        if (row.warned.empty())
            EXPECT_THAT(derive.err, Not(HasSubstr("attention"))) << row.settings.back();
        else
            EXPECT_THAT(derive.err, HasSubstr(row.warned));
    }
}

TEST(UnreadInputsCliTest, TheSweepSaysWhyARectangularWaveGivesKvNearOneOverRho) {
    const std::string folder = testing::scratchFolder("unread-rectangular");
    const std::vector<std::string> small = {"sweep", "--from",  "1500", "--to",
                                            "2500",  "--count", "3",    "--no-refine"};
    const struct {
        std::string width;
        bool explained;
    } rows[] = {{"0", true}, {"0.1", false}};
    for (const auto& row : rows) {
        std::vector<std::string> arguments = small;
        arguments.insert(arguments.end(),
                         {"--set", "transitionWidth=" + row.width, "--set",
                          "singleContactRatio=0.4", "-o", folder + "/r" + row.width});
        const testing::ProcessResult sweep = cli(arguments);
        ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
        const bool says =
            sweep.out.find("Onde de raideur rectangulaire (r = 0)") != std::string::npos;
        EXPECT_EQ(says, row.explained) << row.width;
        if (row.explained) {
            EXPECT_THAT(sweep.out, HasSubstr("K_v tend vers 1/ρ = 2.500"));
        }
    }
}

}  // namespace
}  // namespace kinevar
