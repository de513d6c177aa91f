#include "text/column_text.h"

#include <algorithm>

namespace kinevar {

std::size_t displayWidth(const std::string& text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::size_t fill = width > displayWidth(text) ? width - displayWidth(text) : 0;
    return right ? std::string(fill, ' ') + text : text + std::string(fill, ' ');
}

}  // namespace kinevar
