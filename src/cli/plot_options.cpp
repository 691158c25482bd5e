/*
 * Checks the values of the plot options and words the usage errors for those refused.
 */
#include "cli/plot_options.h"

#include <cctype>
#include <charconv>

namespace junction {

bool isPlotFileName(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A dot before a slash belongs to a folder, so out.d/chart has no extension and is refused.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "png" || extension == "svg" || extension == "pdf";
}

std::optional<std::pair<int, int>> parsePlotSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto side = [](std::string_view digits, int& value) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it cannot use, so the end must be reached as
        // well: 640x480 gives 640 and 480, while 640x480px and 640x480x2 leave characters over and
        // are refused. An empty side fails with an error code.
        return error == std::errc() && end == digits.data() + digits.size() &&
               value >= kSmallestPlotSide && value <= kLargestPlotSide;
    };
    int width = 0, height = 0;
    if (!side(text.substr(0, x), width) || !side(text.substr(x + 1), height))
        return std::nullopt;
    return std::pair{width, height};
}

std::string plotFileProblem(std::string_view path) {
    return "--plot: '" + std::string(path) + "' is not a .png, .svg or .pdf file";
}

std::string plotSizeProblem(std::string_view text) {
    return "--size: '" + std::string(text) + "' is not WxH with sides from " +
           std::to_string(kSmallestPlotSide) + " to " + std::to_string(kLargestPlotSide);
}

}  // namespace junction
