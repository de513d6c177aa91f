#include "report/mesh_family_report.h"

#include <algorithm>

#include "text/json_text.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// Characters shown, not bytes: values and units are UTF-8.
std::size_t shownLength(const std::string& text) {
    std::size_t shown = 0;
    for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
    return shown;
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::size_t shown = shownLength(text);
    const std::string pad(width > shown ? width - shown : 0, ' ');
    return right ? pad + text : text + pad;
}

// The torque of a row, in N·m too when every value of the family runs it.
std::string torqueLabel(const MeshFamily& family, std::size_t t) {
    const MeshTorque& first = family.members.front().report.torques[t];
    std::string label = fixedText(first.percent, 0) + " %";
    const bool same = std::all_of(family.members.begin(), family.members.end(),
                                  [&](const MeshFamilyMember& member) {
                                      return member.report.torques[t].torque == first.torque;
                                  });
    if (same) label += " (" + fixedText(first.torque, 3) + " N·m)";
    return label;
}

// Peak-to-peak transmission error, a row per torque and a column per value.
std::string peakToPeakTable(const MeshFamily& family) {
    const std::size_t torques = family.members.front().report.torques.size();
    std::vector<std::string> labels;
    std::size_t labelWidth = shownLength("couple");
    for (std::size_t t = 0; t < torques; ++t) {
        labels.push_back(torqueLabel(family, t));
        labelWidth = std::max(labelWidth, shownLength(labels.back()));
    }
    std::vector<std::size_t> widths;
    std::string text = "Erreur de transmission statique crête à crête [µm], selon le couple et " +
                       family.key + "\n  " + padded("couple", labelWidth, false);
    for (const MeshFamilyMember& member : family.members) {
        widths.push_back(std::max<std::size_t>(10, shownLength(member.value)));
        text += "  " + padded(member.value, widths.back(), true);
    }
    text += "\n";
    for (std::size_t t = 0; t < torques; ++t) {
        text += "  " + padded(labels[t], labelWidth, false);
        for (std::size_t m = 0; m < family.members.size(); ++m)
            text += "  " +
                    padded(fixedText(family.members[m].report.torques[t].error.peakToPeak * 1e6, 4),
                           widths[m], true);
        text += "\n";
    }
    return text;
}

// A JSON text's lines after the first moved right by `spaces`, to sit inside another object.
std::string indented(const std::string& json, std::size_t spaces) {
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        out += json[i];
        if (json[i] == '\n' && i + 1 < json.size()) out.append(spaces, ' ');
    }
    return out;
}

}  // namespace

std::string meshFamilyText(const MeshFamily& family) {
    std::string text;
    for (const MeshFamilyMember& member : family.members) {
        text += "=== " + family.key + " = " + member.value + " ===\n\n";
        text += meshReportText(member.report) + "\n";
    }
    if (!family.members.empty() && !family.members.front().report.torques.empty())
        text += peakToPeakTable(family);
    return text;
}

std::string meshFamilyJson(const MeshFamily& family) {
    JsonText json;
    json.beginObject();
    json.string("vary", family.key);
    json.beginArray("family");
    for (const MeshFamilyMember& member : family.members) {
        json.beginObject();
        json.string("value", member.value);
        json.raw("mesh", indented(meshReportJson(member.report), 6));
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text();
}

}  // namespace kinevar
