// The stretch of a run over which its steady state is judged: the last whole number of mesh
// periods, at most one turn of the pinion (z1 periods) and at most the second half of the run, so
// that the start-up transient is left out and a periodic response repeats exactly across it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace kinevar {

struct SteadyWindow {
    std::size_t firstRow = 0;  // first row taken
    std::size_t lastRow = 0;   // last row taken
    int meshPeriods = 0;       // whole mesh periods it spans
    double meshPeriod = 0.0;   // [s]
};

// From the rows' times [s] (row 0, the start-up, is never taken), the input speed and the pinion
// tooth count. Nothing when the run holds less than two mesh periods after row 1.
std::optional<SteadyWindow> steadyWindow(const std::vector<double>& time, double inputSpeedRpm,
                                         double pinionTeeth);

}  // namespace kinevar
