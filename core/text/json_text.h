// A small writer of indented JSON text: numbers in shortest round-trip form ("." decimals, null
// for a value that is not finite), strings escaped. The caller opens and closes what it writes.
#pragma once

#include <string>
#include <string_view>

namespace kinevar {

class JsonText {
public:
    void beginObject(std::string_view key = {});
    void endObject();
    void beginArray(std::string_view key = {});
    void endArray();
    void number(std::string_view key, double value);
    void integer(std::string_view key, long long value);
    void boolean(std::string_view key, bool value);
    void string(std::string_view key, std::string_view value);
    void null(std::string_view key);
    // A value already written as JSON text (its own lines are kept as they are).
    void raw(std::string_view key, std::string_view json);

    const std::string& text() const { return text_; }  // with a final newline once closed

private:
    void open(std::string_view key, char bracket);
    void close(char bracket);
    void item(std::string_view key);  // separator, indentation and key of the next item
    std::string text_;
    int depth_ = 0;
    bool first_ = true;
};

// The string as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view value);

}  // namespace kinevar
