// The operating summary of a case: tooth counts, operating centre distance, pressure angle and
// pitch radii, contact ratio, approach and recess durations and the operating backlash. A run of
// the periodic mesh model adds one line: the model with its single-contact ratio rho, transition
// width r and free play g.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "model/gear_pair_case.h"

namespace kinevar {

// The periodic model's line: this prefix, rho (%12.8f), ", r = ", r (%12.8f), ", g = ",
// g (%12.8f), " [mm] " (Windows-1252).
inline constexpr std::string_view kPeriodicSummaryPrefix =
    "Mod\xE8le d'engr\xE8nement p\xE9riodique: rho = ";

// Writes the report of a derived case (Windows-1252, CR LF).
void writeSummaryReport(std::ostream& out, const GearPairCase& gearCase);

// Writes basePath + "_sommaire.txt" in place, atomically; throws FileWriteError.
void writeSummaryReport(const GearPairCase& gearCase, const std::string& basePath);

}  // namespace kinevar
