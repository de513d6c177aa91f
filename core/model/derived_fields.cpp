#include "model/derived_fields.h"

#include <array>

namespace kinevar {
namespace {

using C = GearPairCase;

constexpr std::array<DerivedField, 57> kFields{{
    {"z1", "", "nombre de dents du pignon", &C::z1},
    {"z2", "", "nombre de dents de la roue", &C::z2},
    {"r1", "m", "rayon primitif du pignon", &C::r1},
    {"r2", "m", "rayon primitif de la roue", &C::r2},
    {"rw1", "m", "rayon primitif de fonctionnement du pignon", &C::rw1},
    {"rw2", "m", "rayon primitif de fonctionnement de la roue", &C::rw2},
    {"b1", "m", "largeur du pignon", &C::b1},
    {"b2", "m", "largeur de la roue", &C::b2},
    {"alpha", "rad", "angle de pression", &C::alpha},
    {"alphaW", "rad", "angle de pression de fonctionnement", &C::alphaW},
    {"ha1", "m", "saillie du pignon", &C::ha1},
    {"ha2", "m", "saillie de la roue", &C::ha2},
    {"rho1", "kg/m^3", "densité du pignon", &C::rho1},
    {"rho2", "kg/m^3", "densité de la roue", &C::rho2},
    {"m1", "kg", "masse du pignon", &C::m1},
    {"m2", "kg", "masse de la roue", &C::m2},
    {"J1", "kg·m^2", "inertie du pignon", &C::J1},
    {"J2", "kg·m^2", "inertie de la roue", &C::J2},
    {"zeta1", "", "coefficient d'amortissement d'engrènement", &C::zeta1},
    {"module", "m", "module", &C::module},
    {"backlash", "m", "jeu de fonctionnement", &C::backlash},
    {"aw", "m", "entraxe de fonctionnement", &C::aw},
    {"kMax", "N/m", "rigidité d'engrènement maximale", &C::kMax},
    {"omega", "rad/s", "vitesse d'entrée", &C::omega},
    {"rollAtEngagement", "rad", "angle de roulement à l'engagement", &C::rollAtEngagement},
    {"contactAngle", "rad", "durée angulaire de contact d'un couple de dents", &C::contactAngle},
    {"pitchAngle", "rad", "pas angulaire du pignon", &C::pitchAngle},
    {"approachAngle", "rad", "durée angulaire de la période d'approche", &C::approachAngle},
    {"recessAngle", "rad", "durée angulaire de la période de retrait", &C::recessAngle},
    {"mu1", "", "frottement au point 1", &C::mu1},
    {"mu2", "", "frottement au point 2", &C::mu2},
    {"mu3", "", "frottement au point 3", &C::mu3},
    {"motorTorqueSi", "N·m", "couple moteur", &C::motorTorqueSi},
    {"loadTorqueSi", "N·m", "couple de charge", &C::loadTorqueSi},
    {"motorInertiaSi", "kg·m^2", "inertie du moteur", &C::motorInertiaSi},
    {"loadInertiaSi", "kg·m^2", "inertie de la charge", &C::loadInertiaSi},
    {"s1L1", "m", "longueur L11", &C::s1L1},
    {"s1L2", "m", "longueur L12", &C::s1L2},
    {"s1L23", "m", "longueur de torsion de l'arbre 1", &C::s1L23},
    {"d1", "m", "diamètre de l'arbre 1", &C::d1},
    {"s2L1", "m", "longueur L21", &C::s2L1},
    {"s2L2", "m", "longueur L22", &C::s2L2},
    {"s2L23", "m", "longueur de torsion de l'arbre 2", &C::s2L23},
    {"d2", "m", "diamètre de l'arbre 2", &C::d2},
    {"eS1", "Pa", "module d'Young de l'arbre 1", &C::eS1},
    {"eS2", "Pa", "module d'Young de l'arbre 2", &C::eS2},
    {"nuS1", "", "coefficient de Poisson de l'arbre 1", &C::nuS1},
    {"nuS2", "", "coefficient de Poisson de l'arbre 2", &C::nuS2},
    {"shaft1BendingStiffness", "N/m", "rigidité en flexion de l'arbre 1",
     &C::shaft1BendingStiffness},
    {"shaft1TorsionStiffness", "N·m/rad", "rigidité en torsion de l'arbre 1",
     &C::shaft1TorsionStiffness},
    {"shaft2BendingStiffness", "N/m", "rigidité en flexion de l'arbre 2",
     &C::shaft2BendingStiffness},
    {"shaft2TorsionStiffness", "N·m/rad", "rigidité en torsion de l'arbre 2",
     &C::shaft2TorsionStiffness},
    {"shaft1LateralDamping", "N·s/m", "amortissement latéral de l'arbre 1",
     &C::shaft1LateralDamping},
    {"shaft1TorsionDamping", "N·m·s/rad", "amortissement en torsion de l'arbre 1",
     &C::shaft1TorsionDamping},
    {"shaft2LateralDamping", "N·s/m", "amortissement latéral de l'arbre 2",
     &C::shaft2LateralDamping},
    {"shaft2TorsionDamping", "N·m·s/rad", "amortissement en torsion de l'arbre 2",
     &C::shaft2TorsionDamping},
    {"timeStep", "s", "pas de temps d'intégration", &C::timeStep},
}};

}  // namespace

std::span<const DerivedField> derivedFields() {
    return kFields;
}

const DerivedField* findDerivedField(std::string_view name) {
    for (const DerivedField& field : kFields)
        if (field.name == name) return &field;
    return nullptr;
}

}  // namespace kinevar
