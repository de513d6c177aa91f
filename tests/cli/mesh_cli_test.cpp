// kinevar-cli mesh as a user runs it: the text report and the phase table of the default case
// byte for byte, the JSON object's keys and its agreement with the text, families of meshes
// (--vary), the warnings about inputs the teeth do not read, and refused inputs that write
// nothing.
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

#ifdef KINEVAR_PYTHON
// Runs a Python script over two JSON files; its asserts say what differs.
ProcessResult checkJson(const char* script, const std::string& first, const std::string& second) {
    return testing::runProgram(KINEVAR_PYTHON, {"-c", script, first, second}, {});
}
#endif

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
    const ProcessResult python =
        checkJson(check, folder + "/plain.json", folder + "/relieved.json");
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
        // A family: its option and the value at fault.
        {{"--vary", "nosuch=1,2"}, "« --vary » = nosuch=1,2 : entrée inconnue « nosuch »"},
        {{"--vary", "pinionTipReliefUm"}, "la forme attendue est nom=v1,v2"},
        {{"--vary", ""}, "« --vary » : vide"},
        {{"--vary", "pinionTipReliefUm=5,,6"}, "une valeur est vide"},
        {{"--vary", "pinionTipReliefUm=5,5"}, "la valeur « 5 » est répétée"},
        {{"--vary", "pinionTipReliefUm=5,5.0"}, "« 5 » et « 5.0 » donnent le même cas"},
        {{"--vary", "pinionTipReliefUm=0,-3"}, "« --vary » = pinionTipReliefUm=-3 : "},
        {{"--vary", "tipReliefShape=linear,cubic"}, "« --vary » = tipReliefShape=cubic : "},
        {{"--vary", "maxMeshStiffness=2e8,3e8"}, "maxMeshStiffness) n'est lue que par"},
        // Read by the dynamic model, not by the quasi-static mesh.
        {{"--vary", "pinionDampingCoef=0.05,0.1"}, "ne change pas l'engrènement quasi statique"},
    };
    const std::string folder = testing::scratchFolder("mesh-refused");
    for (const auto& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"--plot", "-o", folder + "/base"});
        const ProcessResult mesh = cli(arguments);
        EXPECT_EQ(mesh.exitCode, 2) << row.named;
        EXPECT_THAT(mesh.err, HasSubstr(row.named));
        EXPECT_EQ(mesh.out, "");
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << row.named;
    }
    // The charts go beside the files: without a base there is nowhere to write them.
    const ProcessResult unplaced = cli({"--plot"});
    EXPECT_EQ(unplaced.exitCode, 2);
    EXPECT_THAT(unplaced.err, HasSubstr("« -o BASE »"));
    EXPECT_EQ(unplaced.out, "");
}

// The teeth are read as the tooth-geometry model reads them whatever model the case runs: their
// inputs are not "unread" here, an input that model does not read still is.
TEST(MeshCliTest, WarnsOnlyOfInputsTheToothModelDoesNotRead) {
    const struct {
        std::vector<std::string> settings;
        const char* warned;  // "" when nothing is
    } rows[] = {
        {{"pinionTipReliefUm=10"}, ""},
        {{"meshModel=periodic", "tipReliefShape=parabolic", "wheelTipReliefLength=0.5"}, ""},
        {{"maxMeshStiffness=3e8"}, "--set maxMeshStiffness=3e8 : l'entrée"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"--torques", "100"};
        for (const std::string& setting : row.settings)
            arguments.insert(arguments.end(), {"--set", setting});
        const ProcessResult mesh = cli(arguments);
        EXPECT_EQ(mesh.exitCode, 0) << mesh.err;
        if (*row.warned == '\0')
            EXPECT_EQ(mesh.err, "") << row.settings.front();
        else
            EXPECT_THAT(mesh.err, HasSubstr(row.warned));
    }
}

// A family of tip reliefs at two torques: each value's report, then the table of peak-to-peak
// errors by torque and value, byte for byte; one phase table per value.
TEST(MeshCliTest, ReliefFamilyTextMatchesTheGoldenFile) {
    const std::string folder = testing::scratchFolder("mesh-family");
    const ProcessResult mesh =
        cli({"--vary", "pinionTipReliefUm=0,7", "--set", "wheelTipReliefUm=7", "--torques",
             "50,100", "-o", folder + "/base"});
    ASSERT_EQ(mesh.exitCode, 0) << mesh.err;
    EXPECT_EQ(mesh.err, "");
    const std::string written = "Fichiers écrits :\n  " + folder +
                                "/base_mesh_pinionTipReliefUm_0.csv\n  " + folder +
                                "/base_mesh_pinionTipReliefUm_7.csv\n";
    ASSERT_THAT(mesh.out, ::testing::EndsWith(written));
    std::ofstream(folder + "/family.txt", std::ios::binary)
        << mesh.out.substr(0, mesh.out.size() - written.size());
    EXPECT_EQ(testing::compareWithGolden(folder + "/family.txt", golden("mesh_family_relief.txt")),
              "");
    // Each value's table is the one a single case with that value writes.
    const ProcessResult single = cli({"--set", "pinionTipReliefUm=7", "--set", "wheelTipReliefUm=7",
                                      "--torques", "50,100", "-o", folder + "/single"});
    ASSERT_EQ(single.exitCode, 0) << single.err;
    EXPECT_EQ(testing::readBytes(folder + "/base_mesh_pinionTipReliefUm_7.csv"),
              testing::readBytes(folder + "/single_mesh.csv"));
}

// In JSON, each value's object is the one the case with that value gives alone.
TEST(MeshCliTest, FamilyJsonHoldsEachValuesMesh) {
#ifndef KINEVAR_PYTHON
    GTEST_SKIP() << "no Python to read the JSON";
#else
    const std::string folder = testing::scratchFolder("mesh-family-json");
    const ProcessResult family =
        cli({"--json", "--vary", "toolDedendumCoef=1.25,1.3", "--torques", "100"});
    ASSERT_EQ(family.exitCode, 0) << family.err;
    std::ofstream(folder + "/family.json") << family.out;
    const ProcessResult single =
        cli({"--json", "--set", "toolDedendumCoef=1.3", "--torques", "100"});
    ASSERT_EQ(single.exitCode, 0) << single.err;
    std::ofstream(folder + "/single.json") << single.out;
    const char* check = R"(
import json, sys
f = json.load(open(sys.argv[1]))
s = json.load(open(sys.argv[2]))
assert f["vary"] == "toolDedendumCoef", f["vary"]
assert [m["value"] for m in f["family"]] == ["1.25", "1.3"]
assert f["family"][1]["mesh"] == s
assert f["family"][0]["mesh"] != s
)";
    const ProcessResult python = checkJson(check, folder + "/family.json", folder + "/single.json");
    EXPECT_EQ(python.exitCode, 0) << python.err;
#endif
}

}  // namespace
}  // namespace kinevar
