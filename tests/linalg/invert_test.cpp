#include "linalg/invert.h"

#include "linalg/inverse_cache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace kinevar {
namespace {

TEST(InvertMatrixTest, ExactCases) {
    struct Row {
        const char* what;
        int n;
        std::vector<double> a, inverse;
    };
    const Row rows[] = {
        {"identity", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"diagonal", 3, {2, 0, 0, 0, 4, 0, 0, 0, 8}, {0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125}},
        {"exchange", 2, {0, 1, 1, 0}, {0, 1, 1, 0}},
    };
    for (const Row& row : rows) {
        std::vector<double> a = row.a, b(row.a.size(), 99.0);
        EXPECT_EQ(invertMatrix(a.data(), b.data(), row.n), 1) << row.what;
        EXPECT_EQ(b, row.inverse) << row.what;
    }
}

TEST(InvertMatrixTest, TiesGoToTheLastCandidate) {
    // Both rows have the same largest magnitude; the later one (row 1, column 1) is taken first,
    // so elimination of row 0 uses an exactly known multiplier and gives an exact inverse.
    double a[4] = {2, 1, 1, -2};
    double b[4];
    ASSERT_EQ(invertMatrix(a, b, 2), 1);
    EXPECT_EQ(b[0], 0.4);
    EXPECT_EQ(b[1], 0.2);
    EXPECT_EQ(b[2], 0.2);
    EXPECT_EQ(b[3], -0.4);
}

TEST(InvertMatrixTest, FailsOnSingularAndNonNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> singular = {
        {1, 2, 3, 1, 2, 3, 4, 5, 6},  // two equal rows
        {0, 0, 0, 0},
        {nan, nan, nan, nan},
    };
    for (const auto& matrix : singular) {
        std::vector<double> a = matrix, b(matrix.size());
        const int n = int(std::lround(std::sqrt(double(matrix.size()))));
        EXPECT_EQ(invertMatrix(a.data(), b.data(), n), 0);
    }
    double nothing = 0.0;
    EXPECT_EQ(invertMatrix(&nothing, &nothing, 0), 1);
}

TEST(InvertMatrixTest, RandomWellConditionedMatricesInvert) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int trial = 0; trial < 50; ++trial) {
        constexpr int n = 8;
        std::vector<double> a(n * n);
        for (double& x : a) x = value(generator);
        for (int i = 0; i < n; ++i)
            a[i * n + (i + 3) % n] += 4.0;  // large entries off the diagonal
        std::vector<double> work = a, inverse(n * n);
        ASSERT_EQ(invertMatrix(work.data(), inverse.data(), n), 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double sum = 0.0;
                for (int k = 0; k < n; ++k) sum += a[i * n + k] * inverse[k * n + j];
                EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
            }
    }
}

// Gauss-Jordan with full pivoting written out element by element, the order-8 path's yardstick.
int textbookInverse(std::vector<double> a, std::vector<double>& b, int n) {
    b.assign(std::size_t(n * n), 0.0);
    for (int i = 0; i < n; ++i) b[std::size_t(i * n + i)] = 1.0;
    std::vector<bool> used(std::size_t(n), false);
    auto at = [n](std::vector<double>& m, int i, int j) -> double& {
        return m[std::size_t(i * n + j)];
    };
    for (int pass = 0; pass < n; ++pass) {
        double largest = 0.0;
        int row = -1, col = -1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (!used[std::size_t(i)] && !used[std::size_t(j)] &&
                    std::fabs(at(a, i, j)) >= largest) {
                    largest = std::fabs(at(a, i, j));
                    row = i;
                    col = j;
                }
        if (row < 0) return 0;
        used[std::size_t(col)] = true;
        for (int l = 0; l < n; ++l) {
            std::swap(at(a, row, l), at(a, col, l));
            std::swap(at(b, row, l), at(b, col, l));
        }
        if (at(a, col, col) == 0.0) return 0;
        const double r = 1.0 / at(a, col, col);
        for (int l = 0; l < n; ++l) at(a, col, l) = at(a, col, l) * r;
        for (int l = 0; l < n; ++l) at(b, col, l) = at(b, col, l) * r;
        for (int k = 0; k < n; ++k) {
            if (k == col) continue;
            const double f = at(a, k, col);
            for (int l = 0; l < n; ++l) at(a, k, l) = at(a, k, l) - f * at(a, col, l);
            for (int l = 0; l < n; ++l) at(b, k, l) = at(b, k, l) - f * at(b, col, l);
        }
    }
    return 1;
}

// The solver's order runs a vectorised path: it must give the same bits as the plain algorithm,
// signed zeros, ties and failures included.
TEST(InvertMatrixTest, OrderEightMatchesThePlainAlgorithmBitForBit) {
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_int_distribution<int> small(-2, 2);
    constexpr int n = 8;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<double> a(n * n);
        for (double& x : a) {
            switch (trial % 4) {
                case 0:
                    x = value(generator);
                    break;
                case 1:
                    x = double(small(generator));
                    break;  // ties and exact zeros
                case 2:
                    x = small(generator) == 0 ? -0.0 : value(generator) * 1e9;
                    break;
                default:
                    x = small(generator) < 0 ? 0.0 : value(generator);
                    break;  // sparse
            }
        }
        std::vector<double> work = a, inverse(n * n), expected;
        const int result = invertMatrix(work.data(), inverse.data(), n);
        ASSERT_EQ(result, textbookInverse(a, expected, n)) << "trial " << trial;
        if (result != 1) continue;
        for (int i = 0; i < n * n; ++i)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(inverse[std::size_t(i)]),
                      std::bit_cast<std::uint64_t>(expected[std::size_t(i)]))
                << "trial " << trial << ", entry " << i;
    }
}

// Matrices that come back give the inverse computed the first time, bit for bit; -0.0 is not
// 0.0 for the cache, a singular matrix is never kept, and the oldest of five matrices is
// computed anew.
TEST(InverseCacheTest, GivesTheSameBitsAsAFreshInversion) {
    using Cache = InverseCache<2>;
    const Cache::Matrix a{4, 1, 2, 3}, b{4, 1, 2, -0.0}, singular{1, 2, 2, 4};
    const auto fresh = [](Cache::Matrix m) {
        Cache::Matrix inverse{};
        EXPECT_EQ(invertMatrix(m.data(), inverse.data(), 2), 1);
        return inverse;
    };
    Cache cache;
    const Cache::Matrix* first = cache.inverseOf(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, fresh(a));
    EXPECT_EQ(cache.inverseOf(singular), nullptr);
    EXPECT_EQ(cache.inverseOf(a), first);
    ASSERT_NE(cache.inverseOf(b), nullptr);
    EXPECT_NE(cache.inverseOf(b), first);
    EXPECT_EQ(*cache.inverseOf(b), fresh(b));
    for (double d = 5; d < 9; ++d) ASSERT_NE(cache.inverseOf({d, 1, 2, 3}), nullptr);
    EXPECT_EQ(*cache.inverseOf(a), fresh(a));  // computed again, into a reused slot
}

}  // namespace
}  // namespace kinevar
