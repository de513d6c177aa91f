#include "modal/modal_analysis.h"
#include "model/units.h"

#include <cmath>

#include "modal/mode_matching.h"

namespace kinevar {

ModalAnalysis analyseModes(const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    ModalAnalysis a;
    a.singleContactRatio = c.singleContactRatio;
    a.contactRatio = c.contactAngle / c.pitchAngle;
    a.stiffness = meshStiffnessLevels(model.law());
    a.levelNames = stiffnessLevelNames(model.law());
    a.single = naturalModes(c, a.stiffness.single);
    a.mean = naturalModes(c, a.stiffness.mean);
    a.max = naturalModes(c, a.stiffness.max);
    a.damped = dampedModes(c, a.stiffness.mean);
    matchDampedModes(a.damped, a.mean, modelMatrices(c, a.stiffness.mean).M);
    a.crossings = meshOrderCrossings(a.single, a.mean, a.max, c.z1);
    addDampedCrossings(a.crossings, a.damped, c.z1);
    const double twoPi = 2.0 * kPi;
    a.oneDofFrequencyHz = std::sqrt(a.stiffness.mean / model.meq()) / twoPi;
    a.oneDofSpeedRpm = crossingSpeedRpm(a.oneDofFrequencyHz, 1, c.z1);
    a.oneDofMaxFrequencyHz = std::sqrt(a.stiffness.max / model.meq()) / twoPi;
    double largestShare = 0.0;
    for (std::size_t i = 0; i < a.mean.size(); ++i) {
        const double share = a.mean[i].strainShares[int(StrainSite::Mesh)];
        if (!a.mean[i].rigidBody && share > largestShare) {
            largestShare = share;
            a.meshMode = int(i) + 1;
        }
    }
    return a;
}

}  // namespace kinevar
