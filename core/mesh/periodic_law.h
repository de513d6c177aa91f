// The periodic mesh law: a stiffness wave that follows the tooth pairs in contact as the pinion
// turns (kMax with two pairs, rho kMax with one, linear ramps r pitches wide), a clearance
// function for the backlash (no force inside the free play g, k (delta + g) beyond it), and teeth
// that never pull unless the case allows it. Everything is a function of the pinion angle's
// phase and of the deflection (periodic_mesh.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/contact.h"
#include "mesh/law_values.h"
#include "mesh/periodic_mesh.h"
#include "model/gear_pair_case.h"

namespace kinevar {

class PeriodicLaw {
public:
    static constexpr MeshModelKind kKind = MeshModelKind::Periodic;
    // The inputs it reads beside those every model reads.
    static constexpr std::array<std::string_view, 4> kInputs{
        "maxMeshStiffness", "singleContactRatio", "transitionWidth", "tensileContact"};
    // Its line in the summary file: rho, r and the free play g in mm.
    static constexpr std::array<SummaryField, 3> kSummaryFields{
        {{"rho", ""}, {"r", ""}, {"g", " [mm] "}}};

    // Refuses rho outside ]0, 1] and r negative or wider than the contact ratio allows; warns
    // when more than two pairs are in contact.
    static void checkInputs(const GearPairCase& derivedCase, std::vector<LawInputProblem>& out);

    // From a derived case.
    explicit PeriodicLaw(const GearPairCase& derivedCase);

    // The free play g along the line of action of a derived case: max(0, backlash cos alphaW) [m].
    static double freePlay(const GearPairCase& derivedCase);

    double phase(double pinionAngle) const { return meshPhase(wave_, pinionAngle); }
    MeshContact contact(double phase, double deflection) const {
        return meshContact(wave_, phase, deflection);
    }
    // Whether the damped contact force may pull the teeth together (else the never-pull rule).
    bool teethMayPull() const { return tensileContact_; }

    double workingStiffness(double phase) const { return zoneLevel(wave_, phase) * wave_.kMax; }
    double chartAngle(double rotation) const { return phase(rotation); }
    double clearance(double deflection) const;  // f(delta)

    MeshStiffnessLevels stiffnessLevels() const;
    static constexpr StiffnessLevelNames kLevelNames{};
    // The deflection at which the working flanks carry `force` at a phase [m].
    double staticDeflection(double phase, double force) const;

    std::string description() const;  // one French sentence (UTF-8)
    std::array<double, 3> summaryValues() const;
    // Over two mesh periods, with the single-contact, double-contact and mean levels.
    MeshLawChart chartShape() const;

    const PeriodicMesh& wave() const { return wave_; }

private:
    PeriodicMesh wave_;
    bool tensileContact_ = false;
};

}  // namespace kinevar
