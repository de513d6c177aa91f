#include "sim/simulation_run.h"

namespace kinevar {

StartState restingStart(const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    StartState start;
    initialState(kDofCount, start.displacement.data(), start.velocity.data(), c.omega, c.r2 / c.r1);
    return start;
}

int runSimulation(const DerivedModel& model, ResultSink& sink, const ProgressFn& progress,
                  SolverReport* report, StepMethod method) {
    return integrateResponse(model, restingStart(model), sink, progress, report, method);
}

}  // namespace kinevar
