#include "teeth/tooth_mesh_law.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "teeth/transmission_error.h"
#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;
using testing::standardPair;
using testing::withRelief;

constexpr double kPlay = 0.7e-3;

// The mesh force of the law, k (delta + e).
double force(const TeethContact& c, double deflection) {
    return c.stiffness * (deflection + c.offset);
}

// Without relief the working flanks carry k_m(phi) delta as soon as delta > 0; inside the play
// the teeth are free; past it the back flanks push back with k_m(phi) (delta + g).
TEST(ToothMeshLawTest, UnmodifiedTeethFollowTheClearanceFunction) {
    const ToothMeshLaw law(defaultCasePair(), kPlay);
    for (double phase : {0.0, 0.2 * law.path().pitchAngle, 0.8 * law.path().pitchAngle}) {
        const double km = law.unloadedStiffness(phase);
        struct Case {
            double deflection;
            FlankRegion region;
            double force;
        };
        for (const Case& c :
             {Case{1e-5, FlankRegion::Working, km * 1e-5}, Case{0.0, FlankRegion::Free, 0.0},
              Case{-0.5 * kPlay, FlankRegion::Free, 0.0}, Case{-kPlay, FlankRegion::Free, 0.0},
              Case{-kPlay - 2e-6, FlankRegion::Back, -km * 2e-6}}) {
            const TeethContact contact = law.contact(phase, c.deflection);
            EXPECT_EQ(contact.region, c.region) << phase << " " << c.deflection;
            EXPECT_NEAR(force(contact, c.deflection), c.force, 1e-9 * km * 1e-5);
            EXPECT_GE(contact.stiffness, 0.0);
        }
        EXPECT_EQ(law.contact(phase, 1e-5).offset, 0.0);
        EXPECT_EQ(law.contact(phase, -kPlay - 1e-6).offset, kPlay);
    }
}

// With relief each pair joins only once the deflection closes its gap: below the smallest gap the
// teeth are free, between the gaps only the pairs whose gap is closed carry load, and the force
// always equals the sum over the pairs of k_i <delta - g_i>+.
TEST(ToothMeshLawTest, RelievedPairsJoinWhenTheirGapCloses) {
    const ToothMeshLaw law(withRelief(defaultCasePair(), 10e-6), kPlay);
    const ContactPath& path = law.path();
    const double phase = 0.05 * path.pitchAngle;  // pair 0 just entered, deep in the relief
    const double g0 = law.pairGap(phase, 0);
    const double g1 = law.pairGap(phase, 1);
    ASSERT_GT(g0, g1);
    ASSERT_GT(g1, 0.0);
    EXPECT_EQ(law.contact(phase, 0.5 * g1).region, FlankRegion::Free);
    EXPECT_EQ(law.contact(phase, g1).region, FlankRegion::Free);
    for (double deflection : {0.5 * (g0 + g1), g0, 2.0 * g0}) {
        double expected = 0.0;
        for (int i = 0; i < 2; ++i)
            expected +=
                law.pairStiffness(phase, i) * std::max(deflection - law.pairGap(phase, i), 0.0);
        const TeethContact contact = law.contact(phase, deflection);
        EXPECT_EQ(contact.region, FlankRegion::Working);
        EXPECT_LE(contact.offset, 0.0);
        EXPECT_NEAR(force(contact, deflection), expected, 1e-9 * expected);
    }
    EXPECT_DOUBLE_EQ(law.contact(phase, g0).stiffness, law.pairStiffness(phase, 1));
}

// The static deflection found by sorting the gaps puts exactly the static load on the law.
TEST(ToothMeshLawTest, ForceAtTheStaticDeflectionIsTheLoad) {
    for (double relief : {0.0, 4e-6, 12e-6}) {
        for (ReliefShape shape : {ReliefShape::Linear, ReliefShape::Parabolic}) {
            const ToothMeshLaw law(withRelief(defaultCasePair(), relief, 0.6, shape), kPlay);
            const double load = normalLoad(law.path(), 100.0);
            for (int n = 0; n < 50; ++n) {
                const double phase = law.path().pitchAngle * n / 50.0;
                const double deflection = staticContact(law, phase, load).deflection;
                EXPECT_NEAR(force(law.contact(phase, deflection), deflection), load, 1e-9 * load)
                    << relief << " " << n;
            }
        }
    }
}

// The levels over a period against a brute-force scan of k_m(phi); the minimum is a one-sided
// limit at a change of pair count, which the levels reach and the scan only approaches.
TEST(ToothMeshLawTest, StiffnessLevelsMatchAFineScan) {
    for (const ToothPairInputs& pair : {defaultCasePair(), standardPair(62, 62, 0.002)}) {
        const ToothMeshLaw law(pair, 0.0);
        const StiffnessLevels levels = stiffnessLevels(law);
        constexpr int kSamples = 200000;
        double sum = 0.0, highest = 0.0, lowest = 1e300;
        for (int i = 0; i < kSamples; ++i) {
            const double k = law.unloadedStiffness((i + 0.5) * law.path().pitchAngle / kSamples);
            sum += k;
            highest = std::max(highest, k);
            lowest = std::min(lowest, k);
        }
        EXPECT_NEAR(levels.mean, sum / kSamples, 1e-5 * levels.mean);
        EXPECT_NEAR(levels.max, highest, 1e-6 * highest);
        EXPECT_LE(levels.min, lowest);
        EXPECT_NEAR(levels.min, lowest, 1e-4 * lowest);
    }
}

// Equal gears: time reversal maps the mesh onto itself, k_m(phi) = k_m(c - phi) modulo p, to
// the table's interpolation error (its grid starts at xi_A and need not end on xi_E).
TEST(ToothMeshLawTest, UnityRatioMeshStiffnessIsSymmetricInTime) {
    const ToothMeshLaw law(standardPair(30, 30, 0.003), 0.0);
    const double p = law.path().pitchAngle, c = law.path().contactRatio * p;
    for (double fraction : {0.03, 0.2, 0.4, 0.55, 0.7, 0.9}) {
        const double phase = fraction * p;
        const double mirror = std::fmod(c - phase, p);
        EXPECT_NEAR(law.unloadedStiffness(phase), law.unloadedStiffness(mirror),
                    1e-5 * law.unloadedStiffness(phase))
            << fraction;
    }
}

// Unmodified teeth at low speed: the new pair's entry raises the force by k_pair(xi_A) over the
// single pair's stiffness before it.
TEST(ToothMeshLawTest, QuasiStaticEntryFactorOfTheDefaultCase) {
    const ToothMeshLaw law(defaultCasePair(), 0.0);
    const double factor = quasiStaticEntryFactor(law);
    EXPECT_NEAR(factor, 1.85, 0.01);
    EXPECT_NEAR(
        factor - 1.0,
        law.stiffnessAlongPath(law.path().start) / law.stiffnessAlongPath(law.path().highestSingle),
        1e-12);
}

TEST(ToothMeshLawTest, FreePlayIsTheBacklashAlongTheLineOfAction) {
    EXPECT_DOUBLE_EQ(freePlayAlongLine(0.75e-3, 0.0), 0.75e-3);
    EXPECT_NEAR(freePlayAlongLine(0.75082e-3, 0.3668285762), 0.70086e-3, 1e-8);
    EXPECT_EQ(freePlayAlongLine(-3.3e-17, 0.35), 0.0);
}

}  // namespace
}  // namespace kinevar::teeth
