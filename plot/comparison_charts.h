// The charts of compared runs or sweeps drawn over one another, one colour per run (per curve for
// sweeps), each named in the legend by what differs from the first: the contact force, the mesh
// deflection and the speeds of runs, the K_v of sweeps.
#pragma once

#include <vector>

#include "plot/chart_page.h"
#include "plot/compared_bases.h"

namespace kinevar {

inline constexpr char kComparisonName[] = "comparaison";

// Pages without parent: the caller owns them. Their file suffixes name the files
// comparaison_<suffix>.png.
std::vector<ChartPage*> makeComparisonPages(const ComparedBases& compared);

}  // namespace kinevar
