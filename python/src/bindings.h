// The pieces of the _kinevar extension: each binds one part of the core's public surface.
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <string>

#include "caseio/case_source.h"
#include "model/gear_pair_case.h"

namespace kinevar::python {

// A case as Python holds it: where it came from (the defaults, a case file and each setting in
// order, as the command line's options give them) and the inputs they make.
struct PyCase {
    CaseSource source;
    GearPairCase inputs;
};

// Raises kinevar.InputError (a ValueError) with the command line's message.
[[noreturn]] void throwInputError(const std::string& message);

// Raises kinevar.RunError (a RuntimeError): a run that could not be completed.
[[noreturn]] void throwRunError(const std::string& message);

// Raises OSError.
[[noreturn]] void throwOsError(const std::string& message);

// Writes files under a base as the command line does: the base's parent folders first, then
// `write` without the GIL. A folder or file that cannot be written raises OSError, saying what
// was left on disk.
void saveUnderBase(const std::string& base, const std::function<void()>& write);

void bindErrors(pybind11::module_& m);
void bindCase(pybind11::module_& m);
void bindRun(pybind11::module_& m);
void bindSweep(pybind11::module_& m);
void bindModes(pybind11::module_& m);
void bindMesh(pybind11::module_& m);

}  // namespace kinevar::python
