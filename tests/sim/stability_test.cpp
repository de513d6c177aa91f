// The smallest stable number of points per turn, which messages print: exact at ordinary speeds,
// and no overflowed integer near zero speed.
#include <gtest/gtest.h>

#include <cmath>

#include "model/derive_parameters.h"
#include "sim/stability.h"

namespace kinevar {
namespace {

TEST(StabilityTest, SmallestStablePointsPerTurnStaysAMeaningfulCount) {
    GearPairCase c;
    deriveParameters(c);
    const double omegaMax = highestNaturalFrequency(DerivedModel(c));
    const double pi = std::acos(-1.0);
    EXPECT_EQ(smallestStablePointsPerTurn(c, omegaMax),
              std::int64_t(std::ceil(pi * omegaMax / c.omega)));
    // At 1e-14 rpm it would take about 1e19 points, past any integer.
    c.inputSpeedRpm = 1e-14;
    deriveParameters(c);
    EXPECT_EQ(smallestStablePointsPerTurn(c, omegaMax), std::int64_t{1} << 31);
}

}  // namespace
}  // namespace kinevar
