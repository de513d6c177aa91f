// The load sharing of a run of the tooth-geometry model against time (report/run_load_sharing.h):
// the part of the load each tooth pair carries on the working flanks, and how many pairs carry
// it. Both open on the last few mesh periods, where the start-up has died down and a pair can be
// followed from entry to exit; zooming out shows the whole run.
#pragma once

#include <QString>
#include <vector>

#include "plot/curve_chart.h"
#include "report/run_load_sharing.h"

namespace kinevar {

// Time is shown as `timeFactor` x seconds under `timeTitle`; `meshPeriod` [s] sets the opening
// view, `contactRatio` the mean count of pairs in contact drawn for reference.
std::vector<CurveChart*> loadSharingCharts(const RunLoadSharing& sharing, double timeFactor,
                                           const QString& timeTitle, double meshPeriod,
                                           double contactRatio);

}  // namespace kinevar
