#include "sim/classic_stepper.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;

ContactRegion regionOf(double k) {
    return k > 0.0 ? ContactRegion::Working
                   : (k < 0.0 ? ContactRegion::BackFlank : ContactRegion::Free);
}

}  // namespace

ClassicStepper::ClassicStepper(const GearPairCase& gc, double dt) : case_(gc), scheme_(gc, dt) {}

double ClassicStepper::postPassDeflection(const State& x) const {
    return scheme_.rb1 * x[kPinionAngle] + (scheme_.rb2 * x[kWheelAngle] + x[kPinionX]) -
           x[kWheelX];
}

void ClassicStepper::assembleAt(double meshAngle, double stiffness) {
    double fr[3];
    case_.frictionAtMesh(meshAngle, fr);
    case_.assembleDampingStiffness(n, scheme_.dampingMatrix(), scheme_.stiffnessMatrix(),
                                   scheme_.meshDamping(stiffness), stiffness, fr, meshAngle);
}

bool ClassicStepper::start(const State& x0, const State& v0) {
    assembleAt(0.0, case_.meshStiffness(0.0, 1.01 * case_.backlash));
    if (!scheme_.start(x0, v0, scheme_.load())) return false;
    meshAngle_ = older()[kPinionAngle];
    lastDeflection_ = 1.01 * case_.backlash;
    return true;
}

StepOutcome ClassicStepper::step(StepValues& values) {
    // Advance the mesh angle by the pinion's turn; take off at most one pitch per step.
    meshAngle_ = (current()[kPinionAngle] - older()[kPinionAngle]) + meshAngle_;
    if (meshAngle_ > case_.contactAngle) meshAngle_ = meshAngle_ - case_.pitchAngle;
    assembleAt(meshAngle_, case_.meshStiffness(meshAngle_, lastDeflection_));
    if (!scheme_.denseStep(scheme_.load())) return StepOutcome::SingularMatrix;
    if (!scheme_.nextIsFinite()) return StepOutcome::NonFiniteState;
    lastDeflection_ = scheme_.deflection(scheme_.next());

    // The post-pass force of column s: the stiffness at the stored pinion angle.
    const State rate = scheme_.rates();
    values.deflection = postPassDeflection(current());
    const double kj = case_.meshStiffness(current()[kPinionAngle], values.deflection);
    values.deflectionRate = scheme_.deflection(rate);
    values.force = scheme_.meshDamping(kj) * values.deflectionRate + kj * values.deflection;
    values.pinionSpeed = rate[kPinionAngle];
    values.stiffness = kj;
    values.offset = 0.0;
    values.region = regionOf(kj);
    scheme_.advance();
    return StepOutcome::Done;
}

}  // namespace kinevar
