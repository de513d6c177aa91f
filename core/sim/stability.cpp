#include "sim/stability.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "mesh/system_matrices.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;
using Matrix = std::array<double, n * n>;

// Largest eigenvalue of a symmetric matrix by cyclic Jacobi rotations.
double largestEigenvalue(Matrix a) {
    for (int sweep = 0; sweep < 100; ++sweep) {
        double offDiagonal = 0.0, diagonal = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                (i == j ? diagonal : offDiagonal) += a[i * n + j] * a[i * n + j];
        if (offDiagonal <= 1e-24 * diagonal) break;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (apq == 0.0) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                const double t =
                    std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < n; ++k) {  // columns p and q
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {  // rows p and q
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
            }
        }
    }
    double largest = 0.0;
    for (int i = 0; i < n; ++i) largest = std::max(largest, a[i * n + i]);
    return largest;
}

}  // namespace

double highestNaturalFrequency(const GearPairCase& gc) {
    Matrix M{}, C{}, K{};
    gc.assembleMassMatrix(n, M.data());
    const double noFriction[3] = {0.0, 0.0, 0.0};
    gc.assembleDampingStiffness(n, C.data(), K.data(), 0.0, gc.kMax, noFriction, 0.0);
    // M^-1/2 K M^-1/2 is symmetric (K is without friction) and has the eigenvalues of M^-1 K.
    Matrix S{};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            S[i * n + j] = K[i * n + j] / std::sqrt(M[i * n + i] * M[j * n + j]);
    return std::sqrt(largestEigenvalue(S));
}

std::int64_t smallestStablePointsPerTurn(const GearPairCase& gc, double omegaMax) {
    // dt = 2 pi / (ppt omega) <= 2 / omegaMax  <=>  ppt >= pi omegaMax / omega
    const double pi = std::acos(-1.0);
    return static_cast<std::int64_t>(std::ceil(pi * omegaMax / gc.omega));
}

}  // namespace kinevar
