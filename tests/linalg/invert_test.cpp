#include "linalg/invert.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace kinevar
