// What every stepper shares, whichever mesh law it steps: the ways to solve a step, how a step
// ended, and the values a step used at its column.
#pragma once

#include "mesh/contact.h"

namespace kinevar {

// The dense step assembles C and K as 8 x 8 matrices and inverts the left-hand matrix (every
// law); the fast step solves it through its structure (the phase-based laws, sim/phase_stepper.h).
enum class StepMethod { Dense, Fast };

enum class StepOutcome { Done, SingularMatrix, NonFiniteState };

// What one step used at its column s, and the contact force there (central differences need
// column s + 1, which the step has just computed).
struct StepValues {
    double deflection = 0.0;      // delta_s [m]
    double deflectionRate = 0.0;  // central-difference rate at column s [m/s]
    double force = 0.0;           // contact force k (delta + e) + cm rate [N]
    double pinionSpeed = 0.0;     // central-difference pinion speed at column s [rad/s]
    double stiffness = 0.0;       // k the step used [N/m]
    double offset = 0.0;          // e the step used [m]
    ContactRegion region = ContactRegion::Free;
};

// What a stepper counts over its steps, for the report of a run.
struct StepTally {
    double minDeflection = 0.0;   // the smallest mesh deflection the steps met [m]
    int firstBackFlankStep = -1;  // classic: the first step that took it below -2 x backlash
    int separatedSteps = 0;       // phase-based: steps with the flanks apart
    int backFlankSteps = 0;       // phase-based: steps in contact on the back flanks
};

}  // namespace kinevar
