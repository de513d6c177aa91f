#include "sim/step_count.h"
#include "model/units.h"

#include <cmath>
#include <limits>

namespace kinevar {

double stepQuotient(std::int32_t turnCount, double omega, double dt) {
    const double pi = kPi;
    return (2.0 * pi * turnCount) / (omega * dt);
}

std::optional<std::int32_t> stepCountFor(std::int32_t turnCount, double omega, double dt) {
    const double quotient = stepQuotient(turnCount, omega, dt);
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max() - 2;
    // Written so that NaN fails too; the conversion happens only on a value known to fit.
    if (!(quotient >= 0.0 && std::trunc(quotient) <= kLimit)) return std::nullopt;
    return 2 + static_cast<std::int32_t>(std::trunc(quotient));
}

}  // namespace kinevar
