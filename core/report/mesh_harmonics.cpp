#include "report/mesh_harmonics.h"

#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <cmath>
#include <complex>

namespace kinevar {
namespace {

// Points per mesh period after resampling: enough for the harmonics an engineer reads (a run
// stores about 140 per period by default) and a power of two for the transform.
constexpr int kPointsPerPeriod = 128;

// Linear interpolation of (time, values) at t, within the samples' span.
double sampleAt(const std::vector<double>& time, const std::vector<double>& values, double t) {
    const auto upper = std::upper_bound(time.begin(), time.end(), t);
    if (upper == time.begin()) return values.front();
    if (upper == time.end()) return values.back();
    const std::size_t j = std::size_t(upper - time.begin());
    const double t0 = time[j - 1], t1 = time[j];
    const double fraction = (t - t0) / (t1 - t0);
    return values[j - 1] + fraction * (values[j] - values[j - 1]);
}

}  // namespace

double Spectrum::harmonic(int meshOrder) const {
    if (order.size() < 2) return 0.0;
    const double step = order[1] - order[0];
    const auto bin = static_cast<std::size_t>(std::llround(meshOrder / step));
    return bin < amplitude.size() ? amplitude[bin] : 0.0;
}

Spectrum meshOrderSpectrum(const std::vector<double>& time, const std::vector<double>& values,
                           double start, int periods, double meshPeriod) {
    Spectrum spectrum;
    spectrum.meshFrequencyHz = 1.0 / meshPeriod;
    const int count = periods * kPointsPerPeriod;
    std::vector<double> samples(static_cast<std::size_t>(count));
    const double spacing = meshPeriod / kPointsPerPeriod;
    for (int i = 0; i < count; ++i)
        samples[std::size_t(i)] = sampleAt(time, values, start + i * spacing);

    Eigen::FFT<double> fft;
    std::vector<std::complex<double>> bins;
    fft.fwd(bins, samples);
    const int half = count / 2;
    spectrum.order.resize(std::size_t(half) + 1);
    spectrum.amplitude.resize(std::size_t(half) + 1);
    for (int k = 0; k <= half; ++k) {
        const double magnitude = std::abs(bins[std::size_t(k)]) / count;
        spectrum.order[std::size_t(k)] = double(k) / periods;
        spectrum.amplitude[std::size_t(k)] = (k == 0 || k == half) ? magnitude : 2.0 * magnitude;
    }
    return spectrum;
}

}  // namespace kinevar
