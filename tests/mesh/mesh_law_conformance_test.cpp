// Every mesh law against itself: what its stepper applies, what its chart draws, the stiffness
// levels the modes take, its static start and its steady running must tell one story. The laws
// are those of the MeshLaw variant: a law added there is checked here without another line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "mesh/derived_model.h"
#include "model/case_fields.h"
#include "model/units.h"
#include "sim/static_start.h"
#include "sim/stepper_for.h"

namespace kinevar {
namespace {

struct LawCase {
    const char* name;
    void (*edit)(GearPairCase&);
    bool frictionless;
};

const LawCase kCases[] = {
    {"défaut", [](GearPairCase&) {}, true},
    {"frottement",
     [](GearPairCase& c) {
         c.friction1 = 0.05;
         c.friction2 = 0.03;
         c.friction3 = 0.06;
     },
     false},
    {"jeu minime", [](GearPairCase& c) { c.centerDistanceMm = 150.0002; }, true},
    {"transitions r = 0.2", [](GearPairCase& c) { c.transitionWidth = 0.2; }, true},
};

constexpr int kStepsPerMesh = 200;

// The case's model with `kind`'s law, its load torque balancing the motor torque.
DerivedModel modelOf(MeshModelKind kind, const LawCase& row) {
    GearPairCase c;
    c.meshModel = kind;
    row.edit(c);
    const DerivedModel model = derive(c).model;
    return model.withLoadTorque(balancedLoadTorque(model.gearCase()));
}

double meshStep(const GearPairCase& c) {
    return 2.0 * kPi / (c.z1 * kStepsPerMesh * c.omega);
}

// The angle the law reads at a pinion rotation: its phase, or the rotation itself.
double lawAngle(const MeshLaw& law, double rotation) {
    return std::visit([rotation](const auto& l) { return l.chartAngle(rotation); }, law);
}

// Runs the law's stepper from the static start over `turns` pinion turns and calls
// column(pinionAngle, values) after each step, for column s.
template <typename Column>
void stepFromStaticStart(const DerivedModel& model, int turns, Column column) {
    const GearPairCase& c = model.gearCase();
    const StartState start = staticStart(model, c.omega);
    withStepper(model, StepMethod::Dense, meshStep(c), [&](auto& stepper) {
        ASSERT_TRUE(stepper.start(start.displacement, start.velocity));
        const long steps = long(turns) * std::lround(c.z1) * kStepsPerMesh;
        StepValues values;
        for (long s = 1; s <= steps; ++s) {
            ASSERT_EQ(stepper.step(values), StepOutcome::Done) << s;
            column(stepper.older()[kPinionAngle], values);  // older() is now column s
        }
    });
}

class MeshLawConformanceTest : public ::testing::TestWithParam<int> {
protected:
    MeshModelKind kind() const { return MeshModelKind(GetParam()); }
};

TEST_P(MeshLawConformanceTest, TheStepperAppliesTheLawsForce) {
    for (const LawCase& row : kCases) {
        SCOPED_TRACE(row.name);
        const DerivedModel model = modelOf(kind(), row);
        const GearPairCase& c = model.gearCase();
        double largest = 0.0;
        stepFromStaticStart(model, 1, [&](double pinionAngle, const StepValues& v) {
            const MeshContact contact =
                contactAt(model.law(), lawAngle(model.law(), pinionAngle), v.deflection);
            ASSERT_EQ(v.stiffness, contact.stiffness);
            ASSERT_EQ(v.offset, contact.offset);
            ASSERT_EQ(v.region, contact.region);
            const double damping = meshDampingCoefficient(contact.stiffness, model.meq(), c.zeta1);
            const double expected =
                contact.stiffness * (v.deflection + contact.offset) + damping * v.deflectionRate;
            largest = std::max(largest, std::fabs(v.force - expected));
        });
        EXPECT_LT(largest, 1e-9 * model.staticForce());
    }
}

TEST_P(MeshLawConformanceTest, TheChartDrawsTheLawsWorkingStiffnessWithinItsLevels) {
    for (const LawCase& row : kCases) {
        SCOPED_TRACE(row.name);
        const DerivedModel model = modelOf(kind(), row);
        const MeshLaw& law = model.law();
        const MeshLawChart chart = meshLawChart(law, model.staticForce(), 2001);
        ASSERT_EQ(chart.stiffness.size(), 2001u);
        const double pressed = model.staticForce() / peakStiffness(law);
        for (std::size_t i = 0; i < chart.stiffness.size(); ++i) {
            ASSERT_EQ(chart.meshAngle[i], lawAngle(law, chart.rotation[i])) << i;
            ASSERT_EQ(chart.stiffness[i], contactAt(law, chart.meshAngle[i], pressed).stiffness)
                << i;
        }
        const MeshStiffnessLevels levels = meshStiffnessLevels(law);
        const auto [low, high] =
            std::minmax_element(chart.stiffness.begin(), chart.stiffness.end());
        EXPECT_EQ(*high, levels.max);
        EXPECT_GE(*low, levels.single);
        EXPECT_LE(levels.single, levels.mean);
        EXPECT_LE(levels.mean, levels.max);
        if (chart.phaseBased) {  // two whole periods: the samples' mean is the wave's
            const double mean =
                std::accumulate(chart.stiffness.begin(), chart.stiffness.end() - 1, 0.0) /
                double(chart.stiffness.size() - 1);
            EXPECT_NEAR(mean / levels.mean, 1.0, 2e-3);
        }
        // The clearance function: the deflection itself on the working flanks.
        for (std::size_t i = 0; i < chart.deflection.size(); ++i) {
            if (chart.deflection[i] >= 0.0) {
                ASSERT_EQ(chart.clearance[i], chart.deflection[i]);
            }
        }
    }
}

TEST_P(MeshLawConformanceTest, TheStaticStartCarriesTheStaticForce) {
    for (const LawCase& row : kCases) {
        SCOPED_TRACE(row.name);
        const DerivedModel model = modelOf(kind(), row);
        const GearPairCase& c = model.gearCase();
        double friction[3];
        c.frictionAtMesh(0.0, friction);
        double a[kDofCount];
        meshForceDirection(c, friction, 0.0, a);
        const double force = c.motorTorqueSi / a[kPinionAngle];
        const double delta = staticDeflection(model.law(), force);
        const MeshContact contact = contactAt(model.law(), 0.0, delta);
        EXPECT_EQ(contact.region, ContactRegion::Working);
        EXPECT_NEAR(contact.stiffness * (delta + contact.offset) / force, 1.0, 1e-12);
        const StartState start = staticStart(model, c.omega);
        EXPECT_NEAR(meshDeflection(model.rb1(), model.rb2(), start.displacement.data()) / delta,
                    1.0, 1e-9);
    }
}

TEST_P(MeshLawConformanceTest, SteadyMeanForceIsTheStaticForce) {
    for (const LawCase& row : kCases) {
        if (!row.frictionless) continue;  // friction losses slow the drive down
        SCOPED_TRACE(row.name);
        const DerivedModel model = modelOf(kind(), row);
        std::vector<double> forces;
        stepFromStaticStart(model, 8,
                            [&forces](double, const StepValues& v) { forces.push_back(v.force); });
        ASSERT_GE(forces.size(), std::size_t(2 * kStepsPerMesh));
        const auto last = forces.end() - 2 * kStepsPerMesh;
        const double mean = std::accumulate(last, forces.end(), 0.0) / (2.0 * kStepsPerMesh);
        EXPECT_NEAR(mean / model.staticForce(), 1.0, 1e-3);
    }
}

// The inputs a law declares its own are the ones the input table says only some models read.
TEST_P(MeshLawConformanceTest, ItsOwnInputsAreThoseTheTableGivesIt) {
    std::vector<std::string_view> own;
    for (const InputField& field : inputFields())
        if (field.readers != InputReaders::EveryModel && modelReads(field, kind()))
            own.push_back(field.key);
    const auto declared = meshModelInputs(kind());
    EXPECT_EQ(own, std::vector<std::string_view>(declared.begin(), declared.end()));
}

INSTANTIATE_TEST_SUITE_P(EveryLaw, MeshLawConformanceTest,
                         ::testing::Range(0, int(kMeshModelCount)),
                         [](const ::testing::TestParamInfo<int>& law) {
                             return std::string(meshModelKey(MeshModelKind(law.param)));
                         });

}  // namespace
}  // namespace kinevar
