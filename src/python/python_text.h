#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

namespace junction {

// UTF-8 from the core as a str; a byte that is not UTF-8 shows as U+FFFD instead of failing
// (messages quote fields of files in any encoding).
inline pybind11::str toStr(std::string_view text) {
    PyObject* decoded =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (!decoded)
        throw pybind11::error_already_set();
    return pybind11::reinterpret_steal<pybind11::str>(decoded);
}

}  // namespace junction
