#include "caseio/shown_text.h"

namespace kinevar {

std::string shownText(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return std::string(text);
    std::size_t cut = longest;
    // Never split a UTF-8 sequence: back up to the byte that starts a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " octets)";
}

}  // namespace kinevar
