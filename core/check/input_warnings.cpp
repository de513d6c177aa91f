#include <string>

#include "check/case_checks.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// The moduli are held in pascals; a value typed in gigapascals lands nine orders too low.
void checkYoungModulus(ProblemCollector& check, const char* key, double pascals) {
    constexpr double kSoftest = 1e9;
    if (pascals >= kSoftest) return;
    std::string why =
        "le module d'Young se donne en pascals (Pa) et cette valeur est sous 1e9 Pa, plus souple "
        "que tout métal";
    if (pascals > 0.0)
        why += " : s'il s'agit de gigapascals, " + shortestText(pascals) +
               " GPa = " + shortestText(pascals * 1e9) + " Pa";
    check.warning(key, why + ".");
}

}  // namespace

void checkInputWarnings(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    checkYoungModulus(check, "pinionYoung", c.pinionYoung);
    checkYoungModulus(check, "wheelYoung", c.wheelYoung);
    checkYoungModulus(check, "shaft1Young", c.shaft1Young);
    checkYoungModulus(check, "shaft2Young", c.shaft2Young);
}

}  // namespace kinevar
