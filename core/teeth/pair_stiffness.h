// The stiffness of one tooth pair along its path of contact: the Hertz contact in series with
// both teeth (bending, shear, axial compression, gear body), each tooth at its own load angle.
#pragma once

#include <vector>

#include "teeth/contact_path.h"
#include "teeth/tooth_compliance.h"
#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

struct PairStiffnessModel {
    ToothModel pinion;
    ToothModel wheel;
    double hertzCompliance = 0.0;  // 1/k_h [m/N], the same at every contact point
    double lineOfAction = 0.0;     // T1T2 [m]
};

PairStiffnessModel pairStiffnessModel(const ToothPairInputs& pair);

// 1/k_h = (2 / (pi b)) [(1 - nu1^2) / E1 + (1 - nu2^2) / E2].
double hertzCompliance(const ToothPairInputs& pair);

// Load angles of the pinion's and the wheel's tooth at roll distance xi:
// alpha1,1 = xi / r_b1 - alpha21, alpha1,2 = (T1T2 - xi) / r_b2 - alpha22.
double pinionLoadAngle(const PairStiffnessModel& model, double xi);
double wheelLoadAngle(const PairStiffnessModel& model, double xi);

// Stiffness of each component [N/m], as springs in series: 1/k = 1/k_h + sum over both teeth.
struct ToothStiffnesses {
    double bending = 0.0;
    double shear = 0.0;
    double axial = 0.0;
    double foundation = 0.0;
};

struct PairStiffnessBreakdown {
    double hertz = 0.0;
    ToothStiffnesses pinion;
    ToothStiffnesses wheel;
    double pair = 0.0;               // k_pair [N/m]
    double withoutFoundation = 0.0;  // k_pair on rigid gear bodies [N/m]
};

PairStiffnessBreakdown pairStiffnessBreakdown(const PairStiffnessModel& model, double xi);

// k_pair(xi) [N/m], by quadrature: for building tables, not for a time step.
double pairStiffness(const PairStiffnessModel& model, double xi);

// k_pair tabulated once along the path and read back by linear interpolation. The grid starts at
// xi_A and its step divides the base pitch, so that the pairs in contact at a phase, one base
// pitch apart, all fall at the same fraction of a cell: a time step locates its phase once and
// then reads two values and does a multiply-add per pair. k_pair is smooth along the path, so
// about 190 cells per base pitch put the interpolation error near 1e-6 relative, well below the
// model's own; linear interpolation keeps the table's bounds (no overshoot).
class PairStiffnessTable {
public:
    static constexpr int kDefaultCellsPerPitch = 192;

    // A phase's place in the grid, shared by every pair.
    struct PhaseCell {
        int index = 0;          // node at or below pair 0's contact point
        double fraction = 0.0;  // in [0, 1]
    };

    PairStiffnessTable() = default;
    PairStiffnessTable(const PairStiffnessModel& model, const ContactPath& path,
                       int cellsPerPitch = kDefaultCellsPerPitch);

    // Phase phi in [0, p] located in the grid: pair 0 is at r_b1 phi beyond xi_A.
    PhaseCell phaseCell(double phase) const {
        double u = phase * cellsPerPhase_;
        if (!(u > 0.0)) u = 0.0;
        if (u > cellsPerPitch_) u = cellsPerPitch_;
        int index = static_cast<int>(u);
        if (index >= cellsPerPitch_) index = cellsPerPitch_ - 1;
        return {index, u - index};
    }

    // k_pair of pair i at a located phase [N/m]; pair i must be in contact.
    double atPhase(PhaseCell cell, int pair) const {
        const double* node = values_.data() + cell.index + pair * cellsPerPitch_;
        return node[0] + cell.fraction * (node[1] - node[0]);
    }

    // k_pair at any xi [N/m]; xi outside the path takes the nearest end's value.
    double operator()(double xi) const {
        double u = (xi - start_) * inverseStep_;
        if (!(u > 0.0)) u = 0.0;
        if (u > pathCells_) u = pathCells_;
        const int index = static_cast<int>(u);
        const double* node = values_.data() + index;
        return node[0] + (u - index) * (node[1] - node[0]);
    }

    // Integral of the interpolated k_pair over [xi_A, xi_E] [N].
    double integral() const;

    // Smallest interpolated k_pair over [from, to] within the path [N/m].
    double minimum(double from, double to) const;

    const std::vector<double>& values() const { return values_; }
    double step() const { return step_; }
    int cellsPerPitch() const { return cellsPerPitch_; }

private:
    double start_ = 0.0, step_ = 0.0, inverseStep_ = 0.0;
    double pathCells_ = 0.0;      // (xi_E - xi_A) / step
    double cellsPerPhase_ = 0.0;  // cells per radian of mesh phase, r_b1 / step
    int cellsPerPitch_ = 1;
    std::vector<double> values_;  // nodes xi_A + j step, from xi_A to one beyond xi_E and more
};

}  // namespace kinevar::teeth
