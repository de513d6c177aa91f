// The files of a sweep: the table of points (BASE_sweep.csv) and the summary (BASE_sweep.json).
// UTF-8, "\n" line ends, "." decimals, numbers in shortest round-trip form. Both depend only on
// the plan and the results, never on how the work was spread, so any number of threads or
// processes writes the same bytes.
#pragma once

#include <ostream>
#include <string>

#include "sweep/sweep_plan.h"

namespace kinevar {

// The header line of the table, without its line end.
extern const char* const kSweepCsvHeader;

void writeSweepCsv(std::ostream& out, const SweepPlan& plan, const SweepResult& result);
void writeSweepJson(std::ostream& out, const SweepPlan& plan, const SweepResult& result);

// BASE_sweep.csv and BASE_sweep.json.
std::string sweepCsvPath(const std::string& base);
std::string sweepJsonPath(const std::string& base);

// Writes both under temporary names and puts them in place together, both or neither; throws
// FileWriteError (files/atomic_file.h), leaving the older files as they were.
void writeSweepFiles(const std::string& base, const SweepPlan& plan, const SweepResult& result);

}  // namespace kinevar
