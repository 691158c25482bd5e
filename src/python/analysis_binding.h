#pragma once

#include <pybind11/pybind11.h>

namespace junction {

// The analysis of measured C-V data in the compiled module: options, reading, analysis and the
// JSON writers of analysis/, their results as numpy arrays and JSON text for the package's
// Python files.
void defineAnalysis(pybind11::module_& module);

}  // namespace junction
