// The operating summary of a case: tooth counts, operating centre distance, pressure angle and
// pitch radii, contact ratio, approach and recess durations and the operating backlash.
#pragma once

#include <ostream>
#include <string>

#include "model/gear_pair_case.h"
#include "report/result_format.h"

namespace kinevar {

// The summary's values of a derived case, in the units the report prints them in.
SummaryValues summaryValues(const GearPairCase& gearCase);

// Writes the report of a derived case (Windows-1252, CR LF).
void writeSummaryReport(std::ostream& out, const GearPairCase& gearCase);

// Writes basePath + "_sommaire.txt" in place, atomically; throws FileWriteError.
void writeSummaryReport(const GearPairCase& gearCase, const std::string& basePath);

}  // namespace kinevar
