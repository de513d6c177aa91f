// Text laid out in columns for a terminal or a plain-text file.
#pragma once

#include <cstddef>
#include <string>

namespace kinevar {

// Characters as a terminal counts them (UTF-8 continuation bytes take no room).
std::size_t displayWidth(const std::string& text);

// `text` filled with spaces to `width` columns, on the left when `right` (aligned right).
std::string padded(const std::string& text, std::size_t width, bool right);

}  // namespace kinevar
