#include "caseio/sweep_table.h"

#include <toml++/toml.h>

#include "caseio/case_file_reading.h"
#include "caseio/case_input.h"
#include "caseio/case_text_guard.h"
#include "caseio/toml_error_text.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

toml::table parsed(const std::string& path) {
    const std::string text = readCaseFile(path);
    const std::string ascii = caseTextForParser(text, path);
    try {
        return toml::parse(ascii, path);
    } catch (const toml::parse_error& error) {
        const toml::source_position& at = error.source().begin;
        throw CaseInputError(tomlErrorText(error.description(), {at.line, at.column}, text, path));
    }
}

SweepTableEntry entryOf(std::string_view key, const toml::node& node) {
    SweepTableEntry entry;
    entry.key = std::string(key);
    entry.line = long(node.source().begin.line);
    if (const auto* text = node.as_string()) {
        entry.kind = SweepTableEntry::Kind::Text;
        entry.text = text->get();
    } else if (const auto* integer = node.as_integer()) {
        entry.kind = SweepTableEntry::Kind::Number;
        entry.text = std::to_string(integer->get());
    } else if (const auto* real = node.as_floating_point()) {
        entry.kind = SweepTableEntry::Kind::Number;
        entry.text = shortestText(real->get());
    } else if (const auto* flag = node.as_boolean()) {
        entry.kind = SweepTableEntry::Kind::Boolean;
        entry.text = flag->get() ? "true" : "false";
    }
    return entry;
}

}  // namespace

std::vector<SweepTableEntry> readSweepTable(const std::string& path) {
    std::vector<SweepTableEntry> entries;
    const toml::table document = parsed(path);
    const toml::table* table = document[kSweepTableName].as_table();
    if (!table) return entries;
    for (const auto& [key, node] : *table) entries.push_back(entryOf(key.str(), node));
    return entries;
}

}  // namespace kinevar
