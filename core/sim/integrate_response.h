// The run driver: one run with histories of any mesh law, through the stepper of its law (the
// classic stepper, exact to the bit, or the phase stepper, dense or fast).
#pragma once

#include <cstddef>
#include <functional>

#include "mesh/derived_model.h"
#include "sim/run_histories.h"
#include "sim/step_values.h"

namespace kinevar {

// Called every few hundred steps with the steps done and the steps to do; returning false
// cancels the run.
using ProgressFn = std::function<bool(int done, int total)>;

enum class SolverStatus {
    Completed,           // the histories went to the sink
    StorageUnavailable,  // the histories could not be obtained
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
    // The smallest mesh deflection of the steps [m]: classic, of the states they computed and
    // the start-up's 1.01 x backlash; phase-based, of the columns they stepped from.
    double minDeflection = 0.0;
    int separatedSteps = 0;  // phase-based: steps with the flanks apart (inside the play)
    int backFlankSteps = 0;  // phase-based: steps in contact on the back flanks
};

// Where a run starts: the displacements and velocities of column 1.
struct StartState {
    DofVector displacement{};
    DofVector velocity{};
};

// Integrates the model from `start` over its case's turnCount turns at its omega and time step,
// and hands the four histories to `sink` once: columns 0 and 1 from the start-up, then per step
// one column and one contact force, and the velocity and acceleration of the column before by
// central differences (the sink is told as columns become final).
// Returns 1 when the run was carried out; -1 when storage was not available, no valid step
// count follows from omega and dt, or the step method does not apply to the model's law; 0 when
// it stopped on a singular matrix or a state that is no longer finite, or was cancelled.
// `report`, when given, receives the details.
int integrateResponse(const DerivedModel& model, const StartState& start, ResultSink& sink,
                      const ProgressFn& progress = {}, SolverReport* report = nullptr,
                      StepMethod method = StepMethod::Dense);

}  // namespace kinevar
