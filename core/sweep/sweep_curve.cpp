#include "sweep/sweep_curve.h"

#include <algorithm>
#include <cmath>

#include "sim/stability.h"
#include "sim/static_start.h"
#include "sweep/speed_grid.h"

namespace kinevar {

SweepCurve prepareSweepCurve(const GearPairCase& derivedCase, const SweepSettings& settings,
                             std::string label) {
    SweepCurve curve;
    curve.label = std::move(label);
    curve.derivedCase = derivedCase;
    curve.givenLoadTorque = derivedCase.loadTorqueSi;
    curve.derivedCase.loadTorqueSi = balancedLoadTorque(derivedCase);
    const GearPairCase& c = curve.derivedCase;
    curve.staticForce = c.motorTorqueSi / (std::cos(c.alpha) * c.r1);
    curve.highestFrequency = highestNaturalFrequency(c) / (2.0 * std::acos(-1.0));
    curve.modes = modalSummary(c, settings.fromRpm, settings.toRpm);
    curve.speeds = sweepSpeeds(settings, curve.modes.crossings);
    return curve;
}

long long stepsPerMeshAt(const SweepCurve& curve, const SweepSettings& settings, double speedRpm) {
    const double meshFrequency = curve.derivedCase.z1 * speedRpm / 60.0;
    const double needed = std::ceil(25.0 * curve.highestFrequency / meshFrequency);
    return std::max<long long>(settings.stepsPerMesh, static_cast<long long>(needed));
}

}  // namespace kinevar
