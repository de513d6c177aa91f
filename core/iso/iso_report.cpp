#include "iso/iso_report.h"

#include <array>

#include "model/iso_material.h"
#include "text/column_text.h"
#include "text/json_text.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

constexpr std::size_t kLabelWidth = 39;

std::string f(double value, int decimals) {
    return fixedText(value, decimals);
}

class Lines {
public:
    void title(const std::string& text) {
        if (!text_.empty()) text_ += "\n";
        text_ += text + "\n";
    }
    void row(const std::string& label, const std::string& value) {
        text_ += "  " + padded(label, kLabelWidth, false) + " " + value + "\n";
    }
    void line(const std::string& text) { text_ += "  " + text + "\n"; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string pair(double a, double b, int decimals, std::string_view unit) {
    return f(a, decimals) + " / " + f(b, decimals) + (unit.empty() ? "" : " " + std::string(unit));
}

void geometryLines(Lines& out, const IsoInputs& in, const IsoDynamicFactor& r) {
    out.title("Géométrie (roues pleines, sans déport, crémaillère ISO 53 profil A)");
    out.row("z1 / z2 (pignon menant / roue)",
            std::to_string(in.pinionTeeth) + " / " + std::to_string(in.wheelTeeth));
    out.row("module m", f(in.moduleMm, 3) + " mm");
    out.row("rapport u = z2/z1", f(r.gearRatio, 6));
    out.row("largeur commune b", f(in.faceWidthMm, 3) + " mm");
    out.row("diamètres primitifs d1 / d2", pair(r.pinion.reference, r.wheel.reference, 3, "mm"));
    out.row("diamètres de base d_b1 / d_b2", pair(r.pinion.base, r.wheel.base, 3, "mm"));
    out.row("diamètres de tête d_a1 / d_a2", pair(r.pinion.tip, r.wheel.tip, 3, "mm"));
    out.row("diamètres de pied d_f1 / d_f2", pair(r.pinion.root, r.wheel.root, 3, "mm"));
    out.row("diamètres moyens d_m1 / d_m2", pair(r.pinion.mean, r.wheel.mean, 3, "mm"));
    out.row("rapport de conduite ε_α = ε_γ", f(in.contactRatio, 4));
}

void loadLines(Lines& out, const IsoInputs& in, const IsoDynamicFactor& r) {
    out.title("Charge");
    out.row("couple du pignon T1", f(in.pinionTorqueNm, 3) + " N·m");
    out.row("facteur d'application K_A", f(in.rating.applicationFactor, 3) + " (K_γ = 1)");
    out.row("effort tangentiel F_t = 2000·T1/d1", f(r.tangentialLoadN, 2) + " N");
    out.row("charge linéique w = F_t·K_A·K_γ/b", f(r.lineLoadNmm, 2) + " N/mm");
}

void stiffnessLines(Lines& out, const IsoDynamicFactor& r) {
    out.title("Raideur (clause 9, méthode B)");
    out.row("souplesse q′", f(r.flexibility, 6) + " mm·µm/N");
    out.row("raideur théorique c′_th = 1/q′", f(r.theoreticalSingleStiffness, 3) + " N/(mm·µm)");
    out.row("C_M / C_R / C_B",
            f(r.correctionCM, 1) + " / " + f(r.correctionCR, 1) + " / " + f(r.basicRackFactor, 3));
    out.row("c′ à w ≥ 100 N/mm", f(r.singleStiffnessAtFullLoad, 3) + " N/(mm·µm)");
    out.row("facteur de faible charge (w/100)^0.25", f(r.lowLoadFactor, 4));
    out.row("raideur d'une paire c′", f(r.singleStiffness, 3) + " N/(mm·µm)");
    out.row("raideur d'engrènement c_γα", f(r.meshStiffness, 3) + " N/(mm·µm)");
}

void resonanceLines(Lines& out, const IsoDynamicFactor& r) {
    out.title("Masse réduite et résonance");
    out.row("masse réduite m_red (éq. 30)", f(r.reducedMass, 6) + " kg/mm");
    out.row("m_red, chaque roue à son d_m (éq. 7)", f(r.reducedMassOwnDiameters, 6) + " kg/mm");
    out.row("vitesse de résonance n_E1", f(r.resonanceSpeedRpm, 0) + " tr/min");
    out.row("équivalent SI", "k = c_γα·b = " + roundedText(r.meshStiffnessNPerM, 4) +
                                 " N/m, M = m_red·b = " + f(r.reducedMassKg, 4) + " kg");
    out.row("fréquence d'engrènement à n_E1", f(r.resonanceFrequencyHz, 1) + " Hz");
    out.row("début de la résonance principale N_S", f(r.resonanceLowerRatio, 4));
    out.row("bornes des zones N_S / 1.15 / 1.5 × n_E1",
            f(r.subcriticalEndRpm, 0) + " / " + f(r.mainResonanceEndRpm, 0) + " / " +
                f(r.supercriticalStartRpm, 0) + " tr/min");
}

void toleranceLines(Lines& out, const IsoInputs& in, const IsoDynamicFactor& r) {
    const IsoRating& rating = in.rating;
    out.title("Tolérances ISO 1328-1:2013 (la plus grande roue), classe " +
              std::to_string(rating.accuracyClass));
    out.row("écart de pas individuel f_pT",
            f(r.pitchTolerance, 1) + " µm (formule : " + f(r.pitchToleranceUnrounded, 2) + ")");
    out.row("écart de forme de profil f_fαT",
            f(r.profileTolerance, 1) + " µm (formule : " + f(r.profileToleranceUnrounded, 2) + ")");
    out.row("écart de pas de base f_pb = f_pT·cos α", f(r.basePitchDeviation, 3) + " µm");
    out.row("matériau", std::string(kIsoMaterialLabels[std::size_t(rating.materialGroup)]));
    out.row("σ_Hlim", f(rating.sigmaHlim, 0) + " N/mm²");
    out.row("dépouille de rodage C_ay", f(r.runningInTipReliefUm, 3) + " µm");
    out.row("dépouilles de tête C_a1 / C_a2", pair(r.pinionTipReliefUm, r.wheelTipReliefUm, 3,
                                                   rating.pinionTipReliefUm ? "µm" : "µm (C_ay)"));
    out.row("dépouilles de pied C_f1 / C_f2",
            pair(rating.pinionRootReliefUm, rating.wheelRootReliefUm, 3, "µm"));
}

void coefficientLines(Lines& out, const IsoDynamicFactor& r) {
    const IsoDynamicCoefficients& c = r.coefficients;
    out.title("Coefficients du tableau 8");
    out.row("C_v1 … C_v7", f(c.cv1, 3) + "  " + f(c.cv2, 3) + "  " + f(c.cv3, 3) + "  " +
                               f(c.cv4, 3) + "  " + f(c.cv5, 3) + "  " + f(c.cv6, 3) + "  " +
                               f(c.cv7, 3));
}

void operatingLines(Lines& out, const IsoDynamicFactor& r) {
    const IsoKvAtSpeed& at = r.operating;
    out.title("K_v à la vitesse du cas, n1 = " + shortestText(at.speedRpm) + " tr/min");
    out.row("vitesse primitive v", f(at.pitchLineSpeedMs, 2) + " m/s");
    out.row("paramètre de vitesse x", f(at.speedParameterMs, 2) + " m/s");
    out.row("rapport de résonance N = n1/n_E1", f(at.resonanceRatio, 3));
    out.row("zone", std::string(isoRangeLabel(at.range)));
    out.row("rodage y_p / y_f", pair(at.pitchAllowanceUm, at.profileAllowanceUm, 3, "µm"));
    out.row("écarts effectifs f_pb,eff / f_fα,eff",
            pair(at.effectivePitchDeviationUm, at.effectiveProfileDeviationUm, 3, "µm"));
    out.row("B_p / B_f / B_k", f(at.excitation.bp, 3) + " / " + f(at.excitation.bf, 3) + " / " +
                                   f(at.excitation.bk, 3) +
                                   (r.bkFromRelief ? "" : " (classes 6 à 11 : B_k = 1)"));
    out.row("pente sous-critique K (éq. 14)", f(at.subcriticalSlope, 3));
    out.row("K_v de résonance principale (éq. 20)", f(at.mainResonanceFactor, 3));
    out.row("K_v supercritique (éq. 21)", f(at.supercriticalFactor, 3));
    out.row("K_v brut (formule)", f(at.kvRaw, 3));
    out.row("K_v limité (plancher 1, plafond 2)", f(at.kvLimited, 3));
    out.row("K_v sans écarts, brut / limité",
            pair(at.kvDeviationFreeRaw, at.kvDeviationFreeLimited, 3, ""));
    if (at.kvMethodCRaw)
        out.row("K_v méthode C, brut / limité",
                pair(*at.kvMethodCRaw, *at.kvMethodCLimited, 3, ""));
}

void remarkLines(Lines& out, const IsoDynamicFactor& r) {
    out.title("Remarques de la norme");
    if (r.remarks.empty()) out.line("aucune");
    for (const IsoRemark& remark : r.remarks) out.line("- " + remark.text);
}

constexpr std::array<std::string_view, 9> kRemarkKeys = {"methodBNotRecommended",
                                                         "lowLineLoad",
                                                         "vibrationRisk",
                                                         "mainResonance",
                                                         "intermediateRange",
                                                         "cappedAtTwo",
                                                         "contactRatioOutsideTable",
                                                         "lowContactRatio",
                                                         "profileShiftOutsideFit"};

void optionalNumber(JsonText& json, std::string_view key, const std::optional<double>& value) {
    if (value)
        json.number(key, *value);
    else
        json.null(key);
}

}  // namespace

std::string_view isoRangeKey(IsoSpeedRange range) {
    constexpr std::array<std::string_view, 4> keys = {"subcritical", "mainResonance",
                                                      "intermediate", "supercritical"};
    return keys[std::size_t(range)];
}

std::string_view isoRangeLabel(IsoSpeedRange range) {
    constexpr std::array<std::string_view, 4> labels = {"sous-critique", "résonance principale",
                                                        "intermédiaire", "supercritique"};
    return labels[std::size_t(range)];
}

std::string isoReportText(const IsoInputs& inputs, const IsoDynamicFactor& result) {
    Lines out;
    out.title("Facteur dynamique K_v selon l'ISO 6336-1:2019, méthode B (denture droite)");
    out.line("Valeur de la norme, à ne pas confondre avec le K_v simulé (voir docs/iso-kv.md).");
    geometryLines(out, inputs, result);
    loadLines(out, inputs, result);
    stiffnessLines(out, result);
    resonanceLines(out, result);
    toleranceLines(out, inputs, result);
    coefficientLines(out, result);
    operatingLines(out, result);
    remarkLines(out, result);
    return out.text();
}

void writeIsoJson(JsonText& json, const IsoInputs& in, const IsoDynamicFactor& r) {
    const IsoRating& rating = in.rating;
    json.string("method", "ISO 6336-1:2019 B");
    json.beginObject("rating");
    json.integer("accuracyClass", rating.accuracyClass);
    json.string("material", kIsoMaterialKeys[std::size_t(rating.materialGroup)]);
    json.number("sigmaHlim", rating.sigmaHlim);
    json.number("applicationFactor", rating.applicationFactor);
    optionalNumber(json, "pinionTipReliefUm", rating.pinionTipReliefUm);
    optionalNumber(json, "wheelTipReliefUm", rating.wheelTipReliefUm);
    json.number("pinionRootReliefUm", rating.pinionRootReliefUm);
    json.number("wheelRootReliefUm", rating.wheelRootReliefUm);
    json.endObject();

    json.beginObject("geometry");
    json.integer("pinionTeeth", in.pinionTeeth);
    json.integer("wheelTeeth", in.wheelTeeth);
    json.number("moduleMm", in.moduleMm);
    json.number("gearRatio", r.gearRatio);
    json.number("faceWidthMm", in.faceWidthMm);
    for (const auto& [name, d] : {std::pair{"pinion", &r.pinion}, std::pair{"wheel", &r.wheel}}) {
        json.beginObject(name);
        json.number("referenceDiameterMm", d->reference);
        json.number("baseDiameterMm", d->base);
        json.number("tipDiameterMm", d->tip);
        json.number("rootDiameterMm", d->root);
        json.number("meanDiameterMm", d->mean);
        json.endObject();
    }
    json.number("contactRatio", in.contactRatio);
    json.endObject();

    json.beginObject("load");
    json.number("pinionTorqueNm", in.pinionTorqueNm);
    json.number("tangentialLoadN", r.tangentialLoadN);
    json.number("lineLoadNmm", r.lineLoadNmm);
    json.endObject();

    json.beginObject("stiffness");
    json.number("flexibility", r.flexibility);
    json.number("theoreticalSingleStiffness", r.theoreticalSingleStiffness);
    json.number("correctionCM", r.correctionCM);
    json.number("correctionCR", r.correctionCR);
    json.number("basicRackFactor", r.basicRackFactor);
    json.number("singleStiffnessAtFullLoad", r.singleStiffnessAtFullLoad);
    json.number("lowLoadFactor", r.lowLoadFactor);
    json.number("singleStiffness", r.singleStiffness);
    json.number("meshStiffness", r.meshStiffness);
    json.endObject();

    json.beginObject("resonance");
    json.number("reducedMassKgPerMm", r.reducedMass);
    json.number("reducedMassOwnDiametersKgPerMm", r.reducedMassOwnDiameters);
    json.number("resonanceSpeedRpm", r.resonanceSpeedRpm);
    json.number("meshStiffnessNPerM", r.meshStiffnessNPerM);
    json.number("reducedMassKg", r.reducedMassKg);
    json.number("resonanceFrequencyHz", r.resonanceFrequencyHz);
    json.number("resonanceLowerRatio", r.resonanceLowerRatio);
    json.number("subcriticalEndRpm", r.subcriticalEndRpm);
    json.number("mainResonanceEndRpm", r.mainResonanceEndRpm);
    json.number("supercriticalStartRpm", r.supercriticalStartRpm);
    json.endObject();

    json.beginObject("tolerances");
    json.number("pitchToleranceUnroundedUm", r.pitchToleranceUnrounded);
    json.number("pitchToleranceUm", r.pitchTolerance);
    json.number("profileToleranceUnroundedUm", r.profileToleranceUnrounded);
    json.number("profileToleranceUm", r.profileTolerance);
    json.number("basePitchDeviationUm", r.basePitchDeviation);
    json.number("runningInTipReliefUm", r.runningInTipReliefUm);
    json.number("pinionTipReliefUm", r.pinionTipReliefUm);
    json.number("wheelTipReliefUm", r.wheelTipReliefUm);
    json.boolean("bkFromRelief", r.bkFromRelief);
    json.endObject();

    const IsoDynamicCoefficients& c = r.coefficients;
    json.beginArray("coefficients");
    for (double value : {c.cv1, c.cv2, c.cv3, c.cv4, c.cv5, c.cv6, c.cv7}) json.number({}, value);
    json.endArray();

    const IsoKvAtSpeed& at = r.operating;
    json.beginObject("operating");
    json.number("speedRpm", at.speedRpm);
    json.number("pitchLineSpeedMs", at.pitchLineSpeedMs);
    json.number("speedParameterMs", at.speedParameterMs);
    json.number("resonanceRatio", at.resonanceRatio);
    json.string("range", isoRangeKey(at.range));
    json.number("pitchAllowanceUm", at.pitchAllowanceUm);
    json.number("profileAllowanceUm", at.profileAllowanceUm);
    json.number("effectivePitchDeviationUm", at.effectivePitchDeviationUm);
    json.number("effectiveProfileDeviationUm", at.effectiveProfileDeviationUm);
    json.number("bp", at.excitation.bp);
    json.number("bf", at.excitation.bf);
    json.number("bk", at.excitation.bk);
    json.number("subcriticalSlope", at.subcriticalSlope);
    json.number("mainResonanceFactor", at.mainResonanceFactor);
    json.number("supercriticalFactor", at.supercriticalFactor);
    json.number("kvRaw", at.kvRaw);
    json.number("kvLimited", at.kvLimited);
    json.number("kvDeviationFreeRaw", at.kvDeviationFreeRaw);
    json.number("kvDeviationFreeLimited", at.kvDeviationFreeLimited);
    optionalNumber(json, "kvMethodCRaw", at.kvMethodCRaw);
    optionalNumber(json, "kvMethodCLimited", at.kvMethodCLimited);
    json.endObject();

    json.beginArray("remarks");
    for (const IsoRemark& remark : r.remarks) {
        json.beginObject();
        json.string("kind", kRemarkKeys[std::size_t(remark.kind)]);
        json.string("text", remark.text);
        json.endObject();
    }
    json.endArray();
}

}  // namespace kinevar
