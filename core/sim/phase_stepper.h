// The central-difference step of every phase-based mesh law (the periodic law, and any law whose
// contact is a function of the pinion angle's phase and of the deflection), one step at a time,
// for runs that keep histories and for sweeps that keep only statistics. No mesh angle or
// deflection is carried from step to step: every mesh value is a function of the stored columns,
// so a run can be resumed from any two consecutive states.
//
// Two ways to solve a step give the same scheme:
//   - dense: C and K assembled as 8 x 8 matrices and the left-hand matrix inverted by
//     Gauss-Jordan, as the classic model's step does;
//   - fast: the left-hand matrix is D + (cm / 2dt) a b^T, with D (masses and shafts) constant and
//     block-diagonal, so each step is solved with D^-1 factored once and the Sherman-Morrison
//     formula, and K x, C x are applied through their structure. It agrees with the dense step to
//     rounding (about 1e-8 relative after many thousand steps), not bit for bit.
//
// The stepper is a template on the law, so that the law's contact is called without a dispatch
// per step; what does not depend on the law is PhaseScheme's, compiled once.
#pragma once

#include "mesh/derived_model.h"
#include "sim/central_difference.h"

namespace kinevar {

// The mesh at one column, as a phase-based law gives it.
struct PhaseMesh {
    MeshContact contact;
    double damping = 0.0;  // cm(k)
    double phase = 0.0;
    double deflection = 0.0;
    double deflectionBefore = 0.0;  // at the column before, when there is one
    double friction[3] = {0.0, 0.0, 0.0};
};

// Everything of the phase stepper but the law: the scheme, the fast step's constant part, the
// assembly of C, K and the clearance load, the step's force and the never-pull check after it.
class PhaseScheme {
public:
    using State = DofVector;
    static constexpr bool kHasFastStep = true;

    const State& older() const { return scheme_.older(); }      // column s - 1 (after a step: s)
    const State& current() const { return scheme_.current(); }  // column s (after a step: s + 1)
    const State& initialAcceleration() const { return scheme_.initialAcceleration(); }
    double startupForce() const { return startupForce_; }
    double dt() const { return scheme_.dt; }
    const StepTally& tally() const { return tally_; }

    // For a sweep point that holds its speed (see CentralDifference).
    void setLoadTorque(double torque) { scheme_.setLoadTorque(torque); }
    void changeVelocity(const State& change) { scheme_.changeVelocity(change); }

protected:
    // The model must outlive the stepper.
    PhaseScheme(const DerivedModel& model, StepMethod method, double dt);

    // The deflections and the friction at a column of phase `phase`.
    void locate(PhaseMesh& mesh, double phase, const State& x, const State* before) const;
    double meshDamping(double k) const { return scheme_.meshDamping(k); }
    double backwardRate(const PhaseMesh& mesh) const {
        return (mesh.deflection - mesh.deflectionBefore) / scheme_.dt;
    }

    // Starts the scheme with the mesh at x0.
    bool startWith(const PhaseMesh& mesh, const State& x0, const State& v0);
    // Solves the step with the mesh of column s, and takes it again with the flanks free when the
    // force it applied breaks the never-pull rule; fills `values` and advances.
    StepOutcome finishStep(PhaseMesh& mesh, bool teethMayPull, StepValues& values);

private:
    // Assembles C and K at the mesh; returns F plus the clearance load -k e a.
    State assembleAt(const PhaseMesh& mesh);
    StepOutcome solve(const PhaseMesh& mesh);
    void solveFast(const PhaseMesh& mesh, State& next) const;
    void directionAt(const PhaseMesh& mesh, double a[kDofCount]) const;

    const GearPairCase& case_;
    StepMethod method_;
    CentralDifference scheme_;
    bool frictionless_;
    double fixedDirection_[kDofCount];  // a without friction
    // The fast step's constant part: D^-1 in blocks (pinion-motor, wheel-load, the laterals).
    double dPinionMotor_[4], dWheelLoad_[4], dLateral_[4];
    double startupForce_ = 0.0;
    int steps_ = 0;
    StepTally tally_;
};

template <PhaseBasedLaw Law>
class PhaseStepper : public PhaseScheme {
public:
    // The model and the law (the model's own) must outlive the stepper.
    PhaseStepper(const DerivedModel& model, const Law& law, StepMethod method, double dt)
        : PhaseScheme(model, method, dt), law_(law) {}

    // Starts from displacements x0 and velocities v0: initial acceleration, the back-extrapolated
    // state x(-1) and the start-up force. False when the mass matrix cannot be inverted.
    bool start(const State& x0, const State& v0) { return startWith(meshAt(x0, nullptr), x0, v0); }

    // Computes column s + 1 from columns s - 1 and s. When the left-hand matrix cannot be
    // inverted or the new state is not finite, the state is left as it was.
    StepOutcome step(StepValues& values) {
        PhaseMesh mesh = meshAt(current(), &older());
        return finishStep(mesh, law_.teethMayPull(), values);
    }

private:
    PhaseMesh meshAt(const State& x, const State* before) const {
        PhaseMesh mesh;
        locate(mesh, law_.phase(x[kPinionAngle]), x, before);
        mesh.contact = law_.contact(mesh.phase, mesh.deflection);
        mesh.damping = meshDamping(mesh.contact.stiffness);
        if (!before || law_.teethMayPull()) return mesh;
        // The force predicted from the backward rate: a working contact that would pull, or a
        // back-flank contact that would push, means the teeth separate: free for the step.
        const double stiffness = mesh.contact.stiffness;
        mesh.contact = withoutPull(mesh.contact, mesh.deflection, mesh.damping, backwardRate(mesh));
        if (mesh.contact.stiffness != stiffness) mesh.damping = meshDamping(mesh.contact.stiffness);
        return mesh;
    }

    const Law& law_;
};

}  // namespace kinevar
