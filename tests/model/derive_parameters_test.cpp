#include "model/derive_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/case_fields.h"
#include "model/derived_fields.h"

namespace kinevar {
namespace {

GearPairCase derived(void (*edit)(GearPairCase&) = nullptr) {
    GearPairCase c;
    if (edit) edit(c);
    deriveParameters(c);
    return c;
}

TEST(GearPairCaseTest, NewCaseHoldsTheFormDefaults) {
    const GearPairCase c;
    EXPECT_EQ(c.pointsPerTurn, 5000);
    EXPECT_EQ(c.turnCount, 2);
    EXPECT_EQ(c.pinionTeeth, 35);
    EXPECT_EQ(c.wheelTeeth, 40);
    EXPECT_EQ(c.moduleMm, 4.0);
    EXPECT_EQ(c.pressureAngleDeg, 20.0);
    EXPECT_EQ(c.centerDistanceMm, 151.0);
    EXPECT_EQ(c.loadTorque, 114.28);
    EXPECT_EQ(c.pinionYoung, 2.0e11);
    EXPECT_EQ(c.shaft2Young, 2.0e11);
    EXPECT_EQ(c.shaft1DampingCoef, 0.005);
    EXPECT_EQ(c.friction1 + c.friction2 + c.friction3, 0.0);
}

TEST(DeriveParametersTest, DefaultCaseGivesTheReferenceGeometry) {
    const GearPairCase c = derived();
    EXPECT_EQ(c.aw, 0.151);
    EXPECT_EQ(c.rw1, 0.07046666666666665);
    EXPECT_EQ(c.rw2, 0.08053333333333332);
    EXPECT_EQ(c.alphaW, 0.3668285761633793);
    EXPECT_EQ(c.approachAngle, 0.13066485076489073);
    EXPECT_EQ(c.recessAngle, 0.13114275204692805);
    EXPECT_EQ(c.contactAngle, 0.2618076028118188);
    EXPECT_EQ(c.pitchAngle, 0.17951958020513104);
    EXPECT_EQ(c.rollAtEngagement, 0.2535542551847294);
    EXPECT_EQ(c.backlash, 0.0007508160675091097);
    EXPECT_EQ(c.omega, 209.43951023931953);
    EXPECT_EQ(c.timeStep, 6.0e-6);
    EXPECT_EQ(c.m1, 3.602150136606057);
    EXPECT_EQ(c.m2, 4.704849158016074);
    EXPECT_EQ(c.J1, 0.008825267834684842);
    EXPECT_EQ(c.J2, 0.015055517305651439);
    EXPECT_EQ(c.shaft1BendingStiffness, 736310778.1851078);
    EXPECT_EQ(c.shaft2BendingStiffness, 736310778.1851078);
    EXPECT_EQ(c.shaft1TorsionStiffness, 39332.84071501645);
    EXPECT_EQ(c.shaft2TorsionStiffness, 39332.84071501645);
    EXPECT_NEAR(c.contactAngle / c.pitchAngle, 1.45838, 5e-6);
    EXPECT_NEAR(c.alphaW * 180.0 / std::acos(-1.0), 21.0177, 5e-5);
    for (double damping : {c.shaft1LateralDamping, c.shaft1TorsionDamping, c.shaft2LateralDamping,
                           c.shaft2TorsionDamping})
        EXPECT_EQ(damping, 100.0);
}

TEST(DeriveParametersTest, CentreDistanceBelowStandardIsRaisedToIt) {
    for (double entered : {100.0, -3.0}) {
        const GearPairCase c = derived();
        GearPairCase e;
        e.centerDistanceMm = entered;
        deriveParameters(e);
        EXPECT_EQ(e.centerDistanceMm, 150.0) << entered;
        EXPECT_NEAR(e.alphaW, e.alpha, 1e-7) << entered;
        EXPECT_NEAR(e.backlash, 0.0, 1e-16) << entered;
        EXPECT_NE(c.backlash, e.backlash);
    }
}

TEST(DeriveParametersTest, OperatingRadiiFallBackToTipRadiiBeyondTheTips) {
    for (double entered : {160.0, 157.9}) {
        GearPairCase c;
        c.centerDistanceMm = entered;
        deriveParameters(c);
        EXPECT_EQ(c.centerDistanceMm, entered == 160.0 ? 158.0 : 157.9);
        EXPECT_DOUBLE_EQ(c.rw1, 0.074) << entered;
        EXPECT_DOUBLE_EQ(c.rw2, 0.084) << entered;
        EXPECT_EQ(c.approachAngle, 0.0) << entered;
        EXPECT_EQ(c.recessAngle, 0.0) << entered;
        EXPECT_EQ(c.contactAngle, 0.0) << entered;
        EXPECT_EQ(c.rollAtEngagement, std::tan(c.alphaW)) << entered;
    }
    const GearPairCase c = derived([](GearPairCase& e) { e.centerDistanceMm = 160.0; });
    EXPECT_EQ(c.backlash, 0.0071895003193518945);
}

TEST(DeriveParametersTest, NormalisesInputsAsTheFormShowsThem) {
    struct Row {
        const char* what;
        void (*edit)(GearPairCase&);
        void (*check)(const GearPairCase&);
    };
    const Row rows[] = {
        {"small tooth counts", [](GearPairCase& c) { c.pinionTeeth = 10, c.wheelTeeth = -3; },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.pinionTeeth, 18);
             EXPECT_EQ(c.wheelTeeth, 18);
             EXPECT_EQ(c.z1, 18.0);
             EXPECT_EQ(c.centerDistanceMm, 80.0);  // a0 = 72, aMax = 80
         }},
        {"negative widths", [](GearPairCase& c) { c.pinionWidthMm = -1, c.wheelWidthMm = -1; },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.pinionWidthMm, 7.0);
             EXPECT_EQ(c.wheelWidthMm, 8.0);
         }},
        {"negative wheel width only", [](GearPairCase& c) { c.wheelWidthMm = -1; },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.pinionWidthMm, 30.0);
             EXPECT_EQ(c.wheelWidthMm, 8.0);
         }},
        {"negative shaft lengths take half the face width",
         [](GearPairCase& c) { c.shaft1L12Mm = -1, c.shaft2L23Mm = -2; },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.shaft1L12Mm, 15.0);
             EXPECT_EQ(c.shaft2L23Mm, 15.0);
         }},
        {"negative speed", [](GearPairCase& c) { c.inputSpeedRpm = -2000, c.pointsPerTurn = 100; },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.inputSpeedRpm, 2000.0);
             EXPECT_EQ(c.omega, 209.43951023931953);
             EXPECT_DOUBLE_EQ(c.timeStep, 0.0003);
         }},
        {"negative magnitudes are made positive, zero stays",
         [](GearPairCase& c) { c.motorTorque = -100, c.friction2 = -0.05, c.maxMeshStiffness = 0; },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.motorTorqueSi, 100.0);
             EXPECT_EQ(c.mu2, 0.05);
             EXPECT_EQ(c.kMax, 0.0);
             EXPECT_FALSE(std::signbit(c.kMax));
         }},
        {"everything at once",
         [](GearPairCase& c) {
             c.moduleMm = -3, c.pinionTeeth = 5, c.pinionWidthMm = -1, c.wheelWidthMm = -1;
             c.centerDistanceMm = 170, c.shaft1L11Mm = -4;
         },
         [](const GearPairCase& c) {
             EXPECT_EQ(c.moduleMm, 3.0);
             EXPECT_EQ(c.pinionTeeth, 18);
             EXPECT_DOUBLE_EQ(c.pinionWidthMm, 2.7);
             EXPECT_EQ(c.wheelWidthMm, 6.0);
             EXPECT_EQ(c.centerDistanceMm, 93.0);
             EXPECT_DOUBLE_EQ(c.shaft1L11Mm, 1.35);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GearPairCase c;
        row.edit(c);
        deriveParameters(c);
        row.check(c);

        // A second derivation of a normalised case changes nothing, to the bit.
        GearPairCase again = c;
        deriveParameters(again);
        EXPECT_EQ(std::memcmp(&again, &c, sizeof c), 0);
    }
}

TEST(DeriveParametersTest, InputsThatFeedNoModelQuantityChangeNoDerivedField) {
    const GearPairCase reference = derived();
    const char* inertKeys[] = {"pinionPoisson",     "wheelPoisson",     "pinionYoung",
                               "wheelYoung",        "wheelDampingCoef", "shaft1DampingCoef",
                               "shaft2DampingCoef", "shaft1Density",    "shaft2Density"};
    for (const char* key : inertKeys) {
        GearPairCase c;
        c.*(findInputField(key)->real) = -123.0;
        deriveParameters(c);
        EXPECT_EQ(c.*(findInputField(key)->real), 123.0) << key;
        for (const DerivedField& field : derivedFields())
            EXPECT_EQ(c.*(field.member), reference.*(field.member)) << key << " " << field.name;
    }
}

}  // namespace
}  // namespace kinevar
