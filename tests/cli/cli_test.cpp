// The command line as a user runs it: the real kinevar-cli, its files, messages and exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/golden.h"
#include "support/immutable_file.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using testing::compareWithGolden;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessResult;
using testing::readBytes;
using testing::scratchFolder;

// The four files one run writes beside its base, in a fixed order; the write-failure test relies
// on that order to pair each suffix with the older contents it saved.
const char* kSuffixes[] = {"_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt"};

// The environment is taken by value, so adding LC_ALL=C.UTF-8 never changes the caller's vector.
// Messages full of « » and accented words are then read under one UTF-8 locale.
ProcessResult cli(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    environment.push_back("LC_ALL=C.UTF-8");
    return testing::runProgram(KINEVAR_CLI, arguments, environment);
}

// Joins the test-data root with a relative path as given, with no normalisation.
std::string data(const std::string& path) {
    return std::string(KINEVAR_TEST_DATA) + "/" + path;
}

// Binary mode writes the text byte for byte, with no newline translation. The temporary stream is
// destroyed at the end of the statement, so the file is flushed and closed before the next CLI
// call reads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The folder must exist: the throwing form of fs::is_empty treats a missing path as an error, not
// as empty.
bool folderIsEmpty(const std::string& folder) {
    return fs::is_empty(folder);
}

// Each locale writes to the same base under two folders that do not exist yet. The run must create
// them, and the second pass overwrites the first pass's files before they are compared. The ratio
// is expected with a decimal point even under fr_FR, whose own separator is a comma.
TEST(CliRunTest, WritesTheGoldenFilesUnderAnyLocale) {
    const std::string folder = scratchFolder("cli-golden");
    for (const char* locale : {"LC_ALL=C", "LC_ALL=fr_FR.UTF-8"}) {
        const std::string base = folder + "/nouveau/dossier/friction500";
        // runProgram is called directly, not through cli, so only the locale of this pass is in
        // the environment.
        const ProcessResult run = testing::runProgram(
            KINEVAR_CLI, {"run", data("cases/friction500.toml"), "-o", base}, {locale});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, AllOf(HasSubstr("Rapport de conduite:   1.45837909"),
                                   HasSubstr(base + "_sommaire.txt")));
        // compareWithGolden returns an empty string on a match. The locale is streamed so a
        // failure tells which pass produced it.
        for (const char* suffix : kSuffixes)
            EXPECT_EQ(compareWithGolden(base + suffix, data("golden/friction500") + suffix), "")
                << locale;
    }
}

TEST(CliRunTest, DefaultsFileRunsLikeNoCaseAndSettingsApplyInOrder) {
    const std::string folder = scratchFolder("cli-defaults");
    const ProcessResult defaults = cli({"defaults"});
    ASSERT_EQ(defaults.exitCode, 0);
    EXPECT_THAT(defaults.out, HasSubstr("loadTorque = 114.28"));
    EXPECT_THAT(defaults.out, HasSubstr("wheelYoung = 2e+11"));
    // The defaults listing annotates each field with the model that reads it, including fields no
    // model reads.
    EXPECT_THAT(defaults.out, HasSubstr("# Roue menée, Matériau : Mod. Young  [Pa] ; lue par le "
                                        "modèle d'engrènement géométrique seul\n"));
    EXPECT_THAT(defaults.out, HasSubstr("# Roue menée, Matériau : Coef. amortissement ; lue par "
                                        "aucun modèle : elle ne change aucun résultat\n"));
    // The printed defaults become a case file. The two runs that follow must then give
    // byte-identical files, so the listing must hold every value exactly.
    writeText(folder + "/defaults.toml", defaults.out);

    ASSERT_EQ(cli({"run", folder + "/defaults.toml", "-o", folder + "/from-file"}).exitCode, 0);
    ASSERT_EQ(cli({"run", "-o", folder + "/no-case"}).exitCode, 0);
    for (const char* suffix : kSuffixes)
        EXPECT_EQ(readBytes(folder + "/from-file" + suffix),
                  readBytes(folder + "/no-case" + suffix))
            << suffix;

    // The last setting wins over earlier ones and over the case file.
    const ProcessResult derive = cli({"derive", data("cases/friction500.toml"), "--json", "--set",
                                      "turnCount=3", "--set", "turnCount=2"});
    ASSERT_EQ(derive.exitCode, 0) << derive.err;
    // Only turnCount differs from the case; the other keys check that the derivation still comes
    // from the case file after both settings are applied.
    EXPECT_THAT(derive.out, AllOf(HasSubstr("\"turnCount\":2,"), HasSubstr("\"stepCount\":1002}"),
                                  HasSubstr("\"friction3\":0.07,"), HasSubstr("\"aw\":0.151,"),
                                  HasSubstr("\"timeStep\":6e-05,")));
}

