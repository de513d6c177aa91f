// The model of one case, derived once and never changed: the derived case (the normalised inputs
// and their SI values), its mesh law, and the constants every run, sweep point, mode and chart of
// it shares (base radii, equivalent mesh mass, mass matrix, load vector). What changes during a
// run lives in the steppers.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh_law.h"
#include "mesh/system_matrices.h"
#include "model/gear_pair_case.h"
#include "model/input_changes.h"

namespace kinevar {

class DerivedModel {
public:
    // From a case on which deriveParameters has run; the law is built here.
    explicit DerivedModel(const GearPairCase& derivedCase);
    // The model of the default inputs.
    DerivedModel();

    // The same model with another load torque [N m] (the case's loadTorqueSi and the load
    // vector); the law is kept as it is.
    DerivedModel withLoadTorque(double torque) const;
    // The same model run at another speed [rev/min] (omega), time step [s], turn count and points
    // per turn: a sweep point run again with its histories.
    DerivedModel runAt(double speedRpm, double timeStep, std::int32_t turnCount,
                       std::int32_t pointsPerTurn) const;

    const GearPairCase& gearCase() const { return case_; }
    const MeshLaw& law() const { return law_; }
    MeshModelKind meshModel() const { return case_.meshModel; }

    double rb1() const { return rb1_; }  // base radius of the pinion, cos(alpha) r1 [m]
    double rb2() const { return rb2_; }  // of the wheel [m]
    // Equivalent mass of the mesh along the line of action (equivalentMeshMass) [kg].
    double meq() const { return meq_; }
    const DofMatrix& mass() const { return mass_; }  // M, diagonal
    const DofVector& load() const { return load_; }  // F: the motor and load torques
    // The static mesh force that carries the motor torque, Tm / rb1 [N].
    double staticForce() const { return case_.motorTorqueSi / rb1_; }

private:
    GearPairCase case_;
    MeshLaw law_;
    double rb1_, rb2_, meq_;
    DofMatrix mass_{};
    DofVector load_{};
};

// What the derivation of entered inputs gives: the notes of what it changed in them (tooth counts
// raised, magnitudes made positive...), and the model, whose case holds the normalised inputs.
struct Derivation {
    std::vector<InputChange> changes;
    DerivedModel model;
};

Derivation derive(const GearPairCase& enteredInputs);

}  // namespace kinevar
