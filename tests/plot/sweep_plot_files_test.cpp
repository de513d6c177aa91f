// kinevar-plot --sweep on sweep files that no sweep wrote: files that are no plain files or far
// too large are refused before they are read, a range or a value that no sweep writes is refused,
// and files that hold more than a chart can show (rows of two curves interleaved, thousands of
// crossings) are drawn from what a chart can show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readBytes;

const std::string kGolden = std::string(KINEVAR_TEST_DATA) + "/golden/sweep1500_sweep";

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A sweep's own files at `base`, then damaged.
struct Files {
    std::string csv, json;
};

void replaceFirst(std::string& text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

struct Case {
    const char* what;
    std::function<void(const Files&)> damage;
    int exitCode;
    const char* fragment;  // in standard error
};

TEST(SweepPlotFilesTest, RefusesWhatNoSweepWritesAndDrawsTheRestInBoundedTime) {
    const std::string folder = testing::scratchFolder("sweep-plot-files");
    // Rows of the up and down curves taken in turn, 100 000 of them, at speeds of the sweep: the
    // first row of the table with its direction, speed and K_v changed.
    const auto interleaved = [](const Files& f) {
        const std::string table = readBytes(kGolden + ".csv");
        const std::size_t headerEnd = table.find('\n') + 1;
        const auto cellsOf = [](const std::string& line) {
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
                 start = comma + 1)
                cells.push_back(line.substr(start, comma - start));
            cells.push_back(line.substr(start));
            return cells;
        };
        const std::vector<std::string> header = cellsOf(table.substr(0, headerEnd - 1));
        std::vector<std::string> row =
            cellsOf(table.substr(headerEnd, table.find('\n', headerEnd) - headerEnd));
        const auto column = [&header](const char* name) {
            return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
        };
        std::string csv = table.substr(0, headerEnd);
        for (int i = 0; i < 100000; ++i) {
            row[column("direction")] = i % 2 ? "down" : "up";
            row[column("speed_rpm")] = std::to_string(1500 + i % 1000);
            row[column("kv")] = i % 3 ? "1.5" : "2.5";
            for (std::size_t k = 0; k < row.size(); ++k) csv += (k ? "," : "") + row[k];
            csv += '\n';
        }
        writeText(f.csv, csv);
    };
    // 50 000 crossings inside the range.
    const auto crowded = [](const Files& f) {
        std::string json = readBytes(f.json);
        std::string crossings;
        for (int i = 0; i < 50000; ++i)
            crossings += "{\"mode\": " + std::to_string(i) +
                         ", \"order\": 1, \"speed_rpm\": " + std::to_string(1500 + i % 1000) +
                         ", \"critical\": false},";
        replaceFirst(json, "\"crossings\": [", "\"crossings\": [" + crossings);
        writeText(f.json, json);
    };
    const Case cases[] = {
        {"a sweep's own files", [](const Files&) {}, 0, "Graphique écrit"},
        {"rows interleaved", interleaved, 0, "Graphique écrit"},
        {"thousands of crossings", crowded, 0,
         "croisements mode / ordre non dessinés (au plus 200)"},
        {"speed range below the doubles' steps",
         [](const Files& f) {
             std::string json = readBytes(f.json);
             replaceFirst(json, "\"from_rpm\": 1500", "\"from_rpm\": 4.9e-324");
             writeText(f.json, json);
         },
         2, "hors de celle d'un balayage (0.1 – 1000000 tr/min)"},
        {"a K_v that is not a number",
         [](const Files& f) {
             std::string csv = readBytes(f.csv);
             replaceFirst(csv, ",1.9653121814958272,", ",nan,");
             writeText(f.csv, csv);
         },
         2, "K_v nan"},
        {"a link to /dev/zero",
         [](const Files& f) {
             fs::remove(f.csv);
             fs::create_symlink("/dev/zero", f.csv);
         },
         2, "n'est pas un fichier ordinaire"},
        {"a pipe",
         [](const Files& f) {
             fs::remove(f.json);
             ASSERT_EQ(::mkfifo(f.json.c_str(), 0600), 0);
         },
         2, "n'est pas un fichier ordinaire"},
        {"a file larger than any sweep writes",
         [](const Files& f) { fs::resize_file(f.csv, std::uintmax_t(65) << 20); }, 2,
         "plus que n'en écrit un balayage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = folder + "/essai";
        const Files files{base + "_sweep.csv", base + "_sweep.json"};
        for (const std::string& path : {files.csv, files.json, base + "_kv.png"}) fs::remove(path);
        fs::copy_file(kGolden + ".csv", files.csv);
        fs::copy_file(kGolden + ".json", files.json);
        c.damage(files);
        const testing::ProcessResult run =
            testing::runProgram(KINEVAR_PLOT, {"--sweep", base}, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_THAT(run.out + run.err, HasSubstr(c.fragment));
        EXPECT_EQ(fs::exists(base + "_kv.png"), c.exitCode == 0);
    }
}

}  // namespace
}  // namespace kinevar
