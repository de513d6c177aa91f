// Undamped modes of the model: the rigid-body mode, closed forms of cases built to have one,
// invariance to the order of the degrees of freedom, and the energy shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "modal/modal_analysis.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

const double kTwoPi = 2.0 * std::acos(-1.0);

GearPairCase defaultCase() {
    GearPairCase c;
    deriveParameters(c);
    return c;
}

double baseRadius(const GearPairCase& c, double r) {
    return r * std::cos(c.alpha);
}

TEST(NaturalModesTest, TheDriveTurnsFreelyAsOneRigidBody) {
    const GearPairCase c = defaultCase();
    const std::vector<NaturalMode> modes =
        naturalModes(c, meshStiffnessLevels(DerivedModel(c).law()).mean);
    ASSERT_EQ(modes.size(), 8u);
    EXPECT_TRUE(modes[0].rigidBody);
    EXPECT_EQ(modes[0].frequencyHz, 0.0);
    // Rigid rolling: the wheel and the load turn back by r1/r2, nothing moves sideways.
    const auto& x = modes[0].shape;
    EXPECT_NEAR(x[kWheelAngle] / x[kPinionAngle], -c.r1 / c.r2, 1e-9);
    EXPECT_NEAR(x[kMotorAngle] / x[kPinionAngle], 1.0, 1e-9);
    EXPECT_NEAR(x[kLoadAngle] / x[kWheelAngle], 1.0, 1e-9);
    for (int dof : {kPinionX, kWheelX, kPinionY, kWheelY})
        EXPECT_LT(std::fabs(x[dof] / x[kPinionAngle]), 1e-9 * c.r1);
    for (std::size_t i = 1; i < modes.size(); ++i) {
        EXPECT_FALSE(modes[i].rigidBody);
        EXPECT_GT(modes[i].frequencyHz, 100.0);
    }
}

TEST(NaturalModesTest, ClosedFormsOfCasesBuiltToHaveOne) {
    // Without shaft torsion the motor and the load float free; with the same lateral frequency
    // wb^2 = kb/m under both gears, the pinion-wheel pair on the mesh spring has the modes
    //   lambda^2 - lambda (wb^2 + k (A + B)) + k A wb^2 = 0,
    //   A = rb1^2/J1 + rb2^2/J2 (torsion through the mesh), B = 1/m1 + 1/m2 (lateral),
    // besides wb^2 three times (Y of both gears, and X of both gears against each other).
    for (const double stiffer : {1.0, 1e4}) {
        GearPairCase c = defaultCase();
        c.shaft1TorsionStiffness = 0.0;
        c.shaft2TorsionStiffness = 0.0;
        c.shaft1BendingStiffness *= stiffer;
        c.shaft2BendingStiffness = c.shaft1BendingStiffness * c.m2 / c.m1;
        const double k = 2.5e8, wb2 = c.shaft1BendingStiffness / c.m1;
        const double rb1 = baseRadius(c, c.r1), rb2 = baseRadius(c, c.r2);
        const double A = rb1 * rb1 / c.J1 + rb2 * rb2 / c.J2, B = 1.0 / c.m1 + 1.0 / c.m2;
        const double sum = wb2 + k * (A + B), product = k * A * wb2;
        const double root = std::sqrt(sum * sum - 4.0 * product);
        std::vector<double> expected = {
            0.0, 0.0, 0.0, wb2, wb2, wb2, (sum - root) / 2.0, (sum + root) / 2.0};
        std::sort(expected.begin(), expected.end());

        const std::vector<NaturalMode> modes = naturalModes(c, k);
        ASSERT_EQ(modes.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            const double f = std::sqrt(expected[i]) / kTwoPi;
            EXPECT_EQ(modes[i].rigidBody, expected[i] == 0.0) << i;
            EXPECT_NEAR(modes[i].frequencyHz, f, 1e-9 * f) << "mode " << i << ", x" << stiffer;
        }
        // On stiff bearings the lowest elastic mesh mode is the torsional one of two gears.
        if (stiffer > 1.0) {
            EXPECT_NEAR(modes[3].frequencyHz / (std::sqrt(k * A) / kTwoPi), 1.0, 1e-3);
        }
    }

    // Without friction nothing couples Y to the mesh: each gear alone on its shaft.
    const GearPairCase c = defaultCase();
    const std::vector<NaturalMode> modes = naturalModes(c, c.kMax);
    for (const auto& [kb, m, dof] : {std::tuple{c.shaft1BendingStiffness, c.m1, int(kPinionY)},
                                     std::tuple{c.shaft2BendingStiffness, c.m2, int(kWheelY)}}) {
        const double f = std::sqrt(kb / m) / kTwoPi;
        const auto mode = std::find_if(modes.begin(), modes.end(), [&](const NaturalMode& x) {
            return x.kineticShares[dof] > 0.999;
        });
        ASSERT_NE(mode, modes.end());
        EXPECT_NEAR(mode->frequencyHz, f, 1e-9 * f);
    }
}

