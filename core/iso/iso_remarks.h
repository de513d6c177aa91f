// The standard's own statements of validity that apply to a method B result at its speed, each
// as a French sentence for printing beside the values.
#pragma once

#include <string>
#include <vector>

namespace kinevar {

struct IsoInputs;
struct IsoDynamicFactor;

enum class IsoRemarkKind {
    MethodBNotRecommended,     // x < 3 m/s: method C is sufficient there
    LowLineLoad,               // w < 100 N/mm: the model is not valid, K_v capped at 2
    VibrationRisk,             // w < 50 N/mm: particular risk of vibration and flank separation
    MainResonance,             // N_S < N ≤ 1.15: avoid, use method A
    IntermediateRange,         // 1.15 < N < 1.5: method A recommended
    CappedAtTwo,               // the formula value above 2 outside the main resonance
    ContactRatioOutsideTable,  // ε_α ≤ 1: Table 8 does not cover it
    LowContactRatio,           // ε_α < 1.2: c_γα up to 10 % lower
    ProfileShiftOutsideFit,    // the stiffness fit needs x1 ≥ x2 and −0.5 ≤ x1 + x2 ≤ 2
};

struct IsoRemark {
    IsoRemarkKind kind;
    std::string text;  // French, a complete sentence
};

// The remarks for the result's operating speed, most important first.
std::vector<IsoRemark> isoRemarks(const IsoInputs& inputs, const IsoDynamicFactor& result);

}  // namespace kinevar
