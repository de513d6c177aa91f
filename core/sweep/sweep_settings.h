// What a speed sweep is asked to do: the speeds, the directions, how each point starts and when
// it counts as settled. The defaults are those of the command line.
#pragma once

#include <string>
#include <vector>

#include "sim/step_values.h"

namespace kinevar {

// Which ways the speeds are swept when each point continues from the one before.
enum class SweepDirections { Up, Down, Both };

// How a point starts: from the settled state of the point before, or from the static deflection.
enum class SweepStart { Continuation, Static };

// The way one sequence of points was run: up, down, or every point from its static start.
enum class SweepDirection { Up = 0, Down = 1, Static = 2 };
inline constexpr int kSweepDirectionCount = 3;

// The speeds a sweep accepts [rev/min]. Slower, a pinion turn takes so many steps that the
// window counts overflow and a point runs for hours; faster than a million turns a minute no gear
// holds together, and the time step of a mesh period heads for the denormal doubles.
inline constexpr double kSlowestSweepRpm = 0.1;
inline constexpr double kFastestSweepRpm = 1e6;

// The most points a sweep holds (speeds × directions × curves): each keeps a few hundred bytes
// until the files are written, so that this bounds the sweep's memory to tens of megabytes.
inline constexpr int kMostSweepPoints = 100000;

// The most curves of a family (values of the varied input): a chart cannot tell more apart.
inline constexpr int kMostSweepCurves = 100;

struct SweepSettings {
    double fromRpm = 300.0;  // first speed of the grid [rev/min]
    double toRpm = 10000.0;  // last speed of the grid [rev/min]
    int count = 100;         // grid speeds
    bool linear = false;     // evenly spaced speeds; logarithmic spacing otherwise
    SweepDirections directions = SweepDirections::Both;
    SweepStart start = SweepStart::Continuation;
    int stepsPerMesh = 400;   // smallest number of steps per mesh period, N_min
    double tolerance = 2e-3;  // settling tolerance, as a fraction of the static force
    int maxWindows = 60;      // pinion turns a point may take to settle
    StepMethod method = StepMethod::Fast;
    bool refine = true;  // add points around the predicted crossings of modes and mesh orders
};

// A refused setting: its key (the snake_case name of the sweep table, "from", "steps_per_mesh"...)
// and a French sentence that says why.
struct SweepSettingProblem {
    std::string key;
    std::string why;
};

// Every refused setting, in the order of the struct.
std::vector<SweepSettingProblem> checkSweepSettings(const SweepSettings& settings);

// The directions the settings run, in the order they are reported.
std::vector<SweepDirection> sweptDirections(const SweepSettings& settings);

// "up", "down", "static"; "both", "continuation"... for the settings.
const char* directionKey(SweepDirection direction);
const char* directionsKey(SweepDirections directions);
const char* startKey(SweepStart start);
bool parseDirectionsKey(const std::string& key, SweepDirections& directions);
bool parseStartKey(const std::string& key, SweepStart& start);

}  // namespace kinevar
