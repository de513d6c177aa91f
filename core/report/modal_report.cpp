#include "report/modal_report.h"

#include <algorithm>
#include <cmath>

#include "modal/mode_matching.h"
#include "modal/mode_names.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// ---- Text ----

// Columns a UTF-8 text takes on a terminal: one per character, none for combining marks.
int displayWidth(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        // U+0300..U+036F (combining diacritics, such as the bar of k̄): 0xCC 0x80 .. 0xCD 0xAF
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == 0xCC || (byte == 0xCD && next <= 0xAF)) continue;
        ++width;
    }
    return width;
}

std::string right(const std::string& text, int width) {
    return std::string(std::size_t(std::max(0, width - displayWidth(text))), ' ') + text;
}

std::string left(const std::string& text, int width) {
    return text + std::string(std::size_t(std::max(0, width - displayWidth(text))), ' ');
}

std::string percent(double share) {
    return std::isfinite(share) ? fixedText(100.0 * share, 1) + " %" : "–";
}

// 2.3334e8: `digits` significant digits.
std::string scientific(double value, int digits) {
    if (value == 0.0 || !std::isfinite(value)) return shortestText(value);
    int exponent = int(std::floor(std::log10(std::fabs(value))));
    std::string mantissa = fixedText(value / std::pow(10.0, exponent), digits - 1);
    if (mantissa.rfind("10.", 0) == 0 || mantissa.rfind("-10.", 0) == 0) {
        ++exponent;
        mantissa = fixedText(value / std::pow(10.0, exponent), digits - 1);
    }
    return mantissa + "e" + std::to_string(exponent);
}

std::string natureOf(const NaturalMode& mode) {
    return mode.rigidBody ? rigidBodyNature() : modeNature(mode.strainShares, mode.kineticShares);
}

std::string dominantText(const DofShares& kinetic) {
    std::string text;
    for (const auto& [dof, share] : dominantDofs(kinetic)) {
        if (!text.empty()) text += ", ";
        text += dofName(dof) + " " + fixedText(100.0 * share, 0) + " %";
    }
    return text;
}

double meshShare(const StrainShares& shares) {
    return shares[int(StrainSite::Mesh)];
}

std::string low(const ModalAnalysis& a) {
    return std::string(a.levelNames.low);
}
std::string high(const ModalAnalysis& a) {
    return std::string(a.levelNames.high);
}

void stiffnessSection(std::string& out, const ModalAnalysis& a) {
    const StiffnessLevelNames& names = a.levelNames;
    const bool typed = names.source.empty();
    out += "Rigidité d'engrènement (" +
           (typed ? "ρ = " + shortestText(a.singleContactRatio) : std::string(names.source)) +
           ", rapport de conduite ε = " + fixedText(a.contactRatio, 3) + ")\n";
    const auto line = [&](const char* what, std::string_view name, double value) {
        out += "  " + left(what, 17) + left(std::string(name), 7) + "= " + scientific(value, 5) +
               " N/m\n";
    };
    line(typed ? "simple contact" : "minimum", names.low, a.stiffness.single);
    line("moyenne", names.mean, a.stiffness.mean);
    line(typed ? "double contact" : "maximum", names.high, a.stiffness.max);
}

