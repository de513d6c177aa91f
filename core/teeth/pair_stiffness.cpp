#include "teeth/pair_stiffness.h"

#include <algorithm>
#include <cmath>

#include "model/units.h"

namespace kinevar::teeth {
namespace {

ToothStiffnesses inverted(const ToothCompliances& c) {
    return {1.0 / c.bending, 1.0 / c.shear, 1.0 / c.axial, 1.0 / c.foundation};
}

}  // namespace

double hertzCompliance(const ToothPairInputs& pair) {
    const GearTeeth &g1 = pair.pinion, &g2 = pair.wheel;
    return 2.0 / (kPi * contactWidth(pair)) *
           ((1.0 - g1.poisson * g1.poisson) / g1.young +
            (1.0 - g2.poisson * g2.poisson) / g2.young);
}

PairStiffnessModel pairStiffnessModel(const ToothPairInputs& pair) {
    PairStiffnessModel model;
    model.pinion = toothModel(pair, pair.pinion);
    model.wheel = toothModel(pair, pair.wheel);
    model.hertzCompliance = hertzCompliance(pair);
    model.lineOfAction = pair.centerDistance * std::sin(pair.operatingPressureAngle);
    return model;
}

double pinionLoadAngle(const PairStiffnessModel& model, double xi) {
    return xi / model.pinion.baseRadius - model.pinion.halfAngle;
}

double wheelLoadAngle(const PairStiffnessModel& model, double xi) {
    return (model.lineOfAction - xi) / model.wheel.baseRadius - model.wheel.halfAngle;
}

PairStiffnessBreakdown pairStiffnessBreakdown(const PairStiffnessModel& model, double xi) {
    const ToothCompliances pinion = toothCompliances(model.pinion, pinionLoadAngle(model, xi));
    const ToothCompliances wheel = toothCompliances(model.wheel, wheelLoadAngle(model, xi));
    PairStiffnessBreakdown out;
    out.hertz = 1.0 / model.hertzCompliance;
    out.pinion = inverted(pinion);
    out.wheel = inverted(wheel);
    const double rigidBodies = model.hertzCompliance +
                               (pinion.bending + pinion.shear + pinion.axial) +
                               (wheel.bending + wheel.shear + wheel.axial);
    out.withoutFoundation = 1.0 / rigidBodies;
    out.pair = 1.0 / (rigidBodies + pinion.foundation + wheel.foundation);
    return out;
}

double pairStiffness(const PairStiffnessModel& model, double xi) {
    const ToothCompliances pinion = toothCompliances(model.pinion, pinionLoadAngle(model, xi));
    const ToothCompliances wheel = toothCompliances(model.wheel, wheelLoadAngle(model, xi));
    return 1.0 / (model.hertzCompliance + pinion.total() + wheel.total());
}

PairStiffnessTable::PairStiffnessTable(const PairStiffnessModel& model, const ContactPath& path,
                                       int cellsPerPitch)
    : start_(path.start),
      step_(path.basePitch / cellsPerPitch),
      inverseStep_(cellsPerPitch / path.basePitch),
      pathCells_((path.end - path.start) * inverseStep_),
      cellsPerPhase_(path.pinionBaseRadius * inverseStep_),
      cellsPerPitch_(cellsPerPitch) {
    // Two nodes past the last one inside the path: a pair located from its phase may round into
    // the cell that ends beyond xi_E. Beyond the tip the integrals are continued smoothly.
    const int nodes = static_cast<int>(std::floor(pathCells_)) + 3;
    values_.resize(static_cast<std::size_t>(std::max(nodes, cellsPerPitch + 1)));
    for (std::size_t j = 0; j < values_.size(); ++j)
        values_[j] = pairStiffness(model, path.start + static_cast<double>(j) * step_);
}

double PairStiffnessTable::integral() const {
    const int whole = static_cast<int>(std::floor(pathCells_));
    double sum = 0.0;
    for (int j = 0; j < whole; ++j) sum += 0.5 * (values_[j] + values_[j + 1]);
    // The part of the last cell up to xi_E.
    const double f = pathCells_ - whole;
    sum += f * values_[whole] + 0.5 * f * f * (values_[whole + 1] - values_[whole]);
    return sum * step_;
}

double PairStiffnessTable::minimum(double from, double to) const {
    // The interpolant is linear between nodes: its minimum is at an end or at a node between.
    double lowest = std::min((*this)(from), (*this)(to));
    for (std::size_t j = 0; j < values_.size(); ++j) {
        const double xi = start_ + static_cast<double>(j) * step_;
        if (xi > from && xi < to) lowest = std::min(lowest, values_[j]);
    }
    return lowest;
}

}  // namespace kinevar::teeth
