#include "report/mesh_report.h"

#include <cmath>
#include <limits>

#include "iso/iso_from_case.h"
#include "mesh/tooth_pair_from_case.h"
#include "teeth/contact_path.h"
#include "text/json_text.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

constexpr double kMm = 1000.0, kUm = 1e6;

// N/m as N/(mm um), per unit of the contact width.
double perWidth(double stiffness, double width) {
    return stiffness / (width * kMm) * 1e-6;
}

std::string line(const std::string& name, const std::string& value) {
    std::string text = "  " + name;
    // Pads by characters, not bytes: the names are French UTF-8.
    std::size_t shown = 0;
    for (unsigned char c : name) shown += (c & 0xC0) != 0x80;
    if (shown < 52) text.append(52 - shown, ' ');
    return text + " : " + value + "\n";
}

std::string stiffnessText(double k, double width) {
    return roundedText(k, 6) + " N/m (" + fixedText(perWidth(k, width), 3) + " N/(mm·µm))";
}

}  // namespace

std::vector<double> defaultMeshTorquePercents() {
    return {25.0, 50.0, 100.0, 150.0};
}

MeshReport meshReport(const GearPairCase& c, const std::vector<double>& percents) {
    const teeth::ToothPairInputs pair = toothPairInputs(c);
    MeshReport report{teeth::ToothMeshLaw(pair, teeth::freePlayAlongLine(c.backlash, c.alphaW)),
                      {},
                      {},
                      teeth::contactWidth(pair),
                      {},
                      {}};
    report.atPitch =
        teeth::pairStiffnessBreakdown(report.law.stiffnessModel(), report.law.path().pitchPoint);
    report.tvms = teeth::stiffnessLevels(report.law);
    IsoInputs iso = isoInputsFromCase(c);
    iso.rackDedendumCoef = c.toolDedendumCoef;
    report.iso = computeIsoDynamicFactor(iso);
    for (double percent : percents) {
        const double torque = c.motorTorqueSi * percent / 100.0;
        report.torques.push_back(
            {percent, torque,
             teeth::transmissionError(report.law, teeth::normalLoad(report.law.path(), torque))});
    }
    return report;
}

