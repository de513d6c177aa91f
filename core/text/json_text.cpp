#include "text/json_text.h"

#include <cmath>
#include <cstdio>

#include "text/number_format.h"

namespace kinevar {

std::string jsonQuoted(std::string_view value) {
    std::string out = "\"";
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void JsonText::item(std::string_view key) {
    if (depth_ > 0) {
        text_ += first_ ? "\n" : ",\n";
        text_.append(std::size_t(depth_) * 2, ' ');
    }
    first_ = false;
    if (!key.empty()) text_ += jsonQuoted(key) + ": ";
}

void JsonText::open(std::string_view key, char bracket) {
    item(key);
    text_ += bracket;
    ++depth_;
    first_ = true;
}

void JsonText::close(char bracket) {
    --depth_;
    if (!first_) {
        text_ += '\n';
        text_.append(std::size_t(depth_) * 2, ' ');
    }
    text_ += bracket;
    first_ = false;
    if (depth_ == 0) text_ += '\n';
}

void JsonText::beginObject(std::string_view key) {
    open(key, '{');
}
void JsonText::endObject() {
    close('}');
}
void JsonText::beginArray(std::string_view key) {
    open(key, '[');
}
void JsonText::endArray() {
    close(']');
}

void JsonText::number(std::string_view key, double value) {
    item(key);
    text_ += std::isfinite(value) ? shortestText(value) : "null";
}

void JsonText::integer(std::string_view key, long long value) {
    item(key);
    text_ += std::to_string(value);
}

void JsonText::boolean(std::string_view key, bool value) {
    item(key);
    text_ += value ? "true" : "false";
}

void JsonText::string(std::string_view key, std::string_view value) {
    item(key);
    text_ += jsonQuoted(value);
}

void JsonText::raw(std::string_view key, std::string_view json) {
    item(key);
    while (!json.empty() && (json.back() == '\n' || json.back() == ' ')) json.remove_suffix(1);
    text_ += json;
}

void JsonText::null(std::string_view key) {
    item(key);
    text_ += "null";
}

}  // namespace kinevar
