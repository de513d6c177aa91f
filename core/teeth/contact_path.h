// The path of contact of a spur pair along its line of action. A contact point is located by its
// roll distance xi from T1, where the line of action touches the pinion's base circle; the wheel's
// base circle touches it at T2, xi = T1T2. Contact runs from xi_A (the wheel's tip) to xi_E (the
// pinion's tip), and successive pairs are one base pitch apart.
#pragma once

#include <array>

#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

struct ContactPath {
    double pinionBaseRadius = 0.0;  // r_b1 [m]
    double wheelBaseRadius = 0.0;   // r_b2 [m]
    double lineOfAction = 0.0;      // T1T2 = a_w sin alpha_w [m]
    double start = 0.0;             // xi_A, start of active contact [m]
    double end = 0.0;               // xi_E, end of active contact [m]
    double basePitch = 0.0;         // p_b = 2 pi r_b1 / z1 [m]
    double pitchAngle = 0.0;        // p = 2 pi / z1, the period of the mesh phase [rad]
    double contactRatio = 0.0;      // eps = (xi_E - xi_A) / p_b
    double pitchPoint = 0.0;        // xi_C = r_b1 tan alpha_w [m]
    double lowestSingle = 0.0;      // xi_E - p_b: pinion's lowest point of single contact [m]
    double highestSingle = 0.0;     // xi_A + p_b: pinion's highest point of single contact [m]
};

ContactPath contactPath(const ToothPairInputs& pair);

// Roll angle of a contact point on the pinion's and on the wheel's involute [rad].
double pinionRollAngle(const ContactPath& path, double xi);
double wheelRollAngle(const ContactPath& path, double xi);

// Position of pair i at mesh phase phi in [0, p): xi_i = xi_A + r_b1 phi + i p_b. Pair 0 is the
// one that entered at phi = 0; pair i is in contact while xi_i <= xi_E.
double pairPosition(const ContactPath& path, double phase, int pair);

// Pairs in contact at a phase (0 only in the gaps of a contact ratio below 1): the pairs
// 0, 1, ..., n - 1, by the rule xi_i <= xi_E.
int pairsInContact(const ContactPath& path, double phase);

// Most pairs in contact at any phase: floor(eps) + 1 (the count at phase 0).
int mostPairsInContact(const ContactPath& path);

// Phase in [0, p) after which the pair count drops below its phase-0 value, (eps - floor eps) p.
double pairLeavesAt(const ContactPath& path);

// A stretch of phases over which the same pairs 0, ..., pairs - 1 are in contact. The closed
// stretch includes the one-sided limits at its ends, where the extremes of a stepped curve are.
struct PhaseStretch {
    double from = 0.0;  // [rad]
    double to = 0.0;    // [rad]
    int pairs = 0;
};

// The mesh period [0, p] as two stretches: [0, pairLeavesAt] with the phase-0 count, and
// [pairLeavesAt, p] with one pair fewer.
std::array<PhaseStretch, 2> phaseStretches(const ContactPath& path);

}  // namespace kinevar::teeth
