// Text quoted from the user's input in a message: at most a line's worth, cut on a character
// boundary with "…", so that a huge key or value cannot flood the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinevar {

inline constexpr std::size_t kLongestShownText = 60;  // bytes

std::string shownText(std::string_view text, std::size_t longest = kLongestShownText);

}  // namespace kinevar
