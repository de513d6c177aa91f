// The speeds of a sweep: a grid between two speeds, and nine extra points within ±3 % of each
// predicted crossing of a mode with a mesh order.
#pragma once

#include <vector>

#include "modal/crossings.h"
#include "sweep/sweep_settings.h"

namespace kinevar {

inline constexpr int kRefinementPoints = 9;
inline constexpr double kRefinementSpan = 0.03;  // each side of a crossing, relative

// A mode whose mesh holds less of its strain energy than this is out of the mesh's reach
// (rounding leaves about 1e-16 where the mesh does not move at all).
inline constexpr double kUnexcitedMeshShare = 1e-9;

// `count` speeds from `fromRpm` to `toRpm`, both included, evenly or geometrically spaced.
std::vector<double> gridSpeeds(const SweepSettings& settings);

// The grid with the refinement points of every crossing given (at the mean mesh stiffness),
// ascending, without repeats; points outside the grid's range are left out.
std::vector<double> sweepSpeeds(const SweepSettings& settings,
                                const std::vector<Crossing>& crossings);

}  // namespace kinevar
