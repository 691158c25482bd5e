#pragma once

#include <istream>
#include <string>

namespace junction {

struct InputText {
    std::string text;
    std::string problem;  // why the input could not be read; empty when it was
};

// The whole content of the file at path, or of in for "-": tables are parsed from memory.
InputText readInputText(const std::string& path, std::istream& in);

// How messages name the input: the path, or "(standard input)" for "-".
std::string inputName(const std::string& path);

}  // namespace junction
