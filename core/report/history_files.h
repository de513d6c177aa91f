// The three time-history files: displacements, velocities, and accelerations with the dynamic
// contact force. Tab-separated, Windows-1252, CR LF; one row per stored time column.
#pragma once

#include <ostream>

#include "model/gear_pair_case.h"
#include "report/result_format.h"
#include "sim/run_histories.h"

namespace kinevar {

// Rows written: stepCount for displacements, stepCount - 1 for the two others.
int historyRowCount(HistoryKind kind, int stepCount);

// Writes one history file of a run: banner, tooth counts, header, rows.
void writeHistoryFile(std::ostream& out, HistoryKind kind, const GearPairCase& gearCase,
                      const RunHistories& histories);

}  // namespace kinevar
