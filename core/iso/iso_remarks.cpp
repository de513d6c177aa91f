#include "iso/iso_remarks.h"

#include <utility>

#include "iso/iso_dynamic_factor.h"
#include "iso/iso_method_c.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

void methodCRemark(const IsoInputs& inputs, const IsoKvAtSpeed& at, std::vector<IsoRemark>& out) {
    if (!(at.speedParameterMs < kMethodCSpeedLimit)) return;
    std::string text = "Paramètre de vitesse x = " + fixedText(at.speedParameterMs, 2) +
                       " m/s < 3 m/s : la méthode B n'y est pas recommandée, la méthode C suffit";
    if (at.kvMethodCLimited)
        text += " (K_v = " + fixedText(*at.kvMethodCLimited, 3) + ").";
    else
        text += ", mais son coefficient K1 n'est pas renseigné pour la classe " +
                std::to_string(inputs.rating.accuracyClass) + ".";
    out.push_back({IsoRemarkKind::MethodBNotRecommended, std::move(text)});
}

void loadRemarks(const IsoDynamicFactor& r, std::vector<IsoRemark>& out) {
    const std::string w = fixedText(r.lineLoadNmm, 2);
    if (r.lineLoadNmm < 100.0)
        out.push_back({IsoRemarkKind::LowLineLoad,
                       "Charge linéique w = " + w +
                           " N/mm < 100 N/mm : denture peu chargée, pour laquelle la méthode B "
                           "n'est pas valide ; c′ y est réduite par (w/100)^0.25 et K_v est "
                           "limité à 2 hors de la résonance principale."});
    if (r.lineLoadNmm < 50.0)
        out.push_back({IsoRemarkKind::VibrationRisk,
                       "Charge linéique w = " + w +
                           " N/mm < 50 N/mm : risque particulier de vibrations, jusqu'au "
                           "décollement des flancs, pour les classes de tolérance grossières à "
                           "vitesse élevée."});
}

void rangeRemarks(const IsoKvAtSpeed& at, std::vector<IsoRemark>& out) {
    const std::string n = fixedText(at.resonanceRatio, 3);
    if (at.range == IsoSpeedRange::MainResonance)
        out.push_back({IsoRemarkKind::MainResonance,
                       "N = " + n +
                           " est dans la zone de résonance principale : ce fonctionnement est "
                           "généralement à éviter, la valeur de la méthode B peut s'en écarter "
                           "de 40 % et la norme demande la méthode A (mesure ou calcul "
                           "dynamique détaillé, comme la simulation)."});
    if (at.range == IsoSpeedRange::Intermediate)
        out.push_back({IsoRemarkKind::IntermediateRange,
                       "N = " + n +
                           " est dans la zone intermédiaire (1.15 < N < 1.5) : la norme y "
                           "recommande la méthode A."});
    if (at.kvLimited < at.kvRaw)
        out.push_back(
            {IsoRemarkKind::CappedAtTwo, "La formule donne K_v = " + fixedText(at.kvRaw, 3) +
                                             ", ramené à 2 hors de la résonance principale."});
}

void geometryRemarks(const IsoInputs& inputs, std::vector<IsoRemark>& out) {
    const std::string eps = fixedText(inputs.contactRatio, 4);
    if (inputs.contactRatio <= 1.0)
        out.push_back({IsoRemarkKind::ContactRatioOutsideTable,
                       "Rapport de conduite ε_α = " + eps +
                           " ≤ 1 : hors du domaine du tableau 8, dont la première colonne est "
                           "appliquée."});
    else if (inputs.contactRatio < 1.2)
        out.push_back({IsoRemarkKind::LowContactRatio,
                       "Rapport de conduite ε_α = " + eps +
                           " < 1.2 : la raideur d'engrènement c_γα peut être jusqu'à 10 % plus "
                           "faible que celle calculée."});
    const bool pinionSmaller = inputs.pinionTeeth <= inputs.wheelTeeth;
    const double x1 = pinionSmaller ? inputs.pinionProfileShift : inputs.wheelProfileShift;
    const double x2 = pinionSmaller ? inputs.wheelProfileShift : inputs.pinionProfileShift;
    if (x1 < x2 || x1 + x2 < -0.5 || x1 + x2 > 2.0)
        out.push_back({IsoRemarkKind::ProfileShiftOutsideFit,
                       "Déports x = " + fixedText(x1, 3) + " (petite roue) et " + fixedText(x2, 3) +
                           " (grande roue) : hors du domaine de l'ajustement de la raideur "
                           "(x1 ≥ x2, −0.5 ≤ x1 + x2 ≤ 2)."});
}

}  // namespace

std::vector<IsoRemark> isoRemarks(const IsoInputs& inputs, const IsoDynamicFactor& result) {
    std::vector<IsoRemark> out;
    rangeRemarks(result.operating, out);
    methodCRemark(inputs, result.operating, out);
    loadRemarks(result, out);
    geometryRemarks(inputs, out);
    return out;
}

}  // namespace kinevar
