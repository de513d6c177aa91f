// The four time histories of a run: one row per degree of freedom, one column per stored time
// point (degree of freedom i at column j lies at index i * stepCount + j).
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace kinevar {

struct RunHistories {
    int n = 0;                               // degrees of freedom
    int stepCount = 0;                       // stored time columns
    double dt = 0.0;                         // time step [s]
    std::unique_ptr<double[]> displacement;  // n x stepCount; column 0 is the state before t = 0
    std::unique_ptr<double[]> velocity;      // n x stepCount; the last column is not computed
    std::unique_ptr<double[]> acceleration;  // n x stepCount; the last column is not computed
    std::unique_ptr<double[]> contactForce;  // stepCount; the last entry is not computed

    std::size_t index(int dof, int column) const {
        return std::size_t(dof) * std::size_t(stepCount) + std::size_t(column);
    }
    double displacementAt(int dof, int column) const { return displacement[index(dof, column)]; }
    double velocityAt(int dof, int column) const { return velocity[index(dof, column)]; }
    double accelerationAt(int dof, int column) const { return acceleration[index(dof, column)]; }
};

// Bytes that the histories of a run with n degrees of freedom and stepCount columns occupy.
constexpr std::size_t historyBytes(int n, int stepCount) {
    return (3 * std::size_t(n) + 1) * std::size_t(stepCount) * sizeof(double);
}

// Receives the histories of a completed run, exactly once. The histories still belong to the
// solver, which releases them after the call; a sink that needs them later moves them out.
//
// A sink may also work while the run goes on (a file writer formats the rows the run has
// finished): it is shown the storage before the first step, then told every few hundred steps how
// many leading columns are final in every history (the run never writes them again). A run that
// stops early calls runAbandoned() instead of saveResults(), before it releases the storage.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void runStarted(const RunHistories&) {}
    virtual void columnsFinished(int /*columns*/) {}
    virtual void runAbandoned() {}
    virtual void saveResults(RunHistories& histories) = 0;
};

// A sink that keeps the histories, for front ends that save or plot them after the run.
class CapturingSink : public ResultSink {
public:
    void saveResults(RunHistories& histories) override { captured = std::move(histories); }
    RunHistories captured;  // empty (stepCount 0) until a run completes
};

}  // namespace kinevar
