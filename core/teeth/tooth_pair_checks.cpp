#include "teeth/tooth_pair_checks.h"

#include <cmath>

#include "teeth/contact_path.h"
#include "teeth/tip_relief.h"
#include "teeth/tooth_compliance.h"
#include "text/number_format.h"

namespace kinevar::teeth {
namespace {

// The stiffest solid known, diamond: no gear material is stiffer.
constexpr double kStiffestModulus = 1.2e12;

struct GearNames {
    const char* prefix;  // "pinion" or "wheel"
    const char* shaft;   // "shaft1" or "shaft2"
    const char* of;      // "de la roue motrice"
};

constexpr GearNames kPinion{"pinion", "shaft1", "de la roue motrice"};
constexpr GearNames kWheel{"wheel", "shaft2", "de la roue menée"};

std::string key(const GearNames& names, const char* suffix) {
    return std::string(names.prefix) + suffix;
}

std::string text(double value) {
    return roundedText(value, 12);
}

std::string mm(double metres) {
    return fixedText(metres * 1000.0, 3) + " mm";
}

class Problems {
public:
    void error(std::string field, double value, std::string message) {
        list_.push_back({std::move(field), text(value), std::move(message), false});
    }
    void warning(std::string field, double value, std::string message) {
        list_.push_back({std::move(field), text(value), std::move(message), true});
    }
    std::size_t errors() const {
        std::size_t count = 0;
        for (const ToothPairProblem& p : list_) count += p.warning ? 0 : 1;
        return count;
    }
    std::vector<ToothPairProblem> take() { return std::move(list_); }

private:
    std::vector<ToothPairProblem> list_;
};

void checkMaterial(Problems& out, const GearTeeth& gear, const GearNames& names) {
    if (!(std::isfinite(gear.young) && gear.young > 0.0 && gear.young <= kStiffestModulus))
        out.error(key(names, "Young"), gear.young,
                  std::string("le module d'Young ") + names.of +
                      " doit être fini, strictement positif et d'au plus 1.2e12 Pa (celui du "
                      "diamant, le solide le plus rigide).");
    if (!(gear.poisson > -1.0 && gear.poisson <= 0.5))
        out.error(key(names, "Poisson"), gear.poisson,
                  std::string("le coefficient de Poisson ") + names.of +
                      " doit être dans ]-1, 0.5], le domaine d'un matériau isotrope.");
}

// True when both coefficients can describe a tool.
bool checkTool(Problems& out, const ToothPairInputs& pair) {
    const std::size_t before = out.errors();
    if (!(std::isfinite(pair.toolDedendumCoef) && pair.toolDedendumCoef > 0.0))
        out.error("toolDedendumCoef", pair.toolDedendumCoef,
                  "le creux de l'outil, en modules, doit être un nombre fini strictement positif.");
    if (!(std::isfinite(pair.toolTipRadiusCoef) && pair.toolTipRadiusCoef >= 0.0))
        out.error("toolTipRadiusCoef", pair.toolTipRadiusCoef,
                  "le rayon de tête de l'outil, en modules, doit être un nombre fini positif ou "
                  "nul.");
    return out.errors() == before;
}

// The path must lie between the tangency points T1 and T2, where the involutes exist.
bool checkPath(Problems& out, const ToothPairInputs& pair, const ContactPath& path) {
    const std::size_t before = out.errors();
    if (!(path.end > path.start))
        out.error("centerDistanceMm", pair.centerDistance * 1000.0,
                  "les cercles de tête ne se coupent pas sur la ligne d'action : aucune paire de "
                  "dents n'est jamais en contact.");
    if (!(path.start >= 0.0))
        out.error("wheelAddendumCoef",
                  (pair.wheel.tipRadius - pair.module * pair.wheel.teeth * 0.5) / pair.module,
                  "la tête de la roue menée dépasse le point de tangence de la ligne d'action avec "
                  "le cercle de base de la roue motrice (interférence) : le contact y quitterait "
                  "la développante.");
    if (!(path.end <= path.lineOfAction))
        out.error(
            "pinionAddendumCoef",
            (pair.pinion.tipRadius - pair.module * pair.pinion.teeth * 0.5) / pair.module,
            "la tête de la roue motrice dépasse le point de tangence de la ligne d'action "
            "avec le cercle de base de la roue menée (interférence) : le contact y quitterait "
            "la développante.");
    return out.errors() == before;
}

// lowestRoll: the roll distance of the gear's lowest contact point on its own involute.
void checkRoot(Problems& out, const ToothPairInputs& pair, const GearTeeth& gear,
               const GearNames& names, double lowestRoll) {
    const ToothModel tooth = toothModel(pair, gear);
    const double halfThickness = tooth.baseRadius * std::sin(tooth.halfAngle);
    if (!(tooth.rootRadius > halfThickness)) {
        out.error("toolDedendumCoef", pair.toolDedendumCoef,
                  std::string("le cercle de pied ") + names.of + " (rayon " + mm(tooth.rootRadius) +
                      ") passe sous la demi-épaisseur de la dent au cercle "
                      "de base (" +
                      mm(halfThickness) + ") : il ne reste pas de dent.");
        return;
    }
    const double lowestRadius = std::hypot(tooth.baseRadius, lowestRoll);
    if (!(tooth.rootRadius < lowestRadius))
        out.error("toolDedendumCoef", pair.toolDedendumCoef,
                  std::string("le cercle de pied ") + names.of + " (rayon " + mm(tooth.rootRadius) +
                      ") passe au-dessus du point le plus bas du profil "
                      "actif (rayon " +
                      mm(lowestRadius) +
                      ") : le contact tomberait sous le pied "
                      "de la dent.");
    if (!(gear.bodyRadius < tooth.rootRadius)) {
        out.error(std::string(names.shaft) + "DiameterMm", gear.bodyRadius * 2000.0,
                  std::string("le corps ") + names.of +
                      " est tenu rigide au diamètre de l'arbre, "
                      "qui atteint son cercle de pied (diamètre " +
                      mm(2.0 * tooth.rootRadius) +
                      ") : il ne reste pas de corps de roue sous les dents.");
        return;
    }
    const FoundationFit& fit = tooth.foundation;
    if (!fit.rootToBodyInRange)
        out.warning(std::string(names.shaft) + "DiameterMm", gear.bodyRadius * 2000.0,
                    std::string("le rapport du rayon de pied au rayon de l'arbre ") + names.of +
                        " vaut " + fixedText(fit.rootToBody, 2) +
                        ", hors du domaine [1.4, 7] où la souplesse du corps de roue a été "
                        "ajustée : elle est extrapolée.");
    if (!fit.rootHalfAngleInRange)
        out.warning(key(names, "Teeth"), gear.teeth,
                    std::string("le demi-angle de la dent au pied ") + names.of + " vaut " +
                        fixedText(fit.rootHalfAngle, 3) +
                        " rad, hors du domaine [0.01, 0.12] rad où la souplesse du corps de roue a "
                        "été ajustée : elle est extrapolée.");
}

// True when the relief's own values are valid, whatever the path.
bool checkReliefValues(Problems& out, const TipRelief& relief, const GearNames& names) {
    const std::size_t before = out.errors();
    if (!(std::isfinite(relief.amount) && relief.amount >= 0.0))
        out.error(key(names, "TipReliefUm"), relief.amount * 1e6,
                  std::string("la correction de tête ") + names.of +
                      " doit être un nombre fini, positif ou nul.");
    if (!(relief.lengthFraction > 0.0 && relief.lengthFraction <= 1.0))
        out.error(key(names, "TipReliefLength"), relief.lengthFraction,
                  std::string("la longueur de la correction de tête ") + names.of +
                      ", en fraction de la correction longue, doit être dans ]0, 1].");
    return out.errors() == before;
}

// The relief must fit on the active profile, and needs double contact to have a length.
void checkReliefLength(Problems& out, const ContactPath& path, const TipRelief& relief,
                       const GearNames& names) {
    if (relief.amount == 0.0) return;
    const double length = reliefLength(path, relief);
    const double activeProfile = path.end - path.start;
    if (!(length > 0.0))
        out.error(key(names, "TipReliefLength"), relief.lengthFraction,
                  "avec un rapport de conduite de " + fixedText(path.contactRatio, 3) +
                      ", il n'y a pas de contact double : la correction de tête " + names.of +
                      " n'a aucune longueur.");
    else if (length > activeProfile)
        out.error(key(names, "TipReliefLength"), relief.lengthFraction,
                  std::string("la correction de tête ") + names.of + " (" + mm(length) +
                      " le long de la ligne d'action) est plus longue que son profil actif (" +
                      mm(activeProfile) + ").");
}

}  // namespace

std::vector<ToothPairProblem> checkToothPair(const ToothPairInputs& pair) {
    Problems out;
    checkMaterial(out, pair.pinion, kPinion);
    checkMaterial(out, pair.wheel, kWheel);
    const bool toolValid = checkTool(out, pair);
    const bool pinionReliefValid = checkReliefValues(out, pair.pinion.relief, kPinion);
    const bool wheelReliefValid = checkReliefValues(out, pair.wheel.relief, kWheel);
    const ContactPath path = contactPath(pair);
    if (checkPath(out, pair, path)) {
        if (toolValid) {
            checkRoot(out, pair, pair.pinion, kPinion, path.start);
            checkRoot(out, pair, pair.wheel, kWheel, path.lineOfAction - path.end);
        }
        if (pinionReliefValid) checkReliefLength(out, path, pair.pinion.relief, kPinion);
        if (wheelReliefValid) checkReliefLength(out, path, pair.wheel.relief, kWheel);
        if (path.contactRatio < 1.0)
            out.warning("centerDistanceMm", pair.centerDistance * 1000.0,
                        "le rapport de conduite vaut " + fixedText(path.contactRatio, 3) +
                            " : à certaines phases aucune paire de dents n'est en contact.");
    }
    return out.take();
}

std::optional<ToothPairProblem> checkReliefShapeName(std::string_view name) {
    if (reliefShapeFromName(name)) return std::nullopt;
    return ToothPairProblem{"tipReliefShape", std::string(name),
                            "la forme de la correction de tête doit être « linear » (linéaire) ou "
                            "« parabolic » (parabolique).",
                            false};
}

}  // namespace kinevar::teeth
