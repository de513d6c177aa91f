#include "sim/central_difference.h"

#include <cmath>

#include "linalg/invert.h"
#include "linalg/kernels.h"
#include "model/power.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;

}  // namespace

CentralDifference::CentralDifference(const DerivedModel& model, double step)
    : dt(step),
      dt2(power(step, 2.0)),
      rb1(model.rb1()),
      rb2(model.rb2()),
      meq(model.meq()),
      g(1.0 / dt2),
      g2(g * (-2.0)),
      cMinus(-0.5 * (1.0 / step)),
      cPlus((1.0 / step) * 0.5),
      halfOverDt(0.5 / step),
      zeta_(model.gearCase().zeta1),
      M_(model.mass()),
      F_(model.load()) {}

bool CentralDifference::start(const State& x0, const State& v0, const State& load) {
    State p{}, q{}, t{}, r{};
    multiplyMatrix(K_.data(), x0.data(), p.data(), n, 1);
    multiplyMatrix(C_.data(), v0.data(), q.data(), n, 1);
    scaledSum(p.data(), q.data(), t.data(), n, 1, 1.0, 1.0);
    scaledSum(load.data(), t.data(), r.data(), n, 1, 1.0, -1.0);
    copyValues(M_.data(), work1_.data(), n, n);
    if (invertMatrix(work1_.data(), inverse_.data(), n) != 1) return false;
    multiplyMatrix(inverse_.data(), r.data(), acceleration0_.data(), n, 1);

    State& before = *states_[0];
    scaledSum(v0.data(), x0.data(), t.data(), n, 1, -dt, 1.0);
    scaledSum(acceleration0_.data(), t.data(), before.data(), n, 1, dt2 * 0.5, 1.0);
    *states_[1] = x0;
    return true;
}

bool CentralDifference::denseStep(const State& load) {
    State p{}, q{}, t{}, rhs{};
    scaledSum(M_.data(), C_.data(), work1_.data(), n, n, g, cMinus);
    multiplyMatrix(work1_.data(), older().data(), p.data(), n, 1);
    scaledSum(K_.data(), M_.data(), work2_.data(), n, n, 1.0, g2);
    multiplyMatrix(work2_.data(), current().data(), q.data(), n, 1);
    scaledSum(p.data(), q.data(), t.data(), n, 1, 1.0, 1.0);
    scaledSum(load.data(), t.data(), rhs.data(), n, 1, 1.0, -1.0);
    scaledSum(M_.data(), C_.data(), work3_.data(), n, n, g, cPlus);
    const Matrix* inverse = stepInverses_.inverseOf(work3_);
    if (!inverse) return false;
    multiplyMatrix(inverse->data(), rhs.data(), next().data(), n, 1);
    return true;
}

void CentralDifference::changeVelocity(const State& change) {
    State& before = *states_[0];
    for (int i = 0; i < n; ++i) before[i] = before[i] - dt * change[i];
}

}  // namespace kinevar
