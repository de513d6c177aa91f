// Gauss-Jordan inversion with full pivoting.
#pragma once

namespace kinevar {

// Inverts the n x n row-major matrix A into B. A is used as workspace and destroyed.
// Returns 1 on success, 0 when a pivot is exactly zero (singular) or no pivot qualifies (NaN).
// Among pivot candidates of equal magnitude the last one in row-by-row order wins.
int invertMatrix(double* A, double* B, int n);

}  // namespace kinevar
