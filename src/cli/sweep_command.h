#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace junction {

constexpr int kExitOk = 0;
constexpr int kExitSweepError = 1;
constexpr int kExitUsage = 2;

extern const char* const kSweepCommandUsage;

// The project's version, as every program prints it for --version.
inline constexpr const char* kJunctionVersion = JUNCTION_VERSION;

// junction-sweep [--csv] cv|inverse ND E VD AREA START END, without the program name.
// Result lines (or CSV rows) go to out; math errors, the ending error and usage errors to err.
int runSweepCommand(const std::vector<std::string>& args, std::string_view separator,
                    std::ostream& out, std::ostream& err);

}  // namespace junction
