#include "caseio/run_case_file.h"

#include "caseio/case_input.h"

namespace kinevar {

std::string runCaseFileName(const std::string& basePath) {
    return basePath + "_cas.toml";
}

std::unique_ptr<AtomicFile> finishedRunCaseFile(const GearPairCase& derivedCase,
                                                const std::string& basePath) {
    const std::string text = caseFileText(derivedCase);
    auto file = std::make_unique<AtomicFile>(runCaseFileName(basePath));
    file->stream().write(text.data(), std::streamsize(text.size()));
    file->finish();
    return file;
}

}  // namespace kinevar
