// kinevar.Case: the inputs of a case by name, set with the checks and messages of `--set`.
#include <pybind11/stl.h>

#include <cmath>
#include <string>

#include "api/kinevar_case.h"
#include "bindings.h"
#include "text/number_format.h"

namespace py = pybind11;

namespace kinevar::python {
namespace {

[[noreturn]] void throwTypeError(const std::string& message) {
    throw py::type_error(message);
}

// The refusal of `--set key=...` for a key that names no input.
[[noreturn]] void throwUnknownKey(const std::string& key) {
    GearPairCase scratch;
    try {
        applySetting(scratch, key + "=0");
    } catch (const CaseInputError& error) {
        throwInputError(error.what());
    }
    throwInputError("clé inconnue « " + key + " »");
}

bool isInteger(py::handle value) {
    return !PyBool_Check(value.ptr()) && PyIndex_Check(value.ptr());
}

bool isReal(py::handle value) {
    return !PyBool_Check(value.ptr()) && !py::isinstance<py::str>(value) &&
           (PyFloat_Check(value.ptr()) || PyNumber_Check(value.ptr()));
}

// The value as `--set` takes it. A Python type that cannot hold the input is a TypeError; a value
// of the right type is checked by the setting itself, which names it.
std::string settingText(const InputField& field, py::handle value) {
    const std::string key(field.key);
    switch (field.type) {
        case FieldType::Integer:
        case FieldType::Real:
            if (isInteger(value))
                return py::str(py::int_(py::reinterpret_borrow<py::object>(value)));
            if (isReal(value))
                return shortestText(py::float_(py::reinterpret_borrow<py::object>(value)));
            throwTypeError("« " + key + " » : un nombre est attendu, pas " +
                           std::string(py::str(py::type::of(value).attr("__name__"))) + ".");
        case FieldType::Choice:
            if (py::isinstance<py::str>(value)) return py::str(value);
            throwTypeError("« " + key + " » : un texte est attendu, pas " +
                           std::string(py::str(py::type::of(value).attr("__name__"))) + ".");
        case FieldType::Boolean:
            if (PyBool_Check(value.ptr())) return value.ptr() == Py_True ? "true" : "false";
            throwTypeError("« " + key + " » : True ou False est attendu, pas " +
                           std::string(py::str(py::type::of(value).attr("__name__"))) + ".");
    }
    throwTypeError("« " + key + " » : type inattendu.");
}

py::object valueOf(const GearPairCase& inputs, const InputField& field) {
    switch (field.type) {
        case FieldType::Integer:
            return py::int_(inputs.*(field.integer));
        case FieldType::Real:
            return py::float_(inputs.*(field.real));
        case FieldType::Choice:
            return py::str(inputValueText(inputs, field));
        case FieldType::Boolean:
            return py::bool_(inputs.*(field.flag));
    }
    return py::none();
}

const InputField& fieldOf(const std::string& key) {
    const InputField* field = findInputField(key);
    if (!field) throwUnknownKey(key);
    return *field;
}

void setInput(PyCase& self, const std::string& key, py::handle value) {
    const std::string setting = key + "=" + settingText(fieldOf(key), value);
    GearPairCase changed = self.inputs;
    try {
        applySetting(changed, setting);
    } catch (const CaseInputError& error) {
        throwInputError(error.what());
    }
    self.inputs = changed;
    self.source.settings.push_back(setting);
}

std::vector<std::string> inputKeys() {
    std::vector<std::string> keys;
    for (const InputField& field : inputFields()) keys.emplace_back(field.key);
    return keys;
}

}  // namespace

void bindCase(py::module_& m) {
    py::class_<PyCase>(m, "Case", R"(The inputs of one case, by the names of `kinevar-cli defaults`.

Values are in the form's units (mm, degrees, rev/min, N m...). Setting one checks it as
``kinevar-cli --set`` does and raises InputError with the same message; a value of the wrong
Python type raises TypeError. The case remembers where it came from (its file and each setting in
order), so that a sweep reads it as ``kinevar-cli sweep FILE --set ...`` would: the periodic mesh
model unless the file or a setting names one, and the file's [sweep] table.)")
        .def_static(
            "defaults", [] { return PyCase{}; }, "The default case (classic mesh model).")
        .def_static(
            "load",
            [](const std::string& path) {
                PyCase loaded{{path, {}}, {}};
                try {
                    loaded.inputs = caseFromSource(loaded.source);
                } catch (const CaseInputError& error) {
                    throwInputError(error.what());
                }
                return loaded;
            },
            py::arg("path"),
            "A TOML case file over the defaults; a refused file raises InputError naming the key "
            "and the line.")
        .def(
            "__getitem__",
            [](const PyCase& self, const std::string& key) {
                return valueOf(self.inputs, fieldOf(key));
            },
            py::arg("name"), "The input's value: int, float, str (meshModel) or bool.")
        .def("__setitem__", &setInput, py::arg("name"), py::arg("value"),
             "Sets an input with the checks of --set (InputError, TypeError).")
        .def("__contains__",
             [](const PyCase&, const std::string& key) { return findInputField(key) != nullptr; })
        .def("__iter__", [](const PyCase&) { return py::iter(py::cast(inputKeys())); })
        .def("__len__", [](const PyCase&) { return inputFields().size(); })
        .def(
            "keys", [](const PyCase&) { return inputKeys(); },
            "The names of the inputs, in the order of the case file.")
        .def(
            "to_dict",
            [](const PyCase& self) {
                py::dict values;
                for (const InputField& field : inputFields())
                    values[py::str(std::string(field.key))] = valueOf(self.inputs, field);
                return values;
            },
            "Every input by name.")
        .def(
            "derive",
            [](const PyCase& self) {
                const std::string json = derivedJson(derive(self.inputs).model);
                return py::module_::import("json").attr("loads")(json);
            },
            "The normalised inputs and every derived quantity, as `kinevar-cli derive --json`.")
        .def(
            "toml", [](const PyCase& self) { return caseFileText(self.inputs); },
            "The inputs as a commented TOML case file, which reads back to the same inputs.")
        .def_property_readonly(
            "file", [](const PyCase& self) { return self.source.caseFile; },
            "The case file it was loaded from ('' for the defaults).")
        .def_property_readonly(
            "settings", [](const PyCase& self) { return self.source.settings; },
            "The settings made since, as --set would give them ('key=value').")
        .def(
            "copy", [](const PyCase& self) { return self; }, "An independent copy.")
        .def("__copy__", [](const PyCase& self) { return self; })
        .def("__deepcopy__", [](const PyCase& self, py::dict) { return self; })
        .def("__repr__", [](const PyCase& self) {
            std::string text = "kinevar.Case(";
            text += self.source.caseFile.empty() ? "defaults" : "'" + self.source.caseFile + "'";
            for (const std::string& setting : self.source.settings) text += ", " + setting;
            return text + ")";
        });
}

}  // namespace kinevar::python
