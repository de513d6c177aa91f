#include "mesh/system_matrices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "model/derive_parameters.h"
#include "model/gear_pair_case.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;
using Matrix = std::array<double, n * n>;

// A case small enough to check by hand: alpha 20 degrees, r1 0.07, r2 0.08, roll at engagement
// 0.25, pitch 0.18, recess 0.13, no shaft terms.
GearPairCase handCheckedCase() {
    GearPairCase c;
    c.alpha = 0.3490658504;
    c.r1 = 0.07, c.r2 = 0.08;
    c.rollAtEngagement = 0.25;
    c.pitchAngle = 0.18;
    c.recessAngle = 0.13;
    return c;
}

struct Assembled {
    Matrix C{}, K{};
    double at(int i, int j) const { return K[i * n + j]; }
};

Assembled assemble(const GearPairCase& c, double kMesh, const double friction[3], double angle,
                   double cMesh = 0.0) {
    Assembled a;
    a.C.fill(0.0);
    a.K.fill(0.0);
    c.assembleDampingStiffness(n, a.C.data(), a.K.data(), cMesh, kMesh, friction, angle);
    return a;
}

TEST(AssembleDampingStiffnessTest, WorkedExampleWithFriction) {
    const double friction[3] = {0.05, 0.06, 0.07};
    const Assembled a = assemble(handCheckedCase(), 3.2e8, friction, 0.05);
    // theta = (0.12, 0.30, 0.48): pair 0 not engaged, 1 approaching, 2 receding; N = 2.
    EXPECT_NEAR(a.at(0, 4) / 3.2e8, 0.0662916, 5e-8);  // a1
    EXPECT_NEAR(a.at(1, 4) / 3.2e8, 0.0749189, 5e-8);  // a2
    EXPECT_NEAR(a.at(0, 4), 2.12133e7, 5e1);
    EXPECT_NEAR(a.at(1, 4), 2.39740e7, 5e1);
    EXPECT_NEAR(a.at(4, 0), 2.10491e7, 5e1);
    EXPECT_NEAR(a.at(6, 4), 3.2e6, 1e-6);  // -g * muSum, muSum = -0.01
    EXPECT_NEAR(a.at(7, 5), 3.2e6, 1e-6);
    EXPECT_NE(a.at(0, 1), a.at(1, 0));  // friction breaks the symmetry
}

TEST(AssembleDampingStiffnessTest, WithoutFrictionMatricesAreSymmetricMeshPlusShafts) {
    GearPairCase c;
    deriveParameters(c);
    const double none[3] = {0.0, 0.0, 0.0};
    const Assembled a = assemble(c, c.kMax, none, 0.1, 1234.0);
    const double rb1 = c.r1 * std::cos(c.alpha);
    EXPECT_EQ(a.at(0, 0), c.kMax * rb1 * rb1 + c.shaft1TorsionStiffness);
    EXPECT_EQ(a.at(0, 5), -(c.kMax * rb1));
    EXPECT_EQ(a.at(4, 4), c.kMax + c.shaft1BendingStiffness);
    for (int col : {0, 1, 4, 5}) {
        EXPECT_EQ(a.at(6, col), 0.0);
        EXPECT_EQ(a.at(7, col), 0.0);
    }
    EXPECT_EQ(a.at(6, 6), c.shaft1BendingStiffness);
    EXPECT_EQ(a.at(7, 7), c.shaft2BendingStiffness);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(a.at(i, j), a.at(j, i), 1e-6 * std::fabs(a.at(i, j)));
    EXPECT_EQ(a.C[4 * n + 4], 1234.0 + 100.0);
}

TEST(AssembleDampingStiffnessTest, PairsOutOfContactOrAtThePitchPointAddNoFriction) {
    GearPairCase c = handCheckedCase();
    const double tanAlpha = std::tan(c.alpha);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every theta beyond T + recess: no pair in contact, N = 1, friction-free, even with NaN.
    const double nanFriction[3] = {nan, nan, nan};
    const Assembled far = assemble(c, 1.0, nanFriction, 2.0);
    for (double value : far.K) EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(far.at(0, 4), c.r1 * std::cos(c.alpha));

    // Pair 1 exactly at the pitch point, pair 0 approaching, pair 2 out: N = 2. The values are
    // chosen so that theta1 lands on tan(alpha) without rounding.
    c.rollAtEngagement = tanAlpha - 0.125;
    c.pitchAngle = 0.1;
    c.recessAngle = 0.05;
    const double angle = 0.125;
    ASSERT_EQ((angle + c.rollAtEngagement) + 0.0 * c.pitchAngle, tanAlpha);
    const double friction[3] = {0.1, 0.2, 0.3};
    const Assembled a = assemble(c, 1.0, friction, angle);
    const double rb1 = c.r1 * std::cos(c.alpha);
    const double theta0 = (angle + c.rollAtEngagement) - c.pitchAngle;
    EXPECT_NEAR(a.at(0, 4), rb1 * (1.0 - 0.1 * theta0 / 2.0), 1e-15);  // halved by N = 2
    EXPECT_NEAR(a.at(6, 5), 0.1, 1e-15);                               // muSum keeps it whole
}

TEST(AssembleDampingStiffnessTest, MeshStiffnessScalesOnlyTheMeshTerms) {
    GearPairCase c;
    deriveParameters(c);
    const double none[3] = {0.0, 0.0, 0.0};
    const Assembled zero = assemble(c, 0.0, none, 0.1);
    const Assembled plus = assemble(c, c.kMax, none, 0.1);
    const Assembled minus = assemble(c, -c.kMax, none, 0.1);
    EXPECT_EQ(zero.at(0, 0), c.shaft1TorsionStiffness);
    EXPECT_EQ(zero.at(1, 1), c.shaft2TorsionStiffness);
    EXPECT_EQ(zero.at(4, 4), c.shaft1BendingStiffness);
    EXPECT_EQ(zero.at(0, 2), -c.shaft1TorsionStiffness);
    EXPECT_EQ(zero.at(0, 4), 0.0);
    EXPECT_EQ(minus.at(0, 4), -plus.at(0, 4));
    EXPECT_EQ(minus.at(0, 2), plus.at(0, 2));
    EXPECT_EQ(minus.at(4, 4) - c.shaft1BendingStiffness,
              -(plus.at(4, 4) - c.shaft1BendingStiffness));
}

TEST(SystemMatricesTest, MassMatrixWritesOnlyTheDiagonal) {
    GearPairCase c;
    deriveParameters(c);
    Matrix M;
    M.fill(7.0);
    c.assembleMassMatrix(n, M.data());
    const double diagonal[n] = {c.J1, c.J2, c.motorInertiaSi, c.loadInertiaSi, c.m1, c.m2,
                                c.m1, c.m2};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) EXPECT_EQ(M[i * n + j], i == j ? diagonal[i] : 7.0);
}

TEST(SystemMatricesTest, InitialStateIsRigidRotation) {
    double x[n], v[n];
    for (int i = 0; i < n; ++i) x[i] = v[i] = 9.0;
    initialState(n, x, v, 209.43951023931953, 40.0 / 35.0);
    const double expected[n] = {209.4395, -183.2596, 209.4395, -183.2596, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(x[i], 0.0);
        EXPECT_NEAR(v[i], expected[i], 5e-5);
    }
}

}  // namespace
}  // namespace kinevar
