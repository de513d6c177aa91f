// The initial state of the eight degrees of freedom. The mass, damping and stiffness builders
// are members of GearPairCase (they read it); this file holds the one that does not.
#pragma once

#include <array>
#include <cmath>

namespace kinevar {

// Degrees of freedom, in the order of every vector, matrix and result-file column.
enum Dof : int {
    kPinionAngle = 0,
    kWheelAngle = 1,
    kMotorAngle = 2,
    kLoadAngle = 3,
    kPinionX = 4,
    kWheelX = 5,
    kPinionY = 6,
    kWheelY = 7,
};
inline constexpr int kDofCount = 8;

// A vector over the degrees of freedom (a state, a rate, a load), and a matrix over them, row by
// row.
using DofVector = std::array<double, kDofCount>;
using DofMatrix = std::array<double, kDofCount * kDofCount>;

struct GearPairCase;

// Equivalent mass of the mesh along the line of action, J1 J2 / (r2^2 J1 + r1^2 J2), with the
// reference pitch radii: it sets the mesh damping and the mesh natural frequency.
double equivalentMeshMass(const GearPairCase& gearCase);

// Mesh damping coefficient for a mesh stiffness k: 2 zeta sqrt(|k| meq), evaluated as
// sqrt(|k| meq) zeta 2 (the run's order, which its result files keep).
inline double meshDampingCoefficient(double k, double meq, double zeta) {
    return std::sqrt(std::fabs(k) * meq) * zeta * 2.0;
}

// Mesh deflection along the line of action for a state (or rate) vector u, with the base radii:
// rb1 u[0] + rb2 u[1] + u[4] - u[5], evaluated left to right. Positive: working flanks pressed
// together; 0 in rigid rolling, since the wheel turns the other way.
inline double meshDeflection(double rb1, double rb2, const double* u) {
    return rb1 * u[kPinionAngle] + rb2 * u[kWheelAngle] + u[kPinionX] - u[kWheelX];
}

// The direction in which the mesh force acts on the eight degrees of freedom: the mesh part of
// the stiffness (and damping) matrix is k a b^T, with b^T u the mesh deflection, and
// a = (a1, a2, 0, 0, 1, -1, -muSum, muSum) carries the friction moment arms and friction rows of
// the pairs in contact at this mesh angle.
void meshForceDirection(const GearPairCase& gearCase, const double friction[3], double meshAngle,
                        double a[kDofCount]);

// Zero displacements; pinion and motor at `speed`, wheel and load at -speed / ratio.
void initialState(int n, double* displacement, double* velocity, double speed, double ratio);

}  // namespace kinevar
