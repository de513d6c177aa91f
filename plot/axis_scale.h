// Axis ranges and tick steps that read well: steps of 1, 2 or 5 times a power of ten.
#pragma once

namespace kinevar {

// The round step that cuts `span` into about `ticks` intervals.
double niceStep(double span, int ticks);

// Decimals that the labels of ticks `step` apart need.
int stepDecimals(double step);

// [min, max] widened by `padding` of its span and rounded out to whole steps; a range of no width
// is opened around its value. Returns the step, to place the ticks on.
double niceRange(double& min, double& max, int ticks, double padding);

}  // namespace kinevar
