#include "modal/damped_modes.h"
#include "model/units.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "modal/natural_modes.h"

namespace kinevar {
namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Columns of `basis` that span the directions `matrix` sends to zero, within `tolerance` times
// its largest singular value (everything when the matrix is zero).
Eigen::MatrixXd nullDirections(const Eigen::MatrixXd& matrix, const Eigen::MatrixXd& basis) {
    if (basis.cols() == 0) return basis;
    const Eigen::MatrixXd image = matrix * basis;
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(image, Eigen::ComputeFullV);
    const double scale = matrix.norm();
    std::vector<Eigen::Index> kept;
    for (Eigen::Index j = 0; j < basis.cols(); ++j) {
        const double sigma = j < svd.singularValues().size() ? svd.singularValues()[j] : 0.0;
        if (sigma <= kRigidBodyTolerance * scale) kept.push_back(j);
    }
    Eigen::MatrixXd directions(basis.rows(), Eigen::Index(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        directions.col(Eigen::Index(i)) = basis * svd.matrixV().col(kept[i]);
    return directions;
}

// A shape divided by its largest component: the same shape on every run, whatever the phase the
// eigenvalue solver gave it.
ComplexShape scaledShape(const std::vector<std::complex<double>>& shape) {
    std::size_t largest = 0;
    for (std::size_t i = 1; i < shape.size(); ++i)
        if (std::abs(shape[i]) > std::abs(shape[largest])) largest = i;
    ComplexShape scaled{};
    for (std::size_t i = 0; i < scaled.size() && i < shape.size(); ++i)
        scaled[i] = shape[largest] == 0.0 ? shape[i] : shape[i] / shape[largest];
    return scaled;
}

}  // namespace

std::vector<StateSpaceRoot> stateSpaceRoots(int n, const double* M, const double* C,
                                            const double* K) {
    const Eigen::Map<const RowMajorMatrix> mass(M, n, n), damping(C, n, n), stiffness(K, n, n);
    // With M = L L^T and q = L^T x, q'' + Cq q' + Kq q = 0, Cq = L^-1 C L^-T, Kq = L^-1 K L^-T.
    const Eigen::LLT<Eigen::MatrixXd> cholesky(mass);
    if (cholesky.info() != Eigen::Success) return {};
    const auto L = cholesky.matrixL();
    // L^-1 A L^-T = (L^-1 (L^-1 A)^T)^T
    const auto congruent = [&L](const Eigen::MatrixXd& A) -> Eigen::MatrixXd {
        return L.solve(Eigen::MatrixXd(L.solve(A).transpose())).transpose();
    };
    const Eigen::MatrixXd kq = congruent(stiffness), cq = congruent(damping);
    const Eigen::MatrixXcd lt = Eigen::MatrixXd(cholesky.matrixU()).cast<std::complex<double>>();
    // x = L^-T q; the scale of a shape does not matter.
    const auto shapeOf = [&lt, n](const Eigen::VectorXcd& q) {
        const Eigen::VectorXcd x = lt.triangularView<Eigen::Upper>().solve(q);
        return std::vector<std::complex<double>>(x.data(), x.data() + n);
    };

    // The motions the springs do not resist, found from Kq alone with a tolerance relative to its
    // largest eigenvalue: whatever the damping, a root at 0 is never confused with a slow root of
    // a heavily damped mode. Those the dampers do not resist either (the free rotation of the
    // drive) decouple exactly: each is a double root at 0, taken out before the eigenvalue
    // problem. Those the dampers do resist each leave one root at 0 in what remains.
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> springs(kq);
    if (springs.info() != Eigen::Success) return {};
    const double largest = springs.eigenvalues().cwiseAbs().maxCoeff();
    std::vector<Eigen::Index> unresisted;
    for (Eigen::Index i = 0; i < n; ++i)
        if (std::fabs(springs.eigenvalues()[i]) <= kRigidBodyTolerance * largest)
            unresisted.push_back(i);
    Eigen::MatrixXd free(n, Eigen::Index(unresisted.size()));
    for (std::size_t i = 0; i < unresisted.size(); ++i)
        free.col(Eigen::Index(i)) = springs.eigenvectors().col(unresisted[i]);
    const Eigen::MatrixXd rigid = nullDirections(cq, free);
    const Eigen::Index rigidCount = rigid.cols();
    const Eigen::Index dampedFreeCount = free.cols() - rigidCount;

    std::vector<StateSpaceRoot> roots;
    for (Eigen::Index i = 0; i < rigidCount; ++i) {
        const Eigen::VectorXcd q = rigid.col(i).cast<std::complex<double>>();
        for (int twice = 0; twice < 2; ++twice) roots.push_back({0.0, shapeOf(q), true});
    }

    // The rest, in an orthonormal basis W of the complement: Kq and Cq map it onto itself.
    Eigen::MatrixXd W = Eigen::MatrixXd::Identity(n, n);
    if (rigidCount > 0) {
        const Eigen::HouseholderQR<Eigen::MatrixXd> qr(rigid);
        W = Eigen::MatrixXd(qr.householderQ()).rightCols(n - rigidCount);
    }
    const Eigen::Index m = W.cols();
    if (m == 0) return roots;
    const Eigen::MatrixXd kr = W.transpose() * kq * W, cr = W.transpose() * cq * W;
    // The state (w0 q, q') with w0 near the highest frequency puts every block of the
    // first-order matrix on the same scale.
    const double w0 = std::sqrt(std::max(kr.diagonal().maxCoeff(), 1e-300));
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(2 * m, 2 * m);
    a.topRightCorner(m, m) = w0 * Eigen::MatrixXd::Identity(m, m);
    a.bottomLeftCorner(m, m) = -kr / w0;
    a.bottomRightCorner(m, m) = -cr;
    const Eigen::EigenSolver<Eigen::MatrixXd> solver(a);
    if (solver.info() != Eigen::Success) return {};

    const std::size_t first = roots.size();
    for (Eigen::Index i = 0; i < 2 * m; ++i) {
        const Eigen::VectorXcd z = solver.eigenvectors().col(i).head(m);
        roots.push_back({solver.eigenvalues()[i], shapeOf(W.cast<std::complex<double>>() * z)});
    }
    // A free motion that a damper resists: one root at 0 each, the smallest ones.
    std::vector<std::size_t> order(roots.size() - first);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = first + i;
    std::stable_sort(order.begin(), order.end(), [&roots](std::size_t p, std::size_t q) {
        return std::abs(roots[p].s) < std::abs(roots[q].s);
    });
    for (Eigen::Index i = 0; i < dampedFreeCount && i < Eigen::Index(order.size()); ++i) {
        roots[order[std::size_t(i)]].s = 0.0;
        roots[order[std::size_t(i)]].zero = true;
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
    const double twoPi = 2.0 * kPi;
    for (const StateSpaceRoot& root : roots) {
        if (root.zero) {
            ++result.rigidBodyRoots;
            continue;
        }
        const double magnitude = std::abs(root.s);
        if (root.s.imag() < 0.0) continue;  // the conjugate of a mode kept below
        const ComplexShape shape = scaledShape(root.shape);
        std::array<double, kDofCount> re{}, im{};
        for (int i = 0; i < kDofCount; ++i) {
            re[i] = shape[i].real();
            im[i] = shape[i].imag();
        }
        const StrainShares strain = strainEnergyShares(sites, re, im);
        const DofShares kinetic = kineticEnergyShares(m.M, re, im);
        if (root.s.imag() == 0.0) {
            result.overdamped.push_back({-root.s.real(), strain, kinetic, shape});
            continue;
        }
        result.modes.push_back({root.s.imag() / twoPi, magnitude / twoPi,
                                -root.s.real() / magnitude, strain, kinetic, shape});
    }
    std::sort(result.modes.begin(), result.modes.end(), [](const auto& a, const auto& b) {
        return a.naturalFrequencyHz < b.naturalFrequencyHz;
    });
    std::sort(result.overdamped.begin(), result.overdamped.end(),
              [](const auto& a, const auto& b) { return a.rate < b.rate; });
    return result;
}

}  // namespace kinevar
