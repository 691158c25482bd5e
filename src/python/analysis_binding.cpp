#include "python/analysis_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/analyze_input.h"
#include "analysis/data_error.h"
#include "analysis/reading/input_text.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/output_formats.h"
#include "platform/numbers/floating_point.h"
#include "python/python_text.h"

namespace py = pybind11;

namespace junction {

namespace {

using analysis::AnalysisOptions;

// A report, kept whole while Python holds views of its arrays: the arrays of a result are its
// own, read-only, and to_dict() writes from the same report. For points from memory it is the
// report of one group without input lines.
struct ReportHolder {
    analysis::AnalysisReport report;
};
// A table read, on its way to read_table's arrays or to an analysis (which take its rows).
struct TableHolder {
    analysis::MeasuredTable table;
};

// A DataError caught where the interpreter lock was not held, raised once it is.
struct Failure {
    std::size_t line = 0;
    std::string message;
};

// A fault of a file names its line; a fault of points from memory their 0-based index.
enum class FaultAt { Line, Point };

[[noreturn]] void raiseInputError(const Failure& failure, py::handle file, FaultAt at) {
    const py::object inputError = py::module_::import("junction._errors").attr("InputError");
    const py::object error =
        at == FaultAt::Line
            ? inputError(toStr(failure.message), file, failure.line)
            : inputError(toStr(failure.message), py::none(), py::none(),
                         py::arg("index") = failure.line == 0 ? 0 : failure.line - 1);
    PyErr_SetObject(inputError.ptr(), error.ptr());
    throw py::error_already_set();
}

[[noreturn]] void raiseOSError(int error, const std::string& problem, const py::object& file) {
    // OSError picks its subclass (FileNotFoundError ...) from the errno.
    const py::object osError(py::reinterpret_borrow<py::object>(PyExc_OSError));
    const py::object instance = osError(error, toStr(problem), file);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
    throw py::error_already_set();
}

// Runs work under the numeric model's floating-point setting (the command line's own: extended
// precision, round to nearest), whatever the calling thread has set; a DataError comes back as a
// Failure. The caller has let go of the interpreter lock.
template <typename Work>
std::optional<Failure> runUnderModel(Work&& work) {
    std::optional<Failure> failure;
    const FloatingPointModelScope model;
    try {
        work();
    } catch (const analysis::DataError& e) {
        failure = Failure{e.line(), e.message()};
    }
    return failure;
}

// The same, letting go of the interpreter lock meanwhile.
template <typename Work>
std::optional<Failure> runReleased(Work&& work) {
    const py::gil_scoped_release release;
    return runUnderModel(std::forward<Work>(work));
}

// The bytes of a buffer (what a file object's read() gave) as text; the buffer stays exported
// while it is read.
std::string_view bufferText(const py::buffer_info& info) {
    if (info.ndim != 1 || info.itemsize != 1 || (info.size > 1 && info.strides[0] != 1))
        throw py::type_error("the text must be a contiguous buffer of bytes");
    return {static_cast<const char*>(info.ptr), static_cast<std::size_t>(info.size)};
}

void markReadOnly(py::array& array) {
    array.attr("flags").attr("writeable") = false;
}

// A read-only view of an array that owner keeps alive: no copy.
template <typename T>
py::array viewOf(const std::vector<T>& values, py::handle owner) {
    py::array array = py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data(), owner);
    markReadOnly(array);
    return array;
}

// The row indices of a curve as int64, the dtype numpy indexes with.
py::object orderOf(const std::vector<std::size_t>& order, py::handle owner) {
    static_assert(sizeof(std::size_t) == sizeof(std::int64_t));
    if (order.empty())
        return py::none();
    py::array array =
        py::array_t<std::int64_t>(static_cast<py::ssize_t>(order.size()),
                                  reinterpret_cast<const std::int64_t*>(order.data()), owner);
    markReadOnly(array);
    return array;
}

// An array that owns the vector's memory, moved in: no copy, and writable.
template <typename T>
py::array ownedArray(std::vector<T>&& values) {
    auto held = std::make_unique<std::vector<T>>(std::move(values));
    const py::capsule owner(held.get(), [](void* p) { delete static_cast<std::vector<T>*>(p); });
    std::vector<T>& kept = *held.release();
    return py::array_t<T>(static_cast<py::ssize_t>(kept.size()), kept.data(), owner);
}

py::list strList(const std::vector<std::string>& texts) {
    py::list list(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        list[i] = toStr(texts[i]);
    return list;
}

py::object groupValue(const analysis::GroupKey& key) {
    if (key.numeric)
        return py::float_(key.number);
    return toStr(key.text);
}

// What the reader found beside the rows: the --inspect JSON, and what the analysis JSON's
// "input" adds to it (rows taken, unphysical rows, rows --where left out).
py::dict tableAccount(const analysis::MeasuredTable& table, const std::string& name) {
    std::ostringstream inspection;
    analysis::writeInspection(analysis::OutputFormat::Json, table, name, inspection);
    py::dict account;
    account["inspection"] = toStr(inspection.str());
    std::size_t rows = 0;
    py::list usedRows(table.blocks.size());
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        rows += table.blocks[b].usedRows;
        usedRows[b] = table.blocks[b].usedRows;
    }
    account["rows"] = rows;
    account["used_rows"] = std::move(usedRows);
    py::list unphysical(table.unphysical.size());
    for (std::size_t i = 0; i < table.unphysical.size(); ++i) {
        const analysis::UnphysicalRow& row = table.unphysical[i];
        unphysical[i] = py::make_tuple(row.row, row.line, toStr(row.problem));
    }
    account["unphysical"] = std::move(unphysical);
    account["rows_left_out_by_where"] = table.rowsLeftOutByWhere;
    account["skipped_lines"] = table.skippedLines;
    account["warnings"] = strList(table.warnings);
    py::list groups(table.groups.size());
    for (std::size_t g = 0; g < table.groups.size(); ++g)
        groups[g] = groupValue(table.groups[g]);
    account["groups"] = std::move(groups);
    account["group_column"] =
        table.groups.empty() ? py::object(py::none()) : py::object(toStr(table.groupColumnName));
    return account;
}

// One analysis for the package: its fit as the JSON writer writes it, its profile as arrays
// that owner keeps alive.
py::dict analysisParts(const analysis::Analysis& analysis, py::handle owner) {
    py::dict parts;
    std::string fit;
    analysis::appendJsonFit(fit, analysis, "");
    parts["fit"] = toStr(fit);
    const analysis::MeasuredCurve& curve = analysis.curve;
    parts["voltage_V"] = viewOf(curve.voltage_V, owner);
    parts["capacitance_F"] = viewOf(curve.capacitance_F, owner);
    parts["inverse_square_per_F2"] = viewOf(curve.inverseSquare_per_F2, owner);
    parts["depth_um"] = viewOf(analysis.profile.depth_um, owner);
    parts["density_cm3"] = viewOf(analysis.profile.density_cm3, owner);
    parts["order"] = orderOf(curve.order, owner);
    parts["profile_window"] = analysis.profile.window;
    parts["profile_window_at_ends"] = analysis.profile.windowAtEnds;
    parts["profile_points_without_density"] = analysis.profile.withoutDensity;
    py::list unphysical(curve.unphysical.size());
    for (std::size_t i = 0; i < curve.unphysical.size(); ++i) {
        const analysis::UnphysicalPoint& point = curve.unphysical[i];
        unphysical[i] = py::make_tuple(point.index, point.line, toStr(point.problem));
    }
    parts["unphysical"] = std::move(unphysical);
    parts["warnings"] = strList(analysis.warnings);
    return parts;
}

// read_file: the table of a file read whole into memory first, as junction-analyze reads it: a
// file cut short or rewritten meanwhile is read as it was, never a fault of a mapping. The text
// is let go before the analysis grows.
py::object readFileTable(const std::string& path, const AnalysisOptions& options,
                         const py::object& file) {
    auto holder = std::make_unique<TableHolder>();
    std::optional<Failure> failure;
    int error = 0;
    std::string problem;
    {
        const py::gil_scoped_release release;
        analysis::InputText input(path);
        error = input.errorNumber();
        problem = input.problem();
        if (problem.empty()) {
            failure = runUnderModel([&] {
                holder->table = analysis::readMeasuredTable(input.text(), options.reading);
            });
        }
    }
    if (!problem.empty())
        raiseOSError(error, problem, file);
    if (failure)
        raiseInputError(*failure, file, FaultAt::Line);
    return py::cast(std::move(holder));
}

// read: the table of a text in memory (from a file object).
py::object readTable(const py::buffer& source, const AnalysisOptions& options,
                     const py::object& file) {
    auto holder = std::make_unique<TableHolder>();
    std::optional<Failure> failure;
    {
        const py::buffer_info info = source.request();
        const std::string_view text = bufferText(info);
        failure = runReleased(
            [&] { holder->table = analysis::readMeasuredTable(text, options.reading); });
    }
    if (failure)
        raiseInputError(*failure, file, FaultAt::Line);
    return py::cast(std::move(holder));
}

// read_table: the rows in file order, moved into numpy arrays, and the reader's account.
py::dict tableArrays(TableHolder& holder, const std::string& name) {
    analysis::MeasuredTable& table = holder.table;
    py::dict result = tableAccount(table, name);
    result["voltage_V"] = ownedArray(std::move(table.voltage_V));
    result["capacitance_F"] = ownedArray(std::move(table.capacitance_F));
    if (table.groups.empty()) {
        result["group"] = py::none();
    } else {
        std::vector<std::int64_t> group(table.group.begin(), table.group.end());
        result["group"] = ownedArray(std::move(group));
    }
    table.voltage_V = {};
    table.capacitance_F = {};
    return result;
}

// The report of an analysis, which Python keeps, or the failure raised: OSError for a file that
// cannot be read, InputError naming the file and line otherwise (the open measurement's where
// the fault is in it).
py::object keptReport(analysis::AnalysisOutcome&& outcome, const py::object& file) {
    if (const std::optional<analysis::Failure>& failure = outcome.failure) {
        const py::object at = failure->inOpenMeasurement ? py::object(toStr(failure->name)) : file;
        if (failure->unreadable)
            raiseOSError(failure->errorNumber, failure->message, at);
        raiseInputError(Failure{failure->line, failure->message}, at, FaultAt::Line);
    }
    auto holder = std::make_unique<ReportHolder>();
    holder->report = std::move(*outcome.report);
    return py::cast(std::move(holder));
}

// analyze_file: the file at path read whole into memory and analysed, as junction-analyze does.
py::object analyzeFile(const std::string& path, const AnalysisOptions& options,
                       const std::string& name, const py::object& file) {
    analysis::AnalysisOutcome outcome;
    runReleased([&] {
        analysis::InputText input(path);
        outcome = analysis::analyzeInput(input, name, options);
    });
    return keptReport(std::move(outcome), file);
}

// analyze: the same for a text in memory (from a file object).
py::object analyzeText(const py::buffer& source, const AnalysisOptions& options,
                       const std::string& name, const py::object& file) {
    analysis::AnalysisOutcome outcome;
    {
        const py::buffer_info info = source.request();
        const std::string_view text = bufferText(info);
        runReleased([&] { outcome = analysis::analyzeInput(text, name, options); });
    }
    return keptReport(std::move(outcome), file);
}

// analyze: points from memory, copied once into the analysis.
py::object analyzePoints(const py::array_t<double, py::array::c_style>& voltage,
                         const py::array_t<double, py::array::c_style>& capacitance,
                         const AnalysisOptions& options) {
    if (voltage.ndim() != 1 || capacitance.ndim() != 1 || voltage.size() != capacitance.size())
        throw py::value_error("voltage and capacitance must be 1-D arrays of one length");
    const double* v = voltage.data();
    const double* c = capacitance.data();
    const auto n = static_cast<std::size_t>(voltage.size());
    auto holder = std::make_unique<ReportHolder>();
    analysis::AnalysisReport& report = holder->report;
    report.reading = options.reading;
    report.settings = options.settings;
    analysis::GroupResult& group = report.groups.emplace_back();
    group.rows = n;
    const std::optional<Failure> failure = runReleased([&] {
        group.analysis = analysis::analyzePoints(std::vector<double>(v, v + n),
                                                 std::vector<double>(c, c + n), options.settings);
    });
    if (failure)
        raiseInputError(*failure, py::none(), FaultAt::Point);
    report.warnings = group.analysis->warnings;
    return py::cast(std::move(holder));
}

py::str reportJson(const ReportHolder& holder, bool withProfiles) {
    std::ostringstream out;
    {
        const py::gil_scoped_release release;
        analysis::writeJsonReport(holder.report, out, withProfiles);
    }
    return toStr(out.str());
}

py::list reportGroups(const py::object& self) {
    const analysis::AnalysisReport& report = self.cast<const ReportHolder&>().report;
    py::list groups(report.groups.size());
    for (std::size_t g = 0; g < report.groups.size(); ++g) {
        const analysis::GroupResult& group = report.groups[g];
        py::dict entry;
        entry["value"] = report.grouped ? groupValue(group.key) : py::object(py::none());
        entry["rows"] = group.rows;
        if (group.analysis) {
            entry["analysis"] = analysisParts(*group.analysis, self);
            entry["error"] = py::none();
        } else {
            entry["analysis"] = py::none();
            entry["error"] = py::make_tuple(group.errorLine, toStr(group.error));
        }
        groups[g] = std::move(entry);
    }
    return groups;
}

// json.loads under rounding to nearest: Python reads a number's text under the calling
// thread's rounding mode, and a caller may have set another.
py::object jsonLoads(const py::str& text) {
    const py::object loads = py::module_::import("json").attr("loads");
    const FloatingPointModelScope model;
    return loads(text);
}

}  // namespace

