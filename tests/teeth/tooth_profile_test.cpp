#include "teeth/tooth_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "teeth/contact_path.h"
#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;
using testing::degrees;
using testing::standardPair;
using testing::withRelief;

double polarAngle(ProfilePoint p) {
    return std::atan2(p.x, p.y);  // from the centre line, towards the right flank
}

// The flank is the tooth of a rack-cut gear: on the reference circle, a standard tooth is as
// thick as the space beside it (half angle pi / 2z); on the base circle it has its half angle
// alpha2; and every point lies at sqrt(r_b^2 + roll^2) from the centre. Small pinions, whose root
// lies inside the base circle, and large wheels, whose root lies outside it, alike.
TEST(ToothProfileTest, FlankIsTheInvoluteOfAStandardTooth) {
    for (const int z : {12, 35, 80}) {
        const ToothPairInputs pair = standardPair(z, 60, 0.004);
        const double rb = baseRadius(pair, pair.pinion), a2 = baseHalfAngle(pair, pair.pinion);
        const double alpha0 = degrees(20.0);
        const ProfilePoint reference = involuteFlankPoint(rb, a2, rb * std::tan(alpha0));
        EXPECT_NEAR(std::hypot(reference.x, reference.y), 0.004 * z / 2.0, 1e-15) << z;
        EXPECT_NEAR(polarAngle(reference), std::acos(-1.0) / (2.0 * z), 1e-14) << z;
        EXPECT_NEAR(polarAngle(involuteFlankPoint(rb, a2, 0.0)), a2, 1e-15) << z;
        for (const double roll : {0.001, 0.01, 0.03}) {
            const ProfilePoint p = involuteFlankPoint(rb, a2, roll);
            EXPECT_NEAR(std::hypot(p.x, p.y), std::hypot(rb, roll), 1e-15) << z << " " << roll;
        }
    }
}

// The outline runs root to root around the tip, its two flanks mirror images of each other.
TEST(ToothProfileTest, OutlineRunsFromRootToRootAndIsSymmetric) {
    struct Case {
        int z;
        bool straightRoot;  // the root circle lies inside the base circle
    };
    for (const Case c : {Case{20, true}, Case{60, false}}) {
        const ToothPairInputs pair = standardPair(c.z, 40, 0.004);
        const ToothOutline outline = toothOutline(pair, pair.pinion, {}, 1.0, 40);
        ASSERT_EQ(outline.rootRadius < outline.baseRadius, c.straightRoot);
        const auto& points = outline.points;
        ASSERT_GE(points.size(), 80u);
        for (const ProfilePoint end : {points.front(), points.back()})
            EXPECT_NEAR(std::hypot(end.x, end.y), outline.rootRadius, 1e-12) << c.z;
        double highest = 0.0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const ProfilePoint p = points[k], q = points[points.size() - 1 - k];
            EXPECT_NEAR(p.x, -q.x, 1e-15) << c.z << " " << k;
            EXPECT_NEAR(p.y, q.y, 1e-15) << c.z << " " << k;
            highest = std::fmax(highest, std::hypot(p.x, p.y));
        }
        EXPECT_NEAR(highest, pair.pinion.tipRadius, 1e-12) << c.z;
    }
}

// A tip relief moves the flank into the tooth along its normal, by the relief times the scale:
// nothing below the relief's start, the whole amount at the tip, and the tip comes down.
TEST(ToothProfileTest, ReliefMovesTheFlankAlongItsNormalByTheScaledAmount) {
    const ToothPairInputs plain = defaultCasePair();
    const ToothPairInputs relieved = withRelief(plain, 20e-6);
    const ContactPath path = contactPath(relieved);
    const ReliefCurve relief = pinionReliefCurve(relieved, path);
    const double rb = baseRadius(plain, plain.pinion), a2 = baseHalfAngle(plain, plain.pinion);
    const double scale = 50.0;
    struct Case {
        double roll;
        double moved;  // [m]
    };
    const double length = path.end - relief.start;
    for (const Case c :
         {Case{relief.start - 1e-4, 0.0}, Case{relief.start + 0.25 * length, scale * 5e-6},
          Case{path.end, scale * 20e-6}}) {
        const ProfilePoint from = involuteFlankPoint(rb, a2, c.roll);
        const ProfilePoint to = involuteFlankPoint(rb, a2, c.roll, scale * relief.at(c.roll));
        EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), c.moved, 1e-12) << c.roll;
        // Along the normal: the moved point still has its normal tangent to the base circle.
        EXPECT_NEAR(std::hypot(to.x, to.y), std::hypot(rb, c.roll - c.moved), 1e-12) << c.roll;
    }
    const ToothOutline outline = toothOutline(relieved, relieved.pinion, relief, scale, 40);
    double highest = 0.0;
    for (const ProfilePoint p : outline.points) highest = std::fmax(highest, std::hypot(p.x, p.y));
    EXPECT_NEAR(highest, std::hypot(rb, path.end - scale * 20e-6), 1e-12);
}

}  // namespace
}  // namespace kinevar::teeth
