// A start for the periodic model without a start-up transient: the drive at rest under the motor
// torque at mesh phase 0 (shafts twisted and bent by the static mesh force), turning rigidly.
#pragma once

#include "sim/periodic_stepper.h"

namespace kinevar {

// Displacements of the static deflection under the motor torque, and the rigid-rotation speeds
// at `omega` [rad/s]. The load torque is taken as the one that balances the motor torque.
void staticStart(const GearPairCase& derivedCase, double omega, PeriodicStepper::State& x,
                 PeriodicStepper::State& v);

// The load torque that balances the motor torque through the mesh: Tm rb2 / rb1 [N m].
double balancedLoadTorque(const GearPairCase& derivedCase);

}  // namespace kinevar
