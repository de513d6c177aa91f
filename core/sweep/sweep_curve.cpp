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
    curve.modal = analyseModes(c);
    for (const Crossing& crossing : curve.modal.crossings)
        if (crossing.speedRpm >= settings.fromRpm && crossing.speedRpm <= settings.toRpm)
            curve.crossings.push_back(crossing);
    std::stable_sort(curve.crossings.begin(), curve.crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.speedRpm < b.speedRpm; });
    curve.speeds = sweepSpeeds(settings, curve.crossings);
    return curve;
}

long long stepsPerMeshAt(const SweepCurve& curve, const SweepSettings& settings, double speedRpm) {
    const double meshFrequency = curve.derivedCase.z1 * speedRpm / 60.0;
    const double needed = std::ceil(25.0 * curve.highestFrequency / meshFrequency);
    return std::max<long long>(settings.stepsPerMesh, static_cast<long long>(needed));
}

}  // namespace kinevar
