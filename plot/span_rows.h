// Stacks horizontal spans in rows so that none overlaps another in its row: the crossings of a
// K_v chart (their band and their name) stay readable however close their speeds.
#pragma once

#include <vector>

namespace kinevar {

struct Span {
    double start = 0.0;  // in any unit along the axis, start <= end
    double end = 0.0;
};

struct StackedSpans {
    std::vector<int> rows;  // the row of each span, from 0
    int rowCount = 0;
};

// Each span, in the order given, goes to the lowest row where it keeps `gap` from the spans
// already there. Beyond `maxRows` rows a span goes to the row whose last span ends first (it may
// then overlap).
StackedSpans stackSpans(const std::vector<Span>& spans, double gap, int maxRows);

}  // namespace kinevar
