// The classic mesh law's central-difference step, one step at a time, for runs with histories and
// for sweeps: a mesh angle carried from step to step and reduced by at most one pitch per step,
// the stiffness at that angle and at the deflection the step before computed, and the dense
// Gauss-Jordan step. The contact force of column s is the one the classic post-pass has always
// given: the stiffness at the stored (unreduced) pinion angle. Its files are exact to the bit.
#pragma once

#include "mesh/derived_model.h"
#include "sim/central_difference.h"

namespace kinevar {

class ClassicStepper {
public:
    using State = DofVector;
    // It has one step, the dense one, whatever method is asked.
    static constexpr bool kHasFastStep = false;

    // The model and the law (the model's own) must outlive the stepper.
    ClassicStepper(const DerivedModel& model, const ClassicLaw& law, StepMethod method, double dt);

    // Starts from x0 and v0 with the classic start-up: mesh angle 0 and a deflection of
    // 1.01 x backlash for the first stiffness. False when the mass matrix cannot be inverted.
    bool start(const State& x0, const State& v0);

    // Computes column s + 1 from columns s - 1 and s.
    StepOutcome step(StepValues& values);

    const State& older() const { return scheme_.older(); }      // column s - 1 (after a step: s)
    const State& current() const { return scheme_.current(); }  // column s (after a step: s + 1)
    const State& initialAcceleration() const { return scheme_.initialAcceleration(); }
    double startupForce() const { return startupForce_; }
    const StepTally& tally() const { return tally_; }

    // For a sweep point that holds its speed (see CentralDifference).
    void setLoadTorque(double torque) { scheme_.setLoadTorque(torque); }
    void changeVelocity(const State& change) { scheme_.changeVelocity(change); }

private:
    // The deflection grouped as the classic post-pass groups it.
    double postPassDeflection(const State& x) const;
    void assembleAt(double meshAngle, double stiffness);
    void noteDeflection(double deflection);

    const GearPairCase& case_;
    const ClassicLaw& law_;
    CentralDifference scheme_;
    double meshAngle_ = 0.0, lastDeflection_ = 0.0;
    double startupForce_ = 0.0;
    int steps_ = 0;
    StepTally tally_;
};

}  // namespace kinevar
