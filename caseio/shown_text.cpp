#include "caseio/shown_text.h"

#include <algorithm>
#include <cstdio>

namespace kinevar {
namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (!isControl(c)) {
            out += c;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(static_cast<unsigned char>(c)));
                out += hex;
            }
        }
    }
    return out;
}

}  // namespace

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

std::string shownText(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return escaped(text);
    std::size_t cut = longest;
    // Never split a UTF-8 sequence: back up to the byte that starts a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return escaped(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " octets)";
}

}  // namespace kinevar
