// The mesh model of a derived case, evaluated with the functions the solver uses (mesh_model.h):
// the mesh stiffness against the pinion's rotation with the working flanks pressed together, the
// friction coefficient of each of the three tooth pairs while that pair is in contact, and the
// clearance function f(δ) that turns the stiffness into the mesh force, F = k·f(δ).
//
// The classic model is drawn over one pitch and a half of mesh angle from the start of
// engagement, as its step loop first sees it; the periodic model over two mesh periods of its
// phase, with its single-contact, double-contact and mean levels.
#pragma once

#include <vector>

#include "model/gear_pair_case.h"
#include "plot/curve_chart.h"

namespace kinevar {

// Three charts to stack: stiffness and friction sharing the pinion's rotation in degrees, then
// the clearance function against the deflection.
std::vector<CurveChart*> meshModelCharts(const GearPairCase& derivedCase);

}  // namespace kinevar
