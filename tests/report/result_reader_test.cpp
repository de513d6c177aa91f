#include "report/result_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "caseio/case_input.h"
#include "model/derive_parameters.h"
#include "report/history_files.h"
#include "report/result_files.h"
#include "sim/simulation_run.h"
#include "support/golden.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readBytes;
using testing::scratchFolder;

GearPairCase derivedDefaults() {
    GearPairCase c;
    deriveParameters(c);
    return c;
}

// Histories of `stepCount` columns whose values cover what the files must carry: signs, negative
// zero, values wider than their field and tiny lateral displacements. A run that meets a value
// that is not finite fails and writes nothing, so files hold finite values only.
RunHistories handMadeHistories(int stepCount) {
    RunHistories h;
    h.n = kDofCount;
    h.stepCount = stepCount;
    h.dt = 6e-6;
    const std::size_t size = std::size_t(kDofCount * stepCount);
    for (auto* array : {&h.displacement, &h.velocity, &h.acceleration}) {
        *array = std::make_unique<double[]>(size);
        for (std::size_t i = 0; i < size; ++i)
            (*array)[i] = (i % 2 ? -1.0 : 1.0) * double(i) * 0.123456789 + 1e-7 * double(i % 5);
    }
    h.displacement[1] = -0.0;
    h.velocity[2] = 123456789012.5;
    h.contactForce = std::make_unique<double[]>(std::size_t(stepCount));
    for (int k = 0; k < stepCount; ++k) h.contactForce[std::size_t(k)] = 1520.07 + k;
    return h;
}

// What the files can hold of a value printed with `decimals` decimals.
void expectNear(double read, double exact, int decimals, const std::string& where) {
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-15 * std::fabs(exact);
    EXPECT_NEAR(read, exact, tolerance) << where;
}

void expectTableNear(const HistoryTable& read, const HistoryTable& exact, const char* name) {
    ASSERT_EQ(read.rowCount(), exact.rowCount()) << name;
    for (std::size_t k = 0; k < read.rowCount(); ++k) {
        expectNear(read.time[k], exact.time[k], 8, std::string(name) + " time");
        for (int dof = 0; dof < kDofCount; ++dof)
            expectNear(
                read.values[dof][k], exact.values[dof][k], 7,
                std::string(name) + " row " + std::to_string(k) + " dof " + std::to_string(dof));
    }
}

void expectResultsNear(const RunResults& read, const RunResults& exact) {
    EXPECT_EQ(read.pinionTeeth, exact.pinionTeeth);
    EXPECT_EQ(read.wheelTeeth, exact.wheelTeeth);
    expectTableNear(read.displacement, exact.displacement, "displacement");
    expectTableNear(read.velocity, exact.velocity, "velocity");
    expectTableNear(read.acceleration, exact.acceleration, "acceleration");
    ASSERT_EQ(read.contactForce.size(), exact.contactForce.size());
    for (std::size_t k = 0; k < read.contactForce.size(); ++k)
        expectNear(read.contactForce[k], exact.contactForce[k], 7, "force");
    const SummaryValues& r = read.summary;
    const SummaryValues& e = exact.summary;
    for (auto [got, want] : {std::pair{r.centerDistanceMm, e.centerDistanceMm},
                             {r.pressureAngleDeg, e.pressureAngleDeg},
                             {r.pinionPitchRadiusMm, e.pinionPitchRadiusMm},
                             {r.wheelPitchRadiusMm, e.wheelPitchRadiusMm},
                             {r.contactRatio, e.contactRatio},
                             {r.approachAngleDeg, e.approachAngleDeg},
                             {r.recessAngleDeg, e.recessAngleDeg},
                             {r.backlashMm, e.backlashMm}})
        expectNear(got, want, 8, "summary");
}

TEST(ResultReaderTest, ReadsBackWhatTheWritersWrite) {
    const GearPairCase c = derivedDefaults();
    for (int stepCount : {1, 2, 4}) {
        SCOPED_TRACE(stepCount);
        const RunHistories h = handMadeHistories(stepCount);
        const std::string base = scratchFolder("reader_round_trip") + "/essai";
        saveResultFiles(DerivedModel(c), h, base);
        const RunResults exact = resultsFromRun(DerivedModel(c), h);
        EXPECT_EQ(exact.displacement.rowCount(), std::size_t(stepCount));
        EXPECT_EQ(exact.velocity.rowCount(), std::size_t(stepCount - 1));
        expectResultsNear(readResultFiles(base), exact);
    }
}

