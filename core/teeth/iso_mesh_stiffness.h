// The mesh stiffness values of ISO 6336-1 (method B) for a spur pair without profile shift, to
// set beside the model's own: the single stiffness c' and the mesh stiffness c_gamma_alpha, both
// per unit width in N/(mm um), worked out by the standard's own formulas (iso/iso_stiffness.h).
#pragma once

#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

struct IsoMeshStiffness {
    double cPrimeTh = 0.0;         // c'_th = 1 / q', q' = C1 + C2 / z1 + C3 / z2 (z1 the smaller)
    double cPrime = 0.0;           // c' = c'_th C_M C_R C_B, reduced at low line load
    double cGammaAlpha = 0.0;      // c_gamma_alpha = c' (0.75 eps + 0.25)
    double basicRackFactor = 0.0;  // C_B = [1 + 0.5 (1.2 - h_fP / m)] [1 - 0.02 (20 deg - alpha0)]
    double lineLoad = 0.0;         // w = F_t / b [N/mm], F_t = 2000 T1 / d1 (K_A = 1)
    double lineLoadFactor = 1.0;   // (w / 100)^0.25 below 100 N/mm, else 1
};

// At pinion torque T1 [N m] and contact ratio eps; C_M = 0.8 (solid gears), C_R = 1. The
// standard's values hold for steel gears and carry no factor for the moduli: the model's own
// stiffness is the one that follows the materials.
IsoMeshStiffness isoMeshStiffness(const ToothPairInputs& pair, double contactRatio,
                                  double pinionTorque);

}  // namespace kinevar::teeth
