// The spectra of a run's steady state (the last whole mesh periods, see steady_window.h): the
// amplitude of the contact force and of the mesh deflection (the dynamic transmission error) at
// each frequency, in mesh orders along the bottom and in hertz along the top, drawn as stems
// with the first harmonics of the mesh frequency named with their amplitude. The mean (order 0)
// is left out of the drawing and given in the subtitle.
#pragma once

#include <vector>

#include "plot/curve_chart.h"
#include "report/key_figures.h"

namespace kinevar {

inline constexpr int kLabelledHarmonics = 5;
inline constexpr double kShownOrders = 9.5;  // the orders drawn: 0 to 9, one tick each

// The force spectrum, then the deflection spectrum when the run gives it; `figures.steady` must
// be set.
std::vector<CurveChart*> spectrumCharts(const KeyFigures& figures);

}  // namespace kinevar
