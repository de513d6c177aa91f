#include <gtest/gtest.h>

#include "model/derive_parameters.h"
#include "model/gear_pair_case.h"

namespace kinevar {
namespace {

// The friction example: approach = recess = 0.13, pitch 0.18, mu = 0.05, 0.06, 0.07.
GearPairCase frictionExample() {
    GearPairCase c;
    c.approachAngle = c.recessAngle = 0.13;
    c.contactAngle = 0.26;
    c.pitchAngle = 0.18;
    c.mu1 = 0.05, c.mu2 = 0.06, c.mu3 = 0.07;
    return c;
}

TEST(FrictionAtMeshTest, InterpolatesAlongThePathOfContact) {
    const GearPairCase c = frictionExample();
    struct Row {
        double meshAngle;
        double expected[3];
    };
    const Row rows[] = {
        {0.10, {0.043846, 0.057692, 0.071538}},
        {0.0, {0.036154, 0.05, 0.063846}},
        {0.13, {0.046154, 0.06, 0.073846}},
        {0.26, {0.056154, 0.07, 0.083846}},
    };
    for (const Row& row : rows) {
        double out[3];
        c.frictionAtMesh(row.meshAngle, out);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(out[j], row.expected[j], 5e-7) << row.meshAngle;
    }
    double atEnd[3], justAfter[3];
    c.frictionAtMesh(0.13, atEnd);
    c.frictionAtMesh(0.13 + 1e-12, justAfter);
    EXPECT_NEAR(atEnd[1], justAfter[1], 1e-12);  // continuous at the pitch point
}

TEST(FrictionAtMeshTest, DefaultFrictionIsZeroEverywhere) {
    GearPairCase c;
    deriveParameters(c);
    for (double angle : {-0.3, 0.0, 0.1, c.approachAngle, 0.25, 1.0}) {
        double out[3] = {1, 1, 1};
        c.frictionAtMesh(angle, out);
        for (double value : out) EXPECT_EQ(value, 0.0) << angle;
    }
}

TEST(MeshStiffnessTest, ZoneAndDeflectionFactors) {
    GearPairCase c;
    deriveParameters(c);  // contact ratio 1.458: the half zone ends at contact - pitch
    const double k = c.kMax;
    const double halfZoneEnd = c.contactAngle - c.pitchAngle;
    struct Row {
        double meshAngle, deflection, expected;
    };
    const Row rows[] = {
        {-1e-9, 1e-6, 0.0},  // before engagement, whatever the deflection
        {-0.1, -1.0, 0.0},
        {0.0, 0.0, 0.5 * k},           // a deflection of exactly 0 counts as contact
        {halfZoneEnd, 1e-6, 0.5 * k},  // the end of the half zone belongs to it
        {halfZoneEnd + 1e-12, 1e-6, k},
        {0.2, 1e-3, k},                 // stiffness does not grow with the deflection
        {0.2, -2.0 * c.backlash, 0.0},  // inside the backlash, its lower end included
        {0.2, -2.0 * c.backlash * 1.0001, -k},
        {0.05, -1.0, -0.5 * k},
    };
    for (const Row& row : rows)
        EXPECT_EQ(c.meshStiffness(row.meshAngle, row.deflection), row.expected)
            << row.meshAngle << " " << row.deflection;
}

TEST(MeshStiffnessTest, BacklashBoundsTheDeadZone) {
    GearPairCase c;
    c.kMax = 1.0e8;
    c.contactAngle = 0.25, c.pitchAngle = 0.18;
    c.backlash = 0.0001;
    EXPECT_EQ(c.meshStiffness(0.2, -0.0002), 0.0);
    EXPECT_EQ(c.meshStiffness(0.2, -0.00021), -1.0e8);
    c.backlash = 0.0;
    EXPECT_EQ(c.meshStiffness(0.2, -1e-15), -1.0e8);
}

TEST(MeshStiffnessTest, HalfZoneNeedsAContactRatioBetweenOneAndTwo) {
    GearPairCase c;
    c.kMax = 1.0;
    c.pitchAngle = 0.2;
    c.contactAngle = 0.34;  // ratio 1.7: half zone up to 2 pitch - contact = 0.06
    EXPECT_EQ(c.meshStiffness(0.06, 0.0), 0.5);
    EXPECT_EQ(c.meshStiffness(0.07, 0.0), 1.0);
    c.contactAngle = 0.18;  // ratio 0.9: contact - pitch < 0, never half
    EXPECT_EQ(c.meshStiffness(0.0, 0.0), 1.0);
    c.contactAngle = 0.42;  // ratio 2.1: 2 pitch - contact < 0, never half
    EXPECT_EQ(c.meshStiffness(0.0, 0.0), 1.0);
}

}  // namespace
}  // namespace kinevar
