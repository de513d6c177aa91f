// Charts are drawn by kinevar-plot, a separate program installed next to kinevar-cli, so that
// the command line does not load the GUI libraries for runs that draw nothing.
#pragma once

#include <string>

#include "model/gear_pair_case.h"

namespace kinevar {

// Runs kinevar-plot on the result files at `base`, writing charts to `outputDir`. With a case,
// its inputs are passed on exactly (static force, mesh model chart). Returns its exit code.
int forwardToPlotter(const std::string& base, const std::string& outputDir,
                     const std::string& format, const GearPairCase* gearCase);

// Runs kinevar-plot --campbell: the interference diagram of the case as BASE_campbell.<format>.
int forwardCampbellToPlotter(const std::string& base, const std::string& format,
                             const GearPairCase& gearCase);

// Runs kinevar-plot on the files of a sweep at `base` (BASE_sweep.csv and .json), writing its
// chart to `outputDir`. Returns its exit code.
int forwardSweepToPlotter(const std::string& base, const std::string& outputDir,
                          const std::string& format);

}  // namespace kinevar
