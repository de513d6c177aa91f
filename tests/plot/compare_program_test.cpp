// kinevar-plot --compare: saved runs or sweeps overlaid, their figures side by side.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "plot/compared_bases.h"
#include "plot/comparison_charts.h"
#include "plot/comparison_window.h"
#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

using testing::compareWithGolden;
using testing::ProcessResult;
using testing::readBytes;
using testing::scratchFolder;

const std::string kGolden = std::string(KINEVAR_TEST_DATA) + "/golden/";

ProcessResult plotter(const std::vector<std::string>& arguments) {
    return testing::runProgram(KINEVAR_PLOT, arguments,
                               {"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen"});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Two classic runs that differ by their centre distance (their result files are goldens of
// their own), and two small sweeps: the committed one and a copy with less mesh damping and a
// higher first peak.
class CompareProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Each test runs in a process of its own, possibly beside another: a folder of its own.
        folder_ = new std::string(scratchFolder("compare-program-" + std::to_string(::getpid())));
        for (const char* name : {"friction500", "tips160"}) {
            const ProcessResult run = testing::runProgram(
                KINEVAR_CLI, {"run", std::string(KINEVAR_TEST_DATA) + "/cases/" + name + ".toml",
                              "-o", *folder_ + "/" + name});
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        const std::string sweep = kGolden + "sweep1500_sweep";
        for (const char* name : {"balayage", "amorti"}) {
            std::string json = readBytes(sweep + ".json");
            if (std::string(name) == "amorti") {
                replaceOnce(json, "\"pinionDampingCoef\": 0.1", "\"pinionDampingCoef\": 0.05");
                replaceOnce(json, "\"kv\": 2.4194030075461437", "\"kv\": 2.5");
            }
            writeBytes(*folder_ + "/" + name + "_sweep.json", json);
            writeBytes(*folder_ + "/" + name + "_sweep.csv", readBytes(sweep + ".csv"));
        }
    }
    static void TearDownTestSuite() { delete folder_; }

    static std::string base(const char* name) { return *folder_ + "/" + name; }
    static std::string* folder_;
};

std::string* CompareProgram::folder_ = nullptr;

TEST_F(CompareProgram, WritesTheTableOfRunsAndOfSweepsAsTheGoldenFiles) {
    struct Case {
        const char* golden;
        std::vector<const char*> bases;
        std::vector<const char*> charts;
    };
    const Case table[] = {
        {"compare_runs", {"friction500", "tips160"}, {"force", "deflexion", "vitesses"}},
        {"compare_sweeps", {"balayage", "amorti"}, {"kv"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.golden);
        const std::string out = scratchFolder(std::string("compare-") + c.golden);
        std::vector<std::string> arguments = {"--compare"};
        for (const char* name : c.bases) arguments.push_back(base(name));
        arguments.insert(arguments.end(), {"-o", out, "--format", "svg"});
        const ProcessResult plot = plotter(arguments);
        ASSERT_EQ(plot.exitCode, 0) << plot.err;
        EXPECT_EQ(compareWithGolden(out + "/comparaison.txt", kGolden + c.golden + ".txt"), "");
        EXPECT_EQ(compareWithGolden(out + "/comparaison.csv", kGolden + c.golden + ".csv"), "");
        for (const char* chart : c.charts)
            EXPECT_TRUE(std::filesystem::file_size(out + "/comparaison_" + chart + ".svg") > 1000)
                << chart;
    }
}

TEST_F(CompareProgram, TheCommandLineForwardsToTheChartProgram) {
    const std::string out = scratchFolder("compare-cli");
    const ProcessResult plot = testing::runProgram(
        KINEVAR_CLI, {"plot", "--compare", base("balayage"), base("amorti"), "-o", out},
        {"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen"});
    ASSERT_EQ(plot.exitCode, 0) << plot.err;
    EXPECT_EQ(compareWithGolden(out + "/comparaison.txt", kGolden + "compare_sweeps.txt"), "");
    EXPECT_TRUE(std::filesystem::exists(out + "/comparaison_kv.png"));
    const ProcessResult mixed = testing::runProgram(
        KINEVAR_CLI, {"plot", "--compare", base("balayage"), "--set", "motorTorque=100"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.err.find("« --compare » lit le cas de chaque base"), std::string::npos);
}

TEST_F(CompareProgram, ABaseBesideItselfIsTheSameCase) {
    for (const char* name : {"friction500", "balayage"}) {
        SCOPED_TRACE(name);
        const std::string out = scratchFolder("compare-itself");
        const ProcessResult plot = plotter({"--compare", base(name), base(name), "-o", out});
        ASSERT_EQ(plot.exitCode, 0) << plot.err;
        const std::string text = readBytes(out + "/comparaison.txt");
        EXPECT_NE(text.find(base(name) + " : cas identiques\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Entrées qui diffèrent : aucune, cas identiques."), std::string::npos);
    }
}

// "label : value value unit" lines of a figure table, by label, in the order of the file.
std::multimap<std::string, std::vector<std::string>> figureLines(const std::string& text) {
    std::multimap<std::string, std::vector<std::string>> lines;
    std::istringstream in(text);
    const std::regex row(R"(^  (.*\S) +:(.*)$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        std::vector<std::string> cells;
        const std::string rest = match[2];
        const std::regex cell(R"(\S+(?: \S+)*)");  // cells stand two spaces or more apart
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), cell);
             it != std::sregex_iterator(); ++it)
            cells.push_back(it->str());
        lines.emplace(match[1], cells);
    }
    return lines;
}

