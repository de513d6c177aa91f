// The benchmarks measure the solver against a step loop written out by hand; that yardstick is
// only fair while it computes what the solver computes, bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "model/derive_parameters.h"
#include "sim/simulation_run.h"
#include "yardstick/hand_written_step.h"

namespace kinevar {
namespace {

bool sameBits(const double* a, const double* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(double)) == 0;
}

TEST(HandWrittenRunTest, GivesTheSolversHistories) {
    for (double friction : {0.0, 0.08}) {
        GearPairCase c;
        c.friction1 = c.friction3 = friction;
        c.pointsPerTurn = 500;
        deriveParameters(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
        const RunHistories& solver = sink.captured;
        RunHistories hand;
        yardstick::handWrittenRun(c, solver.stepCount, hand);
        const std::size_t cells = std::size_t(solver.n) * std::size_t(solver.stepCount);
        EXPECT_TRUE(sameBits(solver.displacement.get(), hand.displacement.get(), cells));
        // The last column of the derived histories is not computed by either.
        for (int i = 0; i < solver.n; ++i) {
            const std::size_t row = solver.index(i, 0);
            const auto columns = std::size_t(solver.stepCount - 1);
            EXPECT_TRUE(sameBits(&solver.velocity[row], &hand.velocity[row], columns)) << i;
            EXPECT_TRUE(sameBits(&solver.acceleration[row], &hand.acceleration[row], columns)) << i;
        }
        EXPECT_TRUE(sameBits(solver.contactForce.get(), hand.contactForce.get(),
                             std::size_t(solver.stepCount - 1)));
    }
}

}  // namespace
}  // namespace kinevar
