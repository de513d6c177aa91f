// The outline of one tooth of a rack-cut spur gear without profile shift, for drawing it: the
// involute flanks from the base circle (or the root circle, when it lies outside the base circle)
// to the tip, the straight flank the stiffness model takes between the root and base circles,
// and the tip. A tip relief moves each flank point into the tooth along the flank's normal, which
// is the line of action through that point; a drawing may magnify it to make it visible.
//
// Frame: the gear's centre at the origin, the tooth's centre line along +y, the right flank at
// x > 0 and the left flank its mirror.
#pragma once

#include <vector>

#include "teeth/tip_relief.h"
#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

struct ProfilePoint {
    double x = 0.0;  // [m]
    double y = 0.0;  // [m]
};

// The point of the right flank whose normal touches the base circle `roll` [m] from where the
// involute leaves it (roll = r_b tan of the pressure angle at the point), moved `removed` [m] into
// the tooth along that normal. halfAngle is alpha2, half the tooth's angle on the base circle.
ProfilePoint involuteFlankPoint(double baseRadius, double halfAngle, double roll,
                                double removed = 0.0);

struct ToothOutline {
    // From the root circle up the left flank, across the tip and down the right flank to the
    // root circle again.
    std::vector<ProfilePoint> points;
    double rootRadius = 0.0;  // r_f [m]
    double baseRadius = 0.0;  // r_b [m]
    double tipRadius = 0.0;   // r_a [m]
};

// One tooth of `gear` with `relief` (the gear's relief curve along its own roll distance, see
// tip_relief.h) removed from both flanks, magnified `reliefScale` times; each flank's involute
// sampled at `samplesPerFlank` points evenly spaced in roll.
ToothOutline toothOutline(const ToothPairInputs& pair, const GearTeeth& gear,
                          const ReliefCurve& relief, double reliefScale, int samplesPerFlank);

}  // namespace kinevar::teeth
