// One identity per mode: each damped mode (and each overdamped root) is matched to the undamped
// mode whose shape it continues, so that every table, file and chart calls a mode by the number
// and the nature of its undamped shape at the mean stiffness. Damping reorders and reshapes the
// modes a little (a heavily damped mesh mode drops below a lightly damped bending one), so the
// rank of a damped mode says nothing about which mode it is; its shape does.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "modal/damped_modes.h"
#include "modal/natural_modes.h"

namespace kinevar {

// Mass-weighted modal assurance criterion |φᵀ M x|² / ((φᵀ M φ)(xᴴ M x)) between a real shape φ
// and a complex one x: 1 for the same shape, 0 for M-orthogonal shapes. M is diagonal.
double modalAssurance(const DofMatrix& M, std::span<const double> undamped,
                      std::span<const std::complex<double>> damped);

// Numbers every damped mode after the undamped mode of `undamped` (1-based, elastic modes only)
// that it resembles most, one damped mode per undamped mode, the closest pairs first; and every
// overdamped root after the closest undamped mode that no oscillating mode took (any elastic
// mode when all are taken). `M` is the model's mass matrix.
void matchDampedModes(DampedModes& damped, const std::vector<NaturalMode>& undamped,
                      const DofMatrix& M);

// The damped mode numbered `mode` by matchDampedModes, or nullptr when that mode does not
// oscillate once damped.
const DampedMode* dampedModeNumbered(const DampedModes& damped, int mode);

}  // namespace kinevar
