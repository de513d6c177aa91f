// The undamped natural modes of the model: the eigenpairs of K x = w^2 M x, with the mesh at a
// fixed stiffness and without friction (then K is symmetric and M diagonal and positive).
#pragma once

#include <array>
#include <vector>

#include "modal/energy_shares.h"

namespace kinevar {

// Eigenvalues below this fraction of the largest one are rounding noise around a rigid-body
// motion: the drive as a whole turns freely.
inline constexpr double kRigidBodyTolerance = 1e-9;

struct UndampedEigen {
    bool solved = false;               // false when M is not positive definite
    std::vector<double> omegaSquared;  // ascending [rad^2/s^2]
    std::vector<double> shapes;        // column-major n x n: column i goes with omegaSquared[i]
};

// Any symmetric pencil (K, M) of size n, row-major, M positive definite. Shapes are
// mass-normalised (x^T M x = 1) and only computed on request.
UndampedEigen undampedEigen(int n, const double* M, const double* K, bool withShapes = true);

struct NaturalMode {
    double frequencyHz = 0.0;  // 0 for the rigid-body mode
    bool rigidBody = false;
    std::array<double, kDofCount> shape{};  // mass-normalised, largest component positive
    StrainShares strainShares{};            // NaN for the rigid-body mode
    DofShares kineticShares{};
};

// The eight modes in ascending frequency; empty when the masses do not allow a solution.
std::vector<NaturalMode> naturalModes(const GearPairCase& derivedCase, double meshStiffness);

// Highest natural angular frequency [rad/s] with the mesh at `meshStiffness`; NaN when the masses
// do not allow a solution.
double highestAngularFrequency(const GearPairCase& derivedCase, double meshStiffness);

}  // namespace kinevar