TEST_F(CompareProgram, EveryFigureIsTheOneOfTheRunsOwnFiguresFile) {
    const std::string out = scratchFolder("compare-figures");
    ASSERT_EQ(plotter({"--compare", base("friction500"), base("tips160"), "-o", out}).exitCode, 0);
    // The CSV's rows, "section,label,unit,friction500,tips160", with a label quoted when it
    // holds a comma.
    std::istringstream csv(readBytes(out + "/comparaison.csv"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(csv, line);) {
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (char ch : line) {
            if (ch == '"')
                quoted = !quoted;
            else if (ch == ',' && !quoted)
                fields.push_back(std::exchange(field, {}));
            else
                field += ch;
        }
        fields.push_back(field);
        rows.push_back(fields);
    }
    for (std::size_t column : {3u, 4u}) {
        const std::string name = rows[0][column];
        SCOPED_TRACE(name);
        const std::string charts = scratchFolder("compare-figures-" + name);
        // kinevar-cli plot reads the run's case from its BASE_cas.toml, as the comparison does.
        ASSERT_EQ(testing::runProgram(KINEVAR_CLI,
                                      {"plot", base(name.c_str()), "-o", charts, "--format", "svg"})
                      .exitCode,
                  0);
        const auto figures = figureLines(readBytes(charts + "/" + name + "_chiffres.txt"));
        std::size_t checked = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (rows[r][0] == "Entrées qui diffèrent") continue;
            std::string label = rows[r][1];
            std::size_t cell = 0;  // a section of several columns: "label — column"
            if (const std::size_t dash = label.find(" — "); dash != std::string::npos) {
                cell = label.substr(dash + 5) == "Dernier tour" ? 1 : 0;
                label.resize(dash);
            }
            const auto [first, last] = figures.equal_range(label);
            ASSERT_NE(first, last) << label;
            // A label both sections have (Période, the forces) holds the value in one of them.
            // The unit follows the last value after one space.
            const std::string& value = rows[r][column];
            bool found = false;
            for (auto it = first; it != last; ++it)
                found =
                    found ||
                    (cell < it->second.size() &&
                     (it->second[cell] == value || it->second[cell] == value + " " + rows[r][2]));
            EXPECT_TRUE(found) << label << " : " << rows[r][column];
            ++checked;
        }
        EXPECT_GE(checked, 20u);
    }
}

