#include "plot/min_max_decimation.h"

#include <algorithm>

namespace kinevar {

std::vector<std::size_t> minMaxIndices(std::span<const double> y, std::size_t first,
                                       std::size_t last, std::size_t buckets) {
    last = std::min(last, y.size());
    std::vector<std::size_t> kept;
    if (first >= last) return kept;
    const std::size_t count = last - first;
    if (buckets == 0 || count <= 2 * buckets) {
        for (std::size_t i = first; i < last; ++i) kept.push_back(i);
        return kept;
    }
    kept.reserve(2 * buckets + 2);
    kept.push_back(first);
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t begin = first + count * b / buckets;
        const std::size_t end = first + count * (b + 1) / buckets;
        std::size_t low = begin, high = begin;
        for (std::size_t i = begin; i < end; ++i) {
            if (y[i] < y[low] || y[low] != y[low]) low = i;
            if (y[i] > y[high] || y[high] != y[high]) high = i;
        }
        for (std::size_t i : {std::min(low, high), std::max(low, high)})
            if (i != kept.back()) kept.push_back(i);
    }
    if (kept.back() != last - 1) kept.push_back(last - 1);
    return kept;
}

}  // namespace kinevar
