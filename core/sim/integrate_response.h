// The explicit central-difference solver of M x'' + C x' + K x = F with mesh-dependent C and K.
#pragma once

#include <cstddef>
#include <functional>

#include "model/gear_pair_case.h"
#include "sim/periodic_stepper.h"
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
    NonFiniteState,      // the state stopped being finite (the response diverged); nothing went
                         // to the sink
    UnsupportedStep,     // the fast step was asked of the classic model, whose step is exact
};

struct SolverReport {
    SolverStatus status = SolverStatus::Completed;
    int stepCount = 0;
    std::size_t bytesRequested = 0;  // storage asked for (set on StorageUnavailable)
    int failedStep = -1;             // step s that could not be solved; 0 is the start-up
    double failedTime = 0.0;         // time of the state step s computes [s] (s x dt)
    int firstBackFlankStep = -1;  // classic: first step whose deflection fell below -2 x backlash
    double minDeflection = 0.0;   // smallest mesh deflection of the step loop [m]
    int separatedSteps = 0;       // periodic: steps with the flanks apart (inside the play)
    int backFlankSteps = 0;       // periodic: steps in contact on the back flanks
};

// Notes `status` in the report, when there is one, and returns `result`: the runs' way out.
int noteStatus(SolverReport* report, SolverStatus status, int result);

// The same for a run stopped at `step` (time step x dt), which is noted too; returns 0.
int noteStopAtStep(SolverReport* report, SolverStatus status, int step, double dt);

// Integrates the prepared model (M, F, x0, v0 from the run; C and K zeroed) over the case's
// turnCount turns and hands the four histories to `sink` once. The case's mesh model chooses the
// step: the classic model's own (exact to the bit, whatever `method`), or the periodic model's,
// dense or fast (eight degrees of freedom only). Returns 1 when the run was carried out, -1 when
// storage was not available, no valid step count follows from omega and dt, or the step method
// does not apply, 0 when it stopped on a singular matrix or a state that is no longer finite, or
// was cancelled. `report`, when given, receives the details.
int integrateResponse(const GearPairCase& gearCase, int n, const double* M, double* C, double* K,
                      const double* F, const double* x0, const double* v0, double omega, double dt,
                      ResultSink& sink, const ProgressFn& progress = {},
                      SolverReport* report = nullptr, StepMethod method = StepMethod::Dense);

}  // namespace kinevar
