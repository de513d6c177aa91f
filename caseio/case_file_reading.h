// Reading a case file into memory, never more than a case file can be.
#pragma once

#include <string>

namespace kinevar {

// The bytes of the file, or its first kMaxCaseFileBytes + 1 bytes when it is longer (which the
// shape check then refuses). A folder, a missing or unreadable file throws CaseInputError.
std::string readCaseFile(const std::string& path);

}  // namespace kinevar
