// The central-difference step of the periodic mesh model, one step at a time, for runs that keep
// histories and for sweeps that keep only statistics. No mesh angle or deflection is carried from
// step to step: every mesh value is a function of the stored columns, so a run can be resumed
// from any two consecutive states.
//
// Two ways to solve a step give the same scheme:
//   - dense: C and K assembled as 8 x 8 matrices and the left-hand matrix inverted by
//     Gauss-Jordan, exactly as the classic model's step does;
//   - fast: the left-hand matrix is D + (cm / 2dt) a b^T, with D (masses and shafts) constant and
//     block-diagonal, so each step is solved with D^-1 factored once and the Sherman-Morrison
//     formula, and K x, C x are applied through their structure. It agrees with the dense step to
//     rounding (about 1e-8 relative after many thousand steps), not bit for bit.
#pragma once

#include "mesh/mesh_model.h"
#include "sim/central_difference.h"

namespace kinevar {

enum class StepMethod { Dense, Fast };

// What one step used at its column s, and the contact force there (central differences need
// column s + 1, which the step has just computed).
struct StepValues {
    double deflection = 0.0;      // delta_s [m]
    double deflectionRate = 0.0;  // central-difference rate at column s [m/s]
    double force = 0.0;           // contact force k (delta + e) + cm rate [N]
    double pinionSpeed = 0.0;     // central-difference pinion speed at column s [rad/s]
    double stiffness = 0.0;       // k the step used [N/m]
    double offset = 0.0;          // e the step used [m]
    ContactRegion region = ContactRegion::Free;
};

class PeriodicStepper {
public:
    using State = CentralDifference::State;

    // A derived case whose mesh model is periodic; M and F are built from it.
    PeriodicStepper(const GearPairCase& gearCase, StepMethod method, double dt);

    // Starts from displacements x0 and velocities v0: initial acceleration, the back-extrapolated
    // state x(-1) and the start-up force. False when the mass matrix cannot be inverted.
    bool start(const State& x0, const State& v0);

    // Computes column s + 1 from columns s - 1 and s. When the left-hand matrix cannot be
    // inverted or the new state is not finite, the state is left as it was.
    StepOutcome step(StepValues& values);

    const State& older() const { return scheme_.older(); }      // column s - 1 (after a step: s)
    const State& current() const { return scheme_.current(); }  // column s (after a step: s + 1)
    const State& initialAcceleration() const { return scheme_.initialAcceleration(); }
    double startupForce() const { return startupForce_; }
    double dt() const { return scheme_.dt; }
    const GearPairCase& gearCase() const { return case_; }
    const MeshModel& meshModel() const { return model_; }

    // For a sweep point that holds its speed (see CentralDifference).
    void setLoadTorque(double torque) { scheme_.setLoadTorque(torque); }
    void changeVelocity(const State& change) { scheme_.changeVelocity(change); }

private:
    struct Mesh {  // the mesh at one column
        MeshContact contact;
        double damping = 0.0;  // cm(k)
        double phase = 0.0;
        double deflection = 0.0;
        double deflectionBefore = 0.0;  // at the column before, when there is one
        double friction[3] = {0.0, 0.0, 0.0};
    };
    Mesh meshAt(const State& x, const State* before) const;
    // Assembles C and K at the mesh; returns F plus the clearance load -k e a.
    State assembleAt(const Mesh& mesh);
    // Computes the next state with the mesh as given.
    StepOutcome solve(const Mesh& mesh);
    void solveFast(const Mesh& mesh, State& next) const;
    void directionAt(const Mesh& mesh, double a[kDofCount]) const;

    const GearPairCase& case_;
    MeshModel model_;
    StepMethod method_;
    CentralDifference scheme_;
    bool frictionless_;
    double fixedDirection_[kDofCount];  // a without friction
    // The fast step's constant part: D^-1 in blocks (pinion-motor, wheel-load, the laterals).
    double dPinionMotor_[4], dWheelLoad_[4], dLateral_[4];
    double startupForce_ = 0.0;
};

}  // namespace kinevar
