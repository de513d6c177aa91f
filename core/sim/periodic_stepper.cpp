#include "sim/periodic_stepper.h"

#include <cmath>

#include "linalg/invert.h"
#include "linalg/kernels.h"
#include "model/power.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;

bool allFinite(const PeriodicStepper::State& x) {
    for (double value : x)
        if (!std::isfinite(value)) return false;
    return true;
}

// Inverse of the symmetric 2 x 2 block [[a, b], [b, d]] as {a', b', b', d'}.
void invertBlock(double a, double b, double d, double out[4]) {
    const double det = a * d - b * b;
    out[0] = d / det;
    out[1] = -b / det;
    out[2] = -b / det;
    out[3] = a / det;
}

}  // namespace

PeriodicStepper::PeriodicStepper(const GearPairCase& gc, StepMethod method, double dt)
    : case_(gc), model_(buildMeshModel(gc)), method_(method), dt_(dt) {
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

    frictionless_ = gc.mu1 == 0.0 && gc.mu2 == 0.0 && gc.mu3 == 0.0;
    const double noFriction[3] = {0.0, 0.0, 0.0};
    meshForceDirection(gc, noFriction, 0.0, fixedDirection_);

    // D = M / dt^2 + C_shafts / 2dt: torsion couples pinion and motor, wheel and load; the
    // lateral supports act on one degree of freedom each.
    const double t1 = cPlus_ * gc.shaft1TorsionDamping, t2 = cPlus_ * gc.shaft2TorsionDamping;
    invertBlock(g_ * gc.J1 + t1, -t1, g_ * gc.motorInertiaSi + t1, dPinionMotor_);
    invertBlock(g_ * gc.J2 + t2, -t2, g_ * gc.loadInertiaSi + t2, dWheelLoad_);
    dLateral_[0] = 1.0 / (g_ * gc.m1 + cPlus_ * gc.shaft1LateralDamping);
    dLateral_[1] = 1.0 / (g_ * gc.m2 + cPlus_ * gc.shaft2LateralDamping);
    dLateral_[2] = 1.0 / (g_ * gc.m1 + cPlus_ * gc.shaft1LateralDamping);
    dLateral_[3] = 1.0 / (g_ * gc.m2 + cPlus_ * gc.shaft2LateralDamping);
}

double PeriodicStepper::meshDamping(double k) const {
    return std::sqrt(std::fabs(k) * meq_) * case_.zeta1 * 2.0;
}

PeriodicStepper::Mesh PeriodicStepper::meshAt(const State& x, const State* before) const {
    Mesh mesh;
    mesh.phase = meshPhase(model_.periodic, x[kPinionAngle]);
    mesh.deflection = meshDeflection(rb1_, rb2_, x.data());
    if (!frictionless_) case_.frictionAtMesh(mesh.phase, mesh.friction);
    mesh.contact = meshContact(model_.periodic, mesh.phase, mesh.deflection);
    if (!model_.tensileContact && before) {
        const double rate = (mesh.deflection - meshDeflection(rb1_, rb2_, before->data())) / dt_;
        mesh.contact =
            withoutPull(mesh.contact, mesh.deflection, meshDamping(mesh.contact.stiffness), rate);
    }
    mesh.damping = meshDamping(mesh.contact.stiffness);
    return mesh;
}

void PeriodicStepper::directionAt(const Mesh& mesh, double a[kDofCount]) const {
    if (frictionless_) {
        for (int i = 0; i < n; ++i) a[i] = fixedDirection_[i];
        return;
    }
    meshForceDirection(case_, mesh.friction, mesh.phase, a);
}

