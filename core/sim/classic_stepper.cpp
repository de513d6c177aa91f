#include "sim/classic_stepper.h"

#include <cmath>

#include "linalg/invert.h"
#include "linalg/kernels.h"
#include "model/power.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;

bool allFinite(const ClassicStepper::State& x) {
    for (double value : x)
        if (!std::isfinite(value)) return false;
    return true;
}

ContactRegion regionOf(double k) {
    return k > 0.0 ? ContactRegion::Working
                   : (k < 0.0 ? ContactRegion::BackFlank : ContactRegion::Free);
}

}  // namespace

ClassicStepper::ClassicStepper(const GearPairCase& gc, double dt) : case_(gc), dt_(dt) {
    rb1_ = std::cos(gc.alpha) * gc.r1;
    rb2_ = std::cos(gc.alpha) * gc.r2;
    meq_ = equivalentMeshMass(gc);
    dt2_ = power(dt, 2.0);
    const double hInv = 1.0 / dt;
    cMinus_ = -0.5 * hInv;
    g_ = 1.0 / dt2_;
    g2_ = g_ * (-2.0);
    cPlus_ = hInv * 0.5;
    halfOverDt_ = 0.5 / dt;
    gc.assembleMassMatrix(n, M_.data());
    F_[kMotorAngle] = gc.motorTorqueSi;
    F_[kLoadAngle] = gc.loadTorqueSi;
}

double ClassicStepper::meshDamping(double k) const {
    return std::sqrt(std::fabs(k) * meq_) * case_.zeta1 * 2.0;
}

// Grouped as the classic post-pass groups it.
double ClassicStepper::deflection(const State& x) const {
    return rb1_ * x[kPinionAngle] + (rb2_ * x[kWheelAngle] + x[kPinionX]) - x[kWheelX];
}

bool ClassicStepper::start(const State& x0, const State& v0) {
    double fr[3];
    case_.frictionAtMesh(0.0, fr);
    const double k0 = case_.meshStiffness(0.0, 1.01 * case_.backlash);
    case_.assembleDampingStiffness(n, C_.data(), K_.data(), meshDamping(k0), k0, fr, 0.0);
    // a0 = M^-1 (F - (K x0 + C v0)); x(-1) = x0 - dt v0 + (dt^2 / 2) a0
    State p{}, q{}, t{}, r{}, a0{};
    multiplyMatrix(K_.data(), x0.data(), p.data(), n, 1);
    multiplyMatrix(C_.data(), v0.data(), q.data(), n, 1);
    scaledSum(p.data(), q.data(), t.data(), n, 1, 1.0, 1.0);
    scaledSum(F_.data(), t.data(), r.data(), n, 1, 1.0, -1.0);
    copyValues(M_.data(), work1_.data(), n, n);
    if (invertMatrix(work1_.data(), inverse_.data(), n) != 1) return false;
    multiplyMatrix(inverse_.data(), r.data(), a0.data(), n, 1);
    State& before = *states_[0];
    scaledSum(v0.data(), x0.data(), t.data(), n, 1, -dt_, 1.0);
    scaledSum(a0.data(), t.data(), before.data(), n, 1, dt2_ * 0.5, 1.0);
    *states_[1] = x0;
    meshAngle_ = before[kPinionAngle];
    lastDeflection_ = 1.01 * case_.backlash;
    return true;
}

StepOutcome ClassicStepper::step(StepValues& values) {
    const State& older = *states_[0];
    const State& now = *states_[1];
    State& next = *states_[2];
    // Advance the mesh angle by the pinion's turn; take off at most one pitch per step.
    meshAngle_ = (now[kPinionAngle] - older[kPinionAngle]) + meshAngle_;
    if (meshAngle_ > case_.contactAngle) meshAngle_ = meshAngle_ - case_.pitchAngle;
    double fr[3];
    case_.frictionAtMesh(meshAngle_, fr);
    const double k = case_.meshStiffness(meshAngle_, lastDeflection_);
    case_.assembleDampingStiffness(n, C_.data(), K_.data(), meshDamping(k), k, fr, meshAngle_);

    // rhs = F - (M/dt^2 - C/(2dt)) x(s-1) - (K - 2M/dt^2) x(s); x(s+1) = (M/dt^2 + C/(2dt))^-1 rhs
    State p{}, q{}, t{}, rhs{};
    scaledSum(M_.data(), C_.data(), work1_.data(), n, n, g_, cMinus_);
    multiplyMatrix(work1_.data(), older.data(), p.data(), n, 1);
    scaledSum(K_.data(), M_.data(), work2_.data(), n, n, 1.0, g2_);
    multiplyMatrix(work2_.data(), now.data(), q.data(), n, 1);
    scaledSum(p.data(), q.data(), t.data(), n, 1, 1.0, 1.0);
    scaledSum(F_.data(), t.data(), rhs.data(), n, 1, 1.0, -1.0);
    scaledSum(M_.data(), C_.data(), work3_.data(), n, n, g_, cPlus_);
    if (invertMatrix(work3_.data(), inverse_.data(), n) != 1) return StepOutcome::SingularMatrix;
    multiplyMatrix(inverse_.data(), rhs.data(), next.data(), n, 1);
    if (!allFinite(next)) return StepOutcome::NonFiniteState;
    lastDeflection_ = meshDeflection(rb1_, rb2_, next.data());

    // The post-pass force of column s.
    State rate;
    for (int i = 0; i < n; ++i) rate[i] = (next[i] - older[i]) * halfOverDt_;
    values.deflection = deflection(now);
    const double kj = case_.meshStiffness(now[kPinionAngle], values.deflection);
    values.deflectionRate = meshDeflection(rb1_, rb2_, rate.data());
    values.force = meshDamping(kj) * values.deflectionRate + kj * values.deflection;
    values.pinionSpeed = rate[kPinionAngle];
    values.stiffness = kj;
    values.offset = 0.0;
    values.region = regionOf(kj);

    State* first = states_[0];
    states_[0] = states_[1];
    states_[1] = states_[2];
    states_[2] = first;
    return StepOutcome::Done;
}

}  // namespace kinevar
