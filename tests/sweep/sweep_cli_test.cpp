// `kinevar-cli sweep` as a user runs it: its files byte for byte, the same bytes whatever the
// number of workers, a family of curves against the sweeps it is made of and its files read back,
// refused input, the [sweep] table of a case file, and Ctrl-C.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using testing::compareWithGolden;
using ::testing::HasSubstr;
using testing::ProcessResult;
using testing::readBytes;
using testing::scratchFolder;

ProcessResult cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "sweep");
    return testing::runProgram(KINEVAR_CLI, arguments, {"LC_ALL=C.UTF-8"});
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A small sweep whose points settle quickly.
const std::vector<std::string> kSmall = {"--from",  "1500", "--to",     "2500",
                                         "--count", "3",    "--linear", "--no-refine"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(SweepCliTest, WritesTheGoldenTableAndSummary) {
    const std::string base = scratchFolder("sweep-golden") + "/nouveau/balayage";
    const ProcessResult run = cli(with(kSmall, {"-o", base}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, AllOf(HasSubstr("Pic principal"), HasSubstr(base + "_sweep.csv")));
    EXPECT_THAT(run.err, HasSubstr("Tm·rb2/rb1 = 114.2857 N·m"));
    const std::string golden = std::string(KINEVAR_TEST_DATA) + "/golden/sweep1500_sweep";
    EXPECT_EQ(compareWithGolden(base + "_sweep.csv", golden + ".csv"), "");
    EXPECT_EQ(compareWithGolden(base + "_sweep.json", golden + ".json"), "");
}

TEST(SweepCliTest, SameBytesWhateverTheNumberOfWorkers) {
    const std::string folder = scratchFolder("sweep-workers");
    const std::vector<std::vector<std::string>> sweeps = {
        with(kSmall, {"--vary", "motorTorque=80,100,120"}),
        with(kSmall, {"--start", "static", "--count", "5"}),
    };
    for (const auto& sweep : sweeps) {
        std::string first[2];
        for (const char* jobs : {"1", "2", "3"}) {
            const std::string base = folder + "/jobs" + jobs;
            ASSERT_EQ(cli(with(sweep, {"--jobs", jobs, "-o", base})).exitCode, 0) << jobs;
            const std::string files[2] = {readBytes(base + "_sweep.csv"),
                                          readBytes(base + "_sweep.json")};
            if (first[0].empty()) {
                first[0] = files[0];
                first[1] = files[1];
                continue;
            }
            EXPECT_EQ(files[0], first[0]) << jobs;
            EXPECT_EQ(files[1], first[1]) << jobs;
        }
    }
}

TEST(SweepCliTest, AFamilyIsTheSweepsItIsMadeOf) {
    const std::string folder = scratchFolder("sweep-family");
    const ProcessResult family =
        cli(with(kSmall, {"--vary", "pinionDampingCoef=0.08, 0.1", "-o", folder + "/family"}));
    ASSERT_EQ(family.exitCode, 0) << family.err;
    std::vector<std::string> expected;
    for (const char* value : {"0.08", "0.1"}) {
        const std::string base = folder + "/alone" + value;
        ASSERT_EQ(
            cli(with(kSmall, {"--set", std::string("pinionDampingCoef=") + value, "-o", base}))
                .exitCode,
            0);
        // The same rows, with the value in the curve column.
        const std::vector<std::string> rows = lines(readBytes(base + "_sweep.csv"));
        if (expected.empty()) expected.push_back(rows[0]);
        for (std::size_t i = 1; i < rows.size(); ++i) expected.push_back(value + rows[i]);
    }
    EXPECT_EQ(lines(readBytes(folder + "/family_sweep.csv")), expected);
    EXPECT_THAT(
        readBytes(folder + "/family_sweep.json"),
        AllOf(HasSubstr("\"name\": \"pinionDampingCoef\""), HasSubstr("\"curve\": \"0.08\"")));
#ifdef KINEVAR_HAS_CHART_PROGRAM
    // Every file the sweep wrote reads back: the chart is drawn from the table and the summary.
    const ProcessResult chart =
        testing::runProgram(KINEVAR_CLI, {"plot", "--sweep", folder + "/family"},
                            {"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(chart.exitCode, 0) << chart.err;
    EXPECT_TRUE(fs::exists(folder + "/family_kv.png"));
#endif
}

// The derivation's changes to a varied input are said, as run says them: a curve named -100 runs
// at 100 N·m.
TEST(SweepCliTest, SaysWhatTheDerivationChangedInAVariedInput) {
    const ProcessResult run =
        cli(with(kSmall, {"--direction", "up", "--vary", "motorTorque=-80,100", "-o",
                          scratchFolder("sweep-notes") + "/x"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("kinevar-cli : note : « --vary » = motorTorque=-80 : "));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("motorTorque=100 : ")));
}

TEST(SweepCliTest, RefusesBadInputNamingTheOptionAndWritesNothing) {
    const std::string folder = scratchFolder("sweep-refused");
    struct Row {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Row rows[] = {
        {{"--from", "0"}, "« --from » = 0 : "},
        {{"--from", "-300"}, "« --from » = -300 : "},
        {{"--to", "0"}, "« --to » = 0 : "},
        {{"--from", "5000", "--to", "5000"}, "« --to » = 5000 : "},
        {{"--from", "abc"}, "« --from » = abc : un nombre est attendu"},
        {{"--count", "1"}, "« --count » = 1 : "},
        {{"--count", "2.5"}, "« --count » = 2.5 : un entier est attendu"},
        {{"--steps-per-mesh", "19"}, "« --steps-per-mesh » = 19 : "},
        {{"--tolerance", "0"}, "« --tolerance » = 0 : "},
        {{"--direction", "sideways"}, "« --direction » = sideways : "},
        {{"--start", "rest"}, "« --start » = rest : "},
        {{"--jobs", "0"}, "« --jobs » = 0 : "},
        {{"--vary", "nothing=1,2"}, "« --vary » = nothing=1,2 : entrée inconnue « nothing »"},
        {{"--vary", "pinionTeeth=35,abc"}, "pinionTeeth=abc : « pinionTeeth » = abc"},
        {{"--vary", "moduleMm=4,0"}, "moduleMm=0 : « Module"},
        {{"--vary", "moduleMm=4,4"}, "la valeur « 4 » est répétée"},
        {{"--vary", "moduleMm"}, "nom=v1,v2"},
        {{"--set", "moduleMm=0"}, "moduleMm) = 0"},
        // Speeds outside what any gear runs at, and sweeps larger than the memory they keep.
        {{"--from", "4.9e-324"},
         "« --from » = 4.9e-324 : la vitesse doit être comprise entre "
         "0.1 et 1000000 tr/min"},
        {{"--from", "1e-308"}, "« --from » = 1e-308 : la vitesse doit être comprise"},
        {{"--to", "1e308"}, "« --to » = 1e308 : la vitesse doit être comprise"},
        {{"--from", "2e6", "--to", "3e6"}, "« --from » = 2e6 : la vitesse doit être comprise"},
        {{"--count", "100001"}, "« --count » = 100001 : au plus 100000 vitesses"},
        {{"--count", "60000", "--no-refine"},
         "« --count » = 60000 : 120000 points (1 courbe(s), 2 "
         "sens), plus que les 100000"},
        {{"--count", "20000", "--vary", "motorTorque=50,100,150"},
         "« --count » = 20000 : 120000 points (3 courbe(s)"},
        // What sets a window's length: the steps per period asked, or the highest mode of the
        // case or of one curve of a family, at a starting speed that was never typed.
        {{"--steps-per-mesh", "100000000"},
         "« --steps-per-mesh » = 100000000 : un tour du pignon (35 dents) demanderait 3.5e+09 pas"},
        {{"--vary", "maxMeshStiffness=3.2e8,1e20"},
         "« --vary » = maxMeshStiffness=1e20 : le mode le plus haut ("},
        {{"--set", "maxMeshStiffness=1e20"}, "le cas : le mode le plus haut ("},
        {{"--set", "maxMeshStiffness=1e20"}, "à « --from » = 300 (valeur par défaut), un tour"},
        // Values the sweep sets itself, values that make the same case, values that would break
        // a row of the table.
        {{"--vary", "pointsPerTurn=100,200"}, "« pointsPerTurn » est choisi par le balayage"},
        {{"--vary", "turnCount=2,3"}, "« turnCount » est choisi par le balayage"},
        {{"--vary", "inputSpeedRpm=1000,2000"}, "« inputSpeedRpm » est choisi par le balayage"},
        {{"--vary", "motorTorque=100,100.0"},
         "les valeurs « 100 » et « 100.0 » donnent le même cas (motorTorque = 100)"},
        {{"--vary", "motorTorque=-100,100"}, "les valeurs « -100 » et « 100 » donnent le même cas"},
        {{"--vary", "motorTorque=100,1\n50"},
         "la valeur « 1\\n50 » contient un caractère de contrôle"},
        {{"--vary", "motorTorque=100,150\r"}, "la valeur « 150\\r » contient un caractère"},
        {{"--vary", "motorTorque=100\v,150"}, "la valeur « 100\\x0b » contient un caractère"},
    };
    std::string many = "motorTorque=1";
    for (int i = 2; i <= 101; ++i) many += "," + std::to_string(i);
    const Row family = {{"--vary", many}, "101 valeurs ; au plus 100 courbes par balayage"};
    std::vector<Row> all(std::begin(rows), std::end(rows));
    all.push_back(family);
    for (const Row& row : all) {
        const ProcessResult run = cli(with(row.arguments, {"-o", folder + "/out/x"}));
        EXPECT_EQ(run.exitCode, 2) << row.expected;
        EXPECT_THAT(run.err, HasSubstr(row.expected));
        // Every refusal ends with the command's usage, as a refused command line does.
        EXPECT_THAT(run.err, HasSubstr("Usage : kinevar-cli sweep [CAS.toml]")) << row.expected;
        EXPECT_FALSE(fs::exists(folder + "/out")) << row.expected;
    }
}

TEST(SweepCliTest, ACaseWithNothingToMeasureIsRefusedAndOneThatNeverRunsFails) {
    const std::string folder = scratchFolder("sweep-nothing");
    struct Row {
        std::vector<std::string> arguments;
        int exitCode;
        std::string expected;
    };
    const Row rows[] = {
        // No static force, no mesh stiffness, teeth that never touch: no K_v to report.
        {{"--set", "motorTorque=0"}, 2, "motorTorque) = 0 : le balayage rapporte K_v"},
        {{"--set", "maxMeshStiffness=0"}, 2, "maxMeshStiffness) = 0 : sans raideur"},
        {{"--set", "centerDistanceMm=1000"}, 2, "les dents ne se touchent jamais"},
        // A speed whose turn no integer can count.
        {{"--from", "1e-14", "--to", "1"}, 2, "« --from » = 1e-14"},
        // Inputs that make every point diverge, as a run of them does.
        {{"--set", "motorTorque=1e308"},
         1,
         "aucun point du balayage n'a pu être calculé (le premier, 1500.0 tr/min : état non fini "
         "(la réponse diverge) au pas 1). Entrées hors d'échelle, à vérifier : « Couple moteur"},
        {{"--set", "pinionDampingCoef=1e300"}, 1, "aucun point du balayage n'a pu être calculé"},
    };
    for (const Row& row : rows) {
        const ProcessResult run = cli(with(with(kSmall, row.arguments), {"-o", folder + "/out/x"}));
        EXPECT_EQ(run.exitCode, row.exitCode) << row.expected;
        EXPECT_THAT(run.err, HasSubstr(row.expected));
        EXPECT_FALSE(fs::exists(folder + "/out/x_sweep.csv")) << row.expected;
        EXPECT_FALSE(fs::exists(folder + "/out/x_sweep.json")) << row.expected;
    }
}

TEST(SweepCliTest, TheSweepTableOfACaseFileUnderTheOptions) {
    const std::string folder = scratchFolder("sweep-table");
    writeText(folder + "/case.toml",
              "motorTorque = 90.0\n\n[sweep]\nfrom = 1500\nto = 2500.0\ncount = 3\nlinear = true\n"
              "no_refine = true\ndirection = \"up\"\n");
    const ProcessResult run = cli({folder + "/case.toml", "--count", "2", "-o", folder + "/t"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The sweep balances the changed motor torque itself: no warning that it does not balance.
    EXPECT_THAT(run.err, AllOf(HasSubstr("couple de charge équilibré pour le balayage"),
                               ::testing::Not(HasSubstr("l'entraînement"))));
    const std::vector<std::string> rows = lines(readBytes(folder + "/t_sweep.csv"));
    ASSERT_EQ(rows.size(), 3u);  // the header, 1500 and 2500 going up
    EXPECT_THAT(rows[1], HasSubstr(",up,1500,"));
    EXPECT_THAT(rows[2], HasSubstr(",up,2500,"));
    EXPECT_THAT(readBytes(folder + "/t_sweep.json"),
                AllOf(HasSubstr("\"count\": 2,"), HasSubstr("\"motorTorque\": 90,")));
    // A run of the same case leaves the table to the sweep.
    EXPECT_EQ(testing::runProgram(KINEVAR_CLI, {"run", folder + "/case.toml", "-o", folder + "/r",
                                                "--set", "turnCount=1"})
                  .exitCode,
              0);

    // A case that names its mesh model keeps it: the classic model settles to K_v = 1.
    writeText(folder + "/classic.toml", "meshModel = \"classic\"\n[sweep]\ncount = 2\n");
    const ProcessResult classic =
        cli({folder + "/classic.toml", "--no-refine", "--direction", "up", "-o", folder + "/c"});
    ASSERT_EQ(classic.exitCode, 0) << classic.err;
    EXPECT_THAT(readBytes(folder + "/c_sweep.json"), HasSubstr("\"mesh_model\": \"classic\""));
    const std::vector<std::string> classicRows = lines(readBytes(folder + "/c_sweep.csv"));
    ASSERT_EQ(classicRows.size(), 3u);
    for (std::size_t i = 1; i < classicRows.size(); ++i) {
        std::vector<std::string> cells;
        std::istringstream row(classicRows[i]);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        ASSERT_GT(cells.size(), 7u);
        EXPECT_NEAR(std::stod(cells[7]), 1.0, 0.01) << classicRows[i];  // K_v
    }

    writeText(folder + "/bad.toml", "[sweep]\n\ncount = 0\n");
    const ProcessResult bad = cli({folder + "/bad.toml", "-o", folder + "/bad/x"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.err, HasSubstr("« count » (table [sweep], ligne 3 de"));
    writeText(folder + "/bad.toml", "[sweep]\nspeed = 3\n");
    EXPECT_THAT(cli({folder + "/bad.toml"}).err, HasSubstr("« speed » (table [sweep], ligne 2"));
    writeText(folder + "/bad.toml", "[sweep]\nlinear = 1\n");
    EXPECT_THAT(cli({folder + "/bad.toml"}).err, HasSubstr("true ou false est attendu"));
    // A NUL in a value is shown, and the message goes on past it.
    writeText(folder + "/bad.toml", "[sweep]\ndirection = \"up\\u0000x\"\n");
    EXPECT_THAT(cli({folder + "/bad.toml"}).err,
                HasSubstr("« direction » (table [sweep], ligne 2 de " + folder +
                          "/bad.toml) = up\\0x : up, down ou both est attendu."));
    EXPECT_FALSE(fs::exists(folder + "/bad"));
}

// A sweep whose points each take their sixty turns (a tolerance that none meets), asked to stop
// once its first point is done, again and again until it ends (Ctrl-C pressed twice, or a
// polite kill): the files hold what finished and say so, the chart is left out and said to be,
// and no temporary file is left behind.
TEST(SweepCliTest, StoppedItWritesWhatFinishedAndSaysSo) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::string folder = scratchFolder("sweep-interrupt");
        const std::string base = folder + "/stopped";
        const ProcessResult run =
            testing::stopProgramAfter(KINEVAR_CLI,
                                      {"sweep", "--count", "20", "--no-refine", "--direction", "up",
                                       "--tolerance", "1e-12", "--jobs", "1", "--plot", "-o", base},
                                      "1/20 points calculés", signal, true, {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_THAT(run.err,
                    AllOf(HasSubstr("balayage de 20 points : 20 vitesses."),
                          HasSubstr("balayage interrompu"),
                          HasSubstr("graphique K_v non dessiné : « kinevar-cli plot --sweep " +
                                    base + " »")));
        EXPECT_THAT(readBytes(base + "_sweep.json"), HasSubstr("\"cancelled\": true"));
        const std::vector<std::string> rows = lines(readBytes(base + "_sweep.csv"));
        EXPECT_GE(rows.size(), 2u);  // the header and at least the point that was done
        EXPECT_LT(rows.size(), 21u);
        for (const auto& entry : fs::directory_iterator(folder))  // no temporary file, no chart
            EXPECT_THAT(entry.path().filename().string(),
                        ::testing::AnyOf("stopped_sweep.csv", "stopped_sweep.json"));
    }
}

// The number of points is said before the work starts: a short grid's refinement can run ten
// times the points asked.
TEST(SweepCliTest, SaysHowManyPointsWillRun) {
    const std::string base = scratchFolder("sweep-announced") + "/x";
    const ProcessResult run = cli({"--count", "10", "-o", base});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t points = lines(readBytes(base + "_sweep.csv")).size() - 1;
    EXPECT_GT(points, 20u);
    EXPECT_THAT(run.err, HasSubstr("kinevar-cli : balayage de " + std::to_string(points) +
                                   " points : 10 vitesses et " + std::to_string(points / 2 - 10) +
                                   " ajoutées autour des croisements modes / harmoniques, en "
                                   "montée et en descente.\n"));
}

}  // namespace
}  // namespace kinevar