TEST_F(CompareProgram, RefusesWhatCannotBeComparedAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> named;  // in the message
    };
    const std::string missing = *folder_ + "/absent";
    const Case table[] = {
        {"a run and a sweep",
         {"--compare", base("friction500"), base("tips160"), base("balayage")},
         {"calculs « " + base("friction500") + " », « " + base("tips160") + " »",
          "balayages « " + base("balayage") + " »"}},
        {"one base", {"--compare", base("friction500")}, {"au moins deux bases"}},
        {"a base with no files", {"--compare", base("friction500"), missing}, {missing}},
        {"with --sweep", {"--compare", base("balayage"), base("amorti"), "--sweep"}, {"--sweep"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::string out = scratchFolder("compare-refused");
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", out + "/sortie"});
        const ProcessResult plot = plotter(arguments);
        EXPECT_EQ(plot.exitCode, 2);
        for (const std::string& named : c.named)
            EXPECT_NE(plot.err.find(named), std::string::npos) << plot.err;
        EXPECT_FALSE(std::filesystem::exists(out + "/sortie"));
    }
}

TEST_F(CompareProgram, ARunWithoutItsCaseFileIsRefusedNamingTheFile) {
    const std::string folder = scratchFolder("compare-no-case");
    for (const char* suffix : {"_dep.txt", "_vit.txt", "_acc.txt", "_sommaire.txt"})
        std::filesystem::copy_file(base("tips160") + suffix, folder + "/nu" + suffix);
    const ProcessResult plot = plotter({"--compare", base("tips160"), folder + "/nu"});
    EXPECT_EQ(plot.exitCode, 2);
    EXPECT_NE(plot.err.find("« " + folder + "/nu_cas.toml » manque"), std::string::npos)
        << plot.err;
}

// One application for the tests that draw in-process, without a display.
void needApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "compare_program_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

// The charts' legends, in-process: each curve named by its base and what differs from the first.
TEST_F(CompareProgram, TheLegendNamesExactlyTheInputsThatDiffer) {
    needApplication();
    struct Case {
        std::vector<std::string> bases;
        std::vector<QString> curves;  // the names of the line series, legend order
    };
    const Case table[] = {
        {{base("friction500"), base("tips160")},
         {"friction500 (référence)", "tips160 : centerDistanceMm 151 → 158"}},
        {{base("balayage"), base("amorti")},
         {"balayage (référence), montée", "balayage (référence), descente",
          "amorti : pinionDampingCoef 0.1 → 0.05, montée",
          "amorti : pinionDampingCoef 0.1 → 0.05, descente"}},
    };
    for (const Case& c : table) {
        const ComparedBases compared = loadComparedBases(c.bases);
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (ChartPage* page : makeComparisonPages(compared)) pages.emplace_back(page);
        QChart* chart = pages.front()->fixedChart() ? pages.front()->fixedChart()
                                                    : pages.front()->views().front()->chart();
        std::vector<QString> names;
        for (QAbstractSeries* series : chart->series())
            if (std::find(c.curves.begin(), c.curves.end(), series->name()) != c.curves.end())
                names.push_back(series->name());
        EXPECT_EQ(names, c.curves);
    }
}

// The window shows the charts and the table that kinevar-plot --compare writes.
TEST_F(CompareProgram, TheWindowShowsTheChartsAndTheTable) {
    needApplication();
    ComparisonWindow window(loadComparedBases({base("friction500"), base("tips160")}));
    QStringList titles;
    for (int i = 0; i < window.tabs()->count(); ++i) titles << window.tabs()->tabText(i);
    EXPECT_EQ(titles.join(','), QStringLiteral("Force de contact,Déflexion d'engrènement,"
                                               "Vitesses angulaires,Chiffres"));
    const auto* table = window.findChild<QPlainTextEdit*>(QStringLiteral("comparisonTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->toPlainText().toStdString(), readBytes(kGolden + "compare_runs.txt"));
}

}  // namespace
}  // namespace kinevar
