#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace junction {

// --plot FILE: a name ending in .png, .svg or .pdf, in any case.
bool isPlotFileName(std::string_view path);

// --size WxH: both sides whole numbers of window pixels within these limits, which keep a PNG
// (twice as many pixels each way) to a sensible size.
constexpr int kSmallestPlotSide = 50;
constexpr int kLargestPlotSide = 4000;
std::optional<std::pair<int, int>> parsePlotSize(std::string_view text);

// What is wrong with a --plot or --size value, for the usage error.
std::string plotFileProblem(std::string_view path);
std::string plotSizeProblem(std::string_view text);

}  // namespace junction
