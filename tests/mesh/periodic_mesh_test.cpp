#include "mesh/periodic_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/periodic_law.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

// The default case's mesh: contact ratio 1.458, kMax 3.2e8 N/m, free play from 151 mm.
PeriodicMesh defaultMesh(double rho = 0.5, double transition = 0.0) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;
    c.singleContactRatio = rho;
    c.transitionWidth = transition;
    deriveParameters(c);
    return PeriodicLaw(c).wave();
}

double numericMean(const PeriodicMesh& m) {
    constexpr int kSamples = 200000;
    double sum = 0.0;
    for (int i = 0; i < kSamples; ++i)
        sum += zoneLevel(m, (i + 0.5) * m.pitchAngle / kSamples) * m.kMax;
    return sum / kSamples;
}

TEST(PeriodicMeshTest, PhaseLiesInOnePitchForAnyAngle) {
    const PeriodicMesh m = defaultMesh();
    const double p = m.pitchAngle;
    for (double angle : {0.0, p, -p, 3.5 * p, -0.25 * p, 1e4 * p + 0.1 * p, -1e-300,
                         std::nextafter(p, 0.0), 1e9}) {
        const double phase = meshPhase(m, angle);
        EXPECT_GE(phase, 0.0) << angle;
        EXPECT_LT(phase, p) << angle;
    }
    EXPECT_DOUBLE_EQ(meshPhase(m, 3.25 * p), 0.25 * p);
    EXPECT_DOUBLE_EQ(meshPhase(m, -0.25 * p), 0.75 * p);
}

TEST(PeriodicMeshTest, TwoPairsThenOneOverEachPitch) {
    const PeriodicMesh m = defaultMesh();
    const double doubleEnd = m.contactAngle - m.pitchAngle;
    EXPECT_EQ(pairsInContact(m, 0.0), 2);
    EXPECT_EQ(pairsInContact(m, doubleEnd), 2);
    EXPECT_EQ(pairsInContact(m, doubleEnd * (1.0 + 1e-12)), 1);
    EXPECT_EQ(pairsInContact(m, std::nextafter(m.pitchAngle, 0.0)), 1);
    EXPECT_EQ(zoneLevel(m, 0.0), 1.0);
    EXPECT_EQ(zoneLevel(m, 0.9 * m.pitchAngle), 0.5);
}

TEST(PeriodicMeshTest, MeanStiffnessIsTheWaveAverage) {
    EXPECT_NEAR(meanStiffness(defaultMesh()), 2.3334e8, 0.0001e8);
    for (double rho : {0.5, 0.57, 1.0})
        for (double transition : {0.0, 0.1, 0.3}) {
            const PeriodicMesh m = defaultMesh(rho, transition);
            EXPECT_NEAR(numericMean(m) / meanStiffness(m), 1.0, 1e-3) << rho << " " << transition;
        }
}

TEST(PeriodicMeshTest, TrapezoidRampsAreContinuousAndCentredOnTheSwitches) {
    const PeriodicMesh m = defaultMesh(0.5, 0.2);
    const double p = m.pitchAngle, d = m.contactAngle - p;
    EXPECT_DOUBLE_EQ(zoneLevel(m, 0.0), 0.75);  // halfway up the ramp of the entering pair
    EXPECT_DOUBLE_EQ(zoneLevel(m, d), 0.75);    // halfway down the ramp of the leaving pair
    EXPECT_DOUBLE_EQ(zoneLevel(m, d - 0.1 * p), 1.0);
    EXPECT_DOUBLE_EQ(zoneLevel(m, d + 0.1 * p), 0.5);
    double previous = zoneLevel(m, 0.0);
    for (int i = 1; i <= 10000; ++i) {  // no jump anywhere over the period
        const double level = zoneLevel(m, i * p / 10000 - 1e-12);
        EXPECT_LT(std::fabs(level - previous), 1e-3) << i;
        previous = level;
    }
}

