// kinevar.mesh's engine: the quasi-static mesh of a case after its tooth geometry, its report as
// `kinevar-cli mesh` prints it (text, JSON), the table of a mesh period as numpy arrays and as
// BASE_mesh.csv.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>

#include "api/kinevar_files.h"
#include "api/kinevar_mesh.h"
#include "bindings.h"

namespace py = pybind11;

namespace kinevar::python {
namespace {

// Both pointers are shared so that tableView can give each numpy array its own reference to the
// table, and an array keeps its data after this _Mesh is gone; notes and warnings are plain
// strings that Python reads as lists.
struct PyMesh {
    std::shared_ptr<const MeshReport> report;
    std::shared_ptr<const MeshPeriodTable> table;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
};

// A read-only array over the table, which the array keeps alive.
py::array tableView(const PyMesh& mesh, const std::vector<double>& values,
                    std::vector<py::ssize_t> shape) {
    // A heap copy of the shared pointer, owned by the capsule: numpy holds the capsule as the
    // array's base and the capsule deletes the copy when the last array over it goes, so the table
    // outlives every view of it.
    auto* kept = new std::shared_ptr<const MeshPeriodTable>(mesh.table);
    py::capsule base(
        kept, [](void* p) { delete static_cast<std::shared_ptr<const MeshPeriodTable>*>(p); });
    // No strides are given, so numpy takes C order for the shape: a {phases, pairSlots} shape
    // reads `values` row by row, one row per phase. `values` must point into mesh.table, since
    // only the table is kept alive.
    py::array view(py::dtype::of<double>(), std::move(shape), values.data(), base);
    // The table is shared by every view of it, so a write through one array would show in all the
    // others.
    view.attr("flags").attr("writeable") = false;
    return view;
}

// Order matters: the unread-setting warnings come first and the study's after them, and none is
// issued until the study's errors have been checked, so a refused case raises InputError and
// issues no warning.
PyMesh meshOf(const PyCase& c, const std::vector<double>& percents) {
    PyMesh mesh;
    // The mesh reads the inputs of the tooth-geometry model, whatever model the case runs with.
    mesh.warnings = unreadSettingWarnings(c.source, MeshModelKind::Geometric);
    // A copy: without the GIL, another thread may change the case.
    const GearPairCase inputs = c.inputs;
    MeshStudy study;
    {
        py::gil_scoped_release released;
        // The study works on the copy above, without the GIL, so other Python threads run
        // meanwhile.
        study = studyMesh(inputs, percents);
    }
    std::string refused;
    // All errors go into one InputError, one per line: errors "a" and "b" give "a\nb", with no
    // leading newline.
    for (const std::string& error : study.errors) refused += (refused.empty() ? "" : "\n") + error;
    if (!refused.empty()) throwInputError(refused);
    mesh.notes = std::move(study.notes);
    mesh.warnings.insert(mesh.warnings.end(), study.warnings.begin(), study.warnings.end());
    for (const std::string& warning : mesh.warnings)
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 2) != 0) throw py::error_already_set();
    // Reached only when the study reported no error; the report is moved into a shared, read-only
    // object that the table is built from.
    mesh.report = std::make_shared<const MeshReport>(std::move(*study.report));
    {
        py::gil_scoped_release released;
        // The period table is derived from the report just kept, again without the GIL.
        mesh.table = std::make_shared<const MeshPeriodTable>(meshPeriodTable(*mesh.report));
    }
    return mesh;
}

}  // namespace

void bindMesh(py::module_& m) {
    py::class_<PyMesh>(m, "_Mesh")
        .def_property_readonly("text", [](const PyMesh& s) { return meshReportText(*s.report); })
        .def_property_readonly("json_text",
                               [](const PyMesh& s) { return meshReportJson(*s.report); })
        .def_property_readonly(
            "csv_text", [](const PyMesh& s) { return meshReportCsv(*s.report, kMeshTablePhases); })
        .def_property_readonly(
            "phase",
            [](const PyMesh& s) { return tableView(s, s.table->phase, {s.table->phases}); })
        .def_property_readonly(
            "position",
            [](const PyMesh& s) {
                // Position and pair stiffness share the (phases, pairSlots) shape of the table.
                return tableView(s, s.table->position, {s.table->phases, s.table->pairSlots});
            })
        .def_property_readonly(
            "pair_stiffness",
            [](const PyMesh& s) {
                return tableView(s, s.table->stiffness, {s.table->phases, s.table->pairSlots});
            })
        .def_property_readonly(
            "tvms", [](const PyMesh& s) { return tableView(s, s.table->tvms, {s.table->phases}); })
        .def_property_readonly("ste",
                               [](const PyMesh& s) {
                                   // One row per torque of the report, one column per phase;
                                   // load_share adds the pair slots as a third axis.
                                   return tableView(
                                       s, s.table->transmission,
                                       {py::ssize_t(s.report->torques.size()), s.table->phases});
                               })
        .def_property_readonly("load_share",
                               [](const PyMesh& s) {
                                   return tableView(s, s.table->loadShare,
                                                    {py::ssize_t(s.report->torques.size()),
                                                     s.table->phases, s.table->pairSlots});
                               })
        .def_readonly("notes", &PyMesh::notes)
        .def_readonly("warnings", &PyMesh::warnings)
        .def(
            "save",
            [](const PyMesh& s, const std::string& base) {
                // saveUnderBase makes the base's folder and turns a write failure into OSError;
                // the name is returned only after the write succeeded.
                saveUnderBase(base, [&] { saveMeshTable(*s.report, base); });
                return meshTableFileName(base);
            },
            py::arg("base"));

    // `torques` are percentages; _default_mesh_torques gives the set the library proposes.
    m.def("_mesh", &meshOf, py::arg("case"), py::arg("torques"));
    m.def("_default_mesh_torques", &defaultMeshTorquePercents);
}

}  // namespace kinevar::python
