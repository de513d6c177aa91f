#include <cmath>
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

// In steady running the load balances the motor through the ratio: Tl = Tm z2 / z1. Away from it
// the rigid-body motion accelerates without end, which soon dominates the mesh dynamics.
void checkTorqueBalance(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    const double balance = c.motorTorqueSi * c.z2 / c.z1;
    if (!(std::fabs(c.loadTorqueSi - balance) > 0.01 * balance)) return;
    const std::string balanceText = roundedText(balance, 6);
    check.warning(
        "loadTorque",
        "le couple de charge s'écarte de plus de 1 % de l'équilibre avec le couple moteur (" +
            shortestText(c.motorTorqueSi) + " × " + shortestText(c.z2) + " / " +
            shortestText(c.z1) + " = " + balanceText + " N·m) : l'entraînement " +
            (c.loadTorqueSi < balance ? "accélère sans fin" : "ralentit puis tourne à l'envers") +
            ". Pour un régime établi, prendre « Couple charge [N·m] » = " + balanceText + ".");
}

}  // namespace

void checkInputWarnings(ProblemCollector& check) {
    const GearPairCase& c = check.gearCase();
    checkYoungModulus(check, "pinionYoung", c.pinionYoung);
    checkYoungModulus(check, "wheelYoung", c.wheelYoung);
    checkYoungModulus(check, "shaft1Young", c.shaft1Young);
    checkYoungModulus(check, "shaft2Young", c.shaft2Young);
    checkTorqueBalance(check);
}

}  // namespace kinevar
