// The initial state of the eight degrees of freedom. The mass, damping and stiffness builders
// are members of GearPairCase (they read it); this file holds the one that does not.
#pragma once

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

struct GearPairCase;

// Equivalent mass of the mesh along the line of action, J1 J2 / (r2^2 J1 + r1^2 J2), with the
// reference pitch radii: it sets the mesh damping and the mesh natural frequency.
double equivalentMeshMass(const GearPairCase& gearCase);

// Zero displacements; pinion and motor at `speed`, wheel and load at -speed / ratio.
void initialState(int n, double* displacement, double* velocity, double speed, double ratio);

}  // namespace kinevar
