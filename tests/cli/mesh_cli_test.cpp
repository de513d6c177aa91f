// kinevar-cli mesh as a user runs it: the text report and the phase table of the default case
// byte for byte, the JSON object's keys and its agreement with the text, and refused inputs
// that write nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;
using testing::ProcessResult;

ProcessResult cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "mesh");
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
}

std::string golden(const char* name) {
    return std::string(KINEVAR_TEST_DATA) + "/golden/" + name;
}

TEST(MeshCliTest, DefaultCaseTextAndTableMatchTheGoldenFiles) {
    const std::string folder = testing::scratchFolder("mesh-golden");
    const ProcessResult mesh = cli({"-o", folder + "/base"});
    ASSERT_EQ(mesh.exitCode, 0) << mesh.err;
    EXPECT_EQ(mesh.err, "");
    const std::string written = "Fichier écrit : " + folder + "/base_mesh.csv\n";
    ASSERT_THAT(mesh.out, ::testing::EndsWith(written));
    std::ofstream(folder + "/mesh.txt", std::ios::binary)
        << mesh.out.substr(0, mesh.out.size() - written.size());
    EXPECT_EQ(testing::compareWithGolden(folder + "/mesh.txt", golden("mesh_default.txt")), "");
    EXPECT_EQ(testing::compareWithGolden(folder + "/base_mesh.csv", golden("mesh_default.csv")),
              "");
}

// The keys a script reads, ISO's mesh stiffness of the default case, and the physics of the
// numbers: the STE grows in proportion to the torque without relief, and long relief of the
// suggested amount flattens it at its torque.
TEST(MeshCliTest, JsonGivesTheKeysAndTheReliefThatFlattensTheError) {
#ifndef KINEVAR_PYTHON
    GTEST_SKIP() << "no Python to read the JSON";
#else
    const std::string folder = testing::scratchFolder("mesh-json");
    const ProcessResult plain = cli({"--json", "--torques", "50,100"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    std::ofstream(folder + "/plain.json") << plain.out;
    const ProcessResult relieved =
        cli({"--json", "--torques", "100", "--set", "pinionTipReliefUm=6.986", "--set",
             "wheelTipReliefUm=6.986"});
    ASSERT_EQ(relieved.exitCode, 0) << relieved.err;
    std::ofstream(folder + "/relieved.json") << relieved.out;
    const char* check = R"(
import json, sys
d = json.load(open(sys.argv[1]))
r = json.load(open(sys.argv[2]))
for key in ("contactRatio", "tvms", "singlePairAtPitch_N_per_mm_um", "iso", "torques"):
    assert key in d, key
assert set(d["tvms"]) >= {"max_N_per_m", "min_N_per_m", "mean_N_per_m"}
assert set(d["iso"]) >= {"cPrimeTh", "cPrime", "cGammaAlpha"}
assert round(d["iso"]["cGammaAlpha"], 3) == 14.981, d["iso"]
half, full = d["torques"]
for t in (half, full):
    for key in ("torque_Nm", "ste_mean_um", "ste_pp_um", "ste_harmonics_um", "max_load_share",
                "suggested_relief_um"):
        assert key in t, key
    assert len(t["ste_harmonics_um"]) == 5
assert full["torque_Nm"] == 100
assert abs(full["ste_pp_um"] / half["ste_pp_um"] - 2) < 1e-9
assert abs(full["suggested_relief_um"] - 6.986) < 5e-4, full["suggested_relief_um"]
assert r["torques"][0]["ste_pp_um"] < 0.2 * full["ste_pp_um"], r["torques"][0]
)";
    std::ofstream(folder + "/check.py") << check;
    const ProcessResult python = testing::runProgram(
        KINEVAR_PYTHON, {folder + "/check.py", folder + "/plain.json", folder + "/relieved.json"},
        {});
    EXPECT_EQ(python.exitCode, 0) << python.err;
#endif
}

TEST(MeshCliTest, RefusedInputsNameTheirFieldAndWriteNothing) {
    const struct {
        std::vector<std::string> arguments;
        const char* named;
    } rows[] = {
        {{"--set", "pinionTipReliefUm=-3"}, "pinionTipReliefUm) = -3"},
        {{"--set", "wheelTipReliefLength=1.5"}, "wheelTipReliefLength) = 1.5"},
        {{"--set", "tipReliefShape=cubic"}, "« tipReliefShape » = cubic"},
        {{"--set", "pinionYoung=0"}, "pinionYoung) = 0"},
        {{"--set", "wheelPoisson=0.7"}, "wheelPoisson) = 0.7"},
        {{"--set", "shaft1DiameterMm=200"}, "shaft1DiameterMm) = 200"},
        {{"--torques", "0"}, "« --torques » : 0"},
    };
    const std::string folder = testing::scratchFolder("mesh-refused");
    for (const auto& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"-o", folder + "/base"});
        const ProcessResult mesh = cli(arguments);
        EXPECT_EQ(mesh.exitCode, 2) << row.named;
        EXPECT_THAT(mesh.err, HasSubstr(row.named));
        EXPECT_EQ(mesh.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder + "/base_mesh.csv")) << row.named;
    }
}

}  // namespace
}  // namespace kinevar
