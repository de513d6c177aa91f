#include "sim/static_start.h"

#include <cmath>

namespace kinevar {

double balancedLoadTorque(const GearPairCase& c) {
    const double rb1 = std::cos(c.alpha) * c.r1;
    const double rb2 = std::cos(c.alpha) * c.r2;
    return c.motorTorqueSi * rb2 / rb1;
}

StartState staticStart(const DerivedModel& model, double omega) {
    const GearPairCase& c = model.gearCase();
    double friction[3];
    c.frictionAtMesh(0.0, friction);
    double a[kDofCount];
    meshForceDirection(c, friction, 0.0, a);
    const double a1 = a[kPinionAngle], a2 = a[kWheelAngle], muSum = a[kWheelY];

    // The mesh force W that carries the motor torque, and the deflection it gives at phase 0.
    const double W = c.motorTorqueSi / a1;
    const double delta0 = staticDeflection(model.law(), W);
    StartState start;
    DofVector& x = start.displacement;
    x[kPinionX] = -W / c.shaft1BendingStiffness;
    x[kWheelX] = W / c.shaft2BendingStiffness;
    x[kPinionY] = muSum * W / c.shaft1BendingStiffness;
    x[kWheelY] = -muSum * W / c.shaft2BendingStiffness;
    x[kWheelAngle] = 0.0;
    x[kPinionAngle] = (delta0 - x[kPinionX] + x[kWheelX]) / model.rb1();
    x[kMotorAngle] = x[kPinionAngle] + a1 * W / c.shaft1TorsionStiffness;
    x[kLoadAngle] = x[kWheelAngle] + a2 * W / c.shaft2TorsionStiffness;

    DofVector rest;
    initialState(kDofCount, rest.data(), start.velocity.data(), omega, c.r2 / c.r1);
    return start;
}

}  // namespace kinevar
