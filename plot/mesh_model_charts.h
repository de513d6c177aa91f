// The mesh law of a derived model, drawn from the law's own chart data (mesh/mesh_law.h):
// the mesh stiffness against the pinion's rotation with the working flanks pressed together, the
// friction coefficient of each of the three tooth pairs while that pair is in contact, and the
// clearance function f(δ) that turns the stiffness into the mesh force, F = k·f(δ).
//
// Each law says what range to draw and which levels and contact changes to mark: the classic
// law over one pitch and a half of mesh angle from the start of engagement, as its steps first
// see it; the periodic law over two mesh periods of its phase, with its single-contact,
// double-contact and mean levels.
#pragma once

#include <vector>

#include "mesh/derived_model.h"
#include "plot/curve_chart.h"

namespace kinevar {

// Three charts to stack: stiffness and friction sharing the pinion's rotation in degrees, then
// the clearance function against the deflection.
std::vector<CurveChart*> meshModelCharts(const DerivedModel& model);

}  // namespace kinevar
