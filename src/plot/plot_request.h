#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace junction {

namespace analysis {
struct AnalysisReport;
}

// Which chart a plot draws: one of the window's two characteristic charts, or the analysis
// window's charts of measured data.
enum class PlotChart { Capacitance, InverseSquare, MottSchottky };

// Which of the analysis window's charts a plot of measured data draws: one, or the three side by
// side. Named on the command line ms, cv, profile and all.
enum class MeasuredChart { MottSchottky, CapacitanceVoltage, Profile, All };
inline std::optional<MeasuredChart> measuredChartNamed(std::string_view name) {
    if (name == "ms")
        return MeasuredChart::MottSchottky;
    if (name == "cv")
        return MeasuredChart::CapacitanceVoltage;
    if (name == "profile")
        return MeasuredChart::Profile;
    if (name == "all")
        return MeasuredChart::All;
    return std::nullopt;
}

// A chart to draw into a file, handed from a command-line program to the chart module. Plain
// C++: the programs that ask for it never link Qt.
struct PlotRequest {
    PlotChart chart = PlotChart::Capacitance;
    // A .png, .svg or .pdf file.
    std::string path;
    // The chart's size in the window's pixels; 0 takes the window's own chart size. A PNG is
    // drawn at twice this scale.
    int width = 0;
    int height = 0;
    // The plotted points, as the window's chart would hold them.
    std::vector<double> x;
    std::vector<double> y;
    // A plot of measured data (chart MottSchottky): the analysis, drawn by the analysis window's
    // own charts as the window shows it, and which of them. The points above are then not used.
    const analysis::AnalysisReport* report = nullptr;
    MeasuredChart measured = MeasuredChart::MottSchottky;
};

// The chart module's entry: draws the request into its file. Returns true, or false with the
// reason in *error (the file is then left as it was).
using WritePlotFunction = bool (*)(const PlotRequest* request, std::string* error);
inline constexpr const char* kWritePlotSymbol = "junctionWritePlot";

}  // namespace junction
