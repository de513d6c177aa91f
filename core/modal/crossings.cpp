#include "modal/crossings.h"

namespace kinevar {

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

}  // namespace kinevar
