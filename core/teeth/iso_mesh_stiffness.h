// The mesh stiffness values of ISO 6336-1 (method B) for a spur pair without profile shift, to
// set beside the model's own: the single stiffness c' and the mesh stiffness c_gamma_alpha, both
// per unit width in N/(mm um).
#pragma once

#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

struct IsoMeshStiffness {
    double cPrimeTh = 0.0;         // c'_th = 1 / q', q' = C1 + C2 / z1 + C3 / z2
    double cPrime = 0.0;           // c' = c'_th C_M C_R C_B (E / E_st), reduced at low line load
    double cGammaAlpha = 0.0;      // c_gamma_alpha = c' (0.75 eps + 0.25)
    double basicRackFactor = 0.0;  // C_B = [1 + 0.5 (1.2 - h_fP / m)] [1 - 0.02 (20 deg - alpha0)]
    double materialFactor = 0.0;   // E / E_st, E = 2 E1 E2 / (E1 + E2), E_st = 206000 N/mm^2
    double lineLoad = 0.0;         // w = F_t / b [N/mm], F_t = 2000 T1 / d1 (K_A = 1)
    double lineLoadFactor = 1.0;   // (w / 100)^0.25 below 100 N/mm, else 1
};

// At pinion torque T1 [N m] and contact ratio eps; C_M = 0.8 (solid gears), C_R = 1. ISO's
// values are for steel on steel: for other moduli c' scales with E / E_st, as the standard says.
IsoMeshStiffness isoMeshStiffness(const ToothPairInputs& pair, double contactRatio,
                                  double pinionTorque);

}  // namespace kinevar::teeth
