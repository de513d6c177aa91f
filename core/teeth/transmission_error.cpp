#include "teeth/transmission_error.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>

#include "model/units.h"

namespace kinevar::teeth {

double normalLoad(const ContactPath& path, double pinionTorque) {
    return pinionTorque / path.pinionBaseRadius;
}

StaticContact staticContactOfPairs(const ToothMeshLaw& law, double phase, int pairs, double load) {
    StaticContact out;
    out.loads.assign(static_cast<std::size_t>(std::max(pairs, 0)), 0.0);
    if (pairs <= 0) {
        out.deflection = std::numeric_limits<double>::infinity();
        return out;
    }
    std::vector<double> stiffness(out.loads.size()), gaps(out.loads.size());
    for (int i = 0; i < pairs; ++i) {
        stiffness[i] = law.pairStiffness(phase, i);
        gaps[i] = law.pairGap(phase, i);
    }
    std::vector<int> order(out.loads.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return gaps[a] < gaps[b]; });
    // Load the pairs in the order of their gaps until the next gap lies beyond the deflection.
    double sumK = 0.0, sumKG = 0.0;
    for (std::size_t m = 0; m < order.size(); ++m) {
        sumK += stiffness[order[m]];
        sumKG += stiffness[order[m]] * gaps[order[m]];
        out.deflection = (load + sumKG) / sumK;
        if (m + 1 == order.size() || out.deflection <= gaps[order[m + 1]]) break;
    }
    for (int i = 0; i < pairs; ++i)
        if (out.deflection > gaps[i]) out.loads[i] = stiffness[i] * (out.deflection - gaps[i]);
    return out;
}

StaticContact staticContact(const ToothMeshLaw& law, double phase, double load) {
    return staticContactOfPairs(law, phase, pairsInContact(law.path(), phase), load);
}

double singlePairDeflection(const ToothMeshLaw& law, double load) {
    const ContactPath& path = law.path();
    const double from = std::max(path.start, path.lowestSingle);
    const double to = std::min(path.end, path.highestSingle);
    if (!(from <= to)) return std::numeric_limits<double>::quiet_NaN();
    return load / law.table().minimum(from, to);
}

namespace {

double largestShare(const StaticContact& contact, double load) {
    double largest = 0.0;
    if (!(load > 0.0)) return largest;
    for (double l : contact.loads) largest = std::max(largest, l / load);
    return largest;
}

// Single-sided amplitudes 2 |c_h| of the first harmonics of one period of evenly spaced samples.
std::array<double, kHarmonics> harmonicAmplitudes(const std::vector<double>& samples) {
    const double n = static_cast<double>(samples.size());
    std::array<double, kHarmonics> out{};
    for (int h = 1; h <= kHarmonics; ++h) {
        std::complex<double> sum = 0.0;
        for (std::size_t s = 0; s < samples.size(); ++s)
            sum += samples[s] * std::polar(1.0, -2.0 * kPi * h * static_cast<double>(s) / n);
        out[h - 1] = 2.0 * std::abs(sum) / n;
    }
    return out;
}

}  // namespace

TransmissionError transmissionError(const ToothMeshLaw& law, double load, int phases) {
    const ContactPath& path = law.path();
    TransmissionError out;
    out.load = load;
    out.phases = phases;
    out.pairSlots = law.mostPairs();
    out.deflection.resize(static_cast<std::size_t>(phases));
    out.loadShares.assign(static_cast<std::size_t>(phases) * out.pairSlots, 0.0);
    double highest = -std::numeric_limits<double>::infinity();
    double lowest = std::numeric_limits<double>::infinity();
    for (int n = 0; n < phases; ++n) {
        const double phase = path.pitchAngle * n / phases;
        const StaticContact contact = staticContact(law, phase, load);
        out.deflection[n] = contact.deflection;
        for (std::size_t i = 0; i < contact.loads.size() && load > 0.0; ++i)
            out.loadShares[n * out.pairSlots + i] = contact.loads[i] / load;
        out.maxLoadShare = std::max(out.maxLoadShare, largestShare(contact, load));
        highest = std::max(highest, contact.deflection);
        lowest = std::min(lowest, contact.deflection);
    }
    // The switches of pair count: the extremes of a stepped curve are one-sided limits there.
    for (const PhaseStretch& stretch : phaseStretches(path))
        for (double phase : {stretch.from, stretch.to}) {
            const StaticContact contact = staticContactOfPairs(law, phase, stretch.pairs, load);
            out.maxLoadShare = std::max(out.maxLoadShare, largestShare(contact, load));
            highest = std::max(highest, contact.deflection);
            lowest = std::min(lowest, contact.deflection);
        }
    out.mean = std::accumulate(out.deflection.begin(), out.deflection.end(), 0.0) / phases;
    out.peakToPeak = highest - lowest;
    out.harmonics = harmonicAmplitudes(out.deflection);
    out.singlePairDeflection = singlePairDeflection(law, load);
    return out;
}

}  // namespace kinevar::teeth
