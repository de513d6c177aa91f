// Axis ranges and tick steps that read well: steps of 1, 2 or 5 times a power of ten.
//
// Qt lays out an axis's ticks, one graphics item each, as soon as its range or its step changes.
// Every range and step made here is therefore bounded, whatever the data: a range is finite,
// within ±kAxisLimit and at least minimumSpan wide, and a step is never below the range's span
// divided by the ticks asked for, so that a range holds at most that many ticks plus two, each a
// distinct number.
#pragma once

namespace kinevar {

// Magnitudes beyond this are shown at it (a run that blew up).
inline constexpr double kAxisLimit = 1e300;

// The narrowest span an axis shows around values of `magnitude`: finer ticks would have no digits
// left to tell them apart, and a step below the spacing of doubles would not move a value at all.
double minimumSpan(double magnitude);

// [min, max] made fit for an axis: ends that are not finite give [-1, 1], magnitudes are clamped
// to kAxisLimit, and a range narrower than minimumSpan is opened about its middle to that span.
void boundRange(double& min, double& max);

// The round step that cuts `span` into at most `ticks` intervals; 1 for a span that is not a
// positive finite number.
double niceStep(double span, int ticks);

// The round step for at most `ticks` intervals on [min, max], taken as boundRange makes it.
double tickStep(double min, double max, int ticks);

// Decimals that the labels of ticks `step` apart need.
int stepDecimals(double step);

// [min, max] widened by `padding` of its span and rounded out to whole steps, within the bounds
// above; a range too narrow to show (a constant) is opened around its value. Returns the step, to
// place the ticks on.
double niceRange(double& min, double& max, int ticks, double padding);

}  // namespace kinevar
