// What a K_v chart read from files may hold before it is drawn. The files may come from anywhere:
// a sweep's own files are within these bounds, a crafted one is refused or thinned to what a chart
// can show, so that drawing it takes a bounded time whatever it holds.
#pragma once

#include <cstddef>
#include <string>

#include "plot/kv_chart.h"

namespace kinevar {

// Points drawn per curve: each bucket keeps its lowest and highest K_v (and the separated points),
// so that no peak is lost. A sweep's own curves (199 speeds by default) are drawn whole; a curve
// that swings from bucket to bucket costs about 10 ms a point to stroke dashed, hence no more.
inline constexpr std::size_t kDrawnBucketsPerCurve = 100;

// Crossings drawn; beyond, the names overlap into a smear anyway. The mesh's crossings come first.
inline constexpr std::size_t kMostDrawnCrossings = 200;

// Empty when `data` can be drawn, after merging the rows of each curve and direction (files that
// interleave them), thinning long curves and dropping the crossings beyond kMostDrawnCrossings;
// otherwise a French sentence that says what is wrong (speeds out of range, a value that is not
// finite, a curve the summary does not list). `dropped` counts the crossings left out.
std::string boundForDrawing(KvChartData& data, std::size_t& dropped);

}  // namespace kinevar
