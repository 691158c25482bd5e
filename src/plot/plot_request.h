#pragma once

#include <string>
#include <vector>

namespace junction {

// Which chart a plot draws: one of the window's two characteristic charts, or the
// Mott-Schottky plot of measured data with its fitted line.
enum class PlotChart { Capacitance, InverseSquare, MottSchottky };

// A chart to draw into a file, handed from a command-line program to the chart module. Plain
// C++: the programs that ask for it never link Qt.
struct PlotRequest {
    PlotChart chart = PlotChart::Capacitance;
    // A .png or .svg file.
    std::string path;
    // The chart's size in the window's pixels; 0 takes the window's own chart size. A PNG is
    // drawn at twice this scale.
    int width = 0;
    int height = 0;
    // The plotted points, as the window's chart would hold them.
    std::vector<double> x;
    std::vector<double> y;
    // The fitted line of a Mott-Schottky plot, through its two end points.
    std::vector<double> lineX;
    std::vector<double> lineY;
    // A Mott-Schottky plot of several groups (a C-V per frequency): points and line of each,
    // named in the legend. When there are groups, x, y, lineX and lineY are not drawn.
    struct Group {
        std::string title;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> lineX;
        std::vector<double> lineY;
    };
    std::vector<Group> groups;
};

// The chart module's entry: draws the request into its file. Returns true, or false with the
// reason in *error (the file is then left as it was).
using WritePlotFunction = bool (*)(const PlotRequest* request, std::string* error);
inline constexpr const char* kWritePlotSymbol = "junctionWritePlot";

}  // namespace junction
