// _kinevar: the simulator's public surface as a Python extension, wrapped by the kinevar package.
#include <pybind11/pybind11.h>

#include <string>

#include "bindings.h"
#include "text/version.h"

PYBIND11_MODULE(_kinevar, m) {
    m.doc() =
        "Kinevar's simulator: cases, runs, speed sweeps, modes and the quasi-static mesh (see the "
        "kinevar package).";
    m.attr("__version__") = std::string(kinevar::kVersion);
    kinevar::python::bindErrors(m);
    kinevar::python::bindCase(m);
    kinevar::python::bindRun(m);
    kinevar::python::bindSweep(m);
    kinevar::python::bindModes(m);
    kinevar::python::bindMesh(m);
}
