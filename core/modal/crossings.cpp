#include "modal/crossings.h"

#include "modal/mode_matching.h"

namespace kinevar {

MeshCoupling meshCoupling(double meshShare) {
    if (meshShare >= kCriticalMeshShare) return MeshCoupling::Critical;
    return meshShare > 0.0 ? MeshCoupling::Weak : MeshCoupling::None;
}

double crossingSpeedRpm(double frequencyHz, int order, double pinionTeeth) {
    return 60.0 * frequencyHz / (order * pinionTeeth);
}

std::vector<Crossing> meshOrderCrossings(const std::vector<NaturalMode>& single,
                                         const std::vector<NaturalMode>& mean,
                                         const std::vector<NaturalMode>& max, double pinionTeeth) {
    std::vector<Crossing> crossings;
    for (std::size_t i = 0; i < mean.size() && i < single.size() && i < max.size(); ++i) {
        if (mean[i].rigidBody) continue;
        const double meshShare = mean[i].strainShares[int(StrainSite::Mesh)];
        for (int order = 1; order <= kMeshOrderCount; ++order)
            crossings.push_back({int(i) + 1, order,
                                 crossingSpeedRpm(mean[i].frequencyHz, order, pinionTeeth),
                                 crossingSpeedRpm(single[i].frequencyHz, order, pinionTeeth),
                                 crossingSpeedRpm(max[i].frequencyHz, order, pinionTeeth),
                                 meshShare, meshShare >= kCriticalMeshShare});
    }
    return crossings;
}

void addDampedCrossings(std::vector<Crossing>& crossings, const DampedModes& damped,
                        double pinionTeeth) {
    for (Crossing& x : crossings) {
        const DampedMode* mode = dampedModeNumbered(damped, x.mode);
        if (!mode) continue;
        x.dampedFrequencyHz = mode->frequencyHz;
        x.dampedSpeedRpm = crossingSpeedRpm(mode->frequencyHz, x.order, pinionTeeth);
        x.dampingRatio = mode->dampingRatio;
    }
}

}  // namespace kinevar
