// The gap that tip relief leaves between the flanks of a tooth pair. On gear j, at roll distance
// rho of the contact point on its own involute, the relief is
// C_j(rho) = C_aj ((rho - rho_sj) / (rho_aj - rho_sj))^n beyond the relief's start rho_sj and 0
// before it; rho_aj is the tip's roll distance, the relief is L_j = lambda_j (eps - 1) p_b long,
// and n is 1 (linear) or 2 (parabolic). The pinion's relief opens a gap where a pair leaves (near
// xi_E), the wheel's where a pair enters (near xi_A).
#pragma once

#include "teeth/contact_path.h"
#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

// One gear's relief along the roll distance on its own involute.
struct ReliefCurve {
    double amount = 0.0;         // C_a [m]; 0 for no relief
    double start = 0.0;          // rho_s [m]
    double inverseLength = 0.0;  // 1 / (rho_a - rho_s) [1/m]
    bool parabolic = false;

    double at(double rho) const {
        if (!(rho > start)) return 0.0;
        const double fraction = (rho - start) * inverseLength;
        return parabolic ? amount * fraction * fraction : amount * fraction;
    }
};

// Length of a gear's relief along the path, lambda (eps - 1) p_b [m].
double reliefLength(const ContactPath& path, const TipRelief& relief);

// The pinion's and the wheel's relief curves. A relief without length (a contact ratio of 1 or
// less) or without amount removes nothing.
ReliefCurve pinionReliefCurve(const ToothPairInputs& pair, const ContactPath& path);
ReliefCurve wheelReliefCurve(const ToothPairInputs& pair, const ContactPath& path);

// g(xi) = C_1(xi) + C_2(T1T2 - xi), the gap of a pair whose contact point is at xi.
struct PairGap {
    ReliefCurve pinion;
    ReliefCurve wheel;
    double lineOfAction = 0.0;  // T1T2 [m]

    double at(double xi) const { return pinion.at(xi) + wheel.at(lineOfAction - xi); }
    bool none() const { return pinion.amount == 0.0 && wheel.amount == 0.0; }
};

PairGap pairGap(const ToothPairInputs& pair, const ContactPath& path);

}  // namespace kinevar::teeth
