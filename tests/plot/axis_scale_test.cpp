#include "plot/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kinevar {
namespace {

TEST(AxisScaleTest, RangesRoundOutToWholeStepsWithoutCrossingZero) {
    struct Case {
        double min, max;
        double wantMin, wantMax, wantStep;
    };
    const Case cases[] = {
        {0.0, 2814.4, 0.0, 3000.0, 500.0},            // a force from rest keeps its axis at 0
        {-1760.07, -1748.87, -1762.0, -1748.0, 2.0},  // the output shaft turns backwards
        {-0.0056, 8.72, -2.0, 10.0, 2.0},             // dipping just below zero
        {0.0, 0.0, -1.0, 1.0, 0.5},                   // a degree of freedom that never moves
        {1520.0, 1520.0, 1300.0, 1700.0, 100.0},      // a constant opens around its value
    };
    for (const Case& c : cases) {
        double min = c.min, max = c.max;
        const double step = niceRange(min, max, 6, 0.03);
        EXPECT_DOUBLE_EQ(min, c.wantMin) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(max, c.wantMax) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(step, c.wantStep) << c.min << " " << c.max;
    }
    EXPECT_EQ(stepDecimals(0.02), 2);
    EXPECT_EQ(stepDecimals(500.0), 0);
}

// Whatever the data, a range and its step give an axis a handful of distinct ticks: Qt creates an
// item per tick at once, and a step below the spacing of doubles would never reach the end.
TEST(AxisScaleTest, EveryRangeAndStepKeepTheTicksFewAndDistinct) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double huge = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        double min, max;
    } cases[] = {
        {1520.0712381, 1520.0759485},  // the steady tail of the default run's force
        {1520.0, 1520.0 + 1e-14},      // a ripple below the spacing of doubles there
        {60.0 - 1e-14, 60.0},          // a time range zoomed far too deep
        {0.0, 1e-14},
        {-1e-300, 1e-300},
        {0.0, tiny},
        {tiny, tiny},
        {-huge, huge},
        {-1e308, -1e308},
        {1e299, 1e301},
        {nan, 1.0},
        {0.0, inf},
        {-inf, inf},
        {5.0, 4.0},
    };
    const int ticks = 6;
    for (const auto& c : cases) {
        const auto where = ::testing::Message() << c.min << " " << c.max;
        auto expectFewDistinctTicks = [&](double min, double max, double step) {
            ASSERT_TRUE(std::isfinite(min) && std::isfinite(max) && min < max) << where;
            EXPECT_GE(max - min, minimumSpan(std::fmax(std::fabs(min), std::fabs(max)))) << where;
            EXPECT_LE((max - min) / step, ticks + 2.0) << where;
            EXPECT_TRUE(min + step > min && max - step < max) << where;
            EXPECT_LT(std::fabs(min) / step, 1e12) << where;  // distance to the anchor at zero
        };
        double min = c.min, max = c.max;
        const double step = niceRange(min, max, ticks, 0.05);
        expectFewDistinctTicks(min, max, step);

        min = c.min, max = c.max;
        boundRange(min, max);
        expectFewDistinctTicks(min, max, tickStep(min, max, ticks));
        double again = min, againMax = max;
        boundRange(again, againMax);
        EXPECT_TRUE(again == min && againMax == max) << where;  // a bounded range stays as it is
    }
}

}  // namespace
}  // namespace kinevar
