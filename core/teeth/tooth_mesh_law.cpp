#include "teeth/tooth_mesh_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kinevar::teeth {

double freePlayAlongLine(double backlash, double operatingPressureAngle) {
    return std::max(0.0, backlash * std::cos(operatingPressureAngle));
}

ToothMeshLaw::ToothMeshLaw(const ToothPairInputs& pair, double freePlay, int cellsPerPitch)
    : path_(contactPath(pair)),
      model_(pairStiffnessModel(pair)),
      table_(model_, path_, cellsPerPitch),
      gap_(teeth::pairGap(pair, path_)),
      noRelief_(gap_.none()),
      freePlay_(freePlay),
      mostPairs_(mostPairsInContact(path_)) {}

double ToothMeshLaw::unloadedStiffness(double phase) const {
    return stiffnessOfPairs(phase, std::min(pairsInContact(path_, phase), mostPairs_));
}

double ToothMeshLaw::stiffnessOfPairs(double phase, int pairs) const {
    const PairStiffnessTable::PhaseCell cell = table_.phaseCell(phase);
    double sum = 0.0;
    for (int i = 0; i < pairs; ++i) sum += table_.atPhase(cell, i);
    return sum;
}

StiffnessLevels stiffnessLevels(const ToothMeshLaw& law) {
    constexpr int kSamplesPerStretch = 1024;
    StiffnessLevels levels;
    levels.max = -std::numeric_limits<double>::infinity();
    levels.min = std::numeric_limits<double>::infinity();
    for (const PhaseStretch& stretch : phaseStretches(law.path())) {
        auto take = [&](double phase) {
            const double k = law.stiffnessOfPairs(phase, stretch.pairs);
            levels.max = std::max(levels.max, k);
            levels.min = std::min(levels.min, k);
        };
        for (int s = 0; s <= kSamplesPerStretch; ++s)
            take(stretch.from + (stretch.to - stretch.from) * s / kSamplesPerStretch);
        // The interpolated stiffness is linear between the table's nodes, which fall at the same
        // phases for every pair: its extremes are at the nodes or at the stretch's ends.
        const int cells = law.table().cellsPerPitch();
        const double pitch = law.path().pitchAngle;
        for (int j = 0; j <= cells; ++j)
            if (const double phase = pitch * j / cells; phase > stretch.from && phase < stretch.to)
                take(phase);
    }
    levels.mean = law.table().integral() / law.path().basePitch;
    return levels;
}

double quasiStaticEntryFactor(const ToothMeshLaw& law) {
    const ContactPath& path = law.path();
    const double before = law.stiffnessOfPairs(path.pitchAngle, law.mostPairs() - 1);
    if (!(before > 0.0)) return std::numeric_limits<double>::infinity();
    return 1.0 + law.pairStiffness(0.0, 0) / before;
}

}  // namespace kinevar::teeth
