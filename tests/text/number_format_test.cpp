#include "text/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace kinevar {
namespace {

struct Format {
    int width, precision;
};
constexpr Format kFileFormats[] = {{12, 8}, {18, 7}, {3, 0}};

std::string viaPrintf(double value, Format f) {
    char text[512];
    std::snprintf(text, sizeof text, "%*.*f", f.width, f.precision, value);
    return text;
}

std::string viaFormatter(double value, Format f) {
    std::string text;
    appendFixed(text, value, f.width, f.precision);
    return text;
}

class CLocale : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C"); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
using NumberFormatTest = CLocale;

TEST_F(NumberFormatTest, MatchesPrintfOnEdgeCases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -0.5,
                             -2.5,  // ties at 0 decimals go to even
                             0.00390625,
                             0.01171875,
                             0.001953125,
                             0.005859375,  // exact ties at 7 and 8 decimals
                             -0.00000001,
                             -0.00000004,
                             -0.00000005,
                             4e-8,
                             5e-8,
                             6e-8,  // negatives that round to -0
                             99.999999995,
                             999.99999999,
                             1000.0,
                             -100.0,
                             1e6,
                             -123456789012.5,  // wider than the field
                             1e15,
                             9007199254740993.0,
                             1e16,
                             1e20,
                             1e300,
                             -1e308,
                             std::numeric_limits<double>::max(),
                             5e-324,
                             2.2250738585072014e-308,
                             1e-300,
                             0.1,
                             0.2,
                             0.3,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             6.0e-6,
                             1520.0730294,
                             nan,
                             -nan,
                             inf,
                             -inf};
    for (Format f : kFileFormats)
        for (double value : values)
            EXPECT_EQ(viaFormatter(value, f), viaPrintf(value, f))
                << "%" << f.width << "." << f.precision << "f of " << value;
    EXPECT_EQ(viaFormatter(-0.5, {18, 7}), "        -0.5000000");
    EXPECT_EQ(viaFormatter(0.0, {12, 8}), "  0.00000000");
    EXPECT_EQ(viaFormatter(-1e-9, {18, 7}), "        -0.0000000");
}

TEST_F(NumberFormatTest, MatchesPrintfOnRandomValues) {
    std::mt19937_64 generator(20261216);
    std::uniform_int_distribution<int> exponent(-40, 70);
    std::uniform_int_distribution<int> precision(0, 17);
    for (int i = 0; i < 300000; ++i) {
        // Random mantissa bits and sign at magnitudes around the files' values, plus random
        // decimal-looking values that end near a rounding boundary.
        double value =
            std::ldexp(std::bit_cast<double>((generator() >> 12) | 0x3FF0000000000000ull),
                       exponent(generator));
        if (i % 3 == 0) value = std::round(value * 1e7) / 1e7 + 5e-8;
        if (generator() & 1) value = -value;
        for (Format f : kFileFormats)
            ASSERT_EQ(viaFormatter(value, f), viaPrintf(value, f)) << value;
        const Format any{int(generator() % 30), precision(generator)};
        ASSERT_EQ(viaFormatter(value, any), viaPrintf(value, any)) << value << " " << any.precision;
    }
}

TEST_F(NumberFormatTest, IgnoresTheUsersLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr)
        << "the fr_FR.UTF-8 locale is missing: run scripts/install-deps";
    EXPECT_EQ(viaPrintf(1.5, {12, 8}), "  1,50000000");  // the locale is really in effect
    EXPECT_EQ(viaFormatter(1.5, {12, 8}), "  1.50000000");
    EXPECT_EQ(shortestText(114.28), "114.28");
}

TEST_F(NumberFormatTest, ShortestTextReadsBackExactly) {
    EXPECT_EQ(shortestText(0.006), "0.006");
    EXPECT_EQ(shortestText(2.0e11), "2e+11");
    EXPECT_EQ(shortestText(5000.0), "5000");
    std::mt19937_64 generator(5);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::bit_cast<double>(generator());
        if (!std::isfinite(value)) continue;
        const std::string text = shortestText(value);
        double back = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
    }
}

}  // namespace
}  // namespace kinevar
