// The figures of one curve of a saved sweep that runs are compared by: its headline peak, how
// many peaks, jumps and flagged points it has, and what it was computed with. Read from
// BASE_sweep.json by whoever parses it, then laid out as the sections of a figure table.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "report/figure_table.h"

namespace kinevar {

struct SweepPeakFigure {
    std::string direction;  // as the files name it: "up", "down", "static"
    double speedRpm = 0.0;
    double kv = 0.0;
    double widthRpm = std::numeric_limits<double>::quiet_NaN();  // NaN when the file has none
};

struct SweepJumpFigure {
    double fromRpm = 0.0;
    double toRpm = 0.0;
};

struct SweepCurveFigures {
    std::string meshModel;  // "classic" or "periodic"
    double staticForceN = 0.0;
    double meanStiffness = 0.0;  // [N/m]
    double loadTorqueNm = 0.0;
    long long speeds = 0;      // of the grid and the refinement
    long long pointsDone = 0;  // over every direction
    bool cancelled = false;
    std::vector<SweepPeakFigure> peaks;
    std::vector<SweepJumpFigure> jumps;
    long long subharmonicPoints = 0;
    long long flaggedPoints = 0;
};

// "Pic principal" (the highest peak: speed, K_v, width, direction; "—" without a peak),
// "Pics, sauts et points signalés" and "Balayage" (mesh model, static force, mean stiffness, load
// torque, points).
std::vector<FigureSection> sweepFigureTable(const SweepCurveFigures& figures);

}  // namespace kinevar