// Every row must exit with 2 and name the field with its value as typed: "-0" keeps its sign, and
// 5e-324, the smallest positive subnormal double, is refused even though it is above zero.
// Out-of-range results from the settings are refused too: 99999999999 exceeds a 32-bit integer,
// 1e999 overflows a double, and a mistyped name gets a suggestion.
TEST(CliRunTest, RefusesMeaninglessCasesAndWritesNothing) {
    const std::string folder = scratchFolder("cli-refused");
    struct Row {
        std::vector<std::string> settings;
        std::string expected;  // in the message: the field and its value
    };
    const Row rows[] = {
        {{"pointsPerTurn=0"}, "pointsPerTurn) = 0"},
        {{"pointsPerTurn=-100"}, "pointsPerTurn) = -100"},
        {{"turnCount=-1"}, "turnCount) = -1"},
        {{"inputSpeedRpm=0"}, "inputSpeedRpm) = 0"},
        {{"moduleMm=0"}, "moduleMm) = 0"},
        {{"wheelWidthMm=0"}, "wheelWidthMm) = 0"},
        {{"motorInertia=0"}, "motorInertia) = 0"},
        {{"loadInertia=-0"}, "loadInertia) = -0"},
        {{"shaft2DiameterMm=0"}, "shaft2DiameterMm) = 0"},
        {{"shaft1L12Mm=0"}, "shaft1L12Mm) = 0"},
        {{"shaft2L21Mm=0"}, "shaft2L21Mm) = 0"},
        {{"moduleMm=1e-80"}, "moduleMm) = 1e-80"},
        {{"pinionDensity=5e-324"}, "pinionDensity) = 5e-324"},
        {{"pinionWidthMm=5e-324"}, "pinionWidthMm) = 5e-324"},
        {{"pinionTeeth=2000000000", "wheelTeeth=2000000000"}, "somme des nombres de dents"},
        {{"turnCount=1000000", "pointsPerTurn=1000000"}, "entier 32 bits"},
        {{"turnCount=100000"}, "Go de mémoire"},
        {{"pressureAngleDeg=0", "centerDistanceMm=150"}, "pressureAngleDeg) = 0"},
        {{"turnCount=2.5"}, "« turnCount » = 2.5 : un entier est attendu"},
        {{"turnCount=99999999999"}, "entier 32 bits"},
        {{"moduleMm=abc"}, "« moduleMm » = abc : un nombre est attendu"},
        {{"moduleMm=nan"}, "« moduleMm » = nan : un nombre fini est attendu"},
        {{"moduleMm=1e999"}, "« moduleMm » = 1e999"},
        {{"modulMm=3"}, "vouliez-vous dire « moduleMm »"},
        {{"moduleMm"}, "nom=valeur"},
    };
    for (const Row& row : rows) {
        // Every row uses the same base inside one folder. Any row that wrote a file would leave
        // the folder non-empty, so later rows would fail as well.
        std::vector<std::string> arguments = {"run", "-o", folder + "/refused"};
        for (const std::string& setting : row.settings) {
            arguments.push_back("--set");
            arguments.push_back(setting);
        }
        const ProcessResult run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << row.expected;
        EXPECT_THAT(run.err, HasSubstr(row.expected));
        // Refusal must happen before any output file or folder is created.
        EXPECT_TRUE(folderIsEmpty(folder)) << row.expected;
    }
}

