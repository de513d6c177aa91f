// ISO 1328-1:2013 allowable deviations and the running-in allowances of ISO 6336-1 (8.3.6.2),
// in µm: what method B's pitch and profile terms start from.
#pragma once

#include "iso/iso_inputs.h"

namespace kinevar {

// Single pitch tolerance f_pT before rounding: (0.001·d + 0.4·m + 5)·√2^(A−5), d and m in mm.
double singlePitchToleranceUm(double referenceDiameterMm, double moduleMm, int accuracyClass);

// Profile form tolerance f_fαT before rounding: (0.55·m + 5)·√2^(A−5).
double profileFormToleranceUm(double moduleMm, int accuracyClass);

// A tolerance rounded as the standard publishes it: to 0.1 µm below 5 µm, to 0.5 µm from 5 to
// 10 µm, to whole µm above 10 µm.
double roundedToleranceUm(double toleranceUm);

// The running-in allowance y of a deviation f (y_p from f_pb, y_f from f_fα), with the upper
// limit of the material group at this reference-circle speed [m/s].
double runningInAllowanceUm(IsoMaterialGroup group, double sigmaHlim, double deviationUm,
                            double speedMs);

// The tip relief that running-in wears on unmodified profiles, C_ay (Table 8, note 1).
double runningInTipReliefUm(double sigmaHlim);

}  // namespace kinevar
