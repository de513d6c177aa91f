// The rows that keep the names of the crossings of a K_v chart apart.
#include <gtest/gtest.h>

#include "plot/span_rows.h"

namespace kinevar {
namespace {

TEST(SpanRowsTest, SpansShareARowOnlyWhereTheyKeepTheirGap) {
    const struct {
        const char* what;
        std::vector<Span> spans;
        int maxRows;
        std::vector<int> rows;
        int rowCount;
    } cases[] = {
        {"apart", {{0.0, 0.1}, {0.2, 0.3}, {0.5, 0.6}}, 6, {0, 0, 0}, 1},
        {"touching within the gap", {{0.0, 0.1}, {0.105, 0.2}}, 6, {0, 1}, 2},
        {"three on one speed", {{0.4, 0.44}, {0.4, 0.44}, {0.4, 0.44}}, 6, {0, 1, 2}, 3},
        // A wide band below two narrow names: the third span goes back to the first row.
        {"back down", {{0.0, 0.5}, {0.1, 0.15}, {0.6, 0.7}}, 6, {0, 1, 0}, 2},
        // Rows full: into the row whose spans end first (they overlap there).
        {"beyond the last row", {{0.3, 0.5}, {0.3, 0.4}, {0.3, 0.4}}, 2, {0, 1, 1}, 2},
        {"none", {}, 6, {}, 0},
    };
    for (const auto& c : cases) {
        const StackedSpans stacked = stackSpans(c.spans, 0.01, c.maxRows);
        EXPECT_EQ(stacked.rows, c.rows) << c.what;
        EXPECT_EQ(stacked.rowCount, c.rowCount) << c.what;
    }
}

}  // namespace
}  // namespace kinevar
