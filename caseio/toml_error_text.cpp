#include "caseio/toml_error_text.h"

#include <array>
#include <utility>

#include "caseio/shown_text.h"

namespace kinevar {
namespace {

using namespace std::string_view_literals;

// The parser's messages a case file can meet, by how they start.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kMeanings = {{
    {"expected '=', saw"sv, "« = » attendu après la clé"sv},
    {"expected value-terminator"sv, "une seule valeur par clé, suivie au plus d'un commentaire"sv},
    {"expected value, saw"sv, "valeur attendue après « = »"sv},
    {"expected keys, tables"sv, "une ligne commence par une clé, un commentaire ou [table]"sv},
    {"expected a comment or whitespace"sv, "seul un commentaire peut suivre sur la ligne"sv},
    {"encountered end-of-file"sv, "le fichier s'arrête au milieu d'une valeur"sv},
    {"Encountered EOF"sv, "le fichier s'arrête au milieu d'un caractère UTF-8"sv},
    {"Encountered invalid utf-8"sv, "octets qui ne sont pas de l'UTF-8"sv},
    {"unexpected control character"sv, "caractère de contrôle inattendu"sv},
    {"could not determine value type"sv, "valeur illisible : ni un nombre, ni une chaîne"sv},
    {"leading zeroes"sv, "un nombre ne commence pas par des zéros"sv},
    {"underscores"sv, "tiret bas mal placé dans un nombre"sv},
    {"values may not begin with underscores"sv, "tiret bas mal placé dans un nombre"sv},
    {"unknown escape sequence"sv, "séquence d'échappement inconnue dans une chaîne"sv},
    {"expected key"sv, "clé attendue"sv},
    {"expected comma or closing"sv, "virgule ou fermeture attendue"sv},
    {"exceeds length limit"sv, "nombre trop long"sv},
}};

// What the parser saw instead, from "…, saw 'X'", or nothing.
std::string_view sawText(std::string_view description) {
    const std::size_t start = description.find(", saw '");
    if (start == std::string_view::npos || description.back() != '\'') return {};
    const std::size_t first = start + 7;
    return description.substr(first, description.size() - 1 - first);
}

std::string meaning(std::string_view description) {
    std::string text = "syntaxe TOML invalide";
    for (const auto& [start, french] : kMeanings)
        if (description.starts_with(start)) {
            text = std::string(french);
            break;
        }
    if (const std::string_view saw = sawText(description); !saw.empty())
        text += ", « " + shownText(saw) + " » trouvé";
    return text + ".";
}

std::string_view lineOf(std::string_view text, std::size_t line) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < line; ++n) {
        start = text.find('\n', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
}

// The key of "key = value" on that line, without its quotes when it is one quoted part.
std::string keyOnLine(std::string_view text, std::size_t line) {
    std::string_view key = lineOf(text, line);
    key = key.substr(0, key.find('='));
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\r'))
        key.remove_suffix(1);
    if (key.size() >= 2 && (key.front() == '"' || key.front() == '\'') &&
        key.back() == key.front() && key.find(key.front(), 1) == key.size() - 1)
        key = key.substr(1, key.size() - 2);
    return shownText(key);
}

}  // namespace

std::string tomlErrorText(std::string_view description, TomlErrorPlace place, std::string_view text,
                          const std::string& sourceName) {
    // "Error while parsing key-value pair: cannot redefine …": the cause follows the colon.
    if (description.starts_with("Error while parsing"))
        if (const std::size_t colon = description.find(": "); colon != std::string_view::npos)
            description.remove_prefix(colon + 2);
    std::string where;
    if (place.line > 0)
        where = " (ligne " + std::to_string(place.line) + ", colonne " +
                std::to_string(place.column) + " de " + sourceName + ")";
    if (description.starts_with("cannot redefine existing"))
        return "clé « " + keyOnLine(text, place.line) + " » donnée deux fois" + where +
               " : chaque clé ne paraît qu'une fois.";
    return "fichier de cas illisible" + where + " : " + meaning(description);
}

}  // namespace kinevar