std::string meshReportText(const MeshReport& r) {
    const teeth::ContactPath& path = r.law.path();
    const double b = r.width;
    std::string text = "Engrènement d'après la géométrie des dents (quasi statique)\n\n";
    text += "Ligne d'action\n";
    text += line("ξ_A, début du contact actif (tête de la roue menée)",
                 fixedText(path.start * kMm, 4) + " mm");
    text += line("ξ_E, fin du contact actif (tête de la roue motrice)",
                 fixedText(path.end * kMm, 4) + " mm");
    text += line("pas de base p_b", fixedText(path.basePitch * kMm, 4) + " mm");
    text += line("rapport de conduite ε", fixedText(path.contactRatio, 6));
    text += line("roulement au point bas de contact simple",
                 fixedText(teeth::pinionRollAngle(path, path.lowestSingle), 6) + " rad");
    text += line("roulement au point haut de contact simple",
                 fixedText(teeth::pinionRollAngle(path, path.highestSingle), 6) + " rad");
    text += "\nUne paire au point primitif (raideurs en série)\n";
    text += line("contact de Hertz", roundedText(r.atPitch.hertz, 6) + " N/m");
    const struct {
        const char* name;
        const teeth::ToothStiffnesses& tooth;
    } gears[] = {{"roue motrice", r.atPitch.pinion}, {"roue menée", r.atPitch.wheel}};
    for (const auto& gear : gears) {
        const std::string of = std::string(", ") + gear.name;
        text += line("flexion" + of, roundedText(gear.tooth.bending, 6) + " N/m");
        text += line("cisaillement" + of, roundedText(gear.tooth.shear, 6) + " N/m");
        text += line("compression" + of, roundedText(gear.tooth.axial, 6) + " N/m");
        text +=
            line("corps de roue (fondation)" + of, roundedText(gear.tooth.foundation, 6) + " N/m");
    }
    text += line("paire", stiffnessText(r.atPitch.pair, b));
    text += line("paire sur corps de roue rigides", stiffnessText(r.atPitch.withoutFoundation, b));
    text += "\nRaideur d'engrènement à vide sur une période\n";
    text += line("maximum", stiffnessText(r.tvms.max, b));
    text += line("minimum", stiffnessText(r.tvms.min, b));
    text += line("moyenne", stiffnessText(r.tvms.mean, b));
    text += line("ρ équivalent (minimum / maximum)", fixedText(r.tvms.min / r.tvms.max, 4));
    text += "\nISO 6336-1, méthode B [N/(mm·µm)], au couple moteur du cas\n";
    text += line("c′_th", fixedText(r.iso.theoreticalSingleStiffness, 3));
    text += line("c′", fixedText(r.iso.singleStiffness, 3) +
                           " (modèle, une paire au point primitif : " +
                           fixedText(perWidth(r.atPitch.pair, b), 3) + ")");
    text += line("c_γα", fixedText(r.iso.meshStiffness, 3) +
                             " (modèle, moyenne : " + fixedText(perWidth(r.tvms.mean, b), 3) + ")");
    text += "\nErreur de transmission statique (ETS) le long de la ligne d'action\n";
    for (const MeshTorque& t : r.torques) {
        const teeth::TransmissionError& e = t.error;
        const double rb1 = path.pinionBaseRadius;
        text += "\n" + line("couple " + fixedText(t.percent, 0) + " % du couple moteur",
                            fixedText(t.torque, 3) + " N·m");
        text += line("ETS moyenne", fixedText(e.mean * kUm, 4) + " µm (" +
                                        fixedText(e.mean / rb1 * kUm, 3) + " µrad)");
        text += line("ETS crête à crête", fixedText(e.peakToPeak * kUm, 4) + " µm (" +
                                              fixedText(e.peakToPeak / rb1 * kUm, 3) + " µrad)");
        std::string harmonics;
        for (double h : e.harmonics)
            harmonics += (harmonics.empty() ? "" : ", ") + fixedText(h * kUm, 4);
        text += line("harmoniques 1 à 5 de l'engrènement", harmonics + " µm");
        text += line("plus grande part de charge d'une paire", fixedText(e.maxLoadShare, 4));
        text += line("correction qui aplanit l'ETS (δ_1)",
                     fixedText(e.singlePairDeflection * kUm, 3) + " µm");
    }
    return text;
}

