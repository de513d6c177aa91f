#include "sim/history_storage.h"

#include <cmath>
#include <new>

namespace kinevar {

bool obtainHistories(RunHistories& h) {
    const std::size_t cells = std::size_t(h.n) * std::size_t(h.stepCount);
    const auto uncleared = [](std::size_t count) {
        return std::unique_ptr<double[]>(new (std::nothrow) double[count]);
    };
    if (!(h.displacement = uncleared(cells)) || !(h.velocity = uncleared(cells)) ||
        !(h.acceleration = uncleared(cells)) ||
        !(h.contactForce = uncleared(std::size_t(h.stepCount))))
        return false;
    const int last = h.stepCount - 1;
    for (int i = 0; i < h.n; ++i)
        h.velocity[h.index(i, last)] = h.acceleration[h.index(i, last)] = 0.0;
    h.contactForce[std::size_t(last)] = 0.0;
    return true;
}

int firstNonFiniteColumn(const RunHistories& h) {
    const int columns = h.stepCount - 1;  // the last column is not computed
    int first = -1;
    for (int i = 0; i < h.n; ++i) {
        const double* v = h.velocity.get() + h.index(i, 0);
        const double* a = h.acceleration.get() + h.index(i, 0);
        const int end = first < 0 ? columns : first;
        for (int j = 0; j < end; ++j) {
            if (!std::isfinite(v[j]) || !std::isfinite(a[j])) {
                first = j;
                break;
            }
        }
    }
    const int end = first < 0 ? columns : first;
    for (int j = 0; j < end; ++j) {
        if (!std::isfinite(h.contactForce[std::size_t(j)])) return j;
    }
    return first;
}

}  // namespace kinevar
