#include "mesh/derived_model.h"

#include <cmath>

#include "model/derive_parameters.h"
#include "model/units.h"

namespace kinevar {

DerivedModel::DerivedModel(const GearPairCase& c)
    : case_(c),
      law_(buildMeshLaw(c)),
      rb1_(std::cos(c.alpha) * c.r1),
      rb2_(std::cos(c.alpha) * c.r2),
      meq_(equivalentMeshMass(c)) {
    c.assembleMassMatrix(kDofCount, mass_.data());
    load_[kMotorAngle] = c.motorTorqueSi;
    load_[kLoadAngle] = c.loadTorqueSi;
}

DerivedModel DerivedModel::withLoadTorque(double torque) const {
    DerivedModel model = *this;
    model.case_.loadTorqueSi = torque;
    model.load_[kLoadAngle] = torque;
    return model;
}

DerivedModel DerivedModel::runAt(double speedRpm, double timeStep, std::int32_t turnCount,
                                 std::int32_t pointsPerTurn) const {
    DerivedModel model = *this;
    GearPairCase& c = model.case_;
    c.inputSpeedRpm = speedRpm;
    c.omega = radiansPerSecond(speedRpm);
    c.timeStep = timeStep;
    c.turnCount = turnCount;
    c.pointsPerTurn = pointsPerTurn;
    return model;
}

namespace {

GearPairCase derived(GearPairCase c) {
    deriveParameters(c);
    return c;
}

}  // namespace

DerivedModel::DerivedModel() : DerivedModel(derived(GearPairCase{})) {}

Derivation derive(const GearPairCase& enteredInputs) {
    DerivedModel model(derived(enteredInputs));
    return {inputChanges(enteredInputs, model.gearCase()), std::move(model)};
}

}  // namespace kinevar
