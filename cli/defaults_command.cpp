// kinevar-cli defaults: the default case as a commented TOML case file.
#include <cstdio>

#include "cli/case_input.h"
#include "cli/commands.h"

namespace kinevar {

int defaultsCommand() {
    std::fputs(caseFileText(GearPairCase{}).c_str(), stdout);
    return kExitOk;
}

}  // namespace kinevar
