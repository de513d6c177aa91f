#include "model/input_changes.h"

#include <bit>
#include <cstdint>
#include <string_view>

#include "model/case_fields.h"

namespace kinevar {
namespace {

bool isShaftLength(std::string_view key) {
    for (std::string_view length :
         {"shaft1L11Mm", "shaft1L12Mm", "shaft1L13Mm", "shaft2L21Mm", "shaft2L22Mm", "shaft2L23Mm"})
        if (key == length) return true;
    return false;
}

// The rule of the derivation that turned `before` into `after`; empty when none is recognised.
std::string reasonFor(std::string_view key, double before, double after) {
    if (key == "pinionTeeth" || key == "wheelTeeth") return "18 dents au minimum";
    if (key == "centerDistanceMm")
        return after > before ? "entraxe minimal" : "entraxe maximal, cercles de tête tangents";
    if ((key == "pinionWidthMm" || key == "wheelWidthMm") && before < 0.0)
        return "largeur négative remplacée par nombre de dents × module / 20";
    if (isShaftLength(key) && before < 0.0)
        return "longueur négative remplacée par la moitié de la largeur de la roue";
    if (after == -before) return "valeur absolue";
    return {};
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

std::vector<InputChange> inputChanges(const GearPairCase& entered, const GearPairCase& normalised) {
    std::vector<InputChange> changes;
    for (const InputField& field : inputFields()) {
        // The derivation leaves the mesh model's choice and flag as they are.
        if (field.type != FieldType::Integer && field.type != FieldType::Real) continue;
        const double before = numericValue(entered, field);
        const double after = numericValue(normalised, field);
        if (sameBits(before, after)) continue;
        const std::string key(field.key);
        std::string message = describeField(key) + " : " + fieldValueText(entered, key) + " → " +
                              fieldValueText(normalised, key);
        if (const std::string reason = reasonFor(key, before, after); !reason.empty())
            message += " (" + reason + ")";
        changes.push_back({key, message});
    }
    return changes;
}

}  // namespace kinevar
