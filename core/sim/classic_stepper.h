// The classic mesh model's central-difference step, one step at a time and without histories,
// for the speed sweep (whose classic curve shows the model's steady state, K_v = 1). The same
// arithmetic as the classic run's step loop: a mesh angle carried from step to step and reduced
// by at most one pitch per step, the stiffness at that angle and at the deflection the step
// before computed, and the dense Gauss-Jordan step. The contact force of column s is the one
// the classic post-pass gives: the stiffness at the stored (unreduced) pinion angle.
#pragma once

#include "sim/central_difference.h"
#include "sim/periodic_stepper.h"

namespace kinevar {

class ClassicStepper {
public:
    using State = PeriodicStepper::State;

    // A derived case; M and F are built from it.
    ClassicStepper(const GearPairCase& gearCase, double dt);

    // Starts from x0 and v0 with the classic start-up: mesh angle 0 and a deflection of
    // 1.01 x backlash for the first stiffness. False when the mass matrix cannot be inverted.
    bool start(const State& x0, const State& v0);

    // Computes column s + 1 from columns s - 1 and s.
    StepOutcome step(StepValues& values);

    const State& older() const { return scheme_.older(); }
    const State& current() const { return scheme_.current(); }

    // For a sweep point that holds its speed (see CentralDifference).
    void setLoadTorque(double torque) { scheme_.setLoadTorque(torque); }
    void changeVelocity(const State& change) { scheme_.changeVelocity(change); }

private:
    // The deflection grouped as the classic post-pass groups it.
    double postPassDeflection(const State& x) const;
    void assembleAt(double meshAngle, double stiffness);

    const GearPairCase& case_;
    CentralDifference scheme_;
    double meshAngle_ = 0.0, lastDeflection_ = 0.0;
};

}  // namespace kinevar
