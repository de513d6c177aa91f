// Small dense kernels of the solver, on caller-owned row-major arrays. They allocate nothing and
// accumulate sums in ascending index order, so results are reproducible to the last bit.
// Note the argument orders: they differ from kernel to kernel.
#pragma once

namespace kinevar {

// z[i] = a * x[i] + b * y[i] for i < rows * cols; z may alias x or y.
void scaledSum(const double* x, const double* y, double* z, int rows, int cols, double a, double b);

// destination[i] = source[i] for i < rows * cols.
void copyValues(const double* source, double* destination, int rows, int cols);

// history[column + i * stride] = values[i] for i < count.
void storeColumn(const double* values, double* history, int count, int stride, int column);

// P = A * B with A n x n and B, P n x m; P must not alias A or B.
void multiplyMatrix(const double* A, const double* B, double* P, int n, int m);

// out = A * (the history column starting at `column` with the given stride).
void multiplyByColumn(const double* A, const double* history, double* out, int column, int n,
                      int stride);

}  // namespace kinevar
