#include "linalg/invert.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace kinevar {
namespace {

// Orders up to this use pivot marks on the stack, so the solver's step loop allocates nothing.
constexpr int kStackOrder = 32;

// For the solver's order 8, n is a compile-time constant so that the loops unroll; the
// arithmetic and its order are the same.
template <int kFixedOrder>
int eliminate(double* A, double* B, int order, char* used) {
    const int n = kFixedOrder > 0 ? kFixedOrder : order;
    auto a = [A, n](int i, int j) -> double& { return A[i * n + j]; };
    auto b = [B, n](int i, int j) -> double& { return B[i * n + j]; };

    for (int i = 0; i < n * n; ++i) B[i] = 0.0;
    for (int i = 0; i < n; ++i) b(i, i) = 1.0;

    for (int pass = 0; pass < n; ++pass) {
        double largest = 0.0;
        int pivotRow = -1, pivotCol = -1;
        for (int i = 0; i < n; ++i) {
            if (used[i]) continue;
            for (int j = 0; j < n; ++j) {
                if (used[j]) continue;
                if (std::fabs(a(i, j)) >= largest) {
                    largest = std::fabs(a(i, j));
                    pivotRow = i;
                    pivotCol = j;
                }
            }
        }
        if (pivotRow < 0) return 0;

        const int c = pivotCol;
        used[c] = 1;
        if (pivotRow != c) {
            for (int l = 0; l < n; ++l) std::swap(a(pivotRow, l), a(c, l));
            for (int l = 0; l < n; ++l) std::swap(b(pivotRow, l), b(c, l));
        }
        if (a(c, c) == 0.0) return 0;

        const double r = 1.0 / a(c, c);
        for (int l = 0; l < n; ++l) a(c, l) = a(c, l) * r;
        for (int l = 0; l < n; ++l) b(c, l) = b(c, l) * r;

        for (int k = 0; k < n; ++k) {
            if (k == c) continue;
            const double f = a(k, c);
            for (int l = 0; l < n; ++l) a(k, l) = a(k, l) - f * a(c, l);
            for (int l = 0; l < n; ++l) b(k, l) = b(k, l) - f * b(c, l);
        }
    }
    return 1;
}

}  // namespace

int invertMatrix(double* A, double* B, int n) {
    if (n <= 0) return n == 0 ? 1 : 0;
    if (n <= kStackOrder) {
        std::array<char, kStackOrder> used{};
        return n == 8 ? eliminate<8>(A, B, n, used.data()) : eliminate<0>(A, B, n, used.data());
    }
    std::unique_ptr<char[]> used(new (std::nothrow) char[n]());
    if (!used) return 0;
    return eliminate<0>(A, B, n, used.get());
}

}  // namespace kinevar
