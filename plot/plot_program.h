// What the parts of kinevar-plot share: its exit codes, its error line, and the folder its images
// go to.
#pragma once

#include <filesystem>
#include <string>

namespace kinevar::plot_program {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // a file or folder could not be written
inline constexpr int kExitBadInput = 2;  // a result file or a setting was refused
inline constexpr const char* kProgram = "kinevar-plot";

// "kinevar-plot : erreur : MESSAGE" on standard error.
void reportError(const std::string& message);

// Where the images of BASE go: `outputDir` when given, else the folder of BASE.
std::filesystem::path outputFolder(const std::string& base, const std::string& outputDir);

// Creates `folder` and the folders above it; false, after saying why, when that fails.
bool createFolder(const std::filesystem::path& folder);

}  // namespace kinevar::plot_program
