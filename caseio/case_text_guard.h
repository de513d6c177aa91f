// A look at the shape of a case file before the TOML parser sees it. A case file is a flat list of
// "key = number" lines, a few kilobytes long. The parser recurses once per level of nesting and
// per part of a dotted key, and some of its tests of non-ASCII characters reach undefined
// behaviour (wherever it looks at one outside a comment, including a character it reads ahead).
// Text that no case file needs (too long, nested too deep, dotted keys of many parts, non-ASCII
// outside comments) is refused here with its line, and the parser is handed pure ASCII: the
// non-ASCII bytes of comments, which it skips anyway, become spaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinevar {

inline constexpr std::size_t kMaxCaseFileBytes = 1 << 20;  // 1 Mio
inline constexpr int kMaxCaseNesting = 16;                 // open [ and { at once
inline constexpr int kMaxCaseKeyParts = 16;  // parts of one dotted key or table header

// The text as the parser may see it: the same lines and keys, ASCII only. Throws CaseInputError
// naming the source, the line and what is wrong.
std::string caseTextForParser(std::string_view text, const std::string& sourceName);

}  // namespace kinevar
