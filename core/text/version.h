// The program's name and version, as the windows, the command line and the result files show
// them. The version is written here only.
#pragma once

#include <string_view>

#include "text/fixed_text.h"

namespace kinevar {

inline constexpr std::string_view kVersion = "1.0";

namespace version_parts {
inline constexpr std::string_view kName = "Kinevar ";
inline constexpr auto kProductName = joinText<kName, kVersion>();
inline constexpr std::string_view kProductNameView = kProductName.view();
inline constexpr auto kUpperProductName = upperCaseText<kProductNameView>();
inline constexpr std::string_view kBuild = ".0.1";
inline constexpr auto kFileVersion = joinText<kVersion, kBuild>();
}  // namespace version_parts

// "Kinevar 1.0": window titles, the About box, the command line's help.
inline constexpr std::string_view kProductName = version_parts::kProductNameView;

// "KINEVAR 1.0": the banner of the result files.
inline constexpr std::string_view kBannerProductName = version_parts::kUpperProductName.view();

// "1.0.0.1": the version of the program files.
inline constexpr std::string_view kFileVersion = version_parts::kFileVersion.view();

}  // namespace kinevar
