// The dynamic factor of the tooth-geometry model at low speed, where it must be the quasi-static
// one: without relief a new pair takes its load with its full stiffness on entry, so the force
// leaps by 1 + k_pair(xi_A) / k(single zone); long relief of the single-pair deflection on both
// gears lets each pair take its load gradually, and K_v comes near 1, well below the periodic
// model's rectangular wave (1/rho).
#include <gtest/gtest.h>

#include "mesh/derived_model.h"
#include "sweep/sweep_curve.h"
#include "sweep/sweep_point.h"
#include "teeth/tooth_mesh_law.h"
#include "teeth/transmission_error.h"

namespace kinevar {
namespace {

double lowSpeedKv(const GearPairCase& c) {
    const DerivedModel model = derive(c).model;
    SweepSettings settings;
    const SweepCurve curve = prepareSweepCurve(model, settings);
    return runSweepPoint(curve, settings, 30.0, nullptr).kv;
}

TEST(GeometricKvTest, LowSpeedDynamicFactorIsTheQuasiStaticOne) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Geometric;
    const DerivedModel plain = derive(c).model;
    const teeth::ToothMeshLaw& teeth = *std::get<GeometricLaw>(plain.law()).teeth();
    const double entry = teeth::quasiStaticEntryFactor(teeth);
    EXPECT_NEAR(lowSpeedKv(c) / entry, 1.0, 0.03);

    const double relief =
        teeth::singlePairDeflection(teeth, teeth::normalLoad(teeth.path(), c.motorTorque)) * 1e6;
    c.pinionTipReliefUm = c.wheelTipReliefUm = relief;
    const double relieved = lowSpeedKv(c);
    EXPECT_LT(relieved, 1.01);
    EXPECT_GE(relieved, 1.0);

    GearPairCase periodic;
    periodic.meshModel = MeshModelKind::Periodic;
    EXPECT_GT(lowSpeedKv(periodic), entry);
}

}  // namespace
}  // namespace kinevar
