#include "yardstick/hand_written_step.h"

#include <cmath>
#include <cstddef>

#include "linalg/invert.h"
#include "mesh/system_matrices.h"
#include "model/power.h"

namespace kinevar::yardstick {

void handWrittenRun(const GearPairCase& c, int stepCount, RunHistories& out) {
    constexpr int n = 8;
    // The same storage as the solver: three histories and the force, obtained for each run.
    const std::size_t cells = std::size_t(n) * std::size_t(stepCount);
    out.n = n;
    out.stepCount = stepCount;
    out.dt = c.timeStep;
    out.displacement.reset(new double[cells]);
    out.velocity.reset(new double[cells]());
    out.acceleration.reset(new double[cells]());
    out.contactForce.reset(new double[std::size_t(stepCount)]());
    double* X = out.displacement.get();
    double* velocity = out.velocity.get();
    double* acceleration = out.acceleration.get();
    double* force = out.contactForce.get();
    double M[64] = {}, C[64] = {}, K[64] = {}, F[8] = {}, x0[8], v0[8];
    F[2] = c.motorTorqueSi;
    F[3] = c.loadTorqueSi;
    c.assembleMassMatrix(n, M);
    initialState(n, x0, v0, c.omega, c.r2 / c.r1);
    const double dt = c.timeStep, dt2 = power(dt, 2.0);
    const double rb1 = std::cos(c.alpha) * c.r1, rb2 = std::cos(c.alpha) * c.r2;
    const double meq = equivalentMeshMass(c);
    const auto meshDamping = [&](double k) {
        return std::sqrt(std::fabs(k) * meq) * c.zeta1 * 2.0;
    };
    double fr[3], A1[64], A2[64], A3[64], B[64], rhs[8];

    // Start-up as the solver does it: the mesh at angle 0, a0 = M^-1 (F - (K x0 + C v0)), x(-1).
    c.frictionAtMesh(0.0, fr);
    const double k0 = c.meshStiffness(0.0, 1.01 * c.backlash);
    c.assembleDampingStiffness(n, C, K, meshDamping(k0), k0, fr, 0.0);
    for (int i = 0; i < n; ++i) {
        double p = 0.0, q = 0.0;
        for (int k2 = 0; k2 < n; ++k2) p = p + K[i * n + k2] * x0[k2];
        for (int k2 = 0; k2 < n; ++k2) q = q + C[i * n + k2] * v0[k2];
        rhs[i] = 1.0 * F[i] + (-1.0) * (1.0 * p + 1.0 * q);
    }
    for (int i = 0; i < 64; ++i) A3[i] = M[i];
    invertMatrix(A3, B, n);
    for (int i = 0; i < n; ++i) {
        double a0 = 0.0;
        for (int k2 = 0; k2 < n; ++k2) a0 = a0 + B[i * n + k2] * rhs[k2];
        acceleration[i * stepCount + 0] = acceleration[i * stepCount + 1] = a0;
        X[i * stepCount + 0] = (dt2 * 0.5) * a0 + 1.0 * ((-dt) * v0[i] + 1.0 * x0[i]);
        X[i * stepCount + 1] = x0[i];
        velocity[i * stepCount + 0] = velocity[i * stepCount + 1] = v0[i];
    }
    force[0] = meshDamping(k0) * (rb1 * v0[0] + rb2 * v0[1] + v0[4] - v0[5]) +
               k0 * (rb1 * X[0] + rb2 * X[stepCount] + X[4 * stepCount] - X[5 * stepCount]);

    const double h = 1.0 / dt, cMinus = -0.5 * h, g = 1.0 / dt2, g2 = g * (-2.0), cPlus = h * 0.5;
    double meshAngle = X[0], d = 1.01 * c.backlash;
    for (int s = 1; s <= stepCount - 2; ++s) {
        meshAngle = (X[s] - X[s - 1]) + meshAngle;
        if (meshAngle > c.contactAngle) meshAngle = meshAngle - c.pitchAngle;
        c.frictionAtMesh(meshAngle, fr);
        const double k = c.meshStiffness(meshAngle, d);
        c.assembleDampingStiffness(n, C, K, meshDamping(k), k, fr, meshAngle);
        for (int i = 0; i < 64; ++i) {
            A1[i] = g * M[i] + cMinus * C[i];
            A2[i] = 1.0 * K[i] + g2 * M[i];
            A3[i] = g * M[i] + cPlus * C[i];
        }
        for (int i = 0; i < n; ++i) {
            double p = 0.0, q = 0.0;
            for (int k2 = 0; k2 < n; ++k2) p = p + A1[i * n + k2] * X[k2 * stepCount + s - 1];
            for (int k2 = 0; k2 < n; ++k2) q = q + A2[i * n + k2] * X[k2 * stepCount + s];
            rhs[i] = 1.0 * F[i] + (-1.0) * (1.0 * p + 1.0 * q);
        }
        invertMatrix(A3, B, n);
        for (int i = 0; i < n; ++i) {
            double x = 0.0;
            for (int k2 = 0; k2 < n; ++k2) x = x + B[i * n + k2] * rhs[k2];
            X[i * stepCount + s + 1] = x;
        }
        d = rb1 * X[s + 1] + rb2 * X[stepCount + s + 1] + X[4 * stepCount + s + 1] -
            X[5 * stepCount + s + 1];
    }
    // The same post-pass: central differences and the contact force.
    const double halfOverDt = 0.5 / dt, overDt2 = 1.0 / dt2;
    for (int j = 1; j <= stepCount - 2; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t at = std::size_t(i) * stepCount + j;
            velocity[at] = (X[at + 1] - X[at - 1]) * halfOverDt;
            acceleration[at] = ((X[at + 1] - 2.0 * X[at]) + X[at - 1]) * overDt2;
        }
        const double delta =
            rb1 * X[j] + (rb2 * X[stepCount + j] + X[4 * stepCount + j]) - X[5 * stepCount + j];
        const double kj = c.meshStiffness(X[j], delta);
        const double rate = rb1 * velocity[j] + rb2 * velocity[stepCount + j] +
                            velocity[4 * stepCount + j] - velocity[5 * stepCount + j];
        force[j] = meshDamping(kj) * rate + kj * delta;
    }
}

}  // namespace kinevar::yardstick