void undampedSection(std::string& out, const ModalAnalysis& a) {
    out +=
        "\nModes non amortis : fréquence non amortie [Hz] et part de l'engrènement dans l'énergie "
        "de "
        "déformation\n";
    out += "  Mode" + right(low(a), 20) + right("k̄", 20) + right(high(a), 20) + "   Nature (à k̄)\n";
    for (std::size_t i = 0; i < a.mean.size(); ++i) {
        out += right(std::to_string(i + 1), 6);
        for (const auto* level : {&a.single, &a.mean, &a.max}) {
            const NaturalMode& mode = (*level)[i];
            out += right(fixedText(mode.frequencyHz, 1), 10) +
                   right(percent(meshShare(mode.strainShares)), 10);
        }
        out += "   " + natureOf(a.mean[i]) + "\n";
    }

    out +=
        "\nÀ k̄ : parts de l'énergie de déformation (engrènement, torsion et flexion de chaque "
        "arbre)\net degrés de liberté dominants (part de l'énergie cinétique)\n";
    out += "  Mode" + right("Engr.", 9) + right("Tors. 1", 9) + right("Tors. 2", 9) +
           right("Flex. 1", 9) + right("Flex. 2", 9) + "   Ddl dominants\n";
    for (std::size_t i = 0; i < a.mean.size(); ++i) {
        const NaturalMode& mode = a.mean[i];
        out += right(std::to_string(i + 1), 6);
        for (double share : mode.strainShares)
            out += right(std::isfinite(share) ? fixedText(100.0 * share, 1) : "–", 9);
        out += "   " + dominantText(mode.kineticShares) + "\n";
    }
}

// The nature of an undamped mode at the mean stiffness by its number: the one name of that mode.
std::string natureOfNumber(const ModalAnalysis& a, int mode) {
    if (mode < 1 || std::size_t(mode) > a.mean.size()) return "–";
    return natureOf(a.mean[std::size_t(mode - 1)]);
}

std::string modeNumber(int mode) {
    return mode > 0 ? std::to_string(mode) : "–";
}

std::string rpm(double speed) {
    return std::isfinite(speed) ? fixedText(speed, 0) : "–";
}

void dampedSection(std::string& out, const ModalAnalysis& a) {
    out +=
        "\nModes amortis à k̄ (valeurs propres de M, C, K dans l'espace d'état), numérotés et "
        "nommés "
        "comme\nle mode non amorti dont ils gardent la forme (MAC : ressemblance des formes, de 0 "
        "à "
        "1)\n";
    out += "  Mode" + right("Fréquence amortie", 20) + right("|s|/2π", 10) + right("ζ", 11) +
           right("Engr.", 10) + right("MAC", 7) + "   Nature\n";
    out += "      " + right("[Hz]", 18) + right("[Hz]", 10) + "\n";
    for (const DampedMode& mode : a.damped.modes) {
        out += right(modeNumber(mode.mode), 6) + right(fixedText(mode.frequencyHz, 1), 18) +
               right(fixedText(mode.naturalFrequencyHz, 1), 10) +
               right(fixedText(mode.dampingRatio, 4), 11) +
               right(percent(meshShare(mode.strainShares)), 10) +
               right(fixedText(mode.match, 2), 7) + "   " + natureOfNumber(a, mode.mode) + "\n";
    }
    if (!a.damped.overdamped.empty()) {
        out += "Racines suramorties (mouvements qui décroissent sans osciller)\n";
        out += right("Taux [1/s]", 16) + right("Constante de temps [ms]", 26) + right("Engr.", 10) +
               right("Mode proche", 13) + "   Ddl dominants\n";
        for (const OverdampedRoot& root : a.damped.overdamped)
            out +=
                right(fixedText(root.rate, 1), 16) + right(fixedText(1000.0 / root.rate, 3), 26) +
                right(percent(meshShare(root.strainShares)), 10) +
                right(modeNumber(root.mode), 13) + "   " + dominantText(root.kineticShares) + "\n";
    }
    out +=
        "Racines nulles (rotation d'ensemble) : " + std::to_string(a.damped.rigidBodyRoots) + "\n";
}

