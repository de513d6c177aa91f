// Obtaining the histories of a run and the central differences that fill them after the step
// loop, shared by the classic and the periodic runs.
#pragma once

#include "sim/run_histories.h"

namespace kinevar {

// Obtains the four histories for h.n and h.stepCount; false when one cannot be obtained. The
// solver writes every element except the last column of the derived histories, which is cleared
// here so that no element is ever undefined.
bool obtainHistories(RunHistories& h);

// Velocity and acceleration of every degree of freedom at column j (1 <= j <= stepCount - 2)
// from the displacement columns j - 1, j and j + 1.
inline void centralDifferences(RunHistories& h, int j, double halfOverDt, double overDt2) {
    const double* X = h.displacement.get();
    for (int i = 0; i < h.n; ++i) {
        const std::size_t at = h.index(i, j);
        h.velocity[at] = (X[at + 1] - X[at - 1]) * halfOverDt;
        h.acceleration[at] = ((X[at + 1] - 2.0 * X[at]) + X[at - 1]) * overDt2;
    }
}

// The first column whose velocity, acceleration or contact force is not finite, or -1. Finite
// displacements can still give differences that overflow.
int firstNonFiniteColumn(const RunHistories& h);

}  // namespace kinevar
