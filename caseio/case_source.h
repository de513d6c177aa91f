// Where the case of a command comes from, and the case it gives.
#pragma once

#include <string>
#include <vector>

#include "model/gear_pair_case.h"

namespace kinevar {

// The defaults, then a case file, then each "key=value" setting in order.
struct CaseSource {
    std::string caseFile;               // empty: defaults only
    std::vector<std::string> settings;  // "key=value"

    bool empty() const { return caseFile.empty() && settings.empty(); }
};

// The inputs of the case, not yet derived: the case file and the settings over `start` (the
// defaults unless given). Throws CaseInputError on the first refused input.
GearPairCase caseFromSource(const CaseSource& source, GearPairCase start = {});

// A warning for each setting of an input that `model` does not read ("--set key=value : l'entrée
// … n'est lue par aucun modèle …"): the user asked for a change that changes nothing.
std::vector<std::string> unreadSettingWarnings(const CaseSource& source, MeshModelKind model);

}  // namespace kinevar
