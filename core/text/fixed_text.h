// Texts joined at compile time, so that a name defined once (the version, a banner) can be part
// of longer constant texts without being written out again.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kinevar {

// A fixed-size text with a terminating NUL, usable as a constant.
template <std::size_t N>
struct FixedText {
    std::array<char, N + 1> chars{};
    constexpr std::string_view view() const { return {chars.data(), N}; }
};

// The parts one after the other: joinText<kA, kB>() for two constant string_views kA and kB.
template <const std::string_view&... Parts>
constexpr auto joinText() {
    FixedText<(Parts.size() + ...)> out;
    std::size_t at = 0;
    for (std::string_view part : {Parts...})
        for (char ch : part) out.chars[at++] = ch;
    return out;
}

// The text with its ASCII letters in upper case.
template <const std::string_view& Text>
constexpr auto upperCaseText() {
    FixedText<Text.size()> out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char ch = Text[i];
        out.chars[i] = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
    }
    return out;
}

}  // namespace kinevar