void defineAnalysis(py::module_& m) {
    py::class_<ReportHolder>(m, "Report", "The report of one reading and analysis.")
        .def("json", &reportJson, py::arg("with_profiles") = true,
             "The report as junction-analyze --format json writes it (str), each profile [] "
             "without profiles. Runs without the interpreter lock.")
        .def("grouped", [](const ReportHolder& h) { return h.report.grouped; })
        .def(
            "account",
            [](const ReportHolder& h) { return tableAccount(h.report.input, h.report.inputName); },
            "What the reader found: a dict with the --inspect JSON and the rows taken.")
        .def("warnings", [](const ReportHolder& h) { return strList(h.report.warnings); })
        .def("groups", &reportGroups,
             "Per group (one without --group-by): its value, rows, and the parts of its "
             "analysis, or the line and message of its failure.");

    py::class_<TableHolder>(m, "Table", "A measured table read, before its analysis.")
        .def("arrays", &tableArrays, py::arg("name"),
             "The rows as numpy arrays in file order, moved out of the table, and what the "
             "reader found (a dict with the --inspect JSON of the input named name).");

    m.def("read", &readTable, py::arg("text"), py::arg("options"), py::arg("file"),
          "read(text, options, file) -> Table: reads a measured table (bytes or another "
          "buffer) as junction-analyze does. Raises junction.InputError, naming file, for a "
          "table without usable rows.");
    m.def("json_loads", &jsonLoads, py::arg("text"),
          "json_loads(text): json.loads(text) with numbers read to the nearest double whatever "
          "rounding mode the calling thread has set.");
    m.def("read_file", &readFileTable, py::arg("path"), py::arg("options"), py::arg("file"),
          "read_file(path, options, file) -> Table: reads the file at path (bytes) whole into "
          "memory and then its table, as junction-analyze does. Raises OSError for a file that "
          "cannot be read and junction.InputError, naming file, for a table without usable rows.");
    m.def("analyze_file", &analyzeFile, py::arg("path"), py::arg("options"), py::arg("name"),
          py::arg("file"),
          "analyze_file(path, options, name, file) -> Report: reads the file at path (bytes) "
          "whole into memory and analyses it as junction-analyze does; name is the input's name "
          "in the report. Raises OSError for a file that cannot be read and "
          "junction.InputError, naming file, for one that cannot be analysed.");
    m.def("analyze", &analyzeText, py::arg("text"), py::arg("options"), py::arg("name"),
          py::arg("file"),
          "analyze(text, options, name, file) -> Report: the same for a text in memory (bytes "
          "or another buffer).");
    m.def("analyze_points", &analyzePoints, py::arg("voltage_V"), py::arg("capacitance_F"),
          py::arg("options"),
          "analyze_points(voltage_V, capacitance_F, options) -> Report: the analysis of float64 "
          "arrays of one length, as the report of one group. Raises junction.InputError naming "
          "the point at fault.");
}

}  // namespace junction
