#include "teeth/gauss_legendre.h"

#include <cmath>

#include "model/units.h"

namespace kinevar::teeth {
namespace {

// The roots of the Legendre polynomial P_n by Newton's method from Chebyshev-like guesses, the
// weights 2 / ((1 - x^2) P_n'(x)^2). Pairs of roots are symmetric about 0.
GaussRule computeRule() {
    constexpr int n = kGaussPoints;
    GaussRule rule;
    for (int i = 0; i < n / 2; ++i) {
        double x = std::cos(kPi * (i + 0.75) / (n + 0.5));
        double derivative = 0.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1.0, p1 = x;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1.0);
            const double step = p1 / derivative;
            x -= step;
            if (std::fabs(step) < 1e-16) break;
        }
        const double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
        rule.nodes[i] = -x;
        rule.nodes[n - 1 - i] = x;
        rule.weights[i] = weight;
        rule.weights[n - 1 - i] = weight;
    }
    return rule;
}

}  // namespace

const GaussRule& gaussLegendre32() {
    static const GaussRule rule = computeRule();
    return rule;
}

}  // namespace kinevar::teeth
