/*
 * Exposes the analysis options to Python as the class Options and the function option_table. Each
 * value setter hands its arguments to the matching function of the analysis code through applied,
 * which turns a refusal into a Python ValueError, and the accepted value stays in the one
 * AnalysisOptions object that the Python instance holds. An open measurement takes two steps:
 * set_open_measurement names the file, and read_open_measurement reads it later, so the path has
 * to be set first. The table goes out as plain dicts, lists and strings, so Python needs no bound
 * type for an entry.
 */
#include "python/options_binding.h"

#include <pybind11/stl.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/option_table.h"
#include "platform/numbers/floating_point.h"
#include "python/python_text.h"

namespace py = pybind11;

namespace junction {

namespace {

using analysis::AnalysisOptions;

// PyErr_SetObject takes its own reference, so the temporary str may die at the end of the
// statement. error_already_set then picks up the pending Python error and carries it through the
// C++ frames to pybind11, so the error has to be set before the throw. Both steps need the GIL.
[[noreturn]] void raiseValueError(const std::string& problem) {
    PyErr_SetObject(PyExc_ValueError, toStr(problem).ptr());
    throw py::error_already_set();
}

// Runs one setter under the command line's floating-point model (an area in mm2 is scaled as
// it scales it); a refusal is ValueError with the command line's message.
template <typename Set>
void applied(Set&& set) {
    // Declared outside the inner block because the message is still needed after the
    // floating-point scope has ended.
    std::string problem;
    bool done = false;
    {
        // The scope covers the setter alone: the thread has its own floating-point setting back
        // before a Python exception is built or control returns to the interpreter.
        const FloatingPointModelScope model;
        done = set(problem);
    }
    if (!done)
        raiseValueError(problem);
}

// These words are the values under "kind" in option_table, so changing one changes what Python
// code sees. The switch has no default, which lets a compiler warn when an enumerator has no case;
// a value outside the enumeration gives an empty text.
std::string_view kindName(analysis::OptionKind kind) {
    using enum analysis::OptionKind;
    switch (kind) {
        case Flag:
            return "flag";
        case Number:
            return "number";
        case WholeNumber:
            return "whole number";
        case Choice:
            return "choice";
        case Area:
            return "area";
        case VoltageRange:
            return "voltage range";
        case VoltageRanges:
            return "voltage ranges";
        case Columns:
            return "columns";
        case Column:
            return "column";
        case Condition:
            return "condition";
        case CapacitanceOrFile:
            return "capacitance or file";
        case File:
            return "file";
        case Text:
            return "text";
    }
    return {};
}

// Works like kindName, for the values under "section" in option_table.
std::string_view sectionName(analysis::HelpSection section) {
    using enum analysis::HelpSection;
    switch (section) {
        case Sample:
            return "sample";
        case Reading:
            return "reading";
        case Fit:
            return "fit";
        case Sensor:
            return "sensor";
        case Impedance:
            return "impedance";
        case Output:
            return "output";
    }
    return {};
}

// The table as the package reads it: a dict per option, in --help's order.
py::list optionTable() {
    py::list table;
    for (const analysis::OptionEntry& entry : analysis::optionTable()) {
        py::dict row;
        row["name"] = toStr(entry.name);
        row["argument"] = toStr(entry.argument);
        row["kind"] = toStr(kindName(entry.kind));
        // A bool, not a name: True when the entry's use is Analysis, False for every other use.
        row["analysis"] = entry.use == analysis::OptionUse::Analysis;
        py::list choices;
        for (const analysis::OptionChoice& choice : entry.choices)
            choices.append(toStr(choice.value));
        row["choices"] = std::move(choices);
        // An absent default becomes None rather than an empty str. Both arms are wrapped in
        // py::object because the conditional operator needs one common type; the two keyword
        // entries below do the same.
        row["default"] = entry.defaultValue.empty() ? py::object(py::none())
                                                    : py::object(toStr(entry.defaultValue));
        row["section"] = toStr(sectionName(entry.section));
        row["unit"] = toStr(entry.unit);
        row["help"] = toStr(entry.help);
        row["keyword"] =
            entry.keyword.empty() ? py::object(py::none()) : py::object(toStr(entry.keyword));
        row["other_keyword"] = entry.otherKeyword.empty() ? py::object(py::none())
                                                          : py::object(toStr(entry.otherKeyword));
        table.append(std::move(row));
    }
    return table;
}

}  // namespace

void defineOptions(py::module_& m) {
    py::class_<AnalysisOptions>(m, "Options",
                                "The settings of one analysis, from junction-analyze's options.")
        .def(py::init<>())
        .def(
            "apply",
            [](AnalysisOptions& options, const std::string& name, const std::string& value) {
                // The lambda captures by reference, which is sound because applied calls it before
                // returning. Name and value arrive as bytes or str; pybind11 passes bytes on
                // unchanged and encodes a str as UTF-8.
                applied([&](std::string& problem) {
                    return analysis::applyAnalysisOption(name, value, options, problem);
                });
            },
            py::arg("name"), py::arg("value"),
            "apply(name, value): one option (b'--device') with its value as text (UTF-8 bytes).")
        .def(
            "set_number",
            [](AnalysisOptions& options, const std::string& name, double value) {
                applied([&](std::string& problem) {
                    return analysis::setNumberOption(name, value, options, problem);
                });
            },
            py::arg("name"), py::arg("value"),
            "set_number(name, value): a number option ('--permittivity'), or '--area' in square "
            "metres, from a float.")
        .def(
            "set_count",
            [](AnalysisOptions& options, const std::string& name, long long value) {
                // pybind11 converts the argument before this body runs, so a float, or an int that
                // does not fit long long, ends in TypeError and not in the ValueError of applied.
                applied([&](std::string& problem) {
                    return analysis::setWholeNumberOption(name, value, options, problem);
                });
            },
            py::arg("name"), py::arg("value"),
            "set_count(name, value): a whole-number option ('--block') from an int.")
        .def(
            "set_fit_range",
            [](AnalysisOptions& options, double minimum, double maximum) {
                // Both limits travel in one call, so the setter can judge them as a pair.
                applied([&](std::string& problem) {
                    return analysis::setFitRange(minimum, maximum, options, problem);
                });
            },
            py::arg("minimum_V"), py::arg("maximum_V"))
        .def(
            "set_depletion_ranges",
            [](AnalysisOptions& options, std::pair<double, double> rise,
               std::pair<double, double> plateau) {
                // Each range arrives as a Python sequence of two numbers, for example rise=(0, 5);
                // a sequence of another length fails in pybind11's conversion with TypeError.
                applied([&](std::string& problem) {
                    return analysis::setDepletionRanges({rise.first, rise.second},
                                                        {plateau.first, plateau.second}, options,
                                                        problem);
                });
            },
            py::arg("rise"), py::arg("plateau"))
        .def(
            "set_open_measurement",
            [](AnalysisOptions& options, const std::string& path) {
                // Does not go through applied: no outcome is looked at here, and trouble with
                // reading the file is reported by read_open_measurement.
                analysis::setOpenMeasurementFile(path, options);
            },
            py::arg("path"),
            "set_open_measurement(path): the file of an open measurement (bytes), whatever its "
            "name looks like.")
        .def(
            "read_open_measurement",
            [](AnalysisOptions& options) {
                std::string problem;
                {
                    // Other Python threads run while the file is read, so nothing in this block
                    // may touch a Python object. The block ends before toStr, which needs the GIL
                    // again to create the str.
                    const py::gil_scoped_release release;
                    const FloatingPointModelScope model;
                    problem = analysis::readOpenMeasurement(options);
                }
                // A failure comes back as text instead of an exception, so the caller has to test
                // for the empty string.
                return toStr(problem);
            },
            "read_open_measurement() -> str: reads the open measurement's file, if one is set; "
            "'' when done, else the line that says why not.");
    m.def("option_table", &optionTable,
          "option_table() -> list of dict: junction-analyze's options, as --help lists them: "
          "name, argument, kind, analysis, choices, default, section, unit, help, keyword, "
          "other_keyword.");
}

}  // namespace junction
