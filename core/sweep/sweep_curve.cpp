#include "sweep/sweep_curve.h"

#include <algorithm>
#include <cmath>

#include "model/units.h"
#include "sim/stability.h"
#include "sim/static_start.h"
#include "sweep/speed_grid.h"

namespace kinevar {
namespace {

// The crossings the mesh can drive. Without tooth friction the mesh force acts along the line of
// action only, so a mode that holds none of its strain energy in the mesh (the gears moving across
// the line of action) is never excited, and refining around its crossings finds nothing.
std::vector<Crossing> excitableCrossings(const GearPairCase& c,
                                         const std::vector<Crossing>& crossings) {
    if (c.mu1 != 0.0 || c.mu2 != 0.0 || c.mu3 != 0.0) return crossings;
    std::vector<Crossing> excitable;
    for (const Crossing& crossing : crossings)
        if (crossing.meshShare > kUnexcitedMeshShare) excitable.push_back(crossing);
    return excitable;
}

}  // namespace

SweepCurve prepareSweepCurve(const DerivedModel& model, const SweepSettings& settings,
                             std::string label) {
    SweepCurve curve{std::move(label), model.withLoadTorque(balancedLoadTorque(model.gearCase()))};
    curve.givenLoadTorque = model.gearCase().loadTorqueSi;
    const GearPairCase& c = curve.model.gearCase();
    curve.staticForce = curve.model.staticForce();
    curve.highestFrequency = highestNaturalFrequency(curve.model) / (2.0 * kPi);
    curve.modal = analyseModes(curve.model);
    for (const Crossing& crossing : curve.modal.crossings)
        if (crossing.speedRpm >= settings.fromRpm && crossing.speedRpm <= settings.toRpm)
            curve.crossings.push_back(crossing);
    std::stable_sort(curve.crossings.begin(), curve.crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.speedRpm < b.speedRpm; });
    curve.speeds = sweepSpeeds(settings, excitableCrossings(c, curve.crossings));
    return curve;
}

long long stepsPerMeshAt(const SweepCurve& curve, const SweepSettings& settings, double speedRpm) {
    const double z1 = curve.model.gearCase().z1;
    const double meshFrequency = z1 * speedRpm / 60.0;
    const double needed = std::max(double(settings.stepsPerMesh),
                                   std::ceil(25.0 * curve.highestFrequency / meshFrequency));
    // Checked as a double: near zero speed the count overflows any integer.
    if (!(needed * std::round(z1) <= double(kMaxWindowSteps))) return 0;
    return static_cast<long long>(needed);
}

}  // namespace kinevar
