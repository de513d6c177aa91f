// The classic mesh law, the form's original model, kept exactly as it has always computed: a
// stiffness of kMax times a contact-zone factor (0 before engagement, 0.5 where the zone test
// finds double contact, 1 elsewhere) times a flank sign (+1 on the working flanks, 0 inside twice
// the backlash, -1 beyond it: -kMax on the back flanks, which makes a response that reaches them
// diverge). It reads a mesh angle that its stepper carries from step to step and reduces by at
// most one pitch per step (sim/classic_stepper.h), so in steady running the angle stays in
// (c - p, c] and the stiffness is kMax: no tooth-pass excitation.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/classic_contact.h"
#include "mesh/contact.h"
#include "mesh/law_values.h"
#include "mesh/periodic_mesh.h"
#include "model/gear_pair_case.h"

namespace kinevar {

class ClassicLaw {
public:
    static constexpr MeshModelKind kKind = MeshModelKind::Classic;
    // The inputs it reads beside those every model reads: the typed stiffness kMax.
    static constexpr std::array<std::string_view, 1> kInputs{"maxMeshStiffness"};
    // No line of its own in the summary file.
    static constexpr std::array<SummaryField, 0> kSummaryFields{};

    static void checkInputs(const GearPairCase&, std::vector<LawInputProblem>&) {}

    // From a derived case.
    explicit ClassicLaw(const GearPairCase& derivedCase);

    // k at a mesh angle and a deflection, in the order the classic run has always used.
    double stiffness(double meshAngle, double deflection) const {
        return classicZoneFactor(meshAngle, contactAngle_, pitchAngle_) *
               (classicFlankSign(deflection, backlash_) * kMax_);
    }
    MeshContact contact(double meshAngle, double deflection) const {
        const double k = stiffness(meshAngle, deflection);
        return {k, 0.0,
                k > 0.0 ? ContactRegion::Working
                        : (k < 0.0 ? ContactRegion::BackFlank : ContactRegion::Free)};
    }
    double workingStiffness(double meshAngle) const;
    double chartAngle(double rotation) const { return rotation; }
    double clearance(double deflection) const;  // f(delta): -delta past twice the backlash

    // The modes of a classic case take the tooth-pass levels of the same teeth (the periodic
    // wave's, with the case's single-contact ratio): this law's stiffness is constant in steady
    // running, and the levels are properties of the gears.
    MeshStiffnessLevels stiffnessLevels() const;
    static constexpr StiffnessLevelNames kLevelNames{};
    // The deflection at which the working flanks carry `force` at a mesh angle [m].
    double staticDeflection(double meshAngle, double force) const;

    std::string description() const;  // one French sentence (UTF-8)
    std::array<double, 0> summaryValues() const { return {}; }
    // Over one pitch and a half of mesh angle from the start of engagement, as its steps first
    // see it; no levels.
    MeshLawChart chartShape() const;

    double backlash() const { return backlash_; }  // the back flanks engage beyond -2 x backlash

private:
    double pitchAngle_, contactAngle_, approachAngle_, kMax_, backlash_;
    PeriodicMesh teeth_;  // the same teeth as a periodic wave, for the stiffness levels
};

}  // namespace kinevar
