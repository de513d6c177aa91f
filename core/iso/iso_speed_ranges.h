// ISO 6336-1 method B's speed ranges and its K_v formula in each (6.5.3 – 6.5.7), in terms of
// the resonance ratio N = n1 / n_E1.
#pragma once

namespace kinevar {

enum class IsoSpeedRange { Subcritical, MainResonance, Intermediate, Supercritical };

// Table 8's coefficients C_v1 … C_v7 for a total contact ratio ε_γ (the first column below 1,
// where the table stops).
struct IsoDynamicCoefficients {
    double cv1 = 0.0, cv2 = 0.0, cv3 = 0.0, cv4 = 0.0, cv5 = 0.0, cv6 = 0.0, cv7 = 0.0;
};
IsoDynamicCoefficients dynamicCoefficients(double totalContactRatio);

// N_S, the lower end of the main resonance range: 0.5 + 0.35·√(w/100) below a line load w of
// 100 N/mm, 0.85 from there on.
double resonanceLowerRatio(double lineLoadNmm);

// Subcritical up to N_S included, main resonance up to 1.15 included, supercritical from 1.5.
IsoSpeedRange speedRange(double resonanceRatio, double lowerRatio);

// The pitch, profile and stiffness-variation terms, dimensionless (eq. 15 – 17).
struct IsoExcitation {
    double bp = 0.0;
    double bf = 0.0;
    double bk = 0.0;
};

// K_v of eq. 13 (slope K), eq. 20 and eq. 21, the three values the ranges are built from.
double subcriticalSlope(const IsoDynamicCoefficients& c, const IsoExcitation& b);
double mainResonanceFactor(const IsoDynamicCoefficients& c, const IsoExcitation& b);
double supercriticalFactor(const IsoDynamicCoefficients& c, const IsoExcitation& b);

// The formula value in the range of N, before any limit: linear in N below N_S (where it jumps
// up to the resonance plateau), the plateau to 1.15, a linear blend to 1.5, then constant.
double methodBFactor(double resonanceRatio, double lowerRatio, const IsoDynamicCoefficients& c,
                     const IsoExcitation& b);

// The value a rating uses: never below 1, and at most 2 outside the main resonance range (where
// the standard asks for a refined analysis instead of a cap).
double limitedFactor(double rawFactor, IsoSpeedRange range);

}  // namespace kinevar
