#include "sweep/response_period.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

PeriodDetector::PeriodDetector(std::int64_t teeth, std::int64_t stepsPerMesh, double forceTolerance,
                               double deflectionTolerance)
    : stepsPerMesh_(stepsPerMesh),
      longest_(int(std::clamp<std::int64_t>(teeth, 1, kLongestPeriodMeshes))),
      forceTolerance_(forceTolerance),
      deflectionTolerance_(deflectionTolerance),
      past_(std::size_t(longest_)),
      mismatch_(std::size_t(longest_) + 1, 0.0) {}

void PeriodDetector::closeMeshPeriod() {
    count_ = 0;
    const double meshSteps = double(stepsPerMesh_);
    for (int k = 1; k <= stored_; ++k) {
        const MeshPeriod& before = past_[std::size_t((newest_ - (k - 1) + longest_) % longest_)];
        const double difference =
            std::max({std::fabs(now_.forceMax - before.forceMax) / forceTolerance_,
                      std::fabs(now_.forceMin - before.forceMin) / forceTolerance_,
                      std::fabs(now_.forceSum - before.forceSum) / meshSteps / forceTolerance_,
                      std::fabs(now_.deflectionMax - before.deflectionMax) / deflectionTolerance_,
                      std::fabs(now_.deflectionMin - before.deflectionMin) / deflectionTolerance_});
        // A NaN (tolerances of a degenerate case) counts as a mismatch.
        double& worst = mismatch_[std::size_t(k)];
        worst = difference <= worst ? worst : (std::isnan(difference) ? INFINITY : difference);
    }
    newest_ = (newest_ + 1) % longest_;
    past_[std::size_t(newest_)] = now_;
    stored_ = std::min(stored_ + 1, longest_);
}

int PeriodDetector::windowPeriod() {
    int period = 0;
    double shorter = INFINITY;  // the closest agreement at a shorter shift
    for (int k = 1; k <= comparable_; ++k) {
        const double mismatch = mismatch_[std::size_t(k)];
        if (mismatch <= kPeriodSlack && kPeriodContrast * mismatch <= shorter) {
            period = k;
            break;
        }
        shorter = std::min(shorter, mismatch);
    }
    std::fill(mismatch_.begin(), mismatch_.end(), 0.0);
    comparable_ = stored_;
    return period;
}

}  // namespace kinevar
