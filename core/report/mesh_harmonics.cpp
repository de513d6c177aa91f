#include "report/mesh_harmonics.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kinevar {
namespace {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

Complex operator+(Complex a, Complex b) {
    return {a.re + b.re, a.im + b.im};
}
Complex operator-(Complex a, Complex b) {
    return {a.re - b.re, a.im - b.im};
}
Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Complex operator*(double s, Complex a) {
    return {s * a.re, s * a.im};
}

// e^(-i phase)
Complex turn(double phase) {
    return {std::cos(phase), -std::sin(phase)};
}

// The weights of a straight segment's ends in its Fourier integral:
//   integral over [0, h] of (f0 (1 - t/h) + f1 t/h) e^(-i w t) dt = h (f0 A + f1 B), theta = w h,
//   A = integral over [0, 1] of (1 - u) e^(-i theta u) du, B = that of u e^(-i theta u).
struct EndWeights {
    Complex start;  // A
    Complex end;    // B
};

EndWeights endWeights(double theta) {
    if (std::fabs(theta) < 1.0) {
        // The closed form cancels for small theta: sum the series
        //   A = sum (-i theta)^m / (m! (m + 1) (m + 2)),  B = sum (-i theta)^m / (m! (m + 2)).
        EndWeights w;
        Complex power{1.0, 0.0};  // (-i theta)^m / m!
        for (int m = 0; m <= 24; ++m) {
            w.start = w.start + (1.0 / ((m + 1.0) * (m + 2.0))) * power;
            w.end = w.end + (1.0 / (m + 2.0)) * power;
            power = (1.0 / (m + 1.0)) * (power * Complex{0.0, -theta});
        }
        return w;
    }
    const Complex e = turn(theta);
    const double inverse = 1.0 / theta;
    const double inverse2 = inverse * inverse;
    const Complex end = e * Complex{inverse2, inverse} - Complex{inverse2, 0.0};
    const Complex whole = (e - Complex{1.0, 0.0}) * Complex{0.0, inverse};
    return {whole - end, end};
}

double interpolated(const std::vector<double>& time, const std::vector<double>& values,
                    std::size_t before, double t) {
    const double fraction = (t - time[before]) / (time[before + 1] - time[before]);
    return values[before] + fraction * (values[before + 1] - values[before]);
}

// Samples between the interpolated ends of the window.
struct WindowSamples {
    std::size_t first = 0;                     // first sample inside
    std::size_t last = 0;                      // last sample inside
    double headLength = 0.0, headValue = 0.0;  // [start, time[first]] and the value at start
    double tailLength = 0.0, tailValue = 0.0;  // [time[last], end] and the value at end
    double step = 0.0;                         // between samples
};

WindowSamples windowSamples(const std::vector<double>& time, const std::vector<double>& values,
                            double start, double end) {
    const std::size_t count = std::min(time.size(), values.size());
    const auto begin = time.begin(), stop = time.begin() + std::ptrdiff_t(count);
    WindowSamples w;
    // A window the samples do not cover is cut to them.
    w.first = std::min(std::size_t(std::lower_bound(begin, stop, start) - begin), count - 1);
    w.last = std::max(std::size_t(std::upper_bound(begin, stop, end) - begin), w.first + 1) - 1;
    w.headLength = std::max(time[w.first] - start, 0.0);
    w.headValue = w.first > 0 && w.headLength > 0.0 ? interpolated(time, values, w.first - 1, start)
                                                    : values[w.first];
    w.tailLength = w.last + 1 < count ? std::max(end - time[w.last], 0.0) : 0.0;
    w.tailValue = w.tailLength > 0.0 ? interpolated(time, values, w.last, end) : values[w.last];
    w.step = w.last > w.first ? (time[w.last] - time[w.first]) / double(w.last - w.first) : 0.0;
    return w;
}

// Integral over the window of the samples joined by straight lines, times e^(-i w (t - start)).
Complex fourierIntegral(const std::vector<double>& time, const std::vector<double>& values,
                        const WindowSamples& w, double start, double angular) {
    // Samples one step apart: e^(-i w t) goes from one to the next by the factor z, taken again
    // from the time itself every few hundred samples so that rounding cannot build up.
    constexpr std::size_t kResync = 256;
    const Complex z = turn(angular * w.step);
    Complex sum, phase;
    for (std::size_t j = w.first; j <= w.last; ++j) {
        phase = (j - w.first) % kResync == 0 ? turn(angular * (time[j] - start)) : phase * z;
        sum = sum + values[j] * phase;
    }
    // The segments between samples, h (f_j A + f_(j+1) B) e^(-i w t_j), summed:
    // h (A (sum - f_last e_last) + B z^-1 (sum - f_first e_first)).
    const Complex firstTerm = values[w.first] * turn(angular * (time[w.first] - start));
    const Complex lastTerm = values[w.last] * phase;
    Complex total;
    if (w.last > w.first) {
        const EndWeights inner = endWeights(angular * w.step);
        const Complex zInverse{z.re, -z.im};
        total =
            w.step * (inner.start * (sum - lastTerm) + inner.end * (zInverse * (sum - firstTerm)));
    }
    if (w.headLength > 0.0) {
        const EndWeights head = endWeights(angular * w.headLength);
        total = total + w.headLength * (w.headValue * head.start + values[w.first] * head.end);
    }
    if (w.tailLength > 0.0) {
        const EndWeights tail = endWeights(angular * w.tailLength);
        total = total + w.tailLength * ((values[w.last] * tail.start + w.tailValue * tail.end) *
                                        turn(angular * (time[w.last] - start)));
    }
    return total;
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
    if (std::min(time.size(), values.size()) == 0) return spectrum;
    const double length = periods * meshPeriod;
    const WindowSamples samples = windowSamples(time, values, start, start + length);
    const double pi = kPi;
    const int lines = periods * kSpectrumHighestOrder;
    spectrum.order.resize(std::size_t(lines) + 1);
    spectrum.amplitude.resize(std::size_t(lines) + 1);
    for (int k = 0; k <= lines; ++k) {
        const double angular = 2.0 * pi * k / length;
        const Complex integral = fourierIntegral(time, values, samples, start, angular);
        const Complex coefficient{integral.re / length, integral.im / length};
        spectrum.order[std::size_t(k)] = double(k) / periods;
        spectrum.amplitude[std::size_t(k)] =
            k == 0 ? coefficient.re : 2.0 * std::hypot(coefficient.re, coefficient.im);
    }
    return spectrum;
}

}  // namespace kinevar
