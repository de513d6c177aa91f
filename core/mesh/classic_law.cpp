#include "mesh/classic_law.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

ClassicLaw::ClassicLaw(const GearPairCase& c)
    : pitchAngle_(c.pitchAngle),
      contactAngle_(c.contactAngle),
      approachAngle_(c.approachAngle),
      kMax_(c.kMax),
      backlash_(c.backlash) {
    teeth_.pitchAngle = c.pitchAngle;
    teeth_.contactAngle = c.contactAngle;
    teeth_.kMax = c.kMax;
    teeth_.singleContactRatio = c.singleContactRatio;
}

double ClassicLaw::workingStiffness(double meshAngle) const {
    return classicZoneFactor(meshAngle, contactAngle_, pitchAngle_) * kMax_;
}

double ClassicLaw::clearance(double deflection) const {
    if (deflection >= 0.0) return deflection;
    return classicFlankSign(deflection, backlash_) < 0.0 ? -deflection : 0.0;
}

MeshStiffnessLevels ClassicLaw::stiffnessLevels() const {
    return {teeth_.singleContactRatio * teeth_.kMax, meanStiffness(teeth_), teeth_.kMax};
}

double ClassicLaw::staticDeflection(double meshAngle, double force) const {
    return force / workingStiffness(meshAngle);
}

std::string ClassicLaw::description() const {
    return "Modèle d'engrènement classique : 0.5·kMax ou kMax selon la zone de contact, raideur "
           "-kMax sur les flancs arrière ; sans excitation par le passage des dents en régime "
           "établi.";
}

MeshLawChart ClassicLaw::chartShape() const {
    MeshLawChart chart;
    chart.phaseBased = false;
    chart.rotationEnd = 1.5 * pitchAngle_;
    chart.marks = {{ContactMark::PitchPoint, approachAngle_},
                   {ContactMark::ContactEnds, contactAngle_}};
    chart.backFlankStart = 2.0 * backlash_;
    return chart;
}

}  // namespace kinevar
