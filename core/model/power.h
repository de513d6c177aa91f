// x raised to e through the C library's pow. Compilers rewrite pow(x, 2.0) as x * x, which
// differs from the library in the last bit for some x; the model's results are defined by the
// library call, so every square, cube and fourth power goes through here.
#pragma once

namespace kinevar {

double power(double x, double e);

}  // namespace kinevar
