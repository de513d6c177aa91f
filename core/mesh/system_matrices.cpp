// Mass matrix, initial state and the mesh-dependent damping and stiffness matrices.
#include "mesh/system_matrices.h"

#include <cmath>
#include <initializer_list>

#include "model/gear_pair_case.h"
#include "model/power.h"

namespace kinevar {

void initialState(int n, double* displacement, double* velocity, double speed, double ratio) {
    for (int i = 0; i < n; ++i) {
        displacement[i] = 0.0;
        velocity[i] = 0.0;
    }
    velocity[kPinionAngle] = speed;
    velocity[kWheelAngle] = -(speed / ratio);
    velocity[kMotorAngle] = speed;
    velocity[kLoadAngle] = -(speed / ratio);
}

double equivalentMeshMass(const GearPairCase& c) {
    return (c.J1 * c.J2) / (power(c.r2, 2.0) * c.J1 + power(c.r1, 2.0) * c.J2);
}

void GearPairCase::assembleMassMatrix(int n, double* M) const {
    M[0 * n + 0] = J1;
    M[1 * n + 1] = J2;
    M[2 * n + 2] = motorInertiaSi;
    M[3 * n + 3] = loadInertiaSi;
    M[4 * n + 4] = m1;
    M[5 * n + 5] = m2;
    M[6 * n + 6] = m1;
    M[7 * n + 7] = m2;
}

namespace {

// The coefficients that C and K share in form; only the values differ.
struct MatrixTerms {
    double g;   // mesh term
    double t1;  // torsion of shaft 1 (pinion to motor)
    double t2;  // torsion of shaft 2 (wheel to load)
    double l1;  // lateral support of the pinion by shaft 1
    double l2;  // lateral support of the wheel by shaft 2
};

// Friction state of the three tooth pairs at one mesh angle.
struct PairFriction {
    double direction[3];  // +1 approach, -1 recess, 0 at the pitch point or out of contact
    double weighted[3];   // direction times friction coefficient; 0 where direction is 0
    double a1;            // effective moment arm of the mesh force on the pinion
    double a2;            // effective moment arm of the mesh force on the wheel
};

PairFriction pairFriction(const GearPairCase& c, const double friction[3], double meshAngle,
                          double rb1, double rb2) {
    const double u = rb2 / rb1;
    const double tanAlpha = std::tan(c.alpha);
    PairFriction pf{};
    int inContact = 0;
    double s1 = 0.0, s2 = 0.0;
    for (int j = 0; j < 3; ++j) {
        const double theta =
            (meshAngle + c.rollAtEngagement) + static_cast<double>(j - 1) * c.pitchAngle;
        double direction = 0.0;
        if (theta < c.rollAtEngagement) {
            continue;  // not yet engaged
        } else if (theta < tanAlpha) {
            direction = 1.0;
        } else if (theta == tanAlpha) {
            direction = 0.0;
        } else if (theta <= tanAlpha + c.recessAngle) {
            direction = -1.0;
        } else {
            continue;  // disengaged
        }
        ++inContact;
        // Pairs without a friction direction add nothing, not even a non-finite coefficient.
        if (direction == 0.0) continue;
        const double w = (u + 1.0) * tanAlpha - std::fabs(theta);
        s1 = s1 + friction[j] * direction * theta;
        s2 = s2 + direction * friction[j] * w;
        pf.direction[j] = direction;
        pf.weighted[j] = direction * friction[j];
    }
    const double pairs = inContact > 0 ? inContact : 1;
    pf.a1 = rb1 * (1.0 - s1 / pairs);
    pf.a2 = rb1 * (u - s2 / pairs);
    return pf;
}

void writeMatrix(int n, double* A, const MatrixTerms& t, const PairFriction& pf, double rb1,
                 double rb2) {
    auto at = [n, A](int i, int j) -> double& { return A[i * n + j]; };
    const double g = t.g;
    const double a1 = pf.a1, a2 = pf.a2;

    at(0, 0) = g * a1 * rb1 + t.t1;
    at(0, 1) = g * a1 * rb2;
    at(0, 2) = -t.t1;
    at(0, 4) = g * a1;
    at(0, 5) = -g * a1;

    at(1, 0) = g * a2 * rb1;
    at(1, 1) = g * a2 * rb2 + t.t2;
    at(1, 3) = -t.t2;
    at(1, 4) = g * a2;
    at(1, 5) = -g * a2;

    at(2, 0) = -t.t1;
    at(2, 2) = t.t1;

    at(3, 1) = -t.t2;
    at(3, 3) = t.t2;

    at(4, 0) = g * rb1;
    at(4, 1) = g * rb2;
    at(4, 4) = g + t.l1;
    at(4, 5) = -g;

    at(5, 0) = -g * rb1;
    at(5, 1) = -g * rb2;
    at(5, 4) = -g;
    at(5, 5) = g + t.l2;

    // Friction rows: one term per pair in contact with a friction direction.
    for (int col : {0, 1, 4, 5}) {
        at(6, col) = 0.0;
        at(7, col) = 0.0;
    }
    for (int j = 0; j < 3; ++j) {
        if (pf.direction[j] == 0.0) continue;
        const double mu = pf.weighted[j];
        at(6, 0) += -g * rb1 * mu;
        at(6, 1) += -g * rb2 * mu;
        at(6, 4) += -g * mu;
        at(6, 5) += g * mu;
        at(7, 0) += g * rb1 * mu;
        at(7, 1) += g * rb2 * mu;
        at(7, 4) += g * mu;
        at(7, 5) += -g * mu;
    }
    at(6, 6) = t.l1;
    at(7, 7) = t.l2;
}

}  // namespace

void meshForceDirection(const GearPairCase& c, const double friction[3], double meshAngle,
                        double a[kDofCount]) {
    const double rb1 = c.r1 * std::cos(c.alpha);
    const double rb2 = c.r2 * std::cos(c.alpha);
    const PairFriction pf = pairFriction(c, friction, meshAngle, rb1, rb2);
    double muSum = 0.0;
    for (int j = 0; j < 3; ++j)
        if (pf.direction[j] != 0.0) muSum += pf.weighted[j];
    a[kPinionAngle] = pf.a1;
    a[kWheelAngle] = pf.a2;
    a[kMotorAngle] = 0.0;
    a[kLoadAngle] = 0.0;
    a[kPinionX] = 1.0;
    a[kWheelX] = -1.0;
    a[kPinionY] = -muSum;
    a[kWheelY] = muSum;
}

void GearPairCase::assembleDampingStiffness(int n, double* C, double* K, double cMesh, double kMesh,
                                            const double friction[3], double meshAngle) const {
    const double rb1 = r1 * std::cos(alpha);
    const double rb2 = r2 * std::cos(alpha);
    const PairFriction pf = pairFriction(*this, friction, meshAngle, rb1, rb2);
    writeMatrix(n, C,
                {cMesh, shaft1TorsionDamping, shaft2TorsionDamping, shaft1LateralDamping,
                 shaft2LateralDamping},
                pf, rb1, rb2);
    writeMatrix(n, K,
                {kMesh, shaft1TorsionStiffness, shaft2TorsionStiffness, shaft1BendingStiffness,
                 shaft2BendingStiffness},
                pf, rb1, rb2);
}

}  // namespace kinevar
