// Holds a sweep point at its speed when the teeth rub. The balancing load torque Tm·rb2/rb1
// leaves out the power that tooth friction takes, so the drive slows down turn after turn. The
// rigid rotation of the drive, r = (1, -r1/r2, 1, -r1/r2, 0, 0, 0, 0), changes its momentum only
// through the torques and the friction (the shafts and the mesh do not strain along r), so the
// momentum it gains over a window is the window's mean unbalanced torque times its length. After
// each window the load torque takes that torque in, and the rigid rotation is brought back to the
// asked speed, as a point's start brings a neighbour's state to its speed.
#pragma once

#include "mesh/system_matrices.h"
#include "model/gear_pair_case.h"

namespace kinevar {

class SpeedHold {
public:
    using State = DofVector;

    // `omega` the asked pinion speed [rad/s], `dt` the step, `loadTorque` the one to start from.
    SpeedHold(const GearPairCase& derivedCase, double omega, double dt, double loadTorque);

    double loadTorque() const { return loadTorque_; }

    // At the start of a window (after the start, or after a correction).
    void windowStarts(const State& older, const State& current);

    // At the end of a window of `duration` seconds: corrects the load torque by the window's mean
    // unbalanced torque and returns the velocity change that brings the rigid rotation back to
    // the asked speed.
    State windowEnds(const State& older, const State& current, double duration);

    // The speed of the rigid rotation at the end of the last window, relative to the asked one
    // (before its correction).
    double speedGap() const { return speedGap_; }

private:
    double momentum(const State& older, const State& current) const;

    double omega_, dt_, ratio_;  // ratio_ = r1 / r2
    double inertia_[4];          // pinion, wheel, motor, load
    double rigidInertia_;        // r^T M r
    double loadTorque_;
    double startMomentum_ = 0.0;
    double speedGap_ = 0.0;
};

// True when the case rubs its teeth (a friction coefficient that is not zero): only then does the
// balancing load torque miss a loss.
bool hasToothFriction(const GearPairCase& derivedCase);

}  // namespace kinevar
