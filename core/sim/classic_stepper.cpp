#include "sim/classic_stepper.h"

#include <cmath>
#include <limits>

namespace kinevar {
namespace {

constexpr int n = kDofCount;

// A deflection below the back-flank threshold that is not just the rounding of the terms it is
// summed from (at zero backlash a deflection of -1e-20 m is noise, not contact).
bool beyondBackFlank(double d, double limit, double rb1, double rb2, const double* u) {
    if (!(d < 0.0 && d < limit)) return false;
    const double scale = std::fabs(rb1 * u[kPinionAngle]) + std::fabs(rb2 * u[kWheelAngle]) +
                         std::fabs(u[kPinionX]) + std::fabs(u[kWheelX]);
    return d < limit - 16.0 * std::numeric_limits<double>::epsilon() * scale;
}

}  // namespace

ClassicStepper::ClassicStepper(const DerivedModel& model, const ClassicLaw& law, StepMethod,
                               double dt)
    : case_(model.gearCase()), law_(law), scheme_(model, dt) {}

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
    const double startDeflection = 1.01 * law_.backlash();
    const double k0 = law_.stiffness(0.0, startDeflection);
    assembleAt(0.0, k0);
    if (!scheme_.start(x0, v0, scheme_.load())) return false;
    startupForce_ =
        scheme_.meshDamping(k0) * scheme_.deflection(v0) + k0 * scheme_.deflection(older());
    meshAngle_ = older()[kPinionAngle];
    lastDeflection_ = startDeflection;
    steps_ = 0;
    tally_ = {};
    tally_.minDeflection = startDeflection;
    return true;
}

void ClassicStepper::noteDeflection(double d) {
    if (d < tally_.minDeflection) tally_.minDeflection = d;
    if (tally_.firstBackFlankStep < 0 &&
        beyondBackFlank(d, -2.0 * law_.backlash(), scheme_.rb1, scheme_.rb2, scheme_.next().data()))
        tally_.firstBackFlankStep = steps_;
}

StepOutcome ClassicStepper::step(StepValues& values) {
    ++steps_;
    // Advance the mesh angle by the pinion's turn; take off at most one pitch per step.
    meshAngle_ = (current()[kPinionAngle] - older()[kPinionAngle]) + meshAngle_;
    if (meshAngle_ > case_.contactAngle) meshAngle_ = meshAngle_ - case_.pitchAngle;
    assembleAt(meshAngle_, law_.stiffness(meshAngle_, lastDeflection_));
    if (!scheme_.denseStep(scheme_.load())) return StepOutcome::SingularMatrix;
    if (!scheme_.nextIsFinite()) return StepOutcome::NonFiniteState;
    lastDeflection_ = scheme_.deflection(scheme_.next());
    noteDeflection(lastDeflection_);

    // The post-pass force of column s: the stiffness at the stored pinion angle.
    const State rate = scheme_.rates();
    values.deflection = postPassDeflection(current());
    const MeshContact contact = law_.contact(current()[kPinionAngle], values.deflection);
    const double kj = contact.stiffness;
    values.deflectionRate = scheme_.deflection(rate);
    values.force = scheme_.meshDamping(kj) * values.deflectionRate + kj * values.deflection;
    values.pinionSpeed = rate[kPinionAngle];
    values.stiffness = kj;
    values.offset = 0.0;
    values.region = contact.region;
    scheme_.advance();
    return StepOutcome::Done;
}

}  // namespace kinevar
