#include "sweep/mode_crossings.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

#include "mesh/mesh_model.h"
#include "mesh/system_matrices.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;
using Matrix = Eigen::Matrix<double, n, n, Eigen::RowMajor>;

ModeSet modesAt(const GearPairCase& c, const char* level, double k) {
    Matrix M = Matrix::Zero(), C = Matrix::Zero(), K = Matrix::Zero();
    c.assembleMassMatrix(n, M.data());
    const double noFriction[3] = {0.0, 0.0, 0.0};
    c.assembleDampingStiffness(n, C.data(), K.data(), 0.0, k, noFriction, 0.0);
    // M is diagonal: M^-1/2 K M^-1/2 is symmetric with the eigenvalues of M^-1 K.
    const Eigen::Matrix<double, n, 1> scale = M.diagonal().cwiseSqrt().cwiseInverse();
    const Matrix S = scale.asDiagonal() * K * scale.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Matrix> solver(S);
    const double rb1 = std::cos(c.alpha) * c.r1, rb2 = std::cos(c.alpha) * c.r2;
    const double pi = std::acos(-1.0);

    ModeSet set{level, k, {}};
    for (int i = 0; i < n; ++i) {
        const double lambda = std::max(0.0, solver.eigenvalues()[i]);
        const Eigen::Matrix<double, n, 1> shape = scale.asDiagonal() * solver.eigenvectors().col(i);
        const double strain = shape.dot(K * shape);
        const double mesh = k * std::pow(meshDeflection(rb1, rb2, shape.data()), 2.0);
        set.modes.push_back({std::sqrt(lambda) / (2.0 * pi), strain > 0.0 ? mesh / strain : 0.0});
    }
    return set;
}

}  // namespace

ModalSummary modalSummary(const GearPairCase& c, double fromRpm, double toRpm) {
    const MeshModel model = buildMeshModel(c);
    ModalSummary summary;
    summary.sets.push_back(modesAt(c, "single", singleContactStiffness(model)));
    summary.sets.push_back(modesAt(c, "mean", meanStiffness(model)));
    summary.sets.push_back(modesAt(c, "max", peakStiffness(model)));
    const ModeSet& mean = summary.sets[1];
    for (std::size_t i = 0; i < mean.modes.size(); ++i) {
        const double f = mean.modes[i].frequency;
        if (!(f > 0.0)) continue;
        for (int j = 1; j <= kHighestMeshOrder; ++j) {
            const double speed = 60.0 * f / (j * c.z1);
            if (speed >= fromRpm && speed <= toRpm)
                summary.crossings.push_back({int(i) + 1, j, f, speed});
        }
    }
    std::sort(summary.crossings.begin(), summary.crossings.end(),
              [](const ModeCrossing& a, const ModeCrossing& b) { return a.speedRpm < b.speedRpm; });
    return summary;
}

}  // namespace kinevar
