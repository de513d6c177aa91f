#include "plot/min_max_decimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kinevar {
namespace {

TEST(MinMaxDecimationTest, ShortRangesKeepEveryPoint) {
    const std::vector<double> y = {3.0, 1.0, 4.0, 1.0, 5.0, 9.0};
    EXPECT_EQ(minMaxIndices(y, 0, 6, 3), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(minMaxIndices(y, 2, 5, 100), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_TRUE(minMaxIndices(y, 4, 4, 3).empty());
    EXPECT_EQ(minMaxIndices(y, 4, 99, 3), (std::vector<std::size_t>{4, 5}));  // clipped to y
}

// A million-point vibration with one narrow peak each way and a NaN: both peaks survive.
TEST(MinMaxDecimationTest, LongRangesKeepTheirPeaksWithAFewPointsPerBucket) {
    std::vector<double> y(1'000'000);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = 1520.0 + std::sin(double(i) * 0.01);
    y[123'457] = 2814.0;
    y[876'543] = -12.0;
    y[500'000] = std::numeric_limits<double>::quiet_NaN();

    const std::size_t buckets = 1200;
    const auto kept = minMaxIndices(y, 0, y.size(), buckets);
    EXPECT_LE(kept.size(), 2 * buckets + 2);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end()) << "no index twice";
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), y.size() - 1);
    for (std::size_t peak : {123'457u, 876'543u})
        EXPECT_NE(std::find(kept.begin(), kept.end(), peak), kept.end()) << peak;
    for (std::size_t i : kept) EXPECT_FALSE(std::isnan(y[i])) << i;

    const auto window = minMaxIndices(y, 100'000, 200'000, buckets);
    EXPECT_EQ(window.front(), 100'000u);
    EXPECT_EQ(window.back(), 199'999u);
    EXPECT_NE(std::find(window.begin(), window.end(), 123'457u), window.end());
}

}  // namespace
}  // namespace kinevar
