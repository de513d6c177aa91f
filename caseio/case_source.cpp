#include "caseio/case_source.h"

#include "caseio/case_input.h"

namespace kinevar {

GearPairCase caseFromSource(const CaseSource& source, GearPairCase gearCase) {
    if (!source.caseFile.empty()) applyCaseFile(gearCase, source.caseFile);
    for (const std::string& setting : source.settings) applySetting(gearCase, setting);
    return gearCase;
}

}  // namespace kinevar
