#include "linalg/kernels.h"

#include <cstddef>

namespace kinevar {

// Indexes are formed in size_t: a history can hold more elements than an int can count.

void scaledSum(const double* x, const double* y, double* z, int rows, int cols, double a,
               double b) {
    if (rows <= 0 || cols <= 0) return;
    const std::size_t count = std::size_t(rows) * std::size_t(cols);
    for (std::size_t i = 0; i < count; ++i) z[i] = a * x[i] + b * y[i];
}

void copyValues(const double* source, double* destination, int rows, int cols) {
    if (rows <= 0 || cols <= 0) return;
    const std::size_t count = std::size_t(rows) * std::size_t(cols);
    for (std::size_t i = 0; i < count; ++i) destination[i] = source[i];
}

void storeColumn(const double* values, double* history, int count, int stride, int column) {
    for (int i = 0; i < count; ++i)
        history[std::size_t(column) + std::size_t(i) * std::size_t(stride)] = values[i];
}

void multiplyMatrix(const double* A, const double* B, double* P, int n, int m) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum = sum + A[i * n + k] * B[k * m + j];
            P[i * m + j] = sum;
        }
    }
}

void multiplyByColumn(const double* A, const double* history, double* out, int column, int n,
                      int stride) {
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
            sum = sum + A[i * n + k] *
                            history[std::size_t(column) + std::size_t(k) * std::size_t(stride)];
        out[i] = sum;
    }
}

}  // namespace kinevar
