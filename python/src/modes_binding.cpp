// kinevar.modes' engine: the modal report of a checked case, as `kinevar-cli modes --json`.
#include "api/kinevar_case.h"
#include "api/kinevar_modes.h"
#include "bindings.h"

namespace py = pybind11;

namespace kinevar::python {

void bindModes(py::module_& m) {
    m.def(
        "_modes_json",
        [](const PyCase& c) {
            // Only the derived model is kept; what the derivation changed in the inputs is neither
            // reported nor warned about here.
            const DerivedModel model = derive(c.inputs).model;
            std::string refused;
            // Only Error problems refuse the case, joined one per line; warnings are dropped
            // without being issued.
            for (const CaseProblem& problem : runCaseProblems(model))
                if (problem.severity == Severity::Error)
                    refused += (refused.empty() ? "" : "\n") + problem.message;
            if (!refused.empty()) throwInputError(refused);
            ModalAnalysis analysis;
            {
                py::gil_scoped_release released;
                analysis = analyseModes(model);
            }
            // The case passed its checks, so an unsolved eigenproblem is a RunError rather than an
            // InputError.
            if (!analysis.solved())
                throwRunError("les valeurs propres du modèle n'ont pas pu être calculées.");
            return modalReportJson(analysis, model.gearCase());
        },
        py::arg("case"));
}

}  // namespace kinevar::python
