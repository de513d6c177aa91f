#include "caseio/case_input.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

#include "caseio/case_file_reading.h"
#include "caseio/case_text_guard.h"
#include "caseio/shown_text.h"
#include "caseio/toml_error_text.h"
#include "model/case_fields.h"
#include "text/number_format.h"
#include "text/version.h"

namespace kinevar {
namespace {

constexpr std::size_t kNoSuggestion = 4;  // suggest only spellings this close or closer

std::size_t editDistance(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string unknownKeyMessage(std::string_view key, const std::string& where) {
    std::string message = "clé inconnue « " + shownText(key) + " »" + where;
    const InputField* closest = nullptr;
    std::size_t best = kNoSuggestion;
    for (const InputField& field : inputFields()) {
        // The distance is at least the difference in length: a long key costs nothing here.
        const std::size_t lengthGap = key.size() > field.key.size() ? key.size() - field.key.size()
                                                                    : field.key.size() - key.size();
        if (lengthGap >= best) continue;
        const std::size_t distance = editDistance(key, field.key);
        if (distance < best) {
            best = distance;
            closest = &field;
        }
    }
    if (closest)
        message += " ; vouliez-vous dire « " + std::string(closest->key) + " » ?";
    else
        message += " ; « kinevar-cli defaults » liste les clés.";
    return message;
}

std::string lineSuffix(const toml::source_region& source) {
    if (source.begin.line == 0) return {};
    std::string text = " (ligne " + std::to_string(source.begin.line);
    if (source.path) text += " de " + *source.path;
    return text + ")";
}

// A value as a message shows it: scalars as written (cut when long), arrays and tables by size.
std::string nodeText(const toml::node& node) {
    if (const auto* array = node.as_array())
        return "un tableau de " + std::to_string(array->size()) + " éléments";
    if (node.is_table()) return "une table";
    std::ostringstream text;
    node.visit([&text](const auto& value) { text << value; });
    return shownText(text.str());
}

void setInteger(GearPairCase& gc, const InputField& field, std::int64_t value,
                const std::string& shown, const std::string& where) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw CaseInputError("« " + std::string(field.key) + " » = " + shown + where +
                             " : l'entier dépasse la plage d'un entier 32 bits.");
    gc.*(field.integer) = static_cast<std::int32_t>(value);
}

void setReal(GearPairCase& gc, const InputField& field, double value, const std::string& shown,
             const std::string& where) {
    if (!std::isfinite(value))
        throw CaseInputError("« " + std::string(field.key) + " » = " + shown + where +
                             " : un nombre fini est attendu.");
    gc.*(field.real) = value;
}

std::string choiceList(const InputField& field) {
    std::string list;
    for (std::string_view name : choiceNames(field))
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

void setChoice(GearPairCase& gc, const InputField& field, std::string_view name,
               const std::string& shown, const std::string& where) {
    const auto value = choiceNamed(field, name);
    if (!value)
        throw CaseInputError("« " + std::string(field.key) + " » = " + shown + where +
                             " : valeur inconnue ; valeurs possibles : " + choiceList(field) + ".");
    setChoiceIndex(gc, field, *value);
}

void applyNode(GearPairCase& gc, const InputField& field, const toml::node& node) {
    const std::string where = lineSuffix(node.source());
    const std::string shown = nodeText(node);
    const std::string key(field.key);
    if (field.type == FieldType::Choice) {
        if (const auto* value = node.as_string())
            return setChoice(gc, field, value->get(), shown, where);
        throw CaseInputError("« " + key + " » = " + shown + where +
                             " : un nom entre guillemets est attendu (" + choiceList(field) + ").");
    }
    if (field.type == FieldType::Boolean) {
        if (const auto* value = node.as_boolean()) {
            gc.*(field.flag) = value->get();
            return;
        }
        throw CaseInputError("« " + key + " » = " + shown + where +
                             " : true ou false est attendu.");
    }
    if (field.type == FieldType::Integer) {
        if (const auto* value = node.as_integer())
            return setInteger(gc, field, value->get(), shown, where);
        throw CaseInputError("« " + key + " » = " + shown + where + " : un entier est attendu.");
    }
    if (const auto* value = node.as_floating_point())
        return setReal(gc, field, value->get(), shown, where);
    if (const auto* value = node.as_integer())
        return setReal(gc, field, static_cast<double>(value->get()), shown, where);
    throw CaseInputError("« " + key + " » = " + shown + where + " : un nombre est attendu.");
}

void applyTable(GearPairCase& gc, const toml::table& table) {
    GearPairCase updated = gc;  // all or nothing
    for (const auto& [key, node] : table) {
        if (key.str() == kSweepTableName && node.is_table()) continue;  // read by the sweep
        const InputField* field = findInputField(key.str());
        if (!field) throw CaseInputError(unknownKeyMessage(key.str(), lineSuffix(key.source())));
        applyNode(updated, *field, node);
    }
    gc = updated;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string realText(double value) {
    std::string text = shortestText(value);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";  // keep it a TOML float
    return text;
}

}  // namespace

void applyCaseText(GearPairCase& gc, std::string_view text, const std::string& sourceName) {
    const std::string ascii = caseTextForParser(text, sourceName);
    toml::table table;
    try {
        table = toml::parse(ascii, sourceName);
    } catch (const toml::parse_error& error) {
        const toml::source_position& at = error.source().begin;
        throw CaseInputError(
            tomlErrorText(error.description(), {at.line, at.column}, text, sourceName));
    }
    applyTable(gc, table);
}

void applyCaseFile(GearPairCase& gc, const std::string& path) {
    applyCaseText(gc, readCaseFile(path), path);
}

void applySetting(GearPairCase& gc, std::string_view assignment) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos)
        throw CaseInputError("« " + shownText(assignment) +
                             " » : la forme attendue est nom=valeur, par exemple turnCount=3.");
    const std::string_view key = trimmed(assignment.substr(0, equals));
    const std::string_view value = trimmed(assignment.substr(equals + 1));
    const InputField* field = findInputField(key);
    if (!field) throw CaseInputError(unknownKeyMessage(key, " (--set)"));
    const std::string shown = shownText(value);
    if (field->type == FieldType::Choice) {
        std::string_view name = value;
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        return setChoice(gc, *field, name, shown, "");
    }
    if (field->type == FieldType::Boolean) {
        if (value != "true" && value != "false")
            throw CaseInputError("« " + std::string(key) + " » = " + shown +
                                 " : true ou false est attendu.");
        gc.*(field->flag) = value == "true";
        return;
    }
    const char* first = value.data();
    const char* last = value.data() + value.size();
    if (field->type == FieldType::Integer) {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc::result_out_of_range)
            return setInteger(gc, *field, std::numeric_limits<std::int64_t>::max(), shown, "");
        if (error != std::errc() || end != last || value.empty())
            throw CaseInputError("« " + std::string(key) + " » = " + shown +
                                 " : un entier est attendu.");
        return setInteger(gc, *field, number, shown, "");
    }
    double number = 0.0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc::result_out_of_range)
        throw CaseInputError("« " + std::string(key) + " » = " + shown +
                             " : nombre hors de la plage des réels double précision.");
    if (error != std::errc() || end != last || value.empty())
        throw CaseInputError("« " + std::string(key) + " » = " + shown +
                             " : un nombre est attendu (point décimal, par exemple 2.5).");
    setReal(gc, *field, number, shown, "");
}

