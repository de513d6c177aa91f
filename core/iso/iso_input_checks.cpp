#include "iso/iso_input_checks.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "text/number_format.h"

namespace kinevar {
namespace {

class Checker {
public:
    explicit Checker(std::vector<IsoInputProblem>& out) : out_(out) {}

    void refuse(std::string_view field, const std::string& value, std::string_view why) {
        out_.push_back(
            {std::string(field), std::string(field) + " = " + value + " : " + std::string(why)});
    }

    // A finite value above `floor` (or at it, when allowed).
    void above(std::string_view field, double value, double floor, bool floorAllowed,
               std::string_view why) {
        const bool ok = std::isfinite(value) && (value > floor || (floorAllowed && value == floor));
        if (!ok) refuse(field, shortestText(value), why);
    }

    void finite(std::string_view field, double value, std::string_view why) {
        if (!std::isfinite(value)) refuse(field, shortestText(value), why);
    }

private:
    std::vector<IsoInputProblem>& out_;
};

void checkGeometry(const IsoInputs& in, Checker& check) {
    if (in.pinionTeeth < 1)
        check.refuse("pinionTeeth", std::to_string(in.pinionTeeth), "il faut au moins une dent.");
    if (in.wheelTeeth < 1)
        check.refuse("wheelTeeth", std::to_string(in.wheelTeeth), "il faut au moins une dent.");
    check.above("moduleMm", in.moduleMm, 0.0, false, "le module doit être positif.");
    const double alpha = in.pressureAngleDeg;
    if (!(std::isfinite(alpha) && alpha > 0.0 && alpha < 90.0))
        check.refuse("pressureAngleDeg", shortestText(alpha),
                     "l'angle de pression doit être compris entre 0 et 90°.");
    check.above("faceWidthMm", in.faceWidthMm, 0.0, false, "la largeur doit être positive.");
    const char* rootWhy = "le diamètre de pied doit être positif.";
    check.above("pinionRootDiameterMm", in.pinionRootDiameterMm, 0.0, false, rootWhy);
    check.above("wheelRootDiameterMm", in.wheelRootDiameterMm, 0.0, false, rootWhy);
    const char* tipWhy = "le diamètre de tête doit dépasser le diamètre de pied.";
    check.above("pinionTipDiameterMm", in.pinionTipDiameterMm, in.pinionRootDiameterMm, false,
                tipWhy);
    check.above("wheelTipDiameterMm", in.wheelTipDiameterMm, in.wheelRootDiameterMm, false, tipWhy);
    const char* rimWhy =
        "l'alésage de la jante doit être positif ou nul et inférieur au "
        "diamètre moyen de la denture.";
    for (auto [field, bore, tip, root] :
         {std::tuple{"pinionRimInnerDiameterMm", in.pinionRimInnerDiameterMm,
                     in.pinionTipDiameterMm, in.pinionRootDiameterMm},
          std::tuple{"wheelRimInnerDiameterMm", in.wheelRimInnerDiameterMm, in.wheelTipDiameterMm,
                     in.wheelRootDiameterMm}})
        if (!(std::isfinite(bore) && bore >= 0.0 && bore < (tip + root) / 2.0))
            check.refuse(field, shortestText(bore), rimWhy);
    const char* shiftWhy = "le déport doit être un nombre fini.";
    check.finite("pinionProfileShift", in.pinionProfileShift, shiftWhy);
    check.finite("wheelProfileShift", in.wheelProfileShift, shiftWhy);
    check.above("rackDedendumCoef", in.rackDedendumCoef, 0.0, false,
                "le creux de la crémaillère de référence doit être positif.");
    const char* massWhy = "la densité doit être positive : sans elle, pas de masse réduite.";
    check.above("pinionDensity", in.pinionDensity, 0.0, false, massWhy);
    check.above("wheelDensity", in.wheelDensity, 0.0, false, massWhy);
    check.above("contactRatio", in.contactRatio, 0.0, false,
                "sans rapport de conduite positif, les dents ne sont jamais en prise.");
}

void checkOperation(const IsoInputs& in, Checker& check) {
    check.above("pinionTorqueNm", in.pinionTorqueNm, 0.0, false,
                "la méthode B rapporte les écarts à la charge : il faut un couple positif.");
    check.above("pinionSpeedRpm", in.pinionSpeedRpm, 0.0, true,
                "la vitesse doit être positive ou nulle.");
}

void checkRating(const IsoRating& rating, Checker& check) {
    if (rating.accuracyClass < 1 || rating.accuracyClass > 11)
        check.refuse("accuracyClass", std::to_string(rating.accuracyClass),
                     "l'ISO 1328-1:2013 définit les classes 1 à 11.");
    check.above("sigmaHlim", rating.sigmaHlim, 0.0, false,
                "la contrainte limite σ_Hlim doit être positive (N/mm²).");
    check.above("applicationFactor", rating.applicationFactor, 0.0, false,
                "le facteur d'application K_A doit être positif.");
    const char* reliefWhy = "une correction de profil est positive ou nulle (µm).";
    for (auto [field, relief] : {std::pair{"pinionTipReliefUm", rating.pinionTipReliefUm},
                                 std::pair{"wheelTipReliefUm", rating.wheelTipReliefUm}})
        if (relief) check.above(field, *relief, 0.0, true, reliefWhy);
    check.above("pinionRootReliefUm", rating.pinionRootReliefUm, 0.0, true, reliefWhy);
    check.above("wheelRootReliefUm", rating.wheelRootReliefUm, 0.0, true, reliefWhy);
}

}  // namespace

std::vector<IsoInputProblem> checkIsoInputs(const IsoInputs& inputs) {
    std::vector<IsoInputProblem> out;
    Checker check(out);
    checkGeometry(inputs, check);
    checkOperation(inputs, check);
    checkRating(inputs.rating, check);
    return out;
}

}  // namespace kinevar
