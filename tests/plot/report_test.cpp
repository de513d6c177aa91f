// The calculation report: kinevar-cli report writes one PDF whose text (as poppler reads it)
// holds the sections and the case's values, whose pages are not blank, which is written whole or
// not at all, and whose text is the same when the window composes it in-process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/calculation_report.h"
#include "support/golden.h"
#include "support/process.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ProcessResult;

const std::string kGolden = std::string(KINEVAR_TEST_DATA) + "/golden/";

ProcessResult cli(std::vector<std::string> arguments) {
    return testing::runProgram(KINEVAR_CLI, arguments,
                               {"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen"});
}

// The PDF's text as pdftotext lays it out, without the title block's date, which the two ways
// of writing it may read on either side of midnight.
std::string pdfText(const std::string& pdf) {
    const ProcessResult text = testing::runProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    std::istringstream lines(text.out);
    std::string kept, line;
    while (std::getline(lines, line))
        if (line.find("Date : ") == std::string::npos) kept += line + "\n";
    return kept;
}

TEST(ReportTest, CliReportHoldsEverySectionAndTheCaseValues) {
    const std::string folder = testing::scratchFolder("report-cli");
    const ProcessResult report =
        cli({"report", "--set", "inputSpeedRpm=1500", "--sweep", kGolden + "sweep1500", "--run",
             kGolden + "friction500", "-o", folder + "/essai"});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_THAT(report.out, HasSubstr(folder + "/essai_rapport.pdf"));
    const std::string text = pdfText(folder + "/essai_rapport.pdf");
    for (const char* expected :
         {"Rapport de calcul", "valeurs par défaut", "1. Entrées", "2. Géométrie de fonctionnement",
          "3. Engrènement", "4. Modes propres et croisements",
          "5. Facteur dynamique selon l'ISO 6336-1", "6. Balayage en vitesse", "7. Calcul temporel",
          "8. Avertissements", "9. Fichier de cas", "inputSpeedRpm = 1500", "5459 tr/min",
          "14.981 N/(mm·µm)", "centerDistanceMm"})
        EXPECT_THAT(text, HasSubstr(expected));

    // A page rendered as an image has ink on it.
    const ProcessResult page =
        testing::runProgram("/usr/bin/pdftoppm", {"-f", "1", "-l", "1", "-r", "20", "-gray",
                                                  folder + "/essai_rapport.pdf", folder + "/page"});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    std::string image;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pgm") image = testing::readBytes(entry.path().string());
    ASSERT_FALSE(image.empty());
    // Past the header's three lines (P5, size, maximum), some pixels are not white.
    std::size_t start = 0;
    for (int line = 0; line < 3; ++line) start = image.find('\n', start) + 1;
    const long inked = std::count_if(image.begin() + long(start), image.end(),
                                     [](char p) { return static_cast<unsigned char>(p) < 200; });
    EXPECT_GT(inked, 100);
}

// The tooth-geometry model's report gives its mesh as the mesh command prints it.
TEST(ReportTest, TheToothGeometryModelsMeshIsInTheReport) {
    const std::string folder = testing::scratchFolder("report-geometric");
    const ProcessResult report =
        cli({"report", "--set", "meshModel=geometric", "-o", folder + "/essai"});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const std::string text = pdfText(folder + "/essai_rapport.pdf");
    for (const char* expected : {"3. Engrènement", "Ligne d'action", "33.8997 mm", "1.458379"})
        EXPECT_THAT(text, HasSubstr(expected));
}

TEST(ReportTest, RefusalsNameTheirCauseAndWriteNothing) {
    const std::string folder = testing::scratchFolder("report-refused");
    struct Row {
        std::vector<std::string> arguments;
        const char* named;
    };
    const Row rows[] = {
        {{"--set", "isoAccuracyClass=12"}, "isoAccuracyClass) = 12"},
        {{"--sweep", folder + "/nul"}, "nul_sweep.json"},
        {{"--run", folder + "/nul"}, "nul_sommaire.txt"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments{"report", "-o", folder + "/r"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const ProcessResult report = cli(arguments);
        EXPECT_EQ(report.exitCode, 2) << row.named;
        EXPECT_THAT(report.err, HasSubstr(row.named));
        EXPECT_TRUE(fs::is_empty(folder)) << row.named;
    }
}

void needApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "report_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

// The window composes the report in-process from the form's case: the same text as the command
// line's for the same case.
TEST(ReportTest, TheWindowsReportReadsAsTheCommandLines) {
    needApplication();
    const std::string folder = testing::scratchFolder("report-window");
    ASSERT_EQ(cli({"report", "--set", "pinionTeeth=30", "-o", folder + "/cli"}).exitCode, 0);
    ReportRequest request;
    request.entered.pinionTeeth = 30;
    request.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    writeCalculationReport(request, reportPath(folder + "/window"));
    EXPECT_EQ(pdfText(reportPath(folder + "/window")), pdfText(reportPath(folder + "/cli")));
}

}  // namespace
}  // namespace kinevar
