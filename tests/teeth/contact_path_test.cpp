#include "teeth/contact_path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/derive_parameters.h"
#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;
using testing::standardPair;

// Contact ratios of standard pairs, worked out independently to ten decimals.
TEST(ContactPathTest, StandardPairsHaveTheirExactContactRatios) {
    struct Case {
        int z1, z2;
        double ratio;
    };
    for (const Case& c : {Case{55, 75, 1.7939883590}, Case{62, 62, 1.7897798668}}) {
        const ContactPath path = contactPath(standardPair(c.z1, c.z2, 0.002));
        EXPECT_NEAR(path.contactRatio, c.ratio, 5e-11) << c.z1 << "/" << c.z2;
    }
}

// The periodic model's contact angle over its pitch angle, from the derivation, is the same
// contact ratio: the two models put the pairs' changes at the same phases.
TEST(ContactPathTest, DefaultCaseAgreesWithTheDerivation) {
    GearPairCase c;
    deriveParameters(c);
    const ContactPath path = contactPath(defaultCasePair());
    EXPECT_NEAR(path.contactRatio, c.contactAngle / c.pitchAngle, 1e-12);
    EXPECT_NEAR(path.pinionBaseRadius * c.contactAngle, path.end - path.start, 1e-15);
    EXPECT_DOUBLE_EQ(path.pitchAngle, c.pitchAngle);
    // The pitch point lies where the operating pitch circles touch.
    EXPECT_NEAR(std::hypot(path.pinionBaseRadius, path.pitchPoint), c.rw1, 1e-15);
    // The single-contact zone is (2 - eps) base pitches long and holds the pitch point.
    EXPECT_NEAR(path.highestSingle - path.lowestSingle, (2.0 - path.contactRatio) * path.basePitch,
                1e-15);
    EXPECT_LT(path.lowestSingle, path.pitchPoint);
    EXPECT_GT(path.highestSingle, path.pitchPoint);
    // Roll angles: the pinion's lowest point of single contact is the wheel's highest.
    EXPECT_NEAR(pinionRollAngle(path, path.lowestSingle) * path.pinionBaseRadius +
                    wheelRollAngle(path, path.lowestSingle) * path.wheelBaseRadius,
                path.lineOfAction, 1e-15);
}

// Two pairs on [0, c - p], one on (c - p, p): the rule xi_i <= xi_E decides at the switch too.
TEST(ContactPathTest, PairCountFollowsTheEnumerationRule) {
    const ContactPath path = contactPath(defaultCasePair());
    const double p = path.pitchAngle, switchPhase = (path.contactRatio - 1.0) * p;
    EXPECT_DOUBLE_EQ(pairLeavesAt(path), switchPhase);
    struct Case {
        double phase;
        int pairs;
    };
    for (const Case& c : {Case{0.0, 2}, Case{0.5 * switchPhase, 2},
                          Case{switchPhase * (1 - 1e-9), 2}, Case{switchPhase * (1 + 1e-9), 1},
                          Case{0.5 * (switchPhase + p), 1}, Case{std::nextafter(p, 0.0), 1}})
        EXPECT_EQ(pairsInContact(path, c.phase), c.pairs) << c.phase / p;
    EXPECT_EQ(mostPairsInContact(path), 2);
    // Pair 0 enters at xi_A, and a phase of one pitch moves it by one base pitch.
    EXPECT_DOUBLE_EQ(pairPosition(path, 0.0, 0), path.start);
    EXPECT_NEAR(pairPosition(path, p, 0), pairPosition(path, 0.0, 1), 1e-15);
}

// Teeth of a higher contact ratio: three pairs at times.
TEST(ContactPathTest, HighContactRatioGivesThreePairs) {
    ToothPairInputs pair = standardPair(60, 90, 0.002);
    pair.pinion.tipRadius += 0.4 * pair.module;
    pair.wheel.tipRadius += 0.4 * pair.module;
    const ContactPath path = contactPath(pair);
    ASSERT_GT(path.contactRatio, 2.0);
    EXPECT_EQ(mostPairsInContact(path), 3);
    const auto stretches = phaseStretches(path);
    EXPECT_EQ(stretches[0].pairs, 3);
    EXPECT_EQ(stretches[1].pairs, 2);
    EXPECT_EQ(pairsInContact(path, 0.5 * (stretches[1].from + stretches[1].to)), 2);
    EXPECT_DOUBLE_EQ(stretches[1].to, path.pitchAngle);
}

}  // namespace
}  // namespace kinevar::teeth
