// The speed sweep steps the classic model one step at a time, outside the run driver; its steps
// must be the run's own, bit for bit: the states of every column and the contact force of the
// post-pass.
#include <gtest/gtest.h>

#include <cstring>

#include "mesh/system_matrices.h"
#include "model/derive_parameters.h"
#include "sim/classic_stepper.h"
#include "sim/simulation_run.h"

namespace kinevar {
namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ClassicStepperTest, StepsAsTheRunDoesBitForBit) {
    struct Case {
        const char* name;
        double friction;
        double loadTorque;  // [N·m]
    };
    const Case cases[] = {
        {"défaut", 0.0, 114.28},
        {"frottement", 0.08, 114.28},
        {"charge déséquilibrée", 0.0, 80.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        GearPairCase c;
        c.friction1 = c.friction3 = t.friction;
        c.loadTorque = t.loadTorque;
        c.pointsPerTurn = 500;
        c.turnCount = 1;
        deriveParameters(c);
        const DerivedModel model(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(model, sink), 1);
        const RunHistories& run = sink.captured;

        const StartState start = restingStart(model);
        ClassicStepper stepper(model, std::get<ClassicLaw>(model.law()), StepMethod::Dense,
                               c.timeStep);
        ASSERT_TRUE(stepper.start(start.displacement, start.velocity));
        StepValues values;
        for (int s = 1; s <= run.stepCount - 2; ++s) {
            ASSERT_EQ(stepper.step(values), StepOutcome::Done) << s;
            for (int i = 0; i < kDofCount; ++i)
                ASSERT_TRUE(
                    sameBits(stepper.current()[std::size_t(i)], run.displacementAt(i, s + 1)))
                    << "column " << s + 1 << ", dof " << i;
            ASSERT_TRUE(sameBits(values.force, run.contactForce[std::size_t(s)])) << s;
        }
    }
}

}  // namespace
}  // namespace kinevar
