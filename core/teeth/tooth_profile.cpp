#include "teeth/tooth_profile.h"

#include <algorithm>
#include <cmath>

namespace kinevar::teeth {
namespace {

ProfilePoint mirrored(ProfilePoint p) {
    return {-p.x, p.y};
}

// Points on the circle of radius `radius` from the polar angle `from` to `to`, measured from +y
// towards +x, both ends left out.
void appendArc(std::vector<ProfilePoint>& out, double radius, double from, double to, int steps) {
    for (int k = 1; k < steps; ++k) {
        const double angle = from + (to - from) * k / steps;
        out.push_back({radius * std::sin(angle), radius * std::cos(angle)});
    }
}

}  // namespace

ProfilePoint involuteFlankPoint(double baseRadius, double halfAngle, double roll, double removed) {
    // The normal touches the base circle at polar angle halfAngle - roll / r_b from the centre
    // line; the point lies `roll - removed` along the tangent from there, away from the line.
    const double touch = halfAngle - roll / baseRadius;
    const double along = roll - removed;
    return {baseRadius * std::sin(touch) + along * std::cos(touch),
            baseRadius * std::cos(touch) - along * std::sin(touch)};
}

ToothOutline toothOutline(const ToothPairInputs& pair, const GearTeeth& gear,
                          const ReliefCurve& relief, double reliefScale, int samplesPerFlank) {
    ToothOutline outline;
    outline.rootRadius = rootRadius(pair, gear);
    outline.baseRadius = baseRadius(pair, gear);
    outline.tipRadius = gear.tipRadius;
    const double rb = outline.baseRadius, rf = outline.rootRadius, ra = outline.tipRadius;
    const double a2 = baseHalfAngle(pair, gear);

    // The right flank from the root up to the tip.
    std::vector<ProfilePoint> flank;
    double firstRoll = 0.0;
    if (rf < rb) {
        // Straight, at the half-thickness the tooth has on its base circle, down to the root.
        const double halfThickness = rb * std::sin(a2);
        if (halfThickness < rf)
            flank.push_back({halfThickness, std::sqrt(rf * rf - halfThickness * halfThickness)});
    } else {
        firstRoll = std::sqrt(rf * rf - rb * rb);
    }
    const double tipRoll = std::sqrt(std::max(ra * ra - rb * rb, 0.0));
    const int samples = std::max(samplesPerFlank, 2);
    for (int k = 0; k < samples; ++k) {
        const double roll = firstRoll + (tipRoll - firstRoll) * k / (samples - 1);
        flank.push_back(involuteFlankPoint(rb, a2, roll, reliefScale * relief.at(roll)));
    }

    for (const ProfilePoint& p : flank) outline.points.push_back(mirrored(p));
    const ProfilePoint tip = flank.back();
    const double tipAngle = std::atan2(tip.x, tip.y);
    appendArc(outline.points, std::hypot(tip.x, tip.y), -tipAngle, tipAngle, 8);
    outline.points.insert(outline.points.end(), flank.rbegin(), flank.rend());
    return outline;
}

}  // namespace kinevar::teeth
