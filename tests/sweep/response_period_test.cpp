// The period of a response told from its mesh periods: synthetic responses whose period is known,
// and residuals that must not pass for a period.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "sweep/response_period.h"

namespace kinevar {
namespace {

constexpr int kTeeth = 35;
constexpr int kStepsPerMesh = 40;

// The periods a detector reports for the first `windows` turns of a force given against the
// time in mesh periods (tolerances of 1 N; the deflection stays still).
std::vector<int> periodsOf(const std::function<double(double)>& force, int windows) {
    PeriodDetector detector(kTeeth, kStepsPerMesh, 1.0, 1.0);
    std::vector<int> periods;
    long long step = 0;
    for (int w = 0; w < windows; ++w) {
        for (int i = 0; i < kTeeth * kStepsPerMesh; ++i, ++step)
            detector.add(force(double(step) / kStepsPerMesh), 0.0);
        periods.push_back(detector.windowPeriod());
    }
    return periods;
}

TEST(PeriodDetectorTest, TellsThePeriodInMeshPeriods) {
    const double pi = std::acos(-1.0);
    struct Row {
        const char* response;
        std::function<double(double)> force;  // of the time in mesh periods
        int period;
    };
    const Row rows[] = {
        {"following the teeth", [&](double t) { return 1500.0 + 300.0 * std::sin(2 * pi * t); }, 1},
        {"period-doubled, an odd number of them in a turn",
         [&](double t) { return 1500.0 + 300.0 * std::sin(2 * pi * t) + 40.0 * std::sin(pi * t); },
         2},
        {"a third subharmonic",
         [&](double t) {
             return 1500.0 + 300.0 * std::sin(2 * pi * t) + 40.0 * std::cos(2 * pi * t / 3.0);
         },
         3},
        {"following the teeth with a residual within the slack",
         [&](double t) {
             return 1500.0 + 300.0 * std::sin(2 * pi * t) + 2.0 * std::sin(2 * pi * 0.37 * t);
         },
         1},
        // A residual of 40 tolerances at 0.37 of the mesh frequency comes back in step after 8
        // and 27 mesh periods, to within a few tolerances: no period for all that.
        {"with a residual above the slack",
         [&](double t) {
             return 1500.0 + 300.0 * std::sin(2 * pi * t) + 40.0 * std::sin(2 * pi * 0.37 * t);
         },
         0},
    };
    for (const Row& row : rows) {
        const std::vector<int> periods = periodsOf(row.force, 3);
        EXPECT_EQ(periods[0], 0) << row.response;  // nothing to compare the first turn with
        EXPECT_EQ(periods[1], row.period) << row.response;
        EXPECT_EQ(periods[2], row.period) << row.response;
    }
}

}  // namespace
}  // namespace kinevar
