#include "sim/integrate_response.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "linalg/invert.h"
#include "linalg/kernels.h"
#include "mesh/system_matrices.h"
#include "model/power.h"
#include "sim/history_storage.h"
#include "sim/periodic_run.h"
#include "sim/step_count.h"

namespace kinevar {

int noteStatus(SolverReport* report, SolverStatus status, int result) {
    if (report) report->status = status;
    return result;
}

int noteStopAtStep(SolverReport* report, SolverStatus status, int step, double dt) {
    if (report) {
        report->failedStep = step;
        report->failedTime = step * dt;
    }
    return noteStatus(report, status, 0);
}

namespace {

constexpr int kProgressInterval = 256;

std::unique_ptr<double[]> obtain(std::size_t count) {
    return std::unique_ptr<double[]>(new (std::nothrow) double[count]());
}

// Work storage: two vectors and four matrices, plus the small vectors of the right-hand side.
struct WorkStorage {
    std::unique_ptr<double[]> state, previous;            // n each
    std::unique_ptr<double[]> mat1, mat2, mat3, inverse;  // n x n each
    std::unique_ptr<double[]> p, q, t, rhs;               // n each

    bool obtain(int n) {
        const std::size_t nn = std::size_t(n) * std::size_t(n);
        for (auto* v : {&state, &previous, &p, &q, &t, &rhs})
            if (!(*v = kinevar::obtain(std::size_t(n)))) return false;
        for (auto* m : {&mat1, &mat2, &mat3, &inverse})
            if (!(*m = kinevar::obtain(nn))) return false;
        return true;
    }
};

bool allFinite(const double* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// A deflection below the back-flank threshold that is not just the rounding of the terms it is
// summed from (at zero backlash a deflection of -1e-20 m is noise, not contact).
bool beyondBackFlank(double d, double limit, double rb1, double rb2, const double* u) {
    if (!(d < 0.0 && d < limit)) return false;
    const double scale = std::fabs(rb1 * u[kPinionAngle]) + std::fabs(rb2 * u[kWheelAngle]) +
                         std::fabs(u[kPinionX]) + std::fabs(u[kWheelX]);
    return d < limit - 16.0 * std::numeric_limits<double>::epsilon() * scale;
}

// The whole integration. For the model's eight degrees of freedom the order is a compile-time
// constant, so that the kernels' loops unroll; the arithmetic and its order are the same.
template <int kFixedOrder>
int integrate(const GearPairCase& gc, int order, const double* M, double* C, double* K,
              const double* F, const double* x0, const double* v0, double omega, double dt,
              ResultSink& sink, const ProgressFn& progress, SolverReport* report) {
    const int n = kFixedOrder > 0 ? kFixedOrder : order;
    // 1. Run constants.
    const double rb1 = std::cos(gc.alpha) * gc.r1;
    const double rb2 = std::cos(gc.alpha) * gc.r2;
    const double meq = equivalentMeshMass(gc);
    const auto meshDamping = [&](double k) { return meshDampingCoefficient(k, meq, gc.zeta1); };

    const auto counted = stepCountFor(gc.turnCount, omega, dt);
    if (!counted || *counted < 2) return noteStatus(report, SolverStatus::BadStepCount, -1);
    const int stepCount = *counted;
    if (report) report->stepCount = stepCount;

    // 2. Storage, all of it before the start-up; the step loop obtains none.
    RunHistories h;
    h.n = n;
    h.stepCount = stepCount;
    h.dt = dt;
    WorkStorage w;
    if (!w.obtain(n) || !obtainHistories(h)) {
        if (report)
            report->bytesRequested = historyBytes(n, stepCount) +
                                     (4 * std::size_t(n) * n + 6 * std::size_t(n)) * sizeof(double);
        return noteStatus(report, SolverStatus::StorageUnavailable, -1);
    }
    const double dt2 = power(dt, 2.0);

    // 3. Mesh state at mesh angle 0, with the backlash-based start-up deflection.
    double fr[3];
    gc.frictionAtMesh(0.0, fr);
    const double k0 = gc.meshStiffness(0.0, 1.01 * gc.backlash);
    const double cm0 = meshDamping(k0);
    gc.assembleDampingStiffness(n, C, K, cm0, k0, fr, 0.0);

    // 4. Initial acceleration a0 = M^-1 (F - (K x0 + C v0)).
    multiplyMatrix(K, x0, w.p.get(), n, 1);
    multiplyMatrix(C, v0, w.q.get(), n, 1);
    scaledSum(w.p.get(), w.q.get(), w.t.get(), n, 1, 1.0, 1.0);
    scaledSum(F, w.t.get(), w.rhs.get(), n, 1, 1.0, -1.0);
    copyValues(M, w.mat1.get(), n, n);
    if (invertMatrix(w.mat1.get(), w.inverse.get(), n) != 1) {
        if (report) report->failedStep = 0;
        return noteStatus(report, SolverStatus::SingularMatrix, 0);
    }
    double* a0 = w.state.get();
    multiplyMatrix(w.inverse.get(), w.rhs.get(), a0, n, 1);

    // 5. Start-up: x(-1) = x0 - dt v0 + (dt^2 / 2) a0.
    double* xBack = w.previous.get();
    storeColumn(a0, h.acceleration.get(), n, stepCount, 0);
    storeColumn(a0, h.acceleration.get(), n, stepCount, 1);
    scaledSum(v0, x0, w.t.get(), n, 1, -dt, 1.0);
    scaledSum(a0, w.t.get(), xBack, n, 1, dt2 * 0.5, 1.0);
    storeColumn(xBack, h.displacement.get(), n, stepCount, 0);
    storeColumn(x0, h.displacement.get(), n, stepCount, 1);
    storeColumn(v0, h.velocity.get(), n, stepCount, 0);
    storeColumn(v0, h.velocity.get(), n, stepCount, 1);

    // 6. Start-up contact force, from x(-1) and v0.
    h.contactForce[0] = cm0 * meshDeflection(rb1, rb2, v0) + k0 * meshDeflection(rb1, rb2, xBack);

    // 7-8. Step loop: step s computes column s + 1 from columns s - 1 and s.
    double* X = h.displacement.get();
    const auto pinionAngle = [&](int column) { return X[column]; };
    double meshAngle = pinionAngle(0);
    double d = 1.01 * gc.backlash;
    const double hInv = 1.0 / dt;
    const double cMinus = -0.5 * hInv;
    const double g = 1.0 / dt2;
    const double g2 = g * (-2.0);
    const double cPlus = hInv * 0.5;
    const double backFlankLimit = -2.0 * gc.backlash;
    double minDeflection = d;
    int firstBackFlank = -1;
    const int steps = stepCount - 2;
    double* next = w.state.get();
    for (int s = 1; s <= steps; ++s) {
        // Advance the mesh angle by the pinion's turn; take off at most one pitch per step.
        meshAngle = (pinionAngle(s) - pinionAngle(s - 1)) + meshAngle;
        if (meshAngle > gc.contactAngle) meshAngle = meshAngle - gc.pitchAngle;

        gc.frictionAtMesh(meshAngle, fr);
        const double k = gc.meshStiffness(meshAngle, d);
        gc.assembleDampingStiffness(n, C, K, meshDamping(k), k, fr, meshAngle);

        // rhs = F - (M/dt^2 - C/(2dt)) x(s-1) - (K - 2M/dt^2) x(s)
        scaledSum(M, C, w.mat1.get(), n, n, g, cMinus);
        multiplyByColumn(w.mat1.get(), X, w.p.get(), s - 1, n, stepCount);
        scaledSum(K, M, w.mat2.get(), n, n, 1.0, g2);
        multiplyByColumn(w.mat2.get(), X, w.q.get(), s, n, stepCount);
        scaledSum(w.p.get(), w.q.get(), w.t.get(), n, 1, 1.0, 1.0);
        scaledSum(F, w.t.get(), w.rhs.get(), n, 1, 1.0, -1.0);

        // x(s+1) = (M/dt^2 + C/(2dt))^-1 rhs
        scaledSum(M, C, w.mat3.get(), n, n, g, cPlus);
        if (invertMatrix(w.mat3.get(), w.inverse.get(), n) != 1)
            return noteStopAtStep(report, SolverStatus::SingularMatrix, s, dt);
        multiplyMatrix(w.inverse.get(), w.rhs.get(), next, n, 1);
        if (!allFinite(next, n)) return noteStopAtStep(report, SolverStatus::NonFiniteState, s, dt);
        storeColumn(next, X, n, stepCount, s + 1);

        d = meshDeflection(rb1, rb2, next);
        if (d < minDeflection) minDeflection = d;
        if (firstBackFlank < 0 && beyondBackFlank(d, backFlankLimit, rb1, rb2, next)) {
            firstBackFlank = s;
            if (report) report->firstBackFlankStep = s;  // also for a run that then diverges
        }

        if (progress && s % kProgressInterval == 0 && !progress(s, steps))
            return noteStatus(report, SolverStatus::Cancelled, 0);
    }
    if (report) report->minDeflection = minDeflection;

    // 9. Post-pass: central differences and the contact force at every inner column.
    const double halfOverDt = 0.5 / dt;
    const double overDt2 = 1.0 / dt2;
    for (int j = 1; j <= stepCount - 2; ++j) {
        centralDifferences(h, j, halfOverDt, overDt2);
        // Grouped as it has always been here, not as meshDeflection groups it.
        const double delta = rb1 * X[h.index(kPinionAngle, j)] +
                             (rb2 * X[h.index(kWheelAngle, j)] + X[h.index(kPinionX, j)]) -
                             X[h.index(kWheelX, j)];
        // The stored pinion angle, not the pitch-reduced mesh angle of the step loop.
        const double kj = gc.meshStiffness(X[h.index(kPinionAngle, j)], delta);
        const double rate = rb1 * h.velocityAt(kPinionAngle, j) +
                            rb2 * h.velocityAt(kWheelAngle, j) + h.velocityAt(kPinionX, j) -
                            h.velocityAt(kWheelX, j);
        h.contactForce[j] = meshDamping(kj) * rate + kj * delta;
    }
    if (const int column = firstNonFiniteColumn(h); column >= 0)
        return noteStopAtStep(report, SolverStatus::NonFiniteState, column, dt);
    if (progress) progress(steps, steps);

    // 10. One hand-over to the result writer.
    if (report) report->status = SolverStatus::Completed;
    sink.saveResults(h);
    return 1;
}

}  // namespace

int integrateResponse(const GearPairCase& gc, int n, const double* M, double* C, double* K,
                      const double* F, const double* x0, const double* v0, double omega, double dt,
                      ResultSink& sink, const ProgressFn& progress, SolverReport* report,
                      StepMethod method) {
    if (gc.meshModel == MeshModelKind::Periodic) {
        if (n != kDofCount) return noteStatus(report, SolverStatus::UnsupportedStep, -1);
        return integratePeriodic(gc, x0, v0, omega, dt, method, sink, progress, report);
    }
    if (method != StepMethod::Dense) return noteStatus(report, SolverStatus::UnsupportedStep, -1);
    if (n == kDofCount)
        return integrate<kDofCount>(gc, n, M, C, K, F, x0, v0, omega, dt, sink, progress, report);
    return integrate<0>(gc, n, M, C, K, F, x0, v0, omega, dt, sink, progress, report);
}

}  // namespace kinevar
