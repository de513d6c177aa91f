// Result files are Windows-1252 text with CR LF line ends; terminals and windows show UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kinevar {

// Windows-1252 text as UTF-8 with LF line ends, for showing a result file on a terminal or screen.
std::string windows1252ToUtf8(std::string_view text);

// UTF-8 text as Windows-1252, for French text that goes into a result file; a character that
// Windows-1252 lacks becomes '?'.
std::string utf8ToWindows1252(std::string_view text);

}  // namespace kinevar
