// Result files are Windows-1252 text with CR LF line ends. The texts below are written as the
// exact bytes that go to disk.
#pragma once

#include <string>
#include <string_view>

namespace kinevar {

inline constexpr std::string_view kEol = "\r\n";

// "\nKINEVAR 1.0\t\tSolution modèle dynamique\n" ("è" as the byte 0xE8).
inline constexpr std::string_view kBannerLines =
    "\r\nKINEVAR 1.0\t\tSolution mod\xE8le dynamique\r\n";

// "Pignon: %3.0f dents, roue: %3.0f dents", with its line end: the tooth-count line that every
// result file carries under its banner.
void appendToothCountLine(std::string& out, double pinionTeeth, double wheelTeeth);

// Windows-1252 text as UTF-8 with LF line ends, for showing a result file on a terminal or screen.
std::string windows1252ToUtf8(std::string_view text);

}  // namespace kinevar
