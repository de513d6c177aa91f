// The explicit central-difference solver of M x'' + C x' + K x = F with mesh-dependent C and K.
#pragma once

#include <cstddef>
#include <functional>

#include "model/gear_pair_case.h"
#include "sim/run_histories.h"

namespace kinevar {

// Called every few hundred steps with the steps done and the steps to do; returning false
// cancels the run.
using ProgressFn = std::function<bool(int done, int total)>;

enum class SolverStatus {
    Completed,           // the histories went to the sink
    StorageUnavailable,  // work storage or histories could not be obtained
    BadStepCount,        // omega and dt give no step count of at least 2 that fits an int
    SingularMatrix,      // a matrix to invert had a zero pivot; nothing went to the sink
    Cancelled,           // the progress callback asked to stop; nothing went to the sink
};

struct SolverReport {
    SolverStatus status = SolverStatus::Completed;
    int stepCount = 0;
    std::size_t bytesRequested = 0;  // storage asked for (set on StorageUnavailable)
    int failedStep = -1;             // step s that could not be solved; 0 is the start-up
    int firstBackFlankStep = -1;     // first step whose deflection fell below -2 x backlash
    double minDeflection = 0.0;      // smallest mesh deflection of the step loop [m]
};

// Integrates the prepared model (M, F, x0, v0 from the run; C and K zeroed) over the case's
// turnCount turns and hands the four histories to `sink` once. Returns 1 when the run was
// carried out, -1 when storage was not available or no valid step count follows from omega
// and dt, 0 when it stopped on a singular matrix or was cancelled. `report`, when given,
// receives the details.
int integrateResponse(const GearPairCase& gearCase, int n, const double* M, double* C, double* K,
                      const double* F, const double* x0, const double* v0, double omega, double dt,
                      ResultSink& sink, const ProgressFn& progress = {},
                      SolverReport* report = nullptr);

}  // namespace kinevar
