// One identity per mode: damped modes and overdamped roots numbered after the undamped mode whose
// shape they keep, the crossings at the damped speed, and the coupling rule that colours them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "modal/modal_analysis.h"
#include "modal/mode_matching.h"
#include "modal/mode_names.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

GearPairCase derivedCase(double meshDamping) {
    GearPairCase c;
    c.pinionDampingCoef = meshDamping;
    deriveParameters(c);
    return c;
}

// In the default case damping reorders the modes: the heavily damped mode 4 comes first among
// the damped ones, and its rank (1) says nothing of which mode it is.
TEST(ModeMatchingTest, DampedModesTakeTheNumberAndNatureOfTheirUndampedShape) {
    const ModalAnalysis a = analyseModes(DerivedModel(derivedCase(0.1)));
    ASSERT_TRUE(a.solved());
    std::vector<int> numbers;
    for (const DampedMode& mode : a.damped.modes) {
        numbers.push_back(mode.mode);
        EXPECT_GT(mode.match, 0.7) << mode.mode;
        EXPECT_LE(mode.match, 1.0 + 1e-12) << mode.mode;
    }
    EXPECT_EQ(numbers, (std::vector<int>{4, 5, 6, 7, 8}));
    // The shaft torsion modes 2 and 3 are overdamped: their roots point at them.
    std::set<int> overdamped;
    for (const OverdampedRoot& root : a.damped.overdamped) overdamped.insert(root.mode);
    EXPECT_EQ(overdamped, (std::set<int>{2, 3}));
    EXPECT_EQ(a.meshMode, 8);
}

TEST(ModeMatchingTest, WithoutDampingEachModeMatchesItselfExactly) {
    GearPairCase c = derivedCase(0.0);
    c.shaft1TorsionDamping = c.shaft2TorsionDamping = 0.0;
    c.shaft1LateralDamping = c.shaft2LateralDamping = 0.0;
    const ModalAnalysis a = analyseModes(DerivedModel(c));
    ASSERT_EQ(a.damped.modes.size(), 7u);
    for (std::size_t i = 0; i < a.damped.modes.size(); ++i) {
        EXPECT_EQ(a.damped.modes[i].mode, int(i) + 2);
        EXPECT_NEAR(a.damped.modes[i].match, 1.0, 1e-9);
    }
}

TEST(ModeMatchingTest, CrossingsStandAtTheDampedFrequencyOfTheirMode) {
    const GearPairCase c = derivedCase(0.1);
    const ModalAnalysis a = analyseModes(DerivedModel(c));
    int withDamped = 0;
    for (const Crossing& x : a.crossings) {
        const DampedMode* mode = dampedModeNumbered(a.damped, x.mode);
        if (!mode) {  // overdamped: no damped speed
            EXPECT_TRUE(std::isnan(x.dampedSpeedRpm)) << x.mode;
            continue;
        }
        ++withDamped;
        EXPECT_EQ(x.dampedFrequencyHz, mode->frequencyHz);
        EXPECT_EQ(x.dampingRatio, mode->dampingRatio);
        EXPECT_EQ(x.dampedSpeedRpm, crossingSpeedRpm(mode->frequencyHz, x.order, c.z1));
    }
    EXPECT_EQ(withDamped, 5 * kMeshOrderCount);
    // The main resonance of the default case: mode 8 on the first order, 3040.5 Hz damped.
    const auto main = std::find_if(a.crossings.begin(), a.crossings.end(),
                                   [](const Crossing& x) { return x.mode == 8 && x.order == 1; });
    ASSERT_NE(main, a.crossings.end());
    EXPECT_NEAR(main->dampedFrequencyHz, 3040.5, 0.05);
    EXPECT_NEAR(main->dampedSpeedRpm, 5212.3, 0.1);
    EXPECT_LT(main->singleSpeedRpm, main->dampedSpeedRpm);
}

TEST(ModeMatchingTest, AssuranceIsOneForTheSameShapeAndZeroForAnOrthogonalOne) {
    DofMatrix M{};
    for (int i = 0; i < kDofCount; ++i) M[std::size_t(i * kDofCount + i)] = 1.0 + i;
    std::array<double, kDofCount> phi{}, other{};
    phi[0] = 1.0;
    phi[1] = 0.5;
    other[2] = 1.0;
    ComplexShape same{}, rotated{};
    for (int i = 0; i < kDofCount; ++i) {
        same[std::size_t(i)] = phi[std::size_t(i)];
        rotated[std::size_t(i)] = std::complex<double>(0.0, -3.0) * phi[std::size_t(i)];
    }
    EXPECT_NEAR(modalAssurance(M, phi, same), 1.0, 1e-15);
    EXPECT_NEAR(modalAssurance(M, phi, rotated), 1.0, 1e-15);  // any complex scale
    ComplexShape orthogonal{};
    for (int i = 0; i < kDofCount; ++i) orthogonal[std::size_t(i)] = other[std::size_t(i)];
    EXPECT_EQ(modalAssurance(M, phi, orthogonal), 0.0);
}

TEST(ModeMatchingTest, CouplingRuleAtItsEdges) {
    const struct {
        double share;
        MeshCoupling expected;
    } rows[] = {{0.0, MeshCoupling::None},
                {1e-12, MeshCoupling::Weak},
                {0.099, MeshCoupling::Weak},
                {kCriticalMeshShare, MeshCoupling::Critical},
                {0.7, MeshCoupling::Critical}};
    for (const auto& row : rows) EXPECT_EQ(meshCoupling(row.share), row.expected) << row.share;
}

}  // namespace
}  // namespace kinevar
