// Text quoted from the user's input in a message: at most a line's worth, cut on a character
// boundary with "…", so that a huge key or value cannot flood the terminal; control characters
// shown as escapes (\n, \0, \x1b…), so that none can cut the message short or redraw the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinevar {

inline constexpr std::size_t kLongestShownText = 60;  // bytes of the input

std::string shownText(std::string_view text, std::size_t longest = kLongestShownText);

// True when `text` holds a control character (below 0x20, or DEL).
bool hasControlCharacter(std::string_view text);

}  // namespace kinevar
