#include "modal/natural_modes.h"
#include "model/units.h"

#include <Eigen/Dense>
#include <cmath>
#include <limits>

namespace kinevar {
namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Largest component positive, so that a mode prints the same on every run.
void fixSign(std::array<double, kDofCount>& shape) {
    int largest = 0;
    for (int i = 1; i < kDofCount; ++i)
        if (std::fabs(shape[i]) > std::fabs(shape[largest])) largest = i;
    if (shape[largest] < 0.0)
        for (double& x : shape) x = -x;
}

}  // namespace

UndampedEigen undampedEigen(int n, const double* M, const double* K, bool withShapes) {
    const Eigen::Map<const RowMajorMatrix> mass(M, n, n), stiffness(K, n, n);
    const int options =
        (withShapes ? Eigen::ComputeEigenvectors : Eigen::EigenvaluesOnly) | Eigen::Ax_lBx;
    const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> solver(stiffness, mass,
                                                                           options);
    UndampedEigen result;
    if (solver.info() != Eigen::Success) return result;
    result.solved = true;
    result.omegaSquared.assign(solver.eigenvalues().begin(), solver.eigenvalues().end());
    if (withShapes) {
        const Eigen::MatrixXd& vectors = solver.eigenvectors();
        result.shapes.assign(vectors.data(), vectors.data() + vectors.size());
    }
    return result;
}

std::vector<NaturalMode> naturalModes(const GearPairCase& c, double meshStiffness) {
    const ModelMatrices m = modelMatrices(c, meshStiffness);
    const UndampedEigen eigen = undampedEigen(kDofCount, m.M.data(), m.K.data());
    std::vector<NaturalMode> modes;
    if (!eigen.solved) return modes;
    const SiteStiffness sites = stiffnessBySite(c, meshStiffness);
    const double largest = eigen.omegaSquared.back();
    const double twoPi = 2.0 * kPi;
    for (int i = 0; i < kDofCount; ++i) {
        NaturalMode mode;
        const double lambda = eigen.omegaSquared[i];
        std::copy_n(eigen.shapes.begin() + i * kDofCount, kDofCount, mode.shape.begin());
        fixSign(mode.shape);
        mode.kineticShares = kineticEnergyShares(m.M, mode.shape);
        mode.rigidBody = lambda <= kRigidBodyTolerance * largest;
        if (mode.rigidBody) {
            mode.strainShares.fill(std::numeric_limits<double>::quiet_NaN());
        } else {
            mode.frequencyHz = std::sqrt(lambda) / twoPi;
            mode.strainShares = strainEnergyShares(sites, mode.shape);
        }
        modes.push_back(mode);
    }
    return modes;
}

double highestAngularFrequency(const GearPairCase& c, double meshStiffness) {
    const ModelMatrices m = modelMatrices(c, meshStiffness);
    const UndampedEigen eigen = undampedEigen(kDofCount, m.M.data(), m.K.data(), false);
    if (!eigen.solved) return std::numeric_limits<double>::quiet_NaN();
    return std::sqrt(eigen.omegaSquared.back());
}

}  // namespace kinevar
