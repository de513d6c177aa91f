#include "teeth/contact_path.h"

#include <cmath>

#include "model/units.h"

namespace kinevar::teeth {

ContactPath contactPath(const ToothPairInputs& pair) {
    ContactPath path;
    path.pinionBaseRadius = baseRadius(pair, pair.pinion);
    path.wheelBaseRadius = baseRadius(pair, pair.wheel);
    path.lineOfAction = pair.centerDistance * std::sin(pair.operatingPressureAngle);
    const double ra1 = pair.pinion.tipRadius, ra2 = pair.wheel.tipRadius;
    const double rb1 = path.pinionBaseRadius, rb2 = path.wheelBaseRadius;
    path.start = path.lineOfAction - std::sqrt(ra2 * ra2 - rb2 * rb2);
    path.end = std::sqrt(ra1 * ra1 - rb1 * rb1);
    path.pitchAngle = 2.0 * kPi / pair.pinion.teeth;
    path.basePitch = rb1 * path.pitchAngle;
    path.contactRatio = (path.end - path.start) / path.basePitch;
    path.pitchPoint = rb1 * std::tan(pair.operatingPressureAngle);
    path.lowestSingle = path.end - path.basePitch;
    path.highestSingle = path.start + path.basePitch;
    return path;
}

double pinionRollAngle(const ContactPath& path, double xi) {
    return xi / path.pinionBaseRadius;
}

double wheelRollAngle(const ContactPath& path, double xi) {
    return (path.lineOfAction - xi) / path.wheelBaseRadius;
}

double pairPosition(const ContactPath& path, double phase, int pair) {
    return path.start + path.pinionBaseRadius * phase + pair * path.basePitch;
}

int pairsInContact(const ContactPath& path, double phase) {
    if (!(path.basePitch > 0.0)) return 0;
    int count = 0;
    while (pairPosition(path, phase, count) <= path.end) ++count;
    return count;
}

int mostPairsInContact(const ContactPath& path) {
    return pairsInContact(path, 0.0);
}

double pairLeavesAt(const ContactPath& path) {
    const double eps = path.contactRatio;
    return (eps - std::floor(eps)) * path.pitchAngle;
}

std::array<PhaseStretch, 2> phaseStretches(const ContactPath& path) {
    const int most = mostPairsInContact(path);
    const double leaves = pairLeavesAt(path);
    return {PhaseStretch{0.0, leaves, most}, PhaseStretch{leaves, path.pitchAngle, most - 1}};
}

}  // namespace kinevar::teeth
