// One run of a derived case: obtain the workspace, fill load vector, mass matrix and initial
// state, and hand the model to the solver.
#pragma once

#include <memory>

#include "model/gear_pair_case.h"
#include "sim/integrate_response.h"

namespace kinevar {

using WorkArray = std::unique_ptr<double[]>;

// Obtains M, C, K (n x n) and F, x0, v0 (n), in this order, all zeroed. Returns 1, or -1 when
// one cannot be obtained (those already obtained are released).
int allocateWorkspace(int n, WorkArray& M, WorkArray& C, WorkArray& K, WorkArray& F, WorkArray& x0,
                      WorkArray& v0);

// Runs a case on which deriveParameters has run (and which validateCase accepted) on a fresh
// workspace with the given step (the fast step needs the periodic mesh model). Returns
// integrateResponse's result, or -1 when the workspace was not available.
int runSimulation(const GearPairCase& gearCase, ResultSink& sink, const ProgressFn& progress = {},
                  SolverReport* report = nullptr, StepMethod method = StepMethod::Dense);

}  // namespace kinevar
