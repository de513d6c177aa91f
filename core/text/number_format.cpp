#include "text/number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kinevar {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kPow10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `count` decimal digits of v backwards ending at `end`; returns the start.
char* fixedDigitsBackwards(char* end, std::uint64_t v, int count) {
    for (; count >= 2; count -= 2) {
        const std::uint64_t pair = v % 100;
        v /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
    }
    if (count == 1) *--end = char('0' + v % 10);
    return end;
}

// Writes the decimal digits of v (at least one) backwards ending at `end`; returns the start.
char* digitsBackwards(char* end, std::uint64_t v) {
    while (v >= 100) {
        const std::uint64_t pair = v % 100;
        v /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * v, 2);
    } else {
        *--end = char('0' + v);
    }
    return end;
}

// The same for values beyond 64 bits (rare: magnitudes above about 1.8e11 at 8 decimals).
char* digitsBackwards(char* end, Uint128 v) {
    while (v > ~std::uint64_t{0}) {
        *--end = char('0' + unsigned(v % 10));
        v /= 10;
    }
    return digitsBackwards(end, std::uint64_t(v));
}

// round(|value| * 10^precision), ties to even, computed exactly from the binary value.
// Returns false when the value is too large for 128 bits (the caller falls back).
bool scaledExact(double magnitude, int precision, Uint128& scaled) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = int(bits >> 52);
    std::uint64_t mantissa = bits & ((1ull << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;  // subnormal or zero
    } else {
        mantissa |= 1ull << 52;
        exponent = biased - 1075;
    }
    // magnitude = mantissa * 2^exponent, mantissa < 2^53; times 10^precision < 2^57.
    const Uint128 product = Uint128(mantissa) * kPow10[precision];
    if (exponent >= 0) {
        if (exponent > 127 - 110) return false;  // product < 2^110, keep within 128 bits
        scaled = product << exponent;
        return true;
    }
    const int shift = -exponent;
    if (shift >= 112) {  // product < 2^110 so the quotient is below 1/2
        scaled = 0;
        return true;
    }
    const Uint128 quotient = product >> shift;
    const Uint128 remainder = product - (quotient << shift);
    const Uint128 half = Uint128(1) << (shift - 1);
    scaled = quotient;
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++scaled;
    return true;
}

char* padded(char* out, const char* text, int length, int width) {
    for (int i = length; i < width; ++i) *out++ = ' ';
    std::memcpy(out, text, std::size_t(length));
    return out + length;
}

char* formatWithToChars(char* out, double value, int width, int precision) {
    char text[kMaxFixedChars];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    return padded(out, text, int(result.ptr - text), width);
}

}  // namespace

char* formatFixed(char* out, double value, int width, int precision) {
    Uint128 scaled;
    if (!std::isfinite(value) || precision < 0 || precision > kMaxPrecision ||
        !scaledExact(std::fabs(value), precision, scaled))
        return formatWithToChars(out, value, width, precision);

    char text[80];
    char* const end = text + sizeof text;
    char* start = end;
    const std::uint64_t unit = kPow10[precision];
    if (scaled <= ~std::uint64_t{0}) {
        const auto small = std::uint64_t(scaled);
        if (precision > 0) {
            start = fixedDigitsBackwards(start, small % unit, precision);
            *--start = '.';
        }
        start = digitsBackwards(start, small / unit);
    } else {
        if (precision > 0) {
            start = fixedDigitsBackwards(start, std::uint64_t(scaled % unit), precision);
            *--start = '.';
        }
        start = digitsBackwards(start, scaled / unit);
    }
    if (std::signbit(value)) *--start = '-';
    return padded(out, start, int(end - start), width);
}

void appendFixed(std::string& out, double value, int width, int precision) {
    char text[kMaxFixedChars];
    out.append(text, formatFixed(text, value, width, precision));
}

std::string fixedText(double value, int precision) {
    std::string text;
    appendFixed(text, value, 0, precision);
    return text;
}

std::string shortestText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string roundedText(double value, int significantDigits) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                                      significantDigits);
    return std::string(text, result.ptr);
}

}  // namespace kinevar
