#include "report/result_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "caseio/case_input.h"
#include "files/atomic_file.h"
#include "model/derive_parameters.h"
#include "report/history_files.h"
#include "report/summary_report.h"
#include "sim/simulation_run.h"
#include "support/golden.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using testing::compareWithGolden;
using testing::readBytes;
using testing::scratchFolder;

const char* kSuffixes[] = {"_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt"};

GearPairCase derivedFromFile(const std::string& name) {
    GearPairCase c;
    applyCaseFile(c, std::string(KINEVAR_TEST_DATA) + "/cases/" + name + ".toml");
    deriveParameters(c);
    return c;
}

void runAndSave(const GearPairCase& c, const std::string& base) {
    const DerivedModel model(c);
    FileResultSink sink(model, base);
    ASSERT_EQ(runSimulation(model, sink), 1);
}

// Small cases, written and compared byte for byte with the committed files; once under the
// C locale and once under a French one, whose decimal comma must not reach the files.
TEST(ResultFilesTest, SmallCasesMatchTheGoldenFiles) {
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << ": run scripts/install-deps";
        for (const std::string name : {"friction500", "tips160"}) {
            const std::string base = scratchFolder("golden") + "/" + name;
            runAndSave(derivedFromFile(name), base);
            for (const char* suffix : kSuffixes) {
                const std::string message = compareWithGolden(
                    base + suffix, std::string(KINEVAR_TEST_DATA) + "/golden/" + name + suffix);
                EXPECT_EQ(message, "") << locale;
            }
        }
    }
    std::setlocale(LC_ALL, "C");
}

TEST(ResultFilesTest, DefaultSummaryLines) {
    GearPairCase c;
    deriveParameters(c);
    std::ostringstream out;
    writeSummaryReport(out, DerivedModel(c));
    const std::string text = out.str();
    for (const char* line :
         {"\r\nKINEVAR 1.0\t\tSolution mod\xE8le dynamique\r\n\r\n\r\n",
          "SOMMAIRE des conditions d'op\xE9ration\r\n\r\n\r\n",
          "Pignon:  35 dents, roue:  40 dents\r\n\r\n",
          "Entraxe de fonctionnement: 151.00000000 [mm] \r\n\r\n",
          "Angle de pression de fonctionnement    :  21.01772922 [degr\xE9s] \r\n\r\n",
          "Rayon primitif de fonctionnement pignon:  70.46666667 [mm] \r\n\r\n",
          "Rayon primitif de fonctionnement roue  :  80.53333333 [mm] \r\n\r\n",
          "Rapport de conduite:   1.45837909  \r\n\r\n",
          "Dur\xE9"
          "e angulaire de la p\xE9riode d'approche:   7.48654448 [degr\xE9s]  \r\n\r\n",
          "Dur\xE9"
          "e angulaire de la p\xE9riode de retrait:   7.51392621 [degr\xE9s]  \r\n\r\n",
          "Jeu de fonctionnement:   0.75081607 [mm] \r\n\r\n"})
        EXPECT_THAT(text, ::testing::HasSubstr(line));
    EXPECT_TRUE(text.ends_with("[mm] \r\n\r\n"));
}

RunHistories handMade(int n, int stepCount) {
    RunHistories h;
    h.n = n;
    h.stepCount = stepCount;
    h.dt = 0.25;
    const std::size_t cells = std::size_t(n) * std::size_t(stepCount);
    for (auto* array : {&h.displacement, &h.velocity, &h.acceleration})
        *array = std::make_unique<double[]>(cells);
    h.contactForce = std::make_unique<double[]>(std::size_t(stepCount));
    for (std::size_t i = 0; i < cells; ++i) h.displacement[i] = -0.5;
    for (int j = 0; j < stepCount; ++j) h.contactForce[std::size_t(j)] = 1000.0 * j;
    return h;
}

std::string historyText(HistoryKind kind, const RunHistories& h) {
    GearPairCase c;
    deriveParameters(c);
    std::ostringstream out;
    writeHistoryFile(out, kind, c, h);
    return out.str();
}

TEST(HistoryFilesTest, RowsAndFields) {
    const std::string banner =
        "\r\nKINEVAR 1.0\t\tSolution mod\xE8le dynamique\r\n\r\nPignon:  35 dents, roue:  40 "
        "dents\r\n\r\n";
    const RunHistories one = handMade(8, 1);
    EXPECT_EQ(historyText(HistoryKind::Velocity, one),
              banner + std::string(historyHeader(HistoryKind::Velocity)) + "\r\n");
    const std::string dep = historyText(HistoryKind::Displacement, one);
    std::string row = "  0.00000000\t";
    for (int i = 0; i < 8; ++i) row += "        -0.5000000\t";
    EXPECT_EQ(dep, banner + std::string(historyHeader(HistoryKind::Displacement)) + "\r\n" + row +
                       "\r\n");

    // Without degrees of freedom a row holds the time, and the force in the acceleration file.
    const std::string acc = historyText(HistoryKind::Acceleration, handMade(0, 3));
    EXPECT_TRUE(
        acc.ends_with("\r\n  0.00000000\t         0.0000000\t\r\n"
                      "  0.25000000\t      1000.0000000\t\r\n"));
}

TEST(ResultFilesTest, AFailedWriteLeavesNoPartialFileAndKeepsOlderOnes) {
    const std::string folder = scratchFolder("atomic");
    const std::string base = folder + "/essai";
    GearPairCase c;
    c.pointsPerTurn = 100;
    c.turnCount = 1;
    deriveParameters(c);
    runAndSave(c, base);
    const std::string olderDisplacements = readBytes(base + "_dep.txt");

    // The acceleration file cannot be put in place (a folder has its name): nothing changes.
    fs::remove(base + "_acc.txt");
    fs::create_directory(base + "_acc.txt");
    c.motorTorque = 50.0;
    deriveParameters(c);
    const DerivedModel model(c);
    FileResultSink sink(model, base);
    try {
        runSimulation(model, sink);
        FAIL() << "the write should have failed";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.path(), base + "_acc.txt");
        EXPECT_THAT(error.what(), ::testing::HasSubstr("essai_acc.txt"));
    }
    EXPECT_EQ(readBytes(base + "_dep.txt"), olderDisplacements);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 4);

    // A folder that cannot exist: the first file is named, nothing is created.
    const std::string blocked = folder + "/essai_dep.txt/sous-dossier/essai";
    EXPECT_THROW(saveResultFiles(DerivedModel(c), RunHistories{}, blocked), FileWriteError);
}

}  // namespace
}  // namespace kinevar
