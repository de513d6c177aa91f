// Single stiffness c′ and mesh stiffness c_γα of ISO 6336-1 clause 9 (method B) for solid spur
// gears, in N/(mm·µm).
#pragma once

namespace kinevar {

// The flexibility q′ of the Table 13 fit [mm·µm/N]: gear 1 is the smaller gear, z its
// (virtual) tooth count, x its profile shift.
double singleToothFlexibility(double z1, double z2, double x1, double x2);

// Basic rack factor C_B from the rack's dedendum h_fP/m and pressure angle α_P [degrees].
double basicRackFactor(double dedendumCoef, double rackPressureAngleDeg);

// The reduction of c′ by (w/100)^0.25 below a line load w of 100 N/mm; 1 from there on.
double lowLoadStiffnessFactor(double lineLoadNmm);

// c_γα = c′·(0.75·ε_α + 0.25).
double meshStiffnessFromSingle(double singleStiffness, double contactRatio);

}  // namespace kinevar