std::string caseFileText(const GearPairCase& gc) {
    std::string text = "# Cas " + std::string(kProductName) +
                       " : un engrenage droit sur deux arbres flexibles.\n"
                       "# Chaque entrée dans les unités du formulaire ; une clé omise garde sa "
                       "valeur par défaut.\n"
                       "# À lancer par : kinevar-cli run ce-fichier.toml -o out/essai\n\n";
    const auto fields = inputFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const InputField& field = fields[i];
        if (i == kFormInputCount)
            text +=
                "\n# Le modèle d'engrènement : classic (celui du formulaire, sans excitation par "
                "le\n"
                "# passage des dents en régime établi) ou periodic (onde de raideur et fonction "
                "de\n"
                "# jeu) ; les trois entrées qui le suivent ne sont lues que par le modèle "
                "périodique.\n";
        if (field.readers == InputReaders::IsoRating && fields[i - 1].readers != field.readers)
            text +=
                "\n# La notation ISO 6336-1 (méthode B), pour le facteur dynamique de la norme "
                "à côté\n"
                "# de celui de la simulation : ces entrées ne changent pas la simulation.\n";
        std::string line = std::string(field.key) + " = ";
        switch (field.type) {
            case FieldType::Real:
                line += realText(gc.*(field.real));
                break;
            case FieldType::Choice:
                line += "\"" + inputValueText(gc, field) + "\"";
                break;
            default:
                line += inputValueText(gc, field);
        }
        line.resize(std::max<std::size_t>(line.size(), 30), ' ');
        line += "# " + std::string(field.group) + " : " + std::string(field.label);
        const std::string bracketed = "[" + std::string(field.unit) + "]";
        if (!field.unit.empty() && field.label.find(bracketed) == std::string_view::npos)
            line += " ; en " + std::string(field.unit);
        // What the label does not say: what the input is, and that no model reads it.
        if (!field.help.empty()) line += " ; " + std::string(field.help);
        if (field.readers == InputReaders::NoModel) line += " ; " + readersText(field);
        text += line + "\n";
    }
    return text;
}

}  // namespace kinevar