TEST(PeriodicMeshTest, ClearanceFunctionIsContinuousAndRestoring) {
    PeriodicMesh m = defaultMesh();
    m.freePlay = 4e-6;
    const double kz = zoneLevel(m, 0.0) * m.kMax;
    struct Row {
        double deflection;
        ContactRegion region;
        double stiffness;
        double offset;
    };
    for (const Row& row :
         {Row{1e-6, ContactRegion::Working, kz, 0.0}, Row{0.0, ContactRegion::Working, kz, 0.0},
          Row{-1e-6, ContactRegion::Free, 0.0, 0.0}, Row{-4e-6, ContactRegion::Free, 0.0, 0.0},
          Row{-5e-6, ContactRegion::BackFlank, kz, 4e-6}}) {
        const MeshContact contact = meshContact(m, 0.0, row.deflection);
        EXPECT_EQ(contact.region, row.region) << row.deflection;
        EXPECT_EQ(contact.stiffness, row.stiffness) << row.deflection;
        EXPECT_EQ(contact.offset, row.offset) << row.deflection;
        EXPECT_GE(contact.stiffness, 0.0);
    }
    // Beyond the play the force pushes the back flanks apart: k (delta + g) < 0.
    const MeshContact back = meshContact(m, 0.0, -5e-6);
    EXPECT_LT(back.stiffness * (-5e-6 + back.offset), 0.0);
}

// The backlash is an arc on the operating pitch circles: the back flanks meet once the pinion has
// turned back through backlash / rw1 against a wheel held still. Along the line of action that is
// a deflection of rb1 backlash / rw1, the backlash's projection, not twice the backlash.
TEST(PeriodicMeshTest, BackFlanksMeetOnceThePinionHasTurnedBackThroughTheBacklash) {
    struct Row {
        double centerDistanceMm;
        double playMm;  // expected free play, to the digits given
    };
    for (const Row& row : {Row{151.0, 0.70086}, Row{150.005, 0.0034}, Row{155.0, 3.8080}}) {
        GearPairCase c;
        c.meshModel = MeshModelKind::Periodic;
        c.centerDistanceMm = row.centerDistanceMm;
        deriveParameters(c);
        const PeriodicMesh m = PeriodicLaw(c).wave();
        const double turnedBack = c.backlash / c.rw1;  // pinion rotation [rad]
        const double rb1 = c.r1 * std::cos(c.alpha);
        const double contactDeflection = -rb1 * turnedBack;
        EXPECT_NEAR(m.freePlay, -contactDeflection, 1e-12 * c.backlash) << row.centerDistanceMm;
        EXPECT_NEAR(m.freePlay * 1e3, row.playMm, 0.5e-4) << row.centerDistanceMm;
        EXPECT_EQ(meshContact(m, 0.0, contactDeflection * (1.0 - 1e-9)).region,
                  ContactRegion::Free);
        EXPECT_EQ(meshContact(m, 0.0, contactDeflection * (1.0 + 1e-9)).region,
                  ContactRegion::BackFlank);
    }
}

TEST(PeriodicMeshTest, TeethNeverPullUnlessAllowed) {
    const MeshContact working{3e8, 0.0, ContactRegion::Working};
    const MeshContact back{3e8, 4e-6, ContactRegion::BackFlank};
    // Separating fast enough that the damping would pull the working flanks together.
    EXPECT_EQ(withoutPull(working, 1e-7, 1e4, -10.0).region, ContactRegion::Free);
    EXPECT_EQ(withoutPull(working, 1e-7, 1e4, -1e-3).region, ContactRegion::Working);
    EXPECT_EQ(withoutPull(back, -5e-6, 1e4, 1.0).region, ContactRegion::Free);
    EXPECT_EQ(withoutPull(back, -5e-6, 1e4, -1.0).region, ContactRegion::BackFlank);
    const MeshContact freed = withoutPull(working, 1e-7, 1e4, -10.0);
    EXPECT_EQ(freed.stiffness, 0.0);
    EXPECT_EQ(freed.offset, 0.0);
}

}  // namespace
}  // namespace kinevar
