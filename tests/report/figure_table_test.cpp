// The key figures as text: every value fits its column, whatever the run gave.
#include "report/figure_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "model/derive_parameters.h"
#include "sim/simulation_run.h"

namespace kinevar {
namespace {

// The key figures of results with the derived model of `c`.
KeyFigures figuresWithCase(const RunResults& results, const GearPairCase& c) {
    const DerivedModel model(c);
    return computeKeyFigures(results, &model);
}

using ::testing::HasSubstr;
using ::testing::Not;

// A run of a few rows whose force and displacements blew up, as a diverged run's do.
RunResults divergedRun() {
    RunResults r;
    r.pinionTeeth = 35;
    r.wheelTeeth = 40;
    r.summary = {151.0, 21.0, 70.5, 80.5, 1.45, 7.5, 7.5, 0.75};
    const std::size_t rows = 4;
    for (HistoryTable* table : {&r.displacement, &r.velocity, &r.acceleration}) {
        for (std::size_t k = 0; k < rows; ++k) table->time.push_back(double(k) * 6e-6);
        for (auto& column : table->values) column.assign(rows, 0.0);
    }
    r.displacement.values[4] = {0.0, 1e200, -3e230, 2.5e235};
    r.contactForce = {1500.0, 2e240, -1.5e240, 3.0};
    return r;
}

TEST(FigureTableTest, NumbersOfADivergedRunFitTheirColumn) {
    const RunResults results = divergedRun();
    const std::string text =
        figureTableText(figureTable(results, computeKeyFigures(results, nullptr), false));
    EXPECT_THAT(text, HasSubstr("2.00000e+240"));
    EXPECT_THAT(text, HasSubstr("-1.50000e+240"));
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]{15}"))) << text;
    // The value columns of a section end at the same place on every row.
    std::size_t rowEnd = 0;
    std::size_t start = text.find("Force de contact maximale");
    for (const char* label :
         {"Force de contact maximale", "Force de contact minimale", "Force de contact moyenne"}) {
        const std::size_t at = text.find(label, start);
        ASSERT_NE(at, std::string::npos) << label;
        const std::size_t end = text.find(" N\n", at);
        if (rowEnd == 0) rowEnd = end - at;
        EXPECT_EQ(end - at, rowEnd) << label << "\n" << text;
        start = end;
    }
}

// A run too coarse for a steady state says so where its steady figures and harmonics would be,
// with what to change, rather than figures judged from a sample or two per mesh period.
TEST(FigureTableTest, ARunWithoutSteadyStateSaysWhyInsteadOfItsFigures) {
    GearPairCase c;
    c.pointsPerTurn = 400;
    deriveParameters(c);
    CapturingSink sink;
    ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
    const RunResults results = resultsFromRun(DerivedModel(c), sink.captured);
    const std::string text =
        figureTableText(figureTable(results, figuresWithCase(results, c), true));
    EXPECT_THAT(text, HasSubstr("\nPas de régime établi : le calcul n'a que 11.43 pas par période "
                                "d'engrènement ; il en faut au moins 20 pour suivre le passage "
                                "des dents et ses cinq premiers harmoniques (« Nb points par "
                                "tour » d'au moins 700). Ni chiffres de régime établi ni "
                                "harmoniques.\n"));
    EXPECT_THAT(text, Not(HasSubstr("K_v")));
    EXPECT_THAT(text, Not(HasSubstr("Harmoniques")));
    EXPECT_THAT(text, HasSubstr("Dernier tour"));  // the other figures stay
}

}  // namespace
}  // namespace kinevar
