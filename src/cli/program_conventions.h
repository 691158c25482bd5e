#pragma once

namespace junction {

// What every command-line program of the project shares: its exit statuses and its version.
constexpr int kExitOk = 0;
// The work ended with an error: a sweep's error, input that cannot be analysed, a plot that
// cannot be written.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

inline constexpr const char* kJunctionVersion = JUNCTION_VERSION;

}  // namespace junction
