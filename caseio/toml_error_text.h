// The TOML parser's errors in French, with the line and column they are at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinevar {

struct TomlErrorPlace {
    std::size_t line = 0;  // from 1; 0 when unknown
    std::size_t column = 0;
};

// `description` is the parser's English text; `text` is what was parsed, to quote the key of a
// key given twice.
std::string tomlErrorText(std::string_view description, TomlErrorPlace place, std::string_view text,
                          const std::string& sourceName);

}  // namespace kinevar
