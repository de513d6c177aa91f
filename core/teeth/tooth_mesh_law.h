// The mesh force law of the tooth-geometry model. At mesh phase phi (the pinion angle modulo its
// angular pitch, 0 when a new pair enters) and mesh deflection delta along the line of action,
// pair i carries k_i <delta - g_i>+, with k_i = k_pair(xi_i) and g_i its relief gap. The law is
// returned in the form k (delta + e) of the lumped mesh: k the sum of the loaded pairs'
// stiffnesses and e = -sum k_i g_i / k. Inside the free play nothing is loaded; past it, on the
// back flanks, the force is k_m(phi) (delta + g) with k_m the sum over the pairs in contact (the
// coast side has no relief and its own pairs are not tracked).
//
// Everything that needs quadrature is done once, when the law is built: k_pair is tabulated along
// the path, so that an evaluation costs, per pair in contact, one table read, the relief's few
// operations and a comparison.
#pragma once

#include "teeth/contact_path.h"
#include "teeth/pair_stiffness.h"
#include "teeth/tip_relief.h"
#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

// Where the flanks are: the values match the lumped mesh's back flank (-1), free (0), working (1).
enum class FlankRegion : int { Back = -1, Free = 0, Working = 1 };

struct TeethContact {
    double stiffness = 0.0;  // k [N/m], never negative
    double offset = 0.0;     // e [m]: the mesh force is k (delta + e) plus damping
    FlankRegion region = FlankRegion::Free;
};

// The play that the deflection crosses to reach the back flanks: the circumferential backlash
// projected on the line of action, never negative [m].
double freePlayAlongLine(double backlash, double operatingPressureAngle);

class ToothMeshLaw {
public:
    ToothMeshLaw(const ToothPairInputs& pair, double freePlay,
                 int cellsPerPitch = PairStiffnessTable::kDefaultCellsPerPitch);

    // (k, e, region) at phase phi in [0, p) and deflection delta [m]. A pair is loaded when
    // delta > g_i strictly, so 0 <= delta <= min g_i is free.
    TeethContact contact(double phase, double deflection) const {
        const PairStiffnessTable::PhaseCell cell = table_.phaseCell(phase);
        const double first = path_.start + path_.pinionBaseRadius * phase;
        double loaded = 0.0, loadedGaps = 0.0, all = 0.0;
        for (int i = 0; i < mostPairs_; ++i) {
            const double xi = first + i * path_.basePitch;
            if (!(xi <= path_.end)) break;
            const double k = table_.atPhase(cell, i);
            all += k;
            const double g = noRelief_ ? 0.0 : gap_.at(xi);
            if (deflection > g) {
                loaded += k;
                loadedGaps += k * g;
            }
        }
        if (loaded > 0.0)
            return {loaded, loadedGaps > 0.0 ? -loadedGaps / loaded : 0.0, FlankRegion::Working};
        if (deflection >= -freePlay_ || !(all > 0.0)) return {};
        return {all, freePlay_, FlankRegion::Back};
    }

    // Pair i at phase phi: its stiffness [N/m], read as the law reads it, and its gap [m].
    double pairStiffness(double phase, int pair) const {
        return table_.atPhase(table_.phaseCell(phase), pair);
    }
    double pairGap(double phase, int pair) const {
        return noRelief_ ? 0.0 : gap_.at(pairPosition(path_, phase, pair));
    }

    // k_m(phi), the sum of k_pair over the pairs in contact, unloaded (no gap counts) [N/m].
    double unloadedStiffness(double phase) const;

    // The same over the first `pairs` pairs whether or not the rule counts them in contact: the
    // one-sided limits at the ends of a phase stretch.
    double stiffnessOfPairs(double phase, int pairs) const;

    // k_pair and the gap at any point xi of the path, for drawing them along it.
    double stiffnessAlongPath(double xi) const { return table_(xi); }
    double gapAlongPath(double xi) const { return noRelief_ ? 0.0 : gap_.at(xi); }

    const ContactPath& path() const { return path_; }
    const PairStiffnessModel& stiffnessModel() const { return model_; }
    const PairStiffnessTable& table() const { return table_; }
    const PairGap& gaps() const { return gap_; }
    double freePlay() const { return freePlay_; }
    int mostPairs() const { return mostPairs_; }

private:
    ContactPath path_;
    PairStiffnessModel model_;
    PairStiffnessTable table_;
    PairGap gap_;
    bool noRelief_ = true;
    double freePlay_ = 0.0;
    int mostPairs_ = 0;
};

// The levels of the unloaded mesh stiffness k_m(phi) over one mesh period [N/m]: the mean is
// exact for the tabulated k_pair, (1 / p_b) times its integral over the path; so are the max and
// min, taken at the table's nodes and the ends of each stretch of phases (and dense samples).
struct StiffnessLevels {
    double max = 0.0;
    double min = 0.0;
    double mean = 0.0;
};

StiffnessLevels stiffnessLevels(const ToothMeshLaw& law);

// The quasi-static factor of unmodified teeth at low speed: a new pair enters with its full
// stiffness while the deflection is still that of the pairs before it, so the force jumps by
// 1 + k_pair(xi_A) / k_m(p-). Infinite when a contact ratio below 1 leaves no pair before entry.
double quasiStaticEntryFactor(const ToothMeshLaw& law);

}  // namespace kinevar::teeth
