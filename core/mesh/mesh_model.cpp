#include "mesh/mesh_model.h"

#include <algorithm>
#include <cmath>

#include "mesh/classic_contact.h"
#include "text/number_format.h"

namespace kinevar {

MeshModel buildMeshModel(const GearPairCase& c) {
    MeshModel model;
    model.kind = c.meshModel;
    model.periodic.pitchAngle = c.pitchAngle;
    model.periodic.contactAngle = c.contactAngle;
    model.periodic.kMax = c.kMax;
    model.periodic.singleContactRatio = c.singleContactRatio;
    model.periodic.transitionWidth = c.transitionWidth;
    // The backlash is measured on the pitch circles and the deflection along the line of action,
    // so the play is its projection; at the standard centre distance rounding leaves the backlash
    // a hair below zero, which is no play at all.
    model.periodic.freePlay = std::max(0.0, c.backlash * std::cos(c.alphaW));
    model.backlash = c.backlash;
    model.tensileContact = c.tensileContact;
    return model;
}

double workingStiffness(const MeshModel& model, double pinionAngle) {
    const PeriodicMesh& m = model.periodic;
    if (model.kind == MeshModelKind::Periodic)
        return zoneLevel(m, meshPhase(m, pinionAngle)) * m.kMax;
    return classicZoneFactor(pinionAngle, m.contactAngle, m.pitchAngle) * m.kMax;
}

double clearanceFunction(const MeshModel& model, double deflection) {
    if (deflection >= 0.0) return deflection;
    if (model.kind == MeshModelKind::Periodic) {
        const double g = model.periodic.freePlay;
        return deflection >= -g ? 0.0 : deflection + g;
    }
    return classicFlankSign(deflection, model.backlash) < 0.0 ? -deflection : 0.0;
}

double peakStiffness(const MeshModel& model) {
    return model.periodic.kMax;
}

double meanStiffness(const MeshModel& model) {
    const PeriodicMesh& m = model.periodic;
    if (model.kind == MeshModelKind::Periodic) return meanStiffness(m);
    // Half stiffness over [0, min(c - p, 2p - c)] of each pitch.
    const double half =
        std::clamp(std::min(m.contactAngle - m.pitchAngle, 2.0 * m.pitchAngle - m.contactAngle),
                   0.0, m.pitchAngle);
    return m.kMax * (1.0 - 0.5 * half / m.pitchAngle);
}

double singleContactStiffness(const MeshModel& model) {
    if (model.kind == MeshModelKind::Periodic)
        return model.periodic.singleContactRatio * model.periodic.kMax;
    return 0.5 * model.periodic.kMax;
}

const char* meshModelLabel(MeshModelKind kind) {
    return kind == MeshModelKind::Periodic ? "périodique" : "classique";
}

std::string describeMeshModel(const MeshModel& model) {
    if (model.kind == MeshModelKind::Classic)
        return "Modèle d'engrènement classique : 0.5·kMax ou kMax selon la zone de contact, "
               "raideur -kMax sur les flancs arrière ; sans excitation par le passage des dents "
               "en régime établi.";
    const PeriodicMesh& m = model.periodic;
    std::string text =
        "Modèle d'engrènement périodique : ρ = " + fixedText(m.singleContactRatio, 3) +
        ", r = " + fixedText(m.transitionWidth, 3) +
        ", jeu libre g = " + fixedText(m.freePlay * 1e6, 3) +
        " µm, k̄ = " + shortestText(std::round(meanStiffness(m) * 1e-4) * 1e4) + " N/m";
    text += model.tensileContact ? ", contact en traction permis." : ", les dents ne tirent pas.";
    return text;
}

}  // namespace kinevar
