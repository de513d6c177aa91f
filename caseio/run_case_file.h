// BASE_cas.toml: every run writes its case beside its result files, so that the run can be
// plotted, checked or run again without remembering how it was set up.
#pragma once

#include <memory>
#include <string>

#include "files/atomic_file.h"
#include "model/gear_pair_case.h"

namespace kinevar {

std::string runCaseFileName(const std::string& basePath);

// The case file of a run (its inputs as normalised by the derivation, which give the same run
// again), written under a temporary name: publish it with the result files. Throws
// FileWriteError.
std::unique_ptr<AtomicFile> finishedRunCaseFile(const GearPairCase& derivedCase,
                                                const std::string& basePath);

}  // namespace kinevar