std::string meshReportJson(const MeshReport& r) {
    const teeth::ContactPath& path = r.law.path();
    const double b = r.width;
    JsonText json;
    json.beginObject();
    json.number("xiA_mm", path.start * kMm);
    json.number("xiE_mm", path.end * kMm);
    json.number("basePitch_mm", path.basePitch * kMm);
    json.number("contactRatio", path.contactRatio);
    json.number("lowestSingleRoll_rad", teeth::pinionRollAngle(path, path.lowestSingle));
    json.number("highestSingleRoll_rad", teeth::pinionRollAngle(path, path.highestSingle));
    json.beginObject("pairAtPitch_N_per_m");
    json.number("hertz", r.atPitch.hertz);
    json.number("pair", r.atPitch.pair);
    json.number("withoutFoundation", r.atPitch.withoutFoundation);
    json.endObject();
    json.beginObject("tvms");
    json.number("max_N_per_m", r.tvms.max);
    json.number("min_N_per_m", r.tvms.min);
    json.number("mean_N_per_m", r.tvms.mean);
    json.endObject();
    json.number("singlePairAtPitch_N_per_mm_um", perWidth(r.atPitch.pair, b));
    json.number("mean_N_per_mm_um", perWidth(r.tvms.mean, b));
    json.number("equivalentRho", r.tvms.min / r.tvms.max);
    json.beginObject("iso");
    json.number("cPrimeTh", r.iso.theoreticalSingleStiffness);
    json.number("cPrime", r.iso.singleStiffness);
    json.number("cGammaAlpha", r.iso.meshStiffness);
    json.endObject();
    json.beginArray("torques");
    for (const MeshTorque& t : r.torques) {
        const teeth::TransmissionError& e = t.error;
        json.beginObject();
        json.number("torque_percent", t.percent);
        json.number("torque_Nm", t.torque);
        json.number("ste_mean_um", e.mean * kUm);
        json.number("ste_pp_um", e.peakToPeak * kUm);
        json.number("ste_pp_urad", e.peakToPeak / path.pinionBaseRadius * kUm);
        json.beginArray("ste_harmonics_um");
        for (double h : e.harmonics) json.number({}, h * kUm);
        json.endArray();
        json.number("max_load_share", e.maxLoadShare);
        json.number("suggested_relief_um", e.singlePairDeflection * kUm);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text();
}

MeshPeriodTable meshPeriodTable(const MeshReport& report, int phases) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const teeth::ContactPath& path = report.law.path();
    MeshPeriodTable table;
    table.phases = phases;
    table.pairSlots = report.law.mostPairs();
    const auto slots = std::size_t(table.pairSlots);
    table.position.assign(std::size_t(phases) * slots, kNone);
    table.stiffness.assign(std::size_t(phases) * slots, kNone);
    for (int n = 0; n < phases; ++n) {
        const double phase = path.pitchAngle * n / phases;
        const int pairs = teeth::pairsInContact(path, phase);
        table.phase.push_back(phase);
        for (int i = 0; i < table.pairSlots && i < pairs; ++i) {
            table.position[std::size_t(n) * slots + std::size_t(i)] =
                teeth::pairPosition(path, phase, i) * kMm;
            table.stiffness[std::size_t(n) * slots + std::size_t(i)] =
                report.law.pairStiffness(phase, i);
        }
        table.tvms.push_back(report.law.unloadedStiffness(phase));
    }
    for (const MeshTorque& torque : report.torques) {
        const teeth::TransmissionError error =
            teeth::transmissionError(report.law, torque.error.load, phases);
        for (double deflection : error.deflection) table.transmission.push_back(deflection * kUm);
        table.loadShare.insert(table.loadShare.end(), error.loadShares.begin(),
                               error.loadShares.end());
    }
    return table;
}

std::string meshReportCsv(const MeshReport& r, int phases) {
    const MeshPeriodTable table = meshPeriodTable(r, phases);
    const auto slots = std::size_t(table.pairSlots);
    std::string text = "phase [rad]";
    for (std::size_t i = 0; i < slots; ++i) text += ";xi" + std::to_string(i) + " [mm]";
    for (std::size_t i = 0; i < slots; ++i) text += ";k" + std::to_string(i) + " [N/m]";
    text += ";tvms [N/m]";
    for (const MeshTorque& t : r.torques) {
        const std::string at = " " + fixedText(t.torque, 3) + " N.m";
        text += ";ets" + at + " [um]";
        for (std::size_t i = 0; i < slots; ++i) text += ";part" + std::to_string(i) + at + " [-]";
    }
    text += "\n";
    // A pair slot beyond the pairs in contact is an empty cell.
    auto number = [](double v) { return std::isnan(v) ? std::string() : roundedText(v, 10); };
    const auto n = std::size_t(phases);
    for (std::size_t p = 0; p < n; ++p) {
        std::string row = number(table.phase[p]);
        for (std::size_t i = 0; i < slots; ++i) row += ";" + number(table.position[p * slots + i]);
        for (std::size_t i = 0; i < slots; ++i) row += ";" + number(table.stiffness[p * slots + i]);
        row += ";" + number(table.tvms[p]);
        for (std::size_t t = 0; t < r.torques.size(); ++t) {
            row += ";" + number(table.transmission[t * n + p]);
            for (std::size_t i = 0; i < slots; ++i)
                row += ";" + number(table.loadShare[(t * n + p) * slots + i]);
        }
        text += row + "\n";
    }
    return text;
}

}  // namespace kinevar
