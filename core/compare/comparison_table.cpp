#include "compare/comparison_table.h"

#include <algorithm>
#include <optional>

#include "text/column_text.h"

namespace kinevar {
namespace {

const std::string kMissing = "—";
const std::string kInputsTitle = "Entrées qui diffèrent";
constexpr std::size_t kLeastColumnWidth = 12;
// A value wider than this (a steady state's window and model) is not set in a column: its row
// lists the bases one per line below the label, so that the other columns stay narrow.
constexpr std::size_t kWidestColumnValue = 24;

// A section's title up to " : ": the steady state's names its window and model after it, which
// differ from run to run; what follows becomes a row of its own.
struct SplitTitle {
    std::string topic;
    std::optional<std::string> detail;
};

SplitTitle splitTitle(const std::string& title) {
    const std::size_t colon = title.find(" : ");
    if (colon == std::string::npos) return {title, std::nullopt};
    return {title.substr(0, colon), title.substr(colon + 3)};
}

// A row of one base, placed by its section, its position there and its column.
struct Entry {
    std::string topic;
    std::size_t position;
    std::string label;
    std::string unit;
    std::string value;
};

std::vector<Entry> entriesOf(const std::vector<FigureSection>& sections) {
    std::vector<Entry> entries;
    for (const FigureSection& section : sections) {
        if (section.rows.empty()) continue;
        const SplitTitle title = splitTitle(section.title);
        std::size_t position = 0;
        if (title.detail)
            entries.push_back({title.topic, position++, "Fenêtre et modèle", "", *title.detail});
        for (const FigureRow& row : section.rows)
            for (std::size_t c = 0; c < row.values.size(); ++c) {
                const std::string label =
                    section.columns.empty() ? row.label : row.label + " — " + section.columns.at(c);
                entries.push_back({title.topic, position++, label, row.unit, row.values[c]});
            }
    }
    return entries;
}

// The label of a row whose bases name it differently (a harmonic's frequency follows the speed):
// what they share once their first bracket " (…)" is left out, else every name.
std::string sharedLabel(const std::vector<std::string>& labels) {
    const auto stem = [](const std::string& label) {
        const std::size_t open = label.find(" ("), close = label.find(')', open);
        if (open == std::string::npos || close == std::string::npos) return label;
        return label.substr(0, open) + label.substr(close + 1);
    };
    std::vector<std::string> distinct;
    for (const std::string& label : labels)
        if (!label.empty() && std::find(distinct.begin(), distinct.end(), label) == distinct.end())
            distinct.push_back(label);
    if (distinct.size() <= 1) return distinct.empty() ? std::string() : distinct.front();
    if (std::all_of(distinct.begin(), distinct.end(),
                    [&](const std::string& label) { return stem(label) == stem(distinct[0]); }))
        return stem(distinct[0]);
    std::string joined;
    for (const std::string& label : distinct) joined += (joined.empty() ? "" : " / ") + label;
    return joined;
}

// The topics in the order the bases give them: one only some bases have goes after the topic
// that comes before it in the first base that has it.
std::vector<std::string> topicOrder(const std::vector<std::vector<Entry>>& perBase) {
    std::vector<std::string> order;
    for (const std::vector<Entry>& entries : perBase) {
        std::size_t insertAt = 0;
        for (const Entry& entry : entries) {
            const auto found = std::find(order.begin(), order.end(), entry.topic);
            if (found != order.end()) {
                insertAt = std::size_t(found - order.begin()) + 1;
                continue;
            }
            order.insert(order.begin() + std::ptrdiff_t(insertAt), entry.topic);
            ++insertAt;
        }
    }
    return order;
}

std::vector<ComparisonRow> mergedRows(const std::vector<ComparedFigures>& figures) {
    std::vector<std::vector<Entry>> perBase;
    for (const ComparedFigures& base : figures) perBase.push_back(entriesOf(base.sections));
    std::vector<ComparisonRow> rows;
    for (const std::string& topic : topicOrder(perBase)) {
        std::size_t positions = 0;
        for (const std::vector<Entry>& entries : perBase)
            for (const Entry& entry : entries)
                if (entry.topic == topic) positions = std::max(positions, entry.position + 1);
        for (std::size_t position = 0; position < positions; ++position) {
            ComparisonRow row{topic, {}, {}, std::vector<std::string>(figures.size(), kMissing)};
            std::vector<std::string> labels;
            for (std::size_t b = 0; b < perBase.size(); ++b)
                for (const Entry& entry : perBase[b])
                    if (entry.topic == topic && entry.position == position) {
                        labels.push_back(entry.label);
                        if (row.unit.empty()) row.unit = entry.unit;
                        row.values[b] = entry.value;
                    }
            row.label = sharedLabel(labels);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The notes of the tables (sections without rows): once when every base has it, else after the
// name of each base that has it.
std::vector<std::string> mergedNotes(const std::vector<ComparedFigures>& figures) {
    std::vector<std::string> notes;
    std::vector<std::string> seen;
    for (const ComparedFigures& base : figures)
        for (const FigureSection& section : base.sections) {
            if (!section.rows.empty()) continue;
            if (std::find(seen.begin(), seen.end(), section.title) != seen.end()) continue;
            seen.push_back(section.title);
            std::vector<std::string> holders;
            for (const ComparedFigures& other : figures)
                if (std::any_of(other.sections.begin(), other.sections.end(),
                                [&](const FigureSection& s) {
                                    return s.rows.empty() && s.title == section.title;
                                }))
                    holders.push_back(other.name);
            if (holders.size() == figures.size()) {
                notes.push_back(section.title);
                continue;
            }
            for (const std::string& holder : holders)
                notes.push_back(holder + " : " + section.title);
        }
    return notes;
}

bool isNumber(const std::string& value) {
    return !value.empty() && value != kMissing && value != "non disponible";
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

Comparison compareBases(const std::string& kind, const std::vector<ComparedFigures>& figures,
                        const std::vector<NamedValues>& cases) {
    Comparison comparison;
    comparison.kind = kind;
    for (const ComparedFigures& base : figures) comparison.names.push_back(base.name);
    comparison.inputs = differingValues(cases);
    for (std::size_t b = 0; b < figures.size(); ++b)
        comparison.legends.push_back(b == 0 ? "référence"
                                            : differenceText(comparison.inputs, 0, b));
    comparison.rows = mergedRows(figures);
    comparison.notes = mergedNotes(figures);
    return comparison;
}

std::string comparisonText(const Comparison& c) {
    std::size_t labelWidth = 0, valueWidth = kLeastColumnWidth;
    for (const std::string& name : c.names)
        valueWidth = std::max(valueWidth, displayWidth(name) + 2);
    const auto listed = [](const std::vector<std::string>& values) {
        return std::any_of(values.begin(), values.end(), [](const std::string& value) {
            return displayWidth(value) > kWidestColumnValue;
        });
    };
    const auto measure = [&](const std::string& label, const std::vector<std::string>& values) {
        labelWidth = std::max(labelWidth, displayWidth(label));
        if (listed(values)) return;
        for (const std::string& value : values)
            valueWidth = std::max(valueWidth, displayWidth(value) + 2);
    };
    for (const ValueDifference& input : c.inputs) measure(input.key, input.values);
    for (const ComparisonRow& row : c.rows) measure(row.label, row.values);

    const auto heading = [&](const std::string& title) {
        std::string line = padded(title, labelWidth + 4, false);
        for (const std::string& name : c.names) line += padded(name, valueWidth, true);
        return line + "\n";
    };
    const auto line = [&](const std::string& label, const std::vector<std::string>& values,
                          const std::string& unit) {
        std::string text = "  " + padded(label, labelWidth, false) + " :";
        if (listed(values)) {
            text += "\n";
            for (std::size_t b = 0; b < values.size(); ++b)
                text += "      " + c.names[b] + " : " + (values[b].empty() ? kMissing : values[b]) +
                        (unit.empty() || !isNumber(values[b]) ? "" : " " + unit) + "\n";
            return text;
        }
        for (const std::string& value : values)
            text += padded(value.empty() ? kMissing : value, valueWidth, true);
        if (!unit.empty() && std::any_of(values.begin(), values.end(), isNumber))
            text += " " + unit;
        return text + "\n";
    };

    std::string text = "Comparaison de " + std::to_string(c.names.size()) + " " + c.kind + "\n";
    for (std::size_t b = 0; b < c.names.size(); ++b)
        text += "  " + c.names[b] + " : " + c.legends[b] + "\n";
    text += "\n";
    if (c.inputs.empty()) {
        text += kInputsTitle + " : aucune, " + kIdenticalCases + ".\n";
    } else {
        text += heading(kInputsTitle);
        for (const ValueDifference& input : c.inputs) text += line(input.key, input.values, "");
    }
    std::string section;
    for (const ComparisonRow& row : c.rows) {
        if (row.section != section) {
            section = row.section;
            text += "\n" + heading(section);
        }
        text += line(row.label, row.values, row.unit);
    }
    if (!c.notes.empty()) {
        text += "\nNotes\n";
        for (const std::string& note : c.notes) text += "  " + note + "\n";
    }
    return text;
}

std::string comparisonCsv(const Comparison& c) {
    std::string text = "section,grandeur,unite";
    for (const std::string& name : c.names) text += "," + csvField(name);
    text += "\n";
    const auto row = [&text](const std::string& section, const std::string& label,
                             const std::string& unit, const std::vector<std::string>& values) {
        text += csvField(section) + "," + csvField(label) + "," + csvField(unit);
        for (const std::string& value : values) text += "," + csvField(value);
        text += "\n";
    };
    for (const ValueDifference& input : c.inputs) row(kInputsTitle, input.key, "", input.values);
    for (const ComparisonRow& r : c.rows) row(r.section, r.label, r.unit, r.values);
    return text;
}

}  // namespace kinevar
