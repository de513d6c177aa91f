#include "plot/span_rows.h"

#include <algorithm>

namespace kinevar {

StackedSpans stackSpans(const std::vector<Span>& spans, double gap, int maxRows) {
    StackedSpans stacked;
    std::vector<std::vector<Span>> rows;
    const auto fits = [gap](const std::vector<Span>& row, const Span& span) {
        return std::all_of(row.begin(), row.end(), [&](const Span& other) {
            return span.start >= other.end + gap || span.end + gap <= other.start;
        });
    };
    for (const Span& span : spans) {
        int row = 0;
        while (row < int(rows.size()) && !fits(rows[std::size_t(row)], span)) ++row;
        if (row == int(rows.size())) {
            if (int(rows.size()) < std::max(maxRows, 1)) {
                rows.emplace_back();
            } else {
                // Full: the row whose spans end first.
                const auto lastEnd = [](const std::vector<Span>& r) {
                    double end = r.front().end;
                    for (const Span& s : r) end = std::max(end, s.end);
                    return end;
                };
                row = 0;
                for (int r = 1; r < int(rows.size()); ++r)
                    if (lastEnd(rows[std::size_t(r)]) < lastEnd(rows[std::size_t(row)])) row = r;
            }
        }
        rows[std::size_t(row)].push_back(span);
        stacked.rows.push_back(row);
    }
    stacked.rowCount = int(rows.size());
    return stacked;
}

}  // namespace kinevar
