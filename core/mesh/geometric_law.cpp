#include "mesh/geometric_law.h"

#include <algorithm>
#include <cmath>

#include "mesh/tooth_pair_from_case.h"
#include "model/case_fields.h"
#include "teeth/tooth_pair_checks.h"
#include "teeth/transmission_error.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// The input table's own key for a problem's field: the problems carry it as text.
std::string_view tableKey(const std::string& field) {
    const InputField* input = findInputField(field);
    return input ? input->key : std::string_view("meshModel");
}

bool soundTeeth(const teeth::ToothPairInputs& pair) {
    for (const teeth::ToothPairProblem& problem : teeth::checkToothPair(pair))
        if (!problem.warning) return false;
    return true;
}

}  // namespace

void GeometricLaw::checkInputs(const GearPairCase& c, std::vector<LawInputProblem>& out) {
    for (const teeth::ToothPairProblem& problem : teeth::checkToothPair(toothPairInputs(c)))
        out.push_back({!problem.warning, tableKey(problem.field), problem.message});
}

GeometricLaw::GeometricLaw(const GearPairCase& c)
    : pitchAngle_(c.pitchAngle > 0.0 && std::isfinite(c.pitchAngle) ? c.pitchAngle : 1.0),
      freePlay_(teeth::freePlayAlongLine(c.backlash, c.alphaW)),
      pinionRelief_(c.pinionTipReliefUm * 1e-6),
      wheelRelief_(c.wheelTipReliefUm * 1e-6),
      shape_(tipReliefShapeOf(c)) {
    const teeth::ToothPairInputs pair = toothPairInputs(c);
    if (!soundTeeth(pair)) return;
    teeth_.emplace(pair, freePlay_);
    pitchAngle_ = teeth_->path().pitchAngle;
    const teeth::StiffnessLevels levels = teeth::stiffnessLevels(*teeth_);
    levels_ = {levels.min, levels.mean, levels.max};
}

double GeometricLaw::clearance(double deflection) const {
    if (deflection >= 0.0) return deflection;
    return deflection >= -freePlay_ ? 0.0 : deflection + freePlay_;
}

double GeometricLaw::staticDeflection(double phase, double force) const {
    if (!teeth_) return 0.0;
    return teeth::staticContact(*teeth_, phase, force).deflection;
}

std::string GeometricLaw::description() const {
    std::string text =
        "Modèle d'engrènement géométrique : raideur des paires de dents d'après "
        "leur géométrie";
    if (teeth_)
        text += " (ε = " + fixedText(teeth_->path().contactRatio, 3) +
                ", k̄ = " + shortestText(std::round(levels_.mean * 1e-4) * 1e4) + " N/m)";
    text += ", correction de tête " + fixedText(pinionRelief_ * 1e6, 1) + " µm (roue motrice) et " +
            fixedText(wheelRelief_ * 1e6, 1) + " µm (roue menée), " +
            (shape_ == teeth::ReliefShape::Parabolic ? "parabolique" : "linéaire") +
            ", jeu libre g = " + fixedText(freePlay_ * 1e6, 3) + " µm, les dents ne tirent pas.";
    return text;
}

std::array<double, 3> GeometricLaw::summaryValues() const {
    return {pinionRelief_ * 1000.0, wheelRelief_ * 1000.0, freePlay_ * 1000.0};
}

MeshLawChart GeometricLaw::chartShape() const {
    MeshLawChart chart;
    chart.phaseBased = true;
    const double p = pitchAngle_;
    chart.rotationEnd = 2.0 * p;
    chart.levels = {{"k̄", levels_.mean}, {"k min", levels_.single}, {"k max", levels_.max}};
    if (teeth_) {
        if (const double leaves = teeth::pairLeavesAt(teeth_->path()); leaves > 0.0 && leaves < p)
            chart.marks = {{ContactMark::PairLeaves, leaves},
                           {ContactMark::PairLeaves, leaves + p}};
    }
    chart.marks.push_back({ContactMark::PairEnters, p});
    chart.backFlankStart = freePlay_;
    return chart;
}

}  // namespace kinevar
