// The ISO 6336-1 method B result of a case as text and as JSON: every intermediate value, the
// resonance speed with the edges of the speed ranges, K_v at the case's speed raw and limited,
// and the standard's remarks that apply there.
#pragma once

#include <string>
#include <string_view>

#include "iso/iso_dynamic_factor.h"

namespace kinevar {

class JsonText;

// "subcritical", "mainResonance", "intermediate", "supercritical": the JSON names.
std::string_view isoRangeKey(IsoSpeedRange range);
// "sous-critique", "résonance principale", "intermédiaire", "supercritique".
std::string_view isoRangeLabel(IsoSpeedRange range);

// The report as kinevar-cli iso prints it, in sections; UTF-8, lines ended by '\n'.
std::string isoReportText(const IsoInputs& inputs, const IsoDynamicFactor& result);

// The same values as members of the JSON object open in `json`.
void writeIsoJson(JsonText& json, const IsoInputs& inputs, const IsoDynamicFactor& result);

}  // namespace kinevar