// Files committed long ago, and the same case run today.
TEST(ResultReaderTest, ReadsFilesOfAnEarlierRunOfTheSameCase) {
    for (const std::string name : {"friction500", "tips160"}) {
        SCOPED_TRACE(name);
        GearPairCase c;
        applyCaseFile(c, std::string(KINEVAR_TEST_DATA) + "/cases/" + name + ".toml");
        deriveParameters(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
        const RunResults read = readResultFiles(std::string(KINEVAR_TEST_DATA) + "/golden/" + name);
        EXPECT_EQ(read.displacement.rowCount(), 502u);
        expectResultsNear(read, resultsFromRun(DerivedModel(c), sink.captured));
    }
}

TEST(ResultReaderTest, AcceptsLineFeedsWithoutCarriageReturns) {
    const GearPairCase c = derivedDefaults();
    const std::string base = scratchFolder("reader_lf") + "/essai";
    saveResultFiles(DerivedModel(c), handMadeHistories(4), base);
    const RunResults withCrLf = readResultFiles(base);
    for (const std::string& name : resultFileNames(base)) {
        std::string text = readBytes(name);
        std::erase(text, '\r');
        std::ofstream(name, std::ios::binary) << text;
    }
    expectResultsNear(readResultFiles(base), withCrLf);
}

// ---- Damaged files ----

using FileDamage = std::function<void(const std::string& path)>;

FileDamage editFile(std::function<void(std::string&)> edit) {
    return [edit](const std::string& path) {
        std::string text = readBytes(path);
        edit(text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    };
}

// Line `number` (from 1) of a CR LF text: where it starts and how long it is.
std::pair<std::size_t, std::size_t> lineSpan(const std::string& text, int number) {
    std::size_t begin = 0;
    for (int i = 1; i < number; ++i) begin = text.find("\r\n", begin) + 2;
    return {begin, text.find("\r\n", begin) - begin};
}

FileDamage editLine(int number, std::function<std::string(std::string)> edit) {
    return editFile([number, edit](std::string& text) {
        const auto [begin, length] = lineSpan(text, number);
        text.replace(begin, length, edit(text.substr(begin, length)));
    });
}

FileDamage replaceLine(int number, std::string line) {
    return editLine(number, [line](const std::string&) { return line; });
}

FileDamage removeLine(int number) {
    return editFile([number](std::string& text) {
        const auto [begin, length] = lineSpan(text, number);
        text.erase(begin, length + 2);
    });
}

struct Damage {
    const char* what;
    int file;  // 0 _dep, 1 _vit, 2 _acc, 3 _sommaire
    FileDamage apply;
    int blamedFile;  // the file the error names
    int line;        // the line it names; 0 for the file as a whole
    const char* fragment;
};

TEST(ResultReaderTest, RejectsDamagedFilesNamingTheFileAndTheLine) {
    // Four stored columns: rows on lines 7 to 10 of _dep.txt, 7 to 9 of the two others.
    const Damage damages[] = {
        {"velocity file missing", 1, [](const std::string& path) { fs::remove(path); }, 1, 0,
         "fichier absent"},
        {"banner of another program", 0, replaceLine(2, "KINEVAR 2.0\t\tAutre chose"), 0, 2,
         "bannière"},
        {"banner converted to UTF-8", 2, replaceLine(2, "KINEVAR 1.0\t\tSolution modèle dynamique"),
         2, 2, "UTF-8"},
        {"tooth line missing", 1, replaceLine(4, ""), 1, 4, "Pignon: NN dents"},
        {"header of another file", 2,
         replaceLine(6, std::string(historyHeader(HistoryKind::Velocity))), 2, 6,
         "d'accélérations"},
        {"decimal comma", 0,
         editLine(8,
                  [](std::string row) {
                      row[row.find('.')] = ',';
                      return row;
                  }),
         0, 8, "colonne « Temps »"},
        {"value that is not a number", 1,
         editLine(
             8, [](std::string row) { return row.replace(13, 18, std::string(15, ' ') + "abc"); }),
         1, 8, "colonne « Vit. angu. pig. ») : « abc »"},
        {"not a number", 2,
         editLine(
             8, [](std::string row) { return row.replace(13, 18, std::string(15, ' ') + "nan"); }),
         2, 8, "« nan » n'est pas un nombre fini"},
        {"infinite force", 2,
         editLine(8,
                  [](std::string row) {
                      const std::size_t last = row.rfind('\t', row.size() - 2) + 1;
                      return row.replace(last, row.size() - 1 - last, "-inf");
                  }),
         2, 8, "Force contact dynami. ») : « -inf » n'est pas un nombre fini"},
        {"infinite summary value", 3,
         editLine(24,
                  [](std::string line) {
                      const std::size_t colon = line.find(':') + 1;
                      return line.replace(colon, line.find('[') - 1 - colon, "   inf");
                  }),
         3, 24, "Jeu de fonctionnement"},
        {"a pipe instead of a file", 1,
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         1, 0, "pas un fichier ordinaire"},
        {"value missing", 1,
         editLine(
             9, [](std::string row) { return row.substr(0, row.rfind('\t', row.size() - 2) + 1); }),
         1, 9, "9 valeurs attendues"},
        {"row cut short by a full disk", 2,
         editFile([](std::string& text) { text.resize(text.size() - 40); }), 2, 9, "tronqué"},
        {"row lost", 1, removeLine(8), 1, 9, "une de moins"},
        {"summary of another pair", 3, replaceLine(8, "Pignon:  36 dents, roue:  40 dents"), 0, 4,
         "même calcul"},
        {"summary value damaged", 3, replaceLine(24, "Jeu de fonctionnement: n/a [mm] "), 3, 24,
         "Jeu de fonctionnement"},
        {"summary continued", 3, editFile([](std::string& text) { text += "encore\r\n"; }), 3, 26,
         "fin du sommaire"},
    };
    const GearPairCase c = derivedDefaults();
    const RunHistories h = handMadeHistories(4);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string base = scratchFolder("reader_damage") + "/essai";
        saveResultFiles(DerivedModel(c), h, base);
        const auto names = resultFileNames(base);
        damage.apply(names[std::size_t(damage.file)]);
        try {
            readResultFiles(base);
            ADD_FAILURE() << "no error";
        } catch (const ResultFileError& error) {
            const std::string& blamed = names[std::size_t(damage.blamedFile)];
            EXPECT_EQ(error.path(), blamed);
            EXPECT_EQ(error.line(), damage.line);
            const std::string where =
                damage.line > 0 ? ", ligne " + std::to_string(damage.line) : std::string();
            EXPECT_THAT(error.what(), HasSubstr("« " + blamed + " »" + where + " : "));
            EXPECT_THAT(error.what(), HasSubstr(damage.fragment));
        }
    }
}

}  // namespace
}  // namespace kinevar
