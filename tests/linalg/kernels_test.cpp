#include "linalg/kernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace kinevar {
namespace {

TEST(KernelsTest, ScaledSumCoversRowsTimesColsAndMayAlias) {
    std::vector<double> x(64), y(64), z(64, -1.0);
    for (int i = 0; i < 64; ++i) x[i] = i, y[i] = 0.5 * i;
    scaledSum(x.data(), y.data(), z.data(), 8, 1, 1.0, -1.0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(z[i], i < 8 ? 0.5 * i : -1.0);
    scaledSum(x.data(), y.data(), z.data(), 8, 8, 2.0, 3.0);
    std::vector<double> aliased = y;
    scaledSum(x.data(), aliased.data(), aliased.data(), 8, 8, 2.0, 3.0);
    EXPECT_EQ(aliased, z);
    scaledSum(x.data(), y.data(), z.data(), 0, 8, 1.0, 1.0);  // nothing
    scaledSum(x.data(), y.data(), z.data(), 8, -1, 1.0, 1.0);
    EXPECT_EQ(aliased, z);
}

TEST(KernelsTest, StoreColumnWritesOneStridedColumn) {
    std::vector<double> history(40, 0.0);
    const double values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    storeColumn(values, history.data(), 8, 5, 2);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(history[i], i % 5 == 2 ? values[i / 5] : 0.0) << i;
    std::vector<double> copy(40, 0.0);
    copyValues(history.data(), copy.data(), 8, 5);
    EXPECT_EQ(copy, history);
}

TEST(KernelsTest, MatrixProducts) {
    const double A[4] = {1, 2, 3, 4};
    const double B[2] = {5, 6};
    double P[2];
    multiplyMatrix(A, B, P, 2, 1);
    EXPECT_EQ(P[0], 17.0);
    EXPECT_EQ(P[1], 39.0);

    // The identity times a history column copies the column.
    double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double history[12] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23};  // 3 x 4
    double out[3];
    multiplyByColumn(identity, history, out, 2, 3, 4);
    EXPECT_EQ(out[0], 2.0);
    EXPECT_EQ(out[1], 12.0);
    EXPECT_EQ(out[2], 22.0);
    identity[2] = 1.0;  // row 0 becomes h0 + h2
    multiplyByColumn(identity, history, out, 1, 3, 4);
    EXPECT_EQ(out[0], 22.0);
}

}  // namespace
}  // namespace kinevar
