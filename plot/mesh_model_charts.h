// The mesh model of a derived case over one pitch and a half of mesh angle, evaluated with the
// solver's own mesh functions: the mesh stiffness for a positive deflection, and the friction
// coefficient of each of the three tooth pairs while that pair is in contact.
#pragma once

#include <vector>

#include "model/gear_pair_case.h"
#include "plot/curve_chart.h"

namespace kinevar {

// Two charts to stack (stiffness above, friction below), sharing the mesh angle in degrees.
std::vector<CurveChart*> meshModelCharts(const GearPairCase& derivedCase);

}  // namespace kinevar
