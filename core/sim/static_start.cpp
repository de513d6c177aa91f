#include "sim/static_start.h"

#include <cmath>

namespace kinevar {

double balancedLoadTorque(const GearPairCase& c) {
    const double rb1 = std::cos(c.alpha) * c.r1;
    const double rb2 = std::cos(c.alpha) * c.r2;
    return c.motorTorqueSi * rb2 / rb1;
}

void staticStart(const GearPairCase& c, double omega, PeriodicStepper::State& x,
                 PeriodicStepper::State& v) {
    const MeshModel model = buildMeshModel(c);
    double friction[3];
    c.frictionAtMesh(0.0, friction);
    double a[kDofCount];
    meshForceDirection(c, friction, 0.0, a);
    const double a1 = a[kPinionAngle], a2 = a[kWheelAngle], muSum = a[kWheelY];
    const double rb1 = std::cos(c.alpha) * c.r1;

    // The mesh force W that carries the motor torque, and the deflection it gives at phase 0.
    const double W = c.motorTorqueSi / a1;
    const double delta0 = W / (zoneLevel(model.periodic, 0.0) * model.periodic.kMax);
    x[kPinionX] = -W / c.shaft1BendingStiffness;
    x[kWheelX] = W / c.shaft2BendingStiffness;
    x[kPinionY] = muSum * W / c.shaft1BendingStiffness;
    x[kWheelY] = -muSum * W / c.shaft2BendingStiffness;
    x[kWheelAngle] = 0.0;
    x[kPinionAngle] = (delta0 - x[kPinionX] + x[kWheelX]) / rb1;
    x[kMotorAngle] = x[kPinionAngle] + a1 * W / c.shaft1TorsionStiffness;
    x[kLoadAngle] = x[kWheelAngle] + a2 * W / c.shaft2TorsionStiffness;

    PeriodicStepper::State rest;
    initialState(kDofCount, rest.data(), v.data(), omega, c.r2 / c.r1);
}

}  // namespace kinevar
