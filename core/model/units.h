// The program's one value of pi and its one conversion between rev/min and rad/s. Every speed
// goes through these, in the order the derivation has always computed omega (pi n (1/30)), so
// that a run, a sweep point and a replay at the same speed share omega to the bit.
#pragma once

#include <numbers>

namespace kinevar {

inline constexpr double kPi = std::numbers::pi;

// omega [rad/s] of a speed in rev/min.
constexpr double radiansPerSecond(double rpm) {
    return kPi * rpm * (1.0 / 30.0);
}

// The speed in rev/min of omega [rad/s].
constexpr double revolutionsPerMinute(double omega) {
    return omega * 30.0 / kPi;
}

}  // namespace kinevar
