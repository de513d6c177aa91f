// ISO 6336-1 method C (6.6) for spur gears: the simpler estimate the standard prefers where the
// speed parameter x is below 3 m/s, the only place where Kinevar reports it.
#pragma once

#include <optional>

namespace kinevar {

// x = (v·z1/100)·√(u²/(1 + u²)) [m/s], v the reference-circle speed [m/s]; symmetric in the
// two tooth counts, so either gear may drive.
double methodSpeedParameter(double speedMs, double pinionTeeth, double wheelTeeth);

// Method B is not recommended below this x; method C is sufficient there.
inline constexpr double kMethodCSpeedLimit = 3.0;

// Table 11's spur coefficient K1 for an ISO 1328-1:2013 class, where it is known.
std::optional<double> methodCCoefficientK1(int accuracyClass);

// K_v = 1 + (K1/w + K2)·x·K3 with w at least 100 N/mm, before any limit; none when K1 is unknown
// for the class.
std::optional<double> methodCFactor(int accuracyClass, double lineLoadNmm, double speedParameter);

}  // namespace kinevar
