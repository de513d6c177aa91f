#include "caseio/case_text_guard.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "caseio/case_input.h"

namespace kinevar {
namespace {

// A character as a message may show it: the UTF-8 sequence when it is one, else its byte.
std::string shownCharacter(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    bool valid = length > 0 && at + length <= text.size();
    for (std::size_t i = 1; valid && i < length; ++i)
        valid = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
    if (valid && byte <= 0xF4) return "« " + std::string(text.substr(at, length)) + " »";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return std::string("l'octet ") + hex + " (hors UTF-8)";
}

// Walks the text once, as the TOML grammar splits it into strings, comments, keys and values.
class ShapeScanner {
public:
    ShapeScanner(std::string_view text, const std::string& sourceName)
        : text_(text), sourceName_(sourceName), ascii_(text) {}

    std::string run() {
        while (position_ < text_.size()) step(text_[position_]);
        return std::move(ascii_);
    }

private:
    void step(char c) {
        if (c == '\n') return newLine();
        if (c == '#') return skipComment();
        if (c == '"' || c == '\'') {
            if (keyExpected_) startKey();
            return skipString(c);
        }
        if (isNonAscii(c)) nonAscii();
        ++position_;
        if (c == ' ' || c == '\t' || c == '\r') return;
        if (inHeader_) return headerCharacter(c);
        if (keyExpected_ && c == '[' && open_.empty()) return startHeader();
        if (keyExpected_ && c != '}' && c != ']' && c != ',') startKey();
        if (inKey_) return keyCharacter(c);
        valueCharacter(c);
    }

    void newLine() {
        ++position_;
        ++line_;
        if (!open_.empty()) return;  // an array goes on over several lines
        keyExpected_ = true;
        inKey_ = false;
        inHeader_ = false;
    }

    static bool isNonAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

    [[noreturn]] void nonAscii() const {
        fail("caractère " + shownCharacter(text_, position_) +
             " hors d'un commentaire : les clés et les nombres s'écrivent en ASCII, et seuls les "
             "commentaires peuvent contenir d'autres caractères.");
    }

    void skipComment() {
        for (; position_ < text_.size() && text_[position_] != '\n'; ++position_)
            if (isNonAscii(text_[position_])) ascii_[position_] = ' ';
    }

    // Strings end at their closing quote; an unterminated one ends with its line for a single-line
    // string, or the text, and the parser reports it.
    void skipString(char quote) {
        const std::string triple(3, quote);
        const bool multiLine = text_.substr(position_, 3) == triple;
        position_ += multiLine ? 3 : 1;
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == '\n') {
                if (!multiLine) return;
                ++line_;
            }
            if (isNonAscii(c)) nonAscii();
            if (c == '\\' && quote == '"' && position_ + 1 < text_.size() &&
                (multiLine || text_[position_ + 1] != '\n')) {
                if (text_[position_ + 1] == '\n') ++line_;
                position_ += 2;
                continue;
            }
            if (c == quote && (!multiLine || text_.substr(position_, 3) == triple)) {
                // A multi-line string may end with one or two quotes of its own before the three.
                std::size_t run = 1;
                while (multiLine && run < 5 && position_ + run < text_.size() &&
                       text_[position_ + run] == quote)
                    ++run;
                position_ += run;
                return;
            }
            ++position_;
        }
    }

    void startHeader() {
        inHeader_ = true;
        keyExpected_ = false;
        parts_ = 1;
        if (position_ < text_.size() && text_[position_] == '[') ++position_;  // [[array]]
    }

    void headerCharacter(char c) {
        if (c == '.') addPart();
        if (c == ']') inHeader_ = false;
    }

    void startKey() {
        keyExpected_ = false;
        inKey_ = true;
        parts_ = 1;
    }

    void keyCharacter(char c) {
        if (c == '.') addPart();
        if (c == '=') inKey_ = false;
    }

    void addPart() {
        if (++parts_ > kMaxCaseKeyParts)
            fail("clé de plus de " + std::to_string(kMaxCaseKeyParts) +
                 " parties séparées par des points : un fichier de cas n'a que des clés simples.");
    }

    void valueCharacter(char c) {
        if (c == '[' || c == '{') {
            open_.push_back(c);
            if (open_.size() > std::size_t(kMaxCaseNesting))
                fail("plus de " + std::to_string(kMaxCaseNesting) +
                     " tableaux ou tables imbriqués : un fichier de cas n'a que des nombres.");
            keyExpected_ = c == '{';
        } else if (c == ']' || c == '}') {
            if (!open_.empty()) open_.pop_back();
        } else if (c == ',' && !open_.empty() && open_.back() == '{') {
            keyExpected_ = true;
        }
    }

    [[noreturn]] void fail(const std::string& problem) const {
        throw CaseInputError("fichier de cas refusé (ligne " + std::to_string(line_) + " de " +
                             sourceName_ + ") : " + problem);
    }

    std::string_view text_;
    const std::string& sourceName_;
    std::string ascii_;  // the text handed on
    std::size_t position_ = 0;
    int line_ = 1;
    std::vector<char> open_;   // the [ and { still open, innermost last
    bool keyExpected_ = true;  // a key may start here
    bool inKey_ = false;       // between the start of a key and its '='
    bool inHeader_ = false;    // inside [table] or [[array]]
    int parts_ = 0;            // parts of the current key or header so far
};

}  // namespace

std::string caseTextForParser(std::string_view text, const std::string& sourceName) {
    if (text.size() > kMaxCaseFileBytes)
        throw CaseInputError("fichier de cas « " + sourceName + " » refusé : plus de " +
                             std::to_string(kMaxCaseFileBytes) +
                             " octets (1 Mio), alors qu'un fichier de cas tient en quelques kio.");
    return ShapeScanner(text, sourceName).run();
}

}  // namespace kinevar
