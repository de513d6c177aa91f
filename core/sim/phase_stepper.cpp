#include "sim/phase_stepper.h"

#include <algorithm>
#include <cmath>

namespace kinevar {
namespace {

constexpr int n = kDofCount;

// Inverse of the symmetric 2 x 2 block [[a, b], [b, d]] as {a', b', b', d'}.
void invertBlock(double a, double b, double d, double out[4]) {
    const double det = a * d - b * b;
    out[0] = d / det;
    out[1] = -b / det;
    out[2] = -b / det;
    out[3] = a / det;
}

}  // namespace

PhaseScheme::PhaseScheme(const DerivedModel& model, StepMethod method, double dt)
    : case_(model.gearCase()), method_(method), scheme_(model, dt) {
    const GearPairCase& gc = case_;
    frictionless_ = gc.mu1 == 0.0 && gc.mu2 == 0.0 && gc.mu3 == 0.0;
    const double noFriction[3] = {0.0, 0.0, 0.0};
    meshForceDirection(gc, noFriction, 0.0, fixedDirection_);

    // D = M / dt^2 + C_shafts / 2dt: torsion couples pinion and motor, wheel and load; the
    // lateral supports act on one degree of freedom each.
    const double g = scheme_.g, cPlus = scheme_.cPlus;
    const double t1 = cPlus * gc.shaft1TorsionDamping, t2 = cPlus * gc.shaft2TorsionDamping;
    invertBlock(g * gc.J1 + t1, -t1, g * gc.motorInertiaSi + t1, dPinionMotor_);
    invertBlock(g * gc.J2 + t2, -t2, g * gc.loadInertiaSi + t2, dWheelLoad_);
    dLateral_[0] = 1.0 / (g * gc.m1 + cPlus * gc.shaft1LateralDamping);
    dLateral_[1] = 1.0 / (g * gc.m2 + cPlus * gc.shaft2LateralDamping);
    dLateral_[2] = 1.0 / (g * gc.m1 + cPlus * gc.shaft1LateralDamping);
    dLateral_[3] = 1.0 / (g * gc.m2 + cPlus * gc.shaft2LateralDamping);
}

void PhaseScheme::locate(PhaseMesh& mesh, double phase, const State& x, const State* before) const {
    mesh.phase = phase;
    mesh.deflection = scheme_.deflection(x);
    if (!frictionless_) case_.frictionAtMesh(mesh.phase, mesh.friction);
    if (before) mesh.deflectionBefore = scheme_.deflection(*before);
}

void PhaseScheme::directionAt(const PhaseMesh& mesh, double a[kDofCount]) const {
    if (frictionless_) {
        for (int i = 0; i < n; ++i) a[i] = fixedDirection_[i];
        return;
    }
    meshForceDirection(case_, mesh.friction, mesh.phase, a);
}

PhaseScheme::State PhaseScheme::assembleAt(const PhaseMesh& mesh) {
    case_.assembleDampingStiffness(n, scheme_.dampingMatrix(), scheme_.stiffnessMatrix(),
                                   mesh.damping, mesh.contact.stiffness, mesh.friction, mesh.phase);
    // The clearance load -k e a moves the back-flank force to where the play ends.
    State load = scheme_.load();
    if (mesh.contact.offset != 0.0) {
        double a[n];
        directionAt(mesh, a);
        const double clearance = -mesh.contact.stiffness * mesh.contact.offset;
        for (int i = 0; i < n; ++i) load[i] = scheme_.load()[i] + clearance * a[i];
    }
    return load;
}

bool PhaseScheme::startWith(const PhaseMesh& mesh, const State& x0, const State& v0) {
    if (!scheme_.start(x0, v0, assembleAt(mesh))) return false;
    startupForce_ = mesh.damping * scheme_.deflection(v0) +
                    mesh.contact.stiffness * (scheme_.deflection(older()) + mesh.contact.offset);
    steps_ = 0;
    tally_ = {};
    return true;
}

void PhaseScheme::solveFast(const PhaseMesh& mesh, State& next) const {
    const State& o = scheme_.older();    // x(s-1)
    const State& x = scheme_.current();  // x(s)
    const GearPairCase& c = case_;
    double a[n];
    directionAt(mesh, a);

    // rhs = F + M/dt^2 (2 x(s) - x(s-1)) + C_shafts/(2dt) x(s-1) - K_shafts x(s)
    //       - a (k (delta_s + e) - cm/(2dt) delta_(s-1))
    const double meshTerm = mesh.contact.stiffness * (mesh.deflection + mesh.contact.offset) -
                            scheme_.cPlus * mesh.damping * mesh.deflectionBefore;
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
        rhs[i] = scheme_.load()[i] + scheme_.g * scheme_.mass()[i * n + i] * (2.0 * x[i] - o[i]) +
                 scheme_.cPlus * shaftDamping[i] - shaftStiffness[i] - a[i] * meshTerm;

    // (D + sigma a b^T) x(s+1) = rhs by Sherman-Morrison, sigma = cm / 2dt.
    const auto applyInverseD = [this](const double* in, double* out) {
        out[0] = dPinionMotor_[0] * in[0] + dPinionMotor_[1] * in[2];
        out[2] = dPinionMotor_[2] * in[0] + dPinionMotor_[3] * in[2];
        out[1] = dWheelLoad_[0] * in[1] + dWheelLoad_[1] * in[3];
        out[3] = dWheelLoad_[2] * in[1] + dWheelLoad_[3] * in[3];
        for (int i = 0; i < 4; ++i) out[4 + i] = dLateral_[i] * in[4 + i];
    };
    applyInverseD(rhs, next.data());
    const double sigma = scheme_.cPlus * mesh.damping;
    if (sigma == 0.0) return;
    double z[n];
    applyInverseD(a, z);
    const double factor = sigma * meshDeflection(scheme_.rb1, scheme_.rb2, next.data()) /
                          (1.0 + sigma * meshDeflection(scheme_.rb1, scheme_.rb2, z));
    for (int i = 0; i < n; ++i) next[i] -= z[i] * factor;
}

StepOutcome PhaseScheme::solve(const PhaseMesh& mesh) {
    if (method_ == StepMethod::Dense) {
        if (!scheme_.denseStep(assembleAt(mesh))) return StepOutcome::SingularMatrix;
    } else {
        solveFast(mesh, scheme_.next());
    }
    return scheme_.nextIsFinite() ? StepOutcome::Done : StepOutcome::NonFiniteState;
}

StepOutcome PhaseScheme::finishStep(PhaseMesh& mesh, bool teethMayPull, StepValues& values) {
    if (const StepOutcome outcome = solve(mesh); outcome != StepOutcome::Done) return outcome;

    // The contact force at column s, from the central-difference rates the post-pass computes.
    State rate = scheme_.rates();
    const auto contactForce = [&mesh, this](const State& rates) {
        return mesh.damping * scheme_.deflection(rates) +
               mesh.contact.stiffness * (mesh.deflection + mesh.contact.offset);
    };
    double force = contactForce(rate);
    // The backward rate predicted a contact that pushes, but the force the step applied, with the
    // central rate the scheme solves for, pulls: the teeth part during this step. Taken again
    // with the flanks free, so that no force the run applies or reports breaks the rule.
    const ContactRegion region = mesh.contact.region;
    if (!teethMayPull && ((region == ContactRegion::Working && force < 0.0) ||
                          (region == ContactRegion::BackFlank && force > 0.0))) {
        mesh.contact = MeshContact{0.0, 0.0, ContactRegion::Free};
        mesh.damping = scheme_.meshDamping(0.0);
        if (const StepOutcome outcome = solve(mesh); outcome != StepOutcome::Done) return outcome;
        rate = scheme_.rates();
        force = contactForce(rate);
    }
    values.deflection = mesh.deflection;
    values.deflectionRate = scheme_.deflection(rate);
    values.force = force;
    values.pinionSpeed = rate[kPinionAngle];
    values.stiffness = mesh.contact.stiffness;
    values.offset = mesh.contact.offset;
    values.region = mesh.contact.region;
    tally_.minDeflection =
        steps_++ == 0 ? values.deflection : std::min(tally_.minDeflection, values.deflection);
    tally_.separatedSteps += values.region == ContactRegion::Free;
    tally_.backFlankSteps += values.region == ContactRegion::BackFlank;
    scheme_.advance();
    return StepOutcome::Done;
}

}  // namespace kinevar
