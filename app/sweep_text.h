// The texts of the sweep window: the figures of a point under the mouse, the progress, and what
// the finished points add up to.
#pragma once

#include <QString>

#include "sweep/sweep_plan.h"
#include "sweep/sweep_report.h"

namespace kinevar {

// Speed and direction, K_v, largest and smallest contact force, peak-to-peak deflection, the
// fractions of the turn with the teeth apart and on the back flanks, and whether (in how many
// turns) the point settled; one line each.
QString pointFiguresText(SweepDirection direction, const PointResult& point);

// "37 / 262 points, 12.5 points/s, reste 18 s" after `seconds` of a sweep.
QString progressText(int done, int total, double seconds);

// The main peak, the jumps and the points flagged, as the command line reports them, one line
// each, with the note on a rectangular stiffness wave where it applies.
QString outcomeText(const SweepPlan& plan, const SweepResult& result);

}  // namespace kinevar