void crossingSection(std::string& out, const ModalAnalysis& a, const GearPairCase& c) {
    out += "\nCroisements avec les ordres d'engrènement j : n = 60·f / (j·z1) [tr/min], z1 = " +
           shortestText(c.z1) + ",\nf non amortie à " + low(a) + ", k̄ et " + high(a) +
           ", et f amortie à k̄\n";
    out += "  Mode  Ordre" + right(low(a), 10) + right("k̄", 10) + right(high(a), 10) +
           right("amortie", 10) + right("Engr.", 10) + "\n";
    for (const Crossing& x : a.crossings) {
        out += right(std::to_string(x.mode), 6) + right(std::to_string(x.order), 7) +
               right(fixedText(x.singleSpeedRpm, 0), 10) + right(fixedText(x.speedRpm, 0), 10) +
               right(fixedText(x.maxSpeedRpm, 0), 10) + right(rpm(x.dampedSpeedRpm), 10) +
               right(percent(x.meshShare), 10) + (x.critical ? "   critique" : "") + "\n";
    }

    // Where a resonance shows: at the damped frequency when the mode oscillates.
    const auto shownSpeed = [](const Crossing& x) {
        return std::isfinite(x.dampedSpeedRpm) ? x.dampedSpeedRpm : x.speedRpm;
    };
    std::vector<Crossing> critical;
    for (const Crossing& x : a.crossings)
        if (x.critical) critical.push_back(x);
    std::stable_sort(critical.begin(), critical.end(), [&](const Crossing& p, const Crossing& q) {
        return shownSpeed(p) < shownSpeed(q);
    });
    out += "Vitesses critiques (engrènement ≥ " + fixedText(100.0 * kCriticalMeshShare, 0) +
           " % de l'énergie du mode) : à la fréquence amortie\n(non amortie à k̄ pour un mode "
           "suramorti), et la bande non amortie de " +
           low(a) + " à " + high(a) + " :\n";
    if (critical.empty()) out += "  aucune\n";
    for (const Crossing& x : critical)
        out += right(fixedText(shownSpeed(x), 0), 8) + " tr/min" +
               (std::isfinite(x.dampedSpeedRpm) ? " amortie" : " à k̄    ") + "  (bande " +
               right(fixedText(x.singleSpeedRpm, 0), 5) + " à " +
               right(fixedText(x.maxSpeedRpm, 0), 5) + ")   mode " + std::to_string(x.mode) +
               ", ordre " + std::to_string(x.order) + "\n";
}

// The four frequencies that each answer "the mesh frequency" somewhere, side by side under the
// names every output gives them.
void meshModeSection(std::string& out, const ModalAnalysis& a, const GearPairCase& c) {
    constexpr int kNameWidth = 44;
    out +=
        "\nFréquences propres de l'engrènement, sous les noms que leur donnent toutes les "
        "sorties :\n";
    if (a.meshMode > 0) {
        const std::size_t i = std::size_t(a.meshMode - 1);
        out += "  Mode d'engrènement : mode " + std::to_string(a.meshMode) + " (" +
               natureOf(a.mean[i]) + "), " + percent(meshShare(a.mean[i].strainShares)) +
               " de son énergie de déformation dans l'engrènement à k̄\n";
        out += "  " + left("fréquence non amortie à k̄ (8 ddl)", kNameWidth) +
               right(fixedText(a.mean[i].frequencyHz, 1), 8) + " Hz   (de " +
               fixedText(a.single[i].frequencyHz, 1) + " Hz à " + low(a) + " à " +
               fixedText(a.max[i].frequencyHz, 1) + " Hz à " + high(a) + "), ordre 1 à " +
               fixedText(crossingSpeedRpm(a.mean[i].frequencyHz, 1, c.z1), 0) + " tr/min\n";
        out += "  " + left("fréquence amortie à k̄ (8 ddl)", kNameWidth);
        if (const DampedMode* damped = dampedModeNumbered(a.damped, a.meshMode))
            out += right(fixedText(damped->frequencyHz, 1), 8) +
                   " Hz   (ζ = " + fixedText(damped->dampingRatio, 4) + "), ordre 1 à " +
                   fixedText(crossingSpeedRpm(damped->frequencyHz, 1, c.z1), 0) + " tr/min\n";
        else
            out += "aucune : le mode est suramorti\n";
    }
    out += "  " + left("estimation à 1 ddl à k̄ (arbres rigides)", kNameWidth) +
           right(fixedText(a.oneDofFrequencyHz, 1), 8) + " Hz   √(k̄/meq)/2π, ordre 1 à " +
           fixedText(a.oneDofSpeedRpm, 0) + " tr/min\n";
    out += "  " + left("estimation à 1 ddl à " + high(a) + " (arbres rigides)", kNameWidth) +
           right(fixedText(a.oneDofMaxFrequencyHz, 1), 8) + " Hz   √(" + high(a) +
           "/meq)/2π, celle des chiffres d'un calcul\n";
    out +=
        "  La rigidité latérale des arbres participe au mode d'engrènement et déplace la "
        "résonance réelle :\n  les modes à 8 degrés de liberté font référence, et la résonance "
        "d'un balayage tombe près\n  de la fréquence amortie.\n";
}

