// The groups of checks that validateCase runs, in its order. Each adds its problems to the
// collector; a later group may assume that the earlier ones found no error.
#pragma once

#include "check/case_validation.h"
#include "check/problem_collector.h"

namespace kinevar {

// Inputs that give no model whatever the rest: zero speed, module, widths, spans...
void checkInputs(ProblemCollector& check);

// The ISO 6336-1 rating's inputs: a tolerance class of ISO 1328-1, positive σ_Hlim and K_A.
void checkIsoRating(ProblemCollector& check);

// Masses and inertias the mass matrix can be inverted with: normal positive numbers.
void checkMasses(ProblemCollector& check);

// The first derived quantity that is not finite, traced back to its inputs.
void checkDerivedFinite(ProblemCollector& check);

// The inputs of the case's mesh model that only it reads, as its law checks them.
void checkMeshModel(ProblemCollector& check);

// A step count that fits 32 bits, and histories that fit in the memory available.
void checkRunSize(ProblemCollector& check, const ValidationLimits& limits);

// Inputs that look mistyped: a Young's modulus in GPa, a load torque far from balance.
void checkInputWarnings(ProblemCollector& check);

// Runs that will go on but whose results need a second look.
void checkModelWarnings(ProblemCollector& check);
void checkMeshModelWarnings(ProblemCollector& check);

}  // namespace kinevar
