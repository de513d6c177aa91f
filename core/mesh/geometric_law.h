// The tooth-geometry mesh law: the stiffness of each tooth pair along its path of contact, from
// the teeth themselves (the gears' moduli and Poisson ratios, the tool that cut them, the gear
// bodies held rigid at the shafts), and the gap that tip relief leaves between the flanks. A pair
// carries k_i <delta - g_i>+, so a relieved pair takes its load gradually; the law returns
// (k, e, region) as the periodic law does, and runs with the phase stepper. The back flanks,
// past the free play, take the unloaded stiffness of the working pairs, without relief.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/contact.h"
#include "mesh/law_values.h"
#include "model/gear_pair_case.h"
#include "teeth/tooth_mesh_law.h"

namespace kinevar {

class GeometricLaw {
public:
    static constexpr MeshModelKind kKind = MeshModelKind::Geometric;
    // The inputs it reads beside those every model reads, in the order of the input table.
    static constexpr std::array<std::string_view, 11> kInputs{
        "pinionPoisson",         "wheelPoisson",         "pinionYoung",       "wheelYoung",
        "toolDedendumCoef",      "toolTipRadiusCoef",    "pinionTipReliefUm", "wheelTipReliefUm",
        "pinionTipReliefLength", "wheelTipReliefLength", "tipReliefShape"};
    // Its line in the summary file: the tip reliefs and the free play g, in mm.
    static constexpr std::array<SummaryField, 3> kSummaryFields{
        {{"Ca1", " [mm] "}, {"Ca2", " [mm] "}, {"g", " [mm] "}}};

    // Refuses materials, tool, roots, gear bodies and reliefs that leave no meaningful tooth;
    // warns where the gear body's fit is extrapolated and where no pair is in contact.
    static void checkInputs(const GearPairCase& derivedCase, std::vector<LawInputProblem>& out);

    // From a derived case. A case whose teeth the checks refuse gets a law without contact, so
    // that it can still be described and refused.
    explicit GeometricLaw(const GearPairCase& derivedCase);

    double phase(double pinionAngle) const {
        double phase = pinionAngle - pitchAngle_ * std::floor(pinionAngle / pitchAngle_);
        // Rounding can leave the result just outside [0, p).
        if (phase >= pitchAngle_) phase = phase - pitchAngle_;
        if (phase < 0.0) phase = phase + pitchAngle_;
        return phase;
    }
    MeshContact contact(double phase, double deflection) const {
        if (!teeth_) return {};
        const teeth::TeethContact c = teeth_->contact(phase, deflection);
        return {c.stiffness, c.offset, static_cast<ContactRegion>(static_cast<int>(c.region))};
    }
    // The teeth never pull.
    bool teethMayPull() const { return false; }

    // The unloaded mesh stiffness k_m(phi), every pair in contact pressed [N/m].
    double workingStiffness(double phase) const {
        return teeth_ ? teeth_->unloadedStiffness(phase) : 0.0;
    }
    double chartAngle(double rotation) const { return phase(rotation); }
    double clearance(double deflection) const;  // f(delta) of the unrelieved flanks

    MeshStiffnessLevels stiffnessLevels() const { return levels_; }
    static constexpr StiffnessLevelNames kLevelNames{"k min", "k̄", "k max",
                                                     "d'après la géométrie des dents"};
    // The deflection at which the working flanks carry `force` at a phase [m].
    double staticDeflection(double phase, double force) const;

    std::string description() const;  // one French sentence (UTF-8)
    std::array<double, 3> summaryValues() const;
    // Over two mesh periods, with the TVMS's min, mean and max.
    MeshLawChart chartShape() const;

    // The tooth model, when the teeth are sound.
    const teeth::ToothMeshLaw* teeth() const { return teeth_ ? &*teeth_ : nullptr; }

private:
    std::optional<teeth::ToothMeshLaw> teeth_;
    double pitchAngle_ = 1.0;
    double freePlay_ = 0.0;
    double pinionRelief_ = 0.0, wheelRelief_ = 0.0;  // [m]
    teeth::ReliefShape shape_ = teeth::ReliefShape::Linear;
    MeshStiffnessLevels levels_;
};

}  // namespace kinevar
