#include "plot/figure_table.h"

#include <algorithm>
#include <optional>

#include "text/number_format.h"

namespace kinevar {
namespace {

const std::string kUnavailable = "non disponible";
const std::string kNotApplicable = "—";

std::string fixed(double value, int decimals) {
    std::string text;
    appendFixed(text, value, 0, decimals);
    // A value that rounds to zero reads "0.0", whatever the sign of what was rounded.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string fixedOr(const std::optional<double>& value, int decimals, const std::string& missing,
                    double scale = 1.0) {
    return value ? fixed(*value * scale, decimals) : missing;
}

FigureSection operatingConditions(const SummaryValues& s, const RunResults& r) {
    return {"Conditions d'opération (sommaire)",
            {},
            {{"Nombre de dents pignon / roue",
              {fixed(r.pinionTeeth, 0) + " / " + fixed(r.wheelTeeth, 0)},
              ""},
             {"Entraxe de fonctionnement", {fixed(s.centerDistanceMm, 4)}, "mm"},
             {"Angle de pression de fonctionnement", {fixed(s.pressureAngleDeg, 4)}, "°"},
             {"Rayon primitif de fonctionnement, pignon", {fixed(s.pinionPitchRadiusMm, 4)}, "mm"},
             {"Rayon primitif de fonctionnement, roue", {fixed(s.wheelPitchRadiusMm, 4)}, "mm"},
             {"Rapport de conduite", {fixed(s.contactRatio, 4)}, ""},
             {"Durée angulaire de l'approche", {fixed(s.approachAngleDeg, 4)}, "°"},
             {"Durée angulaire du retrait", {fixed(s.recessAngleDeg, 4)}, "°"},
             {"Jeu de fonctionnement", {fixed(s.backlashMm, 4)}, "mm"}}};
}

// One value per time window; "—" for a window the run does not have.
template <typename Get>
std::vector<std::string> perWindow(const KeyFigures& f, Get get) {
    std::vector<std::string> values;
    for (const auto* window : {&f.wholeRun, &f.lastTurn})
        values.push_back(*window ? get(**window) : kNotApplicable);
    return values;
}

FigureSection dynamicResponse(const KeyFigures& f, bool caseKnown) {
    const std::string missingFactor = caseKnown ? kNotApplicable : kUnavailable;
    const auto force = [&f](double WindowFigures::*member) {
        return perWindow(f, [member](const WindowFigures& w) { return fixed(w.*member, 1); });
    };
    return {"Réponse dynamique (dès la ligne 1 des fichiers)",
            {"Tout le calcul", "Dernier tour"},
            {{"Période",
              perWindow(f,
                        [](const WindowFigures& w) {
                            return fixed(w.startTime * 1000.0, 3) + " à " +
                                   fixed(w.endTime * 1000.0, 3);
                        }),
              "ms"},
             {"Force de contact maximale", force(&WindowFigures::maxForce), "N"},
             {"Force de contact minimale", force(&WindowFigures::minForce), "N"},
             {"Force de contact moyenne", force(&WindowFigures::meanForce), "N"},
             {"Facteur dynamique (max. / statique)",
              perWindow(f,
                        [&](const WindowFigures& w) {
                            return fixedOr(w.dynamicFactor, 3, missingFactor);
                        }),
              ""},
             {"Déflexion d'engrènement crête à crête",
              perWindow(f,
                        [](const WindowFigures& w) {
                            return fixedOr(w.deflectionPeakToPeak, 3, kUnavailable, 1e6);
                        }),
              "µm"}}};
}

FigureSection referencesAndFrequencies(const KeyFigures& f, bool caseKnown) {
    const std::string missing = caseKnown ? kNotApplicable : kUnavailable;
    std::optional<double> ratio;
    if (f.meshFrequencyHz && f.naturalFrequencyHz)
        ratio = *f.meshFrequencyHz / *f.naturalFrequencyHz;
    return {
        "Référence et fréquences",
        {},
        {{"Force statique (couple moteur / rayon de base)",
          {fixedOr(f.staticForce, 1, missing)},
          "N"},
         {f.speedFromFiles ? "Vitesse d'entrée (moyenne du pignon)" : "Vitesse d'entrée",
          {fixedOr(f.inputSpeedRpm, 2, kNotApplicable)},
          "tr/min"},
         {"Fréquence d'engrènement (dents × vitesse)",
          {fixedOr(f.meshFrequencyHz, 1, kNotApplicable)},
          "Hz"},
         {"Fréquence propre d'engrènement √(kMax / meq) / 2π",
          {fixedOr(f.naturalFrequencyHz, 1, missing)},
          "Hz"},
         {"Rapport fréquence d'engrènement / fréquence propre", {fixedOr(ratio, 3, missing)}, ""}}};
}

// Characters as a terminal counts them (UTF-8 continuation bytes take no room).
std::size_t displayWidth(const std::string& text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::size_t fill = width > displayWidth(text) ? width - displayWidth(text) : 0;
    return right ? std::string(fill, ' ') + text : text + std::string(fill, ' ');
}

}  // namespace

std::vector<FigureSection> figureTable(const RunResults& results, const KeyFigures& figures,
                                       bool caseKnown) {
    std::vector<FigureSection> table = {operatingConditions(results.summary, results),
                                        dynamicResponse(figures, caseKnown),
                                        referencesAndFrequencies(figures, caseKnown)};
    if (results.fromFiles)
        table.push_back(
            {"Valeurs lues dans les fichiers, à 7 décimales en unités SI : les "
             "déplacements latéraux y sont arrondis à 0.1 µm, et la déflexion "
             "d'engrènement hérite de cet arrondi.",
             {},
             {}});
    if (!caseKnown)
        table.push_back(
            {"« non disponible » : la valeur demande le cas du calcul, que les "
             "fichiers de résultats ne contiennent pas.",
             {},
             {}});
    return table;
}

std::string figureTableText(const std::vector<FigureSection>& table) {
    std::size_t labelWidth = 0;
    for (const FigureSection& section : table)
        for (const FigureRow& row : section.rows)
            labelWidth = std::max(labelWidth, displayWidth(row.label));
    constexpr std::size_t kValueWidth = 20;
    const auto isNumber = [](const std::string& value) {
        return value != kUnavailable && value != kNotApplicable;
    };

    std::string text;
    for (const FigureSection& section : table) {
        if (!text.empty()) text += "\n";
        text +=
            section.columns.empty() ? section.title : padded(section.title, labelWidth + 3, false);
        for (const std::string& column : section.columns) text += padded(column, kValueWidth, true);
        text += "\n";
        for (const FigureRow& row : section.rows) {
            text += "  " + padded(row.label, labelWidth, false) + " :";
            for (const std::string& value : row.values) text += padded(value, kValueWidth, true);
            if (!row.unit.empty() && std::any_of(row.values.begin(), row.values.end(), isNumber))
                text += " " + row.unit;
            text += "\n";
        }
    }
    return text;
}

}  // namespace kinevar
