// A start without a start-up transient: the drive at rest under the motor torque at mesh phase 0
// (shafts twisted and bent by the static mesh force, the mesh at its law's static deflection),
// turning rigidly.
#pragma once

#include "mesh/derived_model.h"
#include "sim/integrate_response.h"

namespace kinevar {

// Displacements of the static deflection under the motor torque, and the rigid-rotation speeds
// at `omega` [rad/s]. The load torque is taken as the one that balances the motor torque.
StartState staticStart(const DerivedModel& model, double omega);

// The load torque that balances the motor torque through the mesh: Tm rb2 / rb1 [N m].
double balancedLoadTorque(const GearPairCase& derivedCase);

}  // namespace kinevar