// The rows share one case.toml, overwritten each time. The output goes to a subfolder that must
// never appear, so no folder may be created before the case is accepted.
TEST(CliRunTest, CaseFileErrorsNameTheKeyAndTheLine) {
    const std::string folder = scratchFolder("cli-case-files");
    struct Row {
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {"turnCount = 1\nmoduleMn = 3.0\n", "clé inconnue « moduleMn » (ligne 2"},
        {"turnCount = 1\nturnCount = 2\n", "(ligne 2"},
        {"turnCount = 1.5\n", "« turnCount » = 1.5 (ligne 1"},
        {"turnCount = \"2\"\n", "un entier est attendu"},
        {"moduleMm = \"4\"\n", "un nombre est attendu"},
        {"\n\nmoduleMm = nan\n", "« moduleMm » = nan (ligne 3"},
        {"moduleMm = -inf\n", "un nombre fini est attendu"},
        {"pinionTeeth = 3000000000\n", "entier 32 bits"},
        {"[gears]\npinionTeeth = 30\n", "clé inconnue « gears »"},
        {"moduleMm = 4.0 4.0\n", "fichier de cas illisible (ligne 1"},
        {"\"turnCount\" = 1\n\"turnCount\" = 2\n", "clé « turnCount » donnée deux fois (ligne 2"},
        {std::string(50'000, 'a') + " = 1\n", "clé inconnue « aaaa"},
        {"turnCount = 1\xC3\xA9\n",
         "(ligne 1 de " + folder + "/case.toml) : caractère « é » hors d'un commentaire"},
    };
    for (const Row& row : rows) {
        writeText(folder + "/case.toml", row.text);
        const ProcessResult run = cli({"run", folder + "/case.toml", "-o", folder + "/out/x"});
        EXPECT_EQ(run.exitCode, 2) << row.text;
        EXPECT_THAT(run.err, HasSubstr(row.expected)) << row.text;
        EXPECT_FALSE(fs::exists(folder + "/out")) << row.text;
    }
    // A case file that does not exist is a refused input (2), even with no -o given.
    EXPECT_EQ(cli({"run", folder + "/missing.toml"}).exitCode, 2);

    // Deep keys would overflow the parser's stack; /dev/zero and folders are no case files.
    std::string dotted;
    // Builds "a", then "a.a", "a.a.a", and so on, up to 50 000 dotted parts; the first part gets
    // no leading dot.
    for (int i = 0; i < 50'000; ++i) dotted += i ? ".a" : "a";
    writeText(folder + "/deep.toml", dotted + " = 1\n");
    writeText(folder + "/header.toml", "[" + dotted + "]\n");
    // derive is used so no file could be written. The folder itself and /dev/zero, which never
    // ends, must both be refused with their path in the message and nothing on standard output.
    for (const std::string& path :
         {folder + "/deep.toml", folder + "/header.toml", std::string("/dev/zero"), folder}) {
        const ProcessResult run = cli({"derive", path});
        EXPECT_EQ(run.exitCode, 2) << path << run.err;
        EXPECT_THAT(run.err, HasSubstr(path));
        EXPECT_EQ(run.out, "") << path;
    }
}

// The parser's own refusals speak French, name the argument, and show how the command is used.
TEST(CliCommandLineTest, RefusedArgumentsAreNamedInFrenchWithTheUsage) {
    const std::string folder = scratchFolder("cli-arguments");
    struct Row {
        std::vector<std::string> arguments;
        std::string expected;
        // The line of the usage that must follow the error.
        std::string usage;
    };
    // With no command, or an unknown one, the expected usage line belongs to a named command
    // (plot, derive). These refusals therefore show more than the usage of a single command.
    const Row rows[] = {
        {{}, "une commande est attendue.", "kinevar-cli plot BASE"},
        {{"frob"}, "commande inconnue « frob »", "kinevar-cli derive [CAS.toml]"},
        {{"run", "--speed", "3000"}, "argument inattendu : « --speed ».", "kinevar-cli run"},
        {{"run", "a.toml", "b.toml"}, "argument inattendu : « b.toml ».", "kinevar-cli run"},
        {{"run", "--format", "jpg"},
         "« --format » : « jpg » n'est pas accepté ; valeurs possibles : png ou svg.",
         "kinevar-cli run"},
        {{"run", "-o"}, "« --output » attend une valeur.", "kinevar-cli run"},
        {{"derive", "--set"}, "« --set » attend une valeur.", "kinevar-cli derive"},
        {{"plot"}, "« base » est obligatoire.", "kinevar-cli plot"},
        // A base that is a folder would give hidden files named "_dep.txt".
        {{"run", "-o", folder + "/"},
         "« --output » : « " + folder +
             "/ » désigne un dossier ; donnez une base de noms de "
             "fichiers dans ce dossier, par exemple « " +
             folder + "/kinevar ».",
         "kinevar-cli run"},
        {{"run", "-o", folder},
         "« --output » : « " + folder + " » désigne un dossier",
         "kinevar-cli run"},
        {{"run", "-o", "."}, "« --output » : « . » désigne un dossier", "kinevar-cli run"},
        {{"run", "-o", folder + "/.."},
         "« --output » : « " + folder + "/.. » désigne",
         "kinevar-cli run"},
    };
    for (const Row& row : rows) {
        const ProcessResult run = cli(row.arguments);
        EXPECT_EQ(run.exitCode, 2) << row.expected;
        // Each refusal begins with the program's French error prefix, then shows the usage and
        // points to --help.
        EXPECT_THAT(run.err, AllOf(HasSubstr("kinevar-cli : erreur : " + row.expected),
                                   HasSubstr("Usage : " + row.usage),
                                   HasSubstr("« kinevar-cli --help » décrit les options.")));
        // Guards against English wording from the argument parser reaching the user.
        EXPECT_THAT(run.err, AllOf(Not(HasSubstr("Run with")), Not(HasSubstr("expected"))));
        // Even the -o rows that point into this folder must leave it empty.
        EXPECT_TRUE(folderIsEmpty(folder)) << row.expected;
    }
    // Refusals found after the command line was read end the same way.
    const std::string kPlotUsage =
        "kinevar-cli plot BASE [-o DOSSIER] [--format png|svg] [--case CAS.toml] [--set "
        "nom=valeur]...\n        kinevar-cli plot --sweep BASE [-o DOSSIER] [--format png|svg]";
    // These arguments parse. They are refused later, from the case or the files, and must still
    // exit with 2 and show the usage of their command.
    const Row refusedCases[] = {
        {{"run", "--set", "moduleMm=0", "-o", folder + "/x"}, "moduleMm) = 0", "kinevar-cli run"},
        {{"derive", "--set", "nothing=1"}, "clé inconnue « nothing »", "kinevar-cli derive"},
        {{"modes", "--set", "moduleMm=0"}, "moduleMm) = 0", "kinevar-cli modes"},
        {{"plot", folder + "/x", "--set", "moduleMm=0"}, "moduleMm) = 0", "kinevar-cli plot BASE"},
        {{"plot", "--sweep", folder + "/x", "--set", "moduleMm=1"},
         "« --sweep » dessine un balayage de ses seuls fichiers",
         kPlotUsage},
        {{"plot", "--sweep", folder + "/absent"}, "absent_sweep.json", kPlotUsage},
    };
    for (const Row& row : refusedCases) {
        const ProcessResult run = cli(row.arguments);
        EXPECT_EQ(run.exitCode, 2) << row.expected;
        EXPECT_THAT(run.err, AllOf(HasSubstr(row.expected), HasSubstr("Usage : " + row.usage),
                                   HasSubstr("« kinevar-cli --help » décrit les options.")));
        // The plot rows name a base inside the folder, so nothing may be drawn or written there.
        EXPECT_TRUE(folderIsEmpty(folder)) << row.expected;
    }
    // --help after a command is not an error: exit 0, with the help on standard output.
    const ProcessResult help = cli({"run", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, AllOf(HasSubstr("Affiche cette aide"), HasSubstr("--format png|svg")));
}

// Standard output is checked like any file: a full disk is a failure, not an empty file.
TEST(CliCommandLineTest, FullStandardOutputIsAnError) {
    const std::string folder = scratchFolder("cli-full-output");
    // Each command string is inserted unquoted into the shell line, so "derive --json" splits into
    // two arguments. The folder path must contain no spaces.
    const std::vector<std::string> commands = {"defaults", "derive", "derive --json", "--help",
                                               "run --set turnCount=1 -o " + folder + "/x"};
    for (const std::string& command : commands) {
        // In sh -c the argument after the script becomes $0, so exec "$0" runs the CLI itself with
        // standard output sent to /dev/full, where every write fails.
        const ProcessResult run = testing::runProgram(
            "/bin/sh", {"-c", "exec \"$0\" " + command + " > /dev/full", KINEVAR_CLI});
        // A failed write exits with 1, which keeps it apart from the 2 given for refused inputs.
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_THAT(run.err,
                    HasSubstr("kinevar-cli : erreur : impossible d'écrire sur la sortie standard"))
            << command;
    }
}

// A case given to plot is checked as for a run, before kinevar-plot is started.
TEST(CliPlotTest, RefusesTheCasesThatRunRefuses) {
    const std::string folder = scratchFolder("cli-plot-case");
    // A first run leaves valid essai files, so the only fault left for plot is the case.
    ASSERT_EQ(cli({"run", "-o", folder + "/essai", "--set", "turnCount=1"}).exitCode, 0);
    const ProcessResult plot = cli({"plot", folder + "/essai", "--set", "moduleMm=0"});
    EXPECT_EQ(plot.exitCode, 2);
    EXPECT_THAT(plot.err, AllOf(HasSubstr("moduleMm) = 0"), HasSubstr("cas refusé")));
    // A refused case must not let a non-finite value reach any output.
    EXPECT_THAT(plot.out + plot.err, Not(HasSubstr("inf")));
    // The file plot writes beside the base must not appear once the case is refused.
    EXPECT_FALSE(fs::exists(folder + "/essai_chiffres.txt"));
    const ProcessResult missing = cli({"plot", folder + "/essai", "--case", folder + "/absent"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.err, HasSubstr(folder + "/absent"));
}

TEST(CliRunTest, WarnsButRunsUnstableStepsAndBackFlankContact) {
    const std::string folder = scratchFolder("cli-warnings");
    const ProcessResult unstable =
        cli({"run", "-o", folder + "/a", "--set", "pointsPerTurn=300", "--set", "turnCount=1"});
    EXPECT_EQ(unstable.exitCode, 0);
    // With 300 points per turn the run still completes (exit 0); the warning names 343 as the
    // least that avoids it.
    EXPECT_THAT(unstable.err, AllOf(HasSubstr("attention"), HasSubstr("au moins 343 points")));

    const ProcessResult backFlank =
        cli({"run", "-o", folder + "/b", "--set", "centerDistanceMm=150", "--set", "motorTorque=0",
             "--set", "loadTorque=0", "--set", "turnCount=4"});
    // A centre distance of 150 with both torques at zero warns of back-flank contact, yet still
    // writes the files.
    EXPECT_EQ(backFlank.exitCode, 0);
    EXPECT_THAT(backFlank.err, HasSubstr("flancs arrière"));
    EXPECT_TRUE(fs::exists(folder + "/b_acc.txt"));
}

TEST(CliRunTest, NotesWhatTheDerivationChangedBeforeTheWarnings) {
    const std::string folder = scratchFolder("cli-notes");
    const std::vector<std::string> settings = {
        "--set", "centerDistanceMm=140", "--set", "pointsPerTurn=300", "--set", "turnCount=1"};
    // The loop variable is a copy because initializer_list elements are const, and the settings
    // are appended to it.
    for (std::vector<std::string> arguments : {std::vector<std::string>{"run", "-o", folder + "/a"},
                                               std::vector<std::string>{"derive"}}) {
        const std::string command = arguments.front();
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        const ProcessResult result = cli(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string note =
            "kinevar-cli : note : « Entraxe [mm] » (Transmission, Définition, centerDistanceMm) : "
            "140 → 150 (entraxe minimal)\n";
        EXPECT_THAT(result.err, HasSubstr(note));
        // Within stderr, the note on the raised centre distance must come before the first
        // warning.
        EXPECT_LT(result.err.find(note), result.err.find("kinevar-cli : attention : ")) << command;
    }
}

TEST(CliRunTest, WriteFailuresKeepOlderFiles) {
    const std::string folder = scratchFolder("cli-write-failure");
    const std::string base = folder + "/essai";
    ASSERT_EQ(cli({"run", "-o", base, "--set", "turnCount=1"}).exitCode, 0);
    // The contents from the first run, kept to prove a failed run leaves this file alone.
    const std::string older = readBytes(base + "_dep.txt");

    fs::remove(base + "_sommaire.txt");
    // A folder in place of the summary file makes writing it fail.
    fs::create_directory(base + "_sommaire.txt");
    const ProcessResult run =
        cli({"run", "-o", base, "--set", "turnCount=1", "--set", "motorTorque=80"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("essai_sommaire.txt"));
    // motorTorque=80 would change the displacements, yet the older file must survive the failed
    // run.
    EXPECT_EQ(readBytes(base + "_dep.txt"), older);

    // A target that cannot be renamed over at the very end (immutable, as chattr +i makes it):
    // the files renamed before it are put back, so the four still come from the same run.
    fs::remove_all(base + "_sommaire.txt");
    ASSERT_EQ(cli({"run", "-o", base, "--set", "turnCount=1"}).exitCode, 0);
    std::vector<std::string> olderFiles;
    for (const char* suffix : kSuffixes) olderFiles.push_back(readBytes(base + suffix));
    {
        // The braces end the guard's scope before the folder is listed. When the attribute could
        // not be applied, the check is skipped.
        const testing::ImmutableFile immutable(base + "_acc.txt");
        if (immutable.applied()) {
            const ProcessResult refused =
                cli({"run", "-o", base, "--set", "turnCount=1", "--set", "motorTorque=80"});
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_THAT(refused.err, AllOf(HasSubstr("essai_acc.txt"),
                                           HasSubstr("Aucun fichier n'a été remplacé.")));
            // Comparing with == inside EXPECT_TRUE limits a failure message to the suffix, without
            // both files' contents.
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(readBytes(base + kSuffixes[i]) == olderFiles[std::size_t(i)])
                    << kSuffixes[i] << " was replaced";
        }
    }
    // No hidden file, such as a leftover temporary, may remain after the failed runs.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();

    // A regular file used as a folder in the base path blocks the write; the run exits with 1 and
    // names that file.
    writeText(folder + "/fichier", "");
    const ProcessResult blocked =
        cli({"run", "-o", folder + "/fichier/essai", "--set", "turnCount=1"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_THAT(blocked.err, HasSubstr("fichier"));
}

}  // namespace
}  // namespace kinevar
