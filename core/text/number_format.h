// printf-style fixed-point formatting ("%W.Pf") that does not depend on the C locale: the result
// files always use "." whatever the user's regional settings. Byte-identical to glibc's printf,
// including exact ties (to even), negative zero and values wider than the field.
#pragma once

#include <string>

namespace kinevar {

// Room that formatFixed may need for any double with a precision of at most kMaxPrecision and
// a width of at most kMaxWidth.
inline constexpr int kMaxPrecision = 17;
inline constexpr int kMaxWidth = 64;
inline constexpr int kMaxFixedChars = 330 + kMaxPrecision + kMaxWidth;

// Writes value as printf("%*.*f", width, precision) would in the "C" locale; returns the end.
char* formatFixed(char* out, double value, int width, int precision);

// The same, appended to a string.
void appendFixed(std::string& out, double value, int width, int precision);

// The same, without a width, as a string of its own ("3.147").
std::string fixedText(double value, int precision);

// Shortest text that reads back as the same double ("0.1", "2e+11", "114.28").
std::string shortestText(double value);

// The value rounded to this many significant digits, as printf's "%g" writes it ("114.286").
std::string roundedText(double value, int significantDigits);

}  // namespace kinevar
