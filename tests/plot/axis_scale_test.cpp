#include "plot/axis_scale.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kinevar
