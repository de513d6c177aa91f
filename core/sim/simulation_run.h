// One run of a derived model from rest: zero displacements, every body turning rigidly at the
// input speed, handed to the run driver.
#pragma once

#include "mesh/derived_model.h"
#include "sim/integrate_response.h"

namespace kinevar {

// Zero displacements; pinion and motor at omega, wheel and load at -omega / ratio.
StartState restingStart(const DerivedModel& model);

// Runs a model (whose case validateCase accepted) from rest with the given step (the fast step
// needs a phase-based law). Returns integrateResponse's result.
int runSimulation(const DerivedModel& model, ResultSink& sink, const ProgressFn& progress = {},
                  SolverReport* report = nullptr, StepMethod method = StepMethod::Dense);

}  // namespace kinevar