TEST(NaturalModesTest, FrequenciesDoNotDependOnTheOrderOfTheDegreesOfFreedom) {
    const GearPairCase c = defaultCase();
    const ModelMatrices m = modelMatrices(c, c.kMax);
    const UndampedEigen reference = undampedEigen(kDofCount, m.M.data(), m.K.data());
    ASSERT_TRUE(reference.solved);
    const double largest = reference.omegaSquared.back();
    for (const std::array<int, 8> order :
         {std::array{7, 6, 5, 4, 3, 2, 1, 0}, std::array{4, 0, 6, 2, 7, 1, 5, 3}}) {
        DofMatrix M{}, K{};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                M[i * 8 + j] = m.M[order[i] * 8 + order[j]];
                K[i * 8 + j] = m.K[order[i] * 8 + order[j]];
            }
        const UndampedEigen permuted = undampedEigen(kDofCount, M.data(), K.data());
        ASSERT_TRUE(permuted.solved);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(permuted.omegaSquared[i], reference.omegaSquared[i], 1e-12 * largest);
    }
}

TEST(NaturalModesTest, EnergySharesAddUpToOne) {
    const GearPairCase c = defaultCase();
    const ModalAnalysis a = analyseModes(DerivedModel(c));
    ASSERT_TRUE(a.solved());
    for (const auto* level : {&a.single, &a.mean, &a.max})
        for (const NaturalMode& mode : *level) {
            const double kinetic =
                std::accumulate(mode.kineticShares.begin(), mode.kineticShares.end(), 0.0);
            EXPECT_NEAR(kinetic, 1.0, 1e-12);
            if (mode.rigidBody) continue;
            const double strain =
                std::accumulate(mode.strainShares.begin(), mode.strainShares.end(), 0.0);
            EXPECT_NEAR(strain, 1.0, 1e-12);
            for (double share : mode.strainShares) EXPECT_GE(share, -1e-12);
        }
    // The split by site adds up to the stiffness matrix the solver assembles.
    const SiteStiffness sites = stiffnessBySite(c, a.stiffness.mean);
    const ModelMatrices m = modelMatrices(c, a.stiffness.mean);
    for (int i = 0; i < 64; ++i) {
        double sum = 0.0;
        for (const DofMatrix& site : sites) sum += site[i];
        EXPECT_NEAR(sum, m.K[i], 1e-12 * c.kMax) << i;
    }
}

TEST(NaturalModesTest, DefaultCase) {
    const GearPairCase c = defaultCase();
    const ModalAnalysis a = analyseModes(DerivedModel(c));
    ASSERT_TRUE(a.solved());
    // The highest mode at kMax sets the step of the explicit scheme.
    EXPECT_NEAR(a.max.back().frequencyHz, 3636.6, 0.05);
    EXPECT_NEAR(highestAngularFrequency(c, c.kMax) / kTwoPi, 3636.6, 0.05);
    // Every frequency rises with the mesh stiffness, or stays where the mesh takes no part.
    for (std::size_t i = 1; i < a.mean.size(); ++i) {
        EXPECT_LE(a.single[i].frequencyHz, a.mean[i].frequencyHz * (1.0 + 1e-12));
        EXPECT_LE(a.mean[i].frequencyHz, a.max[i].frequencyHz * (1.0 + 1e-12));
    }
}

TEST(NaturalModesTest, MassesThatAllowNoSolution) {
    GearPairCase c = defaultCase();
    c.m1 = 0.0;
    EXPECT_TRUE(naturalModes(c, c.kMax).empty());
    EXPECT_TRUE(std::isnan(highestAngularFrequency(c, c.kMax)));
    EXPECT_FALSE(analyseModes(DerivedModel(c)).solved());
}

}  // namespace
}  // namespace kinevar
