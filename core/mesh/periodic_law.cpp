#include "mesh/periodic_law.h"

#include <algorithm>
#include <cmath>

#include "text/number_format.h"

namespace kinevar {

void PeriodicLaw::checkInputs(const GearPairCase& c, std::vector<LawInputProblem>& out) {
    if (!(c.singleContactRatio > 0.0 && c.singleContactRatio <= 1.0))
        out.push_back({true, "singleContactRatio",
                       "le rapport de la raideur en contact simple à celle en contact double doit "
                       "être dans ]0, 1]."});
    const double p = c.pitchAngle, contact = c.contactAngle;
    if (!(c.transitionWidth >= 0.0)) {
        out.push_back(
            {true, "transitionWidth", "la largeur de transition ne peut pas être négative."});
    } else if (const double widest = std::min(contact - p, 2.0 * p - contact);
               c.transitionWidth > 0.0 && c.transitionWidth * p > widest) {
        // Each ramp is centred on a change in the number of pairs; two ramps may not overlap.
        out.push_back({true, "transitionWidth",
                       "une transition plus large que " + fixedText(std::max(widest / p, 0.0), 3) +
                           " pas chevauche la suivante avec un rapport de conduite de " +
                           fixedText(contact / p, 3) +
                           " (il faut 1 < rapport < 2 pour une transition non nulle)."});
    }
    const double contactRatio = contact / p;
    if (contactRatio >= 2.0)
        out.push_back({false, "centerDistanceMm",
                       "le rapport de conduite vaut " + fixedText(contactRatio, 3) +
                           " : plus de deux paires de dents en contact. Le modèle périodique "
                           "donne alors kMax dès deux paires, et « singleContactRatio » ne décrit "
                           "plus que les instants à une seule paire."});
}

PeriodicLaw::PeriodicLaw(const GearPairCase& c) : tensileContact_(c.tensileContact) {
    wave_.pitchAngle = c.pitchAngle;
    wave_.contactAngle = c.contactAngle;
    wave_.kMax = c.kMax;
    wave_.singleContactRatio = c.singleContactRatio;
    wave_.transitionWidth = c.transitionWidth;
    wave_.freePlay = freePlay(c);
}

double PeriodicLaw::freePlay(const GearPairCase& c) {
    // The backlash is the total play along the operating pitch circles; the deflection is measured
    // along the line of action, so the flanks meet again once it has crossed the backlash's
    // projection there. At the standard centre distance rounding leaves the backlash a hair below
    // zero, which is no play at all.
    return std::max(0.0, c.backlash * std::cos(c.alphaW));
}

double PeriodicLaw::clearance(double deflection) const {
    if (deflection >= 0.0) return deflection;
    const double g = wave_.freePlay;
    return deflection >= -g ? 0.0 : deflection + g;
}

MeshStiffnessLevels PeriodicLaw::stiffnessLevels() const {
    return {wave_.singleContactRatio * wave_.kMax, meanStiffness(wave_), wave_.kMax};
}

double PeriodicLaw::staticDeflection(double phase, double force) const {
    return force / (zoneLevel(wave_, phase) * wave_.kMax);
}

std::string PeriodicLaw::description() const {
    std::string text =
        "Modèle d'engrènement périodique : ρ = " + fixedText(wave_.singleContactRatio, 3) +
        ", r = " + fixedText(wave_.transitionWidth, 3) +
        ", jeu libre g = " + fixedText(wave_.freePlay * 1e6, 3) +
        " µm, k̄ = " + shortestText(std::round(meanStiffness(wave_) * 1e-4) * 1e4) + " N/m";
    text += tensileContact_ ? ", contact en traction permis." : ", les dents ne tirent pas.";
    return text;
}

std::array<double, 3> PeriodicLaw::summaryValues() const {
    return {wave_.singleContactRatio, wave_.transitionWidth, wave_.freePlay * 1000.0};
}

MeshLawChart PeriodicLaw::chartShape() const {
    MeshLawChart chart;
    chart.phaseBased = true;
    const double p = wave_.pitchAngle;
    chart.rotationEnd = 2.0 * p;
    const MeshStiffnessLevels levels = stiffnessLevels();
    chart.levels = {{"k̄", levels.mean}, {"ρ·kMax", levels.single}, {"kMax", levels.max}};
    // Where two pairs become one (c - p), when the contact ratio lies between 1 and 2, and where a
    // new pair enters, one period on.
    if (const double leaves = wave_.contactAngle - p; leaves > 0.0 && leaves < p)
        chart.marks = {{ContactMark::PairLeaves, leaves}, {ContactMark::PairLeaves, leaves + p}};
    chart.marks.push_back({ContactMark::PairEnters, p});
    chart.backFlankStart = wave_.freePlay;
    return chart;
}

}  // namespace kinevar
