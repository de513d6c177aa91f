// The options that name a case on the command line: a case file and repeatable --set entries.
// Shared by kinevar-cli's commands and kinevar-sweep-mpi.
#pragma once

#include "caseio/case_source.h"

namespace CLI {
class App;
}

namespace kinevar {

// Adds the case-file positional (when `positional`) and the repeatable --set option.
void addCaseOptions(CLI::App& command, CaseSource& source, bool positional);

}  // namespace kinevar
