#include "sim/simulation_run.h"

#include <new>

#include "mesh/system_matrices.h"

namespace kinevar {

int allocateWorkspace(int n, WorkArray& M, WorkArray& C, WorkArray& K, WorkArray& F, WorkArray& x0,
                      WorkArray& v0) {
    const std::size_t nn = std::size_t(n) * std::size_t(n);
    const std::size_t sizes[] = {nn, nn, nn, std::size_t(n), std::size_t(n), std::size_t(n)};
    WorkArray* arrays[] = {&M, &C, &K, &F, &x0, &v0};
    for (int i = 0; i < 6; ++i) {
        arrays[i]->reset(new (std::nothrow) double[sizes[i]]());  // () zeroes every element
        if (!*arrays[i]) {
            for (int j = 0; j < i; ++j) arrays[j]->reset();
            return -1;
        }
    }
    return 1;
}

int runSimulation(const GearPairCase& gc, ResultSink& sink, const ProgressFn& progress,
                  SolverReport* report, StepMethod method) {
    constexpr int n = kDofCount;
    WorkArray M, C, K, F, x0, v0;
    if (allocateWorkspace(n, M, C, K, F, x0, v0) != 1) {
        if (report) {
            report->status = SolverStatus::StorageUnavailable;
            report->bytesRequested = (3 * n * n + 3 * n) * sizeof(double);
        }
        return -1;
    }
    F[kMotorAngle] = gc.motorTorqueSi;
    F[kLoadAngle] = gc.loadTorqueSi;
    gc.assembleMassMatrix(n, M.get());
    initialState(n, x0.get(), v0.get(), gc.omega, gc.r2 / gc.r1);
    return integrateResponse(gc, n, M.get(), C.get(), K.get(), F.get(), x0.get(), v0.get(),
                             gc.omega, gc.timeStep, sink, progress, report, method);
}

}  // namespace kinevar