bool PeriodicStepper::start(const State& x0, const State& v0) {
    const Mesh mesh = meshAt(x0, nullptr);
    case_.assembleDampingStiffness(n, C_.data(), K_.data(), mesh.damping, mesh.contact.stiffness,
                                   mesh.friction, mesh.phase);
    // The clearance load -k e a moves the back-flank force to where the play ends.
    State load = F_;
    if (mesh.contact.offset != 0.0) {
        double a[n];
        directionAt(mesh, a);
        const double clearance = -mesh.contact.stiffness * mesh.contact.offset;
        for (int i = 0; i < n; ++i) load[i] = F_[i] + clearance * a[i];
    }

    // a0 = M^-1 ((F + F_cl) - (K x0 + C v0))
    State p{}, q{}, t{}, r{};
    multiplyMatrix(K_.data(), x0.data(), p.data(), n, 1);
    multiplyMatrix(C_.data(), v0.data(), q.data(), n, 1);
    scaledSum(p.data(), q.data(), t.data(), n, 1, 1.0, 1.0);
    scaledSum(load.data(), t.data(), r.data(), n, 1, 1.0, -1.0);
    copyValues(M_.data(), work1_.data(), n, n);
    if (invertMatrix(work1_.data(), inverse_.data(), n) != 1) return false;
    multiplyMatrix(inverse_.data(), r.data(), acceleration0_.data(), n, 1);

    // x(-1) = x0 - dt v0 + (dt^2 / 2) a0
    State& before = *states_[0];
    scaledSum(v0.data(), x0.data(), t.data(), n, 1, -dt_, 1.0);
    scaledSum(acceleration0_.data(), t.data(), before.data(), n, 1, dt2_ * 0.5, 1.0);
    *states_[1] = x0;

    startupForce_ =
        mesh.damping * meshDeflection(rb1_, rb2_, v0.data()) +
        mesh.contact.stiffness * (meshDeflection(rb1_, rb2_, before.data()) + mesh.contact.offset);
    return true;
}

bool PeriodicStepper::solveDense(const Mesh& mesh, State& next) {
    const State& older = *states_[0];
    const State& now = *states_[1];
    case_.assembleDampingStiffness(n, C_.data(), K_.data(), mesh.damping, mesh.contact.stiffness,
                                   mesh.friction, mesh.phase);
    State load = F_;
    if (mesh.contact.offset != 0.0) {
        double a[n];
        directionAt(mesh, a);
        const double clearance = -mesh.contact.stiffness * mesh.contact.offset;
        for (int i = 0; i < n; ++i) load[i] = F_[i] + clearance * a[i];
    }
    // rhs = (F + F_cl) - (M/dt^2 - C/(2dt)) x(s-1) - (K - 2M/dt^2) x(s)
    State p{}, q{}, t{}, rhs{};
    scaledSum(M_.data(), C_.data(), work1_.data(), n, n, g_, cMinus_);
    multiplyMatrix(work1_.data(), older.data(), p.data(), n, 1);
    scaledSum(K_.data(), M_.data(), work2_.data(), n, n, 1.0, g2_);
    multiplyMatrix(work2_.data(), now.data(), q.data(), n, 1);
    scaledSum(p.data(), q.data(), t.data(), n, 1, 1.0, 1.0);
    scaledSum(load.data(), t.data(), rhs.data(), n, 1, 1.0, -1.0);
    // x(s+1) = (M/dt^2 + C/(2dt))^-1 rhs
    scaledSum(M_.data(), C_.data(), work3_.data(), n, n, g_, cPlus_);
    if (invertMatrix(work3_.data(), inverse_.data(), n) != 1) return false;
    multiplyMatrix(inverse_.data(), rhs.data(), next.data(), n, 1);
    return true;
}