// ---- JSON ----

std::string number(double value) {
    return std::isfinite(value) ? shortestText(value) : "null";
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

// Builds one JSON object member by member.
class JsonObject {
public:
    JsonObject& add(const std::string& key, const std::string& rawValue) {
        text_ += (text_.empty() ? "{" : ",") + quoted(key) + ":" + rawValue;
        return *this;
    }
    std::string str() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

std::string array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

std::string sharesJson(const StrainShares& shares) {
    static const char* keys[kStrainSiteCount] = {"mesh", "shaft1_torsion", "shaft2_torsion",
                                                 "shaft1_bending", "shaft2_bending"};
    JsonObject object;
    for (int s = 0; s < kStrainSiteCount; ++s) object.add(keys[s], number(shares[s]));
    return object.str();
}

std::string dominantJson(const DofShares& kinetic) {
    std::vector<std::string> items;
    for (const auto& [dof, share] : dominantDofs(kinetic))
        items.push_back(
            JsonObject().add("dof", quoted(dofName(dof))).add("share", number(share)).str());
    return array(items);
}

std::string undampedJson(const NaturalMode& mode, int number_, const char* level) {
    return JsonObject()
        .add("stiffness", quoted(level))
        .add("mode", std::to_string(number_))
        .add("frequency_hz", number(mode.frequencyHz))
        .add("damping_ratio", "null")
        .add("mesh_energy_share", number(meshShare(mode.strainShares)))
        .add("rigid_body", mode.rigidBody ? "true" : "false")
        .add("energy_shares", sharesJson(mode.strainShares))
        .add("nature", quoted(natureOf(mode)))
        .add("dominant_dofs", dominantJson(mode.kineticShares))
        .str();
}

// "mode" is the number of the undamped mode whose shape the damped one keeps (its one identity
// across the tables), "rank" its place in ascending natural frequency among the damped modes.
std::string dampedJson(const ModalAnalysis& a, const DampedMode& mode, int rank) {
    return JsonObject()
        .add("stiffness", quoted("damped"))
        .add("mode", std::to_string(mode.mode))
        .add("rank", std::to_string(rank))
        .add("mac", number(mode.match))
        .add("frequency_hz", number(mode.frequencyHz))
        .add("natural_frequency_hz", number(mode.naturalFrequencyHz))
        .add("damping_ratio", number(mode.dampingRatio))
        .add("mesh_energy_share", number(meshShare(mode.strainShares)))
        .add("rigid_body", "false")
        .add("energy_shares", sharesJson(mode.strainShares))
        .add("nature", quoted(natureOfNumber(a, mode.mode)))
        .add("dominant_dofs", dominantJson(mode.kineticShares))
        .str();
}

std::string numberOrNull(double value) {
    return std::isfinite(value) ? shortestText(value) : "null";
}

// The mesh mode's frequencies under their names (see meshModeSection).
std::string meshModeJson(const ModalAnalysis& a) {
    if (a.meshMode <= 0) return "null";
    const NaturalMode& mode = a.mean[std::size_t(a.meshMode - 1)];
    const DampedMode* damped = dampedModeNumbered(a.damped, a.meshMode);
    return JsonObject()
        .add("mode", std::to_string(a.meshMode))
        .add("nature", quoted(natureOf(mode)))
        .add("undamped_frequency_hz", number(mode.frequencyHz))
        .add("damped_frequency_hz", damped ? number(damped->frequencyHz) : "null")
        .add("damping_ratio", damped ? number(damped->dampingRatio) : "null")
        .str();
}

}  // namespace

std::string modalReportText(const ModalAnalysis& a, const GearPairCase& c) {
    std::string out = "Modes propres du modèle à 8 degrés de liberté, sans frottement\n\n";
    stiffnessSection(out, a);
    undampedSection(out, a);
    dampedSection(out, a);
    crossingSection(out, a, c);
    meshModeSection(out, a, c);
    return out;
}

std::string modalReportJson(const ModalAnalysis& a, const GearPairCase& c) {
    std::vector<std::string> modes;
    const std::pair<const std::vector<NaturalMode>*, const char*> levels[] = {
        {&a.single, "single"}, {&a.mean, "mean"}, {&a.max, "max"}};
    for (const auto& [list, name] : levels)
        for (std::size_t i = 0; i < list->size(); ++i)
            modes.push_back(undampedJson((*list)[i], int(i) + 1, name));
    for (std::size_t i = 0; i < a.damped.modes.size(); ++i)
        modes.push_back(dampedJson(a, a.damped.modes[i], int(i) + 1));

    std::vector<std::string> overdamped;
    for (const OverdampedRoot& root : a.damped.overdamped)
        overdamped.push_back(JsonObject()
                                 .add("rate_per_s", number(root.rate))
                                 .add("mode", std::to_string(root.mode))
                                 .add("mac", number(root.match))
                                 .add("mesh_energy_share", number(meshShare(root.strainShares)))
                                 .add("energy_shares", sharesJson(root.strainShares))
                                 .add("dominant_dofs", dominantJson(root.kineticShares))
                                 .str());
    std::vector<std::string> crossings;
    for (const Crossing& x : a.crossings)
        crossings.push_back(JsonObject()
                                .add("mode", std::to_string(x.mode))
                                .add("order", std::to_string(x.order))
                                .add("speed_rpm", number(x.speedRpm))
                                .add("speed_rpm_single", number(x.singleSpeedRpm))
                                .add("speed_rpm_max", number(x.maxSpeedRpm))
                                .add("mesh_energy_share", number(x.meshShare))
                                .add("critical", x.critical ? "true" : "false")
                                .add("damped_speed_rpm", numberOrNull(x.dampedSpeedRpm))
                                .add("damped_frequency_hz", numberOrNull(x.dampedFrequencyHz))
                                .add("damping_ratio", numberOrNull(x.dampingRatio))
                                .str());
    return JsonObject()
        .add("single_contact_ratio", number(a.singleContactRatio))
        .add("contact_ratio", number(a.contactRatio))
        .add("pinion_teeth", number(c.z1))
        .add("mesh_stiffness", JsonObject()
                                   .add("single", number(a.stiffness.single))
                                   .add("mean", number(a.stiffness.mean))
                                   .add("max", number(a.stiffness.max))
                                   .str())
        .add("modes", array(modes))
        .add("overdamped_roots", array(overdamped))
        .add("rigid_body_roots", std::to_string(a.damped.rigidBodyRoots))
        .add("crossings", array(crossings))
        .add("one_dof_estimate",
             JsonObject()
                 .add("frequency_hz", number(a.oneDofFrequencyHz))
                 .add("speed_rpm", number(a.oneDofSpeedRpm))
                 .add("stiffness", quoted("mean"))
                 .add("max_stiffness_frequency_hz", number(a.oneDofMaxFrequencyHz))
                 .str())
        .add("mesh_mode", meshModeJson(a))
        .str();
}

}  // namespace kinevar
