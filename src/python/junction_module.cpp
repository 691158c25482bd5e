// The compiled part of the `junction` Python package: the sweeps of the pure core and the
// analysis of measured data, their numbers as numpy arrays. Argument checks, result classes and
// documentation are in the Python files.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "junction/junction_parameters.h"
#include "junction/sweeps.h"
#include "platform/exceptions.h"
#include "platform/report_text.h"
#include "python/analysis_binding.h"
#include "python/options_binding.h"
#include "python/python_text.h"
#include "python/sweep_record.h"

namespace py = pybind11;

namespace {

using junction::toStr;

py::array_t<double> toArray(const std::vector<double>& values) {
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// The errors of the Exception family are what the window shows in its error box: raised as
// junction.InputError with the box's text. Everything else falls through to pybind11's own
// translation (MemoryError, RuntimeError, ...).
void raiseInputError(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const junction::Exception& e) {
        const py::object inputError = py::module_::import("junction._errors").attr("InputError");
        const py::object instance = inputError(toStr(junction::reportText(e.message())));
        PyErr_SetObject(inputError.ptr(), instance.ptr());
    }
}

junction::SweepKind sweepKind(const std::string& kind) {
    if (kind == "cv")
        return junction::SweepKind::Capacitance;
    if (kind == "inverse")
        return junction::SweepKind::InverseSquare;
    throw py::value_error("kind must be 'cv' or 'inverse'");
}

// (voltages, values, plotted, lines, math_errors) of one sweep; the six field texts and the
// separator arrive as UTF-8 bytes.
py::tuple sweep(const std::string& kind, const junction::FieldTexts& texts,
                const std::string& separator) {
    const junction::SweepKind sweepKindValue = sweepKind(kind);
    junction::SweepRecord record;
    {
        // The sweep touches no Python object: other threads run meanwhile.
        const py::gil_scoped_release release;
        record = junction::recordSweep(sweepKindValue, texts, separator);
    }
    py::list lines(record.lineEnds.size());
    for (std::size_t i = 0; i < record.lineEnds.size(); ++i)
        lines[i] = toStr(record.line(i));
    py::list mathErrors(record.mathErrors.size());
    for (std::size_t i = 0; i < record.mathErrors.size(); ++i)
        mathErrors[i] = toStr(record.mathErrors[i]);
    return py::make_tuple(toArray(record.voltages), toArray(record.values), toArray(record.plotted),
                          std::move(lines), std::move(mathErrors));
}

}  // namespace

PYBIND11_MODULE(_junction, m) {
    m.doc() =
        "The compiled core of the junction package. Use the package (import junction), whose "
        "functions check their arguments and document them.";
    m.attr("__version__") = JUNCTION_VERSION;
    py::register_local_exception_translator(raiseInputError);
    m.def("sweep", &sweep, py::arg("kind"), py::arg("texts"), py::arg("separator"),
          "sweep(kind, texts, separator) -> (voltage_V, value, plotted, lines, math_errors)\n\n"
          "kind 'cv' or 'inverse'; texts the six field texts and separator the decimal "
          "separator, all as UTF-8 bytes. Raises junction.InputError for an error that ends "
          "the sweep.");
    junction::defineOptions(m);
    junction::defineAnalysis(m);
}
