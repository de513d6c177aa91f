#include "report/streamed_result_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "caseio/case_input.h"
#include "model/derive_parameters.h"
#include "report/history_files.h"
#include "report/result_files.h"
#include "sim/simulation_run.h"
#include "support/golden.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using testing::compareWithGolden;
using testing::readBytes;
using testing::scratchFolder;

const char* kSuffixes[] = {"_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt"};

// Files written while the run goes on are those of the run written afterwards, byte for byte.
TEST(StreamedResultFilesTest, FollowTheRunToTheGoldenBytes) {
    for (const std::string name : {"friction500", "tips160"}) {
        GearPairCase c;
        applyCaseFile(c, std::string(KINEVAR_TEST_DATA) + "/cases/" + name + ".toml");
        deriveParameters(c);
        const DerivedModel model(c);
        const std::string base = scratchFolder("streamed") + "/" + name;
        StreamedResultFiles files(model, base);
        ASSERT_EQ(runSimulation(model, files), 1);
        files.publish();
        EXPECT_GT(files.histories().stepCount, 0);
        for (const char* suffix : kSuffixes)
            EXPECT_EQ(compareWithGolden(base + suffix, std::string(KINEVAR_TEST_DATA) + "/golden/" +
                                                           name + suffix),
                      "");
    }
}

// Columns announced in uneven chunks, one of them past a file's last row.
TEST(StreamedResultFilesTest, RowsAnnouncedInUnevenChunksGiveTheWholeFile) {
    GearPairCase c;
    deriveParameters(c);
    const DerivedModel model(c);
    CapturingSink run;
    ASSERT_EQ(runSimulation(model, run), 1);
    RunHistories& h = run.captured;
    std::string expected[3];
    const HistoryKind kinds[] = {HistoryKind::Displacement, HistoryKind::Velocity,
                                 HistoryKind::Acceleration};
    for (int i = 0; i < 3; ++i) {
        std::ostringstream out;
        writeHistoryFile(out, kinds[i], c, h);
        expected[i] = out.str();
    }
    const std::string base = scratchFolder("streamed_chunks") + "/essai";
    StreamedResultFiles files(model, base);
    files.runStarted(h);
    for (const int columns : {1, 2, 7, 4099, h.stepCount - 1, h.stepCount})
        files.columnsFinished(columns);
    files.saveResults(h);
    files.publish();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readBytes(base + kSuffixes[i]), expected[i]) << i;
}

// A run stopped by its user publishes nothing, keeps the older files and leaves no temporary.
TEST(StreamedResultFilesTest, AStoppedRunKeepsTheOlderFiles) {
    GearPairCase c;
    deriveParameters(c);
    const DerivedModel model(c);
    const std::string folder = scratchFolder("streamed_stopped");
    const std::string base = folder + "/essai";
    std::ofstream(base + "_dep.txt") << "older";
    {
        StreamedResultFiles files(model, base);
        int calls = 0;
        EXPECT_EQ(runSimulation(model, files, [&calls](int, int) { return ++calls < 5; }), 0);
        EXPECT_THROW(files.publish(), std::logic_error);
    }
    EXPECT_EQ(readBytes(base + "_dep.txt"), "older");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace kinevar
