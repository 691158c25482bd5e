#pragma once

#include <cstddef>
#include <string>

#include "platform/exceptions.h"

namespace junction::analysis {

// Input that cannot be analysed; line is the 1-based line of the table the fault is on (for a
// fault of the data as a whole, the line where the data ended).
class DataError : public Exception {
public:
    DataError(std::size_t line, std::string problem) : Exception(std::move(problem)), line_(line) {}

    std::size_t line() const noexcept { return line_; }

private:
    std::size_t line_;
};

}  // namespace junction::analysis
