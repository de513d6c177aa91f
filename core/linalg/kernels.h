// Small dense kernels of the solver, on caller-owned row-major arrays. They allocate nothing and
// accumulate sums in ascending index order, so results are reproducible to the last bit. They are
// inline because they sit in the solver's innermost loop. Note the argument orders: they differ
// from kernel to kernel. Indexes are formed in size_t: a history can hold more elements than an
// int can count.
#pragma once

#include <cstddef>

namespace kinevar {

// z[i] = a * x[i] + b * y[i] for i < rows * cols; z may alias x or y.
inline void scaledSum(const double* x, const double* y, double* z, int rows, int cols, double a,
                      double b) {
    if (rows <= 0 || cols <= 0) return;
    const std::size_t count = std::size_t(rows) * std::size_t(cols);
    for (std::size_t i = 0; i < count; ++i) z[i] = a * x[i] + b * y[i];
}

// destination[i] = source[i] for i < rows * cols.
inline void copyValues(const double* source, double* destination, int rows, int cols) {
    if (rows <= 0 || cols <= 0) return;
    const std::size_t count = std::size_t(rows) * std::size_t(cols);
    for (std::size_t i = 0; i < count; ++i) destination[i] = source[i];
}

// history[column + i * stride] = values[i] for i < count.
inline void storeColumn(const double* values, double* history, int count, int stride, int column) {
    for (int i = 0; i < count; ++i)
        history[std::size_t(column) + std::size_t(i) * std::size_t(stride)] = values[i];
}

// P = A * B with A n x n and B, P n x m; P must not alias A or B.
inline void multiplyMatrix(const double* A, const double* B, double* P, int n, int m) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum = sum + A[i * n + k] * B[k * m + j];
            P[i * m + j] = sum;
        }
    }
}

// out = A * (the history column starting at `column` with the given stride).
inline void multiplyByColumn(const double* A, const double* history, double* out, int column, int n,
                             int stride) {
    const double* base = history + column;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
            sum = sum + A[i * n + k] * base[std::size_t(k) * std::size_t(stride)];
        out[i] = sum;
    }
}

}  // namespace kinevar
