#include "modal/damped_modes.h"
#include "model/units.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace kinevar {
namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Roots below this fraction of the reference frequency are the rigid-body pair at 0.
constexpr double kRigidRootTolerance = 1e-6;

}  // namespace

std::vector<StateSpaceRoot> stateSpaceRoots(int n, const double* M, const double* C,
                                            const double* K) {
    const Eigen::Map<const RowMajorMatrix> mass(M, n, n), damping(C, n, n), stiffness(K, n, n);
    // With M = L L^T and q = L^T x, q'' + Cq q' + Kq q = 0, Cq = L^-1 C L^-T, Kq = L^-1 K L^-T.
    // The state (w0 q, q') with w0 near the highest frequency puts every block of the
    // first-order matrix on the same scale.
    const Eigen::LLT<Eigen::MatrixXd> cholesky(mass);
    if (cholesky.info() != Eigen::Success) return {};
    const auto L = cholesky.matrixL();
    // L^-1 A L^-T = (L^-1 (L^-1 A)^T)^T
    const auto congruent = [&L](const Eigen::MatrixXd& A) -> Eigen::MatrixXd {
        return L.solve(Eigen::MatrixXd(L.solve(A).transpose())).transpose();
    };
    const Eigen::MatrixXd kq = congruent(stiffness), cq = congruent(damping);
    const double w0 = std::sqrt(std::max(kq.diagonal().maxCoeff(), 1e-300));

    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(2 * n, 2 * n);
    a.topRightCorner(n, n) = w0 * Eigen::MatrixXd::Identity(n, n);
    a.bottomLeftCorner(n, n) = -kq / w0;
    a.bottomRightCorner(n, n) = -cq;
    const Eigen::EigenSolver<Eigen::MatrixXd> solver(a);
    if (solver.info() != Eigen::Success) return {};

    const Eigen::MatrixXcd lt = Eigen::MatrixXd(cholesky.matrixU()).cast<std::complex<double>>();
    std::vector<StateSpaceRoot> roots;
    for (int i = 0; i < 2 * n; ++i) {
        // x = L^-T q = L^-T z / w0; the scale does not matter.
        const Eigen::VectorXcd z = solver.eigenvectors().col(i).head(n);
        const Eigen::VectorXcd x = lt.triangularView<Eigen::Upper>().solve(z);
        roots.push_back({solver.eigenvalues()[i], {x.data(), x.data() + n}});
    }
    return roots;
}

DampedModes dampedModes(const GearPairCase& c, double meshStiffness) {
    const ModelMatrices m = modelMatrices(c, meshStiffness);
    const std::vector<StateSpaceRoot> roots =
        stateSpaceRoots(kDofCount, m.M.data(), m.C.data(), m.K.data());
    DampedModes result;
    if (roots.empty()) return result;
    result.solved = true;
    const SiteStiffness sites = stiffnessBySite(c, meshStiffness);
    double scale = 0.0;
    for (const StateSpaceRoot& root : roots) scale = std::max(scale, std::abs(root.s));
    const double twoPi = 2.0 * kPi;
    for (const StateSpaceRoot& root : roots) {
        const double magnitude = std::abs(root.s);
        if (magnitude <= kRigidRootTolerance * scale) {
            ++result.rigidBodyRoots;
            continue;
        }
        if (root.s.imag() < 0.0) continue;  // the conjugate of a mode kept below
        std::array<double, kDofCount> re{}, im{};
        for (int i = 0; i < kDofCount; ++i) {
            re[i] = root.shape[i].real();
            im[i] = root.shape[i].imag();
        }
        const StrainShares strain = strainEnergyShares(sites, re, im);
        const DofShares kinetic = kineticEnergyShares(m.M, re, im);
        if (root.s.imag() == 0.0) {
            result.overdamped.push_back({-root.s.real(), strain, kinetic});
            continue;
        }
        result.modes.push_back({root.s.imag() / twoPi, magnitude / twoPi,
                                -root.s.real() / magnitude, strain, kinetic});
    }
    std::sort(result.modes.begin(), result.modes.end(), [](const auto& a, const auto& b) {
        return a.naturalFrequencyHz < b.naturalFrequencyHz;
    });
    std::sort(result.overdamped.begin(), result.overdamped.end(),
              [](const auto& a, const auto& b) { return a.rate < b.rate; });
    return result;
}

}  // namespace kinevar
