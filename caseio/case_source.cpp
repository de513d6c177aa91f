#include "caseio/case_source.h"

#include "caseio/case_input.h"
#include "model/case_fields.h"

namespace kinevar {

GearPairCase caseFromSource(const CaseSource& source, GearPairCase gearCase) {
    if (!source.caseFile.empty()) applyCaseFile(gearCase, source.caseFile);
    for (const std::string& setting : source.settings) applySetting(gearCase, setting);
    return gearCase;
}

std::vector<std::string> unreadSettingWarnings(const CaseSource& source, MeshModelKind model) {
    std::vector<std::string> warnings;
    for (const std::string& setting : source.settings) {
        std::string key = setting.substr(0, setting.find('='));
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        if (const std::string why = unreadInputText(key, model); !why.empty())
            warnings.push_back("--set " + setting + " : " + why + ".");
    }
    return warnings;
}

}  // namespace kinevar
