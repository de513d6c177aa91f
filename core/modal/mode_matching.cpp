#include "modal/mode_matching.h"

#include <cmath>

namespace kinevar {

double modalAssurance(const DofMatrix& M, std::span<const double> phi,
                      std::span<const std::complex<double>> x) {
    std::complex<double> cross = 0.0;
    double phiNorm = 0.0, xNorm = 0.0;
    for (int i = 0; i < kDofCount; ++i) {
        const double m = M[std::size_t(i * kDofCount + i)];
        cross += m * phi[std::size_t(i)] * x[std::size_t(i)];
        phiNorm += m * phi[std::size_t(i)] * phi[std::size_t(i)];
        xNorm += m * std::norm(x[std::size_t(i)]);
    }
    if (!(phiNorm > 0.0) || !(xNorm > 0.0)) return 0.0;
    return std::norm(cross) / (phiNorm * xNorm);
}

void matchDampedModes(DampedModes& damped, const std::vector<NaturalMode>& undamped,
                      const DofMatrix& M) {
    const std::size_t count = damped.modes.size();
    std::vector<std::vector<double>> mac(count, std::vector<double>(undamped.size(), -1.0));
    for (std::size_t d = 0; d < count; ++d)
        for (std::size_t u = 0; u < undamped.size(); ++u)
            if (!undamped[u].rigidBody)
                mac[d][u] = modalAssurance(M, undamped[u].shape, damped.modes[d].shape);

    // The most alike pair first, then the most alike of what is left.
    std::vector<bool> taken(undamped.size(), false);
    for (std::size_t round = 0; round < count; ++round) {
        double best = -1.0;
        std::size_t bestD = 0, bestU = 0;
        for (std::size_t d = 0; d < count; ++d) {
            if (damped.modes[d].mode != 0) continue;
            for (std::size_t u = 0; u < undamped.size(); ++u)
                if (!taken[u] && mac[d][u] > best) {
                    best = mac[d][u];
                    bestD = d;
                    bestU = u;
                }
        }
        if (best < 0.0) break;
        damped.modes[bestD].mode = int(bestU) + 1;
        damped.modes[bestD].match = best;
        taken[bestU] = true;
    }

    bool anyLeft = false;
    for (std::size_t u = 0; u < undamped.size(); ++u)
        anyLeft = anyLeft || (!taken[u] && !undamped[u].rigidBody);
    for (OverdampedRoot& root : damped.overdamped) {
        double best = -1.0;
        for (std::size_t u = 0; u < undamped.size(); ++u) {
            if (undamped[u].rigidBody || (anyLeft && taken[u])) continue;
            const double alike = modalAssurance(M, undamped[u].shape, root.shape);
            if (alike > best) {
                best = alike;
                root.mode = int(u) + 1;
                root.match = alike;
            }
        }
    }
}

const DampedMode* dampedModeNumbered(const DampedModes& damped, int mode) {
    for (const DampedMode& m : damped.modes)
        if (m.mode == mode) return &m;
    return nullptr;
}

}  // namespace kinevar
