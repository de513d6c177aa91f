#include <filesystem>
#include <system_error>

#include "bindings.h"
#include "files/atomic_file.h"

namespace py = pybind11;

namespace kinevar::python {
namespace {

PyObject* inputErrorType = nullptr;
PyObject* runErrorType = nullptr;

}  // namespace

void throwInputError(const std::string& message) {
    PyErr_SetString(inputErrorType, message.c_str());
    throw py::error_already_set();
}

void throwRunError(const std::string& message) {
    PyErr_SetString(runErrorType, message.c_str());
    throw py::error_already_set();
}

void throwOsError(const std::string& message) {
    PyErr_SetString(PyExc_OSError, message.c_str());
    throw py::error_already_set();
}

void saveUnderBase(const std::string& base, const std::function<void()>& write) {
    const auto parent = std::filesystem::path(base).parent_path();
    std::error_code error;
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    if (error)
        throwOsError("impossible de créer le dossier « " + parent.string() +
                     " » : " + error.message());
    try {
        py::gil_scoped_release released;
        write();
    } catch (const FileWriteError& failure) {
        throwOsError(std::string(failure.what()) + ". " + failure.diskState());
    }
}

void bindErrors(py::module_& m) {
    // Refused input: the message names the input or setting and its value, as the command line
    // words it. A ValueError, so that code catching bad values catches it.
    static py::exception<std::exception> inputError(m, "InputError", PyExc_ValueError);
    inputErrorType = inputError.ptr();
    inputError.doc() =
        "Refused input: the message (French) names the input or the setting and its value, as "
        "kinevar-cli says it.";
    // A run that could not be completed: the response diverged, a matrix was singular, memory ran
    // out.
    static py::exception<std::exception> runError(m, "RunError", PyExc_RuntimeError);
    runErrorType = runError.ptr();
    runError.doc() =
        "A run that could not be completed (the response diverged, a singular matrix, no memory "
        "for the histories); the message says why and what to look at.";
}

}  // namespace kinevar::python
