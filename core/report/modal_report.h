// The modal analysis of a case as the command line prints it: French text tables (UTF-8) for a
// reader, or one JSON object with every number in shortest round-trip form.
#pragma once

#include <string>

#include "modal/modal_analysis.h"

namespace kinevar {

std::string modalReportText(const ModalAnalysis& analysis, const GearPairCase& derivedCase);

// Keys: single_contact_ratio, contact_ratio, pinion_teeth, mesh_stiffness, modes (undamped at
// each level, then the damped ones numbered after the undamped mode they match), overdamped_roots,
// rigid_body_roots, crossings, one_dof_estimate, mesh_mode.
std::string modalReportJson(const ModalAnalysis& analysis, const GearPairCase& derivedCase);

}  // namespace kinevar
