// Spectra of a periodic response over a whole number of mesh periods, with the frequency in
// mesh orders. The samples are joined by straight lines and the Fourier integral of that curve
// is taken exactly over the window. Nothing is resampled: the jumps of the contact force (a pair
// entering or leaving, the teeth parting) cost each line at most their height over the steps per
// period, whatever the step, and every mesh harmonic falls on a line of the spectrum. The straight
// lines smooth a sine of order m by sinc^2(pi m / steps per period): 0.4 % on the fifth harmonic
// at the default 143 steps, which is no more than the step's own effect on the response.
#pragma once

#include <vector>

namespace kinevar {

// The highest mesh order a spectrum holds.
inline constexpr int kSpectrumHighestOrder = 10;

struct Spectrum {
    double meshFrequencyHz = 0.0;
    std::vector<double> order;      // frequency / mesh frequency, from 0 in steps of 1/periods
    std::vector<double> amplitude;  // single-sided amplitude; at order 0 the mean, with its sign

    // Amplitude at a whole mesh order, or 0 beyond the spectrum.
    double harmonic(int meshOrder) const;
};

// `values` sampled at `time` [s] (ascending and evenly spaced; values beyond the times are left
// out), over [start, start + periods x meshPeriod], which the samples must cover. Nothing is taken
// outside that span; `periods` >= 1. Lines from order 0 to kSpectrumHighestOrder.
Spectrum meshOrderSpectrum(const std::vector<double>& time, const std::vector<double>& values,
                           double start, int periods, double meshPeriod);

}  // namespace kinevar
