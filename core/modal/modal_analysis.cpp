#include "modal/modal_analysis.h"
#include "model/units.h"

#include <cmath>

namespace kinevar {

ModalAnalysis analyseModes(const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    ModalAnalysis a;
    a.singleContactRatio = c.singleContactRatio;
    a.contactRatio = c.contactAngle / c.pitchAngle;
    a.stiffness = meshStiffnessLevels(model.law());
    a.single = naturalModes(c, a.stiffness.single);
    a.mean = naturalModes(c, a.stiffness.mean);
    a.max = naturalModes(c, a.stiffness.max);
    a.damped = dampedModes(c, a.stiffness.mean);
    a.crossings = meshOrderCrossings(a.single, a.mean, a.max, c.z1);
    a.oneDofFrequencyHz = std::sqrt(a.stiffness.mean / model.meq()) / (2.0 * kPi);
    a.oneDofSpeedRpm = crossingSpeedRpm(a.oneDofFrequencyHz, 1, c.z1);
    return a;
}

}  // namespace kinevar
