// What every step of the explicit central-difference scheme shares, whichever mesh law sets C
// and K: the run's constants, the mass matrix and the load, the last three states in turn, and the
// dense start-up and step (8 x 8 products and a Gauss-Jordan inverse, kept while the matrix stays
// the same), evaluated in the order the classic model's files have always been computed in. The
// steppers assemble C and K into it before each step.
#pragma once

#include <cmath>

#include "linalg/inverse_cache.h"
#include "mesh/derived_model.h"
#include "sim/step_values.h"

namespace kinevar {

class CentralDifference {
public:
    using State = DofVector;
    using Matrix = DofMatrix;

    // M, F and the radii come from the model, which must outlive the scheme.
    CentralDifference(const DerivedModel& model, double dt);
    // The states point into the scheme's own buffer: it is never copied.
    CentralDifference(const CentralDifference&) = delete;
    CentralDifference& operator=(const CentralDifference&) = delete;

    // cm(k) = 2 zeta1 sqrt(|k| meq), in that order.
    double meshDamping(double k) const { return meshDampingCoefficient(k, meq, zeta_); }
    double deflection(const State& u) const { return meshDeflection(rb1, rb2, u.data()); }

    // The matrices the mesh model assembles before a start or a step.
    double* dampingMatrix() { return C_.data(); }
    double* stiffnessMatrix() { return K_.data(); }

    // a0 = M^-1 (load - (K x0 + C v0)) and x(-1) = x0 - dt v0 + (dt^2 / 2) a0; the states become
    // x(-1) and x0. False when the mass matrix cannot be inverted.
    bool start(const State& x0, const State& v0, const State& load);

    // (M/dt^2 + C/(2dt)) next = load - (M/dt^2 - C/(2dt)) older - (K - 2M/dt^2) current.
    // False when the left-hand matrix cannot be inverted.
    bool denseStep(const State& load);

    // The new state is finite; on failure the states stay as they were.
    bool nextIsFinite() const {
        bool finite = true;
        for (double value : *states_[2]) finite &= std::isfinite(value);
        return finite;
    }
    // Central-difference rates at the current column, from the older and the next state.
    State rates() const {
        State rate;
        for (int i = 0; i < kDofCount; ++i)
            rate[i] = ((*states_[2])[i] - (*states_[0])[i]) * halfOverDt;
        return rate;
    }
    // The next state becomes the current one.
    void advance() {
        State* first = states_[0];
        states_[0] = states_[1];
        states_[1] = states_[2];
        states_[2] = first;
    }

    // For runs that hold their speed: the load torque from now on, and a change of the velocity
    // between the older and the current state (the older state moves by -dt * change).
    void setLoadTorque(double torque) { F_[kLoadAngle] = torque; }
    void changeVelocity(const State& change);

    const State& older() const { return *states_[0]; }    // x(s-1)
    const State& current() const { return *states_[1]; }  // x(s)
    State& next() { return *states_[2]; }                 // x(s+1)
    const State& initialAcceleration() const { return acceleration0_; }
    const Matrix& mass() const { return M_; }
    const State& load() const { return F_; }

    // The run's constants.
    const double dt, dt2;
    const double rb1, rb2, meq;
    const double g, g2, cMinus, cPlus, halfOverDt;

private:
    double zeta_;
    Matrix M_{}, C_{}, K_{}, work1_{}, work2_{}, work3_{}, inverse_{};
    State F_{};
    State acceleration0_{};
    // The step's left-hand matrix changes only when the mesh stiffness does.
    InverseCache<kDofCount> stepInverses_;
    State buffer_[3]{};
    State* states_[3] = {&buffer_[0], &buffer_[1], &buffer_[2]};
};

}  // namespace kinevar
