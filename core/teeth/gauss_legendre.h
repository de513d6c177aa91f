// The 32-point Gauss-Legendre rule, exact for polynomials of degree 63: the tooth's compliance
// integrands are smooth over the whole tooth, so 32 points converge them far below 1e-6.
#pragma once

#include <array>

namespace kinevar::teeth {

inline constexpr int kGaussPoints = 32;

struct GaussRule {
    std::array<double, kGaussPoints> nodes{};    // on [-1, 1], ascending
    std::array<double, kGaussPoints> weights{};  // summing to 2
};

// Computed once, on first use.
const GaussRule& gaussLegendre32();

}  // namespace kinevar::teeth
