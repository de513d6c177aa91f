// kinevar-cli iso as a user runs it: the default case's report and JSON byte for byte, K_v at
// the speeds that straddle the standard's ranges, and refused rating inputs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;
using testing::ProcessResult;

// Only the C.UTF-8 locale is set; these tests pass no other environment.
ProcessResult cli(std::vector<std::string> arguments) {
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
}

// Each pass writes the CLI's standard output to a file and compares it with its golden file. Any
// output on stderr, even a warning, fails the test.
TEST(IsoCliTest, DefaultCaseReportAndJsonMatchTheGoldenFiles) {
    const std::string folder = testing::scratchFolder("iso-golden");
    for (const char* name : {"iso_default.txt", "iso_default.json"}) {
        std::vector<std::string> arguments{"iso"};
        // The file name decides whether --json is added.
        if (std::string(name).ends_with(".json")) arguments.push_back("--json");
        const ProcessResult iso = cli(arguments);
        ASSERT_EQ(iso.exitCode, 0) << iso.err;
        EXPECT_EQ(iso.err, "");
        std::ofstream(folder + "/" + name, std::ios::binary) << iso.out;
        EXPECT_EQ(testing::compareWithGolden(folder + "/" + name,
                                             std::string(KINEVAR_TEST_DATA) + "/golden/" + name),
                  "");
    }
}

// The resonance speed, the reduced mass and the mesh stiffness do not depend on the speed; the
// range and K_v do, with the cap at 2 outside the main resonance only.
TEST(IsoCliTest, KvAcrossTheSpeedRanges) {
    struct Row {
        std::vector<std::string> settings;
        std::vector<std::string> lines;
    };
    // Only the default row checks the quantities that do not depend on speed; the other rows check
    // just what changes with speed. At 4000 rpm the raw 2.161 is capped to 2.000. At 5000 rpm, in
    // the main resonance, the limited value 3.255 stays above 2. With class 8 at 2000 rpm the raw
    // 2.077 is also capped to 2.000.
    const Row rows[] = {
        {{},
         {"vitesse de résonance n_E1               5459 tr/min",
          "masse réduite m_red (éq. 30)            0.037419 kg/mm",
          "raideur d'engrènement c_γα              14.981 N/(mm·µm)", "4048 / 6278 / 8189 tr/min",
          "zone                                    sous-critique",
          "K_v brut (formule)                      1.581"}},
        {{"inputSpeedRpm=4000"},
         {"K_v brut (formule)                      2.161",
          "K_v limité (plancher 1, plafond 2)      2.000", "ramené à 2"}},
        {{"inputSpeedRpm=5000"},
         {"zone                                    résonance principale",
          "K_v limité (plancher 1, plafond 2)      3.255", "méthode A"}},
        {{"inputSpeedRpm=8000"},
         {"zone                                    intermédiaire",
          "K_v brut (formule)                      2.734"}},
        {{"inputSpeedRpm=1000"},
         {"K_v méthode C, brut / limité            1.449 / 1.449", "la méthode C suffit"}},
        {{"isoAccuracyClass=8", "inputSpeedRpm=2000"},
         {"K_v brut (formule)                      2.077",
          "K_v limité (plancher 1, plafond 2)      2.000"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments{"iso"};
        for (const std::string& setting : row.settings) {
            arguments.push_back("--set");
            arguments.push_back(setting);
        }
        const ProcessResult iso = cli(arguments);
        ASSERT_EQ(iso.exitCode, 0) << iso.err;
        for (const std::string& line : row.lines)
            EXPECT_THAT(iso.out, HasSubstr(line)) << ::testing::PrintToString(row.settings);
    }
}

TEST(IsoCliTest, RefusedInputsNameTheFieldAndTheValue) {
    struct Row {
        const char* setting;
        const char* named;
    };
    // Each expected message holds the field and its value. An unknown material also lists the
    // accepted names, and a zero motor torque is refused because method B relates the deviations
    // to the load.
    const Row rows[] = {
        {"isoAccuracyClass=12", "isoAccuracyClass) = 12 : l'ISO 1328-1:2013 définit les classes"},
        {"isoAccuracyClass=0", "isoAccuracyClass) = 0"},
        {"isoSigmaHlim=0", "isoSigmaHlim) = 0 : la contrainte limite"},
        {"isoApplicationFactor=-1", "isoApplicationFactor) = -1"},
        {"isoMaterial=bronze",
         "« isoMaterial » = bronze : valeur inconnue ; valeurs possibles : "
         "case-hardened, through-hardened, grey-iron."},
        {"motorTorque=0", "motorTorque) = 0 : la méthode B rapporte les écarts à la charge"},
    };
    for (const Row& row : rows) {
        // A refused input exits with 2, prints nothing on standard output, and shows the iso
        // usage.
        const ProcessResult iso = cli({"iso", "--set", row.setting});
        EXPECT_EQ(iso.exitCode, 2) << row.setting;
        EXPECT_EQ(iso.out, "") << row.setting;
        EXPECT_THAT(iso.err, HasSubstr(row.named)) << row.setting;
        EXPECT_THAT(iso.err, HasSubstr("Usage : kinevar-cli iso")) << row.setting;
    }
}

}  // namespace
}  // namespace kinevar
