#include "teeth/iso_mesh_stiffness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;

constexpr double kEps = 1.4583790944;  // the default case's contact ratio

// The default case (35/40 teeth, 20 deg, h_fP = 1.25 m, steel at 200 GPa, 30 mm wide, d1 =
// 140 mm), worked by hand: q' = 0.04723 + 0.15551/35 + 0.25791/40 = 0.058120893,
// c'_th = 17.205517, C_B = 0.975. A pinion torque of 210 N m is a line load of
// 2000 x 210 / 140 / 30 = 100 N/mm, where the reduction for light loads stops.
TEST(IsoMeshStiffnessTest, DefaultCaseAcrossLineLoads) {
    const ToothPairInputs pair = defaultCasePair();
    const double full = 17.205517 * 0.8 * 0.975;
    struct Case {
        double torque, lineLoad, factor;
    };
    for (const Case& c : {Case{210.0, 100.0, 1.0}, Case{400.0, 190.47619, 1.0},
                          Case{100.0, 47.619048, 0.8307018}, Case{10.0, 4.7619048, 0.4671380}}) {
        const IsoMeshStiffness iso = isoMeshStiffness(pair, kEps, c.torque);
        EXPECT_NEAR(iso.cPrimeTh, 17.205517, 1e-6);
        EXPECT_DOUBLE_EQ(iso.basicRackFactor, 0.975);
        EXPECT_NEAR(iso.lineLoad, c.lineLoad, 1e-5) << c.torque;
        EXPECT_NEAR(iso.lineLoadFactor, c.factor, 1e-7) << c.torque;
        EXPECT_NEAR(iso.cPrime, full * c.factor, 1e-5) << c.torque;
        EXPECT_NEAR(iso.cGammaAlpha, iso.cPrime * (0.75 * kEps + 0.25), 1e-12);
    }
}

// The standard's stiffness holds for steel and ignores the moduli (the model's own stiffness
// follows them); the basic rack factor follows the tool, and q' takes the smaller gear as gear 1.
TEST(IsoMeshStiffnessTest, ToolAndToothCountsButNotTheModuli) {
    const ToothPairInputs steel = defaultCasePair();
    ToothPairInputs pair = steel;
    pair.wheel.young = 1e11;
    EXPECT_EQ(isoMeshStiffness(pair, kEps, 300.0).cPrime,
              isoMeshStiffness(steel, kEps, 300.0).cPrime);
    pair = steel;
    pair.toolDedendumCoef = 1.4;
    pair.pressureAngle = testing::degrees(25.0);
    EXPECT_NEAR(isoMeshStiffness(pair, kEps, 300.0).basicRackFactor, 0.9 * 1.1, 1e-12);
    pair = steel;
    std::swap(pair.pinion.teeth, pair.wheel.teeth);
    EXPECT_EQ(isoMeshStiffness(pair, kEps, 300.0).cPrimeTh,
              isoMeshStiffness(steel, kEps, 300.0).cPrimeTh);
}

}  // namespace
}  // namespace kinevar::teeth
