// The French words and sentences that report a sweep, the same on the command line and in the
// window: a direction, and a curve's main peak, jumps and flagged points.
#pragma once

#include <string>

#include "sweep/sweep_curve.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_summary.h"

namespace kinevar {

// "couple de charge équilibré pour le balayage : Tm·rb2/rb1 = … N·m (le cas donne … N·m)."
std::string balancedTorqueText(const SweepCurve& curve);

// "montée", "descente" or "départ statique".
const char* directionWord(SweepDirection direction);

struct CurveOutcome {
    std::string peak;     // the highest peak and its width, or that there is none
    std::string jumps;    // where up and down differ; empty unless both directions ran
    std::string flagged;  // how many points deserve a second look; empty when none
};

CurveOutcome curveOutcome(const CurveSummary& summary, const CurveResults& results);

// Why K_v does not tend to 1 at low speed with a rectangular stiffness wave (the periodic model
// with r = 0), in one sentence; "" for any other model or width.
std::string rectangularWaveNote(const SweepCurve& curve);

}  // namespace kinevar
