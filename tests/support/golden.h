// Byte-for-byte comparison of produced files with the committed golden files.
#pragma once

#include <string>

namespace kinevar::testing {

std::string readBytes(const std::string& path);

// Empty when the two files hold the same bytes; otherwise where they first differ, with the
// lines around it. With KINEVAR_UPDATE_GOLDEN=1 in the environment the golden file is replaced.
std::string compareWithGolden(const std::string& produced, const std::string& golden);

// A fresh, empty scratch folder for one test.
std::string scratchFolder(const std::string& name);

}  // namespace kinevar::testing
