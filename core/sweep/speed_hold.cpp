#include "sweep/speed_hold.h"

namespace kinevar {

SpeedHold::SpeedHold(const GearPairCase& c, double omega, double dt, double loadTorque)
    : omega_(omega),
      dt_(dt),
      ratio_(c.r1 / c.r2),
      inertia_{c.J1, c.J2, c.motorInertiaSi, c.loadInertiaSi},
      rigidInertia_(c.J1 + c.motorInertiaSi + (c.J2 + c.loadInertiaSi) * ratio_ * ratio_),
      loadTorque_(loadTorque) {}

double SpeedHold::momentum(const State& older, const State& current) const {
    // r^T M v with v = (x_s - x_(s-1)) / dt: the momentum the scheme conserves step to step.
    const auto moving = [&](int i) { return inertia_[i] * (current[i] - older[i]) / dt_; };
    return moving(kPinionAngle) + moving(kMotorAngle) -
           ratio_ * (moving(kWheelAngle) + moving(kLoadAngle));
}

void SpeedHold::windowStarts(const State& older, const State& current) {
    startMomentum_ = momentum(older, current);
}

SpeedHold::State SpeedHold::windowEnds(const State& older, const State& current, double duration) {
    const double endMomentum = momentum(older, current);
    // r^T F = Tm - TL r1/r2 - losses: the load torque that cancels the window's mean of it.
    loadTorque_ += (endMomentum - startMomentum_) / duration / ratio_;
    const double gap = omega_ - endMomentum / rigidInertia_;
    speedGap_ = -gap / omega_;
    State velocity{};
    velocity[kPinionAngle] = gap;
    velocity[kMotorAngle] = gap;
    velocity[kWheelAngle] = -ratio_ * gap;
    velocity[kLoadAngle] = -ratio_ * gap;
    return velocity;
}

bool hasToothFriction(const GearPairCase& c) {
    return c.mu1 != 0.0 || c.mu2 != 0.0 || c.mu3 != 0.0;
}

}  // namespace kinevar
