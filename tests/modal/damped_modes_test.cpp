// Damped modes from the state-space form: closed forms of one degree of freedom, the limit of
// vanishing damping, and every root of the default case accounted for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mesh/derived_model.h"
#include "modal/damped_modes.h"
#include "modal/natural_modes.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

TEST(DampedModesTest, OneDegreeOfFreedom) {
    const double m = 2.0, k = 8.0e6, wn = std::sqrt(k / m);
    for (const double zeta : {0.0, 0.3, 2.0}) {
        const double c = 2.0 * zeta * std::sqrt(k * m);
        std::vector<StateSpaceRoot> roots = stateSpaceRoots(1, &m, &c, &k);
        ASSERT_EQ(roots.size(), 2u);
        std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
            return a.s.imag() != b.s.imag() ? a.s.imag() < b.s.imag() : a.s.real() < b.s.real();
        });
        if (zeta < 1.0) {  // s = wn (-zeta +/- i sqrt(1 - zeta^2))
            const double wd = wn * std::sqrt(1.0 - zeta * zeta);
            EXPECT_NEAR(roots[0].s.imag(), -wd, 1e-12 * wn);
            EXPECT_NEAR(roots[1].s.imag(), wd, 1e-12 * wn);
            for (const auto& root : roots) EXPECT_NEAR(root.s.real(), -zeta * wn, 1e-12 * wn);
        } else {  // s = -wn (zeta -/+ sqrt(zeta^2 - 1))
            const double spread = std::sqrt(zeta * zeta - 1.0);
            EXPECT_NEAR(roots[0].s.real(), -wn * (zeta + spread), 1e-12 * wn);
            EXPECT_NEAR(roots[1].s.real(), -wn * (zeta - spread), 1e-12 * wn);
            for (const auto& root : roots) EXPECT_EQ(root.s.imag(), 0.0);
        }
    }
}

TEST(DampedModesTest, TendToTheUndampedModesAsTheDampingVanishes) {
    GearPairCase reference;
    deriveParameters(reference);
    const double k = meshStiffnessLevels(DerivedModel(reference).law()).mean;
    const std::vector<NaturalMode> undamped = naturalModes(reference, k);
    double previousError = 1.0;
    for (const double scale : {1e-2, 1e-4, 0.0}) {
        GearPairCase c = reference;
        c.zeta1 *= scale;
        c.shaft1TorsionDamping *= scale;
        c.shaft2TorsionDamping *= scale;
        c.shaft1LateralDamping *= scale;
        c.shaft2LateralDamping *= scale;
        const DampedModes damped = dampedModes(c, k);
        ASSERT_TRUE(damped.solved);
        ASSERT_EQ(damped.modes.size(), 7u) << scale;
        EXPECT_EQ(damped.rigidBodyRoots, 2);
        EXPECT_TRUE(damped.overdamped.empty());
        double error = 0.0;
        for (std::size_t i = 0; i < 7; ++i) {
            const DampedMode& mode = damped.modes[i];
            const NaturalMode& reference_ = undamped[i + 1];
            error = std::max(error, std::fabs(mode.frequencyHz / reference_.frequencyHz - 1.0));
            error =
                std::max(error, std::fabs(mode.naturalFrequencyHz / reference_.frequencyHz - 1.0));
            error = std::max(error, mode.dampingRatio);
            error = std::max(error, std::fabs(mode.strainShares[0] - reference_.strainShares[0]));
        }
        EXPECT_LT(error, scale == 0.0 ? 1e-9 : previousError) << scale;
        previousError = error;
    }
}

TEST(DampedModesTest, EveryRootOfTheDefaultCaseIsAccountedFor) {
    GearPairCase c;
    deriveParameters(c);
    const DampedModes damped = dampedModes(c, meshStiffnessLevels(DerivedModel(c).law()).mean);
    ASSERT_TRUE(damped.solved);
    EXPECT_EQ(damped.rigidBodyRoots, 2);
    EXPECT_EQ(damped.rigidBodyRoots + damped.overdamped.size() + 2 * damped.modes.size(), 16u);
    for (const DampedMode& mode : damped.modes) {
        EXPECT_GT(mode.dampingRatio, 0.0);
        EXPECT_LT(mode.dampingRatio, 1.0);
        EXPECT_LT(mode.frequencyHz, mode.naturalFrequencyHz * (1.0 + 1e-15));
        double sum = 0.0;
        for (double share : mode.strainShares) sum += share;
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    for (const OverdampedRoot& root : damped.overdamped) EXPECT_GT(root.rate, 0.0);
}

// Mesh damping from none to absurd: the free rotation of the drive stays two roots at 0, and a
// slow root of a heavily damped mesh (its rate near k / c) is never taken for one.
TEST(DampedModesTest, RootsAtZeroDoNotDependOnHowHeavyTheDampingIs) {
    for (const double zeta : {0.0, 0.1, 1e3, 1e6, 1e9}) {
        GearPairCase c;
        c.pinionDampingCoef = zeta;
        deriveParameters(c);
        const DampedModes damped = dampedModes(c, meshStiffnessLevels(DerivedModel(c).law()).mean);
        ASSERT_TRUE(damped.solved) << zeta;
        EXPECT_EQ(damped.rigidBodyRoots, 2) << zeta;
        EXPECT_EQ(damped.rigidBodyRoots + damped.overdamped.size() + 2 * damped.modes.size(), 16u)
            << zeta;
        for (const OverdampedRoot& root : damped.overdamped) EXPECT_GT(root.rate, 0.0) << zeta;
    }
}

// Shafts of no stiffness leave motions that only a damper resists (the motor on its own, the
// pinion across the line of action): one root at 0 each, beside the double root of the free
// rotation, and the other roots as they were found.
TEST(DampedModesTest, AMotionOnlyADamperResistsHasOneRootAtZero) {
    const double m[4] = {1.0, 0.0, 0.0, 2.0};
    const double k[4] = {0.0, 0.0, 0.0, 0.0};
    const double c[4] = {3.0, 0.0, 0.0, 0.0};
    std::vector<StateSpaceRoot> roots = stateSpaceRoots(2, m, c, k);
    ASSERT_EQ(roots.size(), 4u);
    // x1: s (s + 3) = 0; x2 has neither spring nor damper: a double root at 0.
    const auto zeros = std::count_if(roots.begin(), roots.end(), [](const auto& r) {
        return r.zero && r.s == std::complex<double>(0.0);
    });
    EXPECT_EQ(zeros, 3);
    const auto moving =
        std::find_if(roots.begin(), roots.end(), [](const auto& r) { return !r.zero; });
    ASSERT_NE(moving, roots.end());
    EXPECT_NEAR(moving->s.real(), -3.0, 1e-12);
    EXPECT_EQ(moving->s.imag(), 0.0);
}

}  // namespace
}  // namespace kinevar
