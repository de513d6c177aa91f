#include "model/power.h"

#include <math.h>

namespace kinevar {

// Called through a volatile pointer so that no optimisation can expand or fold the call.
static double (*volatile const libraryPow)(double, double) = &::pow;

double power(double x, double e) {
    return libraryPow(x, e);
}

}  // namespace kinevar
