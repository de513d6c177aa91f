// A run of the periodic mesh model that keeps the four histories, as the classic run does.
#pragma once

#include "sim/integrate_response.h"

namespace kinevar {

// The periodic counterpart of integrateResponse for eight degrees of freedom; M and F come from
// the case. Same results and report as integrateResponse.
int integratePeriodic(const GearPairCase& gearCase, const double* x0, const double* v0,
                      double omega, double dt, StepMethod method, ResultSink& sink,
                      const ProgressFn& progress, SolverReport* report);

}  // namespace kinevar
