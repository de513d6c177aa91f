#include "report/figure_table.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "text/column_text.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

const std::string kUnavailable = "non disponible";
const std::string kNotApplicable = "—";
constexpr std::size_t kValueWidth = 20;   // a value column, at least
constexpr std::size_t kWidestFixed = 14;  // wider fixed-point numbers go scientific

// Six significant digits with an exponent, e.g. "-1.23457e+240".
std::string scientific(double value) {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 5);
    return std::string(text, end.ptr);
}

std::string fixed(double value, int decimals) {
    std::string text;
    appendFixed(text, value, 0, decimals);
    if (text.size() > kWidestFixed) return scientific(value);  // a run that diverged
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
    return {"Référence et fréquences",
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
             // The pair as two rigid inertias on kMax, shafts rigid: the modes (kinevar-cli
             // modes) give the frequencies of the whole model under names of their own.
             {"Estimation à 1 ddl à kMax √(kMax / meq) / 2π",
              {fixedOr(f.naturalFrequencyHz, 1, missing)},
              "Hz"},
             {"Fréquence d'engrènement / estimation à 1 ddl", {fixedOr(ratio, 3, missing)}, ""}}};
}

std::string percent(double fraction) {
    return fixed(fraction * 100.0, 1);
}

// The steady state over the last whole mesh periods: what the teeth passing do.
FigureSection steadyState(const KeyFigures& f, bool caseKnown) {
    const SteadyFigures& s = *f.steady;
    const WindowFigures& w = s.figures;
    const std::string missing = caseKnown ? kNotApplicable : kUnavailable;
    return {
        "Régime établi : " + std::to_string(s.window.meshPeriods) +
            " dernières périodes d'engrènement, modèle " + std::string(meshModelLabel(f.meshModel)),
        {},
        {{"Période", {fixed(w.startTime * 1000.0, 3) + " à " + fixed(w.endTime * 1000.0, 3)}, "ms"},
         {"Facteur dynamique K_v (max. / statique)", {fixedOr(w.dynamicFactor, 3, missing)}, ""},
         {"Force de contact maximale", {fixed(w.maxForce, 1)}, "N"},
         {"Force de contact minimale", {fixed(w.minForce, 1)}, "N"},
         {"Erreur de transmission crête à crête (déflexion)",
          {fixedOr(w.deflectionPeakToPeak, 3, kUnavailable, 1e6)},
          "µm"},
         {"Flancs séparés", {percent(s.separatedFraction)}, "% des pas"},
         {"Contact sur les flancs arrière", {percent(s.backFlankFraction)}, "% des pas"}}};
}

// Amplitudes of the first harmonics of the mesh frequency over the steady window.
FigureSection meshHarmonics(const KeyFigures& f) {
    const SteadyFigures& s = *f.steady;
    FigureSection section{"Harmoniques d'engrènement (amplitudes en régime établi)",
                          {"Force [N]", "Déflexion [µm]"},
                          {}};
    const auto deflection = [&s](int order) -> std::string {
        return s.deflectionSpectrum ? fixed(s.deflectionSpectrum->harmonic(order) * 1e6, 4)
                                    : kUnavailable;
    };
    section.rows.push_back({"Moyenne", {fixed(s.forceSpectrum.harmonic(0), 1), deflection(0)}, ""});
    for (int order = 1; order <= 5; ++order)
        section.rows.push_back({"Ordre " + std::to_string(order) + " (" +
                                    fixed(order * s.forceSpectrum.meshFrequencyHz, 1) + " Hz)",
                                {fixed(s.forceSpectrum.harmonic(order), 1), deflection(order)},
                                ""});
    return section;
}

}  // namespace

std::vector<FigureSection> figureTable(const RunResults& results, const KeyFigures& figures,
                                       bool caseKnown) {
    std::vector<FigureSection> table = {operatingConditions(results.summary, results),
                                        dynamicResponse(figures, caseKnown)};
    if (figures.steady) {
        table.push_back(steadyState(figures, caseKnown));
        table.push_back(meshHarmonics(figures));
    } else {
        table.push_back(
            {figures.noSteadyReason + " Ni chiffres de régime établi ni harmoniques.", {}, {}});
    }
    table.push_back(referencesAndFrequencies(figures, caseKnown));
    if (results.fromFiles)
        table.push_back(
            {"Chiffres calculés d'après les fichiers de résultats, arrondis à 7 décimales en "
             "unités SI : les déplacements latéraux y sont arrondis à 0.1 µm, et la déflexion "
             "d'engrènement hérite de cet arrondi. « kinevar-cli run --plot » et la fenêtre "
             "les calculent d'après le calcul lui-même.",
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
    std::size_t valueWidth = kValueWidth;  // every value, with a gap of two, fits its column
    for (const FigureSection& section : table)
        for (const FigureRow& row : section.rows) {
            labelWidth = std::max(labelWidth, displayWidth(row.label));
            for (const std::string& value : row.values)
                valueWidth = std::max(valueWidth, displayWidth(value) + 2);
        }
    const auto isNumber = [](const std::string& value) {
        return value != kUnavailable && value != kNotApplicable;
    };

    std::string text;
    for (const FigureSection& section : table) {
        if (!text.empty()) text += "\n";
        text +=
            section.columns.empty() ? section.title : padded(section.title, labelWidth + 3, false);
        for (const std::string& column : section.columns) text += padded(column, valueWidth, true);
        text += "\n";
        for (const FigureRow& row : section.rows) {
            text += "  " + padded(row.label, labelWidth, false) + " :";
            for (const std::string& value : row.values) text += padded(value, valueWidth, true);
            if (!row.unit.empty() && std::any_of(row.values.begin(), row.values.end(), isNumber))
                text += " " + row.unit;
            text += "\n";
        }
    }
    return text;
}

}  // namespace kinevar
