// The stretch of a run over which its steady state is judged: the last whole number of mesh
// periods, at most one turn of the pinion (z1 periods) and at most the second half of the run, so
// that the start-up transient is left out and a periodic response repeats exactly across it.
//
// A run too short for two such periods, or too coarse to follow the teeth passing, has none: a
// "steady state" of a sample or two would only restate them, and its harmonics would be aliases.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kinevar {

// Whole mesh periods a steady window holds at the least.
inline constexpr int kMinSteadyMeshPeriods = 2;
// Time steps per mesh period a steady state needs at the least: the fifth harmonic, the highest
// reported, then gets four samples per period of its own.
inline constexpr int kMinStepsPerMeshPeriod = 20;

struct SteadyWindow {
    std::size_t firstRow = 0;  // first row taken
    std::size_t lastRow = 0;   // last row taken
    int meshPeriods = 0;       // whole mesh periods it spans
    double meshPeriod = 0.0;   // [s]
};

// From the rows' times [s] (row 0, the start-up, is never taken; the rows are evenly spaced), the
// input speed and the pinion tooth count. Nothing when the run holds less than twice
// kMinSteadyMeshPeriods mesh periods after row 1 or less than kMinStepsPerMeshPeriod steps per
// mesh period; `whyNone` then receives a French sentence (UTF-8) that says why and what to
// change.
std::optional<SteadyWindow> steadyWindow(const std::vector<double>& time, double inputSpeedRpm,
                                         double pinionTeeth, std::string* whyNone = nullptr);

}  // namespace kinevar
