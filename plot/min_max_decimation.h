// Which points of a long series to draw: for each of a fixed number of buckets, its lowest and
// highest point. A chart of a million points then shows every peak with a few thousand.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kinevar {

// Indices, ascending, of the points of y[first, last) to draw. Every point when the range holds
// no more than two per bucket; otherwise the first and last point and, in each bucket of
// consecutive points, the lowest and the highest. NaN values are never chosen as extremes.
std::vector<std::size_t> minMaxIndices(std::span<const double> y, std::size_t first,
                                       std::size_t last, std::size_t buckets);

}  // namespace kinevar
