// The reduced mass of the pair per unit face width [kg/mm] that sets ISO 6336-1's resonance
// speed: each gear a disc (or a rim) of its mean diameter (d_a + d_f)/2 turning about its axis,
// brought to its base circle.
#pragma once

namespace kinevar {

struct IsoGearBody {
    double meanDiameterMm = 0.0;      // d_m
    double baseDiameterMm = 0.0;      // d_b
    double rimInnerDiameterMm = 0.0;  // d_i; 0 for a solid disc
    double densityKgPerMm3 = 0.0;
};

// The standard's approximation for external gears (eq. 30), which takes the wheel's diameters
// as the pinion's scaled by the ratio u = z2/z1.
double reducedMassApproximation(const IsoGearBody& pinion, const IsoGearBody& wheel, double u);

// The general definition (eq. 7) with each gear's own diameters: slightly different from eq. 30
// when the dedenda do not scale with the ratio.
double reducedMassOwnDiameters(const IsoGearBody& pinion, const IsoGearBody& wheel);

}  // namespace kinevar
