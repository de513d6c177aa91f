// Modes named as a gear engineer reads them: the degrees of freedom that move ("rotation
// pignon", "flexion X roue") and the nature of the mode, from where its strain energy lies
// ("torsion engrènement", "torsion arbre 2 (roue–charge)", "flexion Y pignon").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "modal/energy_shares.h"

namespace kinevar {

// Degrees of freedom whose kinetic share reaches this fraction are named as dominant.
inline constexpr double kDominantDofShare = 0.1;

// French name of a degree of freedom ("rotation moteur", "flexion Y roue").
std::string dofName(int dof);

// The degrees of freedom carrying at least kDominantDofShare of the kinetic energy, largest
// first (the largest one always, whatever its share).
std::vector<std::pair<int, double>> dominantDofs(const DofShares& kineticShares);

// The nature of an elastic mode from the site storing most of its strain energy; a bending mode
// says which gear and direction moves most.
std::string modeNature(const StrainShares& strainShares, const DofShares& kineticShares);

// The nature of the rigid-body mode.
std::string rigidBodyNature();

}  // namespace kinevar
