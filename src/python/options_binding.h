#pragma once

#include <pybind11/pybind11.h>

namespace junction {

// The analysis's options for the package: the table of options, and Options, which the
// package's keywords set value by value.
void defineOptions(pybind11::module_& module);

}  // namespace junction
