#include "linalg/invert.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace kinevar {
namespace {

// Orders up to this use pivot marks on the stack, so the solver's step loop allocates nothing.
constexpr int kStackOrder = 32;

// Order 8, the solver's: the same arithmetic in the same order as `eliminate`, with the row
// updates written as vectors of two lanes, so that they run element-wise in SIMD registers.
// Every lane is one product and one difference, rounded as the scalar code rounds them.
using Lanes = double __attribute__((vector_size(16)));

inline Lanes lanesAt(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeLanes(double* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// row = row - f pivot over 8 entries.
inline void reduceRow(double* row, double f, const double* pivot) {
    for (int l = 0; l < 8; l += 2) storeLanes(row + l, lanesAt(row + l) - f * lanesAt(pivot + l));
}

inline void scaleRow(double* row, double r) {
    for (int l = 0; l < 8; l += 2) storeLanes(row + l, lanesAt(row + l) * r);
}

inline void swapRows(double* x, double* y) {
    for (int l = 0; l < 8; l += 2) {
        const Lanes kept = lanesAt(x + l);
        storeLanes(x + l, lanesAt(y + l));
        storeLanes(y + l, kept);
    }
}

int eliminate8(double* A, double* B) {
    constexpr int n = 8;
    for (int i = 0; i < n * n; ++i) B[i] = 0.0;
    for (int i = 0; i < n; ++i) B[i * n + i] = 1.0;

    int free[n] = {0, 1, 2, 3, 4, 5, 6, 7};  // rows and columns not yet pivoted, ascending
    int freeCount = n;
    for (int pass = 0; pass < n; ++pass) {
        double largest = 0.0;
        int pivotRow = -1, pivotCol = -1;
        for (int fi = 0; fi < freeCount; ++fi) {
            const double* row = A + free[fi] * n;
            for (int fj = 0; fj < freeCount; ++fj) {
                const double magnitude = std::fabs(row[free[fj]]);
                if (magnitude >= largest) {
                    largest = magnitude;
                    pivotRow = free[fi];
                    pivotCol = free[fj];
                }
            }
        }
        if (pivotRow < 0) return 0;

        const int c = pivotCol;
        int kept = 0;
        for (int fi = 0; fi < freeCount; ++fi)
            if (free[fi] != c) free[kept++] = free[fi];
        freeCount = kept;
        double* const pivotA = A + c * n;
        double* const pivotB = B + c * n;
        if (pivotRow != c) {
            swapRows(A + pivotRow * n, pivotA);
            swapRows(B + pivotRow * n, pivotB);
        }
        if (pivotA[c] == 0.0) return 0;

        const double r = 1.0 / pivotA[c];
        scaleRow(pivotA, r);
        scaleRow(pivotB, r);
        for (int k = 0; k < n; ++k) {
            if (k == c) continue;
            const double f = A[k * n + c];
            reduceRow(A + k * n, f, pivotA);
            reduceRow(B + k * n, f, pivotB);
        }
    }
    return 1;
}

// Any order, in place.
int eliminate(double* A, double* B, int n, char* used) {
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
        return n == 8 ? eliminate8(A, B) : eliminate(A, B, n, used.data());
    }
    std::unique_ptr<char[]> used(new (std::nothrow) char[n]());
    if (!used) return 0;
    return eliminate(A, B, n, used.get());
}

}  // namespace kinevar
