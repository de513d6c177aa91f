// Number of stored time columns of a run: two start-up columns plus one per whole time step.
#pragma once

#include <cstdint>
#include <optional>

namespace kinevar {

// The quotient (2 pi turnCount) / (omega dt) whose truncation gives the number of steps.
double stepQuotient(std::int32_t turnCount, double omega, double dt);

// 2 + trunc(quotient), or nothing when the quotient is not finite, is negative, or the count
// would not fit a 32-bit int.
std::optional<std::int32_t> stepCountFor(std::int32_t turnCount, double omega, double dt);

}  // namespace kinevar