void PeriodicStepper::solveFast(const Mesh& mesh, State& next) const {
    const State& o = *states_[0];  // x(s-1)
    const State& x = *states_[1];  // x(s)
    const GearPairCase& c = case_;
    double a[n];
    directionAt(mesh, a);

    // rhs = F + M/dt^2 (2 x(s) - x(s-1)) + C_shafts/(2dt) x(s-1) - K_shafts x(s)
    //       - a (k (delta_s + e) - cm/(2dt) delta_(s-1))
    const double deflectionBefore = meshDeflection(rb1_, rb2_, o.data());
    const double meshTerm = mesh.contact.stiffness * (mesh.deflection + mesh.contact.offset) -
                            cPlus_ * mesh.damping * deflectionBefore;
    const double ct1 = c.shaft1TorsionDamping * (o[0] - o[2]);
    const double ct2 = c.shaft2TorsionDamping * (o[1] - o[3]);
    const double kt1 = c.shaft1TorsionStiffness * (x[0] - x[2]);
    const double kt2 = c.shaft2TorsionStiffness * (x[1] - x[3]);
    const double shaftDamping[n] = {ct1,
                                    ct2,
                                    -ct1,
                                    -ct2,
                                    c.shaft1LateralDamping * o[4],
                                    c.shaft2LateralDamping * o[5],
                                    c.shaft1LateralDamping * o[6],
                                    c.shaft2LateralDamping * o[7]};
    const double shaftStiffness[n] = {kt1,
                                      kt2,
                                      -kt1,
                                      -kt2,
                                      c.shaft1BendingStiffness * x[4],
                                      c.shaft2BendingStiffness * x[5],
                                      c.shaft1BendingStiffness * x[6],
                                      c.shaft2BendingStiffness * x[7]};
    double rhs[n];
    for (int i = 0; i < n; ++i)
        rhs[i] = F_[i] + g_ * M_[i * n + i] * (2.0 * x[i] - o[i]) + cPlus_ * shaftDamping[i] -
                 shaftStiffness[i] - a[i] * meshTerm;

    // (D + sigma a b^T) x(s+1) = rhs by Sherman-Morrison, sigma = cm / 2dt.
    const auto applyInverseD = [this](const double* in, double* out) {
        out[0] = dPinionMotor_[0] * in[0] + dPinionMotor_[1] * in[2];
        out[2] = dPinionMotor_[2] * in[0] + dPinionMotor_[3] * in[2];
        out[1] = dWheelLoad_[0] * in[1] + dWheelLoad_[1] * in[3];
        out[3] = dWheelLoad_[2] * in[1] + dWheelLoad_[3] * in[3];
        for (int i = 0; i < 4; ++i) out[4 + i] = dLateral_[i] * in[4 + i];
    };
    applyInverseD(rhs, next.data());
    const double sigma = cPlus_ * mesh.damping;
    if (sigma == 0.0) return;
    double z[n];
    applyInverseD(a, z);
    const double factor = sigma * meshDeflection(rb1_, rb2_, next.data()) /
                          (1.0 + sigma * meshDeflection(rb1_, rb2_, z));
    for (int i = 0; i < n; ++i) next[i] -= z[i] * factor;
}

StepOutcome PeriodicStepper::step(StepValues& values) {
    const State& older = *states_[0];
    const State& now = *states_[1];
    State& next = *states_[2];
    const Mesh mesh = meshAt(now, &older);
    if (method_ == StepMethod::Dense) {
        if (!solveDense(mesh, next)) return StepOutcome::SingularMatrix;
    } else {
        solveFast(mesh, next);
    }
    if (!allFinite(next)) return StepOutcome::NonFiniteState;

    // The contact force at column s, from the central-difference rates the post-pass computes.
    State rate;
    for (int i = 0; i < n; ++i) rate[i] = (next[i] - older[i]) * halfOverDt_;
    values.deflection = mesh.deflection;
    values.deflectionRate = meshDeflection(rb1_, rb2_, rate.data());
    values.force = mesh.damping * values.deflectionRate +
                   mesh.contact.stiffness * (mesh.deflection + mesh.contact.offset);
    values.pinionSpeed = rate[kPinionAngle];
    values.stiffness = mesh.contact.stiffness;
    values.offset = mesh.contact.offset;
    values.region = mesh.contact.region;

    State* first = states_[0];
    states_[0] = states_[1];
    states_[1] = states_[2];
    states_[2] = first;
    return StepOutcome::Done;
}

}  // namespace kinevar
