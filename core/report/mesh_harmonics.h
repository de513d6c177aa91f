// Spectra of a periodic response over a whole number of mesh periods, with the frequency in
// mesh orders: the samples are resampled onto a fixed number of points per mesh period, so that
// every harmonic of the mesh frequency falls on a bin of the discrete Fourier transform.
#pragma once

#include <vector>

namespace kinevar {

struct Spectrum {
    double meshFrequencyHz = 0.0;
    std::vector<double> order;      // frequency / mesh frequency, from 0 in steps of 1/periods
    std::vector<double> amplitude;  // single-sided amplitude (the mean at order 0)

    // Amplitude at a whole mesh order, or 0 beyond the spectrum.
    double harmonic(int meshOrder) const;
};

// `values` sampled at `time` [s] (ascending), over [start, start + periods x meshPeriod].
// Nothing is taken outside that span; `periods` >= 1.
Spectrum meshOrderSpectrum(const std::vector<double>& time, const std::vector<double>& values,
                           double start, int periods, double meshPeriod);

}  // namespace kinevar
