// kinevar-cli modes as a user runs it: the text report byte for byte, the JSON object, and
// refused cases.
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

ProcessResult cli(std::vector<std::string> arguments, const std::string& locale = "C.UTF-8") {
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=" + locale});
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ModesCliTest, DefaultCaseReportMatchesTheGoldenFile) {
    const std::string folder = testing::scratchFolder("modes-golden");
    for (const char* locale : {"C.UTF-8", "fr_FR.UTF-8"}) {
        const ProcessResult modes = cli({"modes"}, locale);
        ASSERT_EQ(modes.exitCode, 0) << modes.err;
        EXPECT_EQ(modes.err, "");
        writeText(folder + "/modes.txt", modes.out);
        EXPECT_EQ(
            testing::compareWithGolden(folder + "/modes.txt", std::string(KINEVAR_TEST_DATA) +
                                                                  "/golden/modes_default.txt"),
            "")
            << locale;
    }
}

// Checks the object's structure and that its crossings follow from its modes.
const char* kJsonCheck = R"(
import json, sys
d = json.load(open(sys.argv[1]))
z1 = d["pinion_teeth"]
levels = {}
for m in d["modes"]:
    for key in ("stiffness", "mode", "frequency_hz", "damping_ratio", "mesh_energy_share"):
        assert key in m, key
    levels.setdefault(m["stiffness"], []).append(m)
assert sorted(levels) == ["damped", "max", "mean", "single"], sorted(levels)
assert all(len(levels[k]) == 8 for k in ("single", "mean", "max"))
assert all(m["damping_ratio"] is None for k in ("single", "mean", "max") for m in levels[k])
assert all(0 < m["damping_ratio"] < 1 for m in levels["damped"])
assert round(levels["max"][-1]["frequency_hz"], 1) == 3636.6
assert abs(d["mesh_stiffness"]["mean"] / 2.3334e8 - 1) < 5e-5
assert len(d["crossings"]) == 7 * 3
for x in d["crossings"]:
    f = levels["mean"][x["mode"] - 1]["frequency_hz"]
    assert abs(x["speed_rpm"] - 60 * f / (x["order"] * z1)) <= 1e-9 * x["speed_rpm"], x
assert d["one_dof_estimate"]["speed_rpm"] > 0
# One identity per mode: each damped mode names the undamped mode it keeps the shape of, once,
# with that mode's nature; the crossings give the damped speed of that same mode.
damped = {m["mode"]: m for m in levels["damped"]}
assert len(damped) == len(levels["damped"]), [m["mode"] for m in levels["damped"]]
for number, m in damped.items():
    assert m["nature"] == levels["mean"][number - 1]["nature"], (number, m["nature"])
    assert 0 < m["mac"] <= 1 + 1e-12
for x in d["crossings"]:
    if x["mode"] in damped:
        f = damped[x["mode"]]["frequency_hz"]
        assert abs(x["damped_speed_rpm"] - 60 * f / (x["order"] * z1)) <= 1e-9 * x["speed_rpm"], x
    else:
        assert x["damped_speed_rpm"] is None, x
assert all(r["mode"] not in damped for r in d["overdamped_roots"])
mesh = d["mesh_mode"]
assert mesh["mode"] == 8 and round(mesh["damped_frequency_hz"], 1) == 3040.5, mesh
assert round(mesh["undamped_frequency_hz"], 1) == 3231.5, mesh
assert round(d["one_dof_estimate"]["max_stiffness_frequency_hz"], 1) == 2818.9
)";

TEST(ModesCliTest, JsonIsOneObjectWithModesAndCrossings) {
#ifndef KINEVAR_PYTHON
    GTEST_SKIP() << "no Python interpreter";
#else
    const std::string folder = testing::scratchFolder("modes-json");
    const ProcessResult modes = cli({"modes", "--json"});
    ASSERT_EQ(modes.exitCode, 0) << modes.err;
    writeText(folder + "/modes.json", modes.out);
    const ProcessResult check =
        testing::runProgram(KINEVAR_PYTHON, {"-c", kJsonCheck, folder + "/modes.json"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
#endif
}

// A law that computes its stiffness from the teeth has no rho: its levels are named as the
// lowest and highest stiffness of its mesh period, in every table of the report.
TEST(ModesCliTest, ToothGeometryLevelsAreNamedAsComputed) {
    const ProcessResult modes = cli({"modes", "--set", "meshModel=geometric"});
    ASSERT_EQ(modes.exitCode, 0) << modes.err;
    EXPECT_THAT(modes.out, HasSubstr("Rigidité d'engrènement (d'après la géométrie des dents, "
                                     "rapport de conduite ε = 1.458)\n"
                                     "  minimum          k min  = 2.1761e8 N/m\n"
                                     "  moyenne          k̄      = 3.0644e8 N/m\n"
                                     "  maximum          k max  = 4.0977e8 N/m\n"));
    EXPECT_THAT(modes.out, HasSubstr("la bande non amortie de k min à k max :"));
    EXPECT_THAT(modes.out, ::testing::Not(HasSubstr("ρ")));
    EXPECT_THAT(modes.out, ::testing::Not(HasSubstr("kMax")));
}

TEST(ModesCliTest, RefusesTheCasesThatRunRefuses) {
    const std::string folder = testing::scratchFolder("modes-refused");
    struct Row {
        std::string setting;
        std::string expected;  // in the message: the field and its value
    };
    const Row rows[] = {
        {"moduleMm=0", "moduleMm) = 0"},
        {"motorInertia=0", "motorInertia) = 0"},
        {"shaft2DiameterMm=0", "shaft2DiameterMm) = 0"},
        {"pinionDensity=0", "pinionDensity) = 0"},
        {"moduleMm=nan", "« moduleMm » = nan : un nombre fini est attendu"},
        {"modulMm=3", "vouliez-vous dire « moduleMm »"},
    };
    for (const Row& row : rows) {
        const ProcessResult modes =
            cli({"modes", "--set", row.setting, "--plot", "-o", folder + "/refused"});
        EXPECT_EQ(modes.exitCode, 2) << row.setting;
        EXPECT_THAT(modes.err, HasSubstr(row.expected));
        EXPECT_EQ(modes.out, "") << row.setting;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace kinevar
