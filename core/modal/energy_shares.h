// Where a mode's energy lies: its strain energy split between the mesh and the torsion and
// bending of each shaft (the stiffness matrix without friction, split by site), and its kinetic
// energy split between the degrees of freedom.
#pragma once

#include <array>
#include <complex>
#include <span>

#include "modal/model_matrices.h"

namespace kinevar {

enum class StrainSite { Mesh, Shaft1Torsion, Shaft2Torsion, Shaft1Bending, Shaft2Bending };
inline constexpr int kStrainSiteCount = 5;

using StrainShares = std::array<double, kStrainSiteCount>;  // indexed by StrainSite
using SiteStiffness = std::array<DofMatrix, kStrainSiteCount>;
using DofShares = std::array<double, kDofCount>;  // indexed by Dof

// The part of K each site contributes: the mesh k b b^T with b = (rb1, rb2, 0, 0, 1, -1, 0, 0),
// shaft 1 torsion on the pinion and motor angles, shaft 2 torsion on the wheel and load angles,
// shaft 1 bending on the pinion's X and Y, shaft 2 bending on the wheel's X and Y. They add up
// to the K of modelMatrices at the same mesh stiffness.
SiteStiffness stiffnessBySite(const GearPairCase& derivedCase, double meshStiffness);

// Fraction of the strain energy x^H K x stored in each site, for a shape given by its real and
// imaginary parts (an undamped mode has no imaginary part). NaN everywhere for a shape that
// stores no energy (a rigid-body motion).
StrainShares strainEnergyShares(const SiteStiffness& sites, std::span<const double> real,
                                std::span<const double> imaginary = {});

// Fraction of the kinetic energy x^H M x carried by each degree of freedom (M diagonal).
DofShares kineticEnergyShares(const DofMatrix& M, std::span<const double> real,
                              std::span<const double> imaginary = {});

}  // namespace kinevar
